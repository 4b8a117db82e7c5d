/*
 * Checks the frequency-response formulas behind the graph: step lookup for the high- and low-pass
 * corners, known decibel values, the resonant peak, bell and shelf shapes, decibel conversion, and
 * the column grid of angular frequencies. Each curve is wrapped as a Magnitude, a function from
 * angular frequency to linear gain, so the same hertz-based helpers can probe any section. The
 * last test evaluates a full curve and expects no heap allocation along the way.
 */
#include "graph/FilterCircuits.h"
#include "graph/GraphData.h"
#include "graph/ParametricSets.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
// 2π to double precision, so frequencies in hertz become angular frequencies without float
// rounding before the final cast.
constexpr double twoPi = 6.283185307179586;

float omegaOf (double hertz)
{
    // 100 Hz gives about 628.3 rad/s, the unit every magnitude function takes.
    return (float) (twoPi * hertz);
}

using Magnitude = std::function<float (float omega)>;

float decibelsAt (const Magnitude& magnitude, double hertz)
{
    return magnitudeToDecibels (magnitude (omegaOf (hertz)));
}

struct Peak
{
    // The starting level sits below the -10000 dB that magnitudeToDecibels gives for bad input, so
    // the first sample always replaces it; an empty range leaves 0 Hz and -1e9.
    double hertz = 0.0, decibels = -1e9;
};

/** The highest point between two frequencies, sampled every 1/1000 octave. */
Peak findPeak (const Magnitude& magnitude, double fromHertz, double toHertz)
{
    // Each step multiplies the frequency by 2^0.001, so 50 to 400 Hz (three octaves) takes about
    // 3000 samples.
    Peak peak;
    for (auto f = fromHertz; f <= toHertz; f *= std::exp2 (0.001))
        if (const auto db = decibelsAt (magnitude, f); db > peak.decibels)
            peak = { f, db };
    return peak;
}

// With steep set the magnitude is squared, which doubles every decibel value, as for two identical
// sections in series: -1.73 dB at 100 Hz becomes -3.46 dB.
Magnitude highPass (int step, float resonance, bool resonant, bool steep = false)
{
    const auto c = makeHighPassCoefficientsForStep (step, resonance, resonant);
    return [c, steep] (float w)
    {
        const auto m = highPassMagnitude (c, w);
        return steep ? m * m : m;
    };
}

Magnitude lowPass (int step)
{
    // The step is first mapped to a position by lpfPosition, and the coefficients are built from
    // that position.
    const auto c = makeLowPassCoefficients (lpfPosition (step));
    return [c] (float w) { return lowPassMagnitude (c, w); };
}
} // namespace

// Out-of-range input clamps: 1e9 Hz gives the top steps 38 and 30, while negative and NaN
// frequencies give step 0.
TEST (SectionFormulas, FrequenciesTakeTheNearestStepAndTheUpperOneOnATie)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float hertz;
        int hpfStep, lpfStep;
    };

    const Case cases[] = {
        { 44.0f, 11, 0 },      { 42.5f, 11, 0 },       { 40.0f, 10, 0 },     { 5.0f, 0, 0 },
        { 235.0f, 38, 0 },     { 1000.0f, 38, 0 },     { 2500.0f, 38, 1 },   { 2600.0f, 38, 1 },
        { 22000.0f, 38, 20 },  { 37500.0f, 38, 30 },   { 1e9f, 38, 30 },     { -5.0f, 0, 0 },
        { nan, 0, 0 },
    };

    for (const auto& c : cases)
    {
        // Labels any failure with the frequency under test.
        SCOPED_TRACE (c.hertz);
        EXPECT_EQ (hpfStepForFrequency (c.hertz), c.hpfStep);
        EXPECT_EQ (lpfStepForFrequency (c.hertz), c.lpfStep);
    }
}

TEST (SectionFormulas, HighAndLowPassGiveTheKnownValues)
{
    struct Case
    {
        const char* name;
        Magnitude magnitude;
        double hertz, decibels, tolerance;
    };

    // The tolerances widen from 0.01 to 0.05 dB where the expected values are given to fewer
    // digits.
    const Case cases[] = {
        { "HPF 100 Hz flat, at 100 Hz", highPass (hpfStepForFrequency (100.0f), 0, false), 100, -1.73, 0.01 },
        { "HPF 100 Hz flat, at 50 Hz", highPass (22, 0, false), 50, -6.05, 0.01 },
        { "HPF 100 Hz flat, at 20 Hz", highPass (22, 0, false), 20, -18.25, 0.01 },
        { "HPF 100 Hz flat 24 dB, at 100 Hz", highPass (22, 0, false, true), 100, -3.46, 0.02 },
        { "HPF 100 Hz flat 24 dB, at 20 Hz", highPass (22, 0, false, true), 20, -36.5, 0.02 },
        { "HPF 100 Hz resonance 100, at 200 Hz", highPass (22, 100, true), 200, 2.3, 0.05 },
        { "HPF 100 Hz resonant, resonance 0, at 100 Hz", highPass (22, 0, true), 100, -2.8, 0.05 },
        { "HPF 100 Hz resonant, resonance 0, at 20 Hz", highPass (22, 0, true), 20, -14.0, 0.05 },
        { "HPF 240 Hz flat, at 200 Hz", highPass (38, 0, false), 200, -2.8, 0.05 },
        { "LPF 2 kHz, at 2 kHz", lowPass (lpfStepForFrequency (2000.0f)), 2000, -2.4, 0.05 },
        { "LPF 2 kHz, at 5 kHz", lowPass (0), 5000, -13.8, 0.05 },
        { "LPF 2 kHz, at 20 kHz", lowPass (0), 20000, -45.9, 0.05 },
        { "LPF 38 kHz, at 20 kHz", lowPass (30), 20000, -0.8, 0.05 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_NEAR (decibelsAt (c.magnitude, c.hertz), c.decibels, c.tolerance);
    }
}

TEST (SectionFormulas, ResonantHighPassPeaksAboveItsCorner)
{
    const auto at100Hz = findPeak (highPass (22, 100, true), 50, 400);
    EXPECT_NEAR (at100Hz.decibels, 3.0, 0.1);
    EXPECT_NEAR (at100Hz.hertz, 155, 10);

    // The lowest step gets the resonance boost of 11: R2 = 156.25 * 11 + 470.
    const auto expected = makeHighPassCoefficients (hpfSpan (0), 11.0f, true);
    // Any resonance at step 0 is expected to give the same coefficients as an explicit resonance
    // of 11 on that step's span. There R2 is 156.25 × 11 + 470 = 2188.75 and the other factor is
    // 78.125 × 511 + 1000 = 40921.875.
    const auto atStep0 = makeHighPassCoefficientsForStep (0, 100, true);
    EXPECT_EQ (atStep0.b, expected.b);
    EXPECT_FLOAT_EQ (expected.b, 1.0f / ((156.25f * 11.0f + 470.0f) * (78.125f * 511.0f + 1000.0f) * 1e-12f));

    // The lowest step peaks higher (6.9 dB) and further above its range, near 18 Hz, than the 3 dB
    // peak near 155 Hz at step 22.
    const auto at10Hz = findPeak (highPass (0, 100, true), 5, 100);
    EXPECT_NEAR (at10Hz.decibels, 6.9, 0.1);
    EXPECT_NEAR (at10Hz.hertz, 18, 2);
}

TEST (SectionFormulas, LowPassFallsAboutEighteenDecibelsPerOctaveFarAboveItsCorner)
{
    // 40 kHz and 80 kHz are one octave apart, so their decibel difference is the slope per octave.
    const auto slope = decibelsAt (lowPass (0), 40000) - decibelsAt (lowPass (0), 80000);
    EXPECT_NEAR (slope, 18.0, 1.0);
}

TEST (SectionFormulas, BellReachesItsGainAtItsCentreAndNarrowsAsTheBandwidthGrows)
{
    for (const auto gain : { 12.0f, 6.0f, -15.0f })
        for (const auto hertz : { 22.0f, 1000.0f, 23064.0f })
        {
            SCOPED_TRACE (testing::Message() << gain << " dB at " << hertz << " Hz");
            BellSet bell;
            setParametricValues (bell, hertz, gain, 1.0f);
            // 6.2831855f is 2π in float, so each bell is probed exactly at its centre.
            EXPECT_NEAR (magnitudeToDecibels (bellMagnitude (bell, 6.2831855f * hertz)), gain, 0.001);
        }

    BellSet wide, narrow;
    setParametricValues (wide, 1000.0f, 12.0f, 0.5f);
    setParametricValues (narrow, 1000.0f, 12.0f, 5.0f);
    const auto octaveUp = omegaOf (2000);
    // One octave above the centre, the larger bandwidth argument (5) must leave less boost than
    // the smaller one (0.5).
    EXPECT_LT (bellMagnitude (narrow, octaveUp), bellMagnitude (wide, octaveUp));
}

TEST (SectionFormulas, ShelvesReachHalfTheirGainAtTheirFrequency)
{
    for (const auto gain : { 10.0f, -15.0f, 15.0f })
    {
        SCOPED_TRACE (gain);
        LowShelfSet low;
        setLoShelfValues (low, 200.0f, gain);
        auto lowShelf = [&] (float w) { return lowShelfMagnitude (low, w); };
        EXPECT_NEAR (decibelsAt (lowShelf, 200.0), gain / 2.0f, 0.001);
        // Two decades below the corner the low shelf must reach its full gain, and two decades
        // above it must be flat.
        EXPECT_NEAR (decibelsAt (lowShelf, 2.0), gain, 0.01);
        EXPECT_NEAR (decibelsAt (lowShelf, 20000.0), 0.0, 0.01);

        HighShelfSet high;
        setHiShelfValues (high, 5000.0f, gain);
        auto highShelf = [&] (float w) { return highShelfMagnitude (high, w); };
        EXPECT_NEAR (decibelsAt (highShelf, 5000.0), gain / 2.0f, 0.001);
        EXPECT_NEAR (decibelsAt (highShelf, 50.0), 0.0, 0.01);
        EXPECT_NEAR (decibelsAt (highShelf, 500000.0), gain, 0.01);
    }
}

TEST (SectionFormulas, ZeroGainBandsAreFlat)
{
    BellSet bell;
    LowShelfSet low;
    HighShelfSet high;
    setParametricValues (bell, 460.0f, 0.0f, 0.1f);
    setLoShelfValues (low, 90.0f, 0.0f);
    setHiShelfValues (high, 10000.0f, 0.0f);

    // Multiplying by 1.1 covers 9 Hz to 50 kHz in about 91 points.
    for (double f = 9.0; f < 50000.0; f *= 1.1)
    {
        SCOPED_TRACE (f);
        EXPECT_NEAR (bellMagnitude (bell, omegaOf (f)), 1.0f, 1e-5f);
        EXPECT_NEAR (lowShelfMagnitude (low, omegaOf (f)), 1.0f, 1e-5f);
        EXPECT_NEAR (highShelfMagnitude (high, omegaOf (f)), 1.0f, 1e-5f);
    }
}

TEST (Decibels, ZeroNegativeAndNonFiniteMagnitudesGoFarBelowTheChart)
{
    EXPECT_EQ (magnitudeToDecibels (1.0f), 0.0f);
    EXPECT_FLOAT_EQ (magnitudeToDecibels (10.0f), 20.0f);
    EXPECT_FLOAT_EQ (magnitudeToDecibels (0.5f), -6.0206f);

    // -0.0f is listed because it equals zero but carries a sign bit; every case must give the same
    // -10000 floor.
    for (const auto bad : { 0.0f, -0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
        EXPECT_EQ (magnitudeToDecibels (bad), -10000.0f) << bad;
}

TEST (ColumnGrid, SpansTheChartWithItsLastColumnOneStepBelowTheTop)
{
    // Each entry starts at -1 so an unwritten column is easy to spot.
    std::vector<float> omega (1038, -1.0f);
    GraphData grid { 9, 50000, 1038, nullptr, omega.data() };
    fillAngularFrequencies (grid);

    // The step is the log span divided by the column count, so the columns start at the bottom and
    // the last sits one step below the top.
    const auto step = (std::log10 (50000.0) - std::log10 (9.0)) / 1038.0;
    EXPECT_FLOAT_EQ (omega.front(), (float) (twoPi * 9.0));
    EXPECT_NEAR (omega.back(), twoPi * std::pow (10.0, std::log10 (50000.0) - step), 0.5);

    GraphData empty { 9, 50000, 0, nullptr, omega.data() };
    // The first fill overwrote this entry, so it is reset to show that a zero-column grid writes
    // nothing.
    omega[0] = -1.0f;
    fillAngularFrequencies (empty);
    EXPECT_EQ (omega[0], -1.0f);
}

TEST (SectionFormulas, EvaluateWithoutAllocating)
{
    // The curve starts at 1 so that multiplying in each section leaves the combined linear
    // magnitude.
    std::vector<float> curve (1038, 1.0f), omega (1038);
    GraphData grid { 9, 50000, 1038, curve.data(), omega.data() };
    fillAngularFrequencies (grid);

    // The counter is made after the vectors and the grid fill, so their allocations are not the
    // ones being checked.
    solvanor::test::AllocationCounter counter;
    BellSet bell;
    setParametricValues (bell, 1000.0f, 6.0f, 2.0f);
    const auto hp = makeHighPassCoefficientsForStep (22, 50.0f, true);
    const auto lp = makeLowPassCoefficients (lpfPosition (10));

    for (size_t i = 0; i < curve.size(); ++i)
        curve[i] *= bellMagnitude (bell, omega[i]) * highPassMagnitude (hp, omega[i]) * lowPassMagnitude (lp, omega[i]);
    // Converts the first grid.n entries to decibels in place.
    convertCurveToDecibels (curve.data(), grid.n);

    EXPECT_EQ (counter.count(), 0);
}
