#include "params/NonAutomatableParams.h"
#include "params/ParamRanges.h"
#include "params/TdDawParameter.h"
#include "processor/SolvanePluginInstance.h"
#include "support/MessageFixture.h"

#include <atomic>
#include <thread>

namespace
{
class PluginState : public solvanor::test::MessageFixture
{
protected:
    PluginState()
    {
        auto& manager = *processor.solvaneParamsManager;
        manager.setParamValueInGesture (85, 3.0f);
        pumpPending();
        manager.setParamValueInGesture (27, 4.0f);
        manager.setNonAutomatableParamValue (nullptr, 37, 8);
        pumpPending(); // the stereo linker's deferred copy to the right channel
    }

    bool restored (SolvanePluginInstance& p)
    {
        const auto& manager = *p.solvaneParamsManager;
        return manager.getCurrentSnapshotNumber() == 3 && manager.getParamValue (27) == 4.0f
               && manager.getNonAutomatableParamValue (37) == juce::var (8)
               && manager.getPreset().snapshots == processor.solvaneParamsManager->getPreset().snapshots;
    }

    SolvanePluginInstance processor;
    SolvanePluginInstance other;
};
} // namespace

TEST_F (PluginState, ProgramStateIsTheWholeStateBothWays)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    juce::MemoryBlock programState (16, true);
    processor.getCurrentProgramStateInformation (programState);
    EXPECT_EQ (programState, state);

    other.setCurrentProgramStateInformation (state.getData(), (int) state.getSize());
    EXPECT_TRUE (pumpUntil ([&] { return restored (other); }));
}

// Linux hosts save and restore on threads of their own while JUCE's message thread runs: the
// calls wait for the message thread instead of touching the model beside it.
TEST_F (PluginState, HostThreadSavesAndRestoresThroughTheMessageThread)
{
    std::atomic<bool> done { false };

    std::thread host ([&]
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        other.setStateInformation (state.getData(), (int) state.getSize());
        done = true;
    });

    const auto finished = pumpUntil ([&] { return done.load(); }, 10000);
    host.join();
    ASSERT_TRUE (finished);
    EXPECT_TRUE (pumpUntil ([&] { return restored (other); }));
}

//==============================================================================
namespace
{
// Loads into fresh and differently configured instances, with host writes through the host
// parameters as a host makes them.
class StateRoundTrip : public solvanor::test::MessageFixture
{
protected:
    static TdDawParameter& hostParameter (SolvanePluginInstance& p, int id)
    {
        return *dynamic_cast<TdDawParameter*> (p.getParameters()[id]);
    }

    // Everything the model has posted to itself has run, and every host position shows the model's value.
    void settle (SolvanePluginInstance& p)
    {
        auto& m = *p.solvaneParamsManager;
        EXPECT_TRUE (pumpUntil ([&]
        {
            if (m.isRecallPending())
                return false;

            for (int id = 0; id < 86; ++id)
                if (hostParameter (p, id).getSnappedRealValue (hostParameter (p, id).getValue()) != m.getParamValue (id))
                    return false;

            return true;
        }));

        for (int i = 0; i < 4; ++i)
            pumpPending();
    }

    static juce::MemoryBlock save (SolvanePluginInstance& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    void expectSameState (SolvanePluginInstance& loaded, SolvanePluginInstance& saved)
    {
        const auto& a = *loaded.solvaneParamsManager;
        const auto& b = *saved.solvaneParamsManager;
        for (size_t row = 0; row < 32; ++row)
            for (size_t id = 0; id < 86; ++id)
                if (a.getPreset().snapshots[row][id] != b.getPreset().snapshots[row][id])
                {
                    ADD_FAILURE() << "row " << row << " id " << id << ": " << a.getPreset().snapshots[row][id]
                                  << " != " << b.getPreset().snapshots[row][id];
                    row = 32;
                    break;
                }

        EXPECT_EQ (a.getCurrentSnapshotNumber(), b.getCurrentSnapshotNumber());

        for (int id = 0; id < 86; ++id)
            EXPECT_EQ (a.getParamValue (id), b.getParamValue (id)) << "id " << id;

        for (int id = 0; id < 51; ++id)
        {
            if (! NonAutomatableParams::isRestoredWithState (id))
                continue;

            EXPECT_TRUE (a.getNonAutomatableParamValue (id).equalsWithSameType (b.getNonAutomatableParamValue (id)))
                    << "setting " << id << ": " << a.getNonAutomatableParamValue (id).toString()
                    << " != " << b.getNonAutomatableParamValue (id).toString();
        }

        EXPECT_EQ (save (loaded), save (saved));
    }

    // A random legal value of an id.
    static float randomValue (int id, juce::Random& rng)
    {
        const auto range = ParamRanges::getRangeForParam (id);
        return (float) ParamRanges::snapToLegalValue (range, range.start + rng.nextDouble() * (range.end - range.start));
    }

    // What a user and a host may do: modes, linked engage, the selected channel, editor edits
    // (mirrored while linked), host writes (never mirrored), snapshot switches and settings.
    void randomise (SolvanePluginInstance& p, juce::Random& rng, int numSteps)
    {
        auto& m = *p.solvaneParamsManager;

        for (int step = 0; step < numSteps; ++step)
        {
            switch (rng.nextInt (8))
            {
                case 0: m.setParamValueInGesture (0, (float) rng.nextInt (3)); break;
                case 1: m.setNonAutomatableParamValue (nullptr, ParamData::linkedEngage, rng.nextBool()); break;
                case 2: m.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, rng.nextInt (2)); break;
                case 3: m.setParamValueInGesture (85, (float) rng.nextInt (32)); break;
                case 4: m.setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 0.5 + rng.nextInt (7) * 0.25); break;
                case 5:
                {
                    const auto id = rng.nextInt (85);
                    auto& parameter = hostParameter (p, id);
                    parameter.setValue ((float) parameter.getRange().convertTo0to1 (randomValue (id, rng)));
                    break;
                }
                default:
                {
                    const auto id = 1 + rng.nextInt (84);
                    m.setParamValueInGesture (id, randomValue (id, rng));
                    break;
                }
            }

            settle (p);
        }
    }
};
} // namespace

// Dual mono with linked engage, and an ENGAGE switch the host turned off alone: the state loads
// with the switches as they were, although linked engage is switched on by the load.
TEST_F (StateRoundTrip, LinkedEngageLoadsWithTheSwitchesAsSaved)
{
    SolvanePluginInstance source, fresh;
    auto& m = *source.solvaneParamsManager;
    m.setParamValueInGesture (0, 2.0f);
    m.setNonAutomatableParamValue (nullptr, ParamData::linkedEngage, true);
    hostParameter (source, 2).setValue (0.0f);
    settle (source);
    ASSERT_EQ (m.getParamValue (1), 1.0f);
    ASSERT_EQ (m.getParamValue (2), 0.0f);

    const auto state = save (source);
    fresh.setStateInformation (state.getData(), (int) state.getSize());
    settle (fresh);
    EXPECT_EQ (fresh.solvaneParamsManager->getParamValue (1), 1.0f);
    EXPECT_EQ (fresh.solvaneParamsManager->getParamValue (2), 0.0f);
    expectSameState (fresh, source);

    // And again into the instance itself, after it changed.
    m.setNonAutomatableParamValue (nullptr, ParamData::linkedEngage, false);
    m.setParamValueInGesture (0, 0.0f);
    settle (source);
    source.setStateInformation (state.getData(), (int) state.getSize());
    settle (source);
    EXPECT_EQ (m.getParamValue (2), 0.0f);
    EXPECT_EQ (save (source), state);
}

TEST_F (StateRoundTrip, ARandomReachableStateLoadsExactlyIntoFreshAndOtherInstances)
{
    for (int seed = 1; seed <= 12; ++seed)
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        juce::Random rng (seed);
        SolvanePluginInstance source, fresh, other;
        randomise (source, rng, 40);
        randomise (other, rng, 20);

        const auto state = save (source);

        for (auto* target : { &fresh, &other })
        {
            target->setStateInformation (state.getData(), (int) state.getSize());
            settle (*target);
            expectSameState (*target, source);
        }

        if (HasFailure())
            break;
    }
}
