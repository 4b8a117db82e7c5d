/*
 * Fills the logo path in one colour. The transform is recomputed on each resize, fitting the
 * path's bounds centred in the component with their proportions kept.
 */
#include "editor/TdLogoComponent.h"

#include "editor/SolvanorLogo.h"

namespace
{
juce::AffineTransform fitCentred (const juce::Rectangle<float>& source, const juce::Rectangle<float>& destination)
{
    // An empty path or a zero-sized component leaves the identity transform.
    if (source.getWidth() <= 0.0f || source.getHeight() <= 0.0f || destination.getWidth() <= 0.0f
        || destination.getHeight() <= 0.0f)
        return {};

    return juce::RectanglePlacement (juce::RectanglePlacement::centred).getTransformToFit (source, destination);
}
} // namespace

TdLogoComponent::TdLogoComponent() : logoPath (makeSolvanorLogoPath())
{
}

TdLogoComponent::~TdLogoComponent() = default;

void TdLogoComponent::setFillColour (juce::Colour colour)
{
    fillColour = colour;
    repaint();
}

void TdLogoComponent::paint (juce::Graphics& g)
{
    if (logoPath.isEmpty())
        return;

    g.setColour (fillColour);
    g.fillPath (logoPath, pathTransform);
}

void TdLogoComponent::resized()
{
    // The transform is computed here once per resize, so paint only applies it.
    pathTransform = fitCentred (logoPath.getBounds(), getLocalBounds().toFloat());
    repaint();
}
