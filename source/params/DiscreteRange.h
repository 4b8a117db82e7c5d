#pragma once

#include "ParamData.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

/** Snaps a real value to the nearest entry of a step table: clamp to [start, end], divide by the scale, round half
    to even, then take the nearest entry with ties going to the upper one. Infinities clamp like any value beyond the
    ends (a typed number beyond a float is above the top, not at the bottom); NaN gives start. Pure; any thread. */
template <typename T, std::size_t N>
double snapToStepTable (const std::array<T, N>& table, double scale, double start, double end, double value) noexcept
{
    static_assert (N > 0);

    if (std::isnan (value))
        return start;

    value = juce::jlimit (start, end, value);
    const auto target = (T) std::nearbyint (value / scale);    // default rounding mode: halves to even
    const auto found = std::lower_bound (table.begin(), table.end(), target);

    if (found == table.begin())
        return (double) table.front() * scale;

    if (found == table.end())
        return (double) table.back() * scale;

    const auto below = *(found - 1);
    return (double) ((target - below) < (*found - target) ? below : *found) * scale;
}

/** A range over a step table: from table[0] x scale to table[N-1] x scale, mapped linearly in value to and from
    0..1 with clamping (infinities clamp to the ends, NaN gives the start), whose legal values are the table's
    entries. The table must outlive the range (the step tables are static). */
template <typename T, std::size_t N>
juce::NormalisableRange<double> makeDiscreteRange (const std::array<T, N>& table, double scale)
{
    const auto first = (double) table.front() * scale;
    const auto last = (double) table.back() * scale;

    return { first, last,
             [] (double start, double end, double proportion)
             {
                 return std::isnan (proportion) ? start : juce::jlimit (start, end, start + (end - start) * proportion);
             },
             [] (double start, double end, double value)
             {
                 return std::isnan (value) ? 0.0 : juce::jlimit (0.0, 1.0, (value - start) / (end - start));
             },
             [&table, scale] (double start, double end, double value)
             {
                 return snapToStepTable (table, scale, start, end, value);
             } };
}
