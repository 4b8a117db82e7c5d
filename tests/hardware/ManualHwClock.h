#pragma once

#include "hardware/HwClock.h"

#include <atomic>

/** A clock that tests move by hand. Any thread may read it. */
class ManualHwClock final : public HwClock
{
public:
    juce::int64 nowMs() const noexcept override { return now.load(); }
    void advance (juce::int64 ms) noexcept { now += ms; }

private:
    std::atomic<juce::int64> now { 100000 };
};
