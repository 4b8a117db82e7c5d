#include "graph/FilterCircuits.h"

#include <algorithm>
#include <cmath>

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

template <size_t size>
int32_t entryAt (const std::array<int32_t, size>& table, int step)
{
    return table[(size_t) std::clamp (step, 0, (int) size - 1)];
}
} // namespace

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
