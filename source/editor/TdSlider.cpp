/*
 * Makes a rotary slider with no text box that is dragged vertically, where shift swaps velocity
 * mode and a double-click does nothing. While the reset modifier is held during a press, drag or
 * wheel move, every attempted value snaps to the double-click return value. It also tracks whether
 * a drag is open, so that unhooking at destruction still calls the drag-end callback once.
 */
#include "editor/TdSlider.h"

#include <utility>

TdSlider::TdSlider()
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setVelocityModeParameters (1.0, 1, 0.0, true, juce::ModifierKeys::shiftModifier);
}

TdSlider::~TdSlider()
{
    endDragAndUnhook();
}

void TdSlider::endDragAndUnhook()
{
    onDragStart = nullptr;
    onValueChange = nullptr;
    // onDragEnd is taken out before it runs, so it is cleared even when no drag is open and cannot
    // be called twice.
    const auto endDrag = std::exchange (onDragEnd, nullptr);

    // The end callback runs only when a drag started and has not yet stopped.
    if (std::exchange (dragOpen, false) && endDrag != nullptr)
        endDrag();
}

void TdSlider::startedDragging()
{
    dragOpen = true;
}

void TdSlider::stoppedDragging()
{
    dragOpen = false;
}

void TdSlider::latchResetModifier (const juce::ModifierKeys& mods) noexcept
{
    // Once set, the flag holds until the button goes up or the modifier is released.
    if (! resetModifierDown)
        resetModifierDown = (mods.getRawFlags() & resetModifierMask) != 0;
}

void TdSlider::mouseDown (const juce::MouseEvent& e)
{
    latchResetModifier (e.mods);
    juce::Slider::mouseDown (e);
}

void TdSlider::mouseDrag (const juce::MouseEvent& e)
{
    latchResetModifier (e.mods);
    juce::Slider::mouseDrag (e);
}

void TdSlider::mouseUp (const juce::MouseEvent& e)
{
    resetModifierDown = false;
    juce::Slider::mouseUp (e);
}

void TdSlider::mouseDoubleClick (const juce::MouseEvent&)
{
}

void TdSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    latchResetModifier (e.mods);
    juce::Slider::mouseWheelMove (e, wheel);
}

void TdSlider::modifierKeysChanged (const juce::ModifierKeys& mods)
{
    // Unlike the mouse handlers, which only ever set the flag, a key change both sets and clears
    // it.
    resetModifierDown = (mods.getRawFlags() & resetModifierMask) != 0;
    juce::Slider::modifierKeysChanged (mods);
}

double TdSlider::snapValue (double attemptedValue, juce::Slider::DragMode)
{
    // While the modifier is held, the attempted value is ignored entirely, so a drag or wheel move
    // lands on the reset value.
    return resetModifierDown ? getDoubleClickReturnValue() : attemptedValue;
}
