/*
 * Tests for the routing from two-channel analysis buffers to chart rows: which signal a display
 * mode picks for a layout, how a sine's magnitude lands on its row, how channels combine, what
 * happens on damaged or degenerate input, and whether the largest transform allocates. The
 * Spectrum helper owns an FFT, a normalised Blackman-Harris window and the analysis and GUI
 * buffers. It calls the router's static route with a fresh context each time and reads back
 * channel 0 of the GUI buffer as rows, one per bin below half the FFT size.
 */
#include "analyser/TdFftChannelRouting.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
using Signal = TdFftChannelRouting::Signal;

// The view's chart: 379 rows for -90 .. 0 dB, floor 20 rows below.
constexpr TdFftPathBuilder::ChartRows viewRows { 0.0f, 379.0f, 399.0f, -90.0f, 0.0f };

// Inverts the router's dB-to-row mapping for the view. For example, row 25.35 gives -90 + (379 -
// 25.35) * 90 / 379 = -6.02 dB, and row 379 gives -90 dB.
float levelOfRow (float y, const TdFftPathBuilder::ChartRows& rows = viewRows)
{
    return rows.minDb + (rows.top + rows.height - y) * (rows.maxDb - rows.minDb) / rows.height;
}

/** One spectrum of a layout, with the transform and the normalised window the engine makes. */
struct Spectrum
{
    // The window is scaled so its samples sum to n, a mean of 1, so the window adds no gain of its
    // own. The analysis buffer is cleared so that a channel no sine is written to stays silent.
    // The GUI buffer holds 2 n samples per channel.
    explicit Spectrum (int order, int channels = 2)
        : fft (order), n (1 << order), analysis (channels, n), gui (channels, 2 * n), window (size_t (n))
    {
        using Window = juce::dsp::WindowingFunction<float>;
        Window::fillWindowingTables (window.data(), size_t (n), Window::blackmanHarris, false);
        float sum = 0.0f;
        for (auto w : window)
            sum += w;
        for (auto& w : window)
            w *= float (n) / sum;
        analysis.clear();
    }

    // A whole-number bin gives whole cycles over the n samples. Its energy then falls on that bin
    // and the window's main lobe around it.
    void sine (int channel, double bin, double amplitude)
    {
        for (int i = 0; i < n; ++i)
            analysis.setSample (channel, i, float (amplitude * std::sin (juce::MathConstants<double>::twoPi * bin * i / n)));
    }

    // Returns channel 0 of the GUI buffer, which holds the routed rows. Each call overwrites that
    // buffer, so pointers from earlier calls then show the newer rows. The tests copy out any rows
    // they still need.
    const float* route (Signal signal, TdFftPathBuilder::ChartRows rows = viewRows)
    {
        TdFftChannelRouting::Context context;
        context.fft = &fft;
        context.window = window.data();
        context.windowSize = n;
        context.rows = rows;
        TdFftChannelRouting::route (gui, analysis, signal, context);
        return gui.getReadPointer (0);
    }

    juce::dsp::FFT fft;
    int n;
    juce::AudioBuffer<float> analysis, gui;
    std::vector<float> window;
};
} // namespace

// Class 0 is all mono layouts and class 1 all stereo. Class 2 mixes mono and stereo. Class 3 is
// anything else: no layouts, a zero, negative or more-than-two channel count.
TEST (FftChannelRouting, LayoutClassByChannelCounts)
{
    const struct { std::vector<int> counts; int layoutClass; } cases[] = {
        { { 1 }, 0 }, { { 1, 1 }, 0 }, { { 2, 2 }, 1 }, { { 2 }, 1 }, { { 1, 2 }, 2 }, { { 2, 1, 2 }, 2 },
        { {}, 3 }, { { 2, 0 }, 3 }, { { 2, 6 }, 3 }, { { 1, 3 }, 3 }, { { -1 }, 3 },
    };

    for (const auto& c : cases)
    {
        TdFftBufferSetLayout layout;
        for (auto count : c.counts)
            layout.appendLayout (true, count, true);

        SCOPED_TRACE (::testing::PrintToString (c.counts));
        EXPECT_EQ (TdFftChannelRouting::layoutClassOf (layout), c.layoutClass);
    }
}

TEST (FftChannelRouting, OneSelectorCoversEveryModeAndClass)
{
    // Rows: mode; columns: class 0 (mono), class 1 (stereo), class 2 with 1 and with 2 channels,
    // class 3 with 0, 1, 2 and 6 channels.
    const Signal N = Signal::nothing, E = Signal::empty, F = Signal::first, S = Signal::second,
                 M = Signal::sum, D = Signal::difference, L = Signal::loudest;

    // Modes 0 to 4 differ only in the signal they pick. Mode 5 and a negative mode pick nothing
    // everywhere, as does class 3 with no channels. Mode 4 on a single channel gives the empty
    // curve rather than a difference.
    const struct { int mode; Signal expected[8]; } table[] = {
        { 0, { F, L, F, L, N, F, L, L } },
        { 1, { F, F, F, F, N, F, F, F } },
        { 2, { F, S, F, S, N, F, S, S } },
        { 3, { F, M, F, M, N, F, M, M } },
        { 4, { E, D, E, D, N, E, D, D } },
        { 5, { N, N, N, N, N, N, N, N } },
        { -1, { N, N, N, N, N, N, N, N } },
    };

    // Each column pairs a layout class with the channel count the selector is given alongside it.
    // Class 2 and class 3 are each tried with several counts.
    const struct { int layoutClass, channels; } columns[] = { { 0, 1 }, { 1, 2 }, { 2, 1 }, { 2, 2 }, { 3, 0 }, { 3, 1 }, { 3, 2 }, { 3, 6 } };

    for (const auto& row : table)
        for (size_t i = 0; i < std::size (columns); ++i)
        {
            SCOPED_TRACE ("mode " + std::to_string (row.mode) + ", class " + std::to_string (columns[i].layoutClass)
                          + ", channels " + std::to_string (columns[i].channels));
            EXPECT_EQ (TdFftChannelRouting::signalFor (row.mode, columns[i].layoutClass, columns[i].channels), row.expected[i]);
        }
}

// 8192 points. Amplitude 0.5 is -6.02 dB. With 379 rows over 90 dB that is (-6.02 + 90) * -379 /
// 90 + 379 = 25.35.
TEST (FftChannelRouting, HalfScaleSineOnBin171At48kHzLandsOnItsRow)
{
    Spectrum spectrum (13); // 8192 points
    spectrum.sine (0, 171.0, 0.5);
    const auto* rows = spectrum.route (Signal::first);

    // -6.02 dB on 379 rows over 90 dB.
    EXPECT_NEAR (rows[171], 25.35f, 0.05f);

    for (int i = 0; i < spectrum.n / 2; ++i)
    {
        // Bins within four of the peak are skipped. They hold the Blackman-Harris window's main
        // lobe, so they sit well above -90 dB.
        if (std::abs (i - 171) >= 5)
        {
            ASSERT_GT (rows[i], 379.0f) << "bin " << i << " must lie below -90 dB";
        }
    }
}

// Both channels carry the same full-scale sine. The sum must then also read 0 dB, so it is
// expected to scale like a mid signal rather than doubling.
TEST (FftChannelRouting, FullScaleSineReadsZeroDecibelsThroughEverySignal)
{
    Spectrum spectrum (11);
    spectrum.sine (0, 64.0, 1.0);
    spectrum.sine (1, 64.0, 1.0);

    for (auto signal : { Signal::first, Signal::second, Signal::sum, Signal::loudest })
    {
        SCOPED_TRACE (int (signal));
        EXPECT_NEAR (levelOfRow (spectrum.route (signal)[64]), 0.0f, 0.01f);
    }
}

TEST (FftChannelRouting, ModesCombineChannelsAsTheyShould)
{
    Spectrum spectrum (11);
    spectrum.sine (0, 100.0, 0.25);
    const auto* first = spectrum.route (Signal::first);
    // The left channel's rows are copied, since the next route overwrites the buffer behind first.
    const std::vector<float> left (first, first + spectrum.n / 2);

    // Loudest with a silent right channel is the left channel exactly.
    const auto* loudest = spectrum.route (Signal::loudest);
    for (int i = 0; i < spectrum.n / 2; ++i)
        ASSERT_EQ (loudest[i], left[size_t (i)]) << i;

    // Mid of opposite channels and side of equal channels are silence: the floor everywhere.
    for (int i = 0; i < spectrum.n; ++i)
        spectrum.analysis.setSample (1, i, -spectrum.analysis.getSample (0, i));
    // Channel 1 is the negation of channel 0, so their sum cancels exactly. Every bin must sit
    // exactly on the floor row, not merely below -90 dB.
    const auto* mid = spectrum.route (Signal::sum);
    for (int i = 0; i < spectrum.n / 2; ++i)
        ASSERT_EQ (mid[i], viewRows.bottom) << i;

    // Copying channel 0 over channel 1 makes the two equal, so their difference is zero.
    spectrum.analysis.copyFrom (1, 0, spectrum.analysis, 0, 0, spectrum.n);
    const auto* side = spectrum.route (Signal::difference);
    for (int i = 0; i < spectrum.n / 2; ++i)
        ASSERT_EQ (side[i], viewRows.bottom) << i;

    // One sample of the window apart is no longer silence: a click spreads over every bin.
    spectrum.analysis.setSample (1, spectrum.n / 2, spectrum.analysis.getSample (1, spectrum.n / 2) + 0.5f);
    // Adding 0.5 to one sample of one channel makes the difference a single impulse. Its spectrum
    // is flat, so every bin must rise above the floor.
    const auto* click = spectrum.route (Signal::difference);
    for (int i = 0; i < spectrum.n / 2; ++i)
        ASSERT_LT (click[i], viewRows.bottom) << i;

    // The second channel and the loudest of two pick the louder right channel where it is louder.
    spectrum.sine (1, 300.0, 0.5);
    // Channel 1 now holds a 0.5 sine on bin 300, which is -6.02 dB. Channel 0 still holds its 0.25
    // sine on bin 100, which is -12.04 dB.
    EXPECT_NEAR (levelOfRow (spectrum.route (Signal::second)[300]), -6.02f, 0.05f);
    const auto* both = spectrum.route (Signal::loudest);
    // At bin 100 only the left channel has energy, so loudest keeps its -12.04 dB. At bin 300 the
    // right channel is louder.
    EXPECT_NEAR (levelOfRow (both[100]), -12.04f, 0.05f);
    EXPECT_NEAR (levelOfRow (both[300]), -6.02f, 0.05f);
}

TEST (FftChannelRouting, EmptyAndNothingNeedNoTransform)
{
    Spectrum spectrum (10, 1);
    spectrum.sine (0, 10.0, 1.0);
    // A mark in the GUI buffer shows whether each signal rewrites it.
    spectrum.gui.setSample (0, 3, 123.0f);

    const auto* empty = spectrum.route (Signal::empty);
    for (int i = 0; i < spectrum.n / 2; ++i)
        ASSERT_EQ (empty[i], viewRows.bottom);

    // Empty has already put the floor on sample 3. Nothing must leave zeros there, yet the buffer
    // must not report itself as cleared.
    const auto* nothing = spectrum.route (Signal::nothing);
    EXPECT_EQ (nothing[3], 0.0f) << "the cleared buffer stays";
    EXPECT_FALSE (spectrum.gui.hasBeenCleared()) << "a routed buffer counts as written";
}

TEST (FftChannelRouting, DamagedInputNeverMakesNaNRows)
{
    Spectrum spectrum (10);
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    spectrum.sine (0, 20.0, 1.0);
    spectrum.analysis.setSample (0, 17, nan);
    spectrum.sine (1, 20.0, 1e30);
    spectrum.analysis.setSample (1, 3, inf);

    // Besides the view, the ranges cover a zero-width dB range at and above 0 dB, an inverted
    // range, and a chart of zero height. Any of these could divide by zero or flip the mapping.
    const struct { const char* name; TdFftPathBuilder::ChartRows rows; } ranges[] = {
        { "view", viewRows },
        { "zoom of 0 dB", { 0.0f, 379.0f, 399.0f, 0.0f, 0.0f } },
        { "zoom above 0 dB", { 0.0f, 379.0f, 399.0f, 6.0f, 6.0f } },
        { "inverted range", { 0.0f, 379.0f, 399.0f, 0.0f, -90.0f } },
        { "not laid out", { 0.0f, 0.0f, 0.0f, -90.0f, 0.0f } },
    };

    for (const auto& range : ranges)
        for (auto signal : { Signal::first, Signal::second, Signal::sum, Signal::difference, Signal::loudest })
        {
            SCOPED_TRACE (std::string (range.name) + ", signal " + std::to_string (int (signal)));
            const auto* rows = spectrum.route (signal, range.rows);

            for (int i = 0; i < spectrum.n / 2; ++i)
            {
                // Every row must be finite and no lower than the floor, whatever the NaN, infinity
                // and 1e30 samples feed into the transform.
                ASSERT_TRUE (std::isfinite (rows[i])) << i;
                ASSERT_LE (rows[i], range.rows.bottom) << i;
            }
        }
}

TEST (FftChannelRouting, RowsAreThoseOfTheLevelOfEveryBinAlsoWhereTheFloorIsFoundWithoutIt)
{
    // Each bin's row as its level in dB gives it, step by step.
    auto plainRows = [] (std::vector<float> data, const TdFftPathBuilder::ChartRows& rows, const std::vector<float>& plot)
    {
        // Reference mapping: row = (level - minDb) * -height / (maxDb - minDb) + top + height. The
        // row is clamped to the floor below and to a ceiling far above the chart.
        const auto base = rows.top + rows.height;
        const auto floorRow = rows.bottom;
        const auto scale = -rows.height / (rows.maxDb - rows.minDb);
        // The ceiling lies 100 chart heights above the top, using at least one row of height. A
        // one-row chart thus still gets a ceiling 100 rows up.
        const auto ceilingRow = rows.top - 100.0f * juce::jmax (1.0f, std::abs (rows.height));
        // Magnitudes at or below 1e-37 count as 20 log10(1e-37), about -740 dB. This limit keeps
        // the logarithm away from zero, denormals and negative input.
        const auto silentLevel = 20.0f * std::log10 (1.0e-37f);

        for (size_t i = 0; i < data.size(); ++i)
        {
            // A NaN magnitude fails the comparison and takes the silent level. Infinity passes and
            // gives an infinite level, which the clamps below bound.
            auto level = data[i] > 1.0e-37f ? 20.0f * std::log10 (data[i]) : silentLevel;
            if (i < plot.size())
                level += plot[i];
            const auto y = (level - rows.minDb) * scale + base;
            // The floor clamp comes first and the ceiling clamp second. The ceiling therefore wins
            // where the two would cross.
            const auto floored = y < floorRow ? y : floorRow;
            data[i] = floored > ceilingRow ? floored : ceilingRow;
        }
        return data;
    };

    // Magnitudes from silence to far above full scale, many of them just around each floor.
    juce::Random random (7);
    std::vector<float> magnitudes;
    // Magnitudes are spread evenly in the exponent, from 1e-12 to 1e4. The list that follows adds
    // zero, values around the 1e-37 limit, 1 (0 dB), 1e30, NaN, infinity and the smallest
    // denormal.
    for (int i = 0; i < 20000; ++i)
        magnitudes.push_back (std::pow (10.0f, random.nextFloat() * 16.0f - 12.0f));
    for (float m : { 0.0f, 1.0e-38f, 1.0e-37f, 2.0e-37f, 1.0e-30f, 1.0f, 1.0e30f, std::numeric_limits<float>::quiet_NaN(),
                     std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min() })
        magnitudes.push_back (m);

    // Lift covers only half the bins, ramping 0 to 12 dB. Cut covers every bin at -30 to -27 dB.
    // Wild covers the first 64 bins at alternating +400 and -400 dB, so some bins run past both
    // clamps.
    std::vector<float> none, lift (magnitudes.size() / 2), cut (magnitudes.size()), wild (64);
    for (size_t i = 0; i < lift.size(); ++i)
        lift[i] = 12.0f * float (i) / float (lift.size());
    for (size_t i = 0; i < cut.size(); ++i)
        cut[i] = -30.0f + 3.0f * random.nextFloat();
    for (size_t i = 0; i < wild.size(); ++i)
        wild[i] = i % 2 == 0 ? 400.0f : -400.0f;

    const struct { const char* name; TdFftPathBuilder::ChartRows rows; const std::vector<float>& plot; } cases[] = {
        { "view", viewRows, none },
        { "view, plot lifting half the bins", viewRows, lift },
        { "view, plot cutting every bin", viewRows, cut },
        { "view, wild plot", viewRows, wild },
        { "zoomed to 30 dB", { 0.0f, 379.0f, 399.0f, -30.0f, 0.0f }, none },
        { "floor above the chart's base", { 0.0f, 379.0f, 300.0f, -90.0f, 0.0f }, lift },
        { "floor on the base", { 12.0f, 379.0f, 391.0f, -90.0f, 0.0f }, none },
        { "one row", { 0.0f, 1.0f, 1.0f, -90.0f, 0.0f }, none },
        { "a million dB", { 0.0f, 379.0f, 399.0f, -1.0e6f, 0.0f }, none },
        { "a thousandth of a dB", { 0.0f, 379.0f, 399.0f, -0.001f, 0.0f }, none },
        { "far-off rows", { 5.0e6f, 379.0f, 5.0e6f + 399.0f, -90.0f, 0.0f }, none },
        { "rows growing upwards", { 379.0f, -379.0f, -20.0f, -90.0f, 0.0f }, none },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TdFftChannelRouting::Context context;
        context.rows = c.rows;
        // An empty plot is passed as a null pointer with zero points, so no bin gets an offset.
        context.plotCurve = c.plot.empty() ? nullptr : c.plot.data();
        context.plotPoints = (int) c.plot.size();

        auto rows = magnitudes;
        TdFftChannelRouting::levelsToRows (rows.data(), (int) rows.size(), context);
        const auto expected = plainRows (magnitudes, c.rows, c.plot);

        // The comparison is bitwise, so the routed row must match the reference to the last bit.
        // Signed zeros must match too, not just lie close.
        for (size_t i = 0; i < rows.size(); ++i)
            ASSERT_EQ (std::memcmp (&rows[i], &expected[i], sizeof (float)), 0)
                << "magnitude " << magnitudes[i] << ": " << rows[i] << " against " << expected[i];
    }
}

TEST (FftChannelRouting, LargestTransformAllocatesNothing)
{
    // 32768 points: JUCE's own engine takes its scratch from the heap above 8192 points at every
    // call; the analyser thread must not.
    Spectrum spectrum (15);
    spectrum.sine (0, 1000.0, 0.5);
    spectrum.sine (1, 2000.0, 0.5);
    // This first route runs before counting starts, so any one-time setup is not counted.
    spectrum.route (Signal::loudest);

    // Only the three routes inside the counter's lifetime are expected to make no heap allocation.
    solvanor::test::AllocationCounter allocations;
    for (auto signal : { Signal::first, Signal::sum, Signal::loudest })
        spectrum.route (signal);

    EXPECT_EQ (allocations.count(), 0);
}
