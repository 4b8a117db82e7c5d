#include "graph/FilterCircuits.h"

#include "params/ParamData.h"

#include <algorithm>
#include <cmath>

static_assert (hpfTab.size() == ParamData::hpf_HzArray.size(), "one potentiometer position per high-pass step");
static_assert (lpfTab.size() == ParamData::lpf_kHzArray.size(), "one potentiometer position per low-pass step");

namespace
{
constexpr float potFullScale = 512.0f;
constexpr float hpfOhmsPerStep = 78.125f;
constexpr float hpfR1 = 1000.0f;
constexpr float hpfR2 = 470.0f;
constexpr float resonanceOhmsPerUnit = 156.25f;
constexpr float hpfCapacitor = 1e-6f;
constexpr int firstUnboostedStep = 11; // 45 Hz
constexpr float lpfOhmsPerPosition = 95.0f;
constexpr float lpfResistor = 1000.0f;
constexpr float lpfCapacitor = 3.9e-9f;

/** Index of the entry whose value times the scale is nearest to the value, the upper one on a tie.
    The value is not rounded first: 42.5 Hz lies as far from 40 Hz as from 45 Hz and takes 45 Hz.
*/
template <typename T, size_t size>
int nearestStep (const std::array<T, size>& table, double scale, double value)
{
    const auto above = std::lower_bound (table.begin(), table.end(), value,
                                         [scale] (T entry, double v) { return (double) entry * scale < v; });

    if (above == table.begin())
        return 0;

    if (above == table.end())
        return (int) size - 1;

    const auto below = above - 1;
    const auto upperIsNearer = (double) *above * scale - value <= value - (double) *below * scale;
    return (int) ((upperIsNearer ? above : below) - table.begin());
}

template <size_t size>
int32_t entryAt (const std::array<int32_t, size>& table, int step)
{
    return table[(size_t) std::clamp (step, 0, (int) size - 1)];
}
} // namespace

int hpfStepForFrequency (float hertz)
{
    return nearestStep (ParamData::hpf_HzArray, 1.0, hertz);
}

int lpfStepForFrequency (float hertz)
{
    return nearestStep (ParamData::lpf_kHzArray, 1000.0, hertz);
}

float hpfSpan (int step)
{
    return potFullScale - (float) entryAt (hpfTab, step);
}

float hpfResonanceBoost (int step)
{
    return step < firstUnboostedStep ? (float) (firstUnboostedStep - step) : 0.0f;
}

FilterCoefficients makeHighPassCoefficients (float span, float t, bool resonant)
{
    const auto r1 = hpfOhmsPerStep * span + hpfR1;
    const auto r2 = resonant ? resonanceOhmsPerUnit * t + hpfR2 : hpfOhmsPerStep * span + hpfR2;
    return { 2.0f / (r1 * hpfCapacitor), 1.0f / (r2 * r1 * hpfCapacitor * hpfCapacitor) };
}

FilterCoefficients makeHighPassCoefficientsForStep (int step, float resonance, bool resonant)
{
    const auto invertedResonance = 100.0f - std::nearbyint (resonance);
    return makeHighPassCoefficients (hpfSpan (step), invertedResonance + hpfResonanceBoost (step), resonant);
}

float lpfPosition (int step)
{
    return (float) entryAt (lpfTab, step);
}

FilterCoefficients makeLowPassCoefficients (float position)
{
    const auto r = lpfOhmsPerPosition * position + lpfResistor;
    return { 2.0f / (r * lpfCapacitor), 1.0f / (r * r * lpfCapacitor * lpfCapacitor) };
}

float highPassMagnitude (const FilterCoefficients& c, float w)
{
    const auto w2 = w * w;
    const auto d = c.b * c.b / w2 - 2.0f * c.b + w2 + c.a * c.a;
    const auto re = (w2 - c.b) / d;
    const auto im = c.a * w / d;
    return std::sqrt (re * re + im * im);
}

void multiplyByHighPass (const FilterCoefficients& c, bool steep, float* v, const float* w, int n)
{
    if (steep)
        for (int i = 0; i < n; ++i)
        {
            const auto m = highPassMagnitude (c, w[i]);
            v[i] *= m * m;
        }
    else
        for (int i = 0; i < n; ++i)
            v[i] *= highPassMagnitude (c, w[i]);
}

float lowPassMagnitude (const FilterCoefficients& c, float w)
{
    // Not the circuit's exact response: the real part subtracts a where the circuit has b. The
    // chart has always drawn the low-pass this way and its known values depend on it, so every
    // low-pass curve takes it from here.
    const auto w2 = w * w;
    const auto b2OverW2 = c.b * c.b / w2;
    const auto d = b2OverW2 - 2.0f * c.b + w2 + c.a * c.a;
    const auto re = (b2OverW2 - c.a) / d;
    const auto im = (c.a * c.b / w) / d;
    return std::sqrt (re * re + im * im);
}
