#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>

/** The linear 250 ms fades and alpha bytes shared by every curve of the chart. Pure functions. */
namespace GraphFades
{
inline constexpr float durationMs = 250.0f;

/** One step of a fade: moves the alpha by rate * ms and never past the target; a rising fade
    never below 0, a falling one never above 1. A rate of 0 leaves the alpha alone.
*/
inline void step (float& alpha, float rate, float target, float ms) noexcept
{
    if (rate > 0.0f)
    {
        const auto v = alpha + rate * ms;
        alpha = v < 0.0f ? 0.0f : std::min (target, v);
    }
    else if (rate < 0.0f)
    {
        const auto v = alpha + rate * ms;
        alpha = v < target ? target : std::min (1.0f, v);
    }
}

/** The colour with its alpha replaced: 0 at or below 0, 255 at or above 1, else rounded. */
inline juce::Colour withAlpha (juce::Colour c, float alpha) noexcept
{
    const auto byte = alpha <= 0.0f ? 0 : alpha >= 1.0f ? 255 : (int) std::nearbyint (alpha * 255.0f);
    return c.withAlpha ((juce::uint8) byte);
}
} // namespace GraphFades
