/*
 * Tests how the audition manager turns a selected section into a band of high-pass and low-pass
 * filters per channel, with the routing and mutes around it. The fixture prepares the EQ at 44100
 * Hz in 256-sample blocks for two channels and registers the manager's listeners. After that, each
 * parameter write is checked right away through the EQ's modes, target cutoffs, mutes and routing
 * mode. processBlock runs the per-channel filters and then the routing, and levels are measured
 * with sine signals. The last tests check that switching auditions on a full-scale sine makes no
 * step larger than the sine's own, and that the audio side allocates nothing.
 */
#include "AuditionSignals.h"
#include "params/ParamsTestSupport.h"
#include "support/AllocationCounter.h"
#include "support/MessageFixture.h"

#include <params/ParamData.h>
#include <params/SolvaneParamsManager.h>
#include <processor/SVE_AuditionBandEdges.h>
#include <processor/SVE_DspEqManager.h>

#include <gtest/gtest.h>

using solvanor::test::AllocationCounter;
using solvanor::test::AuditionSignals;
using namespace solvanor::test::eqModes;

namespace
{
using Eq = SVE_DspEq<float>;
using Side = Eq::Side;

constexpr double eqRate = 44100.0;
constexpr int eqBlockSize = 256;

class AuditionManager : public solvanor::test::MessageFixture
{
protected:
    // The EQ is prepared before the listeners are registered; the re-preparation test repeats both
    // steps in this order.
    AuditionManager()
    {
        manager.getDspEq().prepare (eqRate, eqBlockSize, 2);
        manager.addAllParamListeners();
    }

    // set writes an automatable parameter and setNa a non-automatable one; the checks right after
    // each write rely on the manager hearing it before the call returns.
    void set (int id, float value) { params.setParamValue (nullptr, id, value); }
    void setNa (int id, const juce::var& value) { params.setNonAutomatableParamValue (nullptr, id, value); }

    // Sets the channel mode, turns auditioning on and selects a section per channel, where 0
    // selects none.
    void audition (int mode, int left, int right)
    {
        set (ParamData::eqModeParamId, (float) mode);
        setNa (ParamData::auditingOption, true);
        setNa (ParamData::filterAuditionLeft, left);
        setNa (ParamData::filterAuditionRight, right);
    }

    /** The filter chain and routing of the audio block, as the processor runs them. */
    void processBlock (juce::AudioBuffer<float>& buffer)
    {
        auto& eq = manager.getDspEq();

        // Filters run per channel first, then the routing, so the routing sees the filtered
        // channels.
        for (int ch = 0; ch < eq.getNumChannels(); ++ch)
            eq.processChannel (buffer, ch);

        eq.processRouting (buffer, manager.getRoutingMode());
    }

    double levelDb (int channel, double hz)
    {
        // Measures the level at one frequency on one channel, with every test block passed through
        // processBlock.
        return AuditionSignals::levelDb (2, channel, hz, eqRate, [this] (juce::AudioBuffer<float>& b, long) { processBlock (b); });
    }

    // The target cutoff is compared only when that side of the band is on.
    void expectSide (Side side, int channel, Eq::Mode mode, double hz, double tolerance = 0.01)
    {
        EXPECT_EQ (manager.getDspEq().getMode (side, channel), mode);

        if (mode != Eq::off)
        {
            EXPECT_NEAR (manager.getDspEq().getTargetCutoff (side, channel), hz, tolerance);
        }
    }

    solvanor::test::ParamsTestProcessor processor;
    SolvaneParamsManager& params { processor.getManager() };
    SVE_DspEqManager manager { params, processor };
};
} // namespace

TEST_F (AuditionManager, StereoBellAuditionKeepsTheBandOnBothChannels)
{
    set (17, 132.0f);
    set (21, 1.6f);
    set (18, 132.0f);
    set (22, 1.6f);
    // 132 Hz with Q 1.6 spans 47.87 to 363.97 Hz, the same edges the band-edge test pins.
    audition (stereo, ParamData::eq1BellAudition, ParamData::eq1BellAudition);

    // A stereo audition with the same section on both channels needs no rerouting.
    EXPECT_EQ (manager.getRoutingMode(), 0);

    for (int ch : { 0, 1 })
    {
        SCOPED_TRACE (ch);
        expectSide (Side::highPass, ch, Eq::twoStages, 47.87);
        expectSide (Side::lowPass, ch, Eq::twoStages, 363.97);
        EXPECT_NEAR (levelDb (ch, 132.0), 0.0, 1.0);
        // Two stages give 24 dB per octave, 48 dB two octaves outside each edge, checked against
        // 40.
        EXPECT_LE (levelDb (ch, 47.87 / 4.0), -40.0);
        EXPECT_LE (levelDb (ch, 363.97 * 4.0), -40.0);
    }
}

TEST_F (AuditionManager, DualMonoAuditionMutesTheOtherChannelUntilItEnds)
{
    set (13, 2000.0f);
    audition (dualMono, ParamData::lpfAudition, 0);

    // Only the left channel auditions in dual mono; routing 1 goes with muting channel 1.
    EXPECT_EQ (manager.getRoutingMode(), 1);
    expectSide (Side::highPass, 0, Eq::oneStage, 2000.0);
    EXPECT_NEAR (levelDb (0, 8000.0), 0.0, 1.0);
    // 500 Hz is two octaves below the 2000 Hz cutoff and one stage cuts 12 dB per octave, so about
    // −24 dB.
    EXPECT_NEAR (levelDb (0, 500.0), -24.0, 3.0);
    // The muted channel sits at the mute floor of 0.0001, which is −80 dB.
    EXPECT_NEAR (levelDb (1, 1000.0), -80.0, 0.5);

    // The mute reaches 0.0001 within 20 ms.
    {
        setNa (ParamData::filterAuditionLeft, 0);
        // Eight silent blocks, 2048 samples or about 46 ms, let the unmute fade finish before the
        // mute starts again.
        for (int i = 0; i < 8; ++i)
        {
            juce::AudioBuffer<float> settle (2, eqBlockSize);
            settle.clear();
            processBlock (settle);
        }

        setNa (ParamData::filterAuditionLeft, ParamData::lpfAudition);
        juce::AudioBuffer<float> dc (2, 1024);
        juce::FloatVectorOperations::fill (dc.getWritePointer (1), 1.0f, 1024);
        processBlock (dc);
        EXPECT_GT (dc.getSample (1, 880), 0.0001f);
        // Sample 881 at 44100 Hz is 19.98 ms in; from there the gain holds exactly the floor,
        // which a constant 1.0 on channel 1 shows directly.
        EXPECT_EQ (dc.getSample (1, 881), 0.0001f);
    }

    // Ending the audition unmutes channel 1 and fades the high-pass out: both channels pass
    // bit for bit again.
    setNa (ParamData::filterAuditionLeft, 0);
    EXPECT_EQ (manager.getRoutingMode(), 0);

    // The high-pass fade-out and the unmute must both be over after these blocks, or the sines
    // below would differ.
    for (int i = 0; i < 8; ++i)
    {
        juce::AudioBuffer<float> settle (2, eqBlockSize);
        settle.clear();
        processBlock (settle);
    }

    juce::AudioBuffer<float> block (2, eqBlockSize);
    // Different frequencies on the two channels, so a swap or a mix between them would also show.
    AuditionSignals::fillSine (block.getWritePointer (0), eqBlockSize, 997.0, eqRate, 0.7, 0);
    AuditionSignals::fillSine (block.getWritePointer (1), eqBlockSize, 331.0, eqRate, 0.7, 0);
    juce::AudioBuffer<float> input (block);
    processBlock (block);

    for (int ch : { 0, 1 })
        EXPECT_EQ (std::memcmp (block.getReadPointer (ch), input.getReadPointer (ch), sizeof (float) * eqBlockSize), 0);
}

TEST_F (AuditionManager, MidSideAuditionCopiesTheAuditionedSideToBothOutputs)
{
    // High boost at 3000 Hz with the bandwidth knob at 10: about 879 .. 8011 Hz.
    set (60, 3000.0f);
    // Channel 1's ids are the left ids plus one, so 60 and 58 set the right channel, which is the
    // one auditioned here.
    set (58, 10.0f);
    audition (midSide, 0, ParamData::hiBoostAudition);

    // Routing 4 when channel 1 is auditioned in mid-side; auditioning channel 0 instead gives 3,
    // below.
    EXPECT_EQ (manager.getRoutingMode(), 4);
    // 879 is 3000 − 1.75 × 1212.1 and 8011 is 3000 + 1.75 × 2863.6: the knob-0 distances widened
    // by 75 %.
    expectSide (Side::highPass, 1, Eq::twoStages, 879.0, 0.5);
    expectSide (Side::lowPass, 1, Eq::twoStages, 8011.0, 0.5);

    for (int ch : { 0, 1 })
    {
        SCOPED_TRACE (ch);
        // 2650 Hz lies inside the band, so both outputs carry it at full level.
        EXPECT_NEAR (levelDb (ch, 2650.0), 0.0, 1.0);
        EXPECT_LE (levelDb (ch, 879.0 / 4.0), -40.0);
        EXPECT_LE (levelDb (ch, 21000.0), -30.0);
    }

    // The mid channel auditioned instead routes the other way.
    setNa (ParamData::filterAuditionRight, 0);
    setNa (ParamData::filterAuditionLeft, ParamData::eq2Audition);
    EXPECT_EQ (manager.getRoutingMode(), 3);
}

TEST_F (AuditionManager, EachSectionSelectsItsFilters)
{
    struct Expected
    {
        Eq::Mode hpMode;
        double hpHz;
        Eq::Mode lpMode;
        double lpHz;
    };

    // Left ids; the expectation reads the stored (snapped) value of a left id on the channel.
    using Value = std::function<float (int)>;

    struct Case
    {
        int audition;
        std::vector<std::pair<int, float>> params;
        std::function<Expected (const Value&)> expected;
    };

    const auto bell = [] (int frequencyId, int bandwidthId)
    {
        return [=] (const Value& v)
        {
            const auto edges = SVE_AuditionBandEdges::ofParametricBand (v (frequencyId), v (bandwidthId));
            return Expected { Eq::twoStages, edges.low, Eq::twoStages, edges.high };
        };
    };

    // The hpf cases select a low-pass at the value written to id 7, one stage with id 65 at 0 and
    // two at 1; lo boost and lo cut put their low-pass 50 Hz above the knob (60 → 110, 100 → 150),
    // and hi cut a high-pass 200 Hz below (20000 → 19800).
    const std::vector<Case> cases {
        { ParamData::hpfAudition, { { 7, 120.0f }, { 65, 0.0f } }, [] (const Value&) { return Expected { Eq::off, 0.0, Eq::oneStage, 120.0 }; } },
        { ParamData::hpfAudition, { { 7, 60.0f }, { 65, 1.0f } }, [] (const Value&) { return Expected { Eq::off, 0.0, Eq::twoStages, 60.0 }; } },
        { ParamData::eq1ShelfAudition, { { 17, 200.0f } }, [] (const Value&) { return Expected { Eq::off, 0.0, Eq::oneStage, 200.0 }; } },
        { ParamData::eq1BellAudition, { { 17, 132.0f }, { 21, 1.6f } }, [] (const Value&) { return Expected { Eq::twoStages, 47.87, Eq::twoStages, 363.97 }; } },
        { ParamData::eq2Audition, { { 25, 1000.0f }, { 29, 0.5f } }, bell (25, 29) },
        { ParamData::eq3Audition, { { 33, 3000.0f }, { 37, 4.0f } }, bell (33, 37) },
        { ParamData::eq4BellAudition, { { 41, 8000.0f }, { 45, 10.0f } }, bell (41, 45) },
        { ParamData::eq4ShelfAudition, { { 41, 5000.0f } }, [] (const Value& v) { return Expected { Eq::oneStage, v (41), Eq::off, 0.0 }; } },
        { ParamData::loBoostAudition, { { 53, 60.0f } }, [] (const Value&) { return Expected { Eq::off, 0.0, Eq::oneStage, 110.0 }; } },
        { ParamData::loCutAudition, { { 53, 100.0f } }, [] (const Value&) { return Expected { Eq::off, 0.0, Eq::oneStage, 150.0 }; } },
        { ParamData::hiBoostAudition, { { 59, 3000.0f }, { 57, 0.0f } }, [] (const Value&) { return Expected { Eq::twoStages, 1787.9, Eq::twoStages, 5863.6 }; } },
        { ParamData::hiCutAudition, { { 63, 20000.0f } }, [] (const Value&) { return Expected { Eq::oneStage, 19800.0, Eq::off, 0.0 }; } },
        { ParamData::lpfAudition, { { 13, 5000.0f } }, [] (const Value&) { return Expected { Eq::oneStage, 5000.0, Eq::off, 0.0 }; } },
    };

    setNa (ParamData::auditingOption, true);

    for (const auto& c : cases)
        for (int ch : { 0, 1 })
        {
            SCOPED_TRACE ("audition " + std::to_string (c.audition) + " on channel " + std::to_string (ch));
            const auto auditionId = ch == 0 ? ParamData::filterAuditionLeft : ParamData::filterAuditionRight;

            // Each id is offset by the channel, so channel 1 writes the id after the left one.
            for (const auto& [id, value] : c.params)
                set (id + ch, value);

            setNa (auditionId, c.audition);
            EXPECT_EQ (manager.getAuditionId (ch), c.audition);

            const auto expected = c.expected ([this, ch] (int leftId) { return params.getParamValue (leftId + ch); });
            expectSide (Side::highPass, ch, expected.hpMode, expected.hpHz, 0.1);
            expectSide (Side::lowPass, ch, expected.lpMode, expected.lpHz, 0.1);

            // Deselecting must switch both sides off before the next case, so no case inherits the
            // previous band.
            setNa (auditionId, 0);
            expectSide (Side::highPass, ch, Eq::off, 0.0);
            expectSide (Side::lowPass, ch, Eq::off, 0.0);
        }
}

TEST_F (AuditionManager, LiveChangesRetuneOnlyTheAuditionedSection)
{
    struct Change
    {
        int id; // left id
        float value;
        Eq::Mode mode;
        double hz;
    };

    struct Case
    {
        const char* name;
        std::vector<std::pair<int, float>> setup;
        int audition;
        Side side;
        Change selected; // id unused: what the selection gives
        std::vector<Change> changes;
    };

    // After the selection, parameters change one at a time; ids that belong to other sections in
    // this table (17 for the EQ4 shelf, 7 for LPF, 63 for high boost) must leave the tuning as it
    // was.
    const std::vector<Case> cases {
        { "high cut: 200 Hz below on selection, 2000 Hz below live", { { 63, 20000.0f } }, ParamData::hiCutAudition, Side::highPass,
          { 0, 0.0f, Eq::oneStage, 19800.0 }, { { 63, 10000.0f, Eq::oneStage, 8000.0 } } },
        { "HPF: the slope switches between 12 and 24 dB", { { 7, 100.0f }, { 65, 0.0f } }, ParamData::hpfAudition, Side::lowPass,
          { 0, 0.0f, Eq::oneStage, 100.0 }, { { 65, 1.0f, Eq::twoStages, 100.0 }, { 7, 150.0f, Eq::twoStages, 150.0 } } },
        { "EQ1 shelf: 12 dB on selection, 24 dB live", { { 17, 100.0f } }, ParamData::eq1ShelfAudition, Side::lowPass,
          { 0, 0.0f, Eq::oneStage, 100.0 }, { { 17, 200.0f, Eq::twoStages, 200.0 } } },
        { "EQ4 shelf: 12 dB on selection, 24 dB live", { { 41, 4998.0f } }, ParamData::eq4ShelfAudition, Side::highPass,
          { 0, 0.0f, Eq::oneStage, 4998.0 }, { { 41, 2048.0f, Eq::twoStages, 2048.0 }, { 17, 300.0f, Eq::twoStages, 2048.0 } } },
        { "LPF", { { 13, 5000.0f } }, ParamData::lpfAudition, Side::highPass,
          { 0, 0.0f, Eq::oneStage, 5000.0 }, { { 13, 3000.0f, Eq::oneStage, 3000.0 }, { 7, 200.0f, Eq::oneStage, 3000.0 } } },
        { "low boost", { { 53, 30.0f } }, ParamData::loBoostAudition, Side::lowPass,
          { 0, 0.0f, Eq::oneStage, 80.0 }, { { 53, 100.0f, Eq::oneStage, 150.0 } } },
        { "high boost", { { 59, 3000.0f }, { 57, 0.0f } }, ParamData::hiBoostAudition, Side::highPass,
          { 0, 0.0f, Eq::twoStages, SVE_AuditionBandEdges::ofHighBoost (3000.0f, 0.0f).low },
          { { 59, 5000.0f, Eq::twoStages, SVE_AuditionBandEdges::ofHighBoost (5000.0f, 0.0f).low },
            { 57, 10.0f, Eq::twoStages, SVE_AuditionBandEdges::ofHighBoost (5000.0f, 10.0f).low },
            { 63, 5000.0f, Eq::twoStages, SVE_AuditionBandEdges::ofHighBoost (5000.0f, 10.0f).low } } },
    };

    setNa (ParamData::auditingOption, true);

    for (const auto& c : cases)
        for (int ch : { 0, 1 })
        {
            SCOPED_TRACE (std::string (c.name) + " on channel " + std::to_string (ch));
            const auto auditionId = ch == 0 ? ParamData::filterAuditionLeft : ParamData::filterAuditionRight;

            for (const auto& [id, value] : c.setup)
                set (id + ch, value);

            setNa (auditionId, c.audition);
            // Shelves select one stage first and switch to two on a live change, as the case names
            // state.
            expectSide (c.side, ch, c.selected.mode, c.selected.hz, 0.1);

            for (const auto& change : c.changes)
            {
                SCOPED_TRACE (change.id);
                set (change.id + ch, change.value);
                expectSide (c.side, ch, change.mode, change.hz, 0.1);
            }

            // Deselected before the next case or channel, so every selection starts from off.
            setNa (auditionId, 0);
        }
}

TEST_F (AuditionManager, OtherBandsLeaveABellAuditionAlone)
{
    setNa (ParamData::auditingOption, true);

    // Another band's frequency or bandwidth, or the other channel's, leaves the audition where it is.
    set (25, 500.0f);
    set (29, 1.0f);
    setNa (ParamData::filterAuditionLeft, ParamData::eq2Audition);
    // The expected edges come from the stored values, computed once; every unrelated change below
    // must keep them.
    const auto edges = SVE_AuditionBandEdges::ofParametricBand (params.getParamValue (25), params.getParamValue (29));
    expectSide (Side::highPass, 0, Eq::twoStages, edges.low);
    expectSide (Side::lowPass, 0, Eq::twoStages, edges.high);

    // 26 and 30 are the same band's ids on channel 1, so the right channel's knobs must not move
    // the left audition either.
    for (const auto& [id, value] : { std::pair { 17, 300.0f }, { 21, 4.0f }, { 33, 5000.0f }, { 45, 0.3f }, { 26, 1500.0f }, { 30, 8.0f } })
    {
        SCOPED_TRACE (id);
        set (id, value);
        expectSide (Side::highPass, 0, Eq::twoStages, edges.low);
        expectSide (Side::lowPass, 0, Eq::twoStages, edges.high);
    }

    // The auditioned band's own changes do retune it.
    set (29, 2.0f);
    // Raising Q from 1.0 to 2.0 narrows the band around the same frequency.
    const auto narrower = SVE_AuditionBandEdges::ofParametricBand (params.getParamValue (25), 2.0f);
    expectSide (Side::highPass, 0, Eq::twoStages, narrower.low);
    expectSide (Side::lowPass, 0, Eq::twoStages, narrower.high);
    // Moving the frequency shifts the band while the Q of 2.0 keeps its width.
    set (25, 1000.0f);
    const auto moved = SVE_AuditionBandEdges::ofParametricBand (params.getParamValue (25), 2.0f);
    expectSide (Side::highPass, 0, Eq::twoStages, moved.low);
    expectSide (Side::lowPass, 0, Eq::twoStages, moved.high);
}

TEST_F (AuditionManager, ModeChangesRerouteButNeverUnmute)
{
    // The left channel auditions in dual mono, so channel 1 is muted.
    audition (dualMono, ParamData::eq3Audition, 0);
    EXPECT_EQ (manager.getRoutingMode(), 1);
    EXPECT_TRUE (manager.getDspEq().isMuted (1));

    // Stereo routes as 0 yet leaves the mute in place; ending the auditions, below, is what
    // releases it.
    set (ParamData::eqModeParamId, stereo);
    EXPECT_EQ (manager.getRoutingMode(), 0);
    EXPECT_TRUE (manager.getDspEq().isMuted (1));

    set (ParamData::eqModeParamId, midSide);
    EXPECT_EQ (manager.getRoutingMode(), 3);

    // Auditioning both channels in dual mono silences both, each by the other's audition.
    set (ParamData::eqModeParamId, dualMono);
    setNa (ParamData::filterAuditionRight, ParamData::eq2Audition);
    // With both channels auditioned, routing is 2 and both channels are muted.
    EXPECT_EQ (manager.getRoutingMode(), 2);
    EXPECT_TRUE (manager.getDspEq().isMuted (0));
    EXPECT_TRUE (manager.getDspEq().isMuted (1));

    setNa (ParamData::filterAuditionLeft, 0);
    setNa (ParamData::filterAuditionRight, 0);
    EXPECT_EQ (manager.getRoutingMode(), 0);
    EXPECT_FALSE (manager.getDspEq().isMuted (0));
    EXPECT_FALSE (manager.getDspEq().isMuted (1));
}

TEST_F (AuditionManager, TheAuditingOptionGatesTheHandlesWrites)
{
    // Off: writes of the handles are not heard.
    setNa (ParamData::filterAuditionLeft, ParamData::lpfAudition);
    // With auditioning off, the handle write is stored but the manager keeps no selection.
    EXPECT_EQ (manager.getAuditionId (0), 0);

    // On: what stands is selected at once.
    setNa (ParamData::auditingOption, true);
    // Turning auditioning on picks up the left value already written, without a new write.
    EXPECT_EQ (manager.getAuditionId (0), ParamData::lpfAudition);
    setNa (ParamData::filterAuditionRight, ParamData::eq2Audition);
    EXPECT_EQ (manager.getAuditionId (1), ParamData::eq2Audition);

    // Off again: both ids are written back to 0, the filters fade out and later writes are ignored.
    setNa (ParamData::auditingOption, false);
    EXPECT_EQ ((int) params.getNonAutomatableParamValue (ParamData::filterAuditionLeft), 0);
    EXPECT_EQ ((int) params.getNonAutomatableParamValue (ParamData::filterAuditionRight), 0);
    EXPECT_EQ (manager.getAuditionId (0), 0);
    EXPECT_EQ (manager.getAuditionId (1), 0);
    expectSide (Side::highPass, 0, Eq::off, 0.0);
    expectSide (Side::lowPass, 1, Eq::off, 0.0);

    setNa (ParamData::filterAuditionLeft, ParamData::hpfAudition);
    EXPECT_EQ (manager.getAuditionId (0), 0);
}

TEST_F (AuditionManager, PreparingAgainKeepsTheAuditionAtTheNewRate)
{
    for (int ch : { 0, 1 })
    {
        // Both channels' ids are set, since the stereo audition below selects EQ3 on both.
        set (33 + ch, 1998.0f);
        set (37 + ch, 1.6f);
    }

    audition (stereo, ParamData::eq3Audition, ParamData::eq3Audition);
    EXPECT_NEAR (levelDb (0, 1998.0), 0.0, 1.0);

    constexpr double newRate = 22050.0;
    // Preparing at half the rate and registering the listeners again must bring the same audition
    // back.
    manager.getDspEq().prepare (newRate, eqBlockSize, 2);
    manager.addAllParamListeners();

    const auto process = [this] (juce::AudioBuffer<float>& b, long) { processBlock (b); };
    EXPECT_NEAR (AuditionSignals::levelDb (2, 0, 1998.0, newRate, process), 0.0, 1.0);
    // 150 Hz lies far below the band's lower edge, so channel 1 is still auditioning EQ3 at the
    // new rate.
    EXPECT_LE (AuditionSignals::levelDb (2, 1, 150.0, newRate, process), -40.0);
}

TEST_F (AuditionManager, SwitchingAuditionsOnAFullScaleSineMakesNoClick)
{
    constexpr double hz = 1000.0;
    // The reference step of a clean 1 kHz full-scale sine at this rate.
    const auto sineStep = AuditionSignals::sineStep (hz, eqRate, 1.0);

    for (const auto mode : { stereo, dualMono, midSide })
        for (const auto section : { ParamData::eq2Audition, ParamData::hpfAudition, ParamData::lpfAudition, ParamData::eq3Audition })
        {
            SCOPED_TRACE ("mode " + std::to_string (mode) + ", section " + std::to_string (section));
            set (ParamData::eqModeParamId, (float) mode);
            setNa (ParamData::auditingOption, true);

            AuditionSignals::StepMeter steps;
            // Toggles are spaced irregularly: the first lands in the block starting at 1536, and
            // the next at or after 1500 + 2500 + 1536 % 1313 = 4223.
            long nextToggle = 1500;
            bool on = false;

            // One second of sine in 256-sample blocks; the first callback processes each block and
            // the second measures the steps in the result.
            AuditionSignals::runSine (2, (long) eqRate, eqBlockSize, hz, eqRate, 1.0, [&] (juce::AudioBuffer<float>& block, long start)
            {
                if (start >= nextToggle)
                {
                    on = ! on;
                    nextToggle += 2500 + start % 1313;
                    setNa (ParamData::filterAuditionLeft, on ? section : 0);
                }

                processBlock (block);
            },
            [&] (const juce::AudioBuffer<float>& block, long start) { steps.observe (block, start); });

            // The largest sample-to-sample step may exceed the sine's own by at most 0.01, so no
            // switch jumps.
            EXPECT_LT (steps.largest, sineStep + 0.01);
            // Deselected so the next mode and section start with no audition.
            setNa (ParamData::filterAuditionLeft, 0);
        }
}

TEST_F (AuditionManager, AudioThreadAllocatesNothingWhileAuditioning)
{
    audition (midSide, ParamData::eq1BellAudition, 0);
    juce::AudioBuffer<float> block (2, eqBlockSize);

    for (int round = 0; round < 4; ++round)
    {
        // Message-thread changes between blocks; only the audio side is counted.
        setNa (ParamData::filterAuditionLeft, round % 2 == 0 ? ParamData::eq4BellAudition : ParamData::hiCutAudition);
        // Mode and section change on the message side between rounds, starting new crossfades.
        set (ParamData::eqModeParamId, (float) (round % 3));

        // The counter starts after those changes, so only the ten processed blocks are counted.
        AllocationCounter counter;

        for (int i = 0; i < 10; ++i)
        {
            AuditionSignals::fillSine (block.getWritePointer (0), eqBlockSize, 440.0, eqRate, 0.5, i * eqBlockSize);
            AuditionSignals::fillSine (block.getWritePointer (1), eqBlockSize, 660.0, eqRate, 0.5, i * eqBlockSize);
            processBlock (block);
        }

        EXPECT_EQ (counter.count(), 0);
    }
}
