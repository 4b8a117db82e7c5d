/*
 * Drives ParamSlider through its value label with a synthetic mouse and keyboard, then checks what
 * reached the parameter manager through the fixture's recorder. Most tests follow the same steps:
 * set the starting values, build a slider with makeSlider, clear the recorder so only the action
 * under test is counted, then act through type or mouseOn. The assertions compare the recorded
 * begin, set and end events, the stored value, and the label's text, colour and alpha. linesOn
 * cuts the recorder's output down to the automatable events of chosen ids. This lets the order of
 * two gestures, such as an engage wrapped around a value's gesture, be compared as plain strings.
 */
#include "PanelFixture.h"

#include "editor/ParamSlider.h"
#include "lookandfeel/GuiColours.h"

#include <support/ParamRecorder.h>
#include <support/SyntheticMouse.h>

#include <gmock/gmock.h>

namespace
{
using solvanor::test::PanelFixture;
using solvanor::test::ParamRecorder;
using solvanor::test::SyntheticMouse;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ParamSliderTest : public PanelFixture
{
protected:
    // The 138-pixel width is a panel column's width. The point (69, 20) used by every mouse action
    // below is the centre of these bounds.
    std::unique_ptr<ParamSlider> makeSlider (int id)
    {
        auto slider = std::make_unique<ParamSlider> (manager, id, juce::Colours::orange);
        slider->setBounds (0, 0, 138, 41);
        return slider;
    }

    /** A mouse on the slider's value label, which hands every event to the slider as well. */
    static std::unique_ptr<SyntheticMouse> mouseOn (ParamSlider& slider)
    {
        // The label lies over the slider, so events reach the label first. alsoDeliverTo lets the
        // slider receive the same event too, which is why the wheel test checks that a turn is not
        // counted twice.
        auto mouse = std::make_unique<SyntheticMouse> (slider.getLabel());
        mouse->alsoDeliverTo (slider);
        return mouse;
    }

    /** Double-clicks the value, types the text and presses return, as a user does. */
    void type (ParamSlider& slider, const juce::String& text)
    {
        mouseOn (slider)->doubleClick ({ 69.0f, 20.0f });

        // Each press of the double-click opens and closes an empty drag gesture, as any click does.
        recorder.clear();
        // A failing ASSERT here returns only from this helper, not from the calling test.
        auto* editor = slider.getLabel().getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        // Passing false sends no change message, so the label sees nothing until return is
        // pressed.
        editor->setText (text, false);
        solvanor::test::pressKey (*editor, juce::KeyPress (juce::KeyPress::returnKey));

        // The editor posts its return key to itself before the label takes the text.
        ASSERT_TRUE (pumpUntil ([&slider] { return slider.getLabel().getCurrentTextEditor() == nullptr; }));
    }

    /** The automatable events on these ids, in order, without their sources: "begin 19", "set 19 4". */
    std::vector<std::string> linesOn (std::initializer_list<int> ids) const
    {
        std::vector<std::string> out;
        for (const auto& e : recorder.events())
        {
            // Events that are not automatable, and events on any id outside the list, are skipped.
            if (! e.isAutomatable() || std::find (ids.begin(), ids.end(), e.id) == ids.end())
                continue;
            auto line = e.toString();
            // find gives npos when there is no " @", and substr then keeps the whole line.
            // Otherwise everything from the first " @" on is cut, which leaves a line such as "set
            // 19 4".
            out.push_back (line.substr (0, line.find (" @")));
        }
        return out;
    }

    static float snapped (int id, double v)
    {
        // snapToLegalValue clamps into the parameter's range and rounds to its interval, giving
        // the value that a typed number should land on.
        return (float) SolvaneParamsManager::getRangeForParam (id).snapToLegalValue (v);
    }

};

TEST_F (ParamSliderTest, TypedValuesAreSnappedAndSentInOneGesture)
{
    // The two ranges are read once, so the word cases below can expect their exact ends.
    const auto eq2Q = SolvaneParamsManager::getRangeForParam (29);
    const auto hiBoostQ = SolvaneParamsManager::getRangeForParam (57);

    struct Case { int id; float start; const char* text; float expected; };
    // Numbers outside the range clamp to the nearest end: "5000" goes to id 25's end and "-20" to
    // id 27's -15. Unit text and a comma decimal are parsed, so "1 kHz" becomes 1000 and "3,5 dB"
    // becomes 3.5. Words choose a range end whatever their case, and ids 29 and 57 send broad and
    // sharp to opposite ends.
    const Case cases[] {
        { 25, 200.0f, "1000", snapped (25, 1000.0) },
        { 25, 200.0f, "5000", (float) SolvaneParamsManager::getRangeForParam (25).end },
        { 25, 200.0f, "1 kHz", snapped (25, 1000.0) },
        { 29, 1.6f, "WIDE", (float) eq2Q.start },
        { 29, 1.6f, "sharp", (float) eq2Q.end },
        { 29, 1.6f, "Broad", (float) eq2Q.start },
        { 57, 5.0f, "broad", (float) hiBoostQ.end },
        { 57, 5.0f, "wide", (float) hiBoostQ.end },
        { 57, 5.0f, "sharp", (float) hiBoostQ.start },
        { 27, 0.0f, "-20", -15.0f },
        { 27, 0.0f, "3,5 dB", 3.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + c.text);
        set (c.id, c.start);
        auto slider = makeSlider (c.id);
        // Clearing after set drops the host's own write, so isOneGesture sees only the typed edit.
        recorder.clear();

        type (*slider, c.text);

        EXPECT_TRUE (recorder.isOneGesture (c.id, { c.expected }));
        EXPECT_FLOAT_EQ (value (c.id), c.expected);
        // The label must show the formatted snapped value, not the text that was typed.
        EXPECT_EQ (slider->getLabel().getText(), slider->textOf (c.expected));
    }
}

TEST_F (ParamSliderTest, TextThatIsNoNumberOrTheSameValueSendsNothing)
{
    set (27, 2.0f);
    auto slider = makeSlider (27);

    // "2" and "2.0 dB" parse to the current value, while "abc" and "" do not parse at all. In
    // every case nothing is sent and the label returns to the value's text.
    for (auto* text : { "abc", "2", "2.0 dB", "" })
    {
        SCOPED_TRACE (text);
        type (*slider, text);
        // Watching id 23 as well catches any write made next to the slider's own.
        EXPECT_THAT (linesOn ({ 27, 23 }), IsEmpty());
        EXPECT_EQ (slider->getLabel().getText(), slider->textOf (2.0));
    }
}

// The engage is part of the typed edit: its gesture holds the value's, the value written first.
TEST_F (ParamSliderTest, TypingIntoABypassedSectionEngagesItInAGestureAroundTheValuesOwn)
{
    // With 15 at 1 the section counts as bypassed, so the typed edit must also write 0 to 15.
    set (15, 1.0f);
    set (19, 0.0f);
    auto slider = makeSlider (19);
    recorder.clear();

    type (*slider, "4");

    EXPECT_THAT (linesOn ({ 19, 15 }), ElementsAre ("begin 15", "begin 19", "set 19 4", "end 19", "set 15 0", "end 15"));
    EXPECT_FALSE (slider->isBypassed());
    EXPECT_EQ (slider->getLabel().findColour (juce::Label::textColourId), juce::Colours::orange);

    // The same value again engages nothing.
    set (15, 1.0f);
    // 19 already holds 4, so this edit changes nothing and must leave the bypass that the host put
    // back.
    type (*slider, "4");
    EXPECT_THAT (linesOn ({ 19, 15 }), IsEmpty());
    EXPECT_EQ (value (15), 1.0f);
}

TEST_F (ParamSliderTest, TypingABandwidthSwitchesAutoQOffButAWordDoesNot)
{
    // 31 at 0 leaves the section engaged and 78 at 1 turns auto-Q on, which halves the label's
    // alpha.
    set (31, 0.0f);
    set (78, 1.0f);
    set (37, 1.6f);
    auto slider = makeSlider (37);
    EXPECT_EQ (slider->getLabel().autoQAlpha, 0.5f);

    recorder.clear();
    // A word selects a range end by rule, so auto-Q stays on.
    type (*slider, "sharp");
    EXPECT_THAT (recorder.automatable (78), IsEmpty());
    EXPECT_TRUE (slider->isAutoQOn());

    recorder.clear();
    type (*slider, "2");
    EXPECT_TRUE (recorder.isOneGesture (37, { 2.0f }));
    // The auto-Q switch wraps the value's gesture, in the same way the engage does when typing
    // into a bypassed section.
    EXPECT_THAT (linesOn ({ 78, 37 }), ElementsAre ("begin 78", "begin 37", "set 37 2", "end 37", "set 78 0", "end 78"));
    EXPECT_FALSE (slider->isAutoQOn());
    EXPECT_EQ (slider->getLabel().autoQAlpha, 1.0f);
}

TEST_F (ParamSliderTest, DraggingABandwidthUnderAutoQClearsItOnceAtTheFirstMovement)
{
    set (31, 0.0f);
    set (78, 1.0f);
    auto slider = makeSlider (37);
    auto mouse = mouseOn (*slider);
    recorder.clear();

    // A press alone moves nothing, so auto-Q must not be cleared before the first movement.
    mouse->down ({ 69.0f, 20.0f });
    EXPECT_THAT (recorder.automatable (78), IsEmpty());
    mouse->drag ({ 69.0f, 10.0f });
    mouse->drag ({ 69.0f, 0.0f });
    mouse->drag ({ 69.0f, -10.0f });
    mouse->up ({ 69.0f, -10.0f });

    // Three drag steps still give a single gesture on 78, holding one set to 0.
    EXPECT_TRUE (recorder.isOneGesture (78, { 0.0f }));
    const auto q = recorder.automatable (37);
    ASSERT_GE (q.size(), 3u);
    EXPECT_EQ (q.front().kind, ParamRecorder::Event::Kind::begin);
    EXPECT_EQ (q.back().kind, ParamRecorder::Event::Kind::end);
    EXPECT_GT (value (37), 1.6f);
    EXPECT_EQ (slider->getLabel().autoQAlpha, 1.0f);
}

// A wheel turn or a reset click takes the bandwidth from auto-Q as a drag does (and as the chart's bandwidth field
// does): left on, auto-Q would put the rule's bandwidth back at the next gain change.
TEST_F (ParamSliderTest, WheelingOrResettingABandwidthUnderAutoQSwitchesItOffInTheSameEdit)
{
    for (const bool wheel : { true, false })
    {
        SCOPED_TRACE (wheel ? "wheel" : "alt-click");
        set (31, 0.0f);
        set (35, 6.0f);
        set (78, 1.0f);
        pumpPending();   // the rule's bandwidth, 1.9 for this gain
        auto slider = makeSlider (37);
        recorder.clear();

        if (wheel)
            mouseOn (*slider)->wheel ({ 69.0f, 20.0f }, 0.1f);
        else
            mouseOn (*slider)->click ({ 69.0f, 20.0f }, juce::ModifierKeys::altModifier);

        // The new value is turned into text the same way the expected line below is built.
        const auto q = juce::String (value (37)).toStdString();
        EXPECT_NE (value (37), 1.9f);
        // Here the auto-Q gesture sits inside the value's gesture, the reverse of the order used
        // when typing.
        EXPECT_THAT (linesOn ({ 78, 37 }), ElementsAre ("begin 37", "begin 78", "set 78 0", "end 78", "set 37 " + q, "end 37"));
        EXPECT_FALSE (slider->isAutoQOn());
        EXPECT_EQ (slider->getLabel().autoQAlpha, 1.0f);
    }
}

TEST_F (ParamSliderTest, DragCoversTheWholeRangeIn250Pixels)
{
    set (27, -15.0f);
    auto slider = makeSlider (27);
    auto mouse = mouseOn (*slider);

    // 125 pixels up is half of 250, so id 27 moves from -15 (the low clamp in the first test) to
    // about 0.
    mouse->dragFromTo ({ 69.0f, 200.0f }, { 69.0f, 75.0f });
    EXPECT_NEAR (value (27), 0.0f, 0.2f);
    // 300 pixels up is more than the whole range, so the value clamps at its end, 15.
    mouse->dragFromTo ({ 69.0f, 200.0f }, { 69.0f, -100.0f });
    EXPECT_EQ (value (27), 15.0f);
}

TEST_F (ParamSliderTest, AWheelTurnOnTheValueMovesItOnceInOneGesture)
{
    // The label hands the turn to the slider twice (as its parent and as its mouse listener): it
    // must count once, as a turn on the slider alone does.
    set (27, 0.0f);
    auto alone = makeSlider (27);
    // A slider with no label routing gives the reference step for one turn.
    SyntheticMouse (*alone).wheel ({ 69.0f, 20.0f }, 0.1f);
    const float oneTurn = value (27);
    ASSERT_GT (oneTurn, 0.0f);

    set (27, 0.0f);
    auto slider = makeSlider (27);
    // Pending messages are run before clearing, so nothing queued from building the slider is
    // recorded after clear().
    pumpPending();
    recorder.clear();
    mouseOn (*slider)->wheel ({ 69.0f, 20.0f }, 0.1f);

    EXPECT_EQ (value (27), oneTurn);
    EXPECT_THAT (linesOn ({ 27 }), ElementsAre ("begin 27", "set 27 " + juce::String (oneTurn).toStdString(), "end 27"));
}

TEST_F (ParamSliderTest, AltClickResetsToTheRangeValueNearestZero)
{
    struct Case { int id; float start; float expected; };
    // For id 27 the range contains 0, so a reset from 6 goes to 0. Ids 25 and 14 reset to their
    // range start, the end nearest zero.
    const Case cases[] {
        { 27, 6.0f, 0.0f },
        { 25, 1000.0f, (float) SolvaneParamsManager::getRangeForParam (25).start },
        { 14, 20000.0f, (float) SolvaneParamsManager::getRangeForParam (14).start },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        set (c.id, c.start);
        auto slider = makeSlider (c.id);
        recorder.clear();
        mouseOn (*slider)->click ({ 69.0f, 20.0f }, juce::ModifierKeys::altModifier);
        EXPECT_TRUE (recorder.isOneGesture (c.id, { c.expected }));
    }
}

TEST_F (ParamSliderTest, DoubleClickOpensTheEditorWithoutChangingTheValue)
{
    set (27, 3.0f);
    auto slider = makeSlider (27);
    recorder.clear();

    mouseOn (*slider)->doubleClick ({ 69.0f, 20.0f });
    ASSERT_NE (slider->getLabel().getCurrentTextEditor(), nullptr);
    EXPECT_EQ (value (27), 3.0f);
    // Begin and end events from the two clicks are allowed; a set event on any id is not.
    for (const auto& e : recorder.events())
        EXPECT_NE (e.kind, ParamRecorder::Event::Kind::set) << e.toString();
}

TEST_F (ParamSliderTest, FollowsTheHostWithoutSendingBack)
{
    auto slider = makeSlider (41);
    recorder.clear();

    set (41, 5000.0f);
    // A single event with a null source means the host's write was the only one and the slider
    // sent nothing back.
    ASSERT_EQ (recorder.events().size(), 1u);
    EXPECT_EQ (recorder.events()[0].source, nullptr);
    EXPECT_EQ (slider->getLabel().getText(), slider->textOf (value (41)));
    EXPECT_EQ (slider->getValue(), (double) value (41));
}

TEST_F (ParamSliderTest, TextColourAndAlphaFollowBypassHoverAndAutoQ)
{
    set (78, 0.0f);
    // With 31 at 1 the text takes the label colour; at 0 below, it takes the slider's orange.
    set (31, 1.0f);
    auto slider = makeSlider (37);
    auto& label = slider->getLabel();
    EXPECT_EQ (label.findColour (juce::Label::textColourId), GuiColours::labelColour);

    set (31, 0.0f);
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colours::orange);

    struct Case { bool hover; bool autoQ; juce::uint8 alpha; };
    // Alpha is 1 when hovered and 0.7 otherwise, times autoQAlpha (0.5 under auto-Q). As bytes:
    // 0.7 × 255 rounds to 0xb2, 0.35 × 255 to 0x59, and 0.5 × 255 to 0x80.
    for (const auto& c : { Case { false, false, 0xb2 }, Case { true, false, 0xff },
                           Case { false, true, 0x59 }, Case { true, true, 0x80 } })
    {
        set (78, c.autoQ ? 1.0f : 0.0f);
        auto mouse = mouseOn (*slider);
        if (c.hover)
            mouse->enter ({ 5.0f, 5.0f });
        else
            mouse->exit ({ -5.0f, -5.0f });
        EXPECT_EQ (juce::Colours::orange.withAlpha (label.getTextAlpha()).getAlpha(), c.alpha);
        EXPECT_EQ (slider->isHovered(), c.hover);
    }
}
} // namespace
