/*
 * Tests ChartPanel's mouse handling: which handle is hovered, which non-automatable values it
 * publishes, how drags open and close parameter gestures, how wheel bursts and value editors hold
 * hover back, and what survives a channel switch or the panel's destruction. The fixture builds a
 * 1038 by 379 panel on a manual clock with the left channel shown, and drives it with a
 * SyntheticMouse. A ParamRecorder logs every write so each test can assert on the exact sequence
 * of events. The helpers place handles, put the pointer on a handle or on a value box field, and
 * check gesture shapes. The later tests chain several actions and check what one action leaves for
 * the next.
 */
#include "ChartTestSupport.h"

#include <chart/ChartPanel.h>
#include <chart/ChartTextBox.h>
#include <graph/ChannelGraphNode.h>
#include <graph/ChannelSwitchGraphNode.h>
#include <graph/ChartHandle.h>
#include <params/ParamIds.h>
#include <params/SolvaneParamsManager.h>

#include <support/GuiFixtures.h>
#include <support/ManualFrameClock.h>
#include <support/SyntheticMouse.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using namespace solvanor::test;
using ::testing::ElementsAre;

namespace
{
// The hovered or pressed section the tests expect when no handle is within reach.
constexpr int none = ChartPanel::noSection;

/** A chart panel at the chart's size, left channel shown. */
class ChartPanelTest : public ParamsGuiFixture
{
protected:
    // EQ2's frequency, gain and bypass ids. A bypass of 1 means bypassed, which is where EQ2
    // starts in the fixture, and 0 engages it.
    static constexpr int eq2Freq = 25, eq2Gain = 27, eq2Bypass = 23;

    // Sets the EQ mode and sizes the panel to the chart, then clears the recorder so each test
    // sees only the events it causes itself.
    ChartPanelTest()
    {
        manager.setParamValue (nullptr, ParamData::eqModeParamId, 1.0f);
        panel.setSize (1038, 379);
        panel.setVisible (true);
        recorder.clear();
    }

    // Looks the section up among the shown channel's handles; after a channel switch, a section of
    // the other channel is not found.
    ChartHandle& handle (int section)
    {
        auto* h = panel.findHandle (section);
        EXPECT_NE (h, nullptr);
        return *h;
    }

    /** Puts every handle of the shown channel far from the left half of the chart (its centre
        clamped onto the bottom-right corner), then the given ones with their centres at points.
    */
    void placeHandles (std::initializer_list<std::pair<int, juce::Point<float>>> placed)
    {
        for (const auto& [section, node] : panel.getShownChannel()->getSectionMap())
            node->getHandle()->bounds = juce::Rectangle<float> (20.0f, 20.0f).withCentre ({ 2000.0f, 2000.0f });

        // The hit offset is cleared so the mouse hits the handle exactly at the given centre; a
        // test that needs an offset sets one after this call.
        for (const auto& [section, centre] : placed)
        {
            auto& h = handle (section);
            h.hitOffset = {};
            h.bounds = juce::Rectangle<float> (20.0f, 20.0f).withCentre (centre);
        }
    }

    // Formats the recorder's writes to one non-automatable id as text lines such as "na 10 8", so
    // that ElementsAre can compare whole sequences.
    std::vector<std::string> naLines (int id) const { return ParamRecorder::lines (recorder.nonAutomatable (id)); }

    /** Only the cursor went out since the last clear. */
    ::testing::AssertionResult onlyCursorPublished() const
    {
        // Any automatable event, or a non-automatable write to an id other than the cursor, fails
        // the check; an empty log passes.
        for (const auto& e : recorder.events())
            if (e.isAutomatable() || e.id != ParamData::chartCursorXyCoord)
                return ::testing::AssertionFailure() << "also " << e.toString();
        return ::testing::AssertionSuccess();
    }

    /** Hovers EQ2 and puts the mouse on its value box's frequency field; returns that point. */
    juce::Point<float> pointerOnEq2FrequencyField()
    {
        // Engages EQ2 and fixes its frequency and gain so its handle, and with it its value box,
        // sits at a known place on the chart.
        manager.setParamValue (nullptr, eq2Bypass, 0.0f);
        manager.setParamValue (nullptr, eq2Freq, 400.0f);
        manager.setParamValue (nullptr, eq2Gain, -6.0f);
        return pointerOnField (ParamData::eq2L, 0);
    }

    /** Takes the pointer off the chart, then brings it back onto the centre of a section's handle,
        every other handle of the channel moved far away; returns that point.
    */
    juce::Point<float> pointerOnHandle (int section)
    {
        // Clearing pointerOver first lets the exit go through as a real leave; setting it again
        // before the enter makes the hover be worked out afresh.
        panel.pointerOver = false;
        mouse.exit ({ -1.0f, -1.0f });
        panel.pointerOver = true;

        // An earlier placeHandles may have moved this handle, so it is first put back where its
        // curve puts it.
        handle (section).updateHandlePosition(); // back where its curve puts it
        for (const auto& [s, node] : panel.getShownChannel()->getSectionMap())
            if (s != section)
                node->getHandle()->bounds = juce::Rectangle<float> (20.0f, 20.0f).withCentre ({ 2000.0f, 2000.0f });

        // With every other handle moved far away, the centre is nearest to this one alone and must
        // hover it.
        const auto centre = handle (section).bounds.getCentre();
        mouse.enter (centre);
        EXPECT_EQ (panel.getHoveredSection(), section);
        return centre;
    }

    /** Hovers a section and puts the mouse on the centre of one of its value fields (or, with
        index -1, its engage button); returns that point.
    */
    juce::Point<float> pointerOnField (int section, int index)
    {
        pointerOnHandle (section);

        auto& box = boxOf (handle (section));
        // Index -1 picks the engage button, any other index a value field; the cast gives both
        // arms of the conditional the same Component type.
        juce::Component& target = index < 0 ? static_cast<juce::Component&> (box.getEngageButton()) : box.getField (index);
        // Field bounds are relative to the box, so they are moved by the box's position to get a
        // point in panel coordinates.
        const auto p = target.getBounds().translated (box.getX(), box.getY()).toFloat().getCentre();
        mouse.move (p);
        EXPECT_TRUE (panel.isOverValueBox());
        // The handle keeps track of which of its box's components lies under the mouse; the tests
        // check that value.
        EXPECT_EQ (handle (section).componentUnderMouse, &target);
        return p;
    }

    // Reads a non-automatable value as an int; for the audition ids, 0 means no section is being
    // auditioned.
    int audition (int id) const { return (int) manager.getNonAutomatableParamValue (id); }

    /** Since the last clear, gestures on the field's own value alone (a press on a field is an edit
        of it), none on the other ids, and none open now.
    */
    ::testing::AssertionResult gesturesOnlyOn (int own, const std::vector<int>& ids) const
    {
        using Kind = ParamRecorder::Event::Kind;
        // Every listed id must have no open gesture. Begin and end events are allowed only on
        // `own`; set events on the other ids are not checked here.
        for (auto id : ids)
        {
            if (manager.getGestureCount (id) != 0)
                return ::testing::AssertionFailure() << "open on " << id;
            if (id == own)
                continue;
            for (const auto& e : recorder.automatable (id))
                if (e.kind == Kind::begin || e.kind == Kind::end)
                    return ::testing::AssertionFailure() << e.toString();
        }
        // `own` is checked again here because it need not be one of `ids`, as with an engage
        // button's bypass id.
        return manager.getGestureCount (own) == 0 ? ::testing::AssertionSuccess()
                                                   : ::testing::AssertionFailure() << "open on " << own;
    }

    /** Each id had exactly one gesture since the last clear, every write to it inside, and none
        is open now.
    */
    ::testing::AssertionResult oneClosedGestureEach (const std::vector<int>& ids) const
    {
        using Kind = ParamRecorder::Event::Kind;

        for (auto id : ids)
        {
            // The fail lambda lists all of the id's events in order, so a failure shows the whole
            // sequence.
            const auto events = recorder.automatable (id);
            auto fail = [&]
            {
                auto r = ::testing::AssertionFailure() << "id " << id << ":";
                for (const auto& e : events)
                    r << " [" << e.toString() << "]";
                return r;
            };

            // Accepts begin, then sets only, then end. For example, [begin, set, set, end] passes,
            // while [begin, end, begin, end] fails at the second event, and [set] fails on its
            // size.
            if (events.size() < 2 || events.front().kind != Kind::begin || events.back().kind != Kind::end)
                return fail();
            for (size_t i = 1; i + 1 < events.size(); ++i)
                if (events[i].kind != Kind::set)
                    return fail();
            // An id can have a well-formed begin and end in the log and still have a gesture open
            // in the manager, for instance from another source.
            if (manager.getGestureCount (id) != 0)
                return fail() << " still open";
        }
        return ::testing::AssertionSuccess();
    }

    /** Presses at p, drags a little and holds past the audition delay: the section is auditioned. */
    void pressAndHold (juce::Point<float> p)
    {
        // The 11,-7 drag makes this a drag rather than a click; the 250 on the manual clock is
        // what lets the hold timer fire.
        mouse.down (p);
        mouse.drag (p + juce::Point<float> (11.0f, -7.0f));
        clock.advance (250.0);
        EXPECT_NE (audition (ParamData::filterAuditionLeft), 0);
    }

    /** Releases at p; the drag of the handle h ended whole: one closed gesture on each id, every
        write inside it, no audition, no drag in progress.
    */
    void releaseExpectingTheDragEnded (ChartHandle& h, const std::vector<int>& ids, juce::Point<float> p)
    {
        // A release must close every gesture the drag opened, end the audition on both channels
        // and clear the handle's drag flag.
        mouse.up (p);
        EXPECT_TRUE (oneClosedGestureEach (ids));
        EXPECT_EQ (audition (ParamData::filterAuditionLeft), 0);
        EXPECT_EQ (audition (ParamData::filterAuditionRight), 0);
        EXPECT_FALSE (h.dragInProgress);
    }

    /** What a sequence test needs to know of a section. */
    struct Section
    {
        const char* name;
        int section;
        // The first entry is the one APressRightAfterAReleaseOnAValueFieldGoesToTheFieldAgain
        // reads as the section's frequency.
        std::vector<int> dragIds; // the ids a drag of the handle itself opens gestures on
        int bypassId;
    };

    static constexpr int hpfFreq = 7, hpfBypass = 5, lowFreq = 53, lowBoost = 49, highFreq = 59, highBoost = 55, passiveBypass = 47;

    // One section of each kind a drag can hit: a parametric band, the high pass, and the two
    // passive boosts. The two boosts share one bypass id.
    static std::vector<Section> sectionKinds()
    {
        return { { "EQ2", ParamData::eq2L, { eq2Freq, eq2Gain }, eq2Bypass },
                 { "HPF", ParamData::hpfL, { hpfFreq }, hpfBypass },
                 { "low boost", ParamData::loBoostL, { lowFreq, lowBoost }, passiveBypass },
                 { "high boost", ParamData::hiBoostL, { highFreq, highBoost }, passiveBypass } };
    }

    // Members are built in declaration order, so the clock exists before the panel takes it and
    // the panel exists before the mouse takes it.
    ManualFrameClock clock;
    TestChartPanel panel { manager, clock };
    SyntheticMouse mouse { panel };
};
} // namespace

//==============================================================================
TEST_F (ChartPanelTest, BuildsBothChannelsWithTenSectionsAndTheirBoxesOverTheCurves)
{
    // The root holds one channel switch with a node per channel, and both channels are built even
    // though only one is shown.
    auto* channelSwitch = panel.getRoot().getChannelSwitch();
    ASSERT_NE (channelSwitch, nullptr);
    ASSERT_EQ (channelSwitch->getChannelNodes().size(), 2u);

    int boxes = 0;
    for (auto* channel : channelSwitch->getChannelNodes())
    {
        ASSERT_EQ (channel->getSectionMap().size(), 10u);
        for (const auto& [section, node] : channel->getSectionMap())
        {
            ASSERT_NE (node->getHandle(), nullptr) << section;
            auto* box = node->getHandle()->getValueBox();
            ASSERT_NE (box, nullptr) << section;
            // Every value box is parented to the root rather than to its handle, and every handle
            // shares the panel's single wheel bracket.
            EXPECT_EQ (box->getParentComponent(), &panel.getRoot());
            EXPECT_EQ (node->getHandle()->panelWheelBracket, &panel.getWheelBracket());
            ++boxes;
        }
    }
    // Two channels of ten sections each, so twenty boxes in all.
    EXPECT_EQ (boxes, 20);

    // The overlays lie under the root, which fills the panel; the surface alone takes the mouse.
    EXPECT_EQ (panel.getIndexOfChildComponent (&panel.getRoot()), 2);
    // The first overlay and the root both fill the panel, and the root and the second overlay both
    // span the chart's range of 9 Hz to 50 kHz.
    EXPECT_EQ (panel.getOverlay (0).getBounds(), panel.getLocalBounds());
    EXPECT_EQ (panel.getRoot().getBounds(), panel.getLocalBounds());
    EXPECT_EQ (panel.getRoot().getChartFrequencyRange(), juce::Range<float> (9.0f, 50000.0f));
    EXPECT_EQ (panel.getOverlay (1).getChartFrequencyRange(), juce::Range<float> (9.0f, 50000.0f));
    EXPECT_EQ (findTarget (panel, { 500.0f, 200.0f }).component, &panel);
}

TEST_F (ChartPanelTest, DestructionLeavesNoListenerOfTheRoot)
{
    // Ids the root listens to; their listener counts are taken before a second panel is built.
    const int ids[] { ParamData::mouseOverEditor, ParamData::mouseOverFilter, ParamData::mouseDragFilter, ParamData::graphScale };
    std::vector<int> before;
    for (auto id : ids)
        before.push_back (manager.getNumNonAutomatableListeners (id));

    {
        // A second panel is built and destroyed inside this scope. The counts must then return to
        // what they were, so its destruction removes every listener it added.
        TestChartPanel second { manager, clock };
    }

    for (size_t i = 0; i < std::size (ids); ++i)
        EXPECT_EQ (manager.getNumNonAutomatableListeners (ids[i]), before[i]) << ids[i];
}

//==============================================================================
TEST_F (ChartPanelTest, HoverGoesToTheNearestHandleWithinTwoHundredPixelsTiesToTheLowerSection)
{
    struct Case
    {
        const char* name;
        juce::Point<float> eq2, eq3, mouse;
        int expected;
    };

    // The first two cases put the mouse 100 px from each handle in either placement, and EQ2 wins
    // both; its value is the lower one, 8 against EQ3's 16 in the recorded lines. A handle exactly
    // 200 px away is out of reach, while one 199.9 px away is in. A centre at y 900 is clamped to
    // the bottom edge near 379, about 129 px from the mouse at y 250, and so is hovered.
    const Case cases[] {
        { "tie, lower bit first", { 300, 200 }, { 500, 200 }, { 400, 200 }, ParamData::eq2L },
        { "tie, lower bit second", { 500, 200 }, { 300, 200 }, { 400, 200 }, ParamData::eq2L },
        { "nearer wins", { 300, 200 }, { 480, 200 }, { 400, 200 }, ParamData::eq3L },
        { "exactly 200 px", { 300, 200 }, { 2000, 2000 }, { 100, 200 }, none },
        { "199.9 px", { 300, 200 }, { 2000, 2000 }, { 100.1f, 200 }, ParamData::eq2L },
        { "centre beyond the chart is clamped onto its edge", { 300, 900 }, { 2000, 2000 }, { 300, 250 }, ParamData::eq2L },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The mouse moves once before the handles are placed and once after, with nothing near, so
        // every case starts from no hover.
        mouse.move ({ 1.0f, 1.0f });
        placeHandles ({ { ParamData::eq2L, c.eq2 }, { ParamData::eq3L, c.eq3 } });
        mouse.move ({ 5.0f, 5.0f }); // nothing near
        ASSERT_EQ (panel.getHoveredSection(), none);
        // Clears the log so only the case's own move is recorded, which must write the hover
        // exactly once.
        recorder.clear();

        mouse.move (c.mouse);
        EXPECT_EQ (panel.getHoveredSection(), c.expected);
        if (c.expected != none)
        {
            EXPECT_THAT (naLines (ParamData::mouseOverFilter), ElementsAre ("na 10 " + std::to_string (c.expected)));
        }
    }
}

TEST_F (ChartPanelTest, HitOffsetsAreAddedToTheMouse)
{
    placeHandles ({ { ParamData::loBoostL, { 300, 200 } } });
    handle (ParamData::loBoostL).hitOffset = { 0.0f, 5.0f };

    // The offset of 5 is added to the mouse: y 200 - 5 + 199.9 becomes 399.9, which is 199.9 px
    // from the centre and hovered. The next move lands at exactly 200 px and hovers nothing.
    mouse.move ({ 300.0f, 200.0f - 5.0f + 199.9f });
    EXPECT_EQ (panel.getHoveredSection(), ParamData::loBoostL);
    mouse.move ({ 300.0f, 200.0f - 5.0f + 200.0f });
    EXPECT_EQ (panel.getHoveredSection(), none);
}

TEST_F (ChartPanelTest, CursorAndChartHoverArePublishedWithoutASource)
{
    placeHandles ({ { ParamData::eq2L, { 300, 200 } } });
    // The entry point is about 11 px from EQ2, so the enter alone publishes the cursor with its
    // fractional coordinates, the chart hover and EQ2's hover.
    mouse.enter ({ 310.0f, 205.5f });

    const auto cursor = recorder.nonAutomatable (ParamData::chartCursorXyCoord);
    ASSERT_FALSE (cursor.empty());
    EXPECT_EQ (cursor.back().source, nullptr);
    EXPECT_EQ ((double) cursor.back().value[0], 310.0);
    EXPECT_EQ ((double) cursor.back().value[1], 205.5);
    EXPECT_THAT (naLines (ParamData::mouseOverChart), ElementsAre ("na 12 1"));
    EXPECT_THAT (naLines (ParamData::mouseOverFilter), ElementsAre ("na 10 8"));
    for (const auto& e : recorder.events())
        EXPECT_EQ (e.source, nullptr) << e.toString();

    recorder.clear();
    panel.pointerOver = false;
    mouse.exit ({ -1.0f, 205.0f });
    // Leaving writes the chart hover off first, then a filter hover equal to the value a press
    // with no section writes.
    EXPECT_THAT (recorder.lines(), ElementsAre ("na 12 0", "na 10 4194304"));
}

TEST_F (ChartPanelTest, APressBeforeAnyMoveNamesNoSectionAndAPressIsKeptAfterTheRelease)
{
    EXPECT_EQ (panel.getHoveredSection(), none);
    // A press and release before any move: the press writes the no-section value once, and the
    // release adds nothing.
    mouse.down ({ 400.0f, 200.0f });
    mouse.up ({ 400.0f, 200.0f });
    EXPECT_THAT (recorder.lines(), ElementsAre ("na 11 4194304"));

    placeHandles ({ { ParamData::eq3L, { 300, 200 } } });
    mouse.move ({ 300.0f, 200.0f });
    mouse.click ({ 300.0f, 200.0f });
    // After a click on EQ3, the drag filter still names EQ3; the release does not reset it.
    EXPECT_THAT (naLines (ParamData::mouseDragFilter), ElementsAre ("na 11 4194304", "na 11 16"));
    EXPECT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::mouseDragFilter), ParamData::eq3L);
}

TEST_F (ChartPanelTest, WithNothingHoveredAPressWritesNoSectionAndNothingElse)
{
    // Passing no handles moves every handle far away, so nothing is within reach of the pointer.
    placeHandles ({});
    mouse.move ({ 100.0f, 100.0f });
    recorder.clear();

    mouse.down ({ 100.0f, 100.0f });
    mouse.drag ({ 150.0f, 120.0f });
    mouse.doubleClick ({ 150.0f, 120.0f });
    mouse.wheel ({ 150.0f, 120.0f }, 0.5f);
    mouse.up ({ 150.0f, 120.0f });

    // Only the pressed section and the cursor may be written: no gesture, no wheel change and no
    // hover write.
    for (const auto& e : recorder.events())
        EXPECT_TRUE (e.id == ParamData::mouseDragFilter || e.id == ParamData::chartCursorXyCoord) << e.toString();
    EXPECT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::mouseDragFilter), none);
}

TEST_F (ChartPanelTest, WhileAValueEditorIsOpenOnlyTheCursorGoesOut)
{
    const auto field = pointerOnEq2FrequencyField();
    // Opens the frequency field's editor; from then on, every action below may publish the cursor
    // and nothing else.
    auto& box = *dynamic_cast<ChartTextBox*> (handle (ParamData::eq2L).getValueBox());
    box.getField (0).showEditor();
    ASSERT_TRUE (panel.isValueEditorOpen());
    recorder.clear();

    placeHandles ({ { ParamData::eq3L, { 300, 200 } } });
    mouse.move ({ 300.0f, 200.0f });
    mouse.down ({ 300.0f, 200.0f });
    mouse.drag ({ 320.0f, 180.0f });
    mouse.up ({ 320.0f, 180.0f });
    mouse.doubleClick ({ 320.0f, 180.0f });
    mouse.wheel (field, 0.5f);
    panel.pointerOver = false;
    mouse.exit ({ -1.0f, 0.0f });
    panel.pointerOver = true;
    mouse.enter ({ 300.0f, 200.0f });

    EXPECT_TRUE (onlyCursorPublished());
    // Hover stays with EQ2 although the pointer has moved onto EQ3's handle, left the chart and
    // come back.
    EXPECT_EQ (panel.getHoveredSection(), ParamData::eq2L);
    EXPECT_FALSE (panel.getWheelBracket().isActive());
    box.getField (0).hideEditor (true);
}

// The chart holds its hover back while a wheel burst runs on a value box or a value field's editor is open. The
// pointer goes off the chart onto the EQ2 filter box below it (which writes the same hover, then its own leave) and
// comes back onto EQ2's field: once the hold has ended, EQ2 is hovered again and its box shows, where the pointer is.
TEST_F (ChartPanelTest, AHoverWrittenOverWhileTheChartHeldItBackIsPublishedAgainWithThePointerBack)
{
    struct Case
    {
        const char* name;
        std::function<void (juce::Point<float>)> hold;
        std::function<void()> release; // once the pointer is back
        bool shownOffTheChart;         // the box, with the pointer on the filter box
    };

    auto& box = *dynamic_cast<ChartTextBox*> (handle (ParamData::eq2L).getValueBox());
    const Case cases[] = {
        { "wheel burst", [this] (auto field) { mouse.wheel (field, 0.5f); },
          [this] { if (panel.getWheelBracket().isActive()) panel.getWheelBracket().endWheelGesture(); }, false },
        { "value editor", [&box] (auto) { box.getField (0).showEditor(); }, [&box] { box.getField (0).hideEditor (false); },
          true }, // the editor open in it
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto field = pointerOnEq2FrequencyField();
        ASSERT_TRUE (box.isVisible());
        // Starts the hold that keeps the chart's hover back: a wheel turn on the field, or an open
        // editor.
        c.hold (field);

        panel.pointerOver = false;
        // y 381 is just below the 379 px high panel, where the filter box lies. The next write
        // stands in for that box hovering EQ2, and the one after for its leave.
        mouse.exit ({ field.x, 381.0f });
        manager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverFilter, (int) ParamData::eq2L);
        // The box stays visible off the chart only when an editor is open in it.
        EXPECT_EQ (box.isVisible(), c.shownOffTheChart);
        manager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverFilter, (int) ParamData::noFilter);

        panel.pointerOver = true;
        mouse.enter (field);
        // The hold ends only after the pointer is back, and the following move must then publish
        // EQ2's hover again, overwriting the noFilter written above.
        c.release();
        mouse.move (field);

        EXPECT_FALSE (panel.isWheelGestureActive());
        EXPECT_FALSE (panel.isValueEditorOpen());
        EXPECT_EQ (panel.getHoveredSection(), ParamData::eq2L);
        EXPECT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::mouseOverFilter), (int) ParamData::eq2L);
        EXPECT_TRUE ((bool) manager.getNonAutomatableParamValue (ParamData::mouseOverChart));
        EXPECT_TRUE (box.isVisible());
        EXPECT_TRUE (panel.isOverValueBox());
    }
}

TEST_F (ChartPanelTest, LeavingTheChartWhileDraggingPublishesNothingUntilTheRelease)
{
    placeHandles ({ { ParamData::eq3L, { 300, 200 } } });
    mouse.enter ({ 300.0f, 200.0f });
    // Once pressed, the pointer counts as the panel's even off the chart, so neither hover value
    // may change until the release.
    mouse.down ({ 300.0f, 200.0f });
    recorder.clear();

    mouse.exit ({ -5.0f, 200.0f }); // still dragging: the pointer counts as the panel's
    mouse.drag ({ -10.0f, 200.0f });
    EXPECT_TRUE (recorder.nonAutomatable (ParamData::mouseOverChart).empty());
    EXPECT_TRUE (recorder.nonAutomatable (ParamData::mouseOverFilter).empty());
    EXPECT_FALSE (recorder.nonAutomatable (ParamData::chartCursorXyCoord).empty());
}

//==============================================================================
TEST_F (ChartPanelTest, AnEq2DragThroughTheSurfaceIsOneGesturePerParameterEndingSnapped)
{
    manager.setParamValue (nullptr, eq2Bypass, 0.0f);
    manager.setParamValue (nullptr, eq2Freq, 400.0f);
    manager.setParamValue (nullptr, eq2Gain, -6.0f);
    const auto centre = handle (ParamData::eq2L).bounds.getCentre();
    // Grabs 3,-2 px off the centre, so the drag is measured from the press point rather than from
    // the centre.
    const auto grab = centre + juce::Point<float> (3.0f, -2.0f);
    mouse.enter (grab);
    ASSERT_EQ (panel.getHoveredSection(), ParamData::eq2L);
    recorder.clear();

    // Five steps up and to the right; upward on screen raises the gain, so both frequency and gain
    // must rise.
    mouse.dragFromTo (grab, grab + juce::Point<float> (87.3f, -61.7f), {}, 5);

    EXPECT_TRUE (recorder.isOneGesture (eq2Freq));
    EXPECT_TRUE (recorder.isOneGesture (eq2Gain));
    EXPECT_THAT (naLines (ParamData::mouseDragFilter), ElementsAre ("na 11 8"));

    const auto frequency = manager.getParamValue (eq2Freq);
    const auto gain = manager.getParamValue (eq2Gain);
    EXPECT_GT (frequency, 400.0f);
    EXPECT_GT (gain, -6.0f);
    // The final values must already be legal for their ranges, and they must be the last values
    // written.
    EXPECT_FLOAT_EQ (frequency, (float) SolvaneParamsManager::getRangeForParam (eq2Freq).snapToLegalValue (frequency));
    EXPECT_FLOAT_EQ (gain, (float) SolvaneParamsManager::getRangeForParam (eq2Gain).snapToLegalValue (gain));
    EXPECT_FLOAT_EQ (recorder.valuesWritten (eq2Freq).back(), frequency);
    EXPECT_FLOAT_EQ (recorder.valuesWritten (eq2Gain).back(), gain);

    // The last drag record carries the snapped values; the handle sits where they put it.
    const auto records = recorder.nonAutomatableValuesWritten (ParamData::handleXyqDrag);
    ASSERT_FALSE (records.empty());
    // Each drag record holds the section, then the frequency, then the gain.
    EXPECT_EQ ((int) records.back()[0], ParamData::eq2L);
    EXPECT_FLOAT_EQ ((float) (double) records.back()[1], frequency);
    EXPECT_FLOAT_EQ ((float) (double) records.back()[2], gain);
    EXPECT_FALSE (handle (ParamData::eq2L).dragInProgress);
    EXPECT_EQ (manager.getGestureCount (eq2Freq), 0);
    EXPECT_EQ (manager.getGestureCount (eq2Gain), 0);
    // EQ2 was engaged beforehand, so the drag writes nothing to its bypass.
    EXPECT_TRUE (recorder.automatable (eq2Bypass).empty());
}

TEST_F (ChartPanelTest, TheFirstDragOfABypassedSectionEngagesItOnce)
{
    // In the fixture, EQ2 starts bypassed, at 1.
    ASSERT_EQ (manager.getParamValue (eq2Bypass), 1.0f);
    const auto centre = handle (ParamData::eq2L).bounds.getCentre();
    mouse.enter (centre);
    ASSERT_EQ (panel.getHoveredSection(), ParamData::eq2L);
    recorder.clear();

    mouse.dragFromTo (centre, centre + juce::Point<float> (40.0f, 10.0f), {}, 4);

    // The handle is passed through its automatable-listener base, which is the address the
    // recorder uses as the source of the writes. The drag must engage EQ2 with one gesture that
    // writes 0.
    EXPECT_TRUE (recorder.isOneGestureFrom (ParamRecorder::sourceOf (static_cast<TdParamsManager::AutomatableParamListener*> (&handle (ParamData::eq2L))),
                                            eq2Bypass, { 0.0f }));
    EXPECT_EQ (manager.getParamValue (eq2Bypass), 0.0f);
}

TEST_F (ChartPanelTest, AWheelTurnReanchorsTheDrag)
{
    manager.setParamValue (nullptr, eq2Bypass, 0.0f);
    const auto centre = handle (ParamData::eq2L).bounds.getCentre();
    mouse.enter (centre);
    auto& h = handle (ParamData::eq2L);
    // The anchors are cleared so the wheel turn has to set them itself.
    h.mouseDownPosition = {};
    h.dragStartBounds = {};

    mouse.wheel (centre + juce::Point<float> (1.0f, 2.0f), 0.25f);

    // The turn moves the drag's anchor to the wheel point and the handle's current bounds, so a
    // drag that follows is measured from there.
    EXPECT_EQ (h.mouseDownPosition, centre + juce::Point<float> (1.0f, 2.0f));
    EXPECT_EQ (h.dragStartBounds, h.bounds);
    EXPECT_FALSE (h.wheelOnHandle);
    EXPECT_FALSE (panel.isWheelGestureActive()); // a turn on the handle itself is the handle's burst
}

TEST_F (ChartPanelTest, AWheelBurstOnAValueBoxBlocksPressesAndEndsOnAOnePixelMoveWithOneSnappedRecord)
{
    const auto field = pointerOnEq2FrequencyField();
    // Two turns on a value field start the panel's own wheel burst.
    mouse.wheel (field, 0.5f);
    mouse.wheel (field, 0.5f);
    ASSERT_TRUE (panel.isWheelGestureActive());
    recorder.clear();

    // During the burst: presses, drags and releases change nothing; the hover stays.
    placeHandles ({ { ParamData::eq3L, { 300, 200 } } });
    mouse.down ({ 300.0f, 200.0f });
    mouse.up ({ 300.0f, 200.0f });
    // A move of 0.3,0.2 is less than a whole pixel, so the burst and the hover both stay.
    mouse.move (field + juce::Point<float> (0.3f, 0.2f)); // not a whole pixel
    EXPECT_TRUE (onlyCursorPublished());
    EXPECT_TRUE (panel.isWheelGestureActive());
    EXPECT_EQ (panel.getHoveredSection(), ParamData::eq2L);

    // A one-pixel move ends the burst, which writes exactly one drag record whose frequency is
    // already snapped.
    mouse.move (field + juce::Point<float> (1.0f, 0.0f));
    EXPECT_FALSE (panel.isWheelGestureActive());
    EXPECT_FALSE (panel.getWheelBracket().isActive());

    const auto records = recorder.nonAutomatableValuesWritten (ParamData::handleXyqDrag);
    ASSERT_EQ (records.size(), 1u);
    const auto frequency = (float) (double) records[0][1];
    EXPECT_FLOAT_EQ (frequency, (float) SolvaneParamsManager::getRangeForParam (eq2Freq).snapToLegalValue (frequency));
    EXPECT_EQ (panel.getHoveredSection(), ParamData::eq2L); // still on its box
}

TEST_F (ChartPanelTest, TheEndOfAWheelBurstLooksAgainAtWhatIsUnderTheMouse)
{
    const auto field = pointerOnEq2FrequencyField();
    mouse.wheel (field, 0.5f);
    ASSERT_TRUE (panel.isWheelGestureActive());
    placeHandles ({ { ParamData::eq3L, { 300, 200 } } });
    recorder.clear();

    // One move off the box onto EQ3: the burst ends and the same move already hovers EQ3, so a
    // press right after it lands there.
    mouse.move ({ 300.0f, 200.0f });
    EXPECT_FALSE (panel.isWheelGestureActive());
    EXPECT_FALSE (panel.isOverValueBox());
    EXPECT_EQ (panel.getHoveredSection(), ParamData::eq3L);
    EXPECT_THAT (naLines (ParamData::mouseOverFilter), ElementsAre ("na 10 16"));

    mouse.down ({ 300.0f, 200.0f });
    EXPECT_THAT (naLines (ParamData::mouseDragFilter), ElementsAre ("na 11 16"));
    mouse.up ({ 300.0f, 200.0f });
}

TEST_F (ChartPanelTest, AWheelTurnOnTheEngageButtonIsIgnored)
{
    pointerOnEq2FrequencyField();
    auto& box = *dynamic_cast<ChartTextBox*> (handle (ParamData::eq2L).getValueBox());
    // The button's centre, moved from box coordinates into panel coordinates.
    const auto button = box.getEngageButton().getBounds().translated (box.getX(), box.getY()).toFloat().getCentre();
    mouse.move (button);
    ASSERT_TRUE (panel.isOverEngageButton());
    recorder.clear();

    mouse.wheel (button, 0.5f);
    EXPECT_FALSE (panel.isWheelGestureActive());
    // The log must stay completely empty: a turn on the engage button publishes nothing at all.
    EXPECT_TRUE (recorder.isEmpty());
}

TEST_F (ChartPanelTest, ASectionOfTheChannelNoLongerShownTakesNoPressDragOrRelease)
{
    manager.setParamValue (nullptr, eq2Bypass, 0.0f);
    const auto centre = handle (ParamData::eq2L).bounds.getCentre();
    mouse.enter (centre);
    ASSERT_EQ (panel.getHoveredSection(), ParamData::eq2L);

    // Switching to channel 1 takes EQ2's left handle out of the shown channel, even though the
    // pointer still sits where it was.
    manager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, 1);
    ASSERT_EQ (panel.getShownChannel()->getChannel(), 1);
    ASSERT_EQ (panel.findHandle (ParamData::eq2L), nullptr);
    recorder.clear();

    mouse.dragFromTo (centre, centre + juce::Point<float> (30.0f, 20.0f), {}, 3);
    mouse.doubleClick (centre);

    // The drag and the double-click may write only the pressed section and the cursor; the handle
    // of the hidden channel changes nothing.
    for (const auto& e : recorder.events())
        EXPECT_TRUE (e.id == ParamData::mouseDragFilter || e.id == ParamData::chartCursorXyCoord) << e.toString();
    EXPECT_EQ (panel.getShownChannel()->getSectionMap().size(), 10u);
}

//==============================================================================
// Sequences: what one action leaves behind for the next.

// The pointer rests on EQ2's value box, then moves off it, in one move or several: what is hovered, pressed and
// dragged after that move is what lies under the pointer at it. The box keeps the hover only while the pointer
// is still on it; off it, the nearest handle within 200 px takes it, the lower section on a tie.
TEST_F (ChartPanelTest, AfterAMoveOffAValueBoxTheHandleUnderThePointerIsHoveredPressedAndDragged)
{
    struct Case
    {
        const char* name;
        // EQ3's handle sits 1100 Hz above EQ2's, at 1500 against 400. The target is taken relative
        // to EQ3's centre, or is EQ2's frequency field when eq3UnderTheBox is set.
        juce::Point<float> target; // from the centre of EQ3's handle
        int moves;                 // from EQ2's gain field to the target
        bool eq4Beyond;            // EQ4's handle twice as far from EQ3's as the target: a tie
        bool eq3UnderTheBox;       // EQ3's handle lies under EQ2's frequency field, and so does the target
        int expected;
    };

    // With eq4Beyond, EQ4 sits at EQ3 plus twice the 30 px offset, so the target is 30 px from
    // both and EQ3 wins as the lower section. The last case keeps EQ2 hovered because the pointer
    // stays on EQ2's box over EQ3's handle.
    const Case cases[] {
        { "one quick move onto EQ3's handle", {}, 1, false, false, ParamData::eq3L },
        { "several moves onto EQ3's handle", {}, 6, false, false, ParamData::eq3L },
        { "one move to a tie of EQ3 and EQ4", { 30.0f, 0.0f }, 1, true, false, ParamData::eq3L },
        { "one move to 199.9 px from EQ3", { 199.9f, 0.0f }, 1, false, false, ParamData::eq3L },
        { "one move to 200 px from every handle", { 200.0f, 0.0f }, 1, false, false, none },
        { "one move along the box over EQ3's handle", {}, 1, false, true, ParamData::eq2L },
    };

    const int bands[] { 1, 2, 3 }; // EQ2, EQ3, EQ4
    const int sections[] { ParamData::eq2L, ParamData::eq3L, ParamData::eq4L };

    // Checks every automatable id, not just the EQ ids, so a gesture left open anywhere fails.
    auto noGestureOpen = [this]
    {
        for (int id = 0; id < ParamData::numAutomatableParams; ++id)
            if (manager.getGestureCount (id) != 0)
                return ::testing::AssertionFailure() << "open on " << id;
        return ::testing::AssertionSuccess();
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (auto band : bands)
        {
            // Band 1 to 3 on channel 0 are EQ2 to EQ4; all three are engaged at 0 dB gain, so any
            // write to them shows up.
            manager.setParamValue (nullptr, ParamIds::eqBypass (band, 0), 0.0f);
            manager.setParamValue (nullptr, ParamIds::eqGain (band, 0), 0.0f);
        }
        manager.setParamValue (nullptr, ParamIds::eqFrequency (1, 0), 400.0f);
        manager.setParamValue (nullptr, ParamIds::eqFrequency (2, 0), 1500.0f);

        const auto onGain = pointerOnField (ParamData::eq2L, 1);
        auto& box = boxOf (handle (ParamData::eq2L));
        const auto onFrequency = box.getField (0).getBounds().translated (box.getX(), box.getY()).toFloat().getCentre();

        auto& eq3 = handle (ParamData::eq3L);
        eq3.updateHandlePosition(); // back where its values put it
        if (c.eq3UnderTheBox)
            eq3.bounds = eq3.bounds.withCentre (onFrequency);
        const auto eq3Centre = eq3.bounds.getCentre();
        if (c.eq4Beyond)
            handle (ParamData::eq4L).bounds = eq3.bounds.withCentre (eq3Centre + c.target * 2.0f);

        const auto target = c.eq3UnderTheBox ? onFrequency : eq3Centre + c.target;
        recorder.clear();

        // Steps evenly toward the target; at i == moves the factor is 1, so the last step lands
        // exactly on it.
        for (int i = 1; i <= c.moves; ++i)
            mouse.move (onGain + (target - onGain) * ((float) i / (float) c.moves));

        EXPECT_EQ (panel.getHoveredSection(), c.expected);
        EXPECT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::mouseOverFilter), c.expected);
        EXPECT_EQ (panel.isOverValueBox(), c.eq3UnderTheBox);
        EXPECT_TRUE (noGestureOpen());

        // Press there and drag up 30 px.
        mouse.down (target);
        // The press names the expected section, or the no-section value in the 200 px case.
        EXPECT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::mouseDragFilter), c.expected);
        for (int step = 1; step <= 3; ++step)
            mouse.drag (target + juce::Point<float> (0.0f, -10.0f * (float) step));
        mouse.up (target + juce::Point<float> (0.0f, -30.0f));
        EXPECT_TRUE (noGestureOpen());

        // Only a press on EQ3's handle drags EQ3, and 30 px upward must lift its gain from 0 to
        // above 1.
        if (c.expected == ParamData::eq3L)
        {
            EXPECT_TRUE (oneClosedGestureEach ({ ParamIds::eqFrequency (2, 0), ParamIds::eqGain (2, 0) }));
            EXPECT_GT (manager.getParamValue (ParamIds::eqGain (2, 0)), 1.0f);
        }

        // Nothing of the sections not pressed is written.
        for (size_t i = 0; i < std::size (bands); ++i)
        {
            if (sections[i] == c.expected)
                continue;
            // No section other than the pressed one may see a write to its frequency, gain or
            // bandwidth, and its gain stays at 0.
            for (auto id : { ParamIds::eqFrequency (bands[i], 0), ParamIds::eqGain (bands[i], 0), ParamIds::eqBandwidth (bands[i], 0) })
                EXPECT_TRUE (recorder.automatable (id).empty()) << "id " << id << " of section " << sections[i];
            EXPECT_EQ (manager.getParamValue (ParamIds::eqGain (bands[i], 0)), 0.0f) << sections[i];
        }
    }
}

TEST_F (ChartPanelTest, APressRightAfterAReleaseOnAValueFieldGoesToTheFieldAgain)
{
    for (const auto& kind : sectionKinds())
    {
        SCOPED_TRACE (kind.name);
        manager.setParamValue (nullptr, kind.bypassId, 0.0f);
        // The last field's index; for a box with a single field this is 0, the frequency field
        // itself.
        const auto lastField = boxOf (handle (kind.section)).getNumFields() - 1;
        const auto p = pointerOnField (kind.section, lastField);
        auto& h = handle (kind.section);
        auto& field = boxOf (h).getField (lastField);
        const auto frequencyBefore = manager.getParamValue (kind.dragIds[0]);
        recorder.clear();

        // A click, then a press-drag at the same place without a move in between.
        mouse.click (p);
        mouse.down (p);
        EXPECT_EQ (h.componentUnderMouse, &field);
        mouse.drag (p + juce::Point<float> (0.0f, -20.0f));
        mouse.drag (p + juce::Point<float> (0.0f, -40.0f));
        // A drag on a field edits that field and never sets the handle's drag flag.
        EXPECT_FALSE (h.dragInProgress);
        mouse.up (p + juce::Point<float> (0.0f, -40.0f));

        EXPECT_TRUE (gesturesOnlyOn (field.getParameterId(), kind.dragIds));
        // With more than one field, the last one is not the frequency, so the frequency must stay
        // unchanged.
        if (lastField > 0)
        {
            EXPECT_EQ (manager.getParamValue (kind.dragIds[0]), frequencyBefore);
        }
    }
}

TEST_F (ChartPanelTest, ADoubleClickOnAValueFieldOpensItsEditorAndChangesNothing)
{
    for (const auto& kind : sectionKinds())
    {
        SCOPED_TRACE (kind.name);
        manager.setParamValue (nullptr, kind.bypassId, 0.0f);
        const auto p = pointerOnField (kind.section, 0);
        auto& h = handle (kind.section);
        recorder.clear();

        // A double-click opens field 0's editor and writes no values; any gesture it leaves must
        // be on that field's own id and already closed.
        mouse.doubleClick (p);

        EXPECT_TRUE (boxOf (h).getField (0).isBeingEdited());
        EXPECT_FALSE (h.dragInProgress);
        EXPECT_TRUE (gesturesOnlyOn (boxOf (h).getField (0).getParameterId(), kind.dragIds));
        for (const auto& e : recorder.events())
            EXPECT_NE (e.kind, ParamRecorder::Event::Kind::set) << e.toString();
        EXPECT_TRUE (recorder.automatable (kind.bypassId).empty());
        boxOf (h).getField (0).hideEditor (true);
    }
}

TEST_F (ChartPanelTest, AWheelBurstOnAHandleThatRunsOutMidDragLeavesTheDragItsGesturesAndItsAudition)
{
    manager.setNonAutomatableParamValue (nullptr, ParamData::auditingOption, true);

    for (const auto& kind : sectionKinds())
    {
        auto& h = handle (kind.section);
        // Skips kinds whose handle has no wheel bracket of its own.
        if (h.handleWheelBracket == nullptr)
            continue; // no wheel on this handle itself

        SCOPED_TRACE (kind.name);
        manager.setParamValue (nullptr, kind.bypassId, 0.0f);
        const auto centre = pointerOnHandle (kind.section);
        mouse.wheel (centre, 0.5f);
        ASSERT_TRUE (h.handleWheelBracket->isActive());
        recorder.clear();

        // The drag starts inside the burst; the burst runs out while the button is held.
        pressAndHold (centre);
        // Pumps until the handle's burst runs out, giving up after 5000. The drag that began
        // inside the burst must keep its audition and one open gesture per drag id.
        ASSERT_TRUE (pumpUntil ([&] { return ! h.handleWheelBracket->isActive(); }, 5000));

        EXPECT_NE (audition (ParamData::filterAuditionLeft), 0);
        for (auto id : kind.dragIds)
            EXPECT_EQ (manager.getGestureCount (id), 1) << id;

        mouse.drag (centre + juce::Point<float> (30.0f, -18.0f));
        mouse.drag (centre + juce::Point<float> (45.0f, -24.0f));
        // The drags after the burst, and the release, must close each gesture exactly once.
        releaseExpectingTheDragEnded (h, kind.dragIds, centre + juce::Point<float> (45.0f, -24.0f));
    }
}

TEST_F (ChartPanelTest, AWheelBurstOnTheHeldFieldThatRunsOutLeavesTheDragOnTheField)
{
    const auto field = pointerOnEq2FrequencyField();
    auto& h = handle (ParamData::eq2L);
    recorder.clear();

    // The field is pressed before the wheel turn, so the burst starts during the field's press.
    mouse.down (field);
    mouse.wheel (field, 0.5f);
    ASSERT_TRUE (panel.isWheelGestureActive());
    ASSERT_TRUE (pumpUntil ([&] { return ! panel.isWheelGestureActive(); }, 5000));

    // Still the frequency field's drag: straight up raises the frequency and leaves the gain.
    const auto before = manager.getParamValue (eq2Freq);
    mouse.drag (field + juce::Point<float> (0.0f, -20.0f));
    mouse.drag (field + juce::Point<float> (0.0f, -40.0f));
    // The drag after the burst stays on the field: the frequency rises, the gain keeps -6 and the
    // handle's drag flag stays clear.
    EXPECT_FALSE (h.dragInProgress);
    mouse.up (field + juce::Point<float> (0.0f, -40.0f));

    EXPECT_GT (manager.getParamValue (eq2Freq), before);
    EXPECT_EQ (manager.getParamValue (eq2Gain), -6.0f);
    EXPECT_TRUE (oneClosedGestureEach ({ eq2Freq })); // round the press and the turn
    EXPECT_TRUE (recorder.automatable (eq2Gain).empty());
}

TEST_F (ChartPanelTest, AChannelSwitchWhileAHandleIsHeldLeavesItsReleaseToEndTheDrag)
{
    manager.setNonAutomatableParamValue (nullptr, ParamData::auditingOption, true);

    for (const auto& kind : sectionKinds())
    {
        SCOPED_TRACE (kind.name);
        manager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, 0);
        manager.setParamValue (nullptr, kind.bypassId, 0.0f);
        const auto centre = pointerOnHandle (kind.section);
        auto& h = handle (kind.section);
        recorder.clear();

        pressAndHold (centre);

        // The unit's channel key, or the host, shows the other channel under the held button.
        manager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, 1);
        ASSERT_EQ (panel.getShownChannel()->getChannel(), 1);
        mouse.drag (centre + juce::Point<float> (24.0f, -16.0f));
        releaseExpectingTheDragEnded (h, kind.dragIds, centre + juce::Point<float> (24.0f, -16.0f));
    }
}

TEST_F (ChartPanelTest, AReleaseDuringAWheelBurstOnTheHeldFieldEndsThePress)
{
    manager.setNonAutomatableParamValue (nullptr, ParamData::auditingOption, true);
    const auto field = pointerOnEq2FrequencyField();
    auto& h = handle (ParamData::eq2L);

    mouse.down (field);
    // 250 on the clock with the button down starts EQ2's audition on the left channel.
    clock.advance (250.0);
    ASSERT_EQ (audition (ParamData::filterAuditionLeft), (int) ParamData::eq2Audition);
    mouse.wheel (field, 0.5f);
    ASSERT_TRUE (panel.isWheelGestureActive());
    // The release comes during the burst and must still end the audition on both channels and stop
    // the handle's hold timer.
    mouse.up (field);

    EXPECT_EQ (audition (ParamData::filterAuditionLeft), 0);
    EXPECT_EQ (audition (ParamData::filterAuditionRight), 0);
    EXPECT_FALSE (h.isHoldTimerRunning());
}

TEST_F (ChartPanelTest, AChartClosedWhileAHandleIsHeldEndsItsGesturesAndItsAudition)
{
    manager.setNonAutomatableParamValue (nullptr, ParamData::auditingOption, true);
    manager.setParamValue (nullptr, eq2Bypass, 0.0f);

    // A second panel on the same manager and clock, which will be closed while its handle is held.
    auto second = std::make_unique<TestChartPanel> (manager, clock);
    second->setSize (1038, 379);
    second->setVisible (true);
    {
        // The mouse is scoped so it is gone before the panel is reset.
        SyntheticMouse secondMouse { *second };
        const auto centre = second->findHandle (ParamData::eq2L)->bounds.getCentre();
        secondMouse.enter (centre);
        ASSERT_EQ (second->getHoveredSection(), ParamData::eq2L);
        secondMouse.down (centre);
        secondMouse.drag (centre + juce::Point<float> (10.0f, -10.0f));
        clock.advance (250.0);
    }
    ASSERT_EQ (manager.getGestureCount (eq2Freq), 1);
    ASSERT_EQ (audition (ParamData::filterAuditionLeft), (int) ParamData::eq2Audition);

    // Destroying the panel with the button still down must itself close the open gesture and end
    // the audition.
    second.reset(); // the editor closes with the button still down: no release will come

    EXPECT_EQ (manager.getGestureCount (eq2Freq), 0);
    EXPECT_EQ (manager.getGestureCount (eq2Gain), 0);
    EXPECT_EQ (audition (ParamData::filterAuditionLeft), 0);
    EXPECT_EQ (audition (ParamData::filterAuditionRight), 0);
}

TEST_F (ChartPanelTest, AClickOnTheEngageButtonTogglesTheSectionAlsoWhenTheMouseMovesALittle)
{
    struct Case
    {
        const char* name;
        float bypassBefore;
        juce::Point<float> moved; // between the press and the release
        float bypassAfter;
    };

    // Staying put or moving one pixel toggles the bypass. Dragging 40 px off the button before the
    // release leaves the bypass as it was.
    const Case cases[] {
        { "engaged, still", 0.0f, {}, 1.0f },
        { "engaged, one pixel", 0.0f, { 1.0f, 0.0f }, 1.0f },
        { "bypassed, still", 1.0f, {}, 0.0f },
        { "bypassed, one pixel", 1.0f, { 0.0f, 1.0f }, 0.0f },
        { "engaged, dragged off the button", 0.0f, { 0.0f, 40.0f }, 0.0f },
        { "bypassed, dragged off the button", 1.0f, { 40.0f, 0.0f }, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        manager.setParamValue (nullptr, eq2Bypass, c.bypassBefore);
        // Index -1 puts the pointer on EQ2's engage button.
        const auto button = pointerOnField (ParamData::eq2L, -1);
        recorder.clear();

        mouse.down (button);
        if (! c.moved.isOrigin())
            mouse.drag (button + c.moved);
        mouse.up (button + c.moved);

        EXPECT_EQ (manager.getParamValue (eq2Bypass), c.bypassAfter);
        auto& box = boxOf (handle (ParamData::eq2L));
        // A toggle is one gesture from the box writing the new bypass value; with no toggle,
        // nothing is written to the bypass.
        if (c.bypassAfter != c.bypassBefore)
            EXPECT_TRUE (recorder.isOneGestureFrom (ParamRecorder::sourceOf (&box), eq2Bypass, { c.bypassAfter }))
                << "the button's click, and only it, writes";
        else
            EXPECT_TRUE (recorder.automatable (eq2Bypass).empty());
        // The button shows the engaged state, which is on exactly when the bypass is 0.
        EXPECT_EQ (box.getEngageButton().getToggleState(), c.bypassAfter == 0.0f);
        EXPECT_TRUE (gesturesOnlyOn (eq2Bypass, { eq2Freq, eq2Gain, eq2Bypass }));
        EXPECT_FALSE (handle (ParamData::eq2L).dragInProgress);
    }
}
