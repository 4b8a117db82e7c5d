/*
 * Maps each automatable parameter id to a function that turns its real value into display text,
 * and gives the unit suffix that typed values are read in. getFloatToTextFunction tests the id
 * against groups of controls in a fixed order, matching either channel through isControlOf, and
 * returns the first matching formatter, falling back to two decimals. Formatters that show whole
 * numbers or choose among named states go through roundHalfToEven, so a value exactly between two
 * steps lands on the even one.
 */
#include "ValueTexts.h"

#include "ParamIds.h"

#include <algorithm>

#include <cmath>

namespace ValueTexts
{
juce::int64 roundHalfToEven (double value) noexcept
{
    if (! std::isfinite (value))
        return 0;

    // Clamping to ±9e18 keeps the value inside the int64 range, so the cast stays defined for huge
    // inputs.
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
    // Only positive values get a sign added, since negatives carry their own minus and zero gets
    // none: 3 gives "+3.0 dB" and -2.5 gives "-2.5 dB".
    return (value > 0.0f ? "+" : "") + juce::String ((double) value, 1) + " dB";
}

FloatToTextFunction twoState (const char* off, const char* on)
{
    // Any value that rounds to zero shows the off text and every other value shows the on text:
    // 0.4 gives off, while 0.6 and -1 give on.
    return [off, on] (float value) { return juce::String (roundHalfToEven (value) == 0 ? off : on); };
}

juce::String channelModeText (float value)
{
    // Values that round to 0 or less read STEREO, 1 reads MS MODE and 2 or more reads DUAL MONO,
    // so 1.4 shows "MS MODE".
    const auto mode = roundHalfToEven (value);
    return mode <= 0 ? "STEREO" : (mode == 1 ? "MS MODE" : "DUAL MONO");
}

juce::String hertzText (float value) { return wholeNumber (value) + " Hz"; }
juce::String percentText (float value) { return wholeNumber (value) + " %"; }
juce::String wholeKiloHertzText (float value) { return wholeNumber (value * 0.001f) + " kHz"; }
// Both kilohertz texts round to whole kHz with halves to even: 12500 becomes 12.5 here and is
// shown as "12 kHz".
juce::String lpfText (float value) { return wholeNumber (value / 1000.0f) + " kHz"; }

juce::String bandwidthText (float value)
{
    // Values below 0.15 read WIDE and values above 8.5 read SHARP; 2.34, which lies in between,
    // gives "Q = 2.3".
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
    // With the 5 Hz offset, 2005 is shown as "2.00 kHz".
    return juce::String ((double) kiloHertz, 2) + " kHz";
}

juce::String oneDecimal (float value) { return juce::String ((double) value, 1); }
juce::String twoDecimals (float value) { return juce::String ((double) value, 2); }

juce::String hiBoostBandwidthText (float value)
{
    // The value is scaled by ten so that both ends are whole steps: 9.96 gives step 100 ("BROAD"),
    // 0.04 gives step 0 ("SHARP"), and 4.2 is shown as "4.2".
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

/** True when id is one of these controls, named by their left ids, on either channel. */
bool isControlOf (int id, std::initializer_list<int> leftIds)
{
    return std::any_of (leftIds.begin(), leftIds.end(),
                        [id] (int left) { return id == left || id == ParamIds::onChannel (left, 1); });
}
} // namespace

FloatToTextFunction getFloatToTextFunction (int id)
{
    using namespace ParamIds;

    // The checks run in order and the first match wins; eqMode is matched only as itself, not on
    // the other channel.
    if (id == eqMode) return channelModeText;
    if (isControlOf (id, { engageL })) return twoState ("OFF", "ENGAGED");
    if (isControlOf (id, { outLevelL })) return signedDecibels;
    if (isControlOf (id, { hpfBypassL, lpfBypassL, eq1BypassL, eq2BypassL, eq3BypassL, eq4BypassL, pulBypassL }))
        return twoState ("ON", "BYPASSED");
    if (isControlOf (id, { hpfFrequencyL, eq1FrequencyL, eq2FrequencyL, pulLoFrequencyL })) return hertzText;
    if (isControlOf (id, { hpfResonanceL })) return percentText;
    if (isControlOf (id, { lpfFrequencyL })) return lpfText;
    if (isControlOf (id, { eq1GainL, eq2GainL, eq3GainL, eq4GainL })) return signedDecibels;
    if (isControlOf (id, { eq1BandwidthL, eq2BandwidthL, eq3BandwidthL, eq4BandwidthL })) return bandwidthText;
    if (isControlOf (id, { eq3FrequencyL, eq4FrequencyL })) return bandFrequencyKiloHertzText;
    if (isControlOf (id, { pulLoBoostL, pulLoCutL, pulHiBoostL, pulHiCutL })) return oneDecimal;
    if (isControlOf (id, { pulHiBoostBandwidthL })) return hiBoostBandwidthText;
    if (isControlOf (id, { pulHiBoostFrequencyL, pulHiCutFrequencyL })) return wholeKiloHertzText;
    if (isControlOf (id, { hpfSlopeL })) return twoState ("12db/oct", "24db/oct");
    if (isControlOf (id, { hpfResonantEnableL })) return twoState ("NORMAL", "RESONANT");
    // The locks are matched by their exact ids through isOneOf, so no channel-1 counterpart of
    // them is looked up.
    if (isOneOf (id, { eq1Lock, eq2Lock, eq3Lock, eq4Lock })) return twoState ("UNLOCKED", "LOCKED");
    if (isControlOf (id, { eq1AutoQL, eq2AutoQL, eq3AutoQL, eq4AutoQL })) return twoState ("OFF", "ON");
    if (isControlOf (id, { eq1ShelfEnableL, eq4ShelfEnableL })) return twoState ("PEAK", "SHELF");
    // Any id that no group names, unknown ones included, is shown with two decimals.
    return twoDecimals;
}

juce::String getParamSuffix (int id)
{
    using namespace ParamIds;

    if (isControlOf (id, { outLevelL, eq1GainL, eq2GainL, eq3GainL, eq4GainL })) return "dB";
    if (isControlOf (id, { hpfResonanceL })) return "%";
    if (isControlOf (id, { hpfFrequencyL, lpfFrequencyL, eq1FrequencyL, eq2FrequencyL, eq3FrequencyL, eq4FrequencyL,
                           pulLoFrequencyL, pulHiBoostFrequencyL, pulHiCutFrequencyL }))
        return "Hz";
    if (isControlOf (id, { eq1BandwidthL, eq2BandwidthL, eq3BandwidthL, eq4BandwidthL })) return "q";
    // Ids not listed above, such as the bypass and mode switches, read typed values with no
    // suffix.
    return {};
}
} // namespace ValueTexts
