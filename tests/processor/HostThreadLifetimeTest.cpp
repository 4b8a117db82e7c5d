#include "hardware/SolvaneHidManager.h"
#include "params/ParamIds.h"
#include "processor/SolvanePluginInstance.h"
#include "support/MessageFixture.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

using namespace solvanor::test;

namespace
{
constexpr int lifetimeGainL = ParamIds::eq1GainL, lifetimeGainR = ParamIds::eq1GainR;

/** A host that builds or takes down the plug-in on a thread of its own while holding a lock of its own, which the
    message thread waits for meanwhile (as it does in a callback into the host). */
class HostHoldingItsLock : public MessageFixture
{
protected:
    /** Runs the call on the host's thread, inside the host's lock; the message thread (this one) meanwhile waits for
        that lock, giving up after 20 s. True when it had the lock: the call did not wait for the message thread
        without end. A call that did is let through afterwards, so the test ends. */
    bool callOnTheHostsThread (const std::function<void()>& call)
    {
        std::mutex hostLock;
        std::atomic<bool> holding { false }, returned { false };

        std::thread host ([&]
        {
            const std::lock_guard<std::mutex> lock (hostLock);
            holding = true;
            call();
            returned = true;
        });

        while (! holding)
            std::this_thread::yield();

        // try_lock in a loop (ThreadSanitizer does not see a timed lock taken)
        const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds (20);
        auto gotTheHostsLock = true;

        while (! hostLock.try_lock())
        {
            if (std::chrono::steady_clock::now() > giveUpAt)
            {
                gotTheHostsLock = false;
                break;
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        if (gotTheHostsLock)
            hostLock.unlock();
        else
            pumpUntil ([&] { return returned.load(); }, 60000);

        host.join();
        return gotTheHostsLock;
    }

    /** The value of an id in the project the instance saves now, reopened in a fresh instance. */
    static float savedAndReopened (SolvanePluginInstance& instance, int id)
    {
        juce::MemoryBlock saved;
        instance.getStateInformation (saved);
        SolvanePluginInstance reopened;
        reopened.setStateInformation (saved.getData(), (int) saved.getSize());
        return reopened.solvaneParamsManager->getParamValue (id);
    }

    /** Runs the message thread a while, past the instance's timers: what a gone instance left behind would run. */
    void runTheMessageThreadAWhile() { pumpUntil ([] { return false; }, 1500); }
};

// The plug-in's entry point, called on the host's thread: the instance is built without the message thread, and then
// works as one built on it (STEREO mirrors an edit, a save holds it, the unit is looked for once a second).
TEST_F (HostHoldingItsLock, BuildsThePlugInWithoutWaitingForTheMessageThread)
{
    juce::AudioProcessor* made = nullptr;
    ASSERT_TRUE (callOnTheHostsThread ([&] { made = createPluginFilter(); }))
        << "the entry point waited for the message thread while the host held its lock";

    std::unique_ptr<juce::AudioProcessor> owned (made);
    auto* instance = dynamic_cast<SolvanePluginInstance*> (owned.get());
    ASSERT_NE (instance, nullptr);
    EXPECT_TRUE (instance->isTimerRunning()) << "the connection attempts are started";

    instance->solvaneParamsManager->setParamValueInGesture (lifetimeGainL, 2.0f);
    EXPECT_TRUE (pumpUntil ([&] { return instance->solvaneParamsManager->getParamValue (lifetimeGainR) == 2.0f; }))
        << "the mirror lands on the message thread";
    EXPECT_EQ (savedAndReopened (*instance, lifetimeGainR), 2.0f);

    owned.reset();
    runTheMessageThreadAWhile();
}

/** Whether another instance lives on while one is taken down (else the connection manager goes with the last). */
class TakenDownOnTheHostsThread : public HostHoldingItsLock,
                                  public ::testing::WithParamInterface<bool>
{
};

// The host destroys an instance that has an edit's mirror on its way, on its thread inside its lock: the teardown
// waits for the message thread at most as a save does, then goes on without it. Nothing of the gone instance runs on
// the message thread afterwards; another instance still answers, and the last one takes the connection manager with it.
TEST_P (TakenDownOnTheHostsThread, EndsWithoutTheMessageThread)
{
    const auto anotherLives = GetParam();
    auto other = anotherLives ? std::make_unique<SolvanePluginInstance>() : nullptr;

    auto* instance = new SolvanePluginInstance();
    pumpPending();
    instance->solvaneParamsManager->setParamValueInGesture (lifetimeGainL, 4.0f);   // its mirror still on its way

    ASSERT_TRUE (callOnTheHostsThread ([&] { delete instance; }))
        << "the teardown waited for the message thread while the host held its lock";

    runTheMessageThreadAWhile();

    if (anotherLives)
    {
        EXPECT_NE (SolvaneHidManager::singletonHolder.instance.load(), nullptr) << "still in use by the other";
        other->solvaneParamsManager->setParamValueInGesture (lifetimeGainL, 6.0f);
        EXPECT_TRUE (pumpUntil ([&] { return other->solvaneParamsManager->getParamValue (lifetimeGainR) == 6.0f; }));
        EXPECT_EQ (savedAndReopened (*other, lifetimeGainR), 6.0f);
        other.reset();
    }

    EXPECT_EQ (SolvaneHidManager::singletonHolder.instance.load(), nullptr) << "the last instance takes it with it";
}

INSTANTIATE_TEST_SUITE_P (Instances, TakenDownOnTheHostsThread, ::testing::Bool(),
                          [] (const auto& info) { return std::string (info.param ? "AnotherLivesOn" : "TheLast"); });
} // namespace
