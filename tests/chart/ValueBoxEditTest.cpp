#include "ChartTestSupport.h"

#include <chart/ChartPanel.h>
#include <chart/ChartTextBox.h>
#include <graph/ChannelGraphNode.h>
#include <params/ParamIds.h>
#include <params/ParamRanges.h>

#include <support/LoopWatchdog.h>
#include <support/ManualFrameClock.h>
#include <support/SyntheticMouse.h>
#include <support/UndoStepCheck.h>

#include <gtest/gtest.h>

#include <functional>

using namespace solvanor::test;

namespace
{
constexpr int eq2Bypass = 23, eq2Freq = 25, eq2Gain = 27, eq2Bandwidth = 29, hpfResonance = 9, hpfResonantEnable = 67,
              lowBoost = 49;
const int eq2AutoQ = ParamIds::eqAutoQ (ParamData::eq2, 0);

/** The chart surface with its curves and value boxes on the real parameter model and its undo history, as a user
    reaches them: every event goes to the surface, which hands it on, with the pointer on it from its enter (so the
    hovered handle's box shows). Left channel in dual mode (no mirroring), EQ2 engaged, auto-Q off, the history on a
    hand-moved clock. */
class ValueBoxEdit : public ParamsGuiFixture
{
public: // for the table of edits
    ValueBoxEdit()
    {
        manager.getUndoManager().setClock ([this] { return now; });
        set (ParamData::eqModeParamId, 1.0f);
        set (eq2Bypass, 0.0f);
        set (eq2AutoQ, 0.0f);
        panel.setSize (1038, 379);
        panel.setVisible (true);
        recorder.clear();
    }

    void set (int id, float v) { manager.setParamValue (nullptr, id, v); }
    float value (int id) const { return manager.getParamValue (id); }

    /** What the manager stores for v written to id. */
    float snapped (int id, double v) const { return manager.getAutomatableParameter (id)->snapToLegalValue ((float) v); }

    ChartHandle& handle (int section) { return *panel.findHandle (section); }
    ChartTextBox& box (int section) { return *dynamic_cast<ChartTextBox*> (handle (section).getValueBox()); }

    /** A quiet moment: the next gesture begins a step of its own. */
    void later() { now += DorvelUndoManager::mergeWindowMs + 100; }

    /** Comes from off the chart onto a section's handle, every other handle of the channel out of reach, then onto the
        centre of one of its value fields (index -1: its engage button); returns that point. */
    juce::Point<float> onField (int section, int index)
    {
        panel.pointerOver = false;
        mouse.exit ({ -1.0f, -1.0f });
        panel.pointerOver = true;
        auto& h = handle (section);
        h.updateHandlePosition();
        for (const auto& [other, node] : panel.getShownChannel()->getSectionMap())
            if (other != section)
                node->getHandle()->bounds.setCentre ({ 5000.0f, 5000.0f });

        mouse.enter (h.bounds.getCentre());
        EXPECT_EQ (panel.getHoveredSection(), section);
        EXPECT_TRUE (h.getValueBox()->isVisible());

        auto& b = box (section);
        auto& target = index < 0 ? static_cast<juce::Component&> (b.getEngageButton()) : b.getField (index);
        const auto p = (target.getBounds() + b.getPosition()).toFloat().getCentre();
        mouse.move (p);
        EXPECT_EQ (h.componentUnderMouse, &target);
        return p;
    }

    /** A double-click on a field, the text typed into the editor it opens, and Return. */
    void type (int section, int index, const juce::String& text)
    {
        mouse.doubleClick (onField (section, index));
        auto& field = box (section).getField (index);
        auto* editor = field.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        // Without a window the label never has the focus: a change message would make it discard the text.
        editor->setText (text, false);
        pressKey (*editor, juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_TRUE (pumpUntil ([&] { return ! field.isBeingEdited(); }));
    }

    /** Presses on a field and drags straight up in 2-pixel steps, calling `each` after every step; then releases. */
    void dragUp (juce::Point<float> p, int pixels, const std::function<void()>& each = [] {})
    {
        mouse.down (p);
        for (int dy = 2; dy <= pixels; dy += 2)
        {
            mouse.drag (p - juce::Point<float> (0.0f, (float) dy));
            each();
        }
        mouse.up (p - juce::Point<float> (0.0f, (float) pixels));
    }

    /** Every write of the id since the last clear lies inside a gesture, exactly one of its gestures holds writes and
        `source` began that one (a press that moves nothing begins and ends one of its own). */
    ::testing::AssertionResult oneEditGesture (int id, const void* source) const
    {
        using Kind = ParamRecorder::Event::Kind;
        const auto events = recorder.automatable (id);
        auto fail = [&] (const char* why)
        {
            return ::testing::AssertionFailure() << "id " << id << ", " << why << ": "
                                                 << ::testing::PrintToString (ParamRecorder::lines (events));
        };

        auto open = false, wrote = false;
        auto withWrites = 0;
        const void* begunBy = nullptr;
        for (const auto& e : events)
        {
            if (e.kind == Kind::begin)
            {
                open = true;
                wrote = false;
                begunBy = e.source;
                continue;
            }
            if (e.kind == Kind::set && ! open)
                return fail ("a write outside a gesture");
            if (e.kind == Kind::set)
                wrote = true;
            if (e.kind == Kind::end && wrote && begunBy != source)
                return fail ("the gesture with the writes was begun by another source");
            if (e.kind == Kind::end)
            {
                open = false;
                withWrites += wrote ? 1 : 0;
            }
        }
        if (open || manager.getGestureCount (id) != 0)
            return fail ("still open");
        if (withWrites != 1)
            return fail ("not exactly one gesture with writes");
        return ::testing::AssertionSuccess();
    }

    juce::uint32 now = 100000;
    ManualFrameClock clock;
    TestChartPanel panel { manager, clock };
    SyntheticMouse mouse { panel };
};

/** One edit in a value box: what it is set up on, what the user does, and the ids it changes with the source of
    their gestures. */
struct Edit
{
    enum class Source
    {
        none,
        box,
        handle
    };

    const char* name;
    std::function<void (ValueBoxEdit&)> setUp;
    std::function<void (ValueBoxEdit&)> act;
    int section;
    std::vector<std::pair<int, Source>> changed;
};

void PrintTo (const Edit& e, std::ostream* os) { *os << e.name; }

class ValueBoxEdits : public ValueBoxEdit,
                      public ::testing::WithParamInterface<Edit>
{
protected:
    const void* sourceFor (Edit::Source s, int section)
    {
        switch (s)
        {
            case Edit::Source::box: return ParamRecorder::sourceOf (&box (section));
            case Edit::Source::handle: return ParamRecorder::sourceOf (static_cast<TdParamsManager::AutomatableParamListener*> (&handle (section)));
            case Edit::Source::none: break;
        }
        return nullptr;
    }
};
} // namespace

// Each edit in a value box, as the same edit in a filter box: a gesture on each id it changes, holding every write,
// none left open once the button is up and the wheel has stopped, and one undo step that gives the values back.
TEST_P (ValueBoxEdits, IsOneGesturePerChangedIdAndOneUndoStep)
{
    const auto& edit = GetParam();
    edit.setUp (*this);
    pumpPending(); // what the set-up made the auto-Q rule post
    ASSERT_FALSE (manager.getUndoManager().canUndo());

    std::vector<int> ids;
    for (const auto& [id, source] : edit.changed)
        ids.push_back (id);
    const OneUndoStep step (manager, ids);
    recorder.clear();

    later();
    edit.act (*this);
    pumpPending();

    EXPECT_EQ (openGestures (manager), "") << "with no button down";
    for (const auto& [id, source] : edit.changed)
        EXPECT_TRUE (oneEditGesture (id, sourceFor (source, edit.section)));

    step.expectAfterEdit ([this] { later(); });
}

INSTANTIATE_TEST_SUITE_P (
    Edits, ValueBoxEdits,
    ::testing::Values (
        Edit { "TypedFrequency", [] (auto&) {}, [] (auto& t) { t.type (ParamData::eq2L, 0, "500"); }, ParamData::eq2L,
               { { eq2Freq, Edit::Source::box } } },
        Edit { "TypedHighBoostWord", [] (auto& t) { t.set (57, 5.0f); }, [] (auto& t) { t.type (ParamData::hiBoostL, 2, "broad"); },
               ParamData::hiBoostL, { { 57, Edit::Source::box } } },
        Edit { "FieldDrag", [] (auto&) {}, [] (auto& t) { t.dragUp (t.onField (ParamData::eq2L, 1), 20); }, ParamData::eq2L,
               { { eq2Gain, Edit::Source::none } } },
        Edit { "ResonanceFieldDrag", [] (auto& t) { t.set (5, 0.0f); },
               [] (auto& t) { t.dragUp (t.onField (ParamData::hpfL, 1), 20); }, ParamData::hpfL,
               { { hpfResonance, Edit::Source::none } } },
        Edit { "PassiveKnobFieldDrag", [] (auto& t) { t.set (47, 0.0f); },
               [] (auto& t) { t.dragUp (t.onField (ParamData::loBoostL, 1), 20); }, ParamData::loBoostL,
               { { lowBoost, Edit::Source::none } } },
        Edit { "FirstFieldDragOnABypassedSection", [] (auto& t) { t.set (eq2Bypass, 1.0f); },
               [] (auto& t) { t.dragUp (t.onField (ParamData::eq2L, 1), 20); }, ParamData::eq2L,
               { { eq2Gain, Edit::Source::none }, { eq2Bypass, Edit::Source::handle } } },
        Edit { "WheelOverAField", [] (auto&) {},
               [] (auto& t)
               {
                   const auto p = t.onField (ParamData::eq2L, 1);
                   for (int i = 0; i < 3; ++i)
                       t.mouse.wheel (p, 0.5f);
                   ASSERT_TRUE (t.panel.isWheelGestureActive());
                   t.mouse.move (p + juce::Point<float> (1.0f, 0.0f)); // a whole pixel ends the burst
                   ASSERT_FALSE (t.panel.isWheelGestureActive());
               },
               ParamData::eq2L, { { eq2Gain, Edit::Source::none } } },
        Edit { "WheelOverABandwidthUnderAutoQ", [] (auto& t) { t.set (eq2AutoQ, 1.0f); },
               [] (auto& t)
               {
                   const auto p = t.onField (ParamData::eq2L, 2);
                   t.mouse.wheel (p, 0.5f);
                   t.mouse.move (p + juce::Point<float> (0.0f, 1.0f));
               },
               ParamData::eq2L, { { eq2Bandwidth, Edit::Source::none }, { eq2AutoQ, Edit::Source::handle } } },
        Edit { "TypedBandwidthUnderAutoQ", [] (auto& t) { t.set (eq2AutoQ, 1.0f); },
               [] (auto& t) { t.type (ParamData::eq2L, 2, "3"); }, ParamData::eq2L,
               { { eq2Bandwidth, Edit::Source::box }, { eq2AutoQ, Edit::Source::box } } },
        Edit { "BandwidthFieldDragUnderAutoQ", [] (auto& t) { t.set (eq2AutoQ, 1.0f); },
               [] (auto& t) { t.dragUp (t.onField (ParamData::eq2L, 2), 20); }, ParamData::eq2L,
               { { eq2Bandwidth, Edit::Source::none }, { eq2AutoQ, Edit::Source::none } } },
        Edit { "WheelOverTheResonanceFieldSwitchingResonanceOn", [] (auto& t)
               {
                   t.set (5, 0.0f);
                   t.set (hpfResonantEnable, 0.0f);
               },
               [] (auto& t)
               {
                   const auto p = t.onField (ParamData::hpfL, 1);
                   t.mouse.wheel (p, 0.5f);
                   t.mouse.move (p + juce::Point<float> (0.0f, 1.0f));
               },
               ParamData::hpfL, { { hpfResonance, Edit::Source::none }, { hpfResonantEnable, Edit::Source::handle } } },
        Edit { "EngageButtonClick", [] (auto&) {},
               [] (auto& t)
               {
                   const auto p = t.onField (ParamData::eq2L, -1);
                   t.mouse.down (p);
                   t.mouse.up (p);
               },
               ParamData::eq2L, { { eq2Bypass, Edit::Source::box } } }),
    [] (const auto& info) { return std::string (info.param.name); });

// A wheel burst on a field holds its gesture open from the first event until the burst ends, and the burst's end
// closes it also when the button went down on the field meanwhile.
TEST_F (ValueBoxEdit, AWheelBurstHoldsItsGestureUntilItEnds)
{
    const auto p = onField (ParamData::eq2L, 0);
    recorder.clear();

    mouse.wheel (p, 0.5f);
    EXPECT_EQ (manager.getGestureCount (eq2Freq), 1) << "open from the first event";
    mouse.wheel (p, 0.5f);
    EXPECT_EQ (manager.getGestureCount (eq2Freq), 1);
    mouse.move (p + juce::Point<float> (0.0f, 1.0f));
    EXPECT_EQ (openGestures (manager), "");
    EXPECT_TRUE (oneEditGesture (eq2Freq, nullptr));

    // Pressed during a burst: the press and the burst each end their own.
    mouse.move (p);
    mouse.down (p);
    mouse.wheel (p, 0.5f);
    panel.getWheelBracket().endWheelGesture(); // as its timer does when the burst runs out
    EXPECT_EQ (manager.getGestureCount (eq2Freq), 1) << "the press still holds it";
    mouse.up (p);
    EXPECT_EQ (openGestures (manager), "");
}

// A number typed beyond a float sets the end of the field's range it lies beyond (a step table's top, not its
// bottom); arithmetic that gives no number (such a number times 0, minus or over another) writes nothing and shows
// the value again, and the message loop comes back.
TEST_F (ValueBoxEdit, TypedNumbersBeyondAFloatGiveAnEndAndNoNumberChangesNothing)
{
    set (5, 0.0f);
    set (hpfResonantEnable, 1.0f);
    set (hpfResonance, 40.0f);
    const auto nines = juce::String::repeatedString ("9", 41);
    const auto top = [] (int id) { return (float) ParamRanges::getRangeForParam (id).end; };
    const auto bottom = [] (int id) { return (float) ParamRanges::getRangeForParam (id).start; };

    struct Case
    {
        int section, field, id;
        juce::String typed;
        float expected;
        bool isNoNumber = false;
    };

    const Case cases[] = {
        { ParamData::eq2L, 1, eq2Gain, nines, top (eq2Gain) },
        { ParamData::eq2L, 1, eq2Gain, "99999*" + juce::String::repeatedString ("9", 36), top (eq2Gain) },
        { ParamData::eq2L, 1, eq2Gain, "-" + nines, bottom (eq2Gain) },
        { ParamData::eq2L, 0, eq2Freq, nines + " Hz", top (eq2Freq) },
        { ParamData::hpfL, 1, hpfResonance, nines, 100.0f },
        { ParamData::eq2L, 1, eq2Gain, nines + "/" + nines, 0.0f, true },
        { ParamData::hpfL, 1, hpfResonance, nines + "*0", 40.0f, true },
        { ParamData::hpfL, 1, hpfResonance, nines + "-" + nines + " %", 40.0f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " \"" + c.typed + "\"");
        set (eq2Gain, 0.0f);
        set (hpfResonance, 40.0f);
        auto& field = box (c.section).getField (c.field);
        const auto shownBefore = field.getText();
        recorder.clear();
        later();

        {
            const LoopWatchdog watchdog ("typing \"" + c.typed.toStdString() + "\" into the field of id " + std::to_string (c.id));
            type (c.section, c.field, c.typed);
            pumpUntil ([] { return false; }, 50);
        }

        EXPECT_EQ (value (c.id), c.expected);
        EXPECT_EQ (openGestures (manager), "");

        if (c.isNoNumber)
        {
            EXPECT_TRUE (recorder.valuesWritten (c.id).empty()) << "no number wrote";
            EXPECT_EQ (field.getText(), shownBefore);
        }
    }
}

// Lost data: after an undo, a value typed on the chart drops the redo branch as any edit does, so Redo cannot throw
// it away.
TEST_F (ValueBoxEdit, ATypedValueAfterUndoDropsRedo)
{
    set (eq2Freq, 537.0f);
    const auto frequency = value (eq2Freq);
    recorder.clear();

    later();
    manager.setParamValueInGesture (eq2Gain, 6.0f); // as a filter box's typed value does
    later();
    manager.undo();
    ASSERT_TRUE ((bool) manager.getNonAutomatableParamValue (ParamData::canRedo));
    ASSERT_EQ (value (eq2Gain), 0.0f);

    later();
    type (ParamData::eq2L, 0, "500");
    const auto typed = snapped (eq2Freq, 500.0);
    ASSERT_EQ (value (eq2Freq), typed);
    EXPECT_EQ (openGestures (manager), "");
    EXPECT_FALSE ((bool) manager.getNonAutomatableParamValue (ParamData::canRedo)) << "Redo still offered";

    later();
    manager.redo();
    EXPECT_EQ (value (eq2Freq), typed) << "the typed value stays";
    EXPECT_EQ (value (eq2Gain), 0.0f);

    later();
    manager.undo();
    EXPECT_EQ (value (eq2Freq), frequency);
    EXPECT_EQ (value (eq2Gain), 0.0f);
}

// The box follows its handle as the value moves it; the drag is measured on the surface, so moving up only ever
// raises the value, 250 pixels for the whole range. Every field of every section of the channel.
TEST_F (ValueBoxEdit, DraggingAFieldUpRaisesItsValueByTheDistanceOnTheSurface)
{
    for (const auto& [section, node] : panel.getShownChannel()->getSectionMap())
    {
        auto& b = box (section);
        set (b.getParamIds()[0], 0.0f);

        for (int i = 0; i < b.getNumFields(); ++i)
        {
            auto& field = b.getField (i);
            const auto id = field.getParameterId();
            SCOPED_TRACE (testing::Message() << "section " << section << " field " << i << " id " << id);
            const auto& range = field.getRange();
            set (id, snapped (id, range.convertFrom0to1 (0.3)));
            const auto start = range.convertTo0to1 ((double) value (id));

            auto last = value (id);
            auto backwards = 0;
            dragUp (onField (section, i), 100, [&]
            {
                backwards += value (id) < last ? 1 : 0;
                last = value (id);
            });

            EXPECT_EQ (backwards, 0) << "steps that lowered the value";
            EXPECT_EQ (value (id), snapped (id, range.convertFrom0to1 (juce::jmin (1.0, start + 100.0 / 250.0))));
            EXPECT_EQ (openGestures (manager), "");
        }
    }
}

// Shift makes the drag ten times finer from where it is, and releasing Shift goes on from the value reached, both
// measured on the surface.
TEST_F (ValueBoxEdit, ShiftReanchorsTheDragOnTheSurface)
{
    const auto& range = box (ParamData::eq2L).getField (1).getRange();
    set (eq2Gain, -9.0f);
    const auto start = range.convertTo0to1 (-9.0);
    const auto p = onField (ParamData::eq2L, 1);
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    recorder.clear();

    auto last = value (eq2Gain);
    auto backwards = 0;
    auto y = p.y;
    auto up = [&] (int pixels, juce::ModifierKeys mods)
    {
        for (int dy = 0; dy < pixels; dy += 2)
        {
            mouse.drag ({ p.x, y -= 2.0f }, mods);
            backwards += value (eq2Gain) < last ? 1 : 0;
            last = value (eq2Gain);
        }
    };

    mouse.down (p);
    up (40, {});
    panel.modifierKeysChanged (shift);
    up (100, shift); // the first event after the change is skipped; the distance still counts from the anchor
    panel.modifierKeysChanged ({});
    up (20, {});
    mouse.up ({ p.x, y });

    EXPECT_EQ (backwards, 0);
    EXPECT_EQ (value (eq2Gain), snapped (eq2Gain, range.convertFrom0to1 (start + 40.0 / 250.0 + 100.0 / 2500.0 + 20.0 / 250.0)));
    EXPECT_EQ (openGestures (manager), "");
    EXPECT_TRUE (oneEditGesture (eq2Gain, nullptr));
}

// The chart closed while a field is held or wheeled: the gestures end with it.
TEST_F (ValueBoxEdit, AChartClosedMidEditLeavesNoGestureOpen)
{
    for (auto wheel : { false, true })
    {
        SCOPED_TRACE (wheel ? "wheel" : "press");
        auto second = std::make_unique<ChartPanel> (manager, clock);
        second->setSize (1038, 379);
        {
            SyntheticMouse secondMouse { *second };
            auto& h = *second->findHandle (ParamData::eq2L);
            auto& b = *dynamic_cast<ChartTextBox*> (h.getValueBox());
            secondMouse.move (h.bounds.getCentre());
            const auto p = (b.getField (1).getBounds() + b.getPosition()).toFloat().getCentre();
            secondMouse.move (p);
            ASSERT_EQ (h.componentUnderMouse, &b.getField (1));
            if (wheel)
            {
                secondMouse.wheel (p, 0.5f);
            }
            else
            {
                secondMouse.down (p);
                secondMouse.drag (p - juce::Point<float> (0.0f, 10.0f));
            }
        }
        ASSERT_EQ (manager.getGestureCount (eq2Gain), 1);

        second.reset();
        EXPECT_EQ (openGestures (manager), "");
    }
}

// A field's editor open, the pointer leaves the chart and goes on to a filter box, whose hover (a section of its own,
// or its leave) hides the value box: the editor closes with its box, its text dropped (never confirmed), and the
// filter box's hover stands.
TEST_F (ValueBoxEdit, AFieldsEditorClosesWithItsBoxAndItsTextIsDropped)
{
    for (auto filterBoxHover : { (int) ParamData::eq3L, (int) ParamData::noFilter })
    {
        SCOPED_TRACE (filterBoxHover);
        const auto before = value (eq2Gain);
        const auto p = onField (ParamData::eq2L, 1);
        mouse.doubleClick (p);
        auto& field = box (ParamData::eq2L).getField (1);
        ASSERT_TRUE (field.isBeingEdited());
        field.getCurrentTextEditor()->setText ("3", false);

        panel.pointerOver = false;
        mouse.exit (p + juce::Point<float> (0.0f, 400.0f));
        manager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverFilter, filterBoxHover);

        EXPECT_FALSE (box (ParamData::eq2L).isVisible());
        EXPECT_FALSE (field.isBeingEdited());
        EXPECT_EQ (value (eq2Gain), before);
        EXPECT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::mouseOverFilter), filterBoxHover);
        EXPECT_EQ (openGestures (manager), "");
        field.hideEditor (true);
    }
}
