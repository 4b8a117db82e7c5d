#include "TdFftChannelRouting.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

int TdFftChannelRouting::layoutClassOf (const TdFftBufferSetLayout& layouts) noexcept
{
    bool mono = false, stereo = false, other = false;

    for (const auto& layout : layouts.layouts)
    {
        if (layout.numChannels == 1)
            mono = true;
        else if (layout.numChannels == 2)
            stereo = true;
        else
            other = true;
    }

    if (other || ! (mono || stereo))
        return 3;

    if (mono && stereo)
        return 2;

    return mono ? 0 : 1;
}

TdFftChannelRouting::Signal TdFftChannelRouting::signalFor (int mode, int layoutClass, int numChannels) noexcept
{
    if (! isValidMode (mode))
        return Signal::nothing;

    // All-mono and all-stereo lists know their count without asking the record.
    const auto n = layoutClass == 0 ? 1 : (layoutClass == 1 ? 2 : numChannels);

    if (n < 1)
        return Signal::nothing;

    switch (mode)
    {
        case 0:  return n == 1 ? Signal::first : Signal::loudest;
        case 1:  return Signal::first;
        case 2:  return n == 1 ? Signal::first : Signal::second;
        case 3:  return n == 1 ? Signal::first : Signal::sum;
        default: return n == 1 ? Signal::empty : Signal::difference;
    }
}

void TdFftChannelRouting::fillEmpty (juce::AudioBuffer<float>& gui, int fftSize, float floorRow) noexcept
{
    if (gui.getNumChannels() > 0)
        juce::FloatVectorOperations::fill (gui.getWritePointer (0), floorRow, juce::jmin (fftSize / 2, gui.getNumSamples()));
}

void TdFftChannelRouting::route (juce::AudioBuffer<float>& gui, const juce::AudioBuffer<float>& analysis,
                                 Signal signal, const Context& context) noexcept
{
    gui.clear();

    if (gui.getNumChannels() == 0)
        return;

    gui.getWritePointer (0); // written from here on: no longer marked clear

    const auto fftSize = gui.getNumSamples() / 2;
    const auto numSamples = juce::jmin (analysis.getNumSamples(), fftSize);
    const auto channels = juce::jmin (gui.getNumChannels(), analysis.getNumChannels());
    const auto single = numSamples > 0 ? 2.0f / float (numSamples) : 0.0f;   // one channel: x 2 / S
    const auto pair = numSamples > 0 ? 1.0f / float (numSamples) : 0.0f;     // sum or difference: x 1 / S

    auto chain = [&] (int outChannel, int a, int b, float sign, float gain)
    {
        runChain (gui.getWritePointer (outChannel), analysis.getReadPointer (a),
                  b >= 0 ? analysis.getReadPointer (b) : nullptr, sign, gain, numSamples, context);
    };

    switch (signal)
    {
        case Signal::nothing:
            break;

        case Signal::empty:
            fillEmpty (gui, fftSize, context.rows.bottom);
            break;

        case Signal::first:
            if (channels >= 1)
                chain (0, 0, -1, 1.0f, single);
            break;

        case Signal::second:
            if (channels >= 2)
                chain (0, 1, -1, 1.0f, single);
            break;

        case Signal::sum:
            if (channels >= 2)
                chain (0, 0, 1, 1.0f, pair);
            break;

        case Signal::difference:
            if (channels >= 2)
                chain (0, 0, 1, -1.0f, pair);
            break;

        case Signal::loudest:
            for (int c = 0; c < channels; ++c)
                chain (c, c, -1, 1.0f, single);

            // The smallest row is the loudest level; rows are floored already, so no NaN is left.
            for (int c = 1; c < channels; ++c)
                juce::FloatVectorOperations::min (gui.getWritePointer (0), gui.getReadPointer (0), gui.getReadPointer (c), fftSize / 2);
            break;
    }
}

bool TdFftChannelRouting::isSilent (const float* data, int numSamples) noexcept
{
    // Bits of every sample but their signs, gathered without a branch: zero only when all are.
    uint32_t bits = 0;

    for (int i = 0; i < numSamples; ++i)
    {
        uint32_t sample;
        std::memcpy (&sample, data + i, sizeof sample);
        bits |= sample & 0x7fffffffu;
    }

    return bits == 0;
}

void TdFftChannelRouting::runChain (float* out, const float* a, const float* b, float sign, float gain,
                                    int numSamples, const Context& context) noexcept
{
    const auto fftSize = context.fft != nullptr ? context.fft->getSize() : 0;

    if (fftSize == 0)
        return;

    if (b == nullptr)
    {
        juce::FloatVectorOperations::multiply (out, a, gain, numSamples);
    }
    else
    {
        if (sign > 0.0f)
            juce::FloatVectorOperations::add (out, a, b, numSamples);
        else
            juce::FloatVectorOperations::subtract (out, a, b, numSamples);

        juce::FloatVectorOperations::multiply (out, gain, numSamples);
    }

    if (context.window != nullptr)
        juce::FloatVectorOperations::multiply (out, context.window, juce::jmin (context.windowSize, fftSize));

    // Digital silence has a spectrum of zeros: a silent track costs no transform.
    if (fftSize > 1 && ! isSilent (out, fftSize))
        context.fft->performFrequencyOnlyForwardTransform (out, true); // only bins below N / 2 are read

    levelsToRows (out, fftSize / 2, context);
}

float TdFftChannelRouting::floorMagnitude (const TdFftPathBuilder::ChartRows& rows, float floorRow, float scale, float base,
                                           const float* plotCurve, int plotPoints, int numBins) noexcept
{
    // Rows grow downwards as levels fall; far-off rows make the margin below meaningless.
    if (! (scale < 0.0f) || ! (std::abs (base) < 1.0e6f) || ! (std::abs (floorRow) < 1.0e6f))
        return 0.0f;

    auto highestPlot = plotPoints < numBins ? 0.0f : -std::numeric_limits<float>::infinity();

    if (plotPoints > 0)
        highestPlot = juce::jmax (highestPlot, juce::FloatVectorOperations::findMaximum (plotCurve, plotPoints));

    // The level whose row is a pixel below the floor, less the highest plot offset and 6 dB: a
    // margin far beyond the rounding of the exact steps, which would floor any such magnitude.
    const auto limitDb = rows.minDb + (floorRow + 1.0f - base) / scale - highestPlot - 6.0f;
    const auto limit = std::pow (10.0f, limitDb / 20.0f);

    // Below the smallest magnitude the exact steps take a fixed level of their own.
    return std::isfinite (limit) && limit > 1.0e-30f ? limit : 0.0f;
}

void TdFftChannelRouting::levelsToRows (float* data, int numBins, const Context& context) noexcept
{
    const auto& rows = context.rows;
    const auto base = rows.top + rows.height;
    const auto floorRow = std::isfinite (rows.bottom) ? rows.bottom : (std::isfinite (base) ? base : 0.0f);
    const auto range = rows.maxDb - rows.minDb;

    // A level range that is empty or not finite (a damaged zoom) maps nothing: the empty spectrum.
    if (! (range > 0.0f) || ! std::isfinite (range) || ! std::isfinite (base) || ! std::isfinite (rows.height))
    {
        juce::FloatVectorOperations::fill (data, floorRow, numBins);
        return;
    }

    const auto scale = -rows.height / range;
    // Levels far above the top still land on a finite row, so nothing downstream meets infinity.
    const auto ceilingRow = rows.top - 100.0f * juce::jmax (1.0f, std::abs (rows.height));
    const auto plotPoints = context.plotCurve != nullptr ? juce::jmin (context.plotPoints, numBins) : 0;

    // Silence reaches the floor from any magnitude this small (-740 dB), and log10 of a true zero
    // takes the C library's slow error path for every bin of every silent window.
    constexpr float smallest = 1.0e-37f;
    const auto silentLevel = 20.0f * std::log10 (smallest);
    const auto floorValue = floorRow > ceilingRow ? floorRow : ceilingRow;
    const auto belowFloor = floorMagnitude (rows, floorRow, scale, base, context.plotCurve, plotPoints, numBins);

    for (int i = 0; i < numBins; ++i)
    {
        // Most bins of a tone's spectrum lie far below the floor: one comparison finds them.
        if (data[i] < belowFloor)
        {
            data[i] = floorValue;
            continue;
        }

        auto level = data[i] > smallest ? 20.0f * std::log10 (data[i]) : silentLevel;

        if (i < plotPoints)
            level += context.plotCurve[i];

        const auto y = (level - rows.minDb) * scale + base;
        const auto floored = y < floorRow ? y : floorRow;   // silence and NaN (taken as silence above) fall to the floor
        data[i] = floored > ceilingRow ? floored : ceilingRow;
    }
}
