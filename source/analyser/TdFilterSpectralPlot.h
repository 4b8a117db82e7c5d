#pragma once

#include <juce_core/juce_core.h>

class TdFftProcessor;

/** A per-layout hook for a curve of dB offsets added to that layout's spectrum.

    Made and initialised on the message thread; recalculateGraph runs on the "TD FFT thread".
    This program makes only bypassed plots, which add nothing.
*/
class TdFilterSpectralPlot
{
public:
    TdFilterSpectralPlot() = default;
    virtual ~TdFilterSpectralPlot() = default;

    /** Recomputes the curve from the working data; does nothing by default. */
    virtual void recalculateGraph (const juce::MemoryBlock& curveData, const juce::MemoryBlock& workingData);

    /** Prepares the curve for a sample rate and FFT size; returns its number of points. */
    virtual int ploterInit (double sampleRate, int fftSize, juce::MemoryBlock& curveData, juce::MemoryBlock& workingData);

    /** Bypassed plots set no points and free their storage; others ask ploterInit. Returns true
        when the owner must recalculate this plot on the analyser thread. */
    bool initialise (double sampleRate, int fftSize);

    TdFftProcessor* owner = nullptr;
    juce::MemoryBlock curve;
    juce::MemoryBlock data;
    std::int32_t pointCount = 0;
    std::int32_t index = -1;
    bool bypassed = true;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TdFilterSpectralPlot)
};

/** The plot this program makes for every layout: always bypassed, with no owner. */
class TdDummyFilterSpectralPlot final : public TdFilterSpectralPlot
{
public:
    TdDummyFilterSpectralPlot() { bypassed = true; }
};
