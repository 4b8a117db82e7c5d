#pragma once

// Stand-in for the audition filters until they land: the same seams, doing nothing, so that the
// audio block passes every sample through unchanged.

#include "params/TdParamsManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** The per-channel audition filter set (stand-in: processes no channel). Audio thread. */
template <typename SampleType>
class SVE_DspEq
{
public:
    explicit SVE_DspEq (juce::AudioProcessor& p) : processor (p) {}

    void prepare (double /*sampleRate*/, int /*blockSize*/, int channels) { numChannels = channels; }

    void processChannel (juce::AudioBuffer<SampleType>&, int) noexcept {}

    int numChannels = -1;

private:
    juce::AudioProcessor& processor;
};

/** The audition filter manager (stand-in: registers nothing, routing mode always 0). */
class SVE_DspEqManager
{
public:
    SVE_DspEqManager (TdParamsManager& manager, juce::AudioProcessor& processor)
        : paramsManager (&manager), dspEq (processor) {}

    void addAllParamListeners() {}
    void removeAllParamListeners() {}

    TdParamsManager* paramsManager;
    SVE_DspEq<float> dspEq;
    std::atomic<int> routingMode { 0 };
};
