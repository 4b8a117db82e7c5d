/*
 * Tests the HID manager's thread and device life cycle on a simulated bus: debounced list changes,
 * duplicate arrivals, opening on request, filtering reports by length, merging listener replies,
 * failed writes, retrying unusable devices, closing, unplugging and stopping. The fixture builds a
 * manager on the bus's platform and counts list-change callbacks with their times. It drives each
 * device by storing a requested state into the device's atomic state, then pumps the message loop
 * until the HID thread moves the device on. The device list and each listener list are read and
 * changed under the manager's device lock, since the HID thread uses them too.
 */
#include "RecordingListener.h"
#include "sim/SimulatedHidBus.h"

#include <hardware/HidManager.h>
#include <support/MessageFixture.h>

namespace
{
using solvanor::test::MessageFixture;

/** A transport over a simulated bus, on its real HID thread. */
class HidTransport : public MessageFixture
{
protected:
    void SetUp() override
    {
        manager = std::make_unique<HidManager> (bus.createPlatform());
        // Records each list change with its time, so tests can check both how many changes came
        // and how long after the last plug they came.
        manager->onDeviceListChanged = [this]
        {
            ++listChanges;
            lastListChange = juce::Time::getMillisecondCounterHiRes();
        };
        manager->start (0x04d8, 0xf044);
    }

    // Destroying the manager stops it; the stopping tests show every listener is told of a
    // disconnect then.
    void TearDown() override { manager.reset(); }

    // Devices marked gone stay listed until the next list change, so only the devices still
    // present are counted.
    int deviceCount()
    {
        const juce::ScopedLock sl (manager->getDeviceLock());
        int n = 0;

        for (auto* device : manager->devices)
            n += device->gone ? 0 : 1;

        return n;
    }

    /** Until unplugged devices are not only gone but deleted, so no device still lists a
        listener of the test. */
    bool waitUntilNoDevices()
    {
        // pumpUntil returns false when it times out, which callers turn into a failed assertion.
        return pumpUntil ([&]
        {
            const juce::ScopedLock sl (manager->getDeviceLock());
            return manager->devices.isEmpty();
        });
    }

    HidDevice* waitForDevice (int index = 0)
    {
        // The index is zero-based, so index 1 waits for two devices that are not gone.
        if (! pumpUntil ([&] { return deviceCount() > index; }))
            return nullptr;

        const juce::ScopedLock sl (manager->getDeviceLock());
        return manager->devices[index];
    }

    void listen (HidDevice& device, HidDevice::Listener& listener)
    {
        const juce::ScopedLock sl (manager->getDeviceLock());
        // Listeners are added under the lock because the HID thread walks this list when it
        // delivers reports.
        device.listeners.add (&listener);
    }

    HidDevice* plugAndOpen (const std::shared_ptr<SimulatedUnit>& unit, RecordingListener& listener)
    {
        bus.plug (unit);
        auto* device = waitForDevice();

        if (device == nullptr)
            return nullptr;

        listen (*device, listener);
        // Requesting the open is all the test does; the HID thread opens the device and stores
        // open itself.
        device->state.exchange (HidDevice::openRequested);
        return pumpUntil ([&] { return device->state.load() == HidDevice::open; }) ? device : nullptr;
    }

    SimulatedHidBus bus;
    RecordingListener listener; // outlives the transport, which may still list it at the end
    std::unique_ptr<HidManager> manager;
    int listChanges = 0;
    double lastListChange = 0;
};

TEST_F (HidTransport, ABurstOfArrivalsGivesOneListChangeAHundredMillisecondsAfterTheLast)
{
    for (int i = 0; i < 3; ++i)
        bus.plug (std::make_shared<SimulatedUnit> (i + 1));

    // The time is taken after the last plug, so the 100 ms is measured from the final arrival of
    // the burst.
    const auto lastPlug = juce::Time::getMillisecondCounterHiRes();

    ASSERT_TRUE (pumpUntil ([&] { return listChanges == 1; }));
    EXPECT_GE (lastListChange - lastPlug, 100.0);
    EXPECT_EQ (deviceCount(), 3);

    // A 300 ms quiet window shows that the burst produced no second list change.
    EXPECT_FALSE (pumpUntil ([&] { return listChanges > 1; }, 300));
}

TEST_F (HidTransport, ADeviceReportedTwiceIsListedOnce)
{
    auto unit = std::make_shared<SimulatedUnit> (1);
    bus.plug (unit);
    ASSERT_NE (waitForDevice(), nullptr);

    // repeatArrival reports the same unit again without unplugging it.
    bus.repeatArrival (unit);
    pumpUntil ([&] { return listChanges == 1; });
    // This wait is expected to time out: after 200 ms there is still only one device.
    EXPECT_FALSE (pumpUntil ([&] { return deviceCount() > 1; }, 200));
}

TEST_F (HidTransport, AnOpenedDeviceTellsItsListenersAndHandsThemWholeReports)
{
    auto unit = std::make_shared<SimulatedUnit> (1);
    ASSERT_NE (plugAndOpen (unit, listener), nullptr);

    EXPECT_EQ (listener.connects, 1);
    ASSERT_TRUE (pumpUntil ([&] { return listener.reports >= 4; }));
    EXPECT_EQ (listener.lastLength, 64);
    // The listener's default is not to reply, so a reply count of 0 shows nothing is sent unasked.
    EXPECT_EQ (unit->getReplyCount(), 0) << "nobody answered, so nothing was sent";
}

TEST_F (HidTransport, ReportsOfAnyOtherLengthReachNoListener)
{
    struct Case
    {
        int reportLength, declaredSize;
    };

    // 63 and 65 against a declared 64; a device declaring 32 is believed, but short reports
    // never reach the frame readers.
    for (const auto c : { Case { 63, 64 }, Case { 65, 64 }, Case { 32, 32 } })
    {
        SCOPED_TRACE (juce::String (c.reportLength) + " bytes, declared " + juce::String (c.declaredSize));
        auto unit = std::make_shared<SimulatedUnit> (1);
        SimulatedUnit::Faults faults;
        faults.reportLength = c.reportLength;
        faults.declaredInputSize = c.declaredSize;
        unit->setFaults (faults);

        RecordingListener listener;
        // This listener would answer any report it got, so zero replies also confirms that no
        // report reached it.
        listener.replyWith = 64;
        auto* device = plugAndOpen (unit, listener);
        ASSERT_NE (device, nullptr);

        // The unit has sent at least ten reports, enough to show that their absence at the
        // listener is filtering and not timing.
        ASSERT_TRUE (pumpUntil ([&] { return unit->getReportCount() >= 10; }));
        EXPECT_EQ (listener.reports, 0);
        EXPECT_EQ (unit->getReplyCount(), 0);

        // Each case waits until the device is deleted, so the next case's waitForDevice finds the
        // new unit at index 0.
        bus.unplug (unit);
        ASSERT_TRUE (waitUntilNoDevices());
    }
}

TEST_F (HidTransport, AtMostOneReplyGoesOutAfterEveryListenerHasRun)
{
    struct Case
    {
        const char* name;
        int firstReply, secondReply, expectedLength;
    };

    // replyWith -1 leaves the reply as it is, 0 sets its length to 0 so nothing is sent, and a
    // later listener's length and byte replace an earlier one's.
    for (const auto c : { Case { "first replies, second leaves it", 64, -1, 64 },
                          Case { "both leave it", -1, -1, 0 },
                          Case { "first sets the length to 0", 0, -1, 0 },
                          Case { "second overwrites the first", 64, 10, 10 } })
    {
        SCOPED_TRACE (c.name);
        auto unit = std::make_shared<SimulatedUnit> (1);
        RecordingListener first, second;
        first.replyWith = c.firstReply;
        first.replyByte = 0xa5;
        second.replyWith = c.secondReply;
        second.replyByte = 0x5a;

        bus.plug (unit);
        auto* device = waitForDevice();
        ASSERT_NE (device, nullptr);
        listen (*device, first);
        listen (*device, second);
        device->state.exchange (HidDevice::openRequested);

        // Six reports at the second listener means every report has passed both listeners by then.
        ASSERT_TRUE (pumpUntil ([&] { return second.reports >= 6; }));
        bus.unplug (unit);
        ASSERT_TRUE (waitUntilNoDevices());

        const auto replies = unit->getReplies();
        // Both listeners see every report, because the reply goes out only after all of them have
        // run.
        EXPECT_EQ (first.reports.load(), second.reports.load());

        if (c.expectedLength == 0)
        {
            EXPECT_TRUE (replies.empty());
        }
        else
        {
            // One reply per report: the unit may have sent a report or two more than it answered
            // while it was being unplugged, never fewer.
            EXPECT_GE (replies.size(), (size_t) first.reports - 1);
            EXPECT_LE (replies.size(), (size_t) first.reports);
            // In the case where the second listener writes length 10, byte 9 must be its 0x5a;
            // otherwise byte 63 must be the first listener's 0xa5.
            const auto expectedByte = c.secondReply > 0 ? 0x5a : 0xa5;

            for (const auto& reply : replies)
                EXPECT_EQ (reply[(size_t) c.expectedLength - 1], expectedByte);
        }
    }
}

// The device's write fails for two replies (its queue full): every listener hears of each, right after the report it
// answered, and the unit never sees them; the replies after them go out.
TEST_F (HidTransport, AReplyThatCannotBeWrittenIsToldToEveryListener)
{
    auto unit = std::make_shared<SimulatedUnit> (1);
    SimulatedUnit::Faults faults;
    faults.failedWrites = 2;
    unit->setFaults (faults);
    RecordingListener first, second;
    first.replyWith = 64;
    first.replyByte = 0xa5;

    bus.plug (unit);
    auto* device = waitForDevice();
    ASSERT_NE (device, nullptr);
    listen (*device, first);
    listen (*device, second);
    device->state.exchange (HidDevice::openRequested);

    // Counted while the unit is plugged: a reply to a report handled as it is unplugged is not written either.
    ASSERT_TRUE (pumpUntil ([&] { return unit->getReplyCount() >= 4; }));
    // Exactly the two faulted writes failed, and each listener heard of both.
    EXPECT_EQ (unit->getFailedWriteCount(), 2);
    EXPECT_EQ (first.notWritten.load(), 2);
    EXPECT_EQ (second.notWritten.load(), 2);

    bus.unplug (unit);
    ASSERT_TRUE (waitUntilNoDevices());
    // All reports but three were answered: the two failed ones, plus at most one handled while the
    // unit was being unplugged.
    EXPECT_GE (unit->getReplyCount(), first.reports - 3) << "the replies after them went out";
}

TEST_F (HidTransport, ADeviceThatCannotBeUsedStaysRequestedAndIsTriedAgain)
{
    struct Case
    {
        const char* name;
        SimulatedUnit::Faults faults;
    };

    SimulatedUnit::Faults noOutputSize, noInputSize, absurdInputSize, failsToOpen;
    noOutputSize.missingOutputSize = true;
    noInputSize.missingInputSize = true;
    // 1 << 20 is 1048576 bytes, a declared input size far beyond a 64-byte report.
    absurdInputSize.declaredInputSize = 1 << 20;
    failsToOpen.failOpen = true;

    for (const auto& c : { Case { "no output size", noOutputSize }, Case { "no input size", noInputSize },
                           Case { "absurd input size", absurdInputSize }, Case { "open fails", failsToOpen } })
    {
        SCOPED_TRACE (c.name);
        auto unit = std::make_shared<SimulatedUnit> (1);
        unit->setFaults (c.faults);
        RecordingListener listener;

        bus.plug (unit);
        auto* device = waitForDevice();
        ASSERT_NE (device, nullptr);
        listen (*device, listener);
        device->state.exchange (HidDevice::openRequested);

        // When the open itself fails, the bus need not count an open, so the three-pass check
        // applies only to faults found after opening.
        if (! c.faults.failOpen)
        {
            // Three opens show that the device is opened, rejected, closed and tried again on
            // later passes.
            EXPECT_TRUE (pumpUntil ([&] { return bus.getOpenCount (unit) >= 3; })) << "opened and closed on every pass";
        }

        EXPECT_FALSE (pumpUntil ([&] { return listener.connects > 0; }, 100));
        EXPECT_EQ (device->state.load(), HidDevice::openRequested);
        EXPECT_FALSE (bus.isOpen (unit));

        // Once the unit behaves, the next pass opens it.
        unit->setFaults ({});
        EXPECT_TRUE (pumpUntil ([&] { return device->state.load() == HidDevice::open; }));
        EXPECT_EQ (listener.connects, 1);

        bus.unplug (unit);
        ASSERT_TRUE (waitUntilNoDevices());
    }
}

TEST_F (HidTransport, ACloseRequestTellsTheListenersBeforeClosing)
{
    auto unit = std::make_shared<SimulatedUnit> (1);
    auto* device = plugAndOpen (unit, listener);
    ASSERT_NE (device, nullptr);

    device->state.exchange (HidDevice::closeRequested);
    ASSERT_TRUE (pumpUntil ([&] { return device->state.load() == HidDevice::closed; }));
    EXPECT_EQ (listener.disconnects, 1);
    EXPECT_FALSE (bus.isOpen (unit));

    const auto reportsAfterClose = listener.reports.load();
    // This predicate never holds, so the call just lets the HID thread run for 50 ms.
    pumpUntil ([] { return false; }, 50);
    // No report arrives after the close, so the listener is not called again.
    EXPECT_EQ (listener.reports, reportsAfterClose);
}

TEST_F (HidTransport, UnpluggingAnOpenDeviceTellsItsListenersAndDropsItAfterTheListChange)
{
    auto unit = std::make_shared<SimulatedUnit> (1);
    auto* device = plugAndOpen (unit, listener);
    ASSERT_NE (device, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return listChanges == 1; }));

    bus.unplug (unit);
    ASSERT_TRUE (pumpUntil ([&] { return listener.disconnects == 1; }));

    {
        // Told, but still listed (marked gone) until the message thread's next list change.
        const juce::ScopedLock sl (manager->getDeviceLock());
        ASSERT_EQ (manager->devices.size(), 1);
        EXPECT_TRUE (manager->devices[0]->gone);
    }

    // The second list change is what removes the gone device from the list.
    ASSERT_TRUE (pumpUntil ([&] { return listChanges == 2; }));
    const juce::ScopedLock sl (manager->getDeviceLock());
    EXPECT_EQ (manager->devices.size(), 0);
    EXPECT_EQ (listener.connects, 1);
    EXPECT_EQ (listener.disconnects, 1);
}

TEST_F (HidTransport, StoppingTellsTheListenersOfEveryDeviceAlsoThoseNeverOpened)
{
    auto openUnit = std::make_shared<SimulatedUnit> (1);
    auto idleUnit = std::make_shared<SimulatedUnit> (2);
    RecordingListener openListener, idleListener;
    ASSERT_NE (plugAndOpen (openUnit, openListener), nullptr);

    bus.plug (idleUnit);
    auto* idle = waitForDevice (1);
    ASSERT_NE (idle, nullptr);
    listen (*idle, idleListener);

    // Destroying the manager stops it; both listeners are told, including the one whose device was
    // never opened.
    manager.reset();

    EXPECT_EQ (openListener.disconnects, 1);
    EXPECT_EQ (idleListener.disconnects, 1);
    EXPECT_FALSE (bus.isOpen (openUnit));
}

TEST_F (HidTransport, StoppingWaitsForAListenerThatIsSlowToReturn)
{
    auto unit = std::make_shared<SimulatedUnit> (1);
    ASSERT_NE (plugAndOpen (unit, listener), nullptr);

    // Each callback now takes 150 ms, so stopping is likely to start while a callback is still
    // running.
    listener.callbackDelayMs = 150;
    ASSERT_TRUE (pumpUntil ([&] { return listener.inCallback.load(); }));

    // The reset blocks until the callback returns, so inCallback is false right after it.
    manager.reset();

    EXPECT_FALSE (listener.inCallback);
    EXPECT_EQ (listener.disconnects, 1);
}
} // namespace
