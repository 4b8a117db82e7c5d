#pragma once

#include <juce_events/juce_events.h>

/** The message manager lock for a host's thread that must not wait for the message thread without end: it gives up
    once the time given has passed (the message thread may itself be waiting for the host, which holds a lock of its
    own while it calls us). On the message thread, or a thread that holds the lock already, it is held at once. Held
    while it lives, if isLocked(). The thread that constructs it must destroy it. */
class BoundedMessageThreadLock
{
public:
    explicit BoundedMessageThreadLock (int timeoutMs);
    ~BoundedMessageThreadLock();

    bool isLocked() const noexcept { return locked; }

    /** Tests: while set, a thread other than the message thread gives up at once, as it does when the message thread
        stays busy past any limit, so that a test can make the hand-over without waiting out the time. Any thread. */
    static void setGiveUpAtOnce (bool giveUp) noexcept;

private:
    juce::MessageManager::Lock lock;
    bool locked = false;

    JUCE_DECLARE_NON_COPYABLE (BoundedMessageThreadLock)
};
