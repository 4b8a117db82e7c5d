/*
 * Formats the value boxes' numbers. integer and decimal build the digits, and the unit helpers
 * scale hertz to kilohertz where needed and append the unit text.
 */
#include "chart/ValueBoxTexts.h"

#include <cmath>

namespace ValueBoxTexts
{
juce::String integer (double x)
{
    return juce::String ((juce::int64) std::nearbyint (x));
}

juce::String decimal (float x, int decimals)
{
    const auto power = std::pow (10.0, (double) decimals);
    // For x = 3.14159f and 2 decimals, 314.159 + 0.5 truncates to 314; then 314 / 100 gives "3"
    // and 314 % 100 gives "14", so the result is "3.14".
    const auto digits = (juce::int64) std::trunc (std::abs ((double) x) * power + 0.5);
    const auto divisor = (juce::int64) power;

    auto text = juce::String (x < 0.0f ? "-" : "") + juce::String (digits / divisor);

    if (decimals > 0)
        text << "." << juce::String (digits % divisor).paddedLeft ('0', decimals);

    return text;
}

juce::String hertz (float x)
{
    return integer (x) + " Hz";
}

juce::String wholeKilohertz (float x)
{
    return integer (x / 1000.0f) + " kHz";
}

juce::String kilohertz (float x)
{
    return decimal (x / 1000.0f, 2) + " kHz";
}

juce::String highBoostBandwidth (float x, float& heldValue)
{
    // At tenths, x from about 9.95 to 10.05 gives BROAD and |x| up to about 0.05 gives SHARP,
    // since nearbyint rounds halves to even.
    const auto k = std::nearbyint (10.0 * (double) x);

    if (k == 100.0)
    {
        heldValue = 10.0f;
        return "BROAD";
    }

    if (k == 0.0)
    {
        heldValue = 0.0f;
        return "SHARP";
    }

    heldValue = x;
    return decimal (x, 1) + " BW";
}
} // namespace ValueBoxTexts
