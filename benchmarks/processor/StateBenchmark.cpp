// Writing and reading the whole saved state through the plug-in's own entry points: 32 snapshots
// of 86 values and the persisted settings.
#include "../../tests/params/HugeValueStates.h"
#include "params/BoundedValueTreeReader.h"
#include "processor/SolvanePluginInstance.h"

#include <benchmark/benchmark.h>

#include <utility>

namespace
{
// A state whose rows differ; phase 1 gives the opposite switch positions, so that loading the
// two in turn changes every switch each time.
juce::MemoryBlock fullState (SolvanePluginInstance& processor, size_t phase = 0)
{
    auto& table = processor.solvaneParamsManager->getPreset().snapshots;

    for (size_t s = 0; s < table.size(); ++s)
        for (size_t id = 1; id < 85; ++id)
            table[s][id] = (float) ((s + id + phase) % 2);

    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void BM_WriteFullState (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SolvanePluginInstance processor;
    fullState (processor);
    juce::MemoryBlock block;

    for (auto _ : state)
    {
        processor.getStateInformation (block);
        benchmark::DoNotOptimize (block.getData());
    }

    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) block.getSize());
}

// The whole reader: checks, table, settings handed over and the selected snapshot recalled.
void BM_ReadFullState (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SolvanePluginInstance processor;
    const juce::MemoryBlock blocks[] = { fullState (processor, 0), fullState (processor, 1) };
    size_t n = 0;

    for (auto _ : state)
    {
        const auto& block = blocks[n++ % 2];
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) blocks[0].getSize());
}

// A state that is whole but for one huge value (HugeValueStates: the case is the first argument,
// the value's size in MiB the second), read through the same entry point as BM_ReadFullState, the
// baseline: refused before the value is copied, it costs a small fraction of reading a normal state
// whatever its size.
void BM_ReadHugeValue (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SolvanePluginInstance processor;
    const auto c = HugeValueStates::cases()[(size_t) state.range (0)];
    state.SetLabel (c.name);

    // The benchmark is called again for each trial of the iteration count: the state is made once.
    static std::pair<int64_t, int64_t> madeFor { -1, -1 };
    static juce::MemoryBlock block;

    if (madeFor != std::make_pair (state.range (0), state.range (1)))
    {
        block = c.make ((size_t) state.range (1) << 20);
        madeFor = { state.range (0), state.range (1) };
    }

    for (auto _ : state)
        processor.setStateInformation (block.getData(), (int) block.getSize());

    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) block.getSize());
}

void hugeValueCases (benchmark::internal::Benchmark* b)
{
    for (int c = 0; c < (int) HugeValueStates::cases().size(); ++c)
        b->Args ({ c, 8 });

    // A host state has no size cap.
    b->Args ({ 0, 32 });
    b->Args ({ 1, 32 });
}

// Decoding only, beside JUCE's own decoder of the same bytes as a baseline.
void BM_DecodeFullStateBounded (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SolvanePluginInstance processor;
    const auto block = fullState (processor);

    for (auto _ : state)
        benchmark::DoNotOptimize (BoundedValueTreeReader::read (block.getData(), block.getSize(), { "SOLVANE_1_3_0" }));
}

void BM_DecodeFullStateJuce (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SolvanePluginInstance processor;
    const auto block = fullState (processor);

    for (auto _ : state)
    {
        juce::MemoryInputStream in (block, false);
        benchmark::DoNotOptimize (juce::ValueTree::readFromStream (in));
    }
}
} // namespace

BENCHMARK (BM_WriteFullState)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ReadFullState)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ReadHugeValue)->Apply (hugeValueCases)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_DecodeFullStateBounded)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_DecodeFullStateJuce)->Unit (benchmark::kMicrosecond);
