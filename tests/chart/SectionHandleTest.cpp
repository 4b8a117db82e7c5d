// Behaviour every section handle shares, checked on every kind: the hold that auditions the
// section (on a hand-moved clock), double-clicks on a value field or beside it, presses on a value
// field, and wheels over the fields that switch a section option.

#include <chart/ChartTextBox.h>
#include <chart/HpfFilterHandle.h>
#include <chart/LpfFilterHandle.h>
#include <chart/ParametricFilterHandle.h>
#include <chart/PassiveSectionHandle.h>

#include <support/GuiFixtures.h>
#include <support/ManualFrameClock.h>
#include <support/SyntheticMouse.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using namespace solvanor::test;
using Kind = PassiveSectionHandle::Kind;

namespace
{
using Maker = std::function<std::unique_ptr<ChartHandle> (SolvaneParamsManager&, juce::Point<float>&)>;

// One row per handle kind and channel, holding what the shared tests need about it.
struct HandleCase
{
    const char* name;
    Maker make;
    int channel;
    int audition;   // ParamData::AuditionFilterId of the section
    int fields;     // value fields of its box
    int frequencyId, gainId; // the ids its drag opens gestures on (-1: none)
};

// Returns a maker for a pass-filter handle of type Handle. The lambda captures section and channel
// by value, so the maker stays usable after this call returns.
template <typename Handle>
Maker pass (ParamData::FilterHandleId s, int channel)
{
    return [=] (SolvaneParamsManager& m, juce::Point<float>& p) { return std::make_unique<Handle> (nullptr, m, nullptr, s, channel, juce::Colours::green, p); };
}

// Like pass, but it also hands the handle its parametric band number.
Maker band (ParamData::FilterHandleId s, int channel, ParamData::ParametricEqNo b)
{
    return [=] (SolvaneParamsManager& m, juce::Point<float>& p) { return std::make_unique<ParametricFilterHandle> (nullptr, m, nullptr, s, channel, juce::Colours::orange, p, b); };
}

Maker passive (Kind k, int channel)
{
    return [=] (SolvaneParamsManager& m, juce::Point<float>& p) { return std::make_unique<PassiveSectionHandle> (nullptr, m, nullptr, k, channel, juce::Colours::purple, p); };
}

// Covers every handle class on both channels. frequencyId or gainId is -1 where a drag opens no
// gesture on that value, as with the pass filters' gain.
const HandleCase everyKind[] {
    { "HPF L", pass<HpfFilterHandle> (ParamData::hpfL, 0), 0, ParamData::hpfAudition, 2, 7, -1 },
    { "LPF R", pass<LpfFilterHandle> (ParamData::lpfR, 1), 1, ParamData::lpfAudition, 1, 14, -1 },
    { "EQ1 L bell", band (ParamData::eq1L, 0, ParamData::eq1), 0, ParamData::eq1BellAudition, 3, 17, 19 },
    { "EQ2 R", band (ParamData::eq2R, 1, ParamData::eq2), 1, ParamData::eq2Audition, 3, 26, 28 },
    { "EQ3 L", band (ParamData::eq3L, 0, ParamData::eq3), 0, ParamData::eq3Audition, 3, 33, 35 },
    { "EQ4 R bell", band (ParamData::eq4R, 1, ParamData::eq4), 1, ParamData::eq4BellAudition, 3, 42, 44 },
    { "low boost L", passive (Kind::lowBoost, 0), 0, ParamData::loBoostAudition, 2, 53, 49 },
    { "low cut R", passive (Kind::lowCut, 1), 1, ParamData::loCutAudition, 2, 54, 52 },
    { "high boost L", passive (Kind::highBoost, 0), 0, ParamData::hiBoostAudition, 3, 59, 55 },
    { "high cut R", passive (Kind::highCut, 1), 1, ParamData::hiCutAudition, 2, 64, 62 },
};

/** Handles on an 800 x 400 chart from 10 Hz to 40 kHz and -20 to 20 dB, the dual channel mode (an
    audition stays on its own channel), their value boxes on the chart surface as the chart puts them.
*/
class SectionHandles : public ParamsGuiFixture
{
protected:
    // Eq mode 1 selects the dual channel mode, so a hold writes only its own channel's audition
    // id. The surface is sized like the chart so the field centres fall on it.
    SectionHandles()
    {
        manager.setParamValue (nullptr, ParamData::eqModeParamId, 1.0f);
        surface.setSize (800, 400);
    }

    // Detaches every value box the tests added before the surface itself is destroyed.
    ~SectionHandles() override { surface.removeAllChildren(); }

    // Each handle uses the fixture's manual clock, so hold timings in these tests follow
    // clock.advance. Its box is added to the surface and placed before the handle is returned, so
    // centreOf gives positions on the surface.
    std::unique_ptr<ChartHandle> make (const HandleCase& c)
    {
        auto h = c.make (manager, point);
        h->setClock (clock);
        h->setChartFreqRange ({ 10.0f, 40000.0f });
        h->setChartGainRange ({ -20.0f, 20.0f });
        h->setChartSize (800, 400);
        surface.addAndMakeVisible (h->getValueBox());
        h->updateHandlePosition();
        return h;
    }

    juce::MouseEvent event (juce::Point<float> p = {})
    {
        mouse.move (p);
        return mouse.makeEvent (p, {}, 1);
    }

    /** The centre of a value field in chart pixels. */
    static juce::Point<float> centreOf (ChartHandle& h, int field)
    {
        // Field bounds are relative to the box, so they are shifted by the box's position to get
        // chart pixels.
        auto& box = *static_cast<ChartTextBox*> (h.getValueBox());
        return box.getField (field).getBounds().translated (box.getX(), box.getY()).getCentre().toFloat();
    }

    static ChartTextBox& boxOf (ChartHandle& h) { return *static_cast<ChartTextBox*> (h.getValueBox()); }

    // Reads an audition id's value as an int; a released handle leaves it at 0.
    int audition (int id) { return (int) manager.getNonAutomatableParamValue (id); }

    /** The audition ids written, as "na 48 4 @x" lines. */
    std::vector<std::string> auditionWrites() const
    {
        // Keeps only the writes to the two audition ids, in order, as e.toString() text.
        std::vector<std::string> out;
        for (const auto& e : recorder.events())
            if (! e.isAutomatable() && (e.id == ParamData::filterAuditionLeft || e.id == ParamData::filterAuditionRight))
                out.push_back (e.toString());
        return out;
    }

    ManualFrameClock clock;
    juce::Point<float> point { 400.0f, 250.0f };
    juce::Component surface;
    SyntheticMouse mouse { surface };
};
} // namespace

TEST_F (SectionHandles, AHoldOf150msAuditionsNothingAndOneOf250msTheSectionUntilRelease)
{
    manager.setNonAutomatableParamValue (nullptr, ParamData::auditingOption, true);

    for (const auto& c : everyKind)
    {
        SCOPED_TRACE (c.name);
        auto h = make (c);
        const auto own = c.channel == 0 ? ParamData::filterAuditionLeft : ParamData::filterAuditionRight;
        recorder.clear();

        // The press starts the hold, and after 150 ms of the manual clock nothing has been
        // auditioned yet.
        h->performDragStart (event());
        clock.advance (150.0);
        EXPECT_TRUE (auditionWrites().empty());
        // Releasing before the hold fires still writes 0 to both audition ids, 48 first and then
        // 49.
        h->performDragEnd (event());
        h->dragInProgress = false; // as the chart surface does on release
        EXPECT_THAT (auditionWrites(), testing::ElementsAre (testing::StartsWith ("na 48 0"), testing::StartsWith ("na 49 0")));

        recorder.clear();
        h->performDragStart (event());
        clock.advance (150.0);
        EXPECT_TRUE (auditionWrites().empty());
        // 250 ms in total passes the hold delay. Exactly one write sets this section's audition id
        // on its own channel, and its source is the handle as a listener.
        clock.advance (100.0);
        ASSERT_EQ (auditionWrites().size(), 1u);
        EXPECT_EQ (audition (own), c.audition);
        EXPECT_EQ (recorder.nonAutomatable (own).back().source, ParamRecorder::sourceOf (static_cast<TdParamsManager::NonAutomatableParamListener*> (h.get())));
        EXPECT_FALSE (h->isHoldTimerRunning()); // it fires once

        // Release clears both channels, adding the two zero writes after the audition write.
        h->performDragEnd (event());
        h->dragInProgress = false;
        EXPECT_EQ (audition (ParamData::filterAuditionLeft), 0);
        EXPECT_EQ (audition (ParamData::filterAuditionRight), 0);
        EXPECT_THAT (auditionWrites(), testing::ElementsAre (testing::_, testing::StartsWith ("na 48 0"), testing::StartsWith ("na 49 0")));

        clock.advance (1000.0); // a released hold never fires late
        EXPECT_EQ (auditionWrites().size(), 3u);
    }
}

TEST_F (SectionHandles, APressWithTheAuditionOptionOffStartsNoHold)
{
    for (const auto& c : everyKind)
    {
        SCOPED_TRACE (c.name);
        auto h = make (c);
        recorder.clear();
        // With auditingOption left off, no hold timer starts, so 500 ms pass without an audition
        // and release writes only the two zeros.
        h->performDragStart (event());
        EXPECT_FALSE (h->isHoldTimerRunning());
        clock.advance (500.0);
        h->performDragEnd (event());
        EXPECT_THAT (auditionWrites(), testing::ElementsAre (testing::StartsWith ("na 48 0"), testing::StartsWith ("na 49 0")));
    }
}

TEST_F (SectionHandles, OnlyTheBandsArmTheHoldAgainWhileTheDragGoesOn)
{
    manager.setNonAutomatableParamValue (nullptr, ParamData::auditingOption, true);

    for (const auto& c : everyKind)
    {
        SCOPED_TRACE (c.name);
        auto h = make (c);
        // Of every kind listed, only ParametricFilterHandle re-arms the hold on a later drag move.
        const auto isBand = dynamic_cast<ParametricFilterHandle*> (h.get()) != nullptr;
        recorder.clear();

        h->performDragStart (event());
        h->performDragging ({ 300.0f, 200.0f }, event()); // a running hold is not restarted
        // 210 ms after the press, the first hold has fired exactly once.
        clock.advance (210.0);
        ASSERT_EQ (auditionWrites().size(), 1u);

        // This move comes after the hold fired: a band starts the timer again, while pass and
        // passive handles do not.
        h->performDragging ({ 320.0f, 210.0f }, event());
        EXPECT_EQ (h->isHoldTimerRunning(), isBand);
        clock.advance (150.0);
        EXPECT_EQ (auditionWrites().size(), 1u);
        clock.advance (60.0); // 200 ms after the move: the band auditions again
        // The move was at 210 ms; 360 is still silent, and 420 is 210 ms after the move, by which
        // point a band has auditioned twice and the others still once.
        EXPECT_EQ (auditionWrites().size(), isBand ? 2u : 1u);
        EXPECT_EQ (audition (c.channel == 0 ? ParamData::filterAuditionLeft : ParamData::filterAuditionRight), c.audition);

        h->performDragEnd (event());
        h->dragInProgress = false;
        // Release stops any running hold, including a band's re-armed one.
        EXPECT_FALSE (h->isHoldTimerRunning());
    }
}

TEST_F (SectionHandles, APressHeldOnAValueFieldAuditionsOnTheSameClock)
{
    manager.setNonAutomatableParamValue (nullptr, ParamData::auditingOption, true);
    auto h = make (everyKind[3]); // EQ2 right
    h->componentUnderMouse = &boxOf (*h).getField (0);
    recorder.clear();

    h->performDragStart (event (centreOf (*h, 0)));
    // The press is on value field 0, yet the hold runs on the same clock: 199 ms leaves the
    // audition at 0, and the 200th ms sets eq2Audition.
    clock.advance (199.0);
    EXPECT_EQ (audition (ParamData::filterAuditionRight), 0);
    clock.advance (1.0);
    EXPECT_EQ (audition (ParamData::filterAuditionRight), (int) ParamData::eq2Audition);
    h->performDragEnd (event (centreOf (*h, 0)));
    EXPECT_EQ (audition (ParamData::filterAuditionRight), 0);
}

TEST_F (SectionHandles, DoubleClickOnAValueFieldOpensItsEditorAndElsewhereTogglesTheBypassInOneGesture)
{
    for (const auto& c : everyKind)
    {
        SCOPED_TRACE (c.name);
        auto h = make (c);
        ASSERT_EQ (boxOf (*h).getNumFields(), c.fields);
        boxOf (*h).setVisible (true); // as the chart shows it over its hovered handle

        for (int i = 0; i < c.fields; ++i)
        {
            auto& field = boxOf (*h).getField (i);
            // Each field is enabled first, so only the click's position decides the outcome. A
            // double-click on the field opens its editor and leaves the bypass alone.
            field.setEnabled (true);
            recorder.clear();
            h->doubleClicked (event (centreOf (*h, i)));
            EXPECT_TRUE (field.isBeingEdited()) << "field " << i;
            EXPECT_TRUE (recorder.automatable (h->sectionBypassId).empty());
            // Closes the editor before the next field is tried.
            field.hideEditor (true);
        }

        // On the handle itself, beside the box: the bypass flips, inside one gesture each time.
        manager.setParamValue (nullptr, h->sectionBypassId, 0.0f);
        recorder.clear();
        // point is the handle's own position, beside the box, so two double-clicks flip the bypass
        // from 0 to 1 and back, each inside a single gesture.
        h->doubleClicked (event (point));
        EXPECT_TRUE (recorder.isOneGesture (h->sectionBypassId, { 1.0f }));
        recorder.clear();
        h->doubleClicked (event (point));
        EXPECT_TRUE (recorder.isOneGesture (h->sectionBypassId, { 0.0f }));
    }
}

TEST_F (SectionHandles, DoubleClickOnADisabledFieldDoesNothingAtAll)
{
    auto h = make (everyKind[0]); // HPF: resonance off disables its field
    h->setHandleCurv (0.0f);
    boxOf (*h).setVisible (true);
    auto& resonance = boxOf (*h).getField (1);
    ASSERT_FALSE (resonance.isEnabled());
    recorder.clear();

    // The click falls on the field, but the field is disabled, so nothing opens and the recorder
    // stays empty, with no bypass toggle either.
    h->doubleClicked (event (centreOf (*h, 1)));
    EXPECT_FALSE (resonance.isBeingEdited());
    EXPECT_TRUE (recorder.isEmpty());
}

// A box the chart does not show (its handle is not hovered, or the pointer is off the chart) has no field to edit: a
// text editor opened in it would be out of sight and without the keyboard. A double-click where a field of it lies
// opens nothing and writes nothing.
TEST_F (SectionHandles, DoubleClickOnAFieldOfAHiddenBoxDoesNothingAtAll)
{
    for (const auto& c : everyKind)
    {
        SCOPED_TRACE (c.name);
        auto h = make (c);
        // The box is not visible even after make adds it to the surface; the double-click tests
        // that need it shown call setVisible themselves.
        ASSERT_FALSE (boxOf (*h).isVisible());

        for (int i = 0; i < c.fields; ++i)
        {
            auto& field = boxOf (*h).getField (i);
            field.setEnabled (true);
            recorder.clear();
            h->doubleClicked (event (centreOf (*h, i)));
            EXPECT_FALSE (field.isBeingEdited()) << "field " << i;
            EXPECT_TRUE (recorder.isEmpty()) << "field " << i;
        }
    }
}

TEST_F (SectionHandles, APressOnAValueFieldIsAGestureOnItsOwnValueAlone)
{
    for (const auto& c : everyKind)
    {
        SCOPED_TRACE (c.name);
        auto h = make (c);
        for (int i = 0; i < c.fields; ++i)
        {
            // Setting componentUnderMouse to field i makes the press count as one on that field.
            h->componentUnderMouse = &boxOf (*h).getField (i);
            recorder.clear();

            const auto p = centreOf (*h, i);
            h->performDragStart (event (p));
            EXPECT_FALSE (h->dragInProgress);
            // Moving 20 pixels up from the field still starts no handle drag.
            h->performDragging (p + juce::Point<float> (0.0f, -20.0f), event (p + juce::Point<float> (0.0f, -20.0f)));
            h->performDragEnd (event (p));

            // own is the field's parameter id. It can equal the frequency or gain id, which is why
            // an id equal to own is skipped.
            const auto own = boxOf (*h).getField (i).getParameterId();
            for (auto id : { c.frequencyId, c.gainId, h->sectionBypassId })
                if (id >= 0 && id != own)
                {
                    // No other id the handle could gesture on may begin a gesture, and none may be
                    // left with an open one.
                    EXPECT_FALSE (recorder.automatable (id).size() > 0 && recorder.automatable (id).front().kind == ParamRecorder::Event::Kind::begin) << id;
                    EXPECT_EQ (manager.getGestureCount (id), 0) << id;
                }
            const auto events = recorder.automatable (own);
            // own must get at least a begin and an end, with begin first and end last, and its
            // gesture count back at 0. componentUnderMouse is reset to null on release.
            ASSERT_GE (events.size(), 2u) << own;
            EXPECT_EQ (events.front().kind, ParamRecorder::Event::Kind::begin) << own;
            EXPECT_EQ (events.back().kind, ParamRecorder::Event::Kind::end) << own;
            EXPECT_EQ (manager.getGestureCount (own), 0) << own;
            EXPECT_EQ (h->componentUnderMouse, nullptr);
        }
    }
}

TEST_F (SectionHandles, WheelOverTheBandwidthFieldSwitchesAutoQOffAndOverTheFrequencyFieldDoesNot)
{
    constexpr int autoQ = 76, bandwidth = 30; // EQ2 right
    // Passed as the handle's third argument; a wheel on a value field keeps this bracket active.
    TdMouseWheelWaitableEvent panelBracket (1000);
    juce::Point<float> p { 400.0f, 250.0f };
    ParametricFilterHandle h { nullptr, manager, &panelBracket, ParamData::eq2R, 1, juce::Colours::orange, p, ParamData::eq2 };
    h.setChartSize (800, 400);
    surface.addAndMakeVisible (h.getValueBox());
    h.updateHandlePosition();
    // updateListeners (true) makes the handle follow parameter changes, so writing autoQ as 1 sets
    // autoQOn. The listeners are removed again at the end of the test.
    h.updateListeners (true);
    manager.setParamValue (nullptr, autoQ, 1.0f);
    ASSERT_TRUE (h.autoQOn);

    juce::MouseWheelDetails w {};
    w.deltaY = 1.0f;

    h.componentUnderMouse = &boxOf (h).getField (0);
    recorder.clear();
    // Field 0 is the frequency. Its wheel moves the frequency and publishes a drag record but
    // leaves autoQ alone.
    h.wheelMoved (event (centreOf (h, 0)), w);
    EXPECT_TRUE (panelBracket.isActive()); // the chart's bracket holds the field's wheel gesture
    EXPECT_TRUE (recorder.automatable (autoQ).empty());
    EXPECT_FALSE (recorder.nonAutomatable (ParamData::handleXyqDrag).empty()); // the field moved the frequency

    h.componentUnderMouse = &boxOf (h).getField (2);
    recorder.clear();
    // Field 2 is the bandwidth, id 30. Wheeling it writes autoQ to 0 inside a gesture of its own,
    // and the bandwidth is left with no open gesture.
    h.wheelMoved (event (centreOf (h, 2)), w);
    EXPECT_THAT (recorder.lines (recorder.automatable (autoQ)),
                 testing::ElementsAre (testing::StartsWith ("begin 76 @"), testing::StartsWith ("set 76 0 @"), testing::StartsWith ("end 76 @")));
    EXPECT_FALSE (h.autoQOn);
    EXPECT_EQ (manager.getGestureCount (bandwidth), 0);
    h.updateListeners (false);
}

TEST_F (SectionHandles, WheelOverTheResonanceFieldSwitchesResonanceOnAndTheFieldWritesTheResonance)
{
    // The left high-pass resonance and its enable, one below the right channel's hpfRes 10 and
    // hpfResEnable 68.
    constexpr int resonance = 9, enable = 67;
    TdMouseWheelWaitableEvent panelBracket (1000);
    juce::Point<float> p { 400.0f, 250.0f };
    HpfFilterHandle h { nullptr, manager, &panelBracket, ParamData::hpfL, 0, juce::Colours::green, p };
    h.setChartSize (800, 400);
    surface.addAndMakeVisible (h.getValueBox());
    h.updateHandlePosition();
    manager.setParamValue (nullptr, resonance, 40.0f);
    manager.setParamValue (nullptr, enable, 0.0f);
    // Curvature 0 turns resonance off and disables field 1 until the test enables it.
    h.setHandleCurv (0.0f);

    juce::MouseWheelDetails w {};
    w.deltaY = 1.0f;

    h.componentUnderMouse = &boxOf (h).getField (0); // the frequency field leaves resonance alone
    recorder.clear();
    h.wheelMoved (event (centreOf (h, 0)), w);
    EXPECT_TRUE (recorder.automatable (enable).empty());

    auto& field = boxOf (h).getField (1);
    field.setEnabled (true); // as the hover test finds it
    h.componentUnderMouse = &field;
    recorder.clear();
    // Over the resonance field, the wheel turns the enable on in one gesture. The field writes the
    // resonance value once itself, with no gesture left open and no drag record.
    h.wheelMoved (event (centreOf (h, 1)), w);
    EXPECT_THAT (recorder.lines (recorder.automatable (enable)),
                 testing::ElementsAre (testing::StartsWith ("begin 67 @"), testing::StartsWith ("set 67 1 @"), testing::StartsWith ("end 67 @")));
    EXPECT_TRUE (h.resonanceEnabled);
    EXPECT_EQ (recorder.valuesWritten (resonance).size(), 1u); // the field writes its parameter itself
    EXPECT_TRUE (recorder.nonAutomatable (ParamData::handleXyqDrag).empty());
    EXPECT_EQ (manager.getGestureCount (resonance), 0);
}

TEST_F (SectionHandles, IdsAndDragLimitsOfEveryKindAndChannel)
{
    struct Ids
    {
        const char* name;
        Maker make;
        int frequency, gain, curvature, bypass;
        double lowestHz, highestHz, lowestGain, highestGain;
    };

    // Per kind and channel: the frequency, gain, curvature and bypass ids, with -1 where the
    // section has none, then the Hz and gain limits a drag is held to. The pass filters' gain
    // range is 0 to 0.
    const Ids table[] {
        { "HPF L", everyKind[0].make, 7, -1, 9, 5, 10.0, 240.0, 0.0, 0.0 },
        { "HPF R", pass<HpfFilterHandle> (ParamData::hpfR, 1), 8, -1, 10, 6, 10.0, 240.0, 0.0, 0.0 },
        { "LPF L", pass<LpfFilterHandle> (ParamData::lpfL, 0), 13, -1, -1, 11, 2000.0, 38000.0, 0.0, 0.0 },
        { "EQ1 L", everyKind[2].make, 17, 19, 21, 15, 22.0, 475.0, -15.0, 15.0 },
        { "EQ2 R", everyKind[3].make, 26, 28, 30, 24, 90.0, 2000.0, -15.0, 15.0 },
        { "EQ3 L", everyKind[4].make, 33, 35, 37, 31, 460.0, 10584.0, -15.0, 15.0 },
        { "EQ4 R", everyKind[5].make, 42, 44, 46, 40, 960.0, 23064.0, -15.0, 15.0 },
        { "low boost L", everyKind[6].make, 53, 49, -1, 47, 20.0, 100.0, 0.0, 15.0 },
        { "low cut R", everyKind[7].make, 54, 52, -1, 48, 20.0, 100.0, -20.0, 0.0 },
        { "high boost L", everyKind[8].make, 59, 55, 57, 47, 3000.0, 28000.0, 0.0, 20.0 },
        { "high cut R", everyKind[9].make, 64, 62, -1, 48, 5000.0, 20000.0, -15.0, 0.0 },
    };

    for (const auto& t : table)
    {
        SCOPED_TRACE (t.name);
        auto h = t.make (manager, point);
        EXPECT_EQ (h->frequencyId, t.frequency);
        EXPECT_EQ (h->gainId, t.gain);
        EXPECT_EQ (h->curvatureId, t.curvature);
        EXPECT_EQ (h->sectionBypassId, t.bypass);
        EXPECT_DOUBLE_EQ (h->freqLimits.getStart(), t.lowestHz);
        EXPECT_DOUBLE_EQ (h->freqLimits.getEnd(), t.highestHz);
        EXPECT_DOUBLE_EQ (h->gainLimits.getStart(), t.lowestGain);
        EXPECT_DOUBLE_EQ (h->gainLimits.getEnd(), t.highestGain);

        // The sections that wheel on the handle itself have their 1400 ms bracket from the start.
        const auto wheels = dynamic_cast<HpfFilterHandle*> (h.get()) != nullptr || dynamic_cast<ParametricFilterHandle*> (h.get()) != nullptr
                            || h->section == ParamData::hiBoostL;
        ASSERT_EQ (h->handleWheelBracket != nullptr, wheels);
        if (wheels)
        {
            EXPECT_EQ (h->handleWheelBracket->getTimeoutMs(), 1400);
        }
    }
}
