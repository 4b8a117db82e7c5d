#pragma once

#include "params/TdParamsManager.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

/** What a save or restore from a host's thread gets when it could not have the message thread in time: a save
    returns the state as last settled on the message thread, kept here (after every save and load, and once a
    second while the model changes); a restore is handed to the message thread, which loads it on a turn of its
    own, and meanwhile stands as the last settled state.

    A restore handed over keeps the number the host's call took on the model's clock: it is on its way like a
    follower's message, so what the host does after it (a write, a save) lets it land first, and on its own turn it
    lands only what was started before it. Restores handed over one after another each keep their place: an action
    between two of them acts on what the first leaves.

    The refresh passes the door first (land): what follows the edits made (a mirror, an auto-Q bandwidth) and the host's
    writes land, so the state it keeps holds no edit without what it set off. What waits for a turn of its own (a
    command clicked, a recall awaiting the unit) keeps it.

    take, write (the latest restore handed over) and the refresh: message thread, or a host thread that holds the
    message manager lock. copyLastSettled and handOver: any thread. */
class HostThreadFallback : private juce::Timer,
                           private juce::AsyncUpdater,
                           public TdParamsManager::Follower
{
public:
    /** write: the state's bytes as the model stands; changeCount: moves whenever the model may have changed;
        restore: loads bytes handed over, with the number of the host's call; land: lands everything on its way (the
        door), before the refresh writes. */
    HostThreadFallback (std::function<void (juce::MemoryBlock&)> write, std::function<std::uint64_t()> changeCount,
                        std::function<void (const juce::MemoryBlock&, std::uint64_t)> restore,
                        std::function<void()> land);
    ~HostThreadFallback() override;

    /** Starts the refresh: the owner calls it once the model is whole (it may be built on a host's thread). */
    void start();

    /** Ends the refresh and the turn a restore handed over waits for: the owner's teardown, before anything goes. */
    void stop();

    /** The state as it stands now becomes the last settled one. */
    void settled();

    /** As settled, with the state's bytes written just now. */
    void settledAs (const juce::MemoryBlock& state);

    /** The last settled state (or the restore handed over since). */
    void copyLastSettled (juce::MemoryBlock& destData) const;

    /** A restore that could not have the message thread, with the number its call took: loaded on a later turn of
        it, or sooner when something started after it needs it landed. Bytes of no known form, or damaged ones, are
        refused at once (false): they change nothing, the state as last settled included. */
    bool handOver (const void* data, int sizeInBytes, std::uint64_t sequence);

    /** What the timer does every refreshIntervalMs: unless a restore handed over stands, what is on its way lands,
        and the state as it then stands becomes the last settled one if the model changed since. */
    void refresh();

    static constexpr int refreshIntervalMs = 1000;

    // the restore handed over, as a message on its way
    std::optional<std::uint64_t> getOldestPendingSequence() const override;
    Kind getKind() const override { return Kind::restore; }
    void landOldest() override { restoreOldestHandedOver(); }

private:
    // the restores' own turn: each lands, oldest first, after what was started before it (the door's, on the load)
    void restoreHandedOver();
    bool restoreOldestHandedOver();
    void timerCallback() override;
    void handleAsyncUpdate() override;

    std::function<void (juce::MemoryBlock&)> write;
    std::function<std::uint64_t()> changeCount;
    std::function<void (const juce::MemoryBlock&, std::uint64_t)> restore;
    std::function<void()> land;

    juce::CriticalSection lock;
    juce::MemoryBlock lastSettled;          // under lock
    // the restores handed over and not loaded yet, oldest first, with the numbers of the host's calls (under lock)
    std::deque<std::pair<juce::MemoryBlock, std::uint64_t>> handedOver;
    std::uint64_t changeCountSettled = 0;   // message thread
};
