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

struct AutomatableCodec
{
    Codecs::IntToFloat toValue;
    Codecs::FloatToInt toDevice;
};

template <size_t N>
AutomatableCodec stepCodec (const std::array<int, N>& table, Scale scale)
{
    return { [&table, scale] (int n) { return toValue (Codecs::entry (table, n), scale); },
             [&table, scale] (float v) { return Codecs::step (table, toTableUnits (v, scale)); } };
}

AutomatableCodec switchCodec (juce::uint8 mask)
{
    return { [] (int n) { return n != 0 ? 1.0f : 0.0f; },
             [mask] (float v) { return Codecs::round (v) != 0 ? (int) mask : 0; } };
}

AutomatableCodec automatableCodec (int id)
{
    using namespace ParamData;

    switch (id)
    {
        case 0: // EQ MODE: the unit's 1 is dual mono and 2 mid/side, the model's the other way round
            return { [] (int n) { return n == 1 ? 2.0f : (n == 2 ? 1.0f : 0.0f); },
                     [] (float v)
                     {
                         const auto mode = Codecs::round (v);
                         return mode == 1 ? 2 : (mode == 2 ? 1 : 0);
                     } };

        case 3: case 4:   return stepCodec (outputLvlArray, Scale::tenths);
        case 7: case 8:   return stepCodec (hpf_HzArray, Scale::units);
        case 13: case 14: return stepCodec (lpf_kHzArray, Scale::thousands);
        case 17: case 18: return stepCodec (eq1_HzArray, Scale::units);
        case 25: case 26: return stepCodec (eq2_HzArray, Scale::units);
        case 33: case 34: return stepCodec (eq3_HzArray, Scale::units);
        case 41: case 42: return stepCodec (eq4_HzArray, Scale::units);
        case 53: case 54: return stepCodec (pulltec_LoFreqArray, Scale::units);
        case 57: case 58: return stepCodec (pulltec_HiBQArray, Scale::tenths);
        case 59: case 60: return stepCodec (pulltec_HiBoostFreqArray, Scale::units);
        case 63: case 64: return stepCodec (pulltec_HiCutFreqArray, Scale::units);

        case 19: case 20: case 27: case 28: case 35: case 36: case 43: case 44:
            return stepCodec (eq_GainArray, Scale::tenths);

        case 21: case 22: case 29: case 30: case 37: case 38: case 45: case 46:
            return stepCodec (eq_QArray, Scale::tenths);

        case 9: case 10: // resonance in percent, biased by 155 on the unit
            return { [] (int n) { return (float) (n - 155); },
                     [] (float v) { return Codecs::round (v + 155.0f); } };

        case 49: case 50: case 51: case 52: case 55: case 56: // knob positions in tenths
            return { [] (int n) { return juce::jlimit (0.0f, 10.0f, (float) n / 10.0f); },
                     [] (float v) { return juce::jlimit (0, 100, Codecs::round (v * 10.0f)); } };

        case 61: case 62: // high cut: 228 plus the knob position times 2.7
            return { [] (int n) { return juce::jlimit (0.0f, 10.0f, (float) Codecs::round ((float) (n - 228) / 0.27f) / 10.0f); },
                     [] (float v) { return juce::jlimit (228, 255, Codecs::round (v * 2.7f + 228.0f)); } };

        default:
            break;
    }

    const auto field = HidSettingsFrame::fieldForParam (id);

    if (field.isValid() && ! field.isWholeByte())
        return switchCodec (field.mask);

    // SNAPSHOT, and anything outside the ids, never reaches a report.
    return { [] (int) { return -1.0f; }, [] (float) { return -1; } };
}

Codecs::FrameWriter fieldWriter (HidFrameField field)
{
    if (! field.isValid())
        return [] (char*, int) {};

    return [field] (char* report, int value) { field.write (reinterpret_cast<juce::uint8*> (report), value); };
}

bool isMeter (int id)
{
    return id >= ParamData::inLvlPeakL && id <= ParamData::outLvlRmsPhR;
}
} // namespace

//==============================================================================
SolvaneHidCodecs::IntToFloat SolvaneHidCodecs::getLambdaHidIntToFloat (int id)
{
    return automatableCodec (id).toValue;
}

SolvaneHidCodecs::FloatToInt SolvaneHidCodecs::getLambdaHidFloatToInt (int id)
{
    return automatableCodec (id).toDevice;
}

SolvaneHidCodecs::FrameWriter SolvaneHidCodecs::getLambdaUpdateFrame (int id)
{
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
            return [] (int n) { return juce::var (n != 0 ? 1 : 0); };

        case channelFocus:
            return [] (int n) { return juce::var (n); };

        case linkedEngage:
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
            return [] (const juce::var& v) { return (int) v != 0 ? (int) HidMainFrame::graphScale.mask : 0; };

        case linkedEngage:
            return [] (const juce::var& v) { return (bool) v ? (int) HidMainFrame::linkedEngage.mask : 0; };

        default:
            break;
    }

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
                HidMainFrame::channelFocus.write (reinterpret_cast<juce::uint8*> (report), value > 0 ? 1 : 0);
            };

        default:
            break;
    }

    return [] (char*, int) {};
}
