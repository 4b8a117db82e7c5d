#pragma once

/** Coefficient sets of the parametric bands, filled once per parameter change and evaluated per
    chart column. Plain data and functions, single precision; message thread like their owners.
*/

/** Coefficients of a parametric band's bell:
    H(s) = (s^2 + a s + w0^2) / (s^2 + d s + w0^2), which reaches the gain at w0.
*/
struct BellSet
{
    float gain = 0.0f;      // dB
    float A = 1.0f;         // 10^(gain / 40)
    float frequency = 0.0f; // Hz
    float Q = 1.0f;         // the band's bandwidth value itself
    float a = 0.0f;
    float d = 0.0f;
    float w0Squared = 0.0f;
};

/** Coefficients of EQ1's low shelf: H(s) = (s^2 + a s + b) / (s^2 + c s + d); the gain far below
    the frequency, half of it at the frequency, 0 dB far above.
*/
struct LowShelfSet
{
    float gain = 0.0f;
    float A = 1.0f;
    float frequency = 0.0f;
    float Q = 0.707f;
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
};

/** Coefficients of EQ4's high shelf: H(s) = p (p s^2 + q s + r) / (s^2 + q s + p r); 0 dB far
    below the frequency, half the gain at it, the gain far above.
*/
struct HighShelfSet
{
    float gain = 0.0f;
    float A = 1.0f;
    float frequency = 0.0f;
    float Q = 0.707f;
    float p = 1.0f;
    float q = 0.0f;
    float r = 0.0f;
};

/** Fills a bell set from a frequency in hertz, a gain in dB and the band's bandwidth value as Q. */
void setParametricValues (BellSet& set, float frequency, float gain, float q);

/** Fills a low-shelf set (Q 0.707) from a frequency in hertz and a gain in dB. */
void setLoShelfValues (LowShelfSet& set, float frequency, float gain);

/** Fills a high-shelf set (Q 0.707) from a frequency in hertz and a gain in dB. */
void setHiShelfValues (HighShelfSet& set, float frequency, float gain);

/** |H(jw)| of each set at an angular frequency in rad/s, single precision. */
float bellMagnitude (const BellSet& set, float w);
float lowShelfMagnitude (const LowShelfSet& set, float w);
float highShelfMagnitude (const HighShelfSet& set, float w);
