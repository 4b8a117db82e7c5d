#include "IOMeterPeak.h"

#include <cmath>

IOMeterPeak::IOMeterPeak (int type) : channelType (type)
{
}

IOMeterPeak::~IOMeterPeak() = default;

int IOMeterPeak::darkDiodes (float v, float perDb, int count) noexcept
{
    const auto lit = std::nearbyint (perDb * v); // the default rounding mode: halves to even
    return juce::jmin (count, juce::jmax (0, (int) -lit));
}

void IOMeterPeak::setValue (float newValue)
{
    // The unit sends its levels on every report: only a change is worth a repaint.
    if (newValue == value)
        return;

    value = newValue;
    repaint();
}

void IOMeterPeak::setRangeDb (float newRange)
{
    rangeDb = newRange;
    diodesPerDb = (float) numDiodes / rangeDb;
}

juce::Path IOMeterPeak::createDiode()
{
    diodeHeight = 5.0f;
    const auto w = (float) getWidth();
    const auto h = diodeHeight;
    juce::Path outline;

    switch (channelType)
    {
        case left:
            outline.startNewSubPath (w, 0.0f);
            outline.lineTo (0.0f, 0.0f);
            outline.lineTo (0.0f, h);
            outline.lineTo (w, h);
            break;

        case right:
            outline.startNewSubPath (0.0f, 0.0f);
            outline.lineTo (w, 0.0f);
            outline.lineTo (w, h);
            outline.lineTo (0.0f, h);
            break;

        case single:
            outline.addRectangle (0.0f, 0.0f, w, h);
            break;

        default:
            return {};
    }

    // The bars' outlines are left open at their square end so that only the far corners get rounded; the
    // renderer fills only closed shapes, so close them after rounding.
    auto rounded = outline.createPathWithRoundedCorners (2.5f);
    rounded.closeSubPath();
    return rounded;
}

void IOMeterPeak::layOutDiodes()
{
    diodePitch = laidOutPitch;
    numDiodes = (int) ((float) getHeight() / laidOutPitch);
    diodesPerDb = (float) numDiodes / rangeDb;
    diode = createDiode();
}

void IOMeterPeak::resized()
{
    layOutDiodes();
    repaint();
}

void IOMeterPeak::paint (juce::Graphics& g)
{
    const auto offset = (int) ((float) getNumDarkDiodes() * diodePitch);
    g.setColour (juce::Colours::white);
    g.fillPath (diode, juce::AffineTransform::translation (0.0f, (float) offset));
}
