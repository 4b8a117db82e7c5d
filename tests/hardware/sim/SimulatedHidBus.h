#pragma once

#include "SimulatedUnit.h"

#include <hardware/HidPlatform.h>

#include <chrono>
#include <condition_variable>
#include <memory>

/** The USB bus of the simulated units, and the HID platform a transport uses to reach them.
    Units are plugged and unplugged from the test at any moment; the platform (one at a time)
    delivers their arrival, removal and reports on the transport's HID thread, at each unit's
    report rate, and hands them the replies.

    Threads: plug, unplug and the queries from any thread; the platform on the HID thread. */
class SimulatedHidBus
{
public:
    SimulatedHidBus();
    ~SimulatedHidBus();

    /** Attaches a unit; a running transport hears of it on its HID thread. */
    void plug (std::shared_ptr<SimulatedUnit> unit);

    /** Detaches a unit at once: it is no longer a valid device, even before the transport has
        heard of its removal. Does nothing if it is not plugged. */
    void unplug (const std::shared_ptr<SimulatedUnit>& unit);

    bool isPlugged (const std::shared_ptr<SimulatedUnit>& unit) const;

    /** Reports a plugged unit's arrival once more, with the same device, as some systems do. */
    void repeatArrival (const std::shared_ptr<SimulatedUnit>& unit);

    /** Whether the transport holds the unit open, and how often it has opened it. */
    bool isOpen (const std::shared_ptr<SimulatedUnit>& unit) const;
    int getOpenCount (const std::shared_ptr<SimulatedUnit>& unit) const;

    /** Reports at the test's pace: while held, no unit sends a report until the test lets one go
        (deliverReports), so a test can interleave the units' traffic with its own steps exactly,
        whatever the machine's pace. Arrivals and removals still come as they happen. */
    void holdReports (bool shouldHold);

    /** While held: lets n reports go out, each from the unit whose turn it is, and returns once the
        transport has handled them (and the unit has taken any reply), or after a few seconds if no
        transport takes them. Not on the HID thread. */
    void deliverReports (int n);

    /** A platform for one transport, reaching the units of this bus. */
    std::unique_ptr<HidPlatform> createPlatform();

    /** Makes this bus the platform of every connection manager created while it lives (the
        shared one included); the hidraw backend is restored when it is destroyed. */
    class ScopedDefault
    {
    public:
        explicit ScopedDefault (SimulatedHidBus& bus);
        ~ScopedDefault();

    private:
        JUCE_DECLARE_NON_COPYABLE (ScopedDefault)
    };

private:
    friend class SimulatedHidPlatform;
    using Clock = std::chrono::steady_clock;

    struct Entry
    {
        HidPlatform::DeviceRef ref = 0;
        std::shared_ptr<SimulatedUnit> unit;
        bool dead = false;
        bool open = false;
        int openCount = 0;
        juce::uint8* buffer = nullptr;
        int bufferSize = 0;
        HidPlatform::ReportCallback callback = nullptr;
        void* context = nullptr;
        Clock::time_point nextReport;
    };

    struct Event
    {
        bool matched = true;
        HidPlatform::DeviceRef ref = 0;
    };

    Entry* find (HidPlatform::DeviceRef ref);
    const Entry* findLive (const std::shared_ptr<SimulatedUnit>& unit) const;
    void erase (HidPlatform::DeviceRef ref);

    mutable std::mutex mutex;
    std::condition_variable condition;
    std::vector<Entry> entries;
    std::deque<Event> events;
    HidPlatform::DeviceRef nextRef = 1;
    bool woken = false;

    bool held = false;
    int reportsAllowed = 0;            // while held: reports the test has let go, not yet sent
    juce::int64 reportsDelivered = 0;  // reports handled by the transport since the bus was made

    bool managerOpen = false;
    HidPlatform::DeviceCallback matched = nullptr;
    HidPlatform::DeviceCallback removed = nullptr;
    void* context = nullptr;

    JUCE_DECLARE_NON_COPYABLE (SimulatedHidBus)
};
