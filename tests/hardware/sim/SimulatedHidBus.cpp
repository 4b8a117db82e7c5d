/*
 * Implements HidPlatform over the shared state of a SimulatedHidBus, with every access made under
 * the bus's mutex. The test thread changes the bus through plug, unplug and the report hold, which
 * queues arrival and removal events and wakes the condition variable. The transport's HID thread
 * calls runLoopSlice. Each slice delivers at most one event or one report, with the lock released
 * during the callback, and then returns; otherwise it sleeps until the next report is due, the
 * deadline passes or wake() is called. An unplugged entry is marked dead at once but erased only
 * after its removal callback has run, or immediately if no manager is open.
 */
#include "SimulatedHidBus.h"

namespace
{
// The bus the factory installed by ScopedDefault creates platforms for; null while none is active.
SimulatedHidBus* defaultBus = nullptr;
}

/** The HID platform over a SimulatedHidBus. HID thread, except wake(). */
class SimulatedHidPlatform : public HidPlatform
{
public:
    explicit SimulatedHidPlatform (SimulatedHidBus& b) : bus (b) {}

    ~SimulatedHidPlatform() override { closeManager(); }

    // The vendor and product ids are ignored, so every live unit matches. Stale events are
    // dropped, and each live entry is queued as an arrival, so units plugged earlier reach the HID
    // thread just like later ones.
    bool openManager (juce::uint16, juce::uint16, DeviceCallback matched, DeviceCallback removed, void* context) override
    {
        const std::lock_guard<std::mutex> lock (bus.mutex);
        jassert (! bus.managerOpen); // one transport at a time
        bus.managerOpen = true;
        bus.matched = matched;
        bus.removed = removed;
        bus.context = context;
        bus.events.clear();

        for (auto& entry : bus.entries)
            if (! entry.dead)
                bus.events.push_back ({ true, entry.ref });

        return true;
    }

    // Calling this twice is harmless. Dead entries are erased here because their queued removal
    // events were just discarded and nothing else would erase them.
    void closeManager() override
    {
        const std::lock_guard<std::mutex> lock (bus.mutex);

        if (! bus.managerOpen)
            return;

        bus.managerOpen = false;
        bus.events.clear();

        for (auto& entry : bus.entries)
        {
            entry.open = false;
            entry.callback = nullptr;
        }

        bus.entries.erase (std::remove_if (bus.entries.begin(), bus.entries.end(),
                                           [] (const auto& e) { return e.dead; }),
                           bus.entries.end());
    }

    bool isDevice (DeviceRef ref) override
    {
        const std::lock_guard<std::mutex> lock (bus.mutex);
        const auto* entry = bus.find (ref);
        return entry != nullptr && ! entry->dead;
    }

    // openCount counts only closed-to-open transitions, so reopening a device that is already open
    // adds nothing. Opening fails for an unknown ref, a dead entry or a unit with failOpen.
    bool openDevice (DeviceRef ref) override
    {
        const std::lock_guard<std::mutex> lock (bus.mutex);
        auto* entry = bus.find (ref);

        if (entry == nullptr || entry->dead || entry->unit->getFaults().failOpen)
            return false;

        if (! entry->open)
            ++entry->openCount;

        entry->open = true;
        return true;
    }

    void closeDevice (DeviceRef ref) override
    {
        const std::lock_guard<std::mutex> lock (bus.mutex);

        // The entry is kept, but with no callback runLoopSlice skips it until a new registration.
        if (auto* entry = bus.find (ref))
        {
            entry->open = false;
            entry->callback = nullptr;
        }
    }

    std::optional<int> getMaxInputReportSize (DeviceRef ref) override
    {
        const auto faults = faultsOf (ref);

        // A gone device or a unit faulted to omit the size yields no size.
        if (! faults || faults->missingInputSize)
            return std::nullopt;

        return faults->declaredInputSize;
    }

    std::optional<int> getMaxOutputReportSize (DeviceRef ref) override
    {
        const auto faults = faultsOf (ref);

        if (! faults || faults->missingOutputSize)
            return std::nullopt;

        return faults->declaredOutputSize;
    }

    void registerInputReportCallback (DeviceRef ref, juce::uint8* buffer, int bufferSize,
                                      ReportCallback callback, void* context) override
    {
        const std::lock_guard<std::mutex> lock (bus.mutex);

        if (auto* entry = bus.find (ref))
        {
            entry->buffer = buffer;
            entry->bufferSize = bufferSize;
            // A null buffer unregisters. A new registration is due at once because nextReport is
            // set to now, and the notify wakes a waiting runLoopSlice.
            entry->callback = buffer != nullptr ? callback : nullptr;
            entry->context = context;
            entry->nextReport = SimulatedHidBus::Clock::now();
        }

        bus.condition.notify_all();
    }

    bool setReport (DeviceRef ref, ReportType type, int, const juce::uint8* data, int length) override
    {
        std::shared_ptr<SimulatedUnit> unit;

        {
            const std::lock_guard<std::mutex> lock (bus.mutex);
            auto* entry = bus.find (ref);

            // Only output reports to an open, live device are accepted.
            if (entry == nullptr || entry->dead || ! entry->open || type != ReportType::output)
                return false;

            unit = entry->unit;
        }

        // Called outside the lock. The held shared_ptr keeps the unit alive even if it is
        // unplugged meanwhile.
        return unit->receiveReply (data, length);
    }

    void runLoopSlice (int maxMilliseconds) override
    {
        using Clock = SimulatedHidBus::Clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds (maxMilliseconds);
        std::unique_lock<std::mutex> lock (bus.mutex);

        for (;;)
        {
            // A wake takes priority over events and reports, and it is consumed by one slice.
            if (bus.woken)
            {
                bus.woken = false;
                return;
            }

            if (bus.managerOpen && ! bus.events.empty())
            {
                const auto event = bus.events.front();
                bus.events.pop_front();
                // The callback and context are copied under the lock and called without it, so the
                // transport can call platform methods that lock the mutex, which is not recursive.
                const auto callback = event.matched ? bus.matched : bus.removed;
                auto* context = bus.context;
                lock.unlock();

                callback (context, true, event.ref);

                if (! event.matched)
                {
                    lock.lock();
                    // Erased only after the removal callback, so during the callback the ref can
                    // still be found by find.
                    bus.erase (event.ref);
                }

                return;
            }

            // The unit whose report is due first, so that every unit keeps its rate; while held,
            // the one whose turn it is once the test lets a report go, whatever the time.
            const auto now = Clock::now();
            auto wakeAt = deadline;
            SimulatedHidBus::Entry* due = nullptr;

            for (auto& entry : bus.entries)
            {
                if (entry.dead || ! entry.open || entry.callback == nullptr)
                    continue;

                // When not held, a unit is eligible once nextReport has passed. When held, every
                // registered unit is eligible while reportsAllowed > 0. The earliest nextReport
                // wins: with A due 10 ms ago and B 5 ms ago, A goes first.
                if ((bus.held ? bus.reportsAllowed > 0 : entry.nextReport <= now)
                    && (due == nullptr || entry.nextReport < due->nextReport))
                    due = &entry;

                // While held, timing plays no part, so the wait runs to the deadline unless
                // notified.
                if (! bus.held)
                    wakeAt = std::min (wakeAt, entry.nextReport);
            }

            if (due != nullptr)
            {
                const auto counted = bus.held;
                if (counted)
                    --bus.reportsAllowed;

                // A unit that fell behind does not send a burst to catch up. For example, with
                // nextReport 30 ms in the past and an interval of 10 ms, the next report is due at
                // now + 10 ms.
                due->nextReport = std::max (now, due->nextReport) + std::chrono::milliseconds (due->unit->getReportIntervalMs());
                const auto report = due->unit->nextReport();
                auto* buffer = due->buffer;
                const auto bufferSize = due->bufferSize;
                const auto callback = due->callback;
                auto* context = due->context;
                lock.unlock();

                // An empty report is not delivered, yet it is still rescheduled and, while held,
                // counted.
                if (! report.empty())
                {
                    // The buffer belongs to the transport's device and only the HID thread (this
                    // one) frees it, so it outlives the unlock.
                    std::memcpy (buffer, report.data(), (size_t) juce::jmin ((int) report.size(), bufferSize));
                    // The copy is cut to bufferSize, but the callback is given the full report
                    // length.
                    callback (context, true, ReportType::input, 0, buffer, (int) report.size());
                }

                if (counted)
                {
                    lock.lock();
                    // Incremented only after the callback has returned, which is the moment
                    // deliverReports waits for.
                    ++bus.reportsDelivered;
                    bus.condition.notify_all();
                }

                return;
            }

            if (now >= deadline)
                return;

            // plug, unplug, registration, holdReports, deliverReports and wake all notify, so the
            // wait ends early when something changes.
            bus.condition.wait_until (lock, wakeAt);
        }
    }

    void wake() override
    {
        const std::lock_guard<std::mutex> lock (bus.mutex);
        bus.woken = true;
        bus.condition.notify_all();
    }

private:
    // The unit is taken under the lock and its faults are read after the lock is released.
    std::optional<SimulatedUnit::Faults> faultsOf (DeviceRef ref)
    {
        std::shared_ptr<SimulatedUnit> unit;

        {
            const std::lock_guard<std::mutex> lock (bus.mutex);
            auto* entry = bus.find (ref);

            if (entry == nullptr || entry->dead)
                return std::nullopt;

            unit = entry->unit;
        }

        return unit->getFaults();
    }

    SimulatedHidBus& bus;
};

//==============================================================================
SimulatedHidBus::SimulatedHidBus() = default;

SimulatedHidBus::~SimulatedHidBus()
{
    jassert (! managerOpen); // the transport must be gone before its bus
}

void SimulatedHidBus::holdReports (bool shouldHold)
{
    const std::lock_guard<std::mutex> lock (mutex);
    held = shouldHold;
    // Any allowance is cleared in both directions, and the notify releases a deliverReports that
    // is waiting on the held flag.
    reportsAllowed = 0;
    condition.notify_all();
}

void SimulatedHidBus::deliverReports (int n)
{
    std::unique_lock<std::mutex> lock (mutex);
    jassert (held);
    // The target counts allowances still pending as well as the new ones. For example, 7
    // delivered, 1 pending and n = 2 give a target of 10.
    const auto target = reportsDelivered + reportsAllowed + n;
    reportsAllowed += n;
    condition.notify_all();
    condition.wait_for (lock, std::chrono::seconds (5), [&] { return reportsDelivered >= target || ! held; });
}

// Plugging a live unit again does nothing. A unit plugged back after an unplug gets a new entry,
// and refs are never reused because nextRef only grows.
void SimulatedHidBus::plug (std::shared_ptr<SimulatedUnit> unit)
{
    const std::lock_guard<std::mutex> lock (mutex);

    if (findLive (unit) != nullptr)
        return;

    Entry entry;
    entry.ref = nextRef++;
    entry.unit = std::move (unit);
    entries.push_back (entry);

    if (managerOpen)
        events.push_back ({ true, entry.ref });

    condition.notify_all();
}

// Only the first live entry of the unit is marked. With a manager open, erasing is left to
// runLoopSlice after the removal callback.
void SimulatedHidBus::unplug (const std::shared_ptr<SimulatedUnit>& unit)
{
    const std::lock_guard<std::mutex> lock (mutex);

    for (auto& entry : entries)
    {
        if (entry.unit == unit && ! entry.dead)
        {
            entry.dead = true;
            entry.open = false;
            entry.callback = nullptr;
            const auto ref = entry.ref;

            if (managerOpen)
                events.push_back ({ false, ref });
            else
                erase (ref);

            break;
        }
    }

    condition.notify_all();
}

bool SimulatedHidBus::isPlugged (const std::shared_ptr<SimulatedUnit>& unit) const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return findLive (unit) != nullptr;
}

// Queues another arrival under the unit's existing ref. Nothing is queued if the unit is not
// plugged or no manager is open.
void SimulatedHidBus::repeatArrival (const std::shared_ptr<SimulatedUnit>& unit)
{
    const std::lock_guard<std::mutex> lock (mutex);

    if (const auto* entry = findLive (unit); entry != nullptr && managerOpen)
        events.push_back ({ true, entry->ref });

    condition.notify_all();
}

bool SimulatedHidBus::isOpen (const std::shared_ptr<SimulatedUnit>& unit) const
{
    const std::lock_guard<std::mutex> lock (mutex);
    const auto* entry = findLive (unit);
    return entry != nullptr && entry->open;
}

int SimulatedHidBus::getOpenCount (const std::shared_ptr<SimulatedUnit>& unit) const
{
    const std::lock_guard<std::mutex> lock (mutex);
    const auto* entry = findLive (unit);
    return entry != nullptr ? entry->openCount : 0;
}

std::unique_ptr<HidPlatform> SimulatedHidBus::createPlatform()
{
    return std::make_unique<SimulatedHidPlatform> (*this);
}

// Unlike findLive, this also finds dead entries that are still waiting for their removal to be
// handled.
SimulatedHidBus::Entry* SimulatedHidBus::find (HidPlatform::DeviceRef ref)
{
    for (auto& entry : entries)
        if (entry.ref == ref)
            return &entry;

    return nullptr;
}

const SimulatedHidBus::Entry* SimulatedHidBus::findLive (const std::shared_ptr<SimulatedUnit>& unit) const
{
    for (auto& entry : entries)
        if (entry.unit == unit && ! entry.dead)
            return &entry;

    return nullptr;
}

void SimulatedHidBus::erase (HidPlatform::DeviceRef ref)
{
    entries.erase (std::remove_if (entries.begin(), entries.end(), [ref] (const auto& e) { return e.ref == ref; }),
                   entries.end());
}

// The factory lambda reads the file-level pointer, so only one ScopedDefault can be active at a
// time. The destructor clears both the factory and the pointer.
SimulatedHidBus::ScopedDefault::ScopedDefault (SimulatedHidBus& bus)
{
    defaultBus = &bus;
    HidPlatform::setFactory ([]() -> std::unique_ptr<HidPlatform> { return defaultBus->createPlatform(); });
}

SimulatedHidBus::ScopedDefault::~ScopedDefault()
{
    HidPlatform::setFactory (nullptr);
    defaultBus = nullptr;
}
