#pragma once

#include <juce_core/juce_core.h>

/** The mirror of one value of the unit inside the device bridge: HidAutomatableParameter or
    HidNonAutomatableParameter. The bridge owns them through this base and runs their timers.

    Message thread. */
class HwParameter
{
public:
    virtual ~HwParameter() = default;

    /** Runs the echo timer and, where there is one, the gesture timer, if due at nowMs. */
    virtual void serviceTimers (juce::int64 nowMs) = 0;
};
