#include "RecordingListener.h"
#include "sim/SimulatedHidBus.h"

#include <hardware/SolvaneHidManager.h>
#include <support/MessageFixture.h>

namespace
{
using solvanor::test::MessageFixture;

class HidStress : public MessageFixture
{
protected:
    /** Lets the message thread and the HID thread run for a random few milliseconds. */
    void runFor (int minMs, int maxMs)
    {
        const auto until = juce::Time::getMillisecondCounterHiRes() + minMs + random.nextInt (maxMs - minMs + 1);
        pumpUntil ([&] { return juce::Time::getMillisecondCounterHiRes() >= until; });
    }

    /** Gives a listener a free, closed unit the way auto-connect does, if there is one. */
    void attachIfFree (RecordingListener& listener)
    {
        for (auto* connection : manager->connections)
            if (connection->owner.load() == &listener)
                return;

        for (auto* connection : manager->connections)
        {
            if (connection->owner.load() == nullptr && connection->device->state.load() == HidDevice::closed)
            {
                manager->attach (connection, &listener);
                return;
            }
        }
    }

    juce::Random random { 20261212 };
    SimulatedHidBus bus;
    std::unique_ptr<SolvaneHidManager> manager;
};

TEST_F (HidStress, TwoHundredPlugCyclesAtRandomMomentsLeaveNothingBehind)
{
    std::shared_ptr<SimulatedUnit> units[] = { std::make_shared<SimulatedUnit> (1001, 1),
                                               std::make_shared<SimulatedUnit> (1002, 1) };
    RecordingListener listeners[2];

    for (auto& listener : listeners)
        listener.replyWith = 64;

    manager = std::make_unique<SolvaneHidManager> (bus.createPlatform());

    // 400 toggles of a random unit are 200 plug/unplug cycles. Most gaps are a few milliseconds,
    // so plugs and unplugs land in every phase of the debounce, the probe and the opening; some
    // are long enough for the list to settle and a listener to get the unit.
    int plugs = 0;

    for (int toggle = 0; toggle < 400; ++toggle)
    {
        auto& unit = units[random.nextInt (2)];

        if (bus.isPlugged (unit))
        {
            bus.unplug (unit);
        }
        else
        {
            bus.plug (unit);
            ++plugs;
        }

        for (auto& listener : listeners)
        {
            switch (random.nextInt (4))
            {
                case 0: attachIfFree (listener); break;
                case 1: manager->disconnect (&listener); break;
                default: break;
            }
        }

        if (random.nextInt (100) < 15)
            runFor (100, 160);
        else
            runFor (0, 10);
    }

    EXPECT_GE (plugs, 190);

    for (auto& unit : units)
        bus.unplug (unit);

    ASSERT_TRUE (pumpUntil ([&] { return manager->connections.isEmpty() && manager->getConnectionList()->isEmpty(); }));

    for (auto& listener : listeners)
    {
        // Every opening was followed by a closing or a loss.
        EXPECT_GE (listener.disconnects.load(), listener.connects.load());
        EXPECT_FALSE (listener.lastConnected);
        manager->disconnect (&listener);
    }

    EXPECT_GT (listeners[0].reports + listeners[1].reports, 0) << "the listeners did get units now and then";
    manager.reset();
}
} // namespace
