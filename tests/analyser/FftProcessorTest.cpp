/*
 * Tests TdFftProcessor, which copies each block's per-layout audio into a shared FIFO of
 * per-layout buffers and wakes an analyser thread through a data-ready event. Layout and setting
 * changes only raise a pause request. Once the handshake is ready, a rebuild run from the message
 * loop installs the layout list, sizes the FIFO and computes the hop and the window table.
 * pushAudioBlock copies only enabled layouts, writes silence while the thread is disabled, and
 * commits the count for all layouts. It signals when a hop's worth of samples is ready. The tests
 * also check that FFT size and overlap round to powers of two and that the window table has a mean
 * of one.
 */
#include "analyser/TdFftProcessor.h"
#include "support/MessageFixture.h"

#include <numeric>

namespace
{
// This matches the layout's block size, and makeCopies sizes every buffer with it.
constexpr int blockSize = 1024;

// Layout 0 is the stereo input and layout 1 the stereo output, in the order appended. Each flag
// sets whether that layout is analysed.
TdFftBufferSetLayout stereoInAndOut (bool inputEnabled = true, bool outputEnabled = true)
{
    TdFftBufferSetLayout layout;
    layout.sampleRate = 48000;
    layout.blockSize = blockSize;
    layout.appendLayout (true, 2, inputEnabled);
    layout.appendLayout (false, 2, outputEnabled);
    return layout;
}

// The analyser copies as the processor keeps them, layout k filled with k * 1000 + channel * 100 + i.
std::vector<juce::AudioBuffer<float>> makeCopies (int numSamples)
{
    std::vector<juce::AudioBuffer<float>> copies;

    for (int k = 0; k < 2; ++k)
    {
        // For example, layout 1, channel 1, sample 63 holds 1163.
        copies.emplace_back (2, blockSize);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < numSamples; ++i)
                copies.back().setSample (c, i, float (k * 1000 + c * 100 + i));
    }

    return copies;
}

// MessageFixture supplies pumpUntil, which runs the message loop until the predicate holds.
class FftProcessorTest : public solvanor::test::MessageFixture
{
protected:
    // What prepareToPlay does: install the layouts, then re-request every setting.
    void prepare (const TdFftBufferSetLayout& layout)
    {
        // setBufferSetLayout alone already asks for the whole rebuild (see
        // LayoutAloneAsksForTheWholeRebuild); the setters below re-apply the current values.
        engine.setBufferSetLayout (layout, 48000.0);
        engine.setFftSize (engine.getFftSize());
        engine.setOverlap (engine.getOverlap());
        engine.setWindowType (engine.getWindowType());
        engine.setRoutingMode (engine.getRoutingMode());
        engine.setThreadEnabled (engine.isThreadEnabled());
    }

    void prepareAndRebuild (const TdFftBufferSetLayout& layout, bool threadEnabled)
    {
        prepare (layout);
        engine.setThreadEnabled (threadEnabled);
        // The request clears only when the rebuild has run and resumed.
        ASSERT_TRUE (pumpUntil ([this] { return ! engine.getPauseHandshake().isPauseRequested(); }));
        // Draining the signal here leaves later wait (0) checks measuring data alone.
        engine.getDataReadyEvent().wait (0);   // the requests woke the thread (absent here) to acknowledge
    }

    // The first three arguments read back as FFT size 2048, window type 5 and overlap 2 in the
    // first test.
    TdFftProcessor engine { 2048, 5, 2, 44100.0 };
};
} // namespace

TEST_F (FftProcessorTest, StartsWithNoStorageAndEveryPartyAcknowledged)
{
    EXPECT_EQ (engine.getNumLayouts(), 0);
    EXPECT_EQ (engine.getFifo(), nullptr);
    EXPECT_EQ (engine.getFftSize(), 2048);
    EXPECT_EQ (engine.getWindowType(), 5);
    EXPECT_EQ (engine.getOverlap(), 2);
    EXPECT_FALSE (engine.isThreadEnabled());
    EXPECT_TRUE (engine.getPauseHandshake().isReadyToRebuild());

    auto copies = makeCopies (64);
    engine.pushAudioBlock (copies, 64); // nothing to write into, nothing happens
    // With no FIFO there is nothing to commit, so the event stays unsignalled.
    EXPECT_FALSE (engine.getDataReadyEvent().wait (0));
}

TEST_F (FftProcessorTest, LayoutIsInstalledAndFifoBuiltByTheTimerAfterThePause)
{
    prepare (stereoInAndOut (true, false));

    // The settings only queue; nothing is installed until the message loop runs the rebuild.
    EXPECT_EQ (engine.getNumLayouts(), 0) << "the list waits for the rebuild";
    EXPECT_EQ (engine.getFifo(), nullptr) << "storage is shaped only by the rebuild";
    EXPECT_TRUE (engine.getPauseHandshake().isPauseRequested());

    ASSERT_TRUE (pumpUntil ([this] { return ! engine.getPauseHandshake().isPauseRequested(); }));

    ASSERT_EQ (engine.getNumLayouts(), 2);
    EXPECT_TRUE (engine.isLayoutEnabled (0));
    EXPECT_FALSE (engine.isLayoutEnabled (1));
    EXPECT_EQ (engine.getBufferSetLayout()->blockSize, blockSize);
    EXPECT_EQ (engine.getSampleRate(), 48000.0);
    ASSERT_NE (engine.getFifo(), nullptr);
    // The hop is the FFT size over the overlap: 2048 / 2 = 1024.
    EXPECT_EQ (engine.getHop(), 1024);
    // Worked through: 2 x 1024 = 2048, 2 x 1024 = 2048, and 0.1 s at 48000 Hz = 4800, so 4800 is
    // the largest.
    EXPECT_EQ (engine.getFifo()->getTotalSize(), 4800) << "max (2 x hop, 2 x block size, 0.1 s)";
    EXPECT_EQ (engine.getFifoBuffers()[1].getNumChannels(), 2);
    EXPECT_EQ (engine.getFifoBuffers()[1].getNumSamples(), 4800);
}

TEST_F (FftProcessorTest, LayoutAloneAsksForTheWholeRebuild)
{
    engine.setBufferSetLayout (stereoInAndOut(), 48000.0); // no further requests
    ASSERT_TRUE (pumpUntil ([this] { return ! engine.getPauseHandshake().isPauseRequested(); }));
    EXPECT_EQ (engine.getNumLayouts(), 2);
    EXPECT_NE (engine.getFifo(), nullptr);
    // The window table is as long as the FFT size.
    EXPECT_EQ (engine.getWindowTable().size(), 2048u);
}

TEST_F (FftProcessorTest, RebuildBeforeAnyLayoutSizesTheFifoFromTheHop)
{
    engine.setFftSize (4096);
    // rebuildIfPaused is also called on each pump, so the rebuild does not depend on the timer
    // alone.
    ASSERT_TRUE (pumpUntil ([this] { engine.rebuildIfPaused(); return ! engine.getPauseHandshake().isPauseRequested(); }));
    ASSERT_NE (engine.getFifo(), nullptr);
    // With no layout, the size is 2 x hop = 2 x (4096 / 2) = 4096.
    EXPECT_EQ (engine.getFifo()->getTotalSize(), 4096);
    EXPECT_EQ (engine.getNumLayouts(), 0);
}

TEST_F (FftProcessorTest, FifoCapacityFollowsALargeBlockSize)
{
    auto layout = stereoInAndOut();
    layout.blockSize = 4096;
    prepareAndRebuild (layout, true);
    // 2 x 4096 = 8192 beats 4800 (0.1 s) and 2048 (2 x hop).
    EXPECT_EQ (engine.getFifo()->getTotalSize(), 8192);
}

TEST_F (FftProcessorTest, FeedCopiesEnabledLayoutsAndCommitsForAll)
{
    prepareAndRebuild (stereoInAndOut (true, false), true);

    auto copies = makeCopies (100);
    engine.pushAudioBlock (copies, 100);

    EXPECT_FALSE (engine.getDataReadyEvent().wait (0)) << "less than a hop wakes nobody";
    // The ready count is in samples per layout, not summed over layouts or channels.
    EXPECT_EQ (engine.getFifo()->getNumReady(), 100);

    const auto& fifoIn = engine.getFifoBuffers()[0];
    const auto& fifoOut = engine.getFifoBuffers()[1];

    for (int i : { 0, 57, 99 })
    {
        EXPECT_EQ (fifoIn.getSample (0, i), float (i));
        EXPECT_EQ (fifoIn.getSample (1, i), float (100 + i));
        EXPECT_EQ (fifoOut.getSample (0, i), 0.0f) << "a disabled layout is not written";
    }

    // The write that completes a hop (1024 here) wakes the analyser thread.
    engine.pushAudioBlock (copies, engine.getHop() - 101);
    // 100 + 923 = 1023 samples, one short of the hop.
    EXPECT_FALSE (engine.getDataReadyEvent().wait (0));
    engine.pushAudioBlock (copies, 1);
    EXPECT_TRUE (engine.getDataReadyEvent().wait (0));
    EXPECT_EQ (engine.getFifo()->getNumReady(), engine.getHop());
}

TEST_F (FftProcessorTest, FeedWrapsAroundTheFifoEnd)
{
    prepareAndRebuild (stereoInAndOut(), true);
    auto* fifo = engine.getFifo();
    ASSERT_EQ (fifo->getTotalSize(), 4800);

    // Six blocks of 700 written and read, as by a reader that keeps up: the indexes stand at 4200.
    auto copies = makeCopies (700);
    for (int i = 0; i < 6; ++i)
    {
        engine.pushAudioBlock (copies, 700);
        fifo->finishedRead (700);
    }

    // The seventh block starts at index 4200: its first 600 samples fill up to 4799, and the last
    // 100 wrap to index 0.
    engine.pushAudioBlock (copies, 700);
    EXPECT_EQ (fifo->getNumReady(), 700);

    const auto& fifoOut = engine.getFifoBuffers()[1];
    EXPECT_EQ (fifoOut.getSample (1, 4200), float (1000 + 100 + 0));
    EXPECT_EQ (fifoOut.getSample (1, 4799), float (1000 + 100 + 599));
    EXPECT_EQ (fifoOut.getSample (1, 0), float (1000 + 100 + 600));
    EXPECT_EQ (fifoOut.getSample (1, 99), float (1000 + 100 + 699));
}

TEST_F (FftProcessorTest, FullFifoTakesWhatFitsAndDropsTheRest)
{
    prepareAndRebuild (stereoInAndOut(), true);
    const auto capacity = engine.getFifo()->getTotalSize();

    auto copies = makeCopies (blockSize);
    for (int i = 0; i < 2 * capacity / blockSize; ++i)
        engine.pushAudioBlock (copies, blockSize);

    // Nine blocks of 1024 are offered. Four fit whole (4096), the fifth gives only the 703 samples
    // that still fit, and the FIFO then holds at most capacity - 1 = 4799.
    EXPECT_EQ (engine.getFifo()->getNumReady(), capacity - 1);

    engine.pushAudioBlock (copies, blockSize);
    EXPECT_EQ (engine.getFifo()->getNumReady(), capacity - 1) << "a full FIFO drops whole blocks";
}

TEST_F (FftProcessorTest, DisabledAnalyserFeedsSilence)
{
    prepareAndRebuild (stereoInAndOut(), true);
    auto copies = makeCopies (64);
    engine.pushAudioBlock (copies, 64);

    // Disabling the thread is itself a rebuild request, so the test waits for it to clear.
    engine.setThreadEnabled (false);
    ASSERT_TRUE (pumpUntil ([this] { return ! engine.getPauseHandshake().isPauseRequested(); }));

    engine.pushAudioBlock (copies, 64);
    // 64 copied samples plus 64 samples of silence.
    EXPECT_EQ (engine.getFifo()->getNumReady(), 128) << "silence still advances the FIFO";

    for (int k = 0; k < 2; ++k)
        for (int c = 0; c < 2; ++c)
        {
            // The first 64 samples carry the copied signal, and the next 64 are the silent block.
            EXPECT_GT (engine.getFifoBuffers()[size_t (k)].getMagnitude (c, 0, 64), 0.0f);
            EXPECT_EQ (engine.getFifoBuffers()[size_t (k)].getMagnitude (c, 64, 64), 0.0f);
        }
}

TEST_F (FftProcessorTest, RouteNeitherStillAdvancesTheFifoAndSignals)
{
    prepareAndRebuild (stereoInAndOut (false, false), true);
    auto copies = makeCopies (64);
    // Only 64 samples are filled, but with every layout disabled nothing is copied, and a full hop
    // is still committed and signalled.
    engine.pushAudioBlock (copies, engine.getHop());

    EXPECT_TRUE (engine.getDataReadyEvent().wait (0));
    EXPECT_EQ (engine.getFifo()->getNumReady(), engine.getHop());
    EXPECT_EQ (engine.getFifoBuffers()[0].getMagnitude (0, 0, 64), 0.0f);
}

TEST_F (FftProcessorTest, PendingRequestStopsTheFeedUntilTheRebuild)
{
    prepareAndRebuild (stereoInAndOut(), true);
    auto copies = makeCopies (64);

    engine.setWindowType (3); // not forced: waits for every party
    EXPECT_TRUE (engine.getDataReadyEvent().wait (0)) << "the request wakes the analyser thread to acknowledge";
    // The pending request refuses the audio access, which acknowledges for the audio thread and
    // drops the whole block.
    engine.pushAudioBlock (copies, engine.getHop());
    EXPECT_TRUE (engine.getPauseHandshake().isAcknowledged (TdFftPauseHandshake::Party::audio));
    EXPECT_EQ (engine.getFifo()->getNumReady(), 0);
    EXPECT_FALSE (engine.getDataReadyEvent().wait (0));

    // The display and the analyser thread are absent here: acknowledge for them.
    engine.getPauseHandshake().acknowledge (TdFftPauseHandshake::Party::gui);
    engine.getPauseHandshake().acknowledge (TdFftPauseHandshake::Party::fft);
    // With all three parties acknowledged, the rebuild can run and resume.
    ASSERT_TRUE (pumpUntil ([this] { return ! engine.getPauseHandshake().isPauseRequested(); }));

    engine.pushAudioBlock (copies, 64);
    EXPECT_EQ (engine.getFifo()->getNumReady(), 64);
}

TEST_F (FftProcessorTest, FeedTakesTheLayoutCountOnlyInsideItsAccess)
{
    using BlockWriter = TdFftProcessor::BlockWriter;
    prepareAndRebuild (stereoInAndOut(), true);
    auto copies = makeCopies (64);

    auto threeLayouts = stereoInAndOut();
    // A third layout makes the queued list tell apart from the installed one.
    threeLayouts.appendLayout (false, 2, true);

    {
        // A new list queued while a block is being written: the install waits for the block,
        // which goes on with the count it took.
        BlockWriter block (engine, 64);
        // The writer takes the layout count when it gains access on construction.
        EXPECT_EQ (block.getNumLayouts(), 2);
        block.writeLayout (0, &copies[0]);

        engine.setBufferSetLayout (threeLayouts, 48000.0); // also acknowledges for the audio thread
        // The rebuild cannot run while this block still holds access.
        engine.rebuildIfPaused();
        EXPECT_EQ (engine.getNumLayouts(), 2) << "nothing is installed under a running block";
        EXPECT_EQ (block.getNumLayouts(), 2);
        block.writeLayout (1, &copies[1]);
    }

    EXPECT_EQ (engine.getFifo()->getNumReady(), 64);
    EXPECT_EQ (engine.getFifoBuffers()[1].getSample (1, 63), float (1000 + 100 + 63)) << "the block was written whole";

    {
        // While the list waits, a block gets no access and reads no count the rebuild may be writing.
        BlockWriter block (engine, 64);
        // A writer made while the request pends gets no access, so it reports no layouts and reads
        // no count.
        EXPECT_EQ (block.getNumLayouts(), 0);
        // The push is refused too, so the count stays at the 64 from the finished block.
        engine.pushAudioBlock (copies, 64);
        EXPECT_EQ (engine.getFifo()->getNumReady(), 64);
    }

    // No access is open now, so the queued three-layout list installs.
    engine.rebuildIfPaused();
    ASSERT_EQ (engine.getNumLayouts(), 3);

    BlockWriter block (engine, 64);
    EXPECT_EQ (block.getNumLayouts(), 3);
    block.finish();
    EXPECT_EQ (block.getNumLayouts(), 0) << "a finished block has left the access";
}

TEST_F (FftProcessorTest, RequestsRoundToTheNearestPowerOfTwo)
{
    // Each case agrees with rounding the base-2 logarithm. log2 1500 is about 10.55 and rounds to
    // 11, giving 2048, although 1024 is nearer in plain distance.
    const struct { int requested, stored; } cases[] = { { 3000, 4096 }, { 2048, 2048 }, { 1500, 2048 }, { 6, 8 }, { 3, 4 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.requested);
        engine.setFftSize (c.requested);
        EXPECT_EQ (engine.getFftSize(), c.stored);
        // Overlap goes through the same rounding, even for these values.
        engine.setOverlap (c.requested);
        EXPECT_EQ (engine.getOverlap(), c.stored);
    }
}

TEST_F (FftProcessorTest, WindowTableAveragesOne)
{
    prepareAndRebuild (stereoInAndOut(), true);
    const auto& window = engine.getWindowTable();
    ASSERT_EQ (window.size(), 2048u);
    const auto mean = std::accumulate (window.begin(), window.end(), 0.0) / double (window.size());
    EXPECT_NEAR (mean, 1.0, 1e-4);
    EXPECT_LT (window.front(), 0.001f) << "Blackman-Harris ends near zero";
}

TEST_F (FftProcessorTest, EveryWindowKindIsJucesTableScaledToMeanOne)
{
    using Window = juce::dsp::WindowingFunction<float>;
    prepareAndRebuild (stereoInAndOut(), true);

    for (int kind = 0; kind < 8; ++kind)
    {
        SCOPED_TRACE (kind);
        engine.setWindowType (kind);
        // acknowledgeAll acknowledges for the display and analyser thread, which are absent here,
        // so the rebuild can run.
        engine.getPauseHandshake().acknowledgeAll();
        ASSERT_TRUE (pumpUntil ([this] { return ! engine.getPauseHandshake().isPauseRequested(); }));

        std::vector<float> reference (2048);
        // The trailing false and 0 leave JUCE's table unnormalised, so only the shape is compared.
        Window::fillWindowingTables (reference.data(), reference.size(), static_cast<Window::WindowingMethod> (kind), false, 0.0f);

        const auto& window = engine.getWindowTable();
        ASSERT_EQ (window.size(), 2048u);
        EXPECT_NEAR (std::accumulate (window.begin(), window.end(), 0.0) / 2048.0, 1.0, 1e-4);

        // The factor is taken at the centre. The loop then checks every 97th sample against the
        // same factor, which shows the table is JUCE's shape scaled uniformly.
        const auto factor = window[1024] / reference[1024];
        for (size_t i = 0; i < window.size(); i += 97)
            ASSERT_NEAR (window[i], reference[i] * factor, 1e-4f) << i;
    }
}
