/*
 * Paints a level bar as a column of copies of the base's diode outline, each shifted down one
 * pitch. Those above the level are dark and the rest are filled from a gradient that spans the
 * full height. resized rebuilds the copies, their fill caches and the gradient, so paint depends
 * on it having run.
 */
#include "IOMeter.h"

#include "lookandfeel/GuiColours.h"

IOMeter::IOMeter (int type) : IOMeterPeak (type)
{
    setOpaque (true);
}

IOMeter::~IOMeter() = default;

void IOMeter::resized()
{
    layOutDiodes();

    diodes.clear();
    diodes.reserve ((size_t) juce::jmax (0, numDiodes));

    // A height of 338 gives 56 diodes (338 / 6, truncated), the last one at y = 330.
    for (int i = 0; i < numDiodes; ++i)
    {
        diodes.push_back (diode);
        diodes.back().applyTransform (juce::AffineTransform::translation (0.0f, (float) i * laidOutPitch));
    }

    diodeFills.resize (diodes.size());

    for (auto& fill : diodeFills)
        if (fill == nullptr)
            fill = std::make_unique<CachedPathFill>();

    litGradient = juce::ColourGradient (topColour, 0.0f, 0.0f, bottomColour, 0.0f, (float) getHeight(), false);
    repaint();
}

void IOMeter::paint (juce::Graphics& g)
{
    g.fillAll (GuiColours::backgroundColour);

    // The clamp keeps the dark count within the diodes that were actually built.
    const auto dark = (size_t) juce::jmin (getNumDarkDiodes(), (int) diodes.size());
    g.setColour (darkDiodeColour);

    for (size_t i = 0; i < dark; ++i)
        diodeFills[i]->fill (g, diodes[i], getLocalBounds());

    g.setGradientFill (litGradient);

    for (size_t i = dark; i < diodes.size(); ++i)
        diodeFills[i]->fill (g, diodes[i], getLocalBounds());
}
