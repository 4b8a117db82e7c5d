/*
 * Tests the Linux hidraw backend on the real system, where no unit is attached, and with an
 * injected node scanner that does the enumeration when there is no udev monitor. FakeNodes keeps a
 * mutex-guarded list of nodes, returns it only for the matching vendor and product, and counts
 * each scan; the test thread changes the list while the backend's loop reads it. DeviceEvents
 * records the matched and removed callbacks through their void* context, and runSlicesUntil drives
 * the backend's loop in slices the way the HID thread would.
 */
#include <hardware/SolvaneHidManager.h>
#include <hardware/linux/HidPlatformLinux.h>
#include <support/MessageFixture.h>

#include <mutex>

namespace
{
using solvanor::test::MessageFixture;

class HidrawBackend : public MessageFixture
{
};

// No TD Solvane is attached where the tests run: the backend starts, finds nothing and stops.
TEST_F (HidrawBackend, StartsAndStopsWithNoUnitPresent)
{
    auto manager = std::make_unique<SolvaneHidManager> (std::make_unique<HidPlatformLinux>());
    // This wait always times out, so it gives the backend 200 ms to start and enumerate.
    pumpUntil ([] { return false; }, 200);

    EXPECT_TRUE (manager->connections.isEmpty());
    EXPECT_TRUE (manager->getConnectionList()->isEmpty());

    const auto before = juce::Time::getMillisecondCounterHiRes();
    manager.reset();
    // Stopping within a second shows the HID thread does not sleep out its wait before it ends.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - before, 1000.0) << "the HID thread is woken to stop";
}

TEST_F (HidrawBackend, IsWhatTheProductUses)
{
    // On this platform the default backend is the hidraw one.
    EXPECT_NE (dynamic_cast<HidPlatformLinux*> (HidPlatform::createDefault().get()), nullptr);
}

//==============================================================================
/** The units a backend without a udev monitor finds when it enumerates; the test plugs and
    unplugs them from any thread. */
class FakeNodes
{
public:
    static constexpr juce::uint16 vendorId = 0x04d8, productId = 0xf044;

    HidPlatformLinux::NodeScanner scanner()
    {
        // The scanner captures this, so FakeNodes must outlive the platform; each test declares it
        // first, so it is destroyed last.
        return [this] (juce::uint16 vendor, juce::uint16 product)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            ++scans;
            // Any other vendor or product gets an empty list, so only 0x04d8:0xf044 nodes are ever
            // found.
            return vendor == vendorId && product == productId ? nodes : std::vector<HidPlatformLinux::Node> {};
        };
    }

    void plug (int number)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        const auto name = "hidraw" + std::to_string (number);
        nodes.push_back ({ "/sys/devices/fake/usb1/1-1/1-1:1.0/0003:04D8:F044.0001/hidraw/" + name,
                           "/nonexistent/" + name });
    }

    void unplugAll()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        nodes.clear();
    }

    int getScanCount()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return scans;
    }

private:
    std::mutex mutex;
    std::vector<HidPlatformLinux::Node> nodes;
    int scans = 0;
};

/** What the backend reports through its device callbacks. */
struct DeviceEvents
{
    static void matched (void* context, bool ok, HidPlatform::DeviceRef ref)
    {
        // The context is the DeviceEvents passed to openManager, and events are appended in
        // callback order.
        static_cast<DeviceEvents*> (context)->events.push_back ({ ok, true, ref });
    }

    static void removed (void* context, bool ok, HidPlatform::DeviceRef ref)
    {
        static_cast<DeviceEvents*> (context)->events.push_back ({ ok, false, ref });
    }

    struct Event
    {
        bool ok;
        bool arrived;
        HidPlatform::DeviceRef ref;
    };

    std::vector<Event> events;
};

/** Runs the backend's loop as the HID thread does until the predicate holds (10 s at most). */
template <typename Predicate>
bool runSlicesUntil (HidPlatform& platform, Predicate predicate)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + 10000.0;

    while (! predicate())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;

        // Each slice runs the backend's loop with an argument of 10, the way the HID thread does,
        // until the predicate holds or 10 s pass.
        platform.runLoopSlice (10);
    }

    return true;
}

TEST (HidrawBackendWithoutMonitor, NoticesUnplugAndReplugByEnumeratingAgain)
{
    FakeNodes nodes;
    nodes.plug (3);
    DeviceEvents recorded;
    HidPlatformLinux platform (nodes.scanner());
    ASSERT_TRUE (platform.openManager (FakeNodes::vendorId, FakeNodes::productId,
                                       DeviceEvents::matched, DeviceEvents::removed, &recorded));

    auto& events = recorded.events;
    // The unit plugged before openManager is found by the first enumeration.
    ASSERT_TRUE (runSlicesUntil (platform, [&] { return events.size() == 1; })) << "present at the start";
    const auto first = events[0].ref;
    EXPECT_TRUE (events[0].ok && events[0].arrived);
    EXPECT_TRUE (platform.isDevice (first));

    const auto scans = nodes.getScanCount();
    // Three more scans with no new event show that enumeration repeats and a unit still present is
    // not reported again.
    ASSERT_TRUE (runSlicesUntil (platform, [&] { return nodes.getScanCount() >= scans + 3; })) << "enumerated again and again";
    EXPECT_EQ (events.size(), 1u) << "a unit still there arrives once";

    nodes.unplugAll();
    ASSERT_TRUE (runSlicesUntil (platform, [&] { return events.size() == 2; }));
    EXPECT_TRUE (events[1].ok && ! events[1].arrived);
    // The removal carries the same ref as the arrival, and the backend no longer knows that ref as
    // a device.
    EXPECT_EQ (events[1].ref, first);
    EXPECT_FALSE (platform.isDevice (first));

    nodes.plug (3);
    ASSERT_TRUE (runSlicesUntil (platform, [&] { return events.size() == 3; }));
    EXPECT_TRUE (events[2].ok && events[2].arrived);
    // The same node plugged again gets a new ref, so stale refs never match it.
    EXPECT_NE (events[2].ref, first) << "a replugged unit is a new device";
    EXPECT_TRUE (platform.isDevice (events[2].ref));

    platform.closeManager();
}

TEST_F (HidrawBackend, ConnectionManagerWithoutMonitorListsAndDropsUnitsAsTheyComeAndGo)
{
    FakeNodes nodes;
    auto manager = std::make_unique<SolvaneHidManager> (std::make_unique<HidPlatformLinux> (nodes.scanner()));
    // With no nodes, no connection appears within 100 ms.
    EXPECT_FALSE (pumpUntil ([&] { return ! manager->connections.isEmpty(); }, 100));

    nodes.plug (5);
    // The long timeouts allow for plugs and unplugs being noticed only on the next enumeration.
    ASSERT_TRUE (pumpUntil ([&] { return manager->getConnectionList()->size() == 1; }, 10000)) << "plugged in";

    nodes.unplugAll();
    // Both the connection list and the connections must empty, so the unplugged unit is fully
    // dropped.
    ASSERT_TRUE (pumpUntil ([&] { return manager->getConnectionList()->isEmpty() && manager->connections.isEmpty(); }, 10000))
        << "unplugged";

    nodes.plug (6);
    EXPECT_TRUE (pumpUntil ([&] { return manager->getConnectionList()->size() == 1; }, 10000)) << "plugged in again";
    manager.reset();
}
} // namespace
