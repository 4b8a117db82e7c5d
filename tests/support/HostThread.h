#pragma once

#include "MessageFixture.h"

#include <atomic>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

namespace solvanor::test
{
/** A thread of the host making one call that takes the message manager lock (a save, a restore), as Linux hosts do
    from threads of their own. start() returns once the thread sleeps waiting for the message thread, so its request
    for the lock is queued before whatever the test does next on the message thread; finish() runs the message thread
    until the call has returned. The test's thread is the message thread. Linux (the thread's state in /proc). */
class HostThread
{
public:
    explicit HostThread (std::function<void()> call) : hostCall (std::move (call)) {}

    ~HostThread()
    {
        if (thread.joinable())
        {
            finish();
            thread.join();
        }
    }

    /** Starts the call; false when the thread did not come to wait within the time. */
    bool start (int timeoutMs = 10000)
    {
        thread = std::thread ([this]
        {
            tid = (long) ::syscall (SYS_gettid);
            hostCall();
            done = true;
        });

        // Asleep on three looks in a row: waiting for the lock it asked for (a short wait for another lock on the
        // way would not last).
        int asleep = 0;
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (asleep < 3 && ! done && juce::Time::getMillisecondCounter() < deadline)
        {
            juce::Thread::sleep (2);
            asleep = isAsleep() ? asleep + 1 : 0;
        }

        return asleep >= 3;
    }

    /** Runs the message thread until the call has returned; false if it did not within the time. */
    bool finish (int timeoutMs = 20000)
    {
        const auto returned = pumpUntil ([this] { return done.load(); }, timeoutMs);

        if (returned && thread.joinable())
            thread.join();

        return returned;
    }

private:
    bool isAsleep() const
    {
        const auto id = tid.load();

        if (id == 0)
            return false;

        std::ifstream stat ("/proc/self/task/" + std::to_string (id) + "/stat");
        std::string line;
        std::getline (stat, line);
        const auto close = line.rfind (')');   // the name may hold spaces
        return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S';
    }

    std::function<void()> hostCall;
    std::thread thread;
    std::atomic<long> tid { 0 };
    std::atomic<bool> done { false };
};
} // namespace solvanor::test
