/*
 * Asks the renderer for a new face image at each resize and paints it at half scale, at full
 * opacity when on and dimmed when off.
 */
#include "SveFftShapeButton.h"

void SveFftShapeButton::resized()
{
    if (shapeRenderer)
        shapeRenderer (shapeImage, getWidth(), getHeight(), textColour);
}

void SveFftShapeButton::paintButton (juce::Graphics& g, bool, bool)
{
    g.setOpacity (getToggleState() ? 1.0f : 0.4f);

    if (shapeImage.isValid())
        g.drawImageTransformed (shapeImage, juce::AffineTransform::scale (0.5f));
}
