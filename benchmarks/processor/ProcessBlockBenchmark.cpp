// processBlock without audition against a plain copy of the same block, in one run: the ratio of
// the two per-sample figures is what counts.

#include "processor/SolvanePluginInstance.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

juce::AudioBuffer<float> makeNoise()
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::Random random (1);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);

    return buffer;
}

enum class Feed { paused, analyserOff, analyserOn };

// A prepared processor in one of the analyser's states. With a feed, the FIFO is drained after
// every block as the analyser thread would, so the full feed runs in every iteration.
struct PreparedProcessor
{
    explicit PreparedProcessor (Feed feed)
    {
        processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);

        if (feed != Feed::paused)
        {
            processor.fftProcessor.setThreadEnabled (feed == Feed::analyserOn);
            processor.fftProcessor.rebuildIfPaused();
        }
    }

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    SolvanePluginInstance processor;
};
} // namespace

static void BM_PlainCopy (benchmark::State& state)
{
    auto source = makeNoise();
    juce::AudioBuffer<float> destination (2, blockSize);

    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
            destination.copyFrom (c, 0, source, c, 0, blockSize);

        benchmark::DoNotOptimize (destination.getWritePointer (0));
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_PlainCopy);

static void BM_ProcessBlock (benchmark::State& state)
{
    PreparedProcessor prepared (static_cast<Feed> (state.range (0)));
    auto& processor = prepared.processor;
    auto block = makeNoise();
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        processor.processBlock (block, midi);

        if (auto* fifo = processor.fftProcessor.getFifo())
            fifo->finishedRead (fifo->getNumReady());

        benchmark::DoNotOptimize (block.getWritePointer (0));
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}
// 0: analyser paused (no feed), 1: analyser off (the feed writes silence), 2: analyser on.
BENCHMARK (BM_ProcessBlock)->ArgName ("feed")->Arg (0)->Arg (1)->Arg (2);
