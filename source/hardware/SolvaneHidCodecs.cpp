/*
 * Turns each parameter id into the conversions between the integers in the unit's reports and the
 * model's values, and into a writer that puts a value into its report field. Automatable ids use a
 * step table scaled to the model's unit, a fixed formula, or a one-bit switch. Non-automatable
 * settings map to vars and to fields of the main or settings frame, and meters decode to decibels.
 * Each getter builds the mapping for one id and hands back a single lambda. Ids with no mapping
 * get lambdas that return -1 or an empty var, or that write nothing.
 */
#include "SolvaneHidCodecs.h"
#include "HidMainFrame.h"
#include "HidSettingsFrame.h"

#include <params/ParamData.h>

namespace
{
using Codecs = SolvaneHidCodecs;

/** How a table's entries relate to the real value: entry x 1, entry / 10, entry x 1000. */
enum class Scale
{
    units,
    tenths,
    thousands
};

// Products and quotients in single precision, as the unit's firmware expects them.
float toValue (int entry, Scale scale) noexcept
{
    switch (scale)
    {
        case Scale::tenths:    return (float) entry / 10.0f;
        case Scale::thousands: return (float) entry * 1000.0f;
        case Scale::units:     break;
    }

    return (float) entry;
}

// The inverse of toValue, rounded by Codecs::round. Tenths: 3.5 gives 35. Thousands: 20000 gives
// 20.
int toTableUnits (float value, Scale scale) noexcept
{
    switch (scale)
    {
        case Scale::tenths:    return Codecs::round (value * 10.0f);
        case Scale::thousands: return Codecs::round (value / 1000.0f);
        case Scale::units:     break;
    }

    return Codecs::round (value);
}

// Both directions of an id come from one switch, so they cannot drift apart.
struct AutomatableCodec
{
    Codecs::IntToFloat toValue;
    Codecs::FloatToInt toDevice;
};

// The lambdas capture the table by reference. Codecs::entry reads the table at the device integer,
// and Codecs::step turns the value's table units back into a device integer.
template <size_t N>
AutomatableCodec stepCodec (const std::array<int, N>& table, Scale scale)
{
    return { [&table, scale] (int n) { return toValue (Codecs::entry (table, n), scale); },
             [&table, scale] (float v) { return Codecs::step (table, toTableUnits (v, scale)); } };
}

// Any nonzero device bit reads as 1.0. Writing gives the field's mask rather than 1, so with mask
// 0x04 an "on" value becomes 4.
AutomatableCodec switchCodec (juce::uint8 mask)
{
    return { [] (int n) { return n != 0 ? 1.0f : 0.0f; },
             [mask] (float v) { return Codecs::round (v) != 0 ? (int) mask : 0; } };
}

AutomatableCodec automatableCodec (int id)
{
    using namespace ParamData;
    using namespace ParamIds;

    switch (id)
    {
        case eqMode: // EQ MODE: the unit's 1 is dual mono and 2 mid/side, the model's the other way round
            // Device values other than 1 and 2 read as 0, and model values other than 1 and 2
            // write 0.
            return { [] (int n) { return n == 1 ? 2.0f : (n == 2 ? 1.0f : 0.0f); },
                     [] (float v)
                     {
                         const auto mode = Codecs::round (v);
                         return mode == 1 ? 2 : (mode == 2 ? 1 : 0);
                     } };

        case outLevelL: case outLevelR: return stepCodec (outputLvlArray, Scale::tenths);
        case hpfFrequencyL: case hpfFrequencyR: return stepCodec (hpf_HzArray, Scale::units);
        case lpfFrequencyL: case lpfFrequencyR: return stepCodec (lpf_kHzArray, Scale::thousands);
        case eq1FrequencyL: case eq1FrequencyR: return stepCodec (eq1_HzArray, Scale::units);
        case eq2FrequencyL: case eq2FrequencyR: return stepCodec (eq2_HzArray, Scale::units);
        case eq3FrequencyL: case eq3FrequencyR: return stepCodec (eq3_HzArray, Scale::units);
        case eq4FrequencyL: case eq4FrequencyR: return stepCodec (eq4_HzArray, Scale::units);
        case pulLoFrequencyL: case pulLoFrequencyR: return stepCodec (pulltec_LoFreqArray, Scale::units);
        case pulHiBoostBandwidthL: case pulHiBoostBandwidthR: return stepCodec (pulltec_HiBQArray, Scale::tenths);
        case pulHiBoostFrequencyL: case pulHiBoostFrequencyR: return stepCodec (pulltec_HiBoostFreqArray, Scale::units);
        case pulHiCutFrequencyL: case pulHiCutFrequencyR: return stepCodec (pulltec_HiCutFreqArray, Scale::units);

        case eq1GainL: case eq1GainR: case eq2GainL: case eq2GainR:
        case eq3GainL: case eq3GainR: case eq4GainL: case eq4GainR:
            return stepCodec (eq_GainArray, Scale::tenths);

        case eq1BandwidthL: case eq1BandwidthR: case eq2BandwidthL: case eq2BandwidthR:
        case eq3BandwidthL: case eq3BandwidthR: case eq4BandwidthL: case eq4BandwidthR:
            return stepCodec (eq_QArray, Scale::tenths);

        case hpfResonanceL: case hpfResonanceR: // resonance in percent, biased by 155 on the unit
            // Device 200 reads as 45 percent, and 45 writes back as 200.
            return { [] (int n) { return (float) (n - 155); },
                     [] (float v) { return Codecs::round (v + 155.0f); } };

        case pulLoBoostL: case pulLoBoostR: case pulLoCutL: case pulLoCutR: // knob positions in tenths
        case pulHiBoostL: case pulHiBoostR:
            // Both directions clamp. Device 120 reads as 10.0, and 7.3 writes 73.
            return { [] (int n) { return juce::jlimit (0.0f, 10.0f, (float) n / 10.0f); },
                     [] (float v) { return juce::jlimit (0, 100, Codecs::round (v * 10.0f)); } };

        case pulHiCutL: case pulHiCutR: // high cut: 228 plus the knob position times 2.7
            // Device 228 reads as 0 and device 255 as 10.0. Writing 10.0 gives 27 + 228 = 255, and
            // the result is clamped to 228..255.
            return { [] (int n) { return juce::jlimit (0.0f, 10.0f, (float) Codecs::round ((float) (n - 228) / 0.27f) / 10.0f); },
                     [] (float v) { return juce::jlimit (228, 255, Codecs::round (v * 2.7f + 228.0f)); } };

        default:
            break;
    }

    // An id not matched above that has a settings-frame field narrower than a byte is an on/off
    // switch. A whole-byte field falls through to the -1 codec.
    const auto field = HidSettingsFrame::fieldForParam (id);

    if (field.isValid() && ! field.isWholeByte())
        return switchCodec (field.mask);

    // SNAPSHOT, and anything outside the ids, never reaches a report.
    return { [] (int) { return -1.0f; }, [] (float) { return -1; } };
}

Codecs::FrameWriter fieldWriter (HidFrameField field)
{
    // An invalid field yields a writer that does nothing, so callers can call any writer without
    // checking it.
    if (! field.isValid())
        return [] (char*, int) {};

    return [field] (char* report, int value) { field.write (reinterpret_cast<juce::uint8*> (report), value); };
}

bool isMeter (int id)
{
    // Meter ids are treated as one contiguous range from inLvlPeakL to outLvlRmsPhR.
    return id >= ParamData::inLvlPeakL && id <= ParamData::outLvlRmsPhR;
}
} // namespace

//==============================================================================
SolvaneHidCodecs::IntToFloat SolvaneHidCodecs::getLambdaHidIntToFloat (int id)
{
    // The full codec is built and only its device-to-value half is kept. getLambdaHidFloatToInt
    // keeps the other half.
    return automatableCodec (id).toValue;
}

SolvaneHidCodecs::FloatToInt SolvaneHidCodecs::getLambdaHidFloatToInt (int id)
{
    return automatableCodec (id).toDevice;
}

SolvaneHidCodecs::FrameWriter SolvaneHidCodecs::getLambdaUpdateFrame (int id)
{
    // Automatable ids write into their settings-frame field. Ids without one get the no-op writer.
    return fieldWriter (HidSettingsFrame::fieldForParam (id));
}

//==============================================================================
SolvaneHidCodecs::IntToVar SolvaneHidCodecs::getNonAutomatableLambdaHidIntToVar (int id)
{
    using namespace ParamData;

    switch (id)
    {
        case hardwareAB:
        case selectedChannel:
        case levelMeterType:
        case levelMeterPhTime:
        case graphScale:
            // These one-bit settings read as 0 or 1 whatever bit the field uses.
            return [] (int n) { return juce::var (n != 0 ? 1 : 0); };

        case channelFocus:
            return [] (int n) { return juce::var (n); };

        case linkedEngage:
            // LINKED ENGAGE reads as a bool, unlike the int 0/1 of the settings above.
            return [] (int n) { return juce::var (n != 0); };

        default:
            break;
    }

    if (isMeter (id))
        return [] (int n) { return juce::var (HidMainFrame::meterWordToDecibels (n)); };

    return [] (int) { return juce::var(); };
}

SolvaneHidCodecs::VarToInt SolvaneHidCodecs::getNonAutomatableLambdaHidVarToInt (int id)
{
    using namespace ParamData;

    // HARDWARE A/B, the meter type and the peak-hold time write 0 or 1. SELECTED CHANNEL, GRAPH
    // SCALE and LINKED ENGAGE write their field's mask instead, as switchCodec does.
    switch (id)
    {
        case hardwareAB:
        case levelMeterType:
        case levelMeterPhTime:
            return [] (const juce::var& v) { return (bool) v ? 1 : 0; };

        case selectedChannel:
            return [] (const juce::var& v) { return (bool) v ? (int) HidSettingsFrame::selectedChannel.mask : 0; };

        case channelFocus:
            return [] (const juce::var& v) { return (int) v; };

        case graphScale:
            // GRAPH SCALE tests the var as an int, not as a bool.
            return [] (const juce::var& v) { return (int) v != 0 ? (int) HidMainFrame::graphScale.mask : 0; };

        case linkedEngage:
            return [] (const juce::var& v) { return (bool) v ? (int) HidMainFrame::linkedEngage.mask : 0; };

        default:
            break;
    }

    // Meters and unknown ids give -1.
    return [] (const juce::var&) { return -1; };
}

SolvaneHidCodecs::FrameWriter SolvaneHidCodecs::getNonAutomatableLambdaUpdateFrame (int id)
{
    using namespace ParamData;

    switch (id)
    {
        case hardwareAB:       return fieldWriter (HidMainFrame::hardwareAB);
        case selectedChannel:  return fieldWriter (HidSettingsFrame::selectedChannel);
        case levelMeterType:   return fieldWriter (HidMainFrame::levelMeterType);
        case levelMeterPhTime: return fieldWriter (HidMainFrame::levelMeterPhTime);
        case graphScale:       return fieldWriter (HidMainFrame::graphScale);
        case linkedEngage:     return fieldWriter (HidMainFrame::linkedEngage);

        case channelFocus: // the unit knows only "focused" (1) or not (0)
            return [] (char* report, int value)
            {
                // Any positive value, for example 3, writes 1. Zero or a negative value writes 0.
                HidMainFrame::channelFocus.write (reinterpret_cast<juce::uint8*> (report), value > 0 ? 1 : 0);
            };

        default:
            break;
    }

    // Meters and unknown ids fall here, so a meter value never goes into a reply.
    return [] (char*, int) {};
}
