#pragma once

#include <algorithm>
#include <cmath>

/**
    A value that glides geometrically to its target over a fixed number of samples.

    Used for the audition gains, cutoffs and crossfade weights: a geometric glide
    sounds even across decades, so a value never goes below 1e-6 (a weight sent to 0
    settles at 1e-6). Setting a new target restarts the glide from wherever the value
    stands, always lasting `length` samples.

    Plain value type, no synchronisation: owned and advanced by the audio thread;
    `setLength` and `reset` only while the audio thread is not processing.
*/
class SVE_MultiplicativeRamp
{
public:
    static constexpr double floorValue = 1.0e-6;

    /** Samples per glide; a length below 1 counts as 1. */
    void setLength (int samples) noexcept { length = std::max (1, samples); }
    int getLength() const noexcept { return length; }

    /** Starts a glide to v from the current value; a value within 1e-6 of the
        current one is taken at once, the target in progress is left alone. */
    void setTarget (double v) noexcept
    {
        if (std::abs (v - current) < floorValue)
        {
            current = target = v;
            countdown = 0;
            return;
        }

        if (v == target)
            return;

        current = std::max (current, floorValue);
        target = std::max (v, floorValue);
        step = std::pow (target / current, 1.0 / length);
        countdown = length;
    }

    /** Advances one sample and returns the new value; the last sample of a glide
        lands exactly on the target. */
    double getNext() noexcept
    {
        if (countdown == 0)
            return current;

        if (--countdown == 0)
            current = target;
        else
            current *= step;

        return current;
    }

    /** Ends any glide at its target. */
    void jump() noexcept
    {
        current = target;
        countdown = 0;
    }

    /** Makes v both the current value and the target, with no glide. */
    void reset (double v) noexcept
    {
        current = target = v;
        countdown = 0;
    }

    bool isRamping() const noexcept { return countdown > 0; }
    double getCurrent() const noexcept { return current; }
    double getTarget() const noexcept { return target; }

private:
    int length = 100;
    int countdown = 0;
    double current = 1.0;
    double target = 0.0;
    double step = 1.0;
};
