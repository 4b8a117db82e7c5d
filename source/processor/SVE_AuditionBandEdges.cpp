/*
 * Converts the two band kinds the chart draws into low and high edge frequencies. Parametric bands
 * are widened symmetrically on the chart's log axis; the high boost is widened linearly in Hz.
 */
#include "SVE_AuditionBandEdges.h"

#include <algorithm>
#include <cmath>

namespace
{
// The chart's frequency axis: log10 (9 Hz) at 0, log10 (50 kHz) at 100.
constexpr float axisOrigin = 0.9542425f;
constexpr float axisDecades = 3.7447274f;

float axisPosition (float hz) noexcept
{
    return (std::log10 (hz) - axisOrigin) * 100.0f / axisDecades;
}

float frequencyAt (float position) noexcept
{
    return std::pow (10.0f, position * axisDecades / 100.0f + axisOrigin);
}
} // namespace

SVE_AuditionBandEdges SVE_AuditionBandEdges::ofParametricBand (float frequency, float q) noexcept
{
    const auto x = q < 0.1f ? 1.0f : std::min (q, 10.0f) * 10.0f;
    // Q is clamped first, so x runs 1..100: Q 1 gives x 10 and a half width of (0.5 × 1.925 +
    // 0.175) × 12.5 = 14.22 axis units. Q under 0.1 gives 26.25, and Q 10 or more gives 2.19.
    const auto halfWidth = ((std::log10 (x) * -0.5f + 1.0f) * 1.925f + 0.175f) * 12.5f;
    const auto centre = axisPosition (frequency);

    return { frequencyAt (centre - halfWidth), frequencyAt (centre + halfWidth) };
}

SVE_AuditionBandEdges SVE_AuditionBandEdges::ofHighBoost (float frequency, float bandwidth) noexcept
{
    const auto k = bandwidth / 10.0f * 7.5f / 10.0f;
    const auto c = 0.5345455f * frequency + 32.727264f;
    // width is c × (1 + bandwidth × 0.075), so a bandwidth of 0 gives width c; the low edge lies
    // width / 1.35 below frequency and the high edge 1.75 × width above it.
    const auto width = k * c + c;

    return { frequency + width / -1.35f, frequency + 1.75f * width };
}
