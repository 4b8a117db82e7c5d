#pragma once

#include "TdFftBufferSetLayout.h"
#include "TdFftPathBuilder.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

/** The analysis proper: how the channels of a layout are combined into the one signal its curve
    shows (by routing mode and layout class), and the chain that turns that signal into chart rows:
    scale, window, magnitude spectrum, decibels, the layout's plot curve, rows, floor.

    Routing modes: 0 loudest channel, 1 first, 2 second, 3 mid (half the sum), 4 side (half the
    difference). Layout classes: 0 all mono, 1 all stereo, 2 mono and stereo, 3 anything else.

    Pure functions over buffers; the engine calls route on the "TD FFT thread". Never allocates.
*/
class TdFftChannelRouting
{
public:
    /** What feeds a layout's curve. */
    enum class Signal
    {
        nothing,      ///< the cleared buffer stays as it is
        empty,        ///< every bin at the floor row, no transform
        first,        ///< channel 0
        second,       ///< channel 1
        sum,          ///< channels 0 + 1
        difference,   ///< channels 0 - 1
        loudest       ///< every channel, then the loudest per bin
    };

    static constexpr int numModes = 5;

    static bool isValidMode (int mode) noexcept { return juce::isPositiveAndBelow (mode, numModes); }

    /** The channel-count class of a layout list. */
    static int layoutClassOf (const TdFftBufferSetLayout& layouts) noexcept;

    /** The one selector of every variant: the signal of a layout with numChannels channels for a
        mode and a layout class. Classes 0 and 1 fix the channel count (1 and 2); classes 2 and 3
        look at it. An invalid mode gives nothing. */
    static Signal signalFor (int mode, int layoutClass, int numChannels) noexcept;

    /** What one spectrum reads besides the samples: the transform, the window and the rows. */
    struct Context
    {
        const juce::dsp::FFT* fft = nullptr;
        const float* window = nullptr;
        int windowSize = 0;
        TdFftPathBuilder::ChartRows rows;
        const float* plotCurve = nullptr;   ///< dB offsets added to the first plotPoints bins
        int plotPoints = 0;
    };

    /** Writes the rows of one layout: clears gui (twice the FFT size per channel), forms the signal
        from analysis and runs the chain. Channel 0 then holds one row per bin below N / 2. */
    static void route (juce::AudioBuffer<float>& gui, const juce::AudioBuffer<float>& analysis,
                       Signal signal, const Context& context) noexcept;

    /** Fills bins 0 .. N / 2 - 1 of channel 0 with the floor row. */
    static void fillEmpty (juce::AudioBuffer<float>& gui, int fftSize, float floorRow) noexcept;

    /** Turns magnitudes into chart rows in place: their level in dB (plus the plot's offsets) on
        the chart's scale, no lower than the floor row and never infinite. */
    static void levelsToRows (float* data, int numBins, const Context& context) noexcept;

private:
    static void runChain (float* out, const float* a, const float* b, float sign, float gain,
                          int numSamples, const Context& context) noexcept;

    /** A magnitude below which every bin's row is the floor, or 0 when no such bound is safe. */
    static float floorMagnitude (const TdFftPathBuilder::ChartRows& rows, float floorRow, float scale, float base,
                                 const float* plotCurve, int plotPoints, int numBins) noexcept;
    static bool isSilent (const float* data, int numSamples) noexcept;
};
