/*
 * Lays out the logo, the title and the optional edition line from top to bottom, sizing each from
 * the component's width. Each item's top depends on the one above it: the title follows the logo's
 * bottom and the edition line follows the title's bottom. For that reason resized must place them
 * in this order. enableCalverinLabel creates or destroys the edition line and lays everything out
 * again once the component has a size.
 */
#include "editor/PluginSignature.h"

#include "lookandfeel/HeaderColours.h"
#include "lookandfeel/Sve_GUI.h"
#include "lookandfeel/SveLafHelpers.h"

#include <cmath>

PluginSignature::PluginSignature()
{
    logo.setFillColour (HeaderColours::logoColour);
    addAndMakeVisible (logo);
    addAndMakeVisible (title);
}

PluginSignature::~PluginSignature() = default;

void PluginSignature::enableCalverinLabel (bool enable)
{
    if (enable && editionLabel == nullptr)
    {
        // Created only when absent, so a second enable adds no duplicate.
        editionLabel = std::make_unique<PluginName> ("Calverin Edition");
        addAndMakeVisible (*editionLabel);
    }
    else if (! enable && editionLabel != nullptr)
    {
        removeChildComponent (editionLabel.get());
        editionLabel.reset();
    }

    // Without a size the layout waits for the first resized call.
    if (getWidth() >= 1 && getHeight() >= 1)
        resized();
}

// Draws nothing itself; the children paint the logo and the text.
void PluginSignature::paint (juce::Graphics&)
{
}

void PluginSignature::resized()
{
    const int W = getWidth();

    // The logo takes 82 % of the width and as much height as its aspect ratio needs.
    const int w1 = SveLafHelpers::roundEven (W * 0.82);
    const auto source = logo.getLogoPath().getBounds();
    // The box is ten times taller than it is wide, so the width always limits the fit. For
    // example, a 200 × 50 logo path in a 164-wide box fits as 164 × 41.
    const juce::Rectangle<float> box (0.0f, 0.0f, (float) w1, 10.0f * (float) w1);
    auto fitted = source;

    if (source.getWidth() > 0.0f && source.getHeight() > 0.0f && box.getWidth() > 0.0f && box.getHeight() > 0.0f)
        fitted = source.transformedBy (juce::RectanglePlacement (juce::RectanglePlacement::centred).getTransformToFit (source, box));

    // Rounded up so the logo's bounds never clip the fitted path.
    const int hL = (int) std::ceil (fitted.getHeight());
    // Centred horizontally and five pixels below the top.
    logo.setBounds (SveLafHelpers::roundEven ((W - w1) * 0.5), 5, w1, hL);

    const int hN = SveLafHelpers::roundEven (W * 0.1);
    auto titleFont = Sve_GUI::td_latoBoltFont().withHeight ((float) hN * 0.67f);
    titleFont.setExtraKerningFactor (0.2112f);
    title.setFont (titleFont);
    // The gap above the title scales with the logo's bottom, 12 % of it.
    title.setBounds (0, SveLafHelpers::roundEven (logo.getBottom() * 1.12), W, hN);

    if (editionLabel != nullptr)
    {
        const int hE = SveLafHelpers::roundEven (W * 0.1);
        auto editionFont = Sve_GUI::td_latoItalicBoldFont().withHeight ((float) hE * 0.65f);
        editionFont.setExtraKerningFactor (0.46f);
        editionLabel->setFont (editionFont);
        // Placed at 96 % of the title's bottom, so its box starts slightly inside the title's box.
        editionLabel->setBounds (0, SveLafHelpers::roundEven (title.getBottom() * 0.96), W, hE);
    }
}
