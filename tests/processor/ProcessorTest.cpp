/*
 * Drives a plug-in instance as a host would, on a fixture that can pump the message thread. It
 * checks the declared buses, names and parameter indices, and bit-exact pass-through for any block
 * size, prepared or not. The analyser feed is checked in order: right after preparation there is
 * no FIFO; once pumping clears the pause request the FIFO exists with the layouts the route chose;
 * from then on each block is written as it arrived and as it leaves. The last tests cover a mono
 * input, an instance destroyed with work still queued, and two instances side by side.
 */
#include "editor/SolvaneAudioProcessorEditor.h"
#include "processor/SolvanePluginInstance.h"
#include "support/MessageFixture.h"

#include <cstring>

namespace
{
// The rate every test prepares at; preparedSize is the block size announced at preparation, which
// later tests exceed on purpose.
constexpr double sampleRate = 48000.0;
constexpr int preparedSize = 512;

// Uniform noise in [-1, 1) on every channel, from a seeded Random so each run sees the same
// samples.
void fillNoise (juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
}

// Compares raw bytes, so it demands bit-for-bit equality: any rounding, even a sign change of
// zero, counts as a difference.
bool sameSamples (const juce::AudioBuffer<float>& a, int channelA, const juce::AudioBuffer<float>& b, int channelB, int numSamples)
{
    return std::memcmp (a.getReadPointer (channelA), b.getReadPointer (channelB), sizeof (float) * size_t (numSamples)) == 0;
}

class ProcessorTest : public solvanor::test::MessageFixture
{
protected:
    // setPlayConfigDetails comes first so the buses report two channels in and out at this rate
    // and size before prepareToPlay runs.
    void prepare (int blockSize = preparedSize)
    {
        processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    // A new instance per test, constructed but not prepared until a test calls prepare.
    SolvanePluginInstance processor;
};
} // namespace

TEST_F (ProcessorTest, AnswersTheHostAsAStereoEffect)
{
    EXPECT_EQ (processor.getName(), "Solvanor");
    EXPECT_EQ (processor.getAlternateDisplayNames(), juce::StringArray ({ "TD Solvanor", "TD Solvane", "TD SVe" }));
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_TRUE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_FALSE (processor.msCapable);
    EXPECT_EQ (processor.fftProcessor.getFifo(), nullptr);
    EXPECT_TRUE (processor.isTimerRunning());
    EXPECT_NE (processor.hidBridge, nullptr);

    const auto& parameters = processor.getParameters();
    // Each parameter's index must equal its position in the list, so the numbering has no gaps or
    // duplicates.
    ASSERT_EQ (parameters.size(), 86);

    for (int id = 0; id < parameters.size(); ++id)
        EXPECT_EQ (parameters[id]->getParameterIndex(), id);
}

TEST_F (ProcessorTest, PassesEveryBlockSizeThroughBitForBit)
{
    prepare();
    juce::Random random (7);
    juce::MidiBuffer midi;

    // Sizes below, at and above the 512 announced at preparation, including 1 and odd values, must
    // all pass through untouched.
    for (auto blockSize : { 512, 1, 7, 511, 1024, 4096, 1000 })
    {
        SCOPED_TRACE (blockSize);
        juce::AudioBuffer<float> block (2, blockSize), original (2, blockSize);

        // Eight rounds per size, so state carried from one block to the next would show.
        for (int round = 0; round < 8; ++round)
        {
            fillNoise (block, random);
            original.makeCopyOf (block);
            processor.processBlock (block, midi);

            ASSERT_TRUE (sameSamples (block, 0, original, 0, blockSize));
            ASSERT_TRUE (sameSamples (block, 1, original, 1, blockSize));
        }
    }

    // Although the processor declares that it produces MIDI, nothing is written to the buffer
    // while audio passes through.
    EXPECT_TRUE (midi.isEmpty());
}

// A host that processes before it prepares (or a wrapper that probes the plug-in) gets its audio
// back unchanged: nothing is copied from one channel onto the other.
TEST_F (ProcessorTest, AnUnpreparedProcessorPassesAudioThroughUnchanged)
{
    // prepare is never called in this test.
    juce::Random random (9);
    juce::AudioBuffer<float> block (2, 256), expected (2, 256);
    juce::MidiBuffer midi;

    for (int n = 0; n < 3; ++n)
    {
        fillNoise (block, random);
        expected.makeCopyOf (block);
        processor.processBlock (block, midi);

        EXPECT_TRUE (sameSamples (block, 0, expected, 0, 256));
        EXPECT_TRUE (sameSamples (block, 1, expected, 1, 256));
    }
}

// The analyser's input layout sees the block as it arrived and its output layout the block as it
// leaves, whether or not an audition changes it on the way.
TEST_F (ProcessorTest, AnalyserFifoHoldsTheBlockAsItArrivesAndAsItLeaves)
{
    prepare();
    EXPECT_TRUE (processor.msCapable);
    // Switching the analyser thread on asks for a rebuild; pumping until the pause request clears
    // waits for it to finish and install the FIFO.
    processor.fftProcessor.setThreadEnabled (true);
    ASSERT_TRUE (pumpUntil ([this] { return ! processor.fftProcessor.getPauseHandshake().isPauseRequested(); }));
    auto* fifo = processor.fftProcessor.getFifo();
    ASSERT_NE (fifo, nullptr);
    // Two FIFO buffers: index 0 is fed the block as it arrived and index 1 the block as it leaves,
    // as the checks below compare.
    ASSERT_EQ (processor.fftProcessor.getFifoBuffers().size(), 2u);

    auto& params = *processor.solvaneParamsManager;
    juce::Random random (3);
    juce::MidiBuffer midi;

    for (const bool auditioned : { false, true })
    {
        SCOPED_TRACE (auditioned ? "EQ1 auditioned" : "no audition");
        params.setNonAutomatableParamValue (nullptr, ParamData::auditingOption, auditioned);
        params.setNonAutomatableParamValue (nullptr, ParamData::filterAuditionLeft, auditioned ? 4 : 0);
        params.setNonAutomatableParamValue (nullptr, ParamData::filterAuditionRight, auditioned ? 4 : 0);

        juce::AudioBuffer<float> block (2, 300), original (2, 300);

        for (int round = 0; round < 4; ++round)
        {
            // Draining before each block leaves only the last block of 300 samples in the FIFO
            // after four rounds.
            fifo->finishedRead (fifo->getNumReady());
            fillNoise (block, random);
            original.makeCopyOf (block);
            processor.processBlock (block, midi);
        }

        ASSERT_EQ (fifo->getNumReady(), 300);
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        fifo->prepareToRead (300, start1, size1, start2, size2);
        // A region that wrapped around would split the samples across start2, which the direct
        // memcmp below cannot compare.
        ASSERT_EQ (size1, 300) << "the test reads one contiguous region";
        // With an audition the output must differ from the input and without one it must equal it,
        // so the two FIFO layouts are told apart on a block that really changed.
        EXPECT_EQ (! sameSamples (block, 0, original, 0, 300), auditioned);

        const auto& fifoBuffers = processor.fftProcessor.getFifoBuffers();

        for (int c = 0; c < 2; ++c)
        {
            EXPECT_EQ (std::memcmp (fifoBuffers[0].getReadPointer (c, start1), original.getReadPointer (c), sizeof (float) * 300), 0);
            EXPECT_EQ (std::memcmp (fifoBuffers[1].getReadPointer (c, start1), block.getReadPointer (c), sizeof (float) * 300), 0);
        }
    }
}

TEST_F (ProcessorTest, FeedReachesTheFifoOnlyAfterTheAnalyserRebuilt)
{
    prepare();
    juce::AudioBuffer<float> block (2, 256);
    juce::Random random (5);
    fillNoise (block, random);
    juce::MidiBuffer midi;

    processor.processBlock (block, midi);
    // Right after preparation the rebuild has not run, so the block is not fed anywhere.
    EXPECT_EQ (processor.fftProcessor.getFifo(), nullptr);

    ASSERT_TRUE (pumpUntil ([this] { return ! processor.fftProcessor.getPauseHandshake().isPauseRequested(); }));
    ASSERT_NE (processor.fftProcessor.getFifo(), nullptr);
    EXPECT_TRUE (processor.fftProcessor.isLayoutEnabled (0)) << "route 2 (both) by default";
    EXPECT_TRUE (processor.fftProcessor.isLayoutEnabled (1));

    processor.processBlock (block, midi);
    // After the rebuild every processed sample is written, here all 256 of one block.
    EXPECT_EQ (processor.fftProcessor.getFifo()->getNumReady(), 256);

    // The analyser is off until a view switches it on: the FIFO gets silence.
    EXPECT_EQ (processor.fftProcessor.getFifoBuffers()[0].getMagnitude (0, 0, 256), 0.0f);
}

TEST_F (ProcessorTest, AnalyserRouteChoosesTheLayoutsAtPreparation)
{
    // Route 0 enables only the input layout, 1 only the output, 2 both and 3 neither.
    const struct { int route; bool input, output; } cases[] = { { 0, true, false }, { 1, false, true }, { 2, true, true }, { 3, false, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.route);
        processor.solvaneParamsManager->setNonAutomatableParamValue (nullptr, 43, c.route);
        // Preparing again after each route change is what applies the new route.
        prepare();
        // The engine installs the layouts at its next rebuild, under the pause.
        ASSERT_TRUE (pumpUntil ([this] { return ! processor.fftProcessor.getPauseHandshake().isPauseRequested(); }));
        EXPECT_EQ (processor.fftProcessor.isLayoutEnabled (0), c.input);
        EXPECT_EQ (processor.fftProcessor.isLayoutEnabled (1), c.output);
    }
}

TEST_F (ProcessorTest, MonoInStereoOutClearsTheUnfedOutputAndSkipsMidSide)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    // One input channel into two outputs; the layout must be accepted before prepareToPlay.
    ASSERT_TRUE (processor.setBusesLayout (layout));
    processor.prepareToPlay (sampleRate, preparedSize);
    EXPECT_FALSE (processor.msCapable);

    juce::AudioBuffer<float> block (2, 128), original (2, 128);
    juce::Random random (9);
    fillNoise (block, random);
    original.makeCopyOf (block);
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);

    EXPECT_TRUE (sameSamples (block, 0, original, 0, 128));
    // The second output has no input feeding it, so it must be cleared rather than left with the
    // noise the buffer held.
    EXPECT_EQ (block.getMagnitude (1, 0, 128), 0.0f);

    ASSERT_TRUE (pumpUntil ([this] { return ! processor.fftProcessor.getPauseHandshake().isPauseRequested(); }));
    ASSERT_EQ (processor.fftProcessor.getFifoBuffers().size(), 2u);
    // The input side of the analyser follows the single input channel.
    EXPECT_EQ (processor.fftProcessor.getFifoBuffers()[0].getNumChannels(), 1);
    EXPECT_EQ (processor.fftProcessor.getFifoBuffers()[1].getNumChannels(), 2) << "the output side sees both channels";
}

TEST_F (ProcessorTest, PendingIsConnectedUpdateDiesWithTheProcessor)
{
    // The other instance queues work for the message thread and is destroyed before that work can
    // run.
    auto other = std::make_unique<SolvanePluginInstance>();
    other->isConnectedBarrier.setValue (true);
    other.reset();
    pumpPending(); // nothing left to apply it to
    // Pumping the queue afterwards must neither crash nor change the surviving instance, whose
    // non-automatable value 0 stays false.
    EXPECT_EQ (processor.solvaneParamsManager->getNonAutomatableParamValue (0), juce::var (false));
}

TEST_F (ProcessorTest, TwoInstancesConstructProcessAndDestroyCleanly)
{
    // Both instances are prepared and fed the same buffer in turn, each one processing the other's
    // output.
    auto other = std::make_unique<SolvanePluginInstance>();
    prepare();
    other->setPlayConfigDetails (2, 2, sampleRate, preparedSize);
    other->prepareToPlay (sampleRate, preparedSize);

    juce::AudioBuffer<float> block (2, preparedSize), original (2, preparedSize);
    juce::Random random (11);
    juce::MidiBuffer midi;

    for (int round = 0; round < 50; ++round)
    {
        fillNoise (block, random);
        original.makeCopyOf (block);
        processor.processBlock (block, midi);
        other->processBlock (block, midi);
        // Channel 1 is compared after both instances, so either one altering it fails the check.
        ASSERT_TRUE (sameSamples (block, 1, original, 1, preparedSize));

        // Once, midway, the queued message-thread work of both instances runs while they keep
        // processing.
        if (round == 10)
            pumpPending();
    }

    // The other instance's rebuild is let finish before it is destroyed.
    EXPECT_TRUE (pumpUntil ([&] { return ! other->fftProcessor.getPauseHandshake().isPauseRequested(); }));
    other.reset();

    // The remaining instance must keep passing audio after the other is gone.
    processor.processBlock (block, midi);
    EXPECT_TRUE (sameSamples (block, 1, original, 1, preparedSize));
}
