#pragma once

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>

/** What a save or restore from a host's thread gets when it could not have the message thread in time: a save
    returns the state as last settled on the message thread, kept here (after every save and load, and once a
    second while the model changes); a restore is handed to the message thread, which loads it on a turn of its
    own, and meanwhile stands as the last settled state.

    take, write (the latest restore handed over) and the timer's refresh: message thread, or a host thread that holds
    the message manager lock. copyLastSettled and handOver: any thread. */
class HostThreadFallback : private juce::Timer,
                           private juce::AsyncUpdater
{
public:
    /** write: the state's bytes as the model stands; changeCount: moves whenever the model may have changed;
        restore: loads bytes handed over. */
    HostThreadFallback (std::function<void (juce::MemoryBlock&)> write, std::function<std::uint64_t()> changeCount,
                        std::function<void (const juce::MemoryBlock&)> restore);
    ~HostThreadFallback() override;

    /** The state as it stands now becomes the last settled one. */
    void settled();

    /** As settled, with the state's bytes written just now. */
    void settledAs (const juce::MemoryBlock& state);

    /** The last settled state (or the restore handed over since). */
    void copyLastSettled (juce::MemoryBlock& destData) const;

    /** A restore that could not have the message thread: loaded on a later turn of it. */
    void handOver (const void* data, int sizeInBytes);

    /** Loads a restore handed over and not loaded yet, now: what a host does after it comes first. */
    void restoreHandedOver();

    static constexpr int refreshIntervalMs = 1000;

private:
    void timerCallback() override;
    void handleAsyncUpdate() override;

    std::function<void (juce::MemoryBlock&)> write;
    std::function<std::uint64_t()> changeCount;
    std::function<void (const juce::MemoryBlock&)> restore;

    juce::CriticalSection lock;
    juce::MemoryBlock lastSettled;          // under lock
    juce::MemoryBlock handedOver;           // under lock
    bool restorePending = false;            // under lock
    std::uint64_t changeCountSettled = 0;   // message thread
};
