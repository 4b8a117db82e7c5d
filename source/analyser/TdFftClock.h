#pragma once

#include <juce_core/juce_core.h>

/** The time the analyser's display step measures silence with. Tests move a clock of their own
    by hand; the engine uses the system's steady clock otherwise.

    Thread: read on the message thread.
*/
class TdFftClock
{
public:
    virtual ~TdFftClock() = default;

    /** Milliseconds since an arbitrary fixed point; never decreases. */
    virtual double nowMs() const noexcept = 0;

    /** The process's steady clock. */
    static const TdFftClock& system() noexcept;
};
