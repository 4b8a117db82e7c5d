/*
 * Clicking a clickable scale label sets its owning knob to the label's value.
 */
#include "SveFftSliderLabel.h"

#include "SveFftSlider.h"

void SveFftSliderLabel::mouseDown (const juce::MouseEvent&)
{
    if (owner != nullptr && clickable)
        owner->setValue (value, juce::sendNotificationSync);
}
