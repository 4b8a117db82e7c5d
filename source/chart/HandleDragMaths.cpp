/*
 * Turns pointer positions on the chart into frequencies and levels, levels in dB into
 * passive-section knob positions, and wheel deltas into new bandwidths and range values. Each
 * function is standalone and keeps no state; the knob functions invert the section responses
 * either in closed form (high boost, high cut) or with two fifth-order fits split at a level (low
 * boost, low cut).
 */
#include "HandleDragMaths.h"

#include <cmath>

namespace HandleDragMaths
{
namespace
{
    /** c5 x^5 + ... + c0: the powers in float as the fits were made, the sum in double. */
    double fifthOrder (float x, const double (&c)[6])
    {
        const float x2 = x * x, x3 = x2 * x, x4 = x3 * x, x5 = x4 * x;
        return c[5] * (double) x5 + c[4] * (double) x4 + c[3] * (double) x3 + c[2] * (double) x2
               + c[1] * (double) x + c[0];
    }
} // namespace

double frequencyForX (double x, double width, double fmin, double fmax)
{
    const auto lo = std::log10 (fmin);
    const auto hi = std::log10 (fmax);
    // The axis is linear in log10(f), so the midpoint is the geometric mean: with fmin 20, fmax
    // 20000 and x = width / 2 the exponent is 1.301 + 3 × 0.5 = 2.801, about 632 Hz.
    return std::pow (10.0, lo + (hi - lo) * x / width);
}

double levelForY (double y, double height, double gmin, double gmax)
{
    // y = 0 gives gmax and y = height gives gmin; with gmin -20, gmax 20 and y = height / 4 the
    // result is 20 - 40 × 0.25 = 10.
    return gmax - (gmax - gmin) * (y / height);
}

float highBoostKnob (float levelDb, float bandwidth)
{
    const float b = (bandwidth * 167.0f / 10.0f) * 78.0f + 1.0f;
    const float t = std::pow (10.0f, (levelDb - 41.958f) / 20.0f);
    const auto a = (float) (175.0 / (double) t - 1925.0 - 20002.0);
    const float d = ((b + 100.0f) * -4.0f + a) * a;

    // Written as a negated >= so that a NaN discriminant also returns 0 rather than reaching sqrt.
    if (! (d >= 0.0f))
        return 0.0f;

    // The root taken is the one with minus the square root; a negative one means the level is out
    // of reach.
    const float p = ((a - std::sqrt (d)) * -0.5f - 1.0f) / 78.0f;

    if (p < 0.0f)
        return 0.0f;

    // p is on a 0..255 scale and is mapped to 0..10, so p = 127.5 gives 5.
    return juce::jmin (p, 255.0f) * 10.0f / 255.0f;
}

float highCutKnob (float levelDb)
{
    // At exactly -0.1 dB the logarithmic branch is used; above it the linear one, so -0.05 dB
    // gives 0.319.
    if (levelDb <= -0.1f)
        return 10.7845f * std::log10 ((float) ((2.24253 - (double) levelDb) * 0.486281));

    return (float) (-6.38 * (double) levelDb);
}

float lowBoostKnob (float levelDb)
{
    static constexpr double low[6] = { -0.0659709, 2.77105, 0.197506, 0.018768, -0.00231583, 0.000270344 };
    static constexpr double high[6] = { -4967.06, 2041.49, -330.733, 26.7611, -1.08019, 0.0174244 };
    // At exactly 10.495 dB the low fit is used; the fit yields ten times the knob position, hence
    // the 0.1.
    return (float) (0.1 * fifthOrder (levelDb, levelDb <= 10.495f ? low : high));
}

float lowCutKnob (float levelDb)
{
    static constexpr double shallow[6] = { 0.153589, 3.39323, 0.276758, -0.00760372, 0.00198664, -5.22798e-05 };
    static constexpr double deep[6] = { 1121.87, -385.29, 55.5949, -3.94324, 0.138451, -0.00192271 };
    // The fits take the cut depth as a positive number; at exactly -10.822 dB the shallow fit is
    // used.
    return (float) (0.1 * fifthOrder (-levelDb, levelDb >= -10.822f ? shallow : deep));
}

float bandwidthAfterWheel (float bandwidth, float delta)
{
    const float b = juce::jlimit (0.1f, 10.0f, bandwidth);
    const auto d = (float) ((double) delta * 0.15);
    // This reduces to b × 10^(2d), with d = 0.15 × delta: b = 1 and delta = 1 give 10^0.3, about
    // 1.995.
    const float target = std::pow (10.0f, 2.0f * (0.5f * std::log10 (10.0f * b) + d)) / 10.0f;
    const float step = juce::jmax (std::abs (target - b), 0.01f);
    // The direction comes from the sign of delta and the size from the step, so a negative delta
    // subtracts the same kind of distance.
    return juce::jlimit (0.1f, 10.0f, delta > 0.0f ? b + step : b - step);
}

float rangeValueAfterWheel (const juce::NormalisableRange<double>& range, float current, float delta)
{
    // With a linear range 0..10, current 5 and delta 0.1: n = 0.5, t = 0.515, v = 5.15 and the
    // step is 0.15, giving 5.15. A delta of 0.01 gives v = 5.015, but the step is raised to 0.1,
    // giving 5.1.
    const auto n = (float) juce::jlimit (0.0, 1.0, range.convertTo0to1 ((double) current));
    const auto t = juce::jlimit (0.0f, 1.0f, n + (float) ((double) delta * 0.15));
    const auto v = (float) range.convertFrom0to1 ((double) t);
    const auto step = (double) juce::jmax (std::abs (v - current), 0.1f);
    return (float) (delta < 0.0f ? (double) current - step : (double) current + step);
}
} // namespace HandleDragMaths
