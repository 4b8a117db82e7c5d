/*
 * Header text toggle that takes its colour from HeaderColours and can shift its text sideways by a
 * callback that depends on the display's physical pixel scale.
 */
#include "HeaderButton.h"

#include "lookandfeel/HeaderColours.h"
#include "lookandfeel/Sve_GUI.h"

HeaderButton::HeaderButton (const juce::String& text) : juce::Button (text)
{
    setClickingTogglesState (true);
}

HeaderButton::~HeaderButton() = default;

void HeaderButton::resized()
{
    // The font is set on every resize, so it is ready before the first paint.
    font = Sve_GUI::td_latoFont().withHeight (17.5f);
}

void HeaderButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    HeaderColours::setButtonColour (this, g, isHighlighted, isDown);
    g.setFont (font);

    // The text is translated only when a callback exists and gives a non-zero shift; otherwise it
    // stays centred.
    if (textShift != nullptr)
        if (const auto shift = textShift (g.getInternalContext().getPhysicalPixelScaleFactor()); shift != 0.0f)
            g.addTransform (juce::AffineTransform::translation (shift, 0.0f));

    g.drawFittedText (getButtonText(), getLocalBounds(), juce::Justification::centred, 1);
}
