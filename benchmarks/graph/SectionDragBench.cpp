// One drag record of a parametric band end to end (the record through the parameter manager to the
// band's curve, its three parameter writes, the channel curve hearing each of them, and the paths)
// beside the bare maths of the curves it redraws (the band's bell and the channel's product of every
// section over the same 1038 columns, in decibels). Compare the times of one run with each other.

#include <graph/ChannelGraphNode.h>
#include <graph/FilterCircuits.h>
#include <graph/GraphData.h>
#include <graph/ParametricSets.h>
#include <graph/PultecStructCPP.h>
#include <graph/SectionCurves.h>
#include <params/SolvaneParamsManager.h>

#include "GraphBenchSupport.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
using namespace graph_bench;

constexpr int chartColumns = 1038;
constexpr int chartHeight = 379;

juce::var eq2Record (float f, float g, float q)
{
    return juce::var (juce::Array<juce::var> { (int) ParamData::eq2L, (double) f, (double) g, (double) q });
}

void bareMathsOfTheRedrawnCurves (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ModelProcessor processor;
    auto& m = processor.getManager();
    switchEverythingIn (m);

    BareChannelMaths bare (m, chartColumns);
    std::vector<float> section (chartColumns);
    auto& bells = bare.bells;
    const auto& omega = bare.omega;

    auto gain = -5.0f;
    for (auto _ : state)
    {
        gain = gain == -5.0f ? -4.0f : -5.0f;
        for (int b = 0; b < 3; ++b)
            setParametricValues (bells[b], m.getParamValue (17 + 8 * b), b == 1 ? gain : m.getParamValue (19 + 8 * b),
                                 m.getParamValue (21 + 8 * b));

        // The band's own curve.
        for (int i = 0; i < chartColumns; ++i)
            section[(size_t) i] = bellMagnitude (bells[1], omega[(size_t) i]);
        convertCurveToDecibels (section.data(), chartColumns);

        // The channel's product.
        bare.computeProduct();

        benchmark::DoNotOptimize (bare.curve.data());
        benchmark::DoNotOptimize (section.data());
        benchmark::ClobberMemory();
    }
}

/** The chart's left channel with its ten real sections, shown and listening; each iteration
    publishes one EQ2 drag record that changes its gain, bandwidth and frequency.
*/
void dragRecordEndToEnd (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ModelProcessor processor;
    auto& m = processor.getManager();
    switchEverythingIn (m);
    m.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, 0);

    ChannelGraphNode node (m, 0);
    SectionCurves::addTo (node, m);
    node.setChartGainRange_Impl ({ -15.0f, 15.0f }, true);
    node.setChartFrequencyRange_Impl ({ 9.0f, 50000.0f }, true);
    node.setGraphSize (chartColumns, chartHeight, true);
    node.updateListeners (true);
    node.recallAllParams();

    const juce::var records[] { eq2Record (537.0f, -5.0f, 0.8f), eq2Record (560.0f, -4.0f, 0.9f) };
    int which = 0;
    for (auto _ : state)
    {
        which = 1 - which;
        m.setNonAutomatableParamValue (nullptr, ParamData::handleXyqDrag, records[which]);
        benchmark::DoNotOptimize (node.getCurve().data());
    }

    node.updateListeners (false);
}
} // namespace

BENCHMARK (bareMathsOfTheRedrawnCurves);
BENCHMARK (dragRecordEndToEnd);
BENCHMARK_MAIN();
