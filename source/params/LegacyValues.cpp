#include "LegacyValues.h"

#include "ParamData.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
// Old normalised defaults of ids 1 to 66, left and right alike.
constexpr std::array<float, 66> legacyDefaultValueArray {
    1.0f, 1.0f,                 // 1, 2 ENGAGE
    0.22745098f, 0.22745098f,   // 3, 4 OUT LEVEL (step 58)
    1.0f, 1.0f,                 // 5, 6 HPF bypass
    0.0f, 0.0f,                 // 7, 8 HPF frequency
    0.6078f, 0.6078f,           // 9, 10 HPF resonance
    1.0f, 1.0f,                 // 11, 12 LPF bypass
    0.12f, 0.12f,               // 13, 14 LPF frequency
    1.0f, 1.0f,                 // 15, 16 EQ1 bypass
    0.393f, 0.393f,             // 17, 18 EQ1 frequency
    0.4902f, 0.4902f,           // 19, 20 EQ1 gain
    0.06f, 0.06f,               // 21, 22 EQ1 bandwidth
    1.0f, 1.0f,                 // 23, 24 EQ2 bypass
    0.393f, 0.393f,             // 25, 26 EQ2 frequency
    0.4902f, 0.4902f,           // 27, 28 EQ2 gain
    0.06f, 0.06f,               // 29, 30 EQ2 bandwidth
    1.0f, 1.0f,                 // 31, 32 EQ3 bypass
    0.393f, 0.393f,             // 33, 34 EQ3 frequency
    0.4902f, 0.4902f,           // 35, 36 EQ3 gain
    0.06f, 0.06f,               // 37, 38 EQ3 bandwidth
    1.0f, 1.0f,                 // 39, 40 EQ4 bypass
    0.393f, 0.393f,             // 41, 42 EQ4 frequency
    0.4902f, 0.4902f,           // 43, 44 EQ4 gain
    0.06f, 0.06f,               // 45, 46 EQ4 bandwidth
    1.0f, 1.0f,                 // 47, 48 PUL bypass
    0.0f, 0.0f, 0.0f, 0.0f,     // 49 to 52 PUL lo boost, lo cut
    0.0f, 0.0f, 0.0f, 0.0f,     // 53 to 56 PUL lo frequency, hi boost
    0.0f, 0.0f, 0.0f, 0.0f,     // 57 to 60 PUL hi boost bandwidth, frequency
    0.89411f, 0.89411f,         // 61, 62 PUL hi cut
    0.0f, 0.0f,                 // 63, 64 PUL hi cut frequency
    1.0f, 1.0f                  // 65, 66 HPF slope
};

// A table index from a whole float, limited to lo..hi before it becomes an int (NaN gives lo).
int clampIndex (float wholeValue, int lo, int hi) noexcept
{
    if (! (wholeValue >= (float) lo))
        return lo;

    if (wholeValue >= (float) hi)
        return hi;

    return (int) wholeValue;
}

// Nearest integer, halves to even (the default rounding mode).
float rnd (float x) noexcept { return std::nearbyint (x); }

// The table entry at a whole-number step, clamped to the table.
template <typename Table>
double entry (const Table& table, float wholeValue) noexcept
{
    return (double) table[(size_t) clampIndex (wholeValue, 0, (int) std::size (table) - 1)];
}

float oldGain (float x) noexcept
{
    const auto b = std::fmin (std::trunc (x), 250.0f);

    if (b <= 25.0f)
        return (float) ((2.0 * b - 150.0) * 0.1);

    if (b <= 225.0f)
        return (float) ((b - 125.0) * 0.1);

    return (float) ((2.0 * b - 350.0) * 0.1);
}

float oldHiCut (float x) noexcept
{
    const auto r = std::fmin (rnd (x), 255.0f);
    const auto step = r >= 228.0f ? r - 228.0f : 0.0f;
    return (float) (entry (ParamData::pulltec_HiCutGainArray, step) / 10.0);
}
} // namespace

float LegacyValues::defaultValue (int position) noexcept
{
    return position >= 1 && position <= 66 ? legacyDefaultValueArray[(size_t) position - 1] : 0.0f;
}

float LegacyValues::translate (int id, float v) noexcept
{
    const float x = v * 255.0f;

    switch (id)
    {
        case 0:
            return v < 0.5f ? 0.0f : (v < 1.0f ? 2.0f : 1.0f);

        case 1: case 2: case 5: case 6: case 11: case 12: case 15: case 16:
        case 23: case 24: case 31: case 32: case 39: case 40: case 47: case 48:
            return rnd (v);

        case 3: case 4:
            return (float) (entry (ParamData::outputLvlArray, std::trunc (x)) * 0.1);

        case 7: case 8:
            return (float) entry (ParamData::hpf_HzArray, rnd (x));

        case 9: case 10:
            return std::fmax (std::trunc (x), 155.0f) - 155.0f;

        case 13: case 14:
            return (float) (entry (ParamData::lpf_kHzArray, rnd (x)) * 1000.0);

        case 17: case 18: return (float) entry (ParamData::eq1_HzArray, rnd (x));
        case 25: case 26: return (float) entry (ParamData::eq2_HzArray, rnd (x));
        case 33: case 34: return (float) entry (ParamData::eq3_HzArray, rnd (x));
        case 41: case 42: return (float) entry (ParamData::eq4_HzArray, rnd (x));

        case 19: case 20: case 27: case 28: case 35: case 36: case 43: case 44:
            return oldGain (x);

        case 21: case 22: case 29: case 30: case 37: case 38: case 45: case 46:
            return (float) (entry (ParamData::eq_QArray, rnd (x)) / 10.0);

        case 49: case 50: case 51: case 52: case 55: case 56: case 57: case 58:
            return (float) (entry (ParamData::pulltec_GainArray, rnd (x)) / 10.0);

        case 53: case 54:
            return (float) entry (ParamData::pulltec_LoFreqArray, rnd (x));

        case 59: case 60:
            return (float) entry (ParamData::pulltec_HiBoostFreqArray, rnd (x));

        case 61: case 62:
            return oldHiCut (x);

        case 63: case 64:
            return (float) entry (ParamData::pulltec_HiCutFreqArray, rnd (x));

        default:
            break;
    }

    if (id >= 65 && id <= 84)
        return rnd (v);

    return v;
}
