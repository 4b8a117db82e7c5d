/*
 * Maps the passive section's knob and switch values onto component values of its circuit model.
 * Each setter stores its input (clamped for knobs), derives a resistance, capacitance or
 * inductance through a linear scaling, the pot taper or a fitted curve, and hands it to
 * setPultecVal, which recomputes the compounds above it. The constructor builds the network first,
 * so every setter works on a built model.
 */
#include "graph/PultecStructCPP.h"

#include <algorithm>
#include <cmath>

namespace
{
// Indices into the model's elements of the components these setters drive.
enum Component
{
    hiBoostInputPot = 0,
    hiBoostResonantPot = 1,
    hiBoostCapacitor = 2,
    hiBoostInductor = 3,
    hiBoostBandwidthResistor = 4,
    hiCutSeriesPot = 6,
    hiCutShuntPot = 7,
    hiCutCapacitor = 9,
    loCutPot = 10,
    loCutCapacitor = 11,
    loBoostCapacitor = 13,
    loBoostPot = 14
};

/** x = 10 times a gain, cut or bandwidth value, the value held to the knob's 0..10. */
float knobPosition (float value)
{
    // For example 5 gives 50, 12 gives 100 and -1 gives 0.
    return 10.0f * std::clamp (value, 0.0f, 10.0f);
}

/** Curve fits of the two low-frequency capacitors over the switch positions: below and above 30 Hz. */
struct LoFrequencyFit
{
    float a1, b1, c1, a2, b2, c2;
};

constexpr LoFrequencyFit lowSwitchFit { 72.4946f, 38.0692f, 8.70084f, 89.4578f, 42.0074f, 13.9736f };
constexpr LoFrequencyFit highSwitchFit { 108.519f, 64.3284f, 5.15148f, 112.782f, 56.2154f, 10.312f };

/** The high-boost inductor in henries for a resonance frequency in hertz: a fit of the inductor's
    switch positions, with a second fit for the top of the range.
*/
double hiBoostInductance (float hertz)
{
    const double f = hertz;
    const double f2 = (float) (hertz * hertz);
    const double f3 = f2 * f;
    const double f4 = f2 * f2;
    const double f5 = f4 * f;

    // The first fit serves up to 16 kHz and the second above it; the result is scaled down by 100
    // on return.
    const auto l = hertz <= 16000.0f
                     ? 5.1727e-15 * f4 - 6.411e-20 * f5 - 1.5721e-10 * f3 + 2.22931e-6 * f2 - 0.0148656 * f + 46.625
                     : -9.866e-8 * f2 + 1.59e-12 * f3 + 0.00162904 * f;

    return l / 100.0;
}
} // namespace

float pultecPotTaper (float x)
{
    // Up to 79 the taper is the identity, so x = 50 stays 50.
    if (x <= 79.0f)
        return x;

    const auto x2 = x * x;
    const auto x3 = x2 * x;
    const auto x4 = x3 * x;
    const auto x5 = x4 * x;

    return (float) (1.8858e-5 * x5 - 0.00841666 * x4 + 1.50421 * x3 - 134.337 * x2 + 5993.2 * x - 106818.0);
}

PultecStructCPP::PultecStructCPP()
{
    initializePultec (model);
}

void PultecStructCPP::setLoBoostGain (const float& value)
{
    loBoost = knobPosition (value);
    // x = 0 gives 1 ohm and x = 50 gives 3901 ohms; the added 1 means the resistance never goes
    // below 1 ohm.
    setPultecVal (model.elements[loBoostPot], 78.0f * pultecPotTaper (loBoost) + 1.0f);
}

void PultecStructCPP::setLoCutGain (const float& value)
{
    loCut = knobPosition (value);
    setPultecVal (model.elements[loCutPot], 780.0f * pultecPotTaper (loCut) + 1.0f);
}

void PultecStructCPP::setLoFreq (const float& hertz)
{
    loFreq = hertz;
    // 20 Hz takes the low fit: the cut capacitor comes to (10^(52.49 / 38.07) + 8.70) / 1e9, about
    // 32.6 nF.
    const auto& fit = hertz <= 30.0f ? lowSwitchFit : highSwitchFit;

    setPultecVal (model.elements[loCutCapacitor], (std::pow (10.0f, (fit.a1 - hertz) / fit.b1) + fit.c1) / 1e9f);
    setPultecVal (model.elements[loBoostCapacitor], (std::pow (10.0f, (fit.a2 - hertz) / fit.b2) + fit.c2) / 1e8f);
}

void PultecStructCPP::setHiBoostGain (const float& value)
{
    hiBoost = knobPosition (value);
    // The two pot parts always sum to 20002 ohms: x = 0 gives 1 and 20001, x = 100 gives 19891 and
    // 111.
    const auto resonantPart = 198.9f * hiBoost + 1.0f;

    setPultecVal (model.elements[hiBoostInputPot], 20002.0f - resonantPart);
    setPultecVal (model.elements[hiBoostResonantPot], resonantPart);
}

void PultecStructCPP::setHiBoostBandwidth (const float& value)
{
    hiBoostBandwidth = knobPosition (value);
    // Ranges from 1 ohm at x = 0 to 13027 ohms at x = 100.
    setPultecVal (model.elements[hiBoostBandwidthResistor], 130.26f * hiBoostBandwidth + 1.0f);
}

void PultecStructCPP::setHiBoostFreq (const float& hertz)
{
    hiBoostFreq = hertz;
    const double capacitance = (std::pow (10.0, (12171.630662138487 - hertz) / 8000.0) + 0.9894936023826073) / 1e9;

    // The capacitor and the inductor are set one after the other, each recomputing the compounds
    // above it.
    setPultecVal (model.elements[hiBoostCapacitor], (float) capacitance);
    setPultecVal (model.elements[hiBoostInductor], (float) hiBoostInductance (hertz));
}

void PultecStructCPP::setHiCutGain (const float& value)
{
    hiCut = knobPosition (value);
    // x = 0 puts 2107 ohms in series and 1 in shunt, x = 100 the reverse; the two always sum to
    // 2108.
    const auto seriesPart = ((hiCut / 100.0f) * -27.0f + 27.0f) * 78.0f + 1.0f;

    setPultecVal (model.elements[hiCutSeriesPot], seriesPart);
    setPultecVal (model.elements[hiCutShuntPot], 2108.0f - seriesPart);
}

void PultecStructCPP::setHiCutFreq (const float& hertz)
{
    // The field keeps the requested frequency, so 25 kHz stays 25000 here while the capacitor is
    // computed for 20 kHz.
    hiCutFreq = hertz;

    // The capacitor fit holds only over the switch's 5 to 20 kHz.
    const double limited = std::clamp (hertz, 5000.0f, 20000.0f);
    const double capacitance = (std::pow (10.0, (50078.4 - limited) / 11519.4) + 2175.58) / 1e11;

    setPultecVal (model.elements[hiCutCapacitor], (float) capacitance);
}
