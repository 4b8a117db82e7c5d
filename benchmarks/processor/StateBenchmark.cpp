// Writing and reading the whole saved state: 32 snapshots of 86 values and the persisted settings.
#include "params/BoundedValueTreeReader.h"
#include "params/SolvaneParamsManager.h"
#include "processor/SolvaneStateWriter.h"

#include <benchmark/benchmark.h>

namespace
{
// The model inside a bare processor, as the plug-in builds it.
class ModelProcessor : public juce::AudioProcessor
{
public:
    ModelProcessor()
    {
        manager = std::make_unique<SolvaneParamsManager> (*this);

        for (auto& parameter : manager->releaseHostParameters())
            addParameter (parameter.release());
    }

    ~ModelProcessor() override { manager.reset(); }

    SolvaneParamsManager& getManager() { return *manager; }

    const juce::String getName() const override { return "bench"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    std::unique_ptr<SolvaneParamsManager> manager;
};

// A state whose rows differ; phase 1 gives the opposite switch positions, so that loading the
// two in turn changes every switch each time.
juce::MemoryBlock fullState (SolvaneParamsManager& manager, size_t phase = 0)
{
    auto& table = manager.getPreset().snapshots;

    for (size_t s = 0; s < table.size(); ++s)
        for (size_t id = 1; id < 85; ++id)
            table[s][id] = (float) ((s + id + phase) % 2);

    juce::MemoryBlock block;
    SolvaneStateWriter::write (manager, block);
    return block;
}

void BM_WriteFullState (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ModelProcessor processor;
    auto& manager = processor.getManager();
    fullState (manager);
    juce::MemoryBlock block;

    for (auto _ : state)
    {
        SolvaneStateWriter::write (manager, block);
        benchmark::DoNotOptimize (block.getData());
    }

    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) block.getSize());
}

// The whole reader: checks, table, settings handed over and the selected snapshot recalled.
void BM_ReadFullState (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ModelProcessor writer;
    const juce::MemoryBlock blocks[] = { fullState (writer.getManager(), 0), fullState (writer.getManager(), 1) };
    ModelProcessor processor;
    auto& manager = processor.getManager();
    size_t n = 0;

    for (auto _ : state)
    {
        const auto& block = blocks[n++ % 2];
        manager.setStateInformation (block.getData(), (int) block.getSize());
    }

    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) blocks[0].getSize());
}

// Decoding only, beside JUCE's own decoder of the same bytes as a baseline.
void BM_DecodeFullStateBounded (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ModelProcessor writer;
    const auto block = fullState (writer.getManager());

    for (auto _ : state)
        benchmark::DoNotOptimize (BoundedValueTreeReader::read (block.getData(), block.getSize(), { "SOLVANE_1_3_0" }));
}

void BM_DecodeFullStateJuce (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ModelProcessor writer;
    const auto block = fullState (writer.getManager());

    for (auto _ : state)
    {
        juce::MemoryInputStream in (block, false);
        benchmark::DoNotOptimize (juce::ValueTree::readFromStream (in));
    }
}
} // namespace

BENCHMARK (BM_WriteFullState)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ReadFullState)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_DecodeFullStateBounded)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_DecodeFullStateJuce)->Unit (benchmark::kMicrosecond);
