// The analyser engine with its real thread: spectra, the display double buffer, attaching the
// builder, clearing, the silence reset and layout changes under a running thread.

#include "FakePathBuilder.h"
#include "analyser/TdFftProcessor.h"
#include "support/ManualFrameClock.h"
#include "support/MessageFixture.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
TdFftBufferSetLayout twoLayouts (int inChannels, int outChannels, int blockSize, int rate = 48000,
                                 bool inEnabled = true, bool outEnabled = true)
{
    TdFftBufferSetLayout layout;
    layout.sampleRate = rate;
    layout.blockSize = blockSize;
    layout.appendLayout (true, inChannels, inEnabled);
    layout.appendLayout (false, outChannels, outEnabled);
    return layout;
}

/** Plays a sine centred on an FFT bin into every channel of both analyser copies. */
class SineFeed
{
public:
    SineFeed (double bin, int fftSize, int blockSize, double amplitude = 1.0)
        : increment (juce::MathConstants<double>::twoPi * bin / fftSize), block (blockSize), gain (amplitude)
    {
        copies.assign (2, juce::AudioBuffer<float> (2, blockSize));
    }

    void push (TdFftProcessor& engine, int numSamples)
    {
        for (int done = 0; done < numSamples; done += block)
        {
            const auto count = juce::jmin (block, numSamples - done);

            for (int i = 0; i < count; ++i, phase += increment)
                for (auto& copy : copies)
                    for (int c = 0; c < copy.getNumChannels(); ++c)
                        copy.setSample (c, i, float (gain * std::sin (phase)));

            engine.pushAudioBlock (copies, count);
        }
    }

private:
    double increment, phase = 0.0;
    int block;
    double gain;
    std::vector<juce::AudioBuffer<float>> copies;
};

class FftEngineTest : public solvanor::test::MessageFixture
{
protected:
    FftEngineTest() { engine.setClock (clock); }
    ~FftEngineTest() override { engine.attachFftPathBuilder (nullptr); }

    void start (const TdFftBufferSetLayout& layout, int fftSize, int overlap)
    {
        engine.setBufferSetLayout (layout, double (layout.sampleRate));
        engine.setFftSize (fftSize);
        engine.setOverlap (overlap);
        engine.setThreadEnabled (true);
        engine.attachFftPathBuilder (&builder);
        rebuild();
        engine.onDisplayFrame();
    }

    void rebuild()
    {
        ASSERT_TRUE (pumpUntil ([this]
        {
            engine.rebuildIfPaused();
            return ! engine.getPauseHandshake().isPauseRequested();
        }));
    }

    bool waitForSpectrum()
    {
        return pumpUntil ([this]
        {
            engine.onDisplayFrame();
            return builder.newSpectrum;
        });
    }

    /** The thread hands a spectrum over before it releases the hop, and a thread held up in
        between (a loaded machine) still counts that hop as waiting. A test that feeds what comes
        next against an empty FIFO waits for the read as well: a second hop into a FIFO of two
        (one sample less than its capacity) would lose its last sample and give no spectrum, and
        every block would wake the thread. */
    bool waitForSpectrumAndRead()
    {
        return waitForSpectrum() && pumpUntil ([this] { return engine.getFifo()->getNumReady() == 0; });
    }

    solvanor::test::ManualFrameClock clock;
    TdFftProcessor engine { 2048, 5, 2, 44100.0 };
    FakePathBuilder builder;
};
} // namespace

TEST_F (FftEngineTest, FirstSpectrumAfterARebuildHasHalfAWindowThenAWholeOne)
{
    start (twoLayouts (2, 2, 512), 8192, 2);
    SineFeed sine (171.0, 8192, 512);

    // One hop (half the window) after the rebuild: the rest of the window is still zeros.
    sine.push (engine, 4096);
    ASSERT_TRUE (waitForSpectrumAndRead());
    EXPECT_NEAR (builder.levelAt (0, 171), -6.02f, 0.05f);
    EXPECT_NEAR (builder.levelAt (1, 171), -6.02f, 0.05f);

    sine.push (engine, 4096);
    ASSERT_TRUE (waitForSpectrum());
    EXPECT_NEAR (builder.levelAt (0, 171), 0.0f, 0.05f);
    EXPECT_NEAR (builder.levelAt (1, 171), 0.0f, 0.05f);
    EXPECT_LT (builder.levelAt (0, 160), -90.0f) << "far bins stay below the chart";
}

TEST_F (FftEngineTest, BacklogIsWorkedOffWithOneSpectrumPerFrame)
{
    start (twoLayouts (2, 2, 512), 2048, 2);
    SineFeed sine (50.0, 2048, 512);

    sine.push (engine, 4 * 1024); // four hops at once
    ASSERT_TRUE (pumpUntil ([this] { return engine.getFifo()->getNumReady() < engine.getHop(); }));

    engine.onDisplayFrame();
    EXPECT_TRUE (builder.newSpectrum);
    EXPECT_NEAR (builder.levelAt (0, 50), -6.02f, 0.05f) << "the first window completed (half of it still zeros), not the newest";

    engine.onDisplayFrame();
    EXPECT_FALSE (builder.newSpectrum) << "windows completed meanwhile are not queued";
    EXPECT_EQ (builder.spectra, 1);
}

TEST_F (FftEngineTest, ResolutionSetsSizeWindowsHopAndFifo)
{
    start (twoLayouts (2, 2, 512), 2048, 2);

    // r -> N = 2^(r + 3); 2 windows up to r = 10, then 16, then 256; the FIFO holds at least
    // two hops, two blocks and 0.1 s (4800 samples at 48 kHz).
    const struct { int r, n, windows, hop, capacity; } table[] = {
        { 6, 512, 2, 256, 4800 },     { 7, 1024, 2, 512, 4800 },   { 8, 2048, 2, 1024, 4800 },
        { 9, 4096, 2, 2048, 4800 },   { 10, 8192, 2, 4096, 8192 }, { 11, 16384, 16, 1024, 4800 },
        { 12, 32768, 256, 128, 4800 },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE ("r = " + std::to_string (row.r));
        engine.setFftSize (row.n);
        engine.setOverlap (row.windows);
        engine.getPauseHandshake().acknowledge (TdFftPauseHandshake::Party::audio); // no audio flows here
        engine.onDisplayFrame();
        rebuild();

        EXPECT_EQ (engine.getHop(), row.hop);
        EXPECT_EQ (engine.getFifo()->getTotalSize(), row.capacity);
        EXPECT_EQ (engine.getFifoBuffers()[1].getNumSamples(), row.capacity);
        EXPECT_EQ (engine.getWindowTable().size(), size_t (row.n));
        EXPECT_EQ (engine.getFrontGuiSet()[0].getNumSamples(), 2 * row.n);
        EXPECT_EQ (builder.fftSize, row.n) << "the builder is prepared for the new size";
    }
}

TEST_F (FftEngineTest, AttachStoresBeforePreparingAndTwiceDoesNothing)
{
    struct CheckingBuilder final : public TdFftPathBuilder
    {
        explicit CheckingBuilder (TdFftProcessor& e) : engine (e) {}
        void prepareToDraw (int, int, int) override { storedFirst = engine.getPathBuilder() == this; ++calls; }
        TdFftProcessor& engine;
        bool storedFirst = false;
        int calls = 0;
    } checking (engine);

    engine.setBufferSetLayout (twoLayouts (2, 2, 512, 48000, true, false), 48000.0);
    engine.setThreadEnabled (true);
    rebuild();

    engine.attachFftPathBuilder (&checking);
    EXPECT_TRUE (checking.storedFirst);
    EXPECT_TRUE (engine.isAnalysisThreadRunning());
    engine.attachFftPathBuilder (&checking);
    EXPECT_EQ (checking.calls, 1);

    engine.attachFftPathBuilder (nullptr);
    EXPECT_FALSE (engine.isAnalysisThreadRunning());
    EXPECT_EQ (engine.getPathBuilder(), nullptr);
    EXPECT_TRUE (engine.getPauseHandshake().isAcknowledged (TdFftPauseHandshake::Party::fft));
    EXPECT_TRUE (engine.getPauseHandshake().isAcknowledged (TdFftPauseHandshake::Party::gui));

    // The curve flags follow the layouts on attachment.
    engine.attachFftPathBuilder (&builder);
    ASSERT_EQ (builder.curveEnabled.size(), 2u);
    EXPECT_TRUE (builder.curveEnabled[0]);
    EXPECT_FALSE (builder.curveEnabled[1]);
    EXPECT_EQ (builder.sampleRate, 48000);
}

TEST_F (FftEngineTest, ThreadFollowsTheAnalyserSwitchAndNeedsABuilder)
{
    start (twoLayouts (2, 2, 512), 2048, 2);
    ASSERT_TRUE (engine.isAnalysisThreadRunning());

    engine.setThreadEnabled (false);
    EXPECT_TRUE (engine.isAnalysisThreadRunning()) << "stopped by the rebuild, not by the request";
    rebuild();
    EXPECT_FALSE (engine.isAnalysisThreadRunning());

    engine.attachFftPathBuilder (nullptr);
    engine.setThreadEnabled (true);
    rebuild();
    EXPECT_FALSE (engine.isAnalysisThreadRunning()) << "no view, no thread";

    engine.attachFftPathBuilder (&builder);
    EXPECT_TRUE (engine.isAnalysisThreadRunning());
}

TEST_F (FftEngineTest, DisplayFramesWithoutABuilderDrawNothing)
{
    engine.setBufferSetLayout (twoLayouts (2, 2, 512), 48000.0);
    rebuild();
    engine.onDisplayFrame();
    engine.onDisplayFrame();
    EXPECT_FALSE (engine.isAnalysisThreadRunning());
}

TEST_F (FftEngineTest, DisabledLayoutsAdvanceTheFifoAndKeepTheirCurves)
{
    start (twoLayouts (2, 2, 512, 48000, false, false), 2048, 2);
    SineFeed sine (10.0, 2048, 512);

    for (int i = 0; i < 3; ++i)
    {
        sine.push (engine, 1024);
        ASSERT_TRUE (waitForSpectrum()) << "windows still complete, one per frame";
        EXPECT_TRUE (builder.isEmpty (0));
        EXPECT_TRUE (builder.isEmpty (1));
    }
}

TEST_F (FftEngineTest, LayoutChangeWaitsForThePauseWhileTheThreadRuns)
{
    start (twoLayouts (2, 2, 512), 2048, 2);

    std::atomic<bool> stop { false };
    std::thread audio ([&]
    {
        SineFeed sine (20.0, 2048, 1024);
        while (! stop.load())
        {
            sine.push (engine, 256);
            std::this_thread::yield();
        }
    });

    ASSERT_TRUE (waitForSpectrum());

    engine.setBufferSetLayout (twoLayouts (1, 2, 1024, 44100), 44100.0);
    EXPECT_EQ (engine.getFifoBuffers()[0].getNumChannels(), 2) << "nothing is reshaped under the running thread";
    EXPECT_EQ (engine.getSampleRate(), 48000.0);

    ASSERT_TRUE (pumpUntil ([this]
    {
        engine.onDisplayFrame();
        return ! engine.getPauseHandshake().isPauseRequested();
    }));

    EXPECT_EQ (engine.getNumLayouts(), 2);
    EXPECT_EQ (engine.getFifoBuffers()[0].getNumChannels(), 1);
    EXPECT_EQ (engine.getFifoBuffers()[1].getNumChannels(), 2);
    EXPECT_EQ (engine.getLayoutClass(), 2);
    EXPECT_EQ (engine.getSampleRate(), 44100.0);
    EXPECT_EQ (builder.sampleRate, 44100);
    EXPECT_TRUE (engine.isAnalysisThreadRunning());

    EXPECT_TRUE (waitForSpectrum()) << "spectra go on with the new layouts";
    stop = true;
    audio.join();
}

TEST_F (FftEngineTest, SilenceTimeOutIsLongerThanTwoHopsAndTwoBlocks)
{
    const struct { int rate, block, n, windows; double timeoutMs; } table[] = {
        { 48000, 512, 8192, 2, 200.0 },
        { 44100, 2048, 8192, 2, 1000.0 * (2 * 4096 + 2 * 2048) / 44100.0 + 1.0 },
        { 48000, 4096, 32768, 256, 200.0 },
        { 22050, 512, 8192, 2, 1000.0 * (2 * 4096 + 2 * 512) / 22050.0 + 1.0 },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.rate);
        engine.setBufferSetLayout (twoLayouts (2, 2, row.block, row.rate), double (row.rate));
        engine.setFftSize (row.n);
        engine.setOverlap (row.windows);
        rebuild();
        EXPECT_NEAR (engine.getSilenceTimeoutMs(), row.timeoutMs, 1e-6);
    }
}

TEST_F (FftEngineTest, SilenceResetsTheDisplayAfterItsTimeOutOnly)
{
    start (twoLayouts (2, 2, 512), 8192, 2);
    ASSERT_EQ (engine.getSilenceTimeoutMs(), 200.0);
    SineFeed sine (171.0, 8192, 512);

    // At 250 frames a second a hop of 85 ms spans 21 frames without a new spectrum: a count of
    // frames would reset between two spectra, the time-out does not.
    for (int round = 0; round < 5; ++round)
    {
        sine.push (engine, 4096);
        ASSERT_TRUE (waitForSpectrumAndRead()) << "round " << round;

        for (int frame = 0; frame < 21; ++frame)
        {
            clock.advance (4.0);
            engine.onDisplayFrame();
        }

        ASSERT_FALSE (builder.isEmpty (0)) << "round " << round;
    }

    sine.push (engine, 100); // less than a hop: waits in the FIFO
    clock.advance (200.0 - 84.0 - 1.0);
    engine.onDisplayFrame();
    EXPECT_FALSE (builder.isEmpty (0));
    EXPECT_EQ (engine.getFifo()->getNumReady(), 100);

    clock.advance (1.0);
    engine.onDisplayFrame();
    EXPECT_TRUE (builder.isEmpty (0)) << "the front set shows the empty display at once";
    EXPECT_TRUE (builder.isEmpty (1));
    EXPECT_TRUE (pumpUntil ([this] { return engine.getFifo()->getNumReady() == 0; })) << "the thread empties the FIFO";

    // The next spectrum starts from an empty history: one hop of a window again.
    sine.push (engine, 4096);
    ASSERT_TRUE (waitForSpectrum());
    EXPECT_NEAR (builder.levelAt (0, 171), -6.02f, 0.05f);
}

TEST_F (FftEngineTest, ClearingWhileTheThreadRunsIsLeftToIt)
{
    start (twoLayouts (2, 2, 512), 2048, 2);
    SineFeed sine (30.0, 2048, 512);
    sine.push (engine, 1024);
    ASSERT_TRUE (waitForSpectrum());
    ASSERT_FALSE (builder.isEmpty (0));

    sine.push (engine, 500);
    engine.clearFftStorage();
    EXPECT_TRUE (pumpUntil ([this] { return engine.getFifo()->getNumReady() == 0; }));

    engine.clearGuiStorage();
    engine.onDisplayFrame();
    EXPECT_TRUE (builder.isEmpty (0));
    EXPECT_TRUE (builder.isEmpty (1));
}

TEST_F (FftEngineTest, TheSleepingThreadWakesForAHopAClearAPauseAndAnExitOnly)
{
    // A wake-up that never comes would show as a stall of a minute.
    engine.setIdleWaitMs (60000);
    start (twoLayouts (2, 2, 64), 2048, 2);
    SineFeed sine (30.0, 2048, 64);
    sine.push (engine, engine.getHop());
    ASSERT_TRUE (waitForSpectrumAndRead());

    // Blocks that leave less than a hop in the FIFO let it sleep; the one that completes the hop wakes it.
    const auto wakes = engine.getNumDataWakes();
    for (int i = 1; i < engine.getHop() / 64; ++i)
    {
        sine.push (engine, 64);
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    EXPECT_EQ (engine.getNumDataWakes(), wakes);
    sine.push (engine, 64);
    ASSERT_TRUE (waitForSpectrum());
    EXPECT_EQ (engine.getNumDataWakes(), wakes + 1);

    // A clear: it skips what came before it.
    sine.push (engine, 500);
    engine.clearFftStorage();
    EXPECT_TRUE (pumpUntil ([this] { return engine.getFifo()->getNumReady() == 0; }));

    // A pause: the rebuild needs the acknowledgements of a block, a display frame and the thread.
    engine.setWindowType (3);
    sine.push (engine, 64);
    engine.onDisplayFrame();
    rebuild();

    // An exit.
    const auto before = juce::Time::getMillisecondCounterHiRes();
    engine.attachFftPathBuilder (nullptr);
    EXPECT_FALSE (engine.isAnalysisThreadRunning());
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - before, 5000.0);
}

TEST_F (FftEngineTest, ReplacementPlotIsSwappedInByTheThread)
{
    struct OffsetPlot final : public TdFilterSpectralPlot
    {
        OffsetPlot (int points, float db)
        {
            bypassed = false;
            pointCount = points;
            curve.setSize (size_t (points) * sizeof (float));
            for (int i = 0; i < points; ++i)
                static_cast<float*> (curve.getData())[i] = db;
        }

        void recalculateGraph (const juce::MemoryBlock&, const juce::MemoryBlock&) override
        {
            recalculatedOnThread = juce::Thread::getCurrentThread() != nullptr;
        }

        std::atomic<bool> recalculatedOnThread { false };
    };

    start (twoLayouts (2, 2, 512), 2048, 2);
    auto plot = std::make_unique<OffsetPlot> (1024, -10.0f);
    auto* raw = plot.get();
    engine.setFilterSpectralPlot (1, std::move (plot));

    SineFeed sine (64.0, 2048, 512);
    sine.push (engine, 2048);
    ASSERT_TRUE (waitForSpectrum());
    sine.push (engine, 1024);
    ASSERT_TRUE (waitForSpectrum());

    EXPECT_TRUE (raw->recalculatedOnThread.load());
    EXPECT_NEAR (builder.levelAt (0, 64), 0.0f, 0.05f);
    EXPECT_NEAR (builder.levelAt (1, 64), -10.0f, 0.05f);
}
