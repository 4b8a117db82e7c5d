#include "LegacyValues.h"

#include "ParamData.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
// Old normalised defaults of ids ENGAGE L to HPF R slope, left and right alike.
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
    return position >= ParamIds::engageL && position <= ParamIds::hpfSlopeR
               ? legacyDefaultValueArray[(size_t) (position - ParamIds::engageL)]
               : 0.0f;
}

float LegacyValues::translate (int id, float v) noexcept
{
    using namespace ParamIds;

    const float x = v * 255.0f;

    switch (id)
    {
        case eqMode:
            return v < 0.5f ? 0.0f : (v < 1.0f ? 2.0f : 1.0f);

        case engageL: case engageR: case hpfBypassL: case hpfBypassR: case lpfBypassL: case lpfBypassR:
        case eq1BypassL: case eq1BypassR: case eq2BypassL: case eq2BypassR: case eq3BypassL: case eq3BypassR:
        case eq4BypassL: case eq4BypassR: case pulBypassL: case pulBypassR:
            return rnd (v);

        case outLevelL: case outLevelR:
            return (float) (entry (ParamData::outputLvlArray, std::trunc (x)) * 0.1);

        case hpfFrequencyL: case hpfFrequencyR:
            return (float) entry (ParamData::hpf_HzArray, rnd (x));

        case hpfResonanceL: case hpfResonanceR:
            return std::fmax (std::trunc (x), 155.0f) - 155.0f;

        case lpfFrequencyL: case lpfFrequencyR:
            return (float) (entry (ParamData::lpf_kHzArray, rnd (x)) * 1000.0);

        case eq1FrequencyL: case eq1FrequencyR: return (float) entry (ParamData::eq1_HzArray, rnd (x));
        case eq2FrequencyL: case eq2FrequencyR: return (float) entry (ParamData::eq2_HzArray, rnd (x));
        case eq3FrequencyL: case eq3FrequencyR: return (float) entry (ParamData::eq3_HzArray, rnd (x));
        case eq4FrequencyL: case eq4FrequencyR: return (float) entry (ParamData::eq4_HzArray, rnd (x));

        case eq1GainL: case eq1GainR: case eq2GainL: case eq2GainR:
        case eq3GainL: case eq3GainR: case eq4GainL: case eq4GainR:
            return oldGain (x);

        case eq1BandwidthL: case eq1BandwidthR: case eq2BandwidthL: case eq2BandwidthR:
        case eq3BandwidthL: case eq3BandwidthR: case eq4BandwidthL: case eq4BandwidthR:
            return (float) (entry (ParamData::eq_QArray, rnd (x)) / 10.0);

        case pulLoBoostL: case pulLoBoostR: case pulLoCutL: case pulLoCutR: case pulHiBoostL: case pulHiBoostR:
        case pulHiBoostBandwidthL: case pulHiBoostBandwidthR:
            return (float) (entry (ParamData::pulltec_GainArray, rnd (x)) / 10.0);

        case pulLoFrequencyL: case pulLoFrequencyR:
            return (float) entry (ParamData::pulltec_LoFreqArray, rnd (x));

        case pulHiBoostFrequencyL: case pulHiBoostFrequencyR:
            return (float) entry (ParamData::pulltec_HiBoostFreqArray, rnd (x));

        case pulHiCutL: case pulHiCutR:
            return oldHiCut (x);

        case pulHiCutFrequencyL: case pulHiCutFrequencyR:
            return (float) entry (ParamData::pulltec_HiCutFreqArray, rnd (x));

        default:
            break;
    }

    if (id >= hpfSlopeL && id <= eq4ShelfEnableR)
        return rnd (v);

    return v;
}
