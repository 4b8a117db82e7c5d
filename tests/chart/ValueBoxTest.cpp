/*
 * Tests the value box that each chart handle carries. They check how each field formats a changed
 * value and what a new box shows, and how typed text is parsed, snapped, shown and written in one
 * gesture from the box. They also cover bypass and the engage button, pointer routing inside the
 * box, leaving the manager's listeners and the cached backgrounds. Each test writes values through
 * the manager, builds a handle with makeTestHandle and reads its box through boxOf. The recorder
 * collects parameter events, and clearing it just before the action leaves only that action's
 * events to check.
 */
#include "ChartTestSupport.h"

#include <support/SyntheticMouse.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace solvanor::test;

namespace
{
// Fixture over the parameter manager and its event recorder; handles are built per case, so each
// case starts from a fresh box on the shared manager.
class ValueBox : public ParamsGuiFixture
{
protected:
    // Writes with a null source, the way the cases set values up before the box acts.
    void set (int id, float v) { manager.setParamValue (nullptr, id, v); }

    juce::String text (ChartHandle& h, int field) { return boxOf (h).getField (field).getText(); }

    // Counts only automatable events, so non-automatable writes do not count. One gesture holding
    // one write gives 3: its begin, the write and its end.
    size_t automatableEvents() const
    {
        const auto& events = recorder.events();
        return (size_t) std::count_if (events.begin(), events.end(), [] (const auto& e) { return e.isAutomatable(); });
    }

    /** Types into a field as its text editor commits it. */
    void type (ChartHandle& h, int field, const juce::String& t)
    {
        boxOf (h).getField (field).setText (t, juce::sendNotificationSync);
    }
};

// One expected text: the section and channel the handle is built for, the id and value written,
// and the field index whose text is read.
struct ChangeCase
{
    ParamData::FilterHandleId section;
    int channel;
    int id;
    float value;
    int field;
    const char* text;
};
} // namespace

TEST_F (ValueBox, EachKindWritesAChangedValueInItsOwnText)
{
    const ChangeCase cases[] {
        { ParamData::eq4L, 0, 41, 960.0f, 0, "0.95 kHz" }, // 5 Hz below, in float
        { ParamData::eq4R, 1, 42, 960.0f, 0, "0.95 kHz" },
        { ParamData::eq3L, 0, 33, 2018.0f, 0, "2.01 kHz" },
        { ParamData::eq1L, 0, 17, 100.0f, 0, "100 Hz" },
        { ParamData::eq1L, 0, 19, -3.5f, 1, "-3.5" },
        { ParamData::eq2L, 0, 29, 2.0f, 2, "2.0 BW" },
        { ParamData::hpfL, 0, 7, 120.0f, 0, "120 Hz" },
        { ParamData::hpfL, 0, 9, 40.0f, 1, "40 %" },
        { ParamData::lpfL, 0, 13, 2000.0f, 0, "2 kHz" },
        { ParamData::hiBoostL, 0, 59, 8000.0f, 0, "8 kHz" },
        { ParamData::hiBoostL, 0, 55, 4.5f, 1, "4.5" },
        { ParamData::hiBoostL, 0, 57, 0.0f, 2, "SHARP" },
        { ParamData::hiBoostL, 0, 57, 10.0f, 2, "BROAD" },
        { ParamData::hiBoostL, 0, 57, 2.5f, 2, "2.5 BW" },
        { ParamData::hiCutL, 0, 63, 20000.0f, 0, "20 kHz" },
        { ParamData::hiCutL, 0, 61, 3.3f, 1, "3.3" },
        { ParamData::loBoostL, 0, 53, 60.0f, 0, "60 Hz" },
        { ParamData::loCutR, 1, 52, 7.0f, 1, "7.0" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.id << " " << c.value);
        auto handle = makeTestHandle (manager, c.section, c.channel);
        // Writes a different value first so the second write is a real change that reaches the
        // box. For id 57 with 0 it writes 1 then 0, so the text turns to SHARP.
        set (c.id, c.value == 0.0f ? 1.0f : 0.0f);
        set (c.id, c.value);
        EXPECT_EQ (text (*handle, c.field), c.text);
    }
}

// Values and bypass are set before the handle exists, so the box must read them all when it is
// built rather than from change notifications.
TEST_F (ValueBox, ShowsEveryValueAndTheBypassAtOnceWhenBuilt)
{
    set (41, 960.0f);
    set (43, 6.0f);
    set (45, 2.0f);
    set (39, 1.0f); // EQ4 L bypassed
    auto handle = makeTestHandle (manager, ParamData::eq4L, 0);
    auto& box = boxOf (*handle);
    EXPECT_EQ (text (*handle, 0), "0.95 kHz");
    EXPECT_EQ (text (*handle, 1), "6.0");
    EXPECT_EQ (text (*handle, 2), "2.0 BW");
    EXPECT_TRUE (box.isBypassed());
    EXPECT_FALSE (box.getEngageButton().getToggleState());
    EXPECT_TRUE (box.getField (0).isBypassed());
    // A bypassed field shows its text at alpha 0.4, against 0.7 when engaged (see the bypass
    // rounding test).
    EXPECT_FLOAT_EQ (box.getField (0).getTextAlpha(), 0.4f);
}

TEST_F (ValueBox, TypedValuesAreSnappedShownAndWrittenByTheBoxInAGesture)
{
    struct TypedCase
    {
        ParamData::FilterHandleId section;
        int id;
        float before;
        int field;
        const char* typed;
        const char* shown;
        float written;
    };

    const TypedCase cases[] {
        { ParamData::eq4L, 41, 2000.0f, 0, "960", "0.96 kHz", 960.0f }, // no 5 Hz offset when typed
        { ParamData::eq4L, 41, 2000.0f, 0, "0.96 kHz", "0.96 kHz", 960.0f },
        { ParamData::eq1L, 19, 0.0f, 1, "99", "15.0", 15.0f },          // beyond the range gives its end
        { ParamData::eq1L, 19, 0.0f, 1, "-3.46", "-3.5", -3.5f },
        { ParamData::eq2L, 29, 1.0f, 2, "2", "2.0", 2.0f },             // typed bandwidth shows no unit
        { ParamData::hiBoostL, 57, 5.0f, 2, "sharp", "SHARP", 0.0f },
        { ParamData::hiBoostL, 57, 5.0f, 2, "Broad", "BROAD", 10.0f },
        { ParamData::hiBoostL, 57, 5.0f, 2, "0", "0.0 BW", 0.0f },
        { ParamData::lpfL, 13, 10000.0f, 0, "5 kHz", "5 kHz", 5000.0f },
        { ParamData::lpfL, 13, 10000.0f, 0, "5", "2 kHz", 2000.0f },    // hertz: snaps to the lowest entry
        { ParamData::hpfL, 9, 10.0f, 1, "40.6", "41 %", 41.0f },
        { ParamData::hpfL, 7, 100.0f, 0, "123", "120 Hz", 120.0f },
        { ParamData::loBoostL, 53, 20.0f, 0, "100 Hz", "100 Hz", 100.0f },
    };

    // Each case rebuilds the handle and rewrites the starting value, so a case does not depend on
    // the one before.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.id << " " << c.typed);
        auto handle = makeTestHandle (manager, c.section, 0);
        set (c.id, c.before);
        // the stereo mirrors of the case before land here: past the undo history's merge window (a slow machine)
        // the typed edit's new step would land them first, inside what is recorded
        pumpPending();
        recorder.clear();

        // Typed text goes through the same commit path the editor uses: parse, snap, show, then
        // write inside a gesture begun by the box.
        type (*handle, c.field, c.typed);

        EXPECT_EQ (text (*handle, c.field), c.shown);
        // The held value is what the box wrote, so it is checked against the written value rather
        // than the shown text.
        EXPECT_FLOAT_EQ (boxOf (*handle).getField (c.field).getHeldValue(), c.written);
        EXPECT_EQ (automatableEvents(), 3u) << testing::PrintToString (recorder.lines());
        EXPECT_TRUE (recorder.isOneGestureFrom (ParamRecorder::sourceOf (&boxOf (*handle)), c.id, { c.written }));
    }
}

TEST_F (ValueBox, TextThatIsNoNumberRestoresTheValueAndWritesNothing)
{
    struct Case
    {
        ParamData::FilterHandleId section;
        int id;
        float value;
        int field;
        const char* restored;
    };

    // Each case covers a different field kind: gain, bandwidth, the word-valued bandwidth of id
    // 57, and a frequency with a step table.
    for (auto c : { Case { ParamData::eq1L, 19, 3.0f, 1, "3.0" }, Case { ParamData::eq2L, 29, 2.0f, 2, "2.0" },
                    Case { ParamData::hiBoostL, 57, 0.0f, 2, "SHARP" }, Case { ParamData::lpfL, 13, 2000.0f, 0, "2 kHz" } })
    {
        SCOPED_TRACE (c.id);
        auto handle = makeTestHandle (manager, c.section, 0);
        set (c.id, c.value);
        recorder.clear();
        for (auto typed : { "abc", "5k" }) // the parser takes a k only right before "Hz"
        {
            type (*handle, c.field, typed);
            EXPECT_EQ (text (*handle, c.field), c.restored);
            // An empty recorder means neither a write nor an empty begin-and-end gesture was sent.
            EXPECT_TRUE (recorder.isEmpty());
        }
    }
}

TEST_F (ValueBox, BothLowBoxesShowTheSharedLowFrequency)
{
    auto lob = makeTestHandle (manager, ParamData::loBoostL, 0);
    auto loc = makeTestHandle (manager, ParamData::loCutL, 0);
    // Both low boxes read the same frequency id, so a value typed in one shows in the other.
    type (*lob, 0, "30");
    EXPECT_EQ (text (*lob, 0), "30 Hz");
    EXPECT_EQ (text (*loc, 0), "30 Hz");
}

TEST_F (ValueBox, HandleSizesItsBoxByItsFields)
{
    struct Case
    {
        ParamData::FilterHandleId section;
        int height;
    };

    for (auto c : { Case { ParamData::lpfL, 32 }, Case { ParamData::hpfR, 48 }, Case { ParamData::eq3L, 72 },
                    Case { ParamData::loBoostL, 48 }, Case { ParamData::loCutR, 48 }, Case { ParamData::hiBoostL, 72 },
                    Case { ParamData::hiCutL, 48 } })
    {
        SCOPED_TRACE (c.section);
        // The channel is chosen by the section's place relative to hpfR in the enum, giving 1 to
        // hpfR and loCutR here.
        auto handle = makeTestHandle (manager, c.section, c.section >= ParamData::hpfR ? 1 : 0);
        // Every box here is 94 pixels wide whatever its number of fields; only the height follows
        // the fields.
        EXPECT_EQ (handle->getValueBox()->getWidth(), 94);
        EXPECT_EQ (handle->getValueBox()->getHeight(), c.height);
    }

    // A handle with no filter has no value box, yet it still sizes itself: a 400-pixel chart gives
    // an inner width of 380.
    TestDigitalHandle none (manager, ParamData::noFilter, 0);
    EXPECT_EQ (none.getValueBox(), nullptr);
    none.setChartSize (400, 300);
    EXPECT_EQ (none.innerWidth, 380);
}

TEST_F (ValueBox, EngageClickWritesTheBypassFromTheBoxAndPassiveBoxesShareIt)
{
    // Ids 47 and 48 are both set to 0 first, so the click starts from an engaged state, as the
    // assertion below checks.
    set (ParamData::eqModeParamId, 1.0f); // dual: the right channel keeps its own bypass
    set (47, 0.0f);
    set (48, 0.0f);
    auto lob = makeTestHandle (manager, ParamData::loBoostL, 0);
    auto loc = makeTestHandle (manager, ParamData::loCutL, 0);
    auto hib = makeTestHandle (manager, ParamData::hiBoostL, 0);
    auto hic = makeTestHandle (manager, ParamData::hiCutL, 0);
    auto right = makeTestHandle (manager, ParamData::loBoostR, 1);
    recorder.clear();

    auto& button = boxOf (*lob).getEngageButton();
    ASSERT_TRUE (button.getToggleState());
    // The point is in the button's own coordinates, inside its area.
    SyntheticMouse (button).click ({ 11.0f, 11.0f });

    // Only id 47 is written, once, yet all four passive left boxes show bypass because they follow
    // that one id; the right channel's box does not.
    EXPECT_EQ (automatableEvents(), 3u);
    EXPECT_TRUE (recorder.isOneGestureFrom (ParamRecorder::sourceOf (&boxOf (*lob)), 47, { 1.0f }));
    for (auto* h : { lob.get(), loc.get(), hib.get(), hic.get() })
    {
        EXPECT_TRUE (boxOf (*h).isBypassed());
        EXPECT_TRUE (boxOf (*h).getField (0).isBypassed());
    }
    EXPECT_FALSE (boxOf (*right).isBypassed());
}

TEST_F (ValueBox, BypassIsTheRoundedValueHalvesToEven)
{
    auto handle = makeTestHandle (manager, ParamData::eq1L, 0);
    auto& box = boxOf (*handle);
    for (auto [v, bypassed] : { std::pair { 0.4f, false }, std::pair { 0.5f, false }, std::pair { 0.6f, true },
                                std::pair { 1.5f, true } })
    {
        SCOPED_TRACE (v);
        // Calls the listener directly with id 15, which drives this box's bypass. The value is
        // rounded half to even: 0.5 gives 0 (engaged) and 1.5 gives 2 (bypassed).
        box.paramValueChanged (15, v);
        EXPECT_EQ (box.isBypassed(), bypassed);
        EXPECT_EQ (box.getEngageButton().getToggleState(), ! bypassed);
        EXPECT_FLOAT_EQ (box.getField (1).getTextAlpha(), bypassed ? 0.4f : 0.7f);
    }
}

TEST_F (ValueBox, EngageColoursFollowToggleAndPress)
{
    auto handle = makeTestHandle (manager, ParamData::eq1L, 0);
    auto& button = boxOf (*handle).getEngageButton();
    const auto grey = juce::Colour (0xb2a0a0a0);
    const auto eq1 = juce::Colour (0xffd56f0b);

    struct Case
    {
        bool on, down, highlighted;
        juce::Colour colour;
    };

    // Engaged and idle shows the section colour, at alpha 0xaa when highlighted; pressed or
    // disengaged shows translucent grey. Disengaged and highlighted shows opaque grey, and
    // disengaged, pressed and highlighted shows the section colour.
    for (auto c : { Case { true, false, false, eq1 }, Case { true, false, true, eq1.withAlpha ((juce::uint8) 0xaa) },
                    Case { true, true, false, grey }, Case { false, false, false, grey },
                    Case { false, false, true, juce::Colour (0xffa0a0a0) }, Case { false, true, true, eq1 } })
    {
        button.setToggleState (c.on, juce::dontSendNotification);
        EXPECT_EQ (button.fillColour (c.highlighted, c.down), c.colour);
    }
}

TEST_F (ValueBox, PointerRoutingFindsButtonFieldOrNothing)
{
    set (17, 100.0f);
    set (19, 3.0f);
    auto handle = makeTestHandle (manager, ParamData::eq1L, 0);
    auto& box = boxOf (*handle);
    juce::Component parent;
    parent.setSize (800, 400);
    parent.addChildComponent (box);
    EXPECT_FALSE (box.isVisible()); // hidden until its handle shows it
    // mouseEntered takes points in the parent's coordinates, so the box's top-left (100, 50) is
    // where its button and rows are measured from.
    box.setTopLeftPosition (100, 50);

    EXPECT_EQ (box.mouseEntered ({ 110, 60 }), &box.getEngageButton());
    EXPECT_TRUE (box.isMouseOverEngageButton());

    EXPECT_EQ (box.mouseEntered ({ 150, 80 }), &box.getField (1)); // second row, 74..98
    EXPECT_TRUE (box.getField (1).isHovered());
    EXPECT_FALSE (box.getField (0).isHovered());

    // The other values go out as they are now: a frequency changed since the pointer came is not written back.
    set (17, 200.0f);
    // Entering again refreshes the box's copy of the other values, so the write below carries the
    // 200 Hz set after the first entry.
    box.mouseEntered ({ 151, 80 });
    box.getField (1).updateValueEE (5.0f);
    const auto record = manager.getNonAutomatableParamValue (ParamData::handleXyqDrag);
    EXPECT_EQ ((int) record[0], ParamData::eq1L);
    EXPECT_DOUBLE_EQ ((double) record[1], 200.0);
    EXPECT_DOUBLE_EQ ((double) record[2], 5.0);

    // Inside the box but over no button or field: no target, yet the box still counts the pointer
    // as inside.
    EXPECT_EQ (box.mouseEntered ({ 102, 90 }), nullptr);
    EXPECT_TRUE (box.isMouseInsideBox());
    // The box spans x 100 to 194 (94 wide), and x 194 is already outside.
    EXPECT_EQ (box.mouseEntered ({ 194, 60 }), nullptr); // right edge excluded
    EXPECT_FALSE (box.isMouseInsideBox());

    parent.removeChildComponent (&box);
}

TEST_F (ValueBox, LeavesTheManagerWhenDestroyed)
{
    // Counts the listeners on id 47 before the handle exists, so the test compares against that
    // baseline and not against zero.
    const auto before = manager.getAutomatableParameter (47)->listeners.size();
    {
        auto handle = makeTestHandle (manager, ParamData::loCutL, 0);
        EXPECT_GT (manager.getAutomatableParameter (47)->listeners.size(), before);
    }
    EXPECT_EQ (manager.getAutomatableParameter (47)->listeners.size(), before);
}

TEST_F (ValueBox, BothChannelsOfASectionShareTheTwoBackgrounds)
{
    auto left = makeTestHandle (manager, ParamData::eq2L, 0);
    auto right = makeTestHandle (manager, ParamData::eq2R, 1);
    const auto& a = boxOf (*left).getBackgroundImages();
    const auto& b = boxOf (*right).getBackgroundImages();
    ASSERT_TRUE (a[0].isValid() && a[1].isValid());
    // Each background is 188 pixels wide, twice the 94-pixel box width.
    EXPECT_EQ (a[0].getWidth(), 188);
    EXPECT_EQ (a[0].getHeight(), 144);
    EXPECT_TRUE (a[0] == b[0]);
    EXPECT_TRUE (a[1] == b[1]);
    // Both images come from the image cache under codes 40 and 50, so every channel of the section
    // uses the same cached pair.
    EXPECT_TRUE (a[0] == juce::ImageCache::getFromHashCode (40));
    EXPECT_TRUE (a[1] == juce::ImageCache::getFromHashCode (50));
}
