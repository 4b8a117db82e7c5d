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

    for (int i = 0; i < numDiodes; ++i)
    {
        diodes.push_back (diode);
        diodes.back().applyTransform (juce::AffineTransform::translation (0.0f, (float) i * laidOutPitch));
    }

    litGradient = juce::ColourGradient (topColour, 0.0f, 0.0f, bottomColour, 0.0f, (float) getHeight(), false);
    repaint();
}

void IOMeter::paint (juce::Graphics& g)
{
    g.fillAll (GuiColours::backgroundColour);

    const auto dark = (size_t) juce::jmin (getNumDarkDiodes(), (int) diodes.size());
    g.setColour (darkDiodeColour);

    for (size_t i = 0; i < dark; ++i)
        g.fillPath (diodes[i]);

    g.setGradientFill (litGradient);

    for (size_t i = dark; i < diodes.size(); ++i)
        g.fillPath (diodes[i]);
}
