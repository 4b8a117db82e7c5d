#pragma once

// What the graph benchmarks share: the product's parameter model in a bare processor (the tests'
// one), one setting with every section of the left channel switched in, and the bare maths of that
// channel's response over the chart's columns.

#include <graph/FilterCircuits.h>
#include <graph/GraphData.h>
#include <graph/ParametricSets.h>
#include <graph/PultecStructCPP.h>
#include <params/ParamIds.h>
#include <params/ParamsTestSupport.h>

#include <utility>
#include <vector>

namespace graph_bench
{
using ModelProcessor = solvanor::test::ParamsTestProcessor;

/** Every section of the left channel switched in: HPF (steep), LPF, EQ1 bell, EQ2, EQ3, EQ4 shelf
    and the passive section with its boosts and cuts.
*/
inline void switchEverythingIn (SolvaneParamsManager& m)
{
    using namespace ParamIds;
    const std::pair<int, float> values[] {
        { engageL, 1.0f },
        { hpfBypassL, 0.0f }, { hpfFrequencyL, 60.0f }, { hpfResonanceL, 30.0f }, { hpfSlopeL, 1.0f },
        { lpfBypassL, 0.0f }, { lpfFrequencyL, 20000.0f },
        { eq1BypassL, 0.0f }, { eq1FrequencyL, 132.0f }, { eq1GainL, 4.0f }, { eq1BandwidthL, 1.6f },
        { eq2BypassL, 0.0f }, { eq2FrequencyL, 537.0f }, { eq2GainL, -5.0f }, { eq2BandwidthL, 0.8f },
        { eq3BypassL, 0.0f }, { eq3FrequencyL, 2000.0f }, { eq3GainL, 3.0f }, { eq3BandwidthL, 2.0f },
        { eq4BypassL, 0.0f }, { eq4FrequencyL, 7000.0f }, { eq4GainL, 4.0f }, { eq4BandwidthL, 1.0f }, { eq4ShelfEnableL, 1.0f },
        { pulBypassL, 0.0f }, { pulLoBoostL, 6.0f }, { pulLoCutL, 3.0f }, { pulLoFrequencyL, 60.0f },
        { pulHiBoostL, 8.5f }, { pulHiBoostBandwidthL, 4.0f }, { pulHiBoostFrequencyL, 10000.0f },
        { pulHiCutL, 2.0f }, { pulHiCutFrequencyL, 10000.0f },
    };
    for (auto [id, v] : values)
        m.setParamValue (nullptr, id, v);
}
/** The left channel's sections as bare maths, set from the model after switchEverythingIn: the
    high-pass and low-pass coefficients, EQ1 to EQ3 as bells, EQ4 as a high shelf and the passive
    section, over `columns` columns from 9 Hz to 50 kHz. The bells are the caller's to set.
*/
struct BareChannelMaths
{
    BareChannelMaths (SolvaneParamsManager& m, int columns)
        : n (columns), curve ((size_t) columns), omega ((size_t) columns), grid { 9, 50000, columns, curve.data(), omega.data() }
    {
        fillAngularFrequencies (grid);

        const auto step = hpfStepForFrequency (m.getParamValue (7));
        hp = makeHighPassCoefficients (hpfSpan (step), 100.0f - m.getParamValue (9) + hpfResonanceBoost (step), false);
        lp = makeLowPassCoefficients (lpfPosition (lpfStepForFrequency (m.getParamValue (13))));
        setHiShelfValues (shelf, m.getParamValue (41), m.getParamValue (43));
        passive.setLoBoostGain (6.0f);
        passive.setLoCutGain (3.0f);
        passive.setLoFreq (60.0f);
        passive.setHiBoostGain (8.5f);
        passive.setHiBoostBandwidth (4.0f);
        passive.setHiBoostFreq (10000.0f);
        passive.setHiCutGain (2.0f);
        passive.setHiCutFreq (10000.0f);
    }

    /** The channel's product of every section into curve, in decibels. */
    void computeProduct()
    {
        for (int i = 0; i < n; ++i)
        {
            const auto h = highPassMagnitude (hp, omega[(size_t) i]);
            curve[(size_t) i] = h * h;
        }
        for (int i = 0; i < n; ++i)
            curve[(size_t) i] *= lowPassMagnitude (lp, omega[(size_t) i]);
        for (auto& b : bells)
            for (int i = 0; i < n; ++i)
                curve[(size_t) i] *= bellMagnitude (b, omega[(size_t) i]);
        for (int i = 0; i < n; ++i)
            curve[(size_t) i] *= highShelfMagnitude (shelf, omega[(size_t) i]);
        applyPultecToGraphData (grid, passive.model);
        convertCurveToDecibels (curve.data(), n);
    }

    const int n;
    std::vector<float> curve, omega;
    GraphData grid;
    FilterCoefficients hp, lp;
    BellSet bells[3];
    HighShelfSet shelf;
    PultecStructCPP passive;

    BareChannelMaths (const BareChannelMaths&) = delete;
    BareChannelMaths& operator= (const BareChannelMaths&) = delete;
};
} // namespace graph_bench
