/*
 * Gives the base plot an empty curve and no points. initialise frees a bypassed plot's storage,
 * and otherwise takes its point count from ploterInit.
 */
#include "TdFilterSpectralPlot.h"

void TdFilterSpectralPlot::recalculateGraph (const juce::MemoryBlock&, const juce::MemoryBlock&) {}

int TdFilterSpectralPlot::ploterInit (double, int, juce::MemoryBlock&, juce::MemoryBlock&) { return 0; }

bool TdFilterSpectralPlot::initialise (double sampleRate, int fftSize)
{
    if (bypassed)
    {
        pointCount = 0;
        curve.reset();
        data.reset();
        return false;
    }

    pointCount = ploterInit (sampleRate, fftSize, curve, data);
    // Only a plot with an owner and a non-negative index reports that it needs recalculation.
    return owner != nullptr && index >= 0;
}
