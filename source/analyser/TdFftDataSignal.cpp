/*
 * Builds the event from a POSIX semaphore and an atomic flag: only the signal that flips the flag
 * posts, and wait clears the flag after taking the post.
 */
#include "TdFftDataSignal.h"

#include <cerrno>
#include <ctime>

TdFftDataSignal::TdFftDataSignal()
{
    sem_init (&semaphore, 0, 0);
}

TdFftDataSignal::~TdFftDataSignal()
{
    sem_destroy (&semaphore);
}

void TdFftDataSignal::signal() noexcept
{
    // The plain load skips the exchange while already signalled.
    if (! signalled.load() && ! signalled.exchange (true))
        sem_post (&semaphore);
}

bool TdFftDataSignal::wait (int timeoutMs) noexcept
{
    timespec deadline {};
    clock_gettime (CLOCK_REALTIME, &deadline);
    // sem_timedwait takes an absolute realtime deadline. Overflowing nanoseconds carry into
    // seconds: 900 ms plus 200 ms gives +1 s and 100 ms. A negative timeout becomes zero.
    const auto nanoseconds = static_cast<long long> (deadline.tv_nsec) + static_cast<long long> (juce::jmax (0, timeoutMs)) * 1000000LL;
    deadline.tv_sec += static_cast<time_t> (nanoseconds / 1000000000LL);
    deadline.tv_nsec = static_cast<long> (nanoseconds % 1000000000LL);

    int result = 0;

    // An interrupted wait retries with the same deadline.
    do
    {
        result = sem_timedwait (&semaphore, &deadline);
    }
    while (result != 0 && errno == EINTR);

    if (result != 0)
        return false;

    signalled.exchange (false);
    return true;
}
