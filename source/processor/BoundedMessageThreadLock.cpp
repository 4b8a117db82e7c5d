#include "BoundedMessageThreadLock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
std::atomic<bool> giveUpAtOnce { false };
} // namespace

void BoundedMessageThreadLock::setGiveUpAtOnce (bool giveUp) noexcept
{
    giveUpAtOnce.store (giveUp);
}

BoundedMessageThreadLock::BoundedMessageThreadLock (int timeoutMs)
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();

    if (mm == nullptr)
        return;

    if (mm->currentThreadHasLockedMessageManager())
    {
        locked = true;
        return;
    }

    if (giveUpAtOnce.load())
        return;

    // A watch that stops the wait once the time has passed; told to end as soon as the wait is over either way.
    std::mutex mutex;
    std::condition_variable over;
    bool waitEnded = false;

    std::thread watch ([&]
    {
        std::unique_lock<std::mutex> hold (mutex);

        if (! over.wait_for (hold, std::chrono::milliseconds (timeoutMs), [&] { return waitEnded; }))
            lock.abort();
    });

    locked = lock.tryEnter();

    {
        const std::lock_guard<std::mutex> hold (mutex);
        waitEnded = true;
    }

    over.notify_one();
    watch.join();
}

BoundedMessageThreadLock::~BoundedMessageThreadLock()
{
    if (locked)
        lock.exit();
}
