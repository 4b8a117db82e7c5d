#pragma once

#include "params/ParamData.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <limits>

/** Section tests on the values of "MOUSE OVER FILTER" and "MOUSE DRAG FILTER". Pure functions. */
namespace SectionBits
{
/** Every writer names "no section" with this value. */
inline constexpr int none = ParamData::noFilter;

/** The bits of each channel's ten sections. */
inline constexpr int leftChannelBits = 0x3ff;
inline constexpr int rightChannelBits = 0xffc00;

/** A hovered or pressed value as section bits: negative values (-1 would otherwise set every bit
    and light every section) mean no section, like 0x400000.
*/
inline int normalise (int value) noexcept
{
    return value < 0 ? none : value;
}

/** A non-automatable value as an int: doubles are truncated, and those that are not finite or lie
    beyond the int range (whose conversion would be undefined) give the fallback.
*/
inline int toInt (const juce::var& value, int fallback) noexcept
{
    if (value.isDouble())
    {
        const auto d = (double) value;
        if (! std::isfinite (d) || d <= (double) std::numeric_limits<int>::min() - 1.0
            || d >= (double) std::numeric_limits<int>::max() + 1.0)
            return fallback;
        return (int) d;
    }

    if (value.isInt64())
    {
        const auto i = (juce::int64) value;
        return i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max() ? fallback : (int) i;
    }

    return (int) value;
}

/** True when the value names the section (any of its bits). */
inline bool names (int value, int sectionBits) noexcept
{
    return (normalise (value) & sectionBits) != 0;
}

/** A parameter value as an on/off switch: rounded to the nearest integer, halves to even. */
inline bool isOn (float value) noexcept
{
    return std::nearbyint (value) != 0.0f;
}
} // namespace SectionBits
