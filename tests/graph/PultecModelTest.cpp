/*
 * Tests the passive model through PultecStructCPP's setters and applyPultecToGraphData. The tests
 * check its compound elements, compare it with the double-precision nodal oracle at random
 * settings, and check that it is flat at rest and gives known responses and component values. They
 * also cover the fit switches and range clamps, knobs that overshoot their travel, empty grids,
 * non-finite inputs, and evaluation without allocation. Most tests build a fresh model, apply
 * PassiveSettings, and read decibels either over a 1038-column chart grid or at a single
 * frequency.
 */
#include "PassiveNetworkOracle.h"

#include "graph/GraphData.h"
#include "graph/PultecStructCPP.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using solvanor::test::PassiveSettings;

namespace
{
constexpr double twoPiRad = 6.283185307179586;

/** The chart's column grid: 1038 columns from 9 Hz to 50 kHz. */
struct ChartGrid
{
    // GraphData holds raw pointers into curve and omega, so a copied ChartGrid would still point
    // at the original's buffers.
    explicit ChartGrid (int columns = 1038) : curve ((size_t) columns, 1.0f), omega ((size_t) columns)
    {
        data = { 9, 50000, columns, curve.data(), omega.data() };
        fillAngularFrequencies (data);
    }

    std::vector<float> curve, omega;
    GraphData data;
};

void applySettings (PultecStructCPP& pultec, const PassiveSettings& s)
{
    pultec.setLoFreq ((float) s.loFreq);
    pultec.setLoBoostGain ((float) s.loBoost);
    pultec.setLoCutGain ((float) s.loCut);
    pultec.setHiBoostFreq ((float) s.hiBoostFreq);
    pultec.setHiBoostGain ((float) s.hiBoost);
    pultec.setHiBoostBandwidth ((float) s.hiBoostBandwidth);
    pultec.setHiCutFreq ((float) s.hiCutFreq);
    pultec.setHiCutGain ((float) s.hiCut);
}

/** The model's response in dB over the chart grid. */
std::vector<float> responseOnChart (const PultecStructCPP& pultec, ChartGrid& grid)
{
    // Refills the curve with unity, as responseAt also starts from 1, so each evaluation starts
    // from the same value and not the last trial's curve.
    std::fill (grid.curve.begin(), grid.curve.end(), 1.0f);
    applyPultecToGraphData (grid.data, pultec.model);
    convertCurveToDecibels (grid.curve.data(), grid.data.n);
    // Returns a copy, so a caller can keep one trial's curve while the grid is reused.
    return grid.curve;
}

float responseAt (const PultecStructCPP& pultec, double hertz)
{
    auto value = 1.0f;
    auto omega = (float) (twoPiRad * hertz);
    // A one-column grid at exactly the requested frequency, rather than the nearest chart column.
    applyPultecToGraphData ({ 0, 0, 1, &value, &omega }, pultec.model);
    return magnitudeToDecibels (value);
}

double oracleDecibels (const PassiveSettings& s, double omega)
{
    return 20.0 * std::log10 (solvanor::test::passiveMagnitude (solvanor::test::componentsForSettings (s), omega));
}

/** Settings at rest but for what change sets. */
template <typename Change>
PassiveSettings with (Change change)
{
    PassiveSettings s;
    change (s);
    return s;
}

// Reads the component value back from the element's coefficients: the second denominator term for
// a capacitor, the second numerator term for an inductor, and the first numerator term otherwise.
float componentValue (const PultecModel& model, int index)
{
    const auto& e = model.elements[(size_t) index];
    switch (e.type)
    {
        case PultecElementType::capacitor: return e.den[1];
        case PultecElementType::inductor:  return e.num[1];
        default:                           return e.num[0];
    }
}
} // namespace

TEST (PultecModel, BuildsEveryCompoundWithItsCoefficientCounts)
{
    PultecModel model;
    initializePultec (model);

    struct Counts { int element, num, den; };
    // Compound elements 16 to 30 with their numerator and denominator coefficient counts.
    const Counts expected[] = { { 16, 3, 2 }, { 17, 1, 1 }, { 18, 3, 2 }, { 19, 3, 3 }, { 20, 3, 3 },
                                { 21, 2, 2 }, { 22, 2, 2 }, { 23, 2, 2 }, { 24, 1, 2 }, { 25, 2, 2 },
                                { 26, 1, 2 }, { 27, 3, 3 }, { 28, 3, 3 }, { 29, 5, 5 }, { 30, 4, 4 } };

    for (const auto& c : expected)
    {
        SCOPED_TRACE (c.element);
        EXPECT_EQ (model.elements[(size_t) c.element].numCount, c.num);
        EXPECT_EQ (model.elements[(size_t) c.element].denCount, c.den);
    }

    // The delta's three sides feed both star legs.
    for (const auto shared : { 15, 23, 25 })
    {
        EXPECT_EQ (model.elements[(size_t) shared].parents[0], &model.elements[27]);
        EXPECT_EQ (model.elements[(size_t) shared].parents[1], &model.elements[28]);
    }
}

TEST (PultecModel, AgreesWithNodalAnalysisOfTheCircuitAtRandomSettings)
{
    // A fixed seed makes the 200 random trials the same on every run.
    std::mt19937 random (20261212);
    std::uniform_real_distribution<double> knob (0.0, 10.0), loFreq (20.0, 100.0), hiBoostFreq (3000.0, 28000.0),
        hiCutFreq (5000.0, 20000.0);
    ChartGrid grid;
    double worst = 0.0;

    for (int trial = 0; trial < 200; ++trial)
    {
        PassiveSettings s;
        s.loBoost = knob (random);
        s.loCut = knob (random);
        s.loFreq = loFreq (random);
        s.hiBoost = knob (random);
        s.hiBoostBandwidth = knob (random);
        s.hiBoostFreq = hiBoostFreq (random);
        s.hiCut = knob (random);
        s.hiCutFreq = hiCutFreq (random);

        PultecStructCPP pultec;
        applySettings (pultec, s);
        const auto model = responseOnChart (pultec, grid);

        for (int i = 0; i < grid.data.n; ++i)
        {
            // The model works in float, so it is held to within 0.01 dB of the double-precision
            // oracle at every column.
            const auto error = std::abs (model[(size_t) i] - oracleDecibels (s, grid.omega[(size_t) i]));
            worst = std::max (worst, error);
            // FAIL returns from the test, so only the first column over tolerance is reported.
            if (error > 0.01)
                FAIL() << "trial " << trial << " column " << i << ": model " << model[(size_t) i] << " dB, circuit "
                       << oracleDecibels (s, grid.omega[(size_t) i]) << " dB";
        }
    }

    // The worst error over all trials is kept as a test property even when every column passes.
    RecordProperty ("worstErrorDb", std::to_string (worst));
}

TEST (PultecModel, IsFlatWithEveryControlAtRestWhateverTheFrequencySwitches)
{
    ChartGrid grid;

    // Four low switches, ten high-boost switches and three high-cut switches make 120
    // combinations, all with knobs at 0, each of which must stay within 0.001 dB of flat.
    for (const auto lo : { 20.0f, 30.0f, 60.0f, 100.0f })
        for (const auto hiBoost : { 3000.0f, 4000.0f, 5000.0f, 6000.0f, 8000.0f, 10000.0f, 12000.0f, 16000.0f, 20000.0f, 28000.0f })
            for (const auto hiCut : { 5000.0f, 10000.0f, 20000.0f })
            {
                SCOPED_TRACE (testing::Message() << lo << " / " << hiBoost << " / " << hiCut << " Hz");
                PultecStructCPP pultec;
                pultec.setLoFreq (lo);
                pultec.setHiBoostFreq (hiBoost);
                pultec.setHiCutFreq (hiCut);

                const auto response = responseOnChart (pultec, grid);
                for (const auto db : response)
                    ASSERT_NEAR (db, 0.0f, 0.001f);
            }
}

TEST (PultecModel, GivesTheKnownResponses)
{
    struct Case
    {
        const char* name;
        PassiveSettings settings;
        double hertz, decibels, tolerance;
    };

    const auto loBoost20 = with ([] (auto& s) { s.loBoost = 10; s.loFreq = 20; });
    const auto loBoost100 = with ([] (auto& s) { s.loBoost = 10; s.loFreq = 100; });
    const auto loCut20 = with ([] (auto& s) { s.loCut = 10; s.loFreq = 20; });
    const auto loBoth20 = with ([] (auto& s) { s.loBoost = 10; s.loCut = 10; s.loFreq = 20; });
    const auto hiBoost = [] (double bandwidth) { return with ([=] (auto& s) { s.hiBoost = 10; s.hiBoostFreq = 10000; s.hiBoostBandwidth = bandwidth; }); };
    const auto hiCut10k = with ([] (auto& s) { s.hiCut = 10; s.hiCutFreq = 10000; });

    // The tolerances are 0.01 dB where a value is given to two decimals and 0.05 dB otherwise.
    const Case cases[] = {
        { "low boost 10 at 20 Hz", loBoost20, 20, 14.27, 0.01 },
        { "low boost 10 at 20 Hz, 100 Hz", loBoost20, 100, 5.53, 0.01 },
        { "low boost 10 at 100 Hz", loBoost100, 100, 14.2, 0.05 },
        { "low cut 10 at 20 Hz", loCut20, 20, -17.2, 0.05 },
        { "low boost and cut 10 at 20 Hz", loBoth20, 20, 13.4, 0.05 },
        { "low boost and cut 10 at 20 Hz, 200 Hz", loBoth20, 200, -4.0, 0.05 },
        { "high boost 10 at 10 kHz, bandwidth 0", hiBoost (0), 10000, 20.22, 0.01 },
        { "high boost 10 at 10 kHz, bandwidth 5", hiBoost (5), 10000, 9.9, 0.05 },
        { "high boost 10 at 10 kHz, bandwidth 10", hiBoost (10), 10000, 6.9, 0.05 },
        { "high cut 10 at 10 kHz", hiCut10k, 10000, -15.02, 0.01 },
        { "high cut 10 at 10 kHz, 20 kHz", hiCut10k, 20000, -18.9, 0.05 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PultecStructCPP pultec;
        applySettings (pultec, c.settings);
        EXPECT_NEAR (responseAt (pultec, c.hertz), c.decibels, c.tolerance);
    }
}

TEST (PultecStructCPP, SetsTheComponentValuesOfItsControls)
{
    struct Case
    {
        const char* name;
        PassiveSettings settings;
        int element;
        double value, relativeTolerance;
    };

    auto lo = [] (double f) { return with ([=] (auto& s) { s.loFreq = f; }); };
    auto hiBoost = [] (double f) { return with ([=] (auto& s) { s.hiBoostFreq = f; }); };
    auto hiCut = [] (double f) { return with ([=] (auto& s) { s.hiCutFreq = f; }); };
    // All four knobs at 10 in one setting; each case reads just one element from it.
    const auto boost10 = with ([] (auto& s) { s.loBoost = 10; s.loCut = 10; s.hiBoost = 10; s.hiCut = 10; });
    // 7.9 becomes 79 on the pot scale, still on the linear part of the taper, while 8.0 becomes
    // 80, the first point on the curve.
    const auto taper79 = with ([] (auto& s) { s.loBoost = 7.9; });
    const auto taper80 = with ([] (auto& s) { s.loBoost = 8.0; });

    const Case cases[] = {
        { "low 20 Hz, low-cut capacitor", lo (20), 11, 32.63e-9, 2e-4 },
        { "low 20 Hz, low-boost capacitor", lo (20), 13, 0.590e-6, 1e-3 },
        { "low 30 Hz, low-cut capacitor", lo (30), 11, 21.77e-9, 3e-4 },
        { "low 30 Hz, low-boost capacitor", lo (30), 13, 0.400e-6, 1e-3 },
        { "low 60 Hz, low-cut capacitor", lo (60), 11, 10.83e-9, 5e-4 },
        { "low 60 Hz, low-boost capacitor", lo (60), 13, 0.190e-6, 3e-3 },
        { "low 100 Hz, low-cut capacitor", lo (100), 11, 6.51e-9, 1e-3 },
        { "low 100 Hz, low-boost capacitor", lo (100), 13, 0.120e-6, 5e-3 },
        { "high boost 3 kHz, capacitor", hiBoost (3000), 2, 15.00e-9, 5e-4 },
        { "high boost 3 kHz, inductor", hiBoost (3000), 3, 0.183, 3e-3 },
        { "high boost 10 kHz, capacitor", hiBoost (10000), 2, 2.858e-9, 3e-4 },
        { "high boost 10 kHz, inductor", hiBoost (10000), 3, 0.090, 6e-3 },
        { "high boost 28 kHz, capacitor", hiBoost (28000), 2, 1.000e-9, 5e-4 },
        { "high boost 28 kHz, inductor", hiBoost (28000), 3, 0.032, 2e-2 },
        { "high cut 5 kHz", hiCut (5000), 9, 103.65e-9, 1e-4 },
        { "high cut 10 kHz", hiCut (10000), 9, 51.90e-9, 2e-4 },
        { "high cut 20 kHz", hiCut (20000), 9, 25.84e-9, 2e-4 },
        { "low boost 10", boost10, 14, 19.97e3, 3e-4 },
        { "low cut 10", boost10, 10, 199681.0, 1e-4 },
        { "high boost 10, input part", boost10, 0, 111.0, 1e-4 },
        { "high boost 10, resonant part", boost10, 1, 19891.0, 1e-6 },
        { "high cut 10, series part", boost10, 6, 1.0, 1e-6 },
        { "high cut 10, shunt part", boost10, 7, 2107.0, 1e-6 },
        { "taper linear up to 79", taper79, 14, 78.0 * 79.0 + 1.0, 1e-6 },
        { "taper curve at 80", taper80, 14, 78.0 * 84.2 + 1.0, 1e-3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PultecStructCPP pultec;
        applySettings (pultec, c.settings);
        EXPECT_NEAR (componentValue (pultec.model, c.element), c.value, c.value * c.relativeTolerance);
    }
}

TEST (PultecStructCPP, SwitchesFitsAndClampsAtTheEdgesOfItsRanges)
{
    struct Case
    {
        const char* name;
        PassiveSettings settings;
    };

    // Each fit switches where the unit's switch does; the expected values come from the same fits
    // computed in double precision, whose ends differ by about 1e-4.
    const Case cases[] = {
        { "low 30 Hz, first fit", with ([] (auto& s) { s.loFreq = 30.0; }) },
        { "low 30.5 Hz, second fit", with ([] (auto& s) { s.loFreq = 30.5; }) },
        { "high boost 16 kHz, quintic", with ([] (auto& s) { s.hiBoostFreq = 16000.0; }) },
        { "high boost 16.001 kHz, cubic", with ([] (auto& s) { s.hiBoostFreq = 16001.0; }) },
        { "high cut 4 kHz", with ([] (auto& s) { s.hiCutFreq = 4000.0; }) },
        { "high cut 30 kHz", with ([] (auto& s) { s.hiCutFreq = 30000.0; }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PultecStructCPP pultec;
        applySettings (pultec, c.settings);
        const auto expected = solvanor::test::componentsForSettings (c.settings);

        // Only these five elements depend on the frequency switches.
        for (const auto element : { 2, 3, 9, 11, 13 })
            EXPECT_NEAR (componentValue (pultec.model, element), expected[(size_t) element], expected[(size_t) element] * 2e-6)
                << "element " << element;
    }

    ChartGrid grid;

    // A high-cut frequency past either end must draw the same curve as that end, while the stored
    // field keeps the value as given.
    for (const auto& [beyond, end] : { std::pair { 4000.0f, 5000.0f }, std::pair { 30000.0f, 20000.0f } })
    {
        SCOPED_TRACE (beyond);
        PultecStructCPP outside, atEnd;
        outside.setHiCutGain (10.0f);
        atEnd.setHiCutGain (10.0f);
        outside.setHiCutFreq (beyond);
        atEnd.setHiCutFreq (end);
        EXPECT_EQ (outside.hiCutFreq, beyond) << "the field keeps the frequency as given";
        EXPECT_EQ (responseOnChart (outside, grid), responseOnChart (atEnd, grid));
    }
}

TEST (PultecStructCPP, TakesKnobsBeyondTheirTravelAsTheNearestEnd)
{
    // A drag may overshoot; a knob past its end would give the pots negative resistance.
    ChartGrid grid;

    for (const auto& [beyond, end] : { std::pair { -0.4f, 0.0f }, std::pair { 10.6f, 10.0f }, std::pair { -100.0f, 0.0f } })
    {
        SCOPED_TRACE (beyond);
        PultecStructCPP overshot, atEnd;

        for (auto* pultec : { &overshot, &atEnd })
        {
            // Both models go through the same setter calls in the same order, so the overshoot
            // value is the only difference.
            const auto value = pultec == &overshot ? beyond : end;
            pultec->setHiBoostFreq (10000.0f);
            pultec->setLoBoostGain (value);
            pultec->setLoCutGain (value);
            pultec->setHiBoostGain (value);
            pultec->setHiBoostBandwidth (value);
            pultec->setHiCutGain (value);
        }

        // The fields hold ten times the clamped knob, so -100 stores 0 and 10.6 stores 100.
        EXPECT_EQ (overshot.loBoost, 10.0f * end);
        EXPECT_EQ (overshot.hiBoostBandwidth, 10.0f * end);
        EXPECT_EQ (responseOnChart (overshot, grid), responseOnChart (atEnd, grid));
    }
}

TEST (PultecModel, LeavesTheCurveAloneOnAnEmptyGrid)
{
    PultecStructCPP pultec;
    pultec.setLoBoostGain (10.0f);
    float curve[] = { 0.5f, 0.25f };
    float omega[] = { 1000.0f, 2000.0f };

    // Zero, negative and the most negative int counts must all leave both curve values untouched.
    for (const auto n : { 0, -1, std::numeric_limits<int>::min() })
    {
        applyPultecToGraphData ({ 9, 50000, n, curve, omega }, pultec.model);
        EXPECT_EQ (curve[0], 0.5f);
        EXPECT_EQ (curve[1], 0.25f);
    }
}

TEST (PultecModel, NeverPassesOnANonFiniteValue)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<float>::infinity();
    // Omegas of zero, negative, NaN, infinity and very large values, with one ordinary value at
    // the end.
    std::vector<float> omega { 0.0f, -1.0f, nan, inf, 1e12f, 1e30f, 6283.0f };

    auto check = [&] (const PultecModel& model, const char* what)
    {
        SCOPED_TRACE (what);
        std::vector<float> curve (omega.size(), 1.0f);
        applyPultecToGraphData ({ 9, 50000, (int) omega.size(), curve.data(), omega.data() }, model);

        for (size_t i = 0; i < curve.size(); ++i)
            EXPECT_TRUE (std::isfinite (curve[i])) << "omega " << omega[i];
    };

    PultecStructCPP boosted;
    boosted.setLoBoostGain (10.0f);
    boosted.setHiBoostGain (10.0f);
    check (boosted.model, "boosted");

    PultecStructCPP wild;
    wild.setLoFreq (nan);
    wild.setHiBoostFreq (-1e9f);
    wild.setHiCutGain (nan);
    check (wild.model, "frequencies that are no frequencies");

    // A model that has been initialised and then freed must still evaluate to finite values.
    PultecModel freed;
    initializePultec (freed);
    freePultec (freed);
    check (freed, "freed");
}

TEST (PultecModel, EvaluatesAndFollowsItsKnobsWithoutAllocating)
{
    PultecStructCPP pultec;
    ChartGrid grid;
    // The counter is made after the model and grid, so their own allocations are not counted; the
    // setters and the evaluation must allocate nothing.
    solvanor::test::AllocationCounter counter;

    pultec.setLoFreq (60.0f);
    pultec.setLoBoostGain (7.5f);
    pultec.setLoCutGain (3.0f);
    pultec.setHiBoostFreq (8000.0f);
    pultec.setHiBoostGain (9.0f);
    pultec.setHiBoostBandwidth (4.0f);
    pultec.setHiCutFreq (10000.0f);
    pultec.setHiCutGain (2.0f);
    applyPultecToGraphData (grid.data, pultec.model);
    convertCurveToDecibels (grid.curve.data(), grid.data.n);

    EXPECT_EQ (counter.count(), 0);
}
