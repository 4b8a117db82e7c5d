#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

/** The three conversions between a control of the unit and its parameter, per id: the unit's
    integer (the device value: a step number, a masked bit, a biased byte) to the parameter's real
    value, the real value to the device value, and the writer of a device value into its field of a
    reply. The device bridge builds its hardware parameters with them.

    Every function object is stateless and made from the id by a fixed table; device-to-value and
    value-to-device run on the message thread, the frame writers on the HID thread (they only touch
    the report they are given and allocate nothing). */
struct SolvaneHidCodecs
{
    using IntToFloat = std::function<float (int)>;
    using FloatToInt = std::function<int (float)>;
    using FrameWriter = std::function<void (char*, int)>;
    using IntToVar = std::function<juce::var (int)>;
    using VarToInt = std::function<int (const juce::var&)>;

    /** Automatable ids 0 to 85; SNAPSHOT (85) and ids outside give -1 and write nothing. */
    static IntToFloat getLambdaHidIntToFloat (int id);
    static FloatToInt getLambdaHidFloatToInt (int id);
    static FrameWriter getLambdaUpdateFrame (int id);

    /** The bridged non-automatable ids: "HARDWARE AB", "SELECTED CHANNEL", "LEVEL METER TYPE",
        "LEVEL METER PH TIME", "CHANNEL FOCUS", "GRAPH SCALE", "LINKED ENGAGE" and the sixteen meters.
        Other ids give a void value, -1, and write nothing. */
    static IntToVar getNonAutomatableLambdaHidIntToVar (int id);
    static VarToInt getNonAutomatableLambdaHidVarToInt (int id);
    static FrameWriter getNonAutomatableLambdaUpdateFrame (int id);

    //==============================================================================
    /** The nearest integer, halves to the even one, computed in double precision from the float.
        Values beyond the int range are limited to it; NaN gives 0. */
    static int round (float value) noexcept
    {
        constexpr double limit = 2147483520.0; // the largest float below 2^31
        const auto x = (double) value;
        return std::isnan (x) ? 0 : (int) std::nearbyint (juce::jlimit (-limit, limit, x));
    }

    /** The step of an ascending table nearest to n; ties go to the upper step, values outside go to
        the first or last step, and the first of equal entries is found. */
    template <size_t N>
    static int step (const std::array<int, N>& table, int n) noexcept
    {
        const auto found = std::lower_bound (table.begin(), table.end(), n);

        if (found == table.begin())
            return 0;

        if (found == table.end())
            return (int) N - 1;

        const auto i = (int) (found - table.begin());
        return (juce::int64) n - table[(size_t) i - 1] < (juce::int64) table[(size_t) i] - n ? i - 1 : i;
    }

    /** The table entry at step n, with n limited to the table. */
    template <size_t N>
    static int entry (const std::array<int, N>& table, int n) noexcept
    {
        return table[(size_t) juce::jlimit (0, (int) N - 1, n)];
    }
};
