#pragma once

#include <cmath>

/** A value that moves in equal steps from where it stands to a target over a fixed number of
    samples. A new target restarts the ramp from the value reached; a target within 1e-6 of the
    current value is taken at once.

    Not thread-safe: owned by the audio thread once playback runs (the mid/side matrix hands its
    targets over atomically).
*/
class SVE_LinearRamp
{
public:
    explicit SVE_LinearRamp (double initialValue = 0.0) noexcept
        : current (initialValue), target (initialValue) {}

    /** Samples a ramp takes; applies to ramps started afterwards. */
    void setLength (int numSamples) noexcept { length = numSamples > 0 ? numSamples : 1; }
    int getLength() const noexcept { return length; }

    void setTarget (double newTarget) noexcept
    {
        if (std::abs (newTarget - current) < 1.0e-6)
        {
            current = target = newTarget;
            countdown = 0;
        }
        else if (newTarget != target)
        {
            target = newTarget;
            step = (target - current) / length;
            countdown = length;
        }
    }

    /** Advances by one sample and returns the new value. */
    double next() noexcept
    {
        if (countdown == 0)
            return current;

        if (--countdown == 0)
            current = target;
        else
            current += step;

        return current;
    }

    /** Ends a ramp in progress at its target. */
    void jump() noexcept
    {
        current = target;
        countdown = 0;
    }

    double getCurrent() const noexcept { return current; }
    double getTarget() const noexcept { return target; }
    bool isRamping() const noexcept { return countdown > 0; }

private:
    int length = 100;
    int countdown = 0;
    double current = 0.0;
    double target = 0.0;
    double step = 0.0;
};
