// One channel curve rebuilt after one parameter change, beside the bare maths of the same sections
// over the same 1038 columns (section formulas and passive model into a buffer, then decibels).
// Compare the times of one run with each other: the rebuild adds the state update and the paths.

#include "../../tests/graph/GraphFakes.h"

#include <graph/FilterCircuits.h>
#include <graph/ChannelSwitchGraphNode.h>
#include <graph/ColumnStroke.h>
#include <graph/GraphData.h>
#include <graph/GraphRootComponent.h>
#include <graph/ParametricSets.h>
#include <graph/PultecStructCPP.h>
#include <params/SolvaneParamsManager.h>

#include "GraphBenchSupport.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
using namespace graph_bench;

constexpr int chartColumns = 1038;
constexpr int chartHeight = 379;

void bareSectionMaths (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ModelProcessor processor;
    auto& m = processor.getManager();
    switchEverythingIn (m);

    BareChannelMaths bare (m, chartColumns);
    for (int b = 0; b < 3; ++b)
        setParametricValues (bare.bells[b], m.getParamValue (17 + 8 * b), m.getParamValue (19 + 8 * b), m.getParamValue (21 + 8 * b));

    for (auto _ : state)
    {
        bare.computeProduct();

        benchmark::DoNotOptimize (bare.curve.data());
        benchmark::ClobberMemory();
    }
}

/** The node hears EQ2's gain change (alternating between two values, so every call is a change)
    and rebuilds its whole curve and both paths.
*/
void channelCurveAfterOneParameterChange (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ModelProcessor processor;
    auto& m = processor.getManager();
    switchEverythingIn (m);

    ChannelGraphNode node (m, 0);
    node.setChartGainRange_Impl ({ -15.0f, 15.0f }, true);
    node.setChartFrequencyRange_Impl ({ 9.0f, 50000.0f }, true);
    node.setGraphSize (chartColumns, chartHeight, true);
    node.updateListeners (true);

    auto gain = -5.0f;
    for (auto _ : state)
    {
        gain = gain == -5.0f ? -4.8f : -5.0f;
        node.paramValueChanged (27, gain);
        benchmark::DoNotOptimize (node.getCurve().data());
    }

    node.updateListeners (false);
}

/** A full GRAPH SCALE change of both channels' trees as the chart builds them (channel nodes with
    ten section nodes each; the sections are stand-ins computing a flat curve until the real ones
    exist), alternating between the two scales. Reports the curve rebuilds per change.
*/
void graphScaleChangeOfBothTrees (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ModelProcessor processor;
    auto& m = processor.getManager();
    switchEverythingIn (m);

    GraphRootComponent root;
    auto channelSwitch = std::make_unique<ChannelSwitchGraphNode> (m);
    std::vector<solvanor::test::CountingChannelNode*> channels;
    std::vector<solvanor::test::FakeSectionNode*> sections;
    for (int channel = 0; channel < 2; ++channel)
    {
        auto node = std::make_unique<solvanor::test::CountingChannelNode> (m, channel);
        for (auto s : solvanor::test::chartSectionOrder (channel))
        {
            auto section = std::make_unique<solvanor::test::FakeSectionNode> (m, s);
            sections.push_back (section.get());
            node->addNode (std::move (section));
        }
        channels.push_back (node.get());
        channelSwitch->addNode (std::move (node));
    }
    root.addNode (std::move (channelSwitch));
    root.setVisible (true);
    root.nonAutomatableParamValueChanged (ParamData::graphScale, 0);
    root.setChartFrequencyRange_Impl ({ 9.0f, 50000.0f }, true);
    root.setBounds (0, 0, chartColumns, chartHeight);

    auto rebuilds = [&]
    {
        int n = 0;
        for (auto* c : channels)
            n += c->rebuilds;
        for (auto* s : sections)
            n += s->rebuilds;
        return n;
    };

    const auto before = rebuilds();
    int scale = 0;
    for (auto _ : state)
    {
        scale = 1 - scale;
        root.nonAutomatableParamValueChanged (ParamData::graphScale, scale);
    }

    state.counters["rebuilds"] = benchmark::Counter ((double) (rebuilds() - before) / (double) state.iterations());
    root.setVisible (false);
    for (auto* c : channels)
        c->updateListeners (false);
}
} // namespace

BENCHMARK (bareSectionMaths);
BENCHMARK (channelCurveAfterOneParameterChange);

namespace
{
void strokeOnly (benchmark::State& state)
{
    juce::Path p;
    for (int i = 0; i < chartColumns; ++i)
        i == 0 ? p.startNewSubPath (0, 100) : p.lineTo ((float) i, 100.0f + 50.0f * std::sin ((float) i * 0.01f));
    juce::Path out;
    for (auto _ : state)
    {
        juce::PathStrokeType (1.875f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (out, p, {}, 1.0f);
        benchmark::DoNotOptimize (&out);
    }
}

void columnStrokeOnly (benchmark::State& state)
{
    std::vector<float> y (chartColumns);
    for (int i = 0; i < chartColumns; ++i)
        y[(size_t) i] = 100.0f + 50.0f * std::sin ((float) i * 0.01f);
    juce::Path out;
    std::vector<float> scratch;
    for (auto _ : state)
    {
        strokeColumns (out, y.data(), chartColumns, 1.875f, scratch);
        benchmark::DoNotOptimize (&out);
    }
}
}
BENCHMARK (strokeOnly);
BENCHMARK (columnStrokeOnly);
BENCHMARK (graphScaleChangeOfBothTrees);
