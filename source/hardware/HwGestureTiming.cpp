/*
 * Opens a gesture on the first change, moves its end with each further change, and closes it once,
 * either when its end is due or at once.
 */
#include "HwGestureTiming.h"

bool HwGestureTiming::changeApplied (juce::int64 nowMs) noexcept
{
    const bool opens = ! active;
    auto interval = (juce::int64) firstIntervalMs;

    // A 50 ms gap gives 150 ms; a 20 ms gap gives 60, raised to 100; a 500 ms gap gives 1500, cut
    // to 1000.
    if (! opens)
        interval = juce::jlimit ((juce::int64) minIntervalMs, (juce::int64) maxIntervalMs,
                                 3 * (nowMs - lastChangeTime));

    active = true;
    lastChangeTime = nowMs;
    endTime = nowMs + interval;
    return opens;
}

bool HwGestureTiming::endIfDue (juce::int64 nowMs) noexcept
{
    if (! active || nowMs < endTime)
        return false;

    active = false;
    return true;
}

bool HwGestureTiming::endNow() noexcept
{
    const bool wasActive = active;
    active = false;
    return wasActive;
}
