/*
 * Supplies one process-wide static clock that reads JUCE's high-resolution millisecond counter.
 */
#include "TdFftClock.h"

namespace
{
class SystemClock final : public TdFftClock
{
public:
    double nowMs() const noexcept override { return juce::Time::getMillisecondCounterHiRes(); }
};
} // namespace

const TdFftClock& TdFftClock::system() noexcept
{
    static const SystemClock clock;
    return clock;
}
