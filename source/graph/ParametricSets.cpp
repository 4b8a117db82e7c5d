/*
 * Turns a band's frequency, gain and Q into the coefficients of an analog bell, low shelf or high
 * shelf, and evaluates each one's |H(jw)|. Each fill function stores the shared values through
 * setCommonValues and derives its shape's terms from A and w0. The magnitude functions read only
 * those derived terms, so a set must be filled before it is evaluated.
 */
#include "graph/ParametricSets.h"

#include <cmath>

namespace
{
constexpr float twoPi = 6.2831855f;
constexpr float shelfQ = 0.707f;

float amplitudeFromGain (float gain)
{
    // A is the square root of the linear gain: 12 dB gives A ≈ 1.995, and A² ≈ 3.98 = 10^(12/20).
    return std::pow (10.0f, gain / 40.0f);
}

/** Fills what every set holds and returns w0. */
template <typename Set>
float setCommonValues (Set& set, float frequency, float gain, float q)
{
    set.gain = gain;
    set.A = amplitudeFromGain (gain);
    set.frequency = frequency;
    set.Q = q;
    return twoPi * frequency;
}

/** |(nRe + j nIm) / (dRe + j dIm)| */
float modulusOfRatio (float nRe, float nIm, float dRe, float dIm)
{
    return std::sqrt ((nRe * nRe + nIm * nIm) / (dRe * dRe + dIm * dIm));
}
} // namespace

void setParametricValues (BellSet& set, float frequency, float gain, float q)
{
    const auto w0 = setCommonValues (set, frequency, gain, q);
    // The ratio a/d is A², the full gain at w0; at 0 dB, A is 1, a equals d and the bell is flat.
    set.a = set.A * w0 / q;
    set.d = w0 / (set.A * q);
    set.w0Squared = w0 * w0;
}

void setLoShelfValues (LowShelfSet& set, float frequency, float gain)
{
    const auto w0 = setCommonValues (set, frequency, gain, shelfQ);
    set.a = std::sqrt (set.A) * w0 / shelfQ;
    set.b = set.A * w0 * w0;
    set.c = w0 / (shelfQ * std::sqrt (set.A));
    set.d = w0 * w0 / set.A;
}

void setHiShelfValues (HighShelfSet& set, float frequency, float gain)
{
    const auto w0 = setCommonValues (set, frequency, gain, shelfQ);
    set.p = set.A;
    set.q = std::sqrt (set.A) * w0 / shelfQ;
    set.r = w0 * w0;
}

float bellMagnitude (const BellSet& set, float w)
{
    // Dividing numerator and denominator by jw leaves (x + ja) / (x + jd) with x = w0^2 / w - w.
    const auto x = set.w0Squared / w - w;
    const auto x2 = x * x;
    const auto denominator = x2 + set.d * set.d;
    // At w = w0, x is 0, so re is a/d = A² and im is 0; far from w0, x² dominates and the ratio
    // tends to 1.
    const auto re = (x2 + set.a * set.d) / denominator;
    const auto im = (set.a - set.d) * x / denominator;
    return std::sqrt (re * re + im * im);
}

float lowShelfMagnitude (const LowShelfSet& set, float w)
{
    const auto w2 = w * w;
    // At w = 0 this is b/d = A², the full gain; far above w0 both sides tend to -w², so the ratio
    // tends to 1.
    return modulusOfRatio (set.b - w2, set.a * w, set.d - w2, set.c * w);
}

float highShelfMagnitude (const HighShelfSet& set, float w)
{
    const auto w2 = w * w;
    // At w = 0 this is p·r/(p·r) = 1; far above, p·(p w²)/w² = p² = A².
    return set.p * modulusOfRatio (set.r - set.p * w2, set.q * w, set.p * set.r - w2, set.q * w);
}
