#include "ValueTexts.h"

#include <cmath>

namespace ValueTexts
{
juce::int64 roundHalfToEven (double value) noexcept
{
    if (! std::isfinite (value))
        return 0;

    constexpr double limit = 9.0e18;
    return (juce::int64) std::nearbyint (juce::jlimit (-limit, limit, value));
}

namespace
{
juce::String wholeNumber (double value)
{
    return juce::String (roundHalfToEven (value));
}

juce::String signedDecibels (float value)
{
    return (value > 0.0f ? "+" : "") + juce::String ((double) value, 1) + " dB";
}

FloatToTextFunction twoState (const char* off, const char* on)
{
    return [off, on] (float value) { return juce::String (roundHalfToEven (value) == 0 ? off : on); };
}

juce::String channelModeText (float value)
{
    const auto mode = roundHalfToEven (value);
    return mode <= 0 ? "STEREO" : (mode == 1 ? "MS MODE" : "DUAL MONO");
}

juce::String hertzText (float value) { return wholeNumber (value) + " Hz"; }
juce::String percentText (float value) { return wholeNumber (value) + " %"; }
juce::String wholeKiloHertzText (float value) { return wholeNumber (value * 0.001f) + " kHz"; }
juce::String lpfText (float value) { return wholeNumber (value / 1000.0f) + " kHz"; }

juce::String bandwidthText (float value)
{
    if (value < 0.15f)
        return "WIDE";

    if (value > 8.5f)
        return "SHARP";

    return "Q = " + juce::String ((double) value, 1);
}

juce::String bandFrequencyKiloHertzText (float value)
{
    // the unit's display reads 5 Hz low and cuts to whole 10 Hz; single precision decides the boundaries
    const float kiloHertz = (value - 5.0f) * 0.001f;
    return juce::String ((double) kiloHertz, 2) + " kHz";
}

juce::String oneDecimal (float value) { return juce::String ((double) value, 1); }
juce::String twoDecimals (float value) { return juce::String ((double) value, 2); }

juce::String hiBoostBandwidthText (float value)
{
    const auto step = roundHalfToEven (10.0f * value);

    if (step == 100)
        return "BROAD";

    if (step == 0)
        return "SHARP";

    return oneDecimal (value);
}

bool isOneOf (int id, std::initializer_list<int> ids)
{
    return std::find (ids.begin(), ids.end(), id) != ids.end();
}
} // namespace

FloatToTextFunction getFloatToTextFunction (int id)
{
    if (id == 0) return channelModeText;
    if (id == 1 || id == 2) return twoState ("OFF", "ENGAGED");
    if (id == 3 || id == 4) return signedDecibels;
    if (isOneOf (id, { 5, 6, 11, 12, 15, 16, 23, 24, 31, 32, 39, 40, 47, 48 })) return twoState ("ON", "BYPASSED");
    if (isOneOf (id, { 7, 8, 17, 18, 25, 26, 53, 54 })) return hertzText;
    if (id == 9 || id == 10) return percentText;
    if (id == 13 || id == 14) return lpfText;
    if (isOneOf (id, { 19, 20, 27, 28, 35, 36, 43, 44 })) return signedDecibels;
    if (isOneOf (id, { 21, 22, 29, 30, 37, 38, 45, 46 })) return bandwidthText;
    if (isOneOf (id, { 33, 34, 41, 42 })) return bandFrequencyKiloHertzText;
    if (isOneOf (id, { 49, 50, 51, 52, 55, 56, 61, 62 })) return oneDecimal;
    if (id == 57 || id == 58) return hiBoostBandwidthText;
    if (isOneOf (id, { 59, 60, 63, 64 })) return wholeKiloHertzText;
    if (id == 65 || id == 66) return twoState ("12db/oct", "24db/oct");
    if (id == 67 || id == 68) return twoState ("NORMAL", "RESONANT");
    if (isOneOf (id, { 69, 74, 77, 80 })) return twoState ("UNLOCKED", "LOCKED");
    if (isOneOf (id, { 70, 71, 75, 76, 78, 79, 81, 82 })) return twoState ("OFF", "ON");
    if (isOneOf (id, { 72, 73, 83, 84 })) return twoState ("PEAK", "SHELF");
    return twoDecimals;
}

juce::String getParamSuffix (int id)
{
    if (isOneOf (id, { 3, 4, 19, 20, 27, 28, 35, 36, 43, 44 })) return "dB";
    if (id == 9 || id == 10) return "%";
    if (isOneOf (id, { 7, 8, 13, 14, 17, 18, 25, 26, 33, 34, 41, 42, 53, 54, 59, 60, 63, 64 })) return "Hz";
    if (isOneOf (id, { 21, 22, 29, 30, 37, 38, 45, 46 })) return "q";
    return {};
}
} // namespace ValueTexts
