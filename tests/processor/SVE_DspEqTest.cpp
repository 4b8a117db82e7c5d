/*
 * Tests for SVE_DspEq<float> and its SVE_MultiplicativeRamp: geometric ramp steps, 20 ms gain and
 * crossfade ramps at several sample rates, sine levels through configured bands, bit-exact passing
 * while idle, cutoff clamping when prepared again, click-free toggling, channel routing, no heap
 * allocation while processing, and settling under cross-thread changes. Every test calls prepare
 * before processing. Changes are set per channel with setCutoff, setMode or setMuted and then
 * committed with commitChannel. The helpers build seeded noise, compare buffers byte for byte, and
 * wrap processChannel as a block callback for AuditionSignals.
 */
#include "AuditionSignals.h"
#include "support/AllocationCounter.h"

#include <processor/SVE_DspEq.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using solvanor::test::AllocationCounter;
using solvanor::test::AuditionSignals;

namespace
{
using Eq = SVE_DspEq<float>;
using Side = Eq::Side;

// One channel's audition settings: a mode and a cutoff for the high-pass side, then the same for
// the low-pass side.
struct Band
{
    Eq::Mode hpMode;
    double hpHz;
    Eq::Mode lpMode;
    double lpHz;
};

// Sets cutoff before mode on each side and commits once at the end, so each call is committed as
// one decision; a later setMuted on the same channel needs its own commitChannel.
void configure (Eq& eq, int channel, Band band)
{
    eq.setCutoff (Side::highPass, channel, band.hpHz);
    eq.setMode (Side::highPass, channel, band.hpMode);
    eq.setCutoff (Side::lowPass, channel, band.lpHz);
    eq.setMode (Side::lowPass, channel, band.lpMode);
    eq.commitChannel (channel);
}

// The returned lambda holds eq by reference, so eq must outlive it; it ignores the start position
// and filters every prepared channel in place.
auto processAll (Eq& eq)
{
    return [&eq] (juce::AudioBuffer<float>& block, long)
    {
        for (int ch = 0; ch < eq.getNumChannels(); ++ch)
            eq.processChannel (block, ch);
    };
}

// Uniform noise in [-1, 1), filled channel after channel from one seeded Random, so the same seed
// always gives the same buffer and copies of it can be compared exactly.
juce::AudioBuffer<float> noise (int channels, int samples, int seed)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    juce::Random random (seed);

    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

    return buffer;
}

// A raw byte comparison, so 0.0f and -0.0f count as different. It takes its channel and sample
// counts from a, so b must be at least as large.
bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;

    return true;
}
} // namespace

// With length 4, going from 1 to 16 multiplies by 16^(1/4) = 2 on each step: 2, 4, 8, 16.
TEST (MultiplicativeRamp, GlidesGeometricallyAndRestartsFromWhereItStands)
{
    SVE_MultiplicativeRamp ramp;
    ramp.setLength (4);
    ramp.reset (1.0);

    ramp.setTarget (16.0);
    EXPECT_DOUBLE_EQ (ramp.getNext(), 2.0);
    EXPECT_DOUBLE_EQ (ramp.getNext(), 4.0);

    // A new target restarts a full-length glide from 4.
    ramp.setTarget (0.25);
    // From 4 to 0.25 the factor is (0.25 / 4)^(1/4) = 0.5, giving 2, 1 and 0.5. The fourth step
    // lands exactly on the target, so that check uses EXPECT_EQ.
    for (double expected : { 2.0, 1.0, 0.5 })
        EXPECT_DOUBLE_EQ (ramp.getNext(), expected);
    EXPECT_EQ (ramp.getNext(), 0.25);
    EXPECT_FALSE (ramp.isRamping());

    // Zero is reached as the floor 1e-6, and from there a glide starts at the floor.
    ramp.setTarget (0.0);
    for (int i = 0; i < 4; ++i)
        ramp.getNext();
    EXPECT_EQ (ramp.getCurrent(), 1.0e-6);

    // Within 1e-6 of the current value the target is taken at once.
    ramp.setTarget (1.5e-6);
    EXPECT_FALSE (ramp.isRamping());
    EXPECT_EQ (ramp.getCurrent(), 1.5e-6);
}

TEST (AuditionRamps, GainAndCrossfadeLastTwentyMillisecondsInWholeSamples)
{
    // Each expected length is 20 ms of samples, for example 44100 × 0.02 = 882 and 22050 × 0.02 =
    // 441.
    for (const auto& [rate, expectedLength] : { std::pair { 44100.0, 882 }, { 48000.0, 960 }, { 96000.0, 1920 }, { 22050.0, 441 } })
    {
        SCOPED_TRACE (rate);
        // 4096 is longer than the longest ramp (1920), so the whole ramp and a steady tail fit in
        // one processChannel call.
        const auto blockSize = 4096;

        // Gain: muting DC lands on exactly 0.0001 at the last sample of the ramp.
        {
            Eq eq;
            eq.prepare (rate, blockSize, 1);
            eq.setMuted (0, true);
            eq.commitChannel (0);

            juce::AudioBuffer<float> dc (1, blockSize);
            juce::FloatVectorOperations::fill (dc.getWritePointer (0), 1.0f, blockSize);
            eq.processChannel (dc, 0);

            // Index expectedLength - 1 is the last sample of the ramp; at 44.1 kHz, index 880 is
            // still above 0.0001 and index 881 equals it.
            EXPECT_GT (dc.getSample (0, expectedLength - 2), 0.0001f);
            EXPECT_EQ (dc.getSample (0, expectedLength - 1), 0.0001f);
            EXPECT_EQ (dc.getSample (0, blockSize - 1), 0.0001f);
        }

        // Crossfade: switching the low-pass side to two stages at its standing cutoff fades
        // the two-stage output in, and from the last sample of the ramp on the channel equals
        // those two stages alone.
        {
            Eq eq;
            eq.prepare (rate, blockSize, 1);
            eq.setMode (Side::lowPass, 0, Eq::twoStages);
            eq.commitChannel (0);

            // The references run in double precision at clampCutoff (22000), which this test takes
            // as the standing cutoff. Under the 0.49 fs rule it stays 22000 at 48 and 96 kHz, but
            // becomes 21609 Hz at 44.1 kHz and 10804.5 Hz at 22.05 kHz.
            juce::dsp::StateVariableTPTFilter<double> reference1, reference2;
            for (auto* f : { &reference1, &reference2 })
            {
                f->prepare ({ rate, (juce::uint32) blockSize, 1 });
                f->setType (juce::dsp::StateVariableTPTFilterType::lowpass);
                f->setResonance (Eq::stageResonance);
                f->setCutoffFrequency (eq.clampCutoff (22000.0));
            }

            auto input = noise (1, blockSize, 7);
            auto output = input;
            eq.processChannel (output, 0);

            // Any mismatch resets firstEqual, so it ends up as the start of the final run of
            // matching samples, or -1 if the last sample differs.
            int firstEqual = -1;
            for (int i = 0; i < blockSize; ++i)
            {
                // Between the two reference stages the signal is rounded to float, and the
                // comparison is exact, so it passes only if the channel's stages produce the same
                // floats.
                const auto y1 = (float) reference1.processSample (0, input.getSample (0, i));
                const auto y2 = (float) reference2.processSample (0, y1);

                if (output.getSample (0, i) != y2)
                    firstEqual = -1;
                else if (firstEqual < 0)
                    firstEqual = i;
            }

            EXPECT_EQ (firstEqual, expectedLength - 1);
        }
    }
}

TEST (AuditionFilters, SineLevelsFollowTheConfiguredBand)
{
    constexpr double rate = 44100.0;

    struct Probe
    {
        double hz;
        double minDb;
        double maxDb;
    };

    struct Case
    {
        const char* name;
        Band band;
        bool muted;
        std::vector<Probe> probes;
    };

    // One stage gives about 12 dB per octave: two octaves past a 2000 Hz cutoff, 8000 Hz and 500
    // Hz must fall within -27 to -21 dB. The muted window around -80 dB is a gain of 0.0001.
    const std::vector<Case> cases {
        // EQ1 at 132 Hz, Q 1.6: 24 dB/octave on both sides of 47.87 .. 363.97 Hz.
        { "band 24 dB", { Eq::twoStages, 47.87, Eq::twoStages, 363.97 }, false,
          { { 132.0, -1.0, 1.0 }, { 100.0, -1.0, 1.0 }, { 175.0, -1.0, 1.0 },
            { 47.87 / 2.0, -300.0, -20.0 }, { 363.97 * 2.0, -300.0, -20.0 },
            { 47.87 / 4.0, -300.0, -40.0 }, { 363.97 * 4.0, -300.0, -40.0 }, { 8000.0, -300.0, -40.0 } } },
        { "low-pass 12 dB", { Eq::off, 20.0, Eq::oneStage, 2000.0 }, false,
          { { 500.0, -1.0, 1.0 }, { 2000.0, -4.0, -2.0 }, { 8000.0, -27.0, -21.0 } } },
        { "high-pass 12 dB", { Eq::oneStage, 2000.0, Eq::off, 30000.0 }, false,
          { { 8000.0, -1.0, 1.0 }, { 500.0, -27.0, -21.0 } } },
        { "off", { Eq::off, 20.0, Eq::off, 30000.0 }, false, { { 1000.0, 0.0, 0.0 }, { 20.0, 0.0, 0.0 } } },
        { "muted", { Eq::off, 20.0, Eq::off, 30000.0 }, true, { { 1000.0, -80.5, -79.5 } } },
    };

    for (const auto& c : cases)
        for (const auto& probe : c.probes)
        {
            SCOPED_TRACE (std::string (c.name) + " at " + std::to_string (probe.hz) + " Hz");

            // A fresh Eq for each probe keeps ramps from an earlier probe out of the measurement.
            Eq eq;
            eq.prepare (rate, 256, 1);
            configure (eq, 0, c.band);
            eq.setMuted (0, c.muted);
            eq.commitChannel (0);

            const auto db = AuditionSignals::levelDb (1, 0, probe.hz, rate, processAll (eq));
            // The 1e-6 slack lets the exact 0 dB bounds of the off case pass despite rounding.
            EXPECT_GE (db, probe.minDb - 1.0e-6);
            EXPECT_LE (db, probe.maxDb + 1.0e-6);
        }
}

TEST (AuditionFilters, IdleChannelsPassBitForBitBeforeAndAfterAnAudition)
{
    Eq eq;
    eq.prepare (44100.0, 512, 2);

    auto check = [&eq] (int seed)
    {
        auto input = noise (2, 512, seed);
        auto output = input;
        eq.processChannel (output, 0);
        eq.processChannel (output, 1);
        return bitIdentical (input, output);
    };

    // Before anything is committed, both channels must pass unchanged.
    EXPECT_TRUE (check (1));

    configure (eq, 0, { Eq::twoStages, 200.0, Eq::oneStage, 3000.0 });
    configure (eq, 1, { Eq::oneStage, 1000.0, Eq::off, 30000.0 });
    eq.setMuted (1, true);
    // configure has already committed channel 1's band; the mute set after it needs this second
    // commit.
    eq.commitChannel (1);
    EXPECT_FALSE (check (2));

    for (int ch : { 0, 1 })
    {
        configure (eq, ch, { Eq::off, 20.0, Eq::off, 30000.0 });
        eq.setMuted (ch, false);
        eq.commitChannel (ch);
    }

    // 882 samples of fade, then the steady functions take over from the next block.
    for (int block = 0; block < 3; ++block)
        check (10 + block);

    // The three discarded 512-sample blocks cover 1536 samples, more than the 882-sample fade, so
    // this block must pass unchanged again.
    EXPECT_TRUE (check (20));
}

TEST (AuditionFilters, CutoffsStayInTheStableRangeAcrossRates)
{
    // A 30000 Hz request is fine at 96 kHz; prepared again at 44.1 kHz the side must run at
    // 0.49 fs (21609 Hz), not at the cutoff its ramp stood on before.
    Eq eq;
    eq.prepare (96000.0, 512, 1);
    configure (eq, 0, { Eq::off, 20.0, Eq::twoStages, 30000.0 });
    // Runs audio with an observer that does nothing, so the channel first settles on a 30000 Hz
    // low-pass at 96 kHz.
    AuditionSignals::runSine (1, 96000, 512, 1000.0, 96000.0, 0.5, processAll (eq), [] (auto&, long) {});

    // At 96 kHz the ceiling is 0.49 × 96000 = 47040, so 30000 passes unclamped.
    EXPECT_DOUBLE_EQ (eq.clampCutoff (30000.0), 30000.0);

    eq.prepare (44100.0, 512, 1);
    // After preparing again, the ceiling is 0.49 × 44100 = 21609, and requests below the floor are
    // raised to 5 Hz.
    EXPECT_DOUBLE_EQ (eq.clampCutoff (30000.0), 0.49 * 44100.0);
    EXPECT_DOUBLE_EQ (eq.clampCutoff (1.0), 5.0);

    // A mode-only change runs a crossfade at the standing cutoff.
    eq.setMode (Side::lowPass, 0, Eq::oneStage);
    eq.commitChannel (0);

    bool allFinite = true;
    // Every sample must be finite and below 1 in magnitude; a filter running at 30000 Hz at 44.1
    // kHz would fail this check.
    AuditionSignals::runSine (1, 44100, 512, 1000.0, 44100.0, 0.5, processAll (eq), [&] (const juce::AudioBuffer<float>& block, long)
    {
        for (int i = 0; i < block.getNumSamples(); ++i)
            allFinite = allFinite && std::isfinite (block.getSample (0, i)) && std::abs (block.getSample (0, i)) < 1.0f;
    });
    EXPECT_TRUE (allFinite);

    EXPECT_NEAR (AuditionSignals::levelDb (1, 0, 1000.0, 44100.0, processAll (eq)), 0.0, 0.1);
    // One stage is about -3 dB at its cutoff, so this level shows the side running at the clamped
    // 21609 Hz.
    EXPECT_NEAR (AuditionSignals::levelDb (1, 0, 21609.0, 44100.0, processAll (eq)), -3.0, 0.5);
}

TEST (AuditionFilters, SwitchingAnAuditionOnAndOffMakesNoClick)
{
    constexpr double rate = 44100.0;
    constexpr double hz = 1000.0;
    // The largest sample-to-sample step of the clean sine is the limit; anything more than 0.01
    // above it counts as a click.
    const auto sineStep = AuditionSignals::sineStep (hz, rate, 1.0);

    struct Case
    {
        const char* name;
        Band band;
        bool muteOther;
    };

    const std::vector<Case> cases {
        { "EQ2 band", { Eq::twoStages, 194.0, Eq::twoStages, 1477.0 }, false },
        { "high-pass 12 dB below", { Eq::oneStage, 300.0, Eq::off, 30000.0 }, false },
        { "low-pass 24 dB above", { Eq::off, 20.0, Eq::twoStages, 4000.0 }, false },
        { "band around 1 kHz, other channel muted", { Eq::twoStages, 700.0, Eq::twoStages, 1400.0 }, true },
        { "low-pass 12 dB far below", { Eq::off, 20.0, Eq::oneStage, 100.0 }, true },
    };

    for (const auto& c : cases)
        for (int blockSize : { 64, 441, 1024 })
        {
            SCOPED_TRACE (std::string (c.name) + ", block " + std::to_string (blockSize));

            Eq eq;
            eq.prepare (rate, blockSize, 2);

            AuditionSignals::StepMeter steps;
            int nextToggle = 2000;
            bool on = false;

            AuditionSignals::runSine (2, (long) rate, blockSize, hz, rate, 1.0, [&] (juce::AudioBuffer<float>& block, long start)
            {
                if (start >= nextToggle)
                {
                    on = ! on;
                    // Adding start % 1777 varies the spacing; for example, with 64-sample blocks
                    // the first toggle is at 2048, and 2048 % 1777 = 271, so the next is at 5319.
                    nextToggle += 3000 + (int) (start % 1777);
                    // The off band (both sides off) stands in for an idle channel, so each toggle
                    // crossfades between the case's band and nothing.
                    configure (eq, 0, on ? c.band : Band { Eq::off, 20.0, Eq::off, 30000.0 });

                    if (c.muteOther)
                    {
                        eq.setMuted (1, on);
                        eq.commitChannel (1);
                    }
                }

                processAll (eq) (block, start);
            },
            [&] (const juce::AudioBuffer<float>& block, long start) { steps.observe (block, start); });

            EXPECT_LT (steps.largest, sineStep + 0.01);
        }
}

TEST (AuditionRouting, CopiesSteadilyAndCrossfadesEveryChangeOverTwentyMilliseconds)
{
    constexpr double rate = 44100.0;
    Eq eq;
    eq.prepare (rate, 4096, 2);

    // Routes seeded noise in place and returns both the input and the output, so each check can
    // compare them.
    auto route = [&eq] (int mode, int seed)
    {
        auto input = noise (2, 4096, seed);
        auto output = input;
        eq.processRouting (output, mode);
        return std::pair { input, output };
    };

    // Nothing to route: untouched.
    {
        const auto [input, output] = route (0, 1);
        EXPECT_TRUE (bitIdentical (input, output));
    }

    // A new copy fades in: channel 1 reaches channel 0 exactly at the end of the ramp and
    // stays a plain copy; channel 0 is never touched.
    for (const auto& [mode, from, to] : { std::tuple { 3, 0, 1 }, { 4, 1, 0 } })
    {
        SCOPED_TRACE (mode);
        // Two 4096-sample blocks in mode 0 are far longer than one fade, so no earlier copy is
        // still fading.
        for (int i = 0; i < 2; ++i)
            route (0, 2); // any earlier copy has faded out

        const auto [input, output] = route (mode, 3);
        // The source channel must come out byte for byte unchanged.
        EXPECT_EQ (std::memcmp (output.getReadPointer (from), input.getReadPointer (from), sizeof (float) * 4096), 0);
        // Of the 882-sample ramp at 44.1 kHz, index 880 is still mixed and index 881, the last
        // ramp sample, is already an exact copy.
        EXPECT_NE (output.getSample (to, 880), input.getSample (from, 880));
        EXPECT_EQ (std::memcmp (output.getReadPointer (to) + 881, input.getReadPointer (from) + 881, sizeof (float) * (4096 - 881)), 0);

        const auto [steadyInput, steadyOutput] = route (mode, 4);
        EXPECT_EQ (std::memcmp (steadyOutput.getReadPointer (to), steadyInput.getReadPointer (from), sizeof (float) * 4096), 0);

        // And fades out again, after which the block passes untouched.
        route (0, 5);
        // The mode-0 block before this one held the fade-out; this one must pass unchanged.
        const auto [idleInput, idleOutput] = route (0, 6);
        EXPECT_TRUE (bitIdentical (idleInput, idleOutput));
    }

    // Switching between the two copies, or in and out, never jumps on a full-scale sine pair.
    AuditionSignals::StepMeter steps;
    int mode = 0;
    AuditionSignals::runSine (2, (long) rate, 300, 1000.0, rate, 1.0, [&] (juce::AudioBuffer<float>& block, long start)
    {
        // Inverting channel 1 makes the channels opposite, so an unfaded copy onto either channel
        // would jump by up to twice full scale.
        block.applyGain (1, 0, block.getNumSamples(), -1.0f);
        // 3000 is ten 300-sample blocks, so the mode changes at block starts, cycling through 0,
        // 3, 1, 4 and 2.
        if (start % 3000 == 0)
            mode = (mode + 3) % 5; // 0, 3, 1, 4, 2, 0, ...
        eq.processRouting (block, mode);
    },
    [&] (const juce::AudioBuffer<float>& block, long start) { steps.observe (block, start); });

    EXPECT_LT (steps.largest, AuditionSignals::sineStep (1000.0, rate, 1.0) + 0.01);
}

TEST (AuditionFilters, ProcessingAllocatesNothing)
{
    Eq eq;
    eq.prepare (48000.0, 512, 2);
    auto buffer = noise (2, 512, 3);

    // Counting starts here, so the allocations in prepare and noise are not counted.
    AllocationCounter counter;

    for (int round = 0; round < 6; ++round)
    {
        // Even rounds use high-pass cutoffs of 100, 300 and 500 Hz, so every switch back to a band
        // changes the cutoff too.
        configure (eq, 0, round % 2 == 0 ? Band { Eq::twoStages, 100.0 * (round + 1), Eq::twoStages, 5000.0 }
                                         : Band { Eq::off, 20.0, Eq::off, 30000.0 });
        eq.setMuted (1, round % 2 == 0);
        eq.commitChannel (1);

        // 120 blocks of 512 samples is 61440 samples per round, far longer than the 960-sample
        // ramps at 48 kHz.
        for (int block = 0; block < 120; ++block)
        {
            eq.processChannel (buffer, 0);
            eq.processChannel (buffer, 1);
        }
    }

    EXPECT_EQ (counter.count(), 0);
}

TEST (AuditionFilters, DecisionsFromTheMessageThreadSettleOnTheLastOne)
{
    // The message thread keeps changing its mind while the audio thread processes; once it
    // stops, the channel ends up exactly on the last decision.
    Eq eq;
    eq.prepare (44100.0, 256, 1);

    std::atomic<bool> stop { false };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> block (1, 256);

        while (! stop.load())
        {
            block.clear();
            // A unit impulse in every block keeps the filters working on a non-zero signal while
            // the decisions change.
            block.setSample (0, 0, 1.0f);
            eq.processChannel (block, 0);
        }
    });

    // Each configure commits, so the audio thread sees 20000 alternating commits with shifting
    // cutoffs.
    for (int i = 0; i < 20000; ++i)
        configure (eq, 0, i % 2 == 0 ? Band { Eq::twoStages, 100.0 + i % 300, Eq::oneStage, 9000.0 - i % 500 }
                                     : Band { Eq::off, 20.0, Eq::twoStages, 500.0 + i % 50 });

    configure (eq, 0, { Eq::oneStage, 2000.0, Eq::off, 30000.0 });
    stop.store (true);
    audio.join();

    EXPECT_NEAR (AuditionSignals::levelDb (1, 0, 8000.0, 44100.0, processAll (eq)), 0.0, 1.0);
    // 500 Hz is two octaves below the final 2000 Hz one-stage high-pass, about -24 dB; 8000 Hz,
    // two octaves above, passes near 0 dB.
    EXPECT_NEAR (AuditionSignals::levelDb (1, 0, 500.0, 44100.0, processAll (eq)), -24.0, 3.0);
}
