#pragma once

#include <array>
#include <cstdint>

/** The unit's high-pass and low-pass sections as second-order circuits whose two coefficients
    follow from resistances set by a digital potentiometer (positions 0..512), one position per
    frequency step. Plain functions of single-precision floats; message thread like their callers.
*/

/** Potentiometer position of each high-pass step (10 .. 240 Hz). */
constexpr std::array<int32_t, 39> hpfTab { 1,   118, 200, 260, 315, 337, 362, 378, 393, 406,
                                           417, 429, 438, 447, 454, 460, 464, 469, 472, 475,
                                           478, 481, 484, 486, 488, 489, 491, 494, 496, 499,
                                           501, 502, 504, 505, 506, 507, 508, 509, 510 };

/** Potentiometer position of each low-pass step (2 .. 38 kHz). */
constexpr std::array<int32_t, 31> lpfTab { 145, 100, 73, 59, 49, 43, 37, 33, 29, 27, 24,
                                           22,  20,  18, 17, 16, 14, 13, 12, 11, 10, 9,
                                           8,   7,   6,  5,  4,  3,  2,  1,  0 };

/** The high-pass step (index of ParamData::hpf_HzArray) nearest to a frequency in hertz, the upper
    step on a tie; frequencies beyond the table give its first or last step.
*/
int hpfStepForFrequency (float hertz);

/** The low-pass step (index of ParamData::lpf_kHzArray) nearest to a frequency in hertz, as above. */
int lpfStepForFrequency (float hertz);

/** a and b of H(s) = s^2 / (s^2 + a s + b) (high-pass) or of the low-pass expression. */
struct FilterCoefficients
{
    float a = 0.0f;
    float b = 0.0f;
};

/** 512 minus the step's potentiometer position; the step is held to the table. */
float hpfSpan (int step);

/** What the steps below 45 Hz add to T: 11 - step. */
float hpfResonanceBoost (int step);

/** From the span, T (the inverted resonance plus the boost) and the resonant switch. */
FilterCoefficients makeHighPassCoefficients (float span, float t, bool resonant);

/** From the step, the resonance (0..100 %, rounded to a whole percent) and the resonant switch. */
FilterCoefficients makeHighPassCoefficientsForStep (int step, float resonance, bool resonant);

/** From the low-pass potentiometer position. */
FilterCoefficients makeLowPassCoefficients (float position);

/** The low-pass potentiometer position of a step; the step is held to the table. */
float lpfPosition (int step);

/** |H(jw)| of the high-pass at an angular frequency in rad/s (12 dB per octave; square it for 24). */
float highPassMagnitude (const FilterCoefficients& c, float w);

/** Multiplies n magnitudes by the high-pass's at n angular frequencies, squared for the steep (24 dB per octave)
    slope. */
void multiplyByHighPass (const FilterCoefficients& c, bool steep, float* magnitudes, const float* omega, int n);

/** |H(jw)| of the low-pass as the unit's display has always drawn it: flatter than the circuit
    below the corner and about 18 dB per octave far above it.
*/
float lowPassMagnitude (const FilterCoefficients& c, float w);
