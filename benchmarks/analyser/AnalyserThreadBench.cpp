// The analyser thread's CPU time as a share of one core, read from the thread's own CPU clock, at
// the resolutions r = 10, 11 and 12: 48 kHz, two stereo layouts (input and output), 512-sample
// blocks, 60 display frames a second over 10 simulated seconds. Each frame's audio is pushed, the
// thread works it off, then the display takes the newest spectrum. Also reports the engine's
// sample storage and the heap it holds at each resolution. Targets: r <= 10 at most 2 % of a core,
// r = 12 at most 25 %, memory at r = 12 under 8 MiB.

#include "analyser/TdFftProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <malloc.h>
#include <pthread.h>
#include <thread>
#include <time.h>

namespace
{
constexpr int sampleRate = 48000;
constexpr int blockSize = 512;
constexpr int framesPerSecond = 60;
constexpr int simulatedSeconds = 10;

double threadCpuSeconds (juce::Thread::ThreadID id)
{
    clockid_t clock {};
    timespec now {};

    if (pthread_getcpuclockid (reinterpret_cast<pthread_t> (id), &clock) != 0 || clock_gettime (clock, &now) != 0)
        return 0.0;

    return double (now.tv_sec) + double (now.tv_nsec) * 1e-9;
}

// Small blocks in the arenas plus the large ones malloc maps on their own.
size_t heapInUse()
{
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

class ViewRowsBuilder final : public TdFftPathBuilder
{
public:
    ViewRowsBuilder() { setChartRows ({ 0.0f, 379.0f, 399.0f, -90.0f, 0.0f }); }
};

void analyserThreadShare (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto r = int (state.range (0));
    const auto fftSize = 1 << (r + 3);
    const auto windows = r <= 10 ? 2 : (r == 11 ? 16 : 256);

    const auto heapBefore = heapInUse();
    auto engine = std::make_unique<TdFftProcessor> (2048, 5, 2, 44100.0);
    ViewRowsBuilder builder;

    TdFftBufferSetLayout layout;
    layout.sampleRate = sampleRate;
    layout.blockSize = blockSize;
    layout.appendLayout (true, 2, true);
    layout.appendLayout (false, 2, true);
    engine->setBufferSetLayout (layout, sampleRate);
    engine->setFftSize (fftSize);
    engine->setOverlap (windows);
    engine->setThreadEnabled (true);
    engine->attachFftPathBuilder (&builder);
    engine->rebuildIfPaused();
    const auto heapHeld = heapInUse() - heapBefore;

    std::vector<juce::AudioBuffer<float>> copies (2, juce::AudioBuffer<float> (2, blockSize));
    juce::Random random (7);
    for (auto& copy : copies)
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                copy.setSample (c, i, random.nextFloat() - 0.5f);

    double cpuSeconds = 0.0;
    int spectra = 0;

    for (auto _ : state)
    {
        const auto id = engine->getAnalysisThreadId();
        const auto cpuStart = threadCpuSeconds (id);
        auto* fifo = engine->getFifo();
        long long pushed = 0;

        for (int frame = 1; frame <= framesPerSecond * simulatedSeconds; ++frame)
        {
            const auto due = (long long) frame * sampleRate / framesPerSecond;

            while (pushed < due)
            {
                const auto count = int (std::min<long long> (blockSize, due - pushed));
                engine->pushAudioBlock (copies, count);
                pushed += count;

                // The thread keeps up in real time; here it must have taken each block before the
                // next, or the FIFO would drop it.
                while (fifo->getNumReady() >= engine->getHop())
                    std::this_thread::yield();
            }

            const auto* before = &engine->getFrontGuiSet();
            engine->onDisplayFrame();
            spectra += &engine->getFrontGuiSet() != before ? 1 : 0;
        }

        cpuSeconds += threadCpuSeconds (id) - cpuStart;
    }

    const auto iterations = double (state.iterations());
    state.counters["core_share_percent"] = 100.0 * cpuSeconds / (iterations * simulatedSeconds);
    state.counters["spectra_per_s"] = spectra / (iterations * simulatedSeconds);
    state.counters["storage_MiB"] = double (engine->getStorageBytes()) / (1024.0 * 1024.0);
    state.counters["heap_MiB"] = double (heapHeld) / (1024.0 * 1024.0);
    state.SetLabel ("r = " + std::to_string (r) + ", N = " + std::to_string (fftSize) + ", " + std::to_string (windows) + " windows");

    engine->attachFftPathBuilder (nullptr);
}
} // namespace

BENCHMARK (analyserThreadShare)->DenseRange (10, 12)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();
