#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <functional>

namespace solvanor::test
{
/** Values of "EQ MODE". */
namespace eqModes
{
enum EqMode
{
    stereo = 0,
    midSide = 1,
    dualMono = 2
};
} // namespace eqModes

/** Signal helpers for the audition tests: sines fed block by block through a
    processing callback, and measurements of what comes out. */
struct AuditionSignals
{
    /** Fills one channel with a sine of the given amplitude, continuing at phase index start. */
    static void fillSine (float* samples, int numSamples, double hz, double sampleRate, double amplitude, long start)
    {
        for (int i = 0; i < numSamples; ++i)
            samples[i] = static_cast<float> (amplitude * std::sin (juce::MathConstants<double>::twoPi * hz * (double) (start + i) / sampleRate));
    }

    /** Runs totalSamples of a sine (the same on every channel) through process in blocks and
        calls observe on each processed block; returns nothing. */
    static void runSine (int numChannels, long totalSamples, int blockSize, double hz, double sampleRate, double amplitude,
                         const std::function<void (juce::AudioBuffer<float>&, long)>& process,
                         const std::function<void (const juce::AudioBuffer<float>&, long)>& observe)
    {
        juce::AudioBuffer<float> block (numChannels, blockSize);

        for (long start = 0; start < totalSamples; start += blockSize)
        {
            const auto n = (int) juce::jmin ((long) blockSize, totalSamples - start);
            block.setSize (numChannels, n, false, false, true);

            for (int ch = 0; ch < numChannels; ++ch)
                fillSine (block.getWritePointer (ch), n, hz, sampleRate, amplitude, start);

            process (block, start);
            observe (block, start);
        }
    }

    /** Level in dB, relative to the input sine, of channel `channel` over the last quarter of a
        one-second run (long enough for every ramp and filter transient to have settled). */
    static double levelDb (int numChannels, int channel, double hz, double sampleRate,
                           const std::function<void (juce::AudioBuffer<float>&, long)>& process)
    {
        const auto total = (long) sampleRate;
        const auto measureFrom = total - total / 4;
        double sumSquares = 0.0;
        long count = 0;

        runSine (numChannels, total, 256, hz, sampleRate, 0.5, process, [&] (const juce::AudioBuffer<float>& block, long start)
        {
            const auto* samples = block.getReadPointer (channel);

            for (int i = 0; i < block.getNumSamples(); ++i)
                if (start + i >= measureFrom)
                {
                    sumSquares += (double) samples[i] * samples[i];
                    ++count;
                }
        });

        const auto rms = std::sqrt (sumSquares / (double) count);
        return juce::Decibels::gainToDecibels (rms / (0.5 / std::sqrt (2.0)), -300.0);
    }

    /** Follows the largest step between neighbouring samples of any channel, across blocks. */
    struct StepMeter
    {
        void observe (const juce::AudioBuffer<float>& block, long start)
        {
            for (int ch = 0; ch < juce::jmin (block.getNumChannels(), 2); ++ch)
                for (int i = 0; i < block.getNumSamples(); ++i)
                {
                    if (start + i > 0)
                        largest = juce::jmax (largest, (double) std::abs (block.getSample (ch, i) - last[ch]));

                    last[ch] = block.getSample (ch, i);
                }
        }

        double largest = 0.0;
        float last[2] {};
    };

    /** The largest step between neighbouring samples of a sine of this frequency and amplitude. */
    static double sineStep (double hz, double sampleRate, double amplitude)
    {
        return 2.0 * amplitude * std::sin (juce::MathConstants<double>::pi * hz / sampleRate);
    }
};
} // namespace solvanor::test
