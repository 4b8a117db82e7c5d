#pragma once

#include "params/ParamData.h"

#include <cmath>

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
