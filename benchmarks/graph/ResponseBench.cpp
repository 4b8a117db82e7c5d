// Per-column cost of the chart's responses over one curve of 1038 columns, beside the cost of
// only converting 1038 values to decibels. Compare the times of one run with each other.

#include "graph/GraphData.h"
#include "graph/ParametricSets.h"
#include "graph/PultecStructCPP.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr int chartColumns = 1038;

// Owns the two column buffers that GraphData points into, with every curve value starting at 1.0.
struct ChartGrid
{
    ChartGrid() : curve (chartColumns, 1.0f), omega (chartColumns)
    {
        // GraphData keeps raw pointers to curve and omega, so it is filled only after both vectors
        // exist, and neither vector may be resized afterwards.
        data = { 9, 50000, chartColumns, curve.data(), omega.data() };
        fillAngularFrequencies (data);
    }

    std::vector<float> curve, omega;
    GraphData data;
};

void decibelConversionBaseline (benchmark::State& state)
{
    ChartGrid grid;
    std::vector<float> magnitudes (chartColumns);
    // Values run from 0.1 at column 0 to about 1.099 at column 1037 (0.1 + 1037 / 1038), so log10
    // never sees zero.
    for (size_t i = 0; i < magnitudes.size(); ++i)
        magnitudes[i] = 0.1f + (float) i / chartColumns;

    for (auto _ : state)
    {
        for (size_t i = 0; i < magnitudes.size(); ++i)
            grid.curve[i] = 20.0f * std::log10 (magnitudes[i]);

        benchmark::DoNotOptimize (grid.curve.data());
        benchmark::ClobberMemory();
    }

    // Counting one item per column makes the report give a rate per column, which lets the three
    // benchmarks be compared directly.
    state.SetItemsProcessed (state.iterations() * chartColumns);
}

void passiveEvaluation (benchmark::State& state)
{
    ChartGrid grid;
    PultecStructCPP pultec;
    pultec.setLoFreq (60.0f);
    pultec.setLoBoostGain (6.0f);
    pultec.setLoCutGain (3.0f);
    pultec.setHiBoostFreq (10000.0f);
    pultec.setHiBoostGain (8.5f);
    pultec.setHiBoostBandwidth (4.0f);
    pultec.setHiCutFreq (10000.0f);
    pultec.setHiCutGain (2.0f);

    for (auto _ : state)
    {
        // A section curve starts from 1.0 in every column; the model multiplies in place.
        std::fill (grid.curve.begin(), grid.curve.end(), 1.0f);
        applyPultecToGraphData (grid.data, pultec.model);

        benchmark::DoNotOptimize (grid.curve.data());
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * chartColumns);
}

void bellEvaluation (benchmark::State& state)
{
    ChartGrid grid;
    BellSet bell;
    // The bell is set once outside the loop, so only its evaluation is timed.
    setParametricValues (bell, 1000.0f, 6.0f, 2.0f);

    for (auto _ : state)
    {
        // Plain assignment with no product, so the time covers bellMagnitude alone.
        for (size_t i = 0; i < grid.curve.size(); ++i)
            grid.curve[i] = bellMagnitude (bell, grid.omega[i]);

        benchmark::DoNotOptimize (grid.curve.data());
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * chartColumns);
}
} // namespace

BENCHMARK (decibelConversionBaseline);
BENCHMARK (passiveEvaluation);
BENCHMARK (bellEvaluation);
