// Five seconds or more of everything at once: an audio thread pushing blocks (with the odd NaN and
// infinity), the real analyser thread, and a message thread doing display frames, timer steps and
// random setting, layout, builder and clearing changes. Meant for the sanitizer builds. On a loaded
// machine it runs on until each side has done enough to count, so that a slow machine is no failure.

#include "FakePathBuilder.h"
#include "analyser/TdFftProcessor.h"
#include "support/MessageFixture.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace
{
/** A builder that checks every row it is given. */
class CheckingBuilder final : public TdFftPathBuilder
{
public:
    // Starts from the same chart rows as the fake builder; the default branch of the change switch
    // replaces them later.
    CheckingBuilder() { setChartRows (FakePathBuilder::viewRows); }

    // Each preparation enables every curve again; setCurveEnabled indexes into this vector, so it
    // expects an earlier prepareToDraw with enough curves.
    void prepareToDraw (int, int, int curves) override { flags.assign (size_t (curves), true); }
    int getNumCurveFlags() const noexcept override { return int (flags.size()); }
    void setCurveEnabled (int curve, bool enabled) override { flags[size_t (curve)] = enabled; }

    void drawSpectra (const std::vector<juce::AudioBuffer<float>>& guiSet) override
    {
        // Counts a spectrum only when the set differs in address from the one in the previous
        // call, so drawing the same set on several frames counts once.
        if (&guiSet != lastSet)
            ++spectra;

        lastSet = &guiSet;

        for (const auto& buffer : guiSet)
            if (buffer.getNumChannels() > 0)
                for (int i = 0; i < buffer.getNumSamples() / 4; ++i) // the rows: half the FFT size
                    if (std::isnan (buffer.getSample (0, i)))
                        nanRows = true;
    }

    std::vector<bool> flags;
    const std::vector<juce::AudioBuffer<float>>* lastSet = nullptr;
    std::atomic<int> spectra { 0 };
    std::atomic<bool> nanRows { false };
};

class FftEngineStressTest : public solvanor::test::MessageFixture
{
};
} // namespace

TEST_F (FftEngineStressTest, FiveSecondsOfAudioFramesAndChangesStayClean)
{
    constexpr int maxBlock = 1024;
    TdFftProcessor engine { 2048, 5, 2, 44100.0 };
    CheckingBuilder builder;

    TdFftBufferSetLayout layout;
    layout.sampleRate = 48000;
    layout.blockSize = maxBlock;
    layout.appendLayout (true, 2, true);
    layout.appendLayout (false, 2, true);
    engine.setBufferSetLayout (layout, 48000.0);
    engine.setThreadEnabled (true);
    engine.attachFftPathBuilder (&builder);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        juce::Random random (11);
        // One buffer per layout, two channels each, sized for the largest block; each round
        // rewrites only its first numSamples samples.
        std::vector<juce::AudioBuffer<float>> copies (2, juce::AudioBuffer<float> (2, maxBlock));
        double phase = 0.0;

        while (! stop.load())
        {
            // nextInt (maxBlock) gives 0 to 1023, so blocks run from 1 to 1024 samples and never
            // exceed the buffers.
            const auto numSamples = 1 + random.nextInt (maxBlock);

            for (auto& copy : copies)
                for (int c = 0; c < copy.getNumChannels(); ++c)
                    for (int i = 0; i < numSamples; ++i)
                        copy.setSample (c, i, float (0.5 * std::sin (phase + 0.01 * i)) + 0.1f * (random.nextFloat() - 0.5f));

            phase += 0.01 * numSamples;

            // About one block in 200 gets a NaN, and independently one in 200 an infinity, at a
            // random sample; the checking builder then records whether a NaN reaches a drawn row.
            if (random.nextInt (200) == 0)
                copies[0].setSample (0, random.nextInt (numSamples), std::numeric_limits<float>::quiet_NaN());
            if (random.nextInt (200) == 0)
                copies[1].setSample (1, random.nextInt (numSamples), std::numeric_limits<float>::infinity());

            engine.pushAudioBlock (copies, numSamples);
            ++blocks;
            std::this_thread::yield();
        }
    });

    juce::Random random (23);
    const auto start = juce::Time::getMillisecondCounterHiRes();
    int changes = 0;

    const auto enough = [&] { return builder.spectra.load() > 10 && blocks.load() > 1000 && changes > 100; };

    for (;;)
    {
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

        // After five seconds the loop stops as soon as enough is done; at two minutes it stops
        // regardless and the expectations report any shortfall.
        if ((elapsed >= 5000.0 && enough()) || elapsed >= 120000.0)
            break;

        engine.onDisplayFrame();
        engine.rebuildIfPaused();
        pumpPending();

        // Every iteration runs a frame, a rebuild attempt and pending messages; one iteration in
        // twenty also makes a change.
        if (random.nextInt (20) != 0)
            continue;

        ++changes;

        switch (random.nextInt (12))
        {
            // FFT sizes from 2^9 = 512 to 2^15 = 32768.
            case 0:  engine.setFftSize (1 << (9 + random.nextInt (7))); break;
            case 1:  engine.setOverlap (1 << random.nextInt (9)); break;
            case 2:  engine.setWindowType (random.nextInt (8)); break;
            case 3:  engine.setRoutingMode (random.nextInt (7) - 1); break;
            case 4:  engine.setThreadEnabled (random.nextInt (4) != 0); break;
            case 5:  engine.setLayoutEnabled (random.nextInt (2), random.nextBool()); break;
            case 6:
            {
                TdFftBufferSetLayout changed;
                changed.sampleRate = random.nextBool() ? 44100 : 96000;
                changed.blockSize = 1 + random.nextInt (maxBlock);
                // The first layout may get zero channels and may be disabled; the second always
                // has one or two enabled channels.
                changed.appendLayout (true, random.nextInt (4), random.nextBool());
                changed.appendLayout (false, 1 + random.nextInt (2), true);
                engine.setBufferSetLayout (changed, double (changed.sampleRate));
                break;
            }
            case 7:  engine.attachFftPathBuilder (random.nextBool() ? &builder : nullptr); break;
            case 8:  engine.clearFftStorage(); break;
            case 9:  engine.clearGuiStorage(); break;
            case 10: engine.setFilterSpectralPlot (random.nextInt (3), std::make_unique<TdDummyFilterSpectralPlot>()); break;
            default:
            {
                // minDb lies in [-120, 10); for nextFloat 0.95 it is 3.5 and the last row value
                // becomes 3.5, while any negative minDb gives 0 there.
                const auto minDb = -120.0f + 130.0f * random.nextFloat(); // now and then a damaged zoom at or above 0 dB
                builder.setChartRows ({ 0.0f, 379.0f * random.nextFloat(), 399.0f, minDb, juce::jmax (0.0f, minDb) });
                break;
            }
        }
    }

    stop = true;
    audio.join();
    // The builder is declared after the engine and is destroyed first, so it is detached before
    // the scope ends.
    engine.attachFftPathBuilder (nullptr);

    EXPECT_FALSE (builder.nanRows.load());
    EXPECT_GT (builder.spectra.load(), 10);
    EXPECT_GT (blocks.load(), 1000);
    EXPECT_GT (changes, 100);
}
