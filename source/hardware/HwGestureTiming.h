#pragma once

#include <juce_core/juce_core.h>

/** When the host gesture that wraps the unit's changes of one control opens and closes.

    The first change opens a gesture that ends 300 ms later; each further change within it moves
    the end to three times the gap since the previous change, kept within 100 to 1000 ms. A knob
    turned on the unit thus stays one gesture while it moves and closes soon after it stops.

    Message thread only. */
class HwGestureTiming
{
public:
    static constexpr int firstIntervalMs = 300;
    static constexpr int minIntervalMs = 100;
    static constexpr int maxIntervalMs = 1000;

    /** A change from the unit is applied at nowMs. Returns true when it opens the gesture. */
    bool changeApplied (juce::int64 nowMs) noexcept;

    /** True, once, when the open gesture's end is due at nowMs; the gesture is then closed. */
    bool endIfDue (juce::int64 nowMs) noexcept;

    /** Closes the gesture at once. Returns whether one was open. */
    bool endNow() noexcept;

    bool isActive() const noexcept { return active; }

    /** When the open gesture ends. */
    juce::int64 getEndTime() const noexcept { return endTime; }

private:
    bool active = false;
    juce::int64 lastChangeTime = 0;
    juce::int64 endTime = 0;
};
