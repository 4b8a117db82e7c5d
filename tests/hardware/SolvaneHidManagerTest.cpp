/*
 * Drives SolvaneHidManager against a SimulatedHidBus while the manager runs its real HID thread.
 * The test pumps the message loop until a condition holds or a timeout passes. Each test plugs
 * simulated units, starts the manager, and then checks three things: the connections list, the
 * status snapshot from getConnectionList, and the bus's open state and open counts. The fixture
 * builds the manager only in start() and destroys it in TearDown, before the bus, whose destructor
 * asserts that no transport is still open.
 */
#include "RecordingListener.h"
#include "sim/SimulatedHidBus.h"

#include <hardware/SolvaneHidManager.h>
#include <support/MessageFixture.h>

#include <functional>
#include <vector>

namespace
{
using solvanor::test::MessageFixture;
using Status = SolvaneHidManager::ConnectionStatus;

// Default faults ({}) give a unit that behaves normally. Tests later change a unit's behaviour
// with setFaults.
std::shared_ptr<SimulatedUnit> unitWith (int serialWord, SimulatedUnit::Faults faults = {})
{
    auto unit = std::make_shared<SimulatedUnit> (serialWord);
    unit->setFaults (faults);
    return unit;
}

// A silent unit keeps a probe from finishing until the test clears its faults with setFaults ({}).
SimulatedUnit::Faults silent()
{
    SimulatedUnit::Faults faults;
    faults.silent = true;
    return faults;
}

/** Counts the manager's connection-list notifications and checks their thread. */
struct CountingListListener : public SolvaneHidManager::ConnectionListListener
{
    void connectionListChanged() override
    {
        ++calls;
        // This latches: one call off the message thread leaves it false for good, even if every
        // later call is on the right thread.
        onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
    }

    int calls = 0;
    bool onMessageThread = true;
};

/** A connection manager over a simulated bus, on its real HID thread. */
class ConnectionManager : public MessageFixture
{
protected:
    // The manager is created only here, so units plugged before start() are already on the bus
    // when its transport opens and arrive as ordinary device arrivals.
    void start() { manager = std::make_unique<SolvaneHidManager> (bus.createPlatform()); }

    // The manager goes first while the fixture's message loop still exists. The bus asserts in its
    // destructor that its transport is gone.
    void TearDown() override { manager.reset(); }

    juce::int64 serialAt (int index)
    {
        auto* connection = manager->connections[index];
        // Reads the connection's own device serial. It returns -2 when no connection exists at
        // index, which keeps it distinct from the -1 of a listed unit whose serial is unread.
        return connection != nullptr ? connection->device->serialNumber.load() : -2;
    }

    Status statusAt (int index)
    {
        // Reads the published snapshot rather than the live connections, so it sees what list
        // listeners see. An index past the end yields all -2 fields.
        auto list = manager->getConnectionList();
        return index < list->size() ? *(*list)[index] : Status { -2, -2, nullptr };
    }

    // Holds only when the list has exactly these serials in this order. For example, {-1, 2222}
    // means the first unit is listed but its serial is not yet read.
    bool waitForSerials (std::initializer_list<juce::int64> expected, int timeoutMs = 10000)
    {
        return pumpUntil ([&]
        {
            if (manager->connections.size() != (int) expected.size())
                return false;

            int i = 0;

            for (auto serial : expected)
                if (serialAt (i++) != serial)
                    return false;

            return true;
        }, timeoutMs);
    }

    /** Starts with one unit plugged in and waits until its probe is over. */
    bool startWithProbedUnit (const std::shared_ptr<SimulatedUnit>& unit, juce::int64 serial)
    {
        bus.plug (unit);
        start();
        // Both waits are needed: the serial appears before the probe hands the unit back as free.
        return waitForSerials ({ serial }) && waitForStatus (0, Status::free);
    }

    bool waitForStatus (int index, int status)
    {
        return pumpUntil ([&] { return statusAt (index).status == status; });
    }

    SimulatedHidBus bus;
    std::unique_ptr<SolvaneHidManager> manager;
};

TEST_F (ConnectionManager, ProbesUnitsOneAtATimeInListOrder)
{
    auto first = unitWith (1234, silent());
    auto second = unitWith (5678);
    bus.plug (first);
    bus.plug (second);
    start();

    // The first unit holds the probe while it keeps quiet; the second waits its turn.
    ASSERT_TRUE (pumpUntil ([&] { return manager->connections.size() == 2 && bus.isOpen (first); }));
    // A 200 ms window in which the second unit must never be opened. The probe does not start on
    // it while the first one holds it.
    EXPECT_FALSE (pumpUntil ([&] { return bus.getOpenCount (second) > 0; }, 200));
    EXPECT_EQ (manager->connections[0]->owner.load(), manager.get());
    // Only the unit under probe is owned, and the manager itself is the owner.
    EXPECT_EQ (manager->connections[1]->owner.load(), nullptr);

    first->setFaults ({});
    ASSERT_TRUE (waitForSerials ({ 1234, 5678 }));
    EXPECT_TRUE (waitForStatus (0, Status::free));
    EXPECT_TRUE (waitForStatus (1, Status::free));
    // Neither unit took a reply, so the probe only listens.
    EXPECT_EQ (first->getReplyCount() + second->getReplyCount(), 0) << "the probe never answers";
}

TEST_F (ConnectionManager, AUnitUnderTheProbeIsListedBusyWithTheManagerAsOwner)
{
    SimulatedUnit::Faults noStatus;
    // Together these faults make the unit send only settings reports and reports of unknown types,
    // never a status report.
    noStatus.settingsOnly = true;
    noStatus.unknownTypes = true;
    auto unit = unitWith (1234, noStatus);
    bus.plug (unit);
    start();

    // Settings reports and reports of unknown types do not end the probe: the unit stays open
    // until a status report comes.
    ASSERT_TRUE (pumpUntil ([&] { return bus.isOpen (unit) && unit->getReportCount() > 5; }));
    const auto status = statusAt (0);
    EXPECT_EQ (status.status, Status::busy);
    EXPECT_EQ (status.owner, manager.get());
    EXPECT_EQ (status.serialNumber, -1);

    unit->setFaults ({});
    ASSERT_TRUE (waitForSerials ({ 1234 }));
    EXPECT_TRUE (waitForStatus (0, Status::free));
    EXPECT_EQ (statusAt (0).owner, nullptr);
    EXPECT_FALSE (bus.isOpen (unit));
}

TEST_F (ConnectionManager, ASilentUnitDoesNotHoldUpTheOthersForEver)
{
    auto quiet = unitWith (1111, silent());
    auto talker = unitWith (2222);
    bus.plug (quiet);
    bus.plug (talker);
    start();

    // The probe gives up on the quiet unit after probeTimeoutMs, listing it with serial -1 and
    // moving on to the talker. The extra 8 s is slack for the machine's pace.
    ASSERT_TRUE (waitForSerials ({ -1, 2222 }, (int) SolvaneHidManager::probeTimeoutMs + 8000));

    // It is tried again later, and read once it speaks.
    quiet->setFaults ({});
    EXPECT_TRUE (waitForSerials ({ 1111, 2222 }, (int) SolvaneHidManager::probeTimeoutMs + 8000));
}

TEST_F (ConnectionManager, AnUnreadableSerialNumberIsProbedAgain)
{
    // The probe is expected to read this serial word as unreadable and list the unit as -1.
    auto unit = unitWith (0xffff);
    bus.plug (unit);
    start();

    ASSERT_TRUE (pumpUntil ([&] { return bus.getOpenCount (unit) >= 1 && ! bus.isOpen (unit); }));
    EXPECT_EQ (serialAt (0), -1);

    // These two bytes make the serial readable. The test expects 1234 after the manager's retry
    // delay, and an open count of at least 2 shows the unit was opened again.
    unit->setMainByte (1, 0x04);
    unit->setMainByte (2, 0xd2);
    EXPECT_TRUE (waitForSerials ({ 1234 }, (int) SolvaneHidManager::probeRetryDelayMs + 8000));
    EXPECT_GE (bus.getOpenCount (unit), 2);
}

TEST_F (ConnectionManager, AUnitRemovedDuringItsProbeHandsTheProbeOn)
{
    auto leaving = unitWith (1111, silent());
    auto staying = unitWith (2222);
    bus.plug (leaving);
    bus.plug (staying);
    start();
    ASSERT_TRUE (pumpUntil ([&] { return bus.isOpen (leaving); }));

    // Removing the unit that holds the probe must let the remaining unit be probed and listed
    // alone.
    bus.unplug (leaving);
    EXPECT_TRUE (waitForSerials ({ 2222 }));
}

TEST_F (ConnectionManager, ListsEachUnitWithItsStatusAndOwner)
{
    auto unit = unitWith (1234);
    ASSERT_TRUE (startWithProbedUnit (unit, 1234));

    RecordingListener bridge;
    manager->attach (manager->connections[0], &bridge);
    // attach sets the owner synchronously. The inUse status comes later, from the HID thread.
    EXPECT_EQ (statusAt (0).owner, &bridge);
    ASSERT_TRUE (waitForStatus (0, Status::inUse));
    EXPECT_TRUE (pumpUntil ([&] { return bridge.connects == 1 && bridge.reports > 0; }));

    manager->disconnect (&bridge);
    // Unlike attach's status change, disconnect tells the bridge before returning.
    EXPECT_EQ (bridge.disconnects, 1) << "told at once, on the calling thread";
    EXPECT_EQ (statusAt (0).owner, nullptr);
    EXPECT_TRUE (waitForStatus (0, Status::free));
    EXPECT_FALSE (bus.isOpen (unit));
}

TEST_F (ConnectionManager, DisconnectingAUnitStillOpeningLeavesItClosed)
{
    auto unit = unitWith (1234);
    ASSERT_TRUE (startWithProbedUnit (unit, 1234));

    SimulatedUnit::Faults failOpen;
    failOpen.failOpen = true;
    // From here every open attempt fails, so the attached unit stays busy while opening is
    // retried.
    unit->setFaults (failOpen);

    RecordingListener bridge;
    manager->attach (manager->connections[0], &bridge);
    EXPECT_FALSE (pumpUntil ([&] { return statusAt (0).status != Status::busy; }, 100));

    manager->disconnect (&bridge);
    ASSERT_TRUE (waitForStatus (0, Status::free));

    // Now openable, it is not opened for nobody.
    const auto opened = bus.getOpenCount (unit);
    unit->setFaults ({});
    // After disconnect, clearing the fault must not lead to an open with no bridge left to own it.
    EXPECT_FALSE (pumpUntil ([&] { return bus.getOpenCount (unit) > opened; }, 100));
    EXPECT_EQ (bridge.connects, 0);
    EXPECT_EQ (statusAt (0).status, Status::free);
}

TEST_F (ConnectionManager, NoCallbackOfADisconnectedBridgeIsInFlightOnceDisconnectReturns)
{
    auto unit = unitWith (1234);
    ASSERT_TRUE (startWithProbedUnit (unit, 1234));

    RecordingListener bridge;
    // A 3 ms delay stretches each callback so the disconnect is likely to land while one is
    // running.
    bridge.callbackDelayMs = 3;
    manager->attach (manager->connections[0], &bridge);
    ASSERT_TRUE (pumpUntil ([&] { return bridge.reports > 3; }));

    manager->disconnect (&bridge);
    EXPECT_FALSE (bridge.inCallback);
    const auto reports = bridge.reports.load();
    // A predicate that never holds just pumps the loop for 50 ms, giving any stray report time to
    // arrive.
    pumpUntil ([] { return false; }, 50);
    EXPECT_EQ (bridge.reports, reports);
}

TEST_F (ConnectionManager, UnpluggingDropsTheConnectionAndTellsTheOwnerOnce)
{
    auto unit = unitWith (1234);
    ASSERT_TRUE (startWithProbedUnit (unit, 1234));

    RecordingListener bridge;
    manager->attach (manager->connections[0], &bridge);
    ASSERT_TRUE (pumpUntil ([&] { return bridge.connects == 1; }));

    bus.unplug (unit);
    ASSERT_TRUE (pumpUntil ([&] { return manager->connections.isEmpty(); }));
    EXPECT_EQ (bridge.disconnects, 1);

    manager->disconnect (&bridge);
    // A second disconnect must not repeat the notification.
    EXPECT_EQ (bridge.disconnects, 1) << "a bridge that owns nothing is left alone";
}

TEST_F (ConnectionManager, AttachingAUnitUnpluggedMeanwhileTellsTheBridgeAtOnce)
{
    auto unit = unitWith (1234);
    ASSERT_TRUE (startWithProbedUnit (unit, 1234));

    // Gone, but still listed until the next reconciliation.
    auto* connection = manager->connections[0];
    bus.unplug (unit);
    // The unit is gone from the bus, yet the connection stays listed until the manager's next
    // pass.
    ASSERT_TRUE (pumpUntil ([&] { return connection->device->state.load() != HidDevice::closed; }));
    ASSERT_EQ (manager->connections.size(), 1);

    RecordingListener bridge;
    manager->attach (connection, &bridge);
    // Attaching to a unit that is already gone notifies disconnection at once and leaves it
    // unowned.
    EXPECT_EQ (bridge.disconnects, 1);
    EXPECT_EQ (connection->owner.load(), nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return manager->connections.isEmpty(); }));
}

TEST_F (ConnectionManager, TellsItsListenersOnTheMessageThread)
{
    CountingListListener first, second;
    start();
    manager->connectionListListeners.add (&first);
    manager->connectionListListeners.add (&second);

    bus.plug (unitWith (1234));
    ASSERT_TRUE (waitForSerials ({ 1234 }));
    // Notifications are asynchronous, so the test waits for the later-added listener before
    // comparing counts.
    ASSERT_TRUE (pumpUntil ([&] { return second.calls >= 1; }));

    EXPECT_EQ (first.calls, second.calls);
    EXPECT_TRUE (first.onMessageThread);
    EXPECT_TRUE (second.onMessageThread);
}

// A unit's status changes on the HID thread a pass after what asked for it (the probe's end, a bridge's attach or
// disconnect): the listeners hear of it then, so what they read last is the list as it is.
TEST_F (ConnectionManager, ListenersLastReadEachUnitsStatusAsItIs)
{
    // Each notification replaces what was heard with the whole current snapshot. After the last
    // notification, statuses holds the latest list.
    struct HeardStatuses : public SolvaneHidManager::ConnectionListListener
    {
        explicit HeardStatuses (SolvaneHidManager& m) : manager (m) {}

        void connectionListChanged() override
        {
            statuses.clear();
            const auto list = manager.getConnectionList();

            for (auto* status : *list)
                statuses.push_back (status->status);
        }

        SolvaneHidManager& manager;
        std::vector<int> statuses;
    };

    start();
    HeardStatuses heard (*manager);
    manager->connectionListListeners.add (&heard);
    RecordingListener bridge;

    // The steps depend on each other and run in order: the attach uses the unit plugged in the
    // first step, and the disconnect releases that attach.
    const struct
    {
        const char* name;
        std::function<void()> step;
        int status;
    } cases[] = {
        { "the probe ends", [&] { bus.plug (unitWith (1234)); }, Status::free },
        { "a bridge opens it", [&] { manager->attach (manager->connections[0], &bridge); }, Status::inUse },
        { "the bridge lets it go", [&] { manager->disconnect (&bridge); }, Status::free },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.step();
        ASSERT_TRUE (waitForStatus (0, c.status));
        // This polls because the notification follows the status change a pass later, on the
        // message thread.
        EXPECT_TRUE (pumpUntil ([&] { return heard.statuses == std::vector<int> { c.status }; }))
            << "last heard " << (heard.statuses.empty() ? -1 : heard.statuses[0]);
    }

    // The listener lives on the stack, so it must be removed before the manager outlives it until
    // TearDown.
    manager->connectionListListeners.removeAllInstancesOf (&heard);
}

TEST_F (ConnectionManager, TheSharedManagerLivesFromTheFirstUserToTheLast)
{
    bus.plug (unitWith (1234));
    // The factory must point at this bus while addUser creates the shared manager and its
    // platform. The scope ends after the last removeUser.
    const SimulatedHidBus::ScopedDefault useBus (bus);

    auto* shared = SolvaneHidManager::addUser();
    ASSERT_NE (shared, nullptr);

    for (int i = 1; i < 5; ++i)
        EXPECT_EQ (SolvaneHidManager::addUser(), shared);

    // Five addUser calls mean five users: the first creates the instance and the other four reuse
    // it.
    EXPECT_EQ (shared->users, 5);

    for (int i = 0; i < 4; ++i)
        SolvaneHidManager::removeUser();

    EXPECT_EQ (SolvaneHidManager::singletonHolder.instance.load(), shared);
    EXPECT_EQ (shared->users, 1);

    SolvaneHidManager::removeUser();
    // The last removeUser clears the instance, so the next addUser builds a fresh manager with one
    // user.
    EXPECT_EQ (SolvaneHidManager::singletonHolder.instance.load(), nullptr);

    auto* next = SolvaneHidManager::addUser();
    ASSERT_NE (next, nullptr);
    EXPECT_EQ (next->users, 1);
    SolvaneHidManager::removeUser();
    EXPECT_EQ (SolvaneHidManager::singletonHolder.instance.load(), nullptr);
}
} // namespace
