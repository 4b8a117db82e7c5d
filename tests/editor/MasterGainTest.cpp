/*
 * Tests the output-level section of the header through the shared fixture's parameter manager. It
 * covers the layout of its two stacked knobs, which knob shows for each mode and selected channel,
 * and entry through the value label's text editor. It also covers mouse gestures, the value text's
 * format and colour, updates from the host, the dial's drawn shape, and listener cleanup. The
 * fixture builds a MasterGain on the fixture's manager and reads the recorded parameter writes as
 * "begin/set/end id value" strings through traffic().
 */
#include "HeaderFixture.h"

#include "editor/MasterGain.h"

namespace
{
using namespace solvanor::test;

// Parameter id of the left output level; the "3" in every expected traffic string is this id.
constexpr int outLevelL = 3;

class OutputSection : public HeaderFixture
{
protected:
    // The 106 by 68 size is what the child rectangles checked in the layout test are derived from;
    // child bounds are relative, so the x and y offsets do not enter them.
    OutputSection() { output.setBounds (1101, 10, 106, 68); }

    HeaderMasterSlider& left() { return output.getSlider (0); }

    // A fatal ASSERT inside this helper returns only from the helper, so a test calling it carries
    // on to its own checks, which then fail.
    void type (const juce::String& text)
    {
        auto& label = left().getValueLabel();
        label.showEditor();
        ASSERT_NE (label.getCurrentTextEditor(), nullptr);
        // The false keeps the text change from notifying, so only the commit below parses the text
        // and sends any value.
        label.getCurrentTextEditor()->setText (text, false);
        label.hideEditor (false); // commits, as Return or a loss of focus does
    }

    MasterGain output { manager };
};

TEST_F (OutputSection, BothKnobsShareOneBoxUnderTheTitle)
{
    EXPECT_EQ (output.getSlider (0).getBounds(), juce::Rectangle<int> (1, 28, 104, 40));
    EXPECT_EQ (output.getSlider (1).getBounds(), juce::Rectangle<int> (1, 28, 104, 40));
    EXPECT_EQ (left().getValueLabel().getBounds(), juce::Rectangle<int> (31, 0, 73, 40));
    EXPECT_EQ (output.getName(), "OUTPUT");
}

TEST_F (OutputSection, VisibilityFollowsModeAndSelectedChannel)
{
    // One row per mode and selected-channel value, with the visibility expected for the left and
    // right knobs.
    struct Case
    {
        float mode;
        double selected;
        bool left, right;
    };
    // Mode 0 shows the left knob for both channels listed; in modes 1 and 2 a selected value of
    // 0.5 or more shows the right knob. For example, mode 2 with 0.4 shows the left knob and mode
    // 2 with 0.5 shows the right.
    const Case cases[] = {
        { 0.0f, 0.0, true, false }, { 0.0f, 1.0, true, false }, { 1.0f, 0.0, true, false }, { 1.0f, 1.0, false, true },
        { 1.0f, 0.5, false, true }, { 2.0f, 0.4, true, false }, { 2.0f, 1.0, false, true }, { 2.0f, 0.5, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("mode " + std::to_string (c.mode) + " selected " + std::to_string (c.selected));
        setMode (c.mode);
        setSelected (c.selected);
        EXPECT_EQ (output.getSlider (0).isVisible(), c.left);
        EXPECT_EQ (output.getSlider (1).isVisible(), c.right);
    }
}

// There are 3 × 2 × 3 × 2 × 2 = 72 transitions; the result must not depend on which of the two
// writes arrives last.
TEST_F (OutputSection, TheKnobShownIsTheSameWhicheverOfModeAndChannelIsWrittenLast)
{
    // From each mode and channel to each other, the channel first (as a load writes them) or the mode first.
    for (int fromMode = 0; fromMode < 3; ++fromMode)
        for (int fromChannel = 0; fromChannel < 2; ++fromChannel)
            for (int mode = 0; mode < 3; ++mode)
                for (int channel = 0; channel < 2; ++channel)
                    for (bool modeLast : { false, true })
                    {
                        SCOPED_TRACE ("from mode " + std::to_string (fromMode) + " channel " + std::to_string (fromChannel) + " to mode "
                                      + std::to_string (mode) + " channel " + std::to_string (channel) + (modeLast ? ", mode last" : ", channel last"));
                        setMode ((float) fromMode);
                        setSelected (fromChannel);

                        if (modeLast)
                            setSelected (channel);
                        setMode ((float) mode);
                        if (! modeLast)
                            setSelected (channel);

                        // This is the same rule as the table above, for integer channels: only a
                        // non-zero mode with channel 1 shows the right knob.
                        const auto right = mode != 0 && channel == 1;
                        EXPECT_EQ (output.getSlider (0).isVisible(), ! right);
                        EXPECT_EQ (output.getSlider (1).isVisible(), right);
                    }
}

TEST_F (OutputSection, TypedValueOutOfRangeIsClampedAndSentInOneGesture)
{
    // The clear drops the writes made by the fixture's setup, so only the typed commit is checked.
    recorder.clear();
    // 12 lies above the range, so it is clamped to 10 and sent as a single begin/set/end gesture.
    type ("12");
    EXPECT_EQ (traffic(), (std::vector<std::string> { "begin 3", "set 3 10", "end 3" }));
    EXPECT_FLOAT_EQ (manager.getParamValue (outLevelL), 10.0f);
    EXPECT_EQ (left().getValueLabel().getText(), "+10.0 dB");
}

TEST_F (OutputSection, TypingTheShownValueSendsNothingAndReformats)
{
    manager.setParamValue (nullptr, outLevelL, 2.0f);
    // Without this clear, the write just above would show as "set 3 2", as the host-change test
    // shows.
    recorder.clear();
    // The comma decimal and the lower-case unit are both accepted; the parsed 2.0 equals the
    // current value, so nothing is sent, yet the label is rewritten in its own format.
    type ("2,0db");
    EXPECT_TRUE (traffic().empty());
    EXPECT_EQ (left().getValueLabel().getText(), "+2.0 dB");
}

TEST_F (OutputSection, TextThatIsNotANumberRestoresTheValue)
{
    manager.setParamValue (nullptr, outLevelL, -3.5f);
    recorder.clear();
    type ("abc");
    EXPECT_TRUE (traffic().empty());
    EXPECT_EQ (left().getValueLabel().getText(), "-3.5 dB");
    EXPECT_FLOAT_EQ (manager.getParamValue (outLevelL), -3.5f);
}

TEST_F (OutputSection, AltClickResetsToZeroInOneGesture)
{
    manager.setParamValue (nullptr, outLevelL, 6.0f);
    recorder.clear();
    click (left(), juce::ModifierKeys (juce::ModifierKeys::altModifier));
    EXPECT_EQ (traffic(), (std::vector<std::string> { "begin 3", "set 3 0", "end 3" }));
    EXPECT_FLOAT_EQ (manager.getParamValue (outLevelL), 0.0f);
}

TEST_F (OutputSection, DragIsOneGestureAndShiftSwapsToVelocityMode)
{
    EXPECT_FALSE (left().getVelocityBasedMode());
    EXPECT_TRUE (left().getVelocityModeIsSwappable());
    EXPECT_DOUBLE_EQ (left().getVelocitySensitivity(), 1.2);
    EXPECT_EQ (left().getVelocityThreshold(), 1);
    EXPECT_DOUBLE_EQ (left().getVelocityOffset(), 0.015);

    recorder.clear();
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    // Builds a left-button event at x 10 and the given y, with the press recorded at (10, 20). The
    // drag runs upward from y 20 to -40, which must raise the level above 0.
    const auto event = [&] (float y, bool down, bool dragged)
    {
        return juce::MouseEvent (source, { 10.0f, y }, down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)
                                                            : juce::ModifierKeys(),
                                 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &left(), &left(), now, { 10.0f, 20.0f }, now, 1, dragged);
    };
    left().mouseDown (event (20.0f, true, false));
    left().mouseDrag (event (0.0f, true, true));
    left().mouseDrag (event (-40.0f, true, true));
    left().mouseUp (event (-40.0f, false, true));

    const auto events = traffic();
    ASSERT_GE (events.size(), 3u);
    EXPECT_EQ (events.front(), "begin 3");
    EXPECT_EQ (events.back(), "end 3");
    // rfind with position 0 is a prefix test: every event between the begin and the end must be a
    // set of id 3.
    for (std::size_t i = 1; i + 1 < events.size(); ++i)
        EXPECT_EQ (events[i].rfind ("set 3 ", 0), 0u) << events[i];
    EXPECT_GT (manager.getParamValue (outLevelL), 0.0f);
    // The label must match the manager's own float-to-text function for the value, not a format of
    // the slider's own.
    EXPECT_EQ (left().getValueLabel().getText(), SolvaneParamsManager::getFloatToTextFunction (outLevelL) (manager.getParamValue (outLevelL)));
}

TEST_F (OutputSection, HoverBrightensTheValueText)
{
    auto& label = left().getValueLabel();
    // Hovering changes only the text colour's alpha, and leaving restores it.
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0x99a0a0a0));
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent e (source, { 10.0f, 10.0f }, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &left(), &left(), now, { 10.0f, 10.0f },
                              now, 0, false);
    left().mouseEnter (e);
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xffa0a0a0));
    left().mouseExit (e);
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0x99a0a0a0));
}

TEST_F (OutputSection, ValueTextCarriesItsUnitOnce)
{
    // juce::Slider would append the "dB" suffix to a text that already ends in it.
    EXPECT_EQ (left().getTextFromValue (5.0), "+5.0 dB");
    EXPECT_EQ (left().getTextFromValue (-10.0), "-10.0 dB");
    EXPECT_EQ (left().getTextValueSuffix(), "dB"); // still what typed text is parsed against
}

TEST_F (OutputSection, HostChangeMovesDialAndTextWithoutSendingBack)
{
    recorder.clear();
    manager.setParamValue (nullptr, outLevelL, 5.0f);
    EXPECT_EQ (traffic(), (std::vector<std::string> { "set 3 5" })); // only the host's own write
    EXPECT_DOUBLE_EQ (left().getValue(), 5.0);
    EXPECT_EQ (left().getValueLabel().getText(), "+5.0 dB");
}

TEST_F (OutputSection, DoubleClickOpensTheCentredEditorAndKeepsTheValue)
{
    manager.setParamValue (nullptr, outLevelL, 1.0f);
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    // The click count of 2 makes this a double-click; the value must survive the editor opening.
    left().mouseDoubleClick (juce::MouseEvent (source, { 10.0f, 20.0f }, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &left(), &left(),
                                               now, { 10.0f, 20.0f }, now, 2, false));
    auto* editor = left().getValueLabel().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getJustificationType().getFlags(), juce::Justification::centred);
    EXPECT_DOUBLE_EQ (left().getValue(), 1.0);
}

TEST (OutputDial, ZeroIsTheRingAndOneUprightNeedle)
{
    // This is a 40-pixel dial centred on (20, 20) at 0 dB.
    const auto zero = HeaderMasterSlider::buildDial (40.0f, 0.0f);
    // Ring of radius 14 around (20, 20): the top is inside the stroke, the centre is the needle's root.
    EXPECT_TRUE (zero.contains (20.0f, 6.0f));
    EXPECT_TRUE (zero.contains (20.0f, 12.0f)); // needle
    EXPECT_FALSE (zero.contains (26.0f, 14.0f)); // no sector
    EXPECT_FALSE (zero.contains (20.0f, 34.0f)); // the gap at the bottom
}

TEST (OutputDial, PositiveFillsClockwiseAndNegativeCounterClockwise)
{
    const auto plus = HeaderMasterSlider::buildDial (40.0f, 5.0f);
    const auto minus = HeaderMasterSlider::buildDial (40.0f, -5.0f);
    // This maps an angle measured clockwise from the top, and a radius, to a point. y is
    // subtracted because screen y grows downward; for example, at (40, 8) gives about (25.1,
    // 13.9).
    const auto at = [] (float degrees, float radius)
    {
        const auto a = juce::degreesToRadians (degrees);
        return juce::Point<float> (20.0f + radius * std::sin (a), 20.0f - radius * std::cos (a));
    };

    // +5 dB: 76.5 degrees clockwise from the top.
    EXPECT_TRUE (plus.contains (at (40.0f, 8.0f)));
    EXPECT_FALSE (plus.contains (at (-40.0f, 8.0f)));
    EXPECT_FALSE (plus.contains (at (90.0f, 8.0f)));
    EXPECT_TRUE (minus.contains (at (-40.0f, 8.0f)));
    EXPECT_FALSE (minus.contains (at (40.0f, 8.0f)));
    // The second needle at the sector's end, reaching to the centre.
    EXPECT_TRUE (plus.contains (at (76.5f, 3.0f)));
}

TEST_F (OutputSection, LeavesNoListenerBehind)
{
    {
        // A second section is built on the same manager and destroyed at once. The writes that
        // follow must reach only the live section; a listener left behind would be called on a
        // destroyed object.
        MasterGain other (manager);
    }
    setMode (2.0f);
    setSelected (1);
    manager.setParamValue (nullptr, outLevelL, 4.0f);
    // The left label follows the level even though mode 2 with channel 1 has hidden its knob.
    EXPECT_EQ (left().getValueLabel().getText(), "+4.0 dB");
}
} // namespace
