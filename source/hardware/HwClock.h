#pragma once

#include <juce_core/juce_core.h>

/** A monotonic millisecond clock for the hardware parameters' echo and gesture timing.

    The hardware link measures intervals only, so it reads a clock that never jumps; tests hand in
    a clock they move by hand. Any thread may read it: the HID thread stamps echo deadlines, the
    message thread checks them. */
class HwClock
{
public:
    virtual ~HwClock() = default;

    /** Milliseconds since an arbitrary fixed point; never decreases. */
    virtual juce::int64 nowMs() const noexcept = 0;

    /** The process's steady clock. */
    static const HwClock& system() noexcept;
};
