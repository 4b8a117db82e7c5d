/*
 * Tests TdSlider's knob set-up and its reset behaviour by calling its mouse, wheel and modifier
 * handlers directly with synthetic events. Each test gets a slider ranged -10 to 10 in steps of
 * 0.5, 40 by 40 pixels, holding 5 without a notification. The press, drag and release helpers
 * build their events around the slider's centre (20, 20). The tests check the reset to zero with
 * Alt, how a drag carries on around it, the wheel, range clamping of the reset value,
 * double-clicks and the hint callback.
 */
#include "editor/TdSlider.h"
#include "support/MessageFixture.h"

#include <gtest/gtest.h>

namespace
{
using solvanor::test::MessageFixture;

// Uses the main mouse source with the target as both event and origin component, one timestamp for
// the event and its mouse-down, and a click count of 1; dragged tells a drag from a press.
juce::MouseEvent makeEvent (juce::Component& target, juce::ModifierKeys mods, juce::Point<float> pos,
                            juce::Point<float> downPos, bool dragged)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (source, pos, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now,
                             downPos, now, 1, dragged);
}

class TdSliderTest : public MessageFixture
{
protected:
    TdSliderTest()
    {
        slider.setRange (-10.0, 10.0, 0.5);
        slider.setBounds (0, 0, 40, 40);
        slider.setValue (5.0, juce::dontSendNotification);
    }

    void press (juce::ModifierKeys mods, juce::Point<float> at = { 20.0f, 20.0f })
    {
        // Adds the left-button flag so the slider sees a left-button press.
        slider.mouseDown (makeEvent (slider, mods.withFlags (juce::ModifierKeys::leftButtonModifier), at, at, false));
    }

    void drag (juce::ModifierKeys mods, juce::Point<float> to)
    {
        // Every drag is measured from the press point (20, 20), so a smaller y is a move upwards.
        slider.mouseDrag (makeEvent (slider, mods.withFlags (juce::ModifierKeys::leftButtonModifier), to,
                                     { 20.0f, 20.0f }, true));
    }

    void release (juce::ModifierKeys mods, juce::Point<float> at = { 20.0f, 20.0f })
    {
        // The release carries no button flag, since the button is already up.
        slider.mouseUp (makeEvent (slider, mods, at, { 20.0f, 20.0f }, true));
    }

    TdSlider slider;
    const juce::ModifierKeys none {};
    const juce::ModifierKeys alt { juce::ModifierKeys::altModifier };
};

TEST_F (TdSliderTest, IsAVerticallyDraggedKnobWithoutTextBox)
{
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_FALSE (slider.getVelocityBasedMode());
    EXPECT_EQ (slider.getVelocityModeIsSwappable(), true);
    EXPECT_EQ (slider.getResetModifierMask(), juce::ModifierKeys::altModifier);
}

TEST_F (TdSliderTest, ResetModifierIsAltWhateverTheHostFormat)
{
    // The Command key of other platforms is Ctrl here: it must not reset.
    press (juce::ModifierKeys (juce::ModifierKeys::commandModifier));
    release (none);
    EXPECT_DOUBLE_EQ (slider.getValue(), 5.0);

    press (alt);
    EXPECT_TRUE (slider.isResetModifierDown());
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.0);
    release (alt);
    EXPECT_FALSE (slider.isResetModifierDown());
}

TEST_F (TdSliderTest, AltHeldDuringADragKeepsZeroAndReleasingItLetsTheDragGoOn)
{
    press (none);
    drag (none, { 20.0f, 10.0f });
    const auto dragged = slider.getValue();
    EXPECT_GT (dragged, 5.0);

    // Calls the handler by hand, as a key change in the middle of a drag would.
    slider.modifierKeysChanged (alt);
    drag (alt, { 20.0f, 5.0f });
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.0);

    slider.modifierKeysChanged (none);
    EXPECT_FALSE (slider.isResetModifierDown());
    // y -30 lies above the earlier y 10, so if the drag goes on, the value passes the one reached
    // before Alt.
    drag (none, { 20.0f, -30.0f });
    EXPECT_GT (slider.getValue(), dragged);
    release (none);
}

TEST_F (TdSliderTest, AltWheelTurnResetsToZero)
{
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.5f;
    slider.mouseWheelMove (makeEvent (slider, alt, { 20.0f, 20.0f }, { 20.0f, 20.0f }, false), wheel);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.0);
}

TEST_F (TdSliderTest, ResetTakesTheDoubleClickReturnValueConstrainedToTheRange)
{
    // 30 lies beyond the top of the range (10), so the reset clamps it to 10.
    slider.setDoubleClickReturnValue (false, 30.0);
    press (alt);
    EXPECT_DOUBLE_EQ (slider.getValue(), 10.0);
    release (none);
}

TEST_F (TdSliderTest, DoubleClickChangesNothing)
{
    slider.setDoubleClickReturnValue (true, 0.0);
    slider.mouseDoubleClick (makeEvent (slider, none, { 20.0f, 20.0f }, { 20.0f, 20.0f }, false));
    EXPECT_DOUBLE_EQ (slider.getValue(), 5.0);
}

TEST_F (TdSliderTest, HintCallbackFollowsEnterAndExit)
{
    std::vector<bool> hints;
    slider.onHint = [&hints] (bool shown) { hints.push_back (shown); };
    const auto e = makeEvent (slider, none, { 20.0f, 20.0f }, { 20.0f, 20.0f }, false);
    slider.mouseEnter (e);
    slider.mouseExit (e);
    EXPECT_EQ (hints, (std::vector<bool> { true, false }));
}
} // namespace
