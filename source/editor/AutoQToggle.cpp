/*
 * Draws the toggle as two gear paths, which resized shapes and places and paintButton only fills.
 * Hover raises the alpha from 0.7 to 1. While the toggle is off, that alpha is halved and each
 * gear shifts apartOffset outwards. The engaged flag picks the section colour over the label
 * colour.
 */
#include "AutoQToggle.h"

#include "GearOutlines.h"
#include "lookandfeel/GuiColours.h"

AutoQToggle::AutoQToggle (const juce::String& name)
    : juce::ToggleButton (name)
{
}

AutoQToggle::~AutoQToggle() = default;

void AutoQToggle::mouseEnter (const juce::MouseEvent&)
{
    alpha = 1.0f;
    setState (juce::Button::buttonOver);
}

void AutoQToggle::mouseExit (const juce::MouseEvent&)
{
    alpha = 0.7f;
    setState (juce::Button::buttonNormal);
}

void AutoQToggle::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // These are fresh copies on each call, because the transforms below are applied in place and
    // would otherwise pile up.
    bigGear = GearOutlines::bigGear();
    smallGear = GearOutlines::smallGear();

    // For a 27-pixel-wide button, s is 10: the big gear fits a 10-pixel square, and the small one
    // a 7.41-pixel square at (8.70, 4.67).
    const float s = w / 2.7f;
    bigGear.applyTransform (bigGear.getTransformToScaleToFit (0.0f, 0.0f, s, s, true)
                                .rotated (0.06f, s * 0.5f, s * 0.5f));

    const float t = s / 1.35f;
    const juce::Rectangle<float> smallSquare (s / 1.15f, s / 2.14f, t, t);
    smallGear.applyTransform (smallGear.getTransformToScaleToFit (smallSquare, true)
                                  .rotated (0.14f, smallSquare.getCentreX(), smallSquare.getCentreY()));

    // Centre the pair: from the big gear's top-left to the small gear's bottom-right.
    const auto big = bigGear.getBounds();
    const auto small = smallGear.getBounds();
    const auto shift = juce::AffineTransform::translation ((w - (small.getRight() - big.getX())) * 0.5f,
                                                           (h - (small.getBottom() - big.getY())) * 0.5f);
    bigGear.applyTransform (shift);
    smallGear.applyTransform (shift);
}

void AutoQToggle::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto base = engaged ? colour : GuiColours::labelColour;

    if (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown)
    {
        // An alpha of 0x4c is about 30% opacity, laid under the gears while the button is hovered
        // or pressed.
        g.setColour (base.withAlpha ((juce::uint8) 0x4c));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), (float) juce::jmin (getWidth(), getHeight()) / 6.0f);
    }

    const bool on = getToggleState();
    g.setColour (base.withAlpha (alpha * (on ? 1.0f : 0.5f)));
    g.fillPath (bigGear, juce::AffineTransform::translation (on ? 0.0f : -apartOffset, 0.0f));
    g.fillPath (smallGear, juce::AffineTransform::translation (on ? 0.0f : apartOffset, 0.0f));
}
