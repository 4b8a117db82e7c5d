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
