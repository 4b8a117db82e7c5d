#pragma once

#include <juce_core/juce_core.h>

/** How the value boxes write numbers. These texts are the chart's own and differ on purpose from
    the host's texts of the same parameters. Pure functions, any thread.
*/
namespace ValueBoxTexts
{
/** x rounded to the nearest integer (halves to even), with a minus sign when negative. */
juce::String integer (double x);

/** x with exactly `decimals` digits after the point: the digits of trunc(|x| 10^d + 0.5), worked
    out in double on the float given, with a minus sign whenever x is negative (-0.04 gives "-0.0").
*/
juce::String decimal (float x, int decimals);

/** integer(x) + " Hz". */
juce::String hertz (float x);

/** integer(x / 1000) + " kHz", the quotient in float. */
juce::String wholeKilohertz (float x);

/** decimal(x / 1000, 2) + " kHz", the quotient in float. */
juce::String kilohertz (float x);

/** The high-boost bandwidth: "SHARP" at 0, "BROAD" at 10 (by integer(10 x)), else decimal(x, 1)
    + " BW". heldValue receives the value the field carries on from: 0, 10 or x.
*/
juce::String highBoostBandwidth (float x, float& heldValue);
} // namespace ValueBoxTexts
