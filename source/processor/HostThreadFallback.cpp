#include "HostThreadFallback.h"

#include "params/SavedStateContent.h"

HostThreadFallback::HostThreadFallback (std::function<void (juce::MemoryBlock&)> w, std::function<std::uint64_t()> c,
                                        std::function<void (const juce::MemoryBlock&, std::uint64_t)> r,
                                        std::function<void()> l)
    : write (std::move (w)), changeCount (std::move (c)), restore (std::move (r)), land (std::move (l))
{
}

HostThreadFallback::~HostThreadFallback()
{
    stop();
}

void HostThreadFallback::start()
{
    startTimer (refreshIntervalMs);
}

void HostThreadFallback::stop()
{
    stopTimer();
    cancelPendingUpdate();
}

void HostThreadFallback::settled()
{
    juce::MemoryBlock state;
    write (state);
    changeCountSettled = changeCount();

    // a restore handed over after the one that landed stands until it lands too
    const juce::ScopedLock hold (lock);

    if (handedOver.empty())
        lastSettled = std::move (state);
}

void HostThreadFallback::settledAs (const juce::MemoryBlock& state)
{
    changeCountSettled = changeCount();

    const juce::ScopedLock hold (lock);

    if (handedOver.empty())
        lastSettled = state;
}

void HostThreadFallback::copyLastSettled (juce::MemoryBlock& destData) const
{
    const juce::ScopedLock hold (lock);
    destData = lastSettled;
}

bool HostThreadFallback::handOver (const void* data, int sizeInBytes, std::uint64_t sequence)
{
    if (data == nullptr || sizeInBytes <= 0)
        return false;

    // Bytes the state reader refuses would load nothing: they never stand as the state a save returns. Read on the
    // host's thread against any table; the rows a state leaves out do not decide whether it is one.
    if (! SavedStateContent::read (data, (size_t) sizeInBytes, SavedStateContent::SnapshotTable {}).has_value())
        return false;

    {
        const juce::ScopedLock hold (lock);
        handedOver.emplace_back (juce::MemoryBlock (data, (size_t) sizeInBytes), sequence);
        lastSettled = handedOver.back().first;
    }

    triggerAsyncUpdate();
    return true;
}

void HostThreadFallback::restoreHandedOver()
{
    while (restoreOldestHandedOver())
    {
    }
}

bool HostThreadFallback::restoreOldestHandedOver()
{
    std::pair<juce::MemoryBlock, std::uint64_t> oldest;

    {
        const juce::ScopedLock hold (lock);

        if (handedOver.empty())
            return false;

        oldest = std::move (handedOver.front());
        handedOver.pop_front();
    }

    restore (oldest.first, oldest.second);
    return true;
}

std::optional<std::uint64_t> HostThreadFallback::getOldestPendingSequence() const
{
    const juce::ScopedLock hold (lock);
    return handedOver.empty() ? std::nullopt : std::optional<std::uint64_t> (handedOver.front().second);
}

void HostThreadFallback::handleAsyncUpdate()
{
    restoreHandedOver();
}

void HostThreadFallback::timerCallback()
{
    refresh();
}

void HostThreadFallback::refresh()
{
    // a restore handed over stands until it is loaded
    {
        const juce::ScopedLock hold (lock);

        if (! handedOver.empty())
            return;
    }

    // A host whose save times out gets what a save would have returned here: what was started lands first, or a
    // mirror or auto-Q bandwidth on its way would be missing from the project it keeps.
    land();

    if (changeCount() != changeCountSettled)
        settled();
}
