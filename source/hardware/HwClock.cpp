/*
 * Provides the shared clock, counting whole milliseconds from std::chrono::steady_clock so
 * intervals ignore changes to the wall clock.
 */
#include "HwClock.h"

#include <chrono>

namespace
{
class SteadyHwClock final : public HwClock
{
public:
    juce::int64 nowMs() const noexcept override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds> (steady_clock::now().time_since_epoch()).count();
    }
};
} // namespace

const HwClock& HwClock::system() noexcept
{
    // Built once, on the first call.
    static const SteadyHwClock clock;
    return clock;
}
