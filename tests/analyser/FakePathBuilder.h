#pragma once

#include "analyser/TdFftPathBuilder.h"

#include <vector>

/** A path builder that records what the engine asks of it. Message thread, like the real one. */
class FakePathBuilder final : public TdFftPathBuilder
{
public:
    static constexpr TdFftPathBuilder::ChartRows viewRows { 0.0f, 379.0f, 399.0f, -90.0f, 0.0f };

    FakePathBuilder() { setChartRows (viewRows); }

    void prepareToDraw (int rate, int size, int curves) override
    {
        ++prepareCalls;
        sampleRate = rate;
        fftSize = size;
        curveEnabled.resize (size_t (curves), false);
    }

    int getNumCurveFlags() const noexcept override { return int (curveEnabled.size()); }
    void setCurveEnabled (int curve, bool enabled) override { curveEnabled[size_t (curve)] = enabled; }

    void drawSpectra (const std::vector<juce::AudioBuffer<float>>& guiSet) override
    {
        newSpectrum = lastSet != nullptr && lastSet != &guiSet;
        spectra += newSpectrum ? 1 : 0;
        lastSet = &guiSet;
        ++frames;
    }

    /** Level in dB of a bin of curve k in the set drawn last. */
    float levelAt (int curve, int bin) const
    {
        const auto y = lastSet->at (size_t (curve)).getSample (0, bin);
        return viewRows.minDb + (viewRows.top + viewRows.height - y) * (viewRows.maxDb - viewRows.minDb) / viewRows.height;
    }

    /** True when every row of curve k (one per bin below half the FFT size) lies on the floor. */
    bool isEmpty (int curve) const
    {
        const auto& buffer = lastSet->at (size_t (curve));
        for (int i = 0; i < buffer.getNumSamples() / 4; ++i)
            if (buffer.getSample (0, i) != viewRows.bottom)
                return false;
        return true;
    }

    int prepareCalls = 0, sampleRate = 0, fftSize = 0, frames = 0, spectra = 0;
    bool newSpectrum = false;
    std::vector<bool> curveEnabled;
    const std::vector<juce::AudioBuffer<float>>* lastSet = nullptr;
};
