#include "params/AutoQSetter.h"
#include "params/ParamIds.h"
#include "processor/BoundedMessageThreadLock.h"
#include "processor/SolvanePluginInstance.h"
#include "support/HostThread.h"
#include "support/MessageFixture.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace solvanor::test;

namespace
{
constexpr int gainLeft = ParamIds::eq1GainL, gainRight = ParamIds::eq1GainR;

/** The host's side of the plug-in's calls: what it hears, and whether it heard it on its own thread from inside its
    save. */
struct ListeningHost : public juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { hear ("change " + std::to_string (index)); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { hear ("begin " + std::to_string (index)); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { hear ("end " + std::to_string (index)); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void hear (const std::string& line)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        (saving && std::this_thread::get_id() == savingThread ? heardInsideItsSave : heard).push_back (line);
    }

    std::vector<std::string> linesHeard()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return heard;
    }

    void save (SolvanePluginInstance& instance, juce::MemoryBlock& destData)
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            savingThread = std::this_thread::get_id();
            saving = true;
        }

        instance.getStateInformation (destData);
        const std::lock_guard<std::mutex> lock (mutex);
        saving = false;
    }

    std::mutex mutex;
    bool saving = false;
    std::thread::id savingThread;
    std::vector<std::string> heard, heardInsideItsSave;
};

class SaveWithAnEditOnItsWay : public MessageFixture,
                               public ::testing::WithParamInterface<bool>
{
protected:
    SolvaneParamsManager& manager() { return *instance.solvaneParamsManager; }

    SolvanePluginInstance instance;
};

// A STEREO edit of EQ1 gain L, then the host's save before the mirror's turn: the project holds the mirror, and the
// host hears of it (the gesture on EQ1 gain R, its change, its end) only once its save has returned, never inside it.
TEST_P (SaveWithAnEditOnItsWay, TheHostHearsOfWhatLandedOnlyAfterItsSave)
{
    const auto fromAHostThread = GetParam();
    ListeningHost host;
    instance.addListener (&host);
    juce::MemoryBlock saved;
    const auto edit = [&] { manager().setParamValueInGesture (gainLeft, 2.0f); };

    if (fromAHostThread)
    {
        // the host's thread asks first; the edit reaches the message thread before the save has its turn
        HostThread thread ([&] { host.save (instance, saved); });
        ASSERT_TRUE (thread.start());
        edit();
        ASSERT_TRUE (thread.finish());
    }
    else
    {
        edit();
        host.save (instance, saved);
    }

    EXPECT_EQ (host.heardInsideItsSave, std::vector<std::string>()) << "nothing told the host inside its own save";

    const auto l = std::to_string (gainLeft), r = std::to_string (gainRight);
    const std::vector<std::string> expected { "begin " + l, "change " + l, "end " + l,    // the edit, as it is made
                                              "begin " + r, "change " + r, "end " + r };  // its mirror, after the save
    EXPECT_TRUE (pumpUntil ([&] { return host.linesHeard().size() >= expected.size(); }, 20000));
    pumpPending();
    EXPECT_EQ (host.linesHeard(), expected);
    EXPECT_EQ (instance.getParameters()[gainRight]->getValue(), instance.getParameters()[gainLeft]->getValue());

    SolvanePluginInstance reopened;
    reopened.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (reopened.solvaneParamsManager->getParamValue (gainRight), 2.0f) << "the project holds the mirror";
    instance.removeListener (&host);
}

INSTANTIATE_TEST_SUITE_P (Saves, SaveWithAnEditOnItsWay, ::testing::Bool(),
                          [] (const auto& info) { return std::string (info.param ? "FromAHostThread" : "OnTheMessageThread"); });

//==============================================================================
class StateCallThatCannotHaveTheMessageThread : public MessageFixture,
                                                public ::testing::WithParamInterface<bool>
{
protected:
    SolvaneParamsManager& manager() { return *instance.solvaneParamsManager; }

    static float gainIn (const juce::MemoryBlock& state)
    {
        SolvanePluginInstance reopened;
        reopened.setStateInformation (state.getData(), (int) state.getSize());
        return reopened.solvaneParamsManager->getParamValue (gainLeft);
    }

    SolvanePluginInstance instance;
};

// The host's thread holds a lock of its own and saves (or restores); the message thread meanwhile waits for that lock
// (a parameter change told to a host whose callback takes it). The call gives up waiting for the message thread: a
// save returns the state as last settled on the message thread, a restore lands once the message thread is free.
TEST_P (StateCallThatCannotHaveTheMessageThread, ReturnsInsteadOfWaitingForEver)
{
    const auto restore = GetParam();
    manager().setParamValueInGesture (gainLeft, 2.0f);
    juce::MemoryBlock project;
    instance.getStateInformation (project);
    manager().setParamValueInGesture (gainLeft, 4.0f);

    juce::MemoryBlock lastSettled;
    ASSERT_TRUE (pumpUntil ([&]
    {
        instance.getLastSettledState (lastSettled);
        return gainIn (lastSettled) == 4.0f;
    }, 20000)) << "the message thread keeps the state as it stands";

    std::mutex hostLock;
    std::atomic<bool> holding { false }, returned { false };
    juce::MemoryBlock saved;

    std::thread host ([&]
    {
        const std::lock_guard<std::mutex> lock (hostLock);
        holding = true;

        if (restore)
            instance.setStateInformation (project.getData(), (int) project.getSize());
        else
            instance.getStateInformation (saved);

        returned = true;
    });

    // the message thread takes the host's lock, as a callback into the host would
    while (! holding)
        std::this_thread::yield();

    // try_lock in a loop, not try_lock_for: ThreadSanitizer does not see a timed lock taken, and takes its unlock for
    // a fault
    const auto gotTheHostsLock = [&]
    {
        const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds (20);

        while (! hostLock.try_lock())
        {
            if (std::chrono::steady_clock::now() > giveUpAt)
                return false;

            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        return true;
    }();

    if (gotTheHostsLock)
        hostLock.unlock();
    else
        pumpUntil ([&] { return returned.load(); }, 20000);   // lets the stuck call through, so the test ends

    host.join();
    ASSERT_TRUE (gotTheHostsLock) << "the host's call waited for the message thread while holding the host's lock";
    EXPECT_TRUE (returned);

    if (restore)
    {
        EXPECT_TRUE (pumpUntil ([&] { return manager().getParamValue (gainLeft) == 2.0f; }, 20000))
            << "the restore lands once the message thread is free";
        juce::MemoryBlock now;
        instance.getStateInformation (now);
        EXPECT_EQ (gainIn (now), 2.0f);
    }
    else
    {
        EXPECT_EQ (saved, lastSettled) << "the state as last settled on the message thread";
        EXPECT_EQ (gainIn (saved), 4.0f);
    }
}

INSTANTIATE_TEST_SUITE_P (Calls, StateCallThatCannotHaveTheMessageThread, ::testing::Bool(),
                          [] (const auto& info) { return std::string (info.param ? "Restore" : "Save"); });
} // namespace

namespace
{
/** An edit and what it sets off on its way: the id it writes and the value it lands. */
struct OnItsWayCase
{
    const char* name;
    bool dualMonoWithAutoQ;
    int followerId;
    float followerValue;
};

void PrintTo (const OnItsWayCase& c, std::ostream* os) { *os << c.name; }

class StateKeptForAHostThread : public MessageFixture,
                                public ::testing::WithParamInterface<OnItsWayCase>
{
protected:
    SolvaneParamsManager& manager() { return *instance.solvaneParamsManager; }

    SolvanePluginInstance instance;
};

// EQ1 gain L is set to 9 dB and the state kept for a host's thread is refreshed before what the edit set off has had
// its turn (a mirror onto EQ1 gain R in STEREO, the auto-Q bandwidth of EQ1 L). A host's save that cannot have the
// message thread then returns that state: reopened, it holds the edit and what it set off.
TEST_P (StateKeptForAHostThread, HoldsWhatWasOnItsWayWhenRefreshed)
{
    const auto& c = GetParam();

    if (c.dualMonoWithAutoQ)
    {
        manager().setParamValueInGesture (ParamIds::eqMode, 1.0f);
        manager().setParamValueInGesture (ParamIds::eq1AutoQL, 1.0f);
        pumpPending();
        pumpPending();
    }

    manager().setParamValueInGesture (gainLeft, 9.0f);
    ASSERT_NE (manager().getParamValue (c.followerId), c.followerValue) << "still on its way";

    instance.refreshLastSettledState();
    EXPECT_EQ (manager().getParamValue (c.followerId), c.followerValue) << "landed before the refresh";

    juce::MemoryBlock saved;
    BoundedMessageThreadLock::setGiveUpAtOnce (true);
    std::thread ([&] { instance.getStateInformation (saved); }).join();
    BoundedMessageThreadLock::setGiveUpAtOnce (false);

    SolvanePluginInstance reopened;
    reopened.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (reopened.solvaneParamsManager->getParamValue (gainLeft), 9.0f);
    EXPECT_EQ (reopened.solvaneParamsManager->getParamValue (c.followerId), c.followerValue)
        << "the project a save that timed out returned";

    // its own turn, later, lands nothing more
    pumpPending();
    pumpPending();
    EXPECT_EQ (manager().getParamValue (c.followerId), c.followerValue);
    EXPECT_EQ (manager().getParamValue (gainLeft), 9.0f);
}

INSTANTIATE_TEST_SUITE_P (Followers, StateKeptForAHostThread,
                          ::testing::Values (OnItsWayCase { "Mirror", false, gainRight, 9.0f },
                                             OnItsWayCase { "AutoQBandwidth", true, ParamIds::eq1BandwidthL,
                                                            AutoQSetter::bandwidthForGain (9.0f) }),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
