#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace solvanor::test
{
/** Ends the test program with a message when the message thread has not come back to the test in time. A message
    that posts itself again keeps JUCE's Linux loop inside one dispatch call (it handles every queued message before
    it returns), so no pumpUntil timeout can end such a loop: only another thread can tell.

    Made on the message thread around the pumps it guards; the watch runs on a thread of its own and stops when the
    watchdog goes. */
class LoopWatchdog
{
public:
    explicit LoopWatchdog (std::string whatRuns, int timeoutMs = 10000)
        : what (std::move (whatRuns)),
          watcher ([this, timeoutMs]
          {
              std::unique_lock<std::mutex> lock (mutex);

              if (! stopped.wait_for (lock, std::chrono::milliseconds (timeoutMs), [this] { return done; }))
              {
                  std::fprintf (stderr, "\nLoopWatchdog: the message loop has not returned within %d ms (%s)\n",
                                timeoutMs, what.c_str());
                  std::fflush (stderr);
                  std::_Exit (3);
              }
          })
    {
    }

    ~LoopWatchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }

        stopped.notify_one();
        watcher.join();
    }

private:
    std::string what;
    std::mutex mutex;
    std::condition_variable stopped;
    bool done = false;
    std::thread watcher;
};
} // namespace solvanor::test
