// The audition through the plug-in's own audio block: mid/side matrix, filters and routing.

#include "AuditionSignals.h"
#include "support/AllocationCounter.h"
#include "support/MessageFixture.h"

#include <params/ParamData.h>
#include <processor/SolvanePluginInstance.h>

#include <gtest/gtest.h>

using solvanor::test::AllocationCounter;
using solvanor::test::AuditionSignals;
using namespace solvanor::test::eqModes;

namespace
{
// These give 10 ms blocks at 48 kHz for the tests that call processBlock directly; levelDb feeds
// the processor its own 256-sample blocks whatever blockSize is.
constexpr double rate = 48000.0;
constexpr int blockSize = 480;

// Each test gets a fresh SolvanePluginInstance prepared at 48 kHz. The helpers below set
// parameters through its params manager with a null source between blocks.
class AuditionProcessor : public solvanor::test::MessageFixture
{
protected:
    AuditionProcessor()
    {
        // The host has not told the processor its rate: the audition must run on the rate
        // given to prepareToPlay alone.
        processor.prepareToPlay (rate, blockSize);
    }

    SolvaneParamsManager& params() { return *processor.solvaneParamsManager; }
    void set (int id, float value) { params().setParamValue (nullptr, id, value); }
    void setNa (int id, const juce::var& value) { params().setNonAutomatableParamValue (nullptr, id, value); }

    // The EQ mode is set as an automatable parameter, then auditing is switched on and a filter is
    // picked for each side. A side given 0 auditions nothing, which is how the tests clear a
    // selection.
    void audition (int mode, int left, int right)
    {
        set (ParamData::eqModeParamId, (float) mode);
        setNa (ParamData::auditingOption, true);
        setNa (ParamData::filterAuditionLeft, left);
        setNa (ParamData::filterAuditionRight, right);
    }

    /** Level in dB of each output channel over the last quarter of a one-second run, for a sine
        fed to the left input and the same sine times rightSign to the right input. */
    std::array<double, 2> levelsDb (double hz, float rightSign)
    {
        std::array<double, 2> levels {};
        juce::MidiBuffer midi;

        // Each channel is measured in its own one-second run, so one call feeds the processor two
        // seconds of sine. Filter state from the first run carries into the second; only the last
        // quarter of each run is measured.
        for (int ch : { 0, 1 })
            levels[(size_t) ch] = AuditionSignals::levelDb (2, ch, hz, rate, [&] (juce::AudioBuffer<float>& block, long)
            {
                // A rightSign of -1 negates the right input, so left plus right cancels: in
                // mid/side the input becomes pure side.
                block.applyGain (1, 0, block.getNumSamples(), rightSign);
                processor.processBlock (block, midi);
            });

        return levels;
    }

    SolvanePluginInstance processor;
};
} // namespace

TEST_F (AuditionProcessor, NothingAuditionedPassesTheBlockBitForBit)
{
    juce::MidiBuffer midi;

    // Both with auditing off and with auditing on but no filter picked, memcmp demands the exact
    // input bits, so even a unity-gain pass that changed rounding would fail.
    for (const auto option : { false, true })
    {
        SCOPED_TRACE (option);
        set (ParamData::eqModeParamId, midSide);
        setNa (ParamData::auditingOption, option);

        juce::AudioBuffer<float> block (2, blockSize);
        // The two channels get different frequencies, so a swap or a mix between them would also
        // break the bitwise match.
        AuditionSignals::fillSine (block.getWritePointer (0), blockSize, 997.0, rate, 0.8, 0);
        AuditionSignals::fillSine (block.getWritePointer (1), blockSize, 113.0, rate, 0.8, 0);
        // The input is copied before processBlock because the block is processed in place.
        const juce::AudioBuffer<float> input (block);
        processor.processBlock (block, midi);

        for (int ch : { 0, 1 })
            EXPECT_EQ (std::memcmp (block.getReadPointer (ch), input.getReadPointer (ch), sizeof (float) * blockSize), 0);
    }
}

TEST_F (AuditionProcessor, StereoAuditionBandLimitsBothChannels)
{
    for (int ch : { 0, 1 })
    {
        set (17 + ch, 132.0f);
        set (21 + ch, 1.6f);
    }

    audition (stereo, ParamData::eq1BellAudition, ParamData::eq1BellAudition);

    // The centre frequency must come out within 1 dB of unity. About eleven times below it (12 Hz)
    // and eleven times above it (1456 Hz), every channel must be at least 40 dB down.
    for (const auto& [hz, inBand] : { std::pair { 132.0, true }, { 12.0, false }, { 1456.0, false } })
    {
        SCOPED_TRACE (hz);
        for (const auto level : levelsDb (hz, 1.0f))
        {
            if (inBand)
                EXPECT_NEAR (level, 0.0, 1.0);
            else
                EXPECT_LE (level, -40.0);
        }
    }
}

TEST_F (AuditionProcessor, DualMonoAuditionSilencesTheOtherChannel)
{
    set (13, 2000.0f);
    audition (dualMono, ParamData::lpfAudition, 0);

    const auto levels = levelsDb (8000.0, 1.0f);
    EXPECT_NEAR (levels[0], 0.0, 1.0);
    // The unauditioned right output is expected at -80 dB within 0.5 dB. Exact silence would read
    // as levelDb's -300 floor instead.
    EXPECT_NEAR (levels[1], -80.0, 0.5);
    // With 2000 set on parameter 13, 500 Hz lies two octaves down and is expected near -24 dB,
    // about 12 dB per octave.
    EXPECT_NEAR (levelsDb (500.0, 1.0f)[0], -24.0, 3.0);
}

TEST_F (AuditionProcessor, MidSideAuditionPlaysTheAuditionedSignalOnBothOutputs)
{
    set (25, 1000.0f);
    set (26, 1000.0f);

    struct Case
    {
        int left;
        int right;
        float rightSign; // +1: all mid, -1: all side
        double expectedDb;
    };

    // A left selection auditions the mid, so in-phase input passes and negated input (zero mid)
    // must be 60 dB down. A right selection auditions the side, with the reverse result. The -300
    // only selects the silent branch.
    for (const auto& c : { Case { ParamData::eq2Audition, 0, 1.0f, 0.0 }, Case { ParamData::eq2Audition, 0, -1.0f, -300.0 },
                           Case { 0, ParamData::eq2Audition, -1.0f, 0.0 }, Case { 0, ParamData::eq2Audition, 1.0f, -300.0 } })
    {
        SCOPED_TRACE (std::to_string (c.left) + "/" + std::to_string (c.right) + " sign " + std::to_string (c.rightSign));
        audition (midSide, c.left, c.right);
        // The routing mode is expected to be 3 when the mid is auditioned and 4 when only the side
        // is.
        EXPECT_EQ (processor.dspEqManager.getRoutingMode(), c.left != 0 ? 3 : 4);

        for (const auto level : levelsDb (1000.0, c.rightSign))
        {
            if (c.expectedDb == 0.0)
                EXPECT_NEAR (level, 0.0, 1.0);
            else
                EXPECT_LE (level, -60.0);
        }

        // Both selections are cleared so each case's audition starts from none.
        setNa (ParamData::filterAuditionLeft, 0);
        setNa (ParamData::filterAuditionRight, 0);
    }
}

// A host prepares again while an audition runs (a rate or device change, a re-activation at
// transport start): what the audition silenced stays silent through it, whatever the new rate.
TEST_F (AuditionProcessor, PreparingAgainDuringAnAuditionLetsNothingSilencedThrough)
{
    struct Case
    {
        const char* name;
        int mode;
        int leftAudition;
        double hz;
        float rightSign;       // -1: a pure side input
        float leftPeakAtLeast; // the auditioned output keeps playing
    };

    set (ParamIds::lpfFrequencyL, 2000.0f); // its audition passes what lies above 2 kHz
    set (ParamIds::eq2FrequencyL, 1000.0f);
    set (ParamIds::eq2FrequencyR, 1000.0f);
    juce::MidiBuffer midi;

    // Peaks of each output over the last measuredSeconds of a run of a 0.5 sine at hostRate.
    const auto runPeaks = [&] (double hostRate, double seconds, double measuredSeconds, double hz, float rightSign)
    {
        std::array<float, 2> peaks {};
        const auto total = (long) (seconds * hostRate);
        // Times convert to samples at hostRate: 1 s measured over the last 0.1 s at 48 kHz gives
        // total 48000 and measureFrom 43200. When measuredSeconds equals seconds, measureFrom is
        // 0, so the blocks right after a prepare are measured too.
        const auto measureFrom = total - (long) (measuredSeconds * hostRate);
        juce::AudioBuffer<float> block (2, blockSize);

        for (long start = 0; start < total; start += blockSize)
        {
            const auto n = (int) juce::jmin ((long) blockSize, total - start);
            // The last partial block shrinks in place, e.g. 0.05 s at 44100 gives 2205 samples:
            // four blocks of 480, then 285.
            block.setSize (2, n, false, false, true);
            AuditionSignals::fillSine (block.getWritePointer (0), n, hz, hostRate, 0.5, start);
            AuditionSignals::fillSine (block.getWritePointer (1), n, hz, hostRate, 0.5 * rightSign, start);
            processor.processBlock (block, midi);

            for (int ch : { 0, 1 })
                for (int i = 0; i < n; ++i)
                    if (start + i >= measureFrom)
                        peaks[(size_t) ch] = juce::jmax (peaks[(size_t) ch], std::abs (block.getSample (ch, i)));
        }

        return peaks;
    };

    for (const auto& c : { Case { "dual mono, LPF audition on the left", dualMono, ParamData::lpfAudition, 8000.0, 1.0f, 0.45f },
                           Case { "mid/side, EQ2 audition on the mid, all side", midSide, ParamData::eq2Audition, 1000.0, -1.0f, 0.0f } })
    {
        SCOPED_TRACE (c.name);
        // Every case starts from a prepare at the fixture rate before its audition is set,
        // whatever rate the previous case ended on.
        processor.prepareToPlay (rate, blockSize);
        audition (c.mode, c.leftAudition, 0);
        // This asserts that the right output is already silent at 48 kHz before any re-prepare. If
        // it fails, the whole test stops, since the checks that follow would mean nothing.
        ASSERT_LT (runPeaks (rate, 1.0, 0.1, c.hz, c.rightSign)[1], 1.0e-3f);

        // 48000 is included, so preparing again at the unchanged rate is covered as well.
        for (const auto hostRate : { 48000.0, 44100.0, 96000.0 })
        {
            SCOPED_TRACE ("prepared again at " + std::to_string (hostRate));
            processor.prepareToPlay (hostRate, blockSize);
            const auto peaks = runPeaks (hostRate, 0.05, 0.05, c.hz, c.rightSign);
            EXPECT_LT (peaks[1], 1.0e-3f);
            // The dual-mono case needs its 8 kHz, 0.5 sine to stay near full level through the LPF
            // audition. The mid/side case uses 0 because its all-side input leaves the mid empty.
            EXPECT_GE (peaks[0], c.leftPeakAtLeast);
        }

        // Only the left selection is cleared, since every case leaves the right at 0.
        setNa (ParamData::filterAuditionLeft, 0);
    }
}

TEST_F (AuditionProcessor, SwitchingAuditionsMakesNoClick)
{
    constexpr double hz = 1000.0;
    // At 1 kHz and 48 kHz this is 2 × sin(π/48) ≈ 0.131, the largest step a clean unit sine makes.
    // Any click shows up as a larger step.
    const auto sineStep = AuditionSignals::sineStep (hz, rate, 1.0);
    juce::MidiBuffer midi;

    // The right input carries the left sine or its negative: all mid or all side in mid/side.
    for (const auto mode : { stereo, dualMono, midSide })
        for (const auto rightSign : { 1.0f, -1.0f })
        {
            SCOPED_TRACE ("mode " + std::to_string (mode) + ", right sign " + std::to_string (rightSign));
            set (ParamData::eqModeParamId, (float) mode);
            setNa (ParamData::auditingOption, true);

            AuditionSignals::StepMeter steps;
            // Toggles can only fire at block starts. The first fires at the block starting at
            // 1440. The next is due at 1000 + 2000 + 1440 % 1201 = 3239, so gaps vary between 2000
            // and 3200 samples.
            long nextToggle = 1000;
            bool on = false;
            // Starting on the right means the first switch-on flips the selection to the left.
            int auditioned = ParamData::filterAuditionRight;

            AuditionSignals::runSine (2, (long) rate, blockSize, hz, rate, 1.0, [&] (juce::AudioBuffer<float>& block, long start)
            {
                if (start >= nextToggle)
                {
                    // Each audition on the other channel from the last.
                    on = ! on;
                    nextToggle += 2000 + start % 1201;

                    if (on)
                        auditioned = auditioned == ParamData::filterAuditionLeft ? ParamData::filterAuditionRight : ParamData::filterAuditionLeft;

                    setNa (auditioned, on ? ParamData::eq3Audition : 0);
                }

                block.applyGain (1, 0, block.getNumSamples(), rightSign);
                processor.processBlock (block, midi);
            },
            [&] (const juce::AudioBuffer<float>& block, long start) { steps.observe (block, start); });

            // The tolerance of 0.01 allows rounding, but not a discontinuity from a crossfade or
            // an audition switch.
            EXPECT_LT (steps.largest, sineStep + 0.01);

            // Let every fade end in silence before the next case starts its sine.
            setNa (ParamData::filterAuditionLeft, 0);
            setNa (ParamData::filterAuditionRight, 0);
            juce::AudioBuffer<float> silence (2, blockSize);

            // Forty silent blocks of 480 give 0.4 s, so each case starts with all processor fades
            // finished.
            for (int i = 0; i < 40; ++i)
            {
                silence.clear();
                processor.processBlock (silence, midi);
            }
        }
}

TEST_F (AuditionProcessor, ProcessBlockAllocatesNothingWhileAuditioning)
{
    // longBlock has 3 × 480 + 7 = 1447 samples: more than the prepared block size, and of an
    // uneven length. It is used for every fourth block.
    juce::AudioBuffer<float> block (2, blockSize), longBlock (2, 3 * blockSize + 7);
    juce::MidiBuffer midi;
    audition (midSide, ParamData::eq1BellAudition, 0);
    // The first block runs before any counting starts.
    processor.processBlock (block, midi); // warm-up

    for (int round = 0; round < 6; ++round)
    {
        // Message-thread changes between blocks start new crossfades; only processBlock is counted.
        set (ParamData::eqModeParamId, (float) (round % 3));
        // Across rounds, the mode cycles 0, 1, 2 and the left alternates between two filters. The
        // right auditions the LPF on rounds 0 and 3 and nothing otherwise.
        setNa (ParamData::filterAuditionLeft, round % 2 == 0 ? ParamData::hiBoostAudition : ParamData::eq3Audition);
        setNa (ParamData::filterAuditionRight, round % 3 == 0 ? ParamData::lpfAudition : 0);

        AllocationCounter counter;

        for (int i = 0; i < 20; ++i)
        {
            auto& b = i % 4 == 0 ? longBlock : block;
            AuditionSignals::fillSine (b.getWritePointer (0), b.getNumSamples(), 440.0, rate, 0.5, i * 1000);
            AuditionSignals::fillSine (b.getWritePointer (1), b.getNumSamples(), 660.0, rate, 0.5, i * 1000);
            processor.processBlock (b, midi);
        }

        EXPECT_EQ (counter.count(), 0);
    }
}

// A host that prepares with a rate of 0 (or none that makes sense) still gets finite audio from an audition:
// the filters' cutoff limit, a share of the rate, would be 0 and their coefficients NaN.
TEST_F (AuditionProcessor, AnAuditionAtARateTheFiltersCannotUseOutputsFiniteAudio)
{
    // Fifty blocks of 64 give 3200 samples per channel, 6400 in all for the message on failure.
    constexpr int smallBlock = 64;
    juce::MidiBuffer midi;

    for (const auto hostRate : { 0.0, -48000.0 })
    {
        SCOPED_TRACE (hostRate);
        // The rate 0 is tried, then a negative rate; both are prepared before the parameters and
        // the audition are set.
        processor.prepareToPlay (hostRate, smallBlock);
        set (13, 2000.0f);
        set (14, 2000.0f);
        audition (stereo, ParamData::lpfAudition, ParamData::lpfAudition);

        int notFinite = 0;
        double energy = 0.0;

        for (int b = 0; b < 50; ++b)
        {
            juce::AudioBuffer<float> block (2, smallBlock);

            for (int ch : { 0, 1 })
                AuditionSignals::fillSine (block.getWritePointer (ch), smallBlock, 1000.0, rate, 0.5, b * smallBlock);

            processor.processBlock (block, midi);

            for (int ch : { 0, 1 })
                for (int i = 0; i < smallBlock; ++i)
                {
                    const auto x = block.getSample (ch, i);
                    notFinite += std::isfinite (x) ? 0 : 1;
                    // Non-finite samples are counted but left out of the energy, so a positive
                    // energy shows that finite, non-silent audio came out rather than zeros.
                    energy += std::isfinite (x) ? (double) x * x : 0.0;
                }
        }

        EXPECT_EQ (notFinite, 0) << "of " << 2 * 50 * smallBlock;
        EXPECT_GT (energy, 0.0);
    }
}
