/*
 * Tests the codecs that turn parameter values into unit bytes and back, and write them into HID
 * reports. Small wrappers fetch each id's conversion lambda, and table-driven cases pin rounding,
 * clamping and tie-breaking. deviceValuesOf lists every legal device value per id so each step can
 * be round-tripped. Frame tests start from a filled report and check that each writer touches only
 * its own field. Two model tests build a settings report from the defaults and a main-frame reply
 * from a received one, then compare them byte for byte.
 */
#include <hardware/HidMainFrame.h>
#include <hardware/HidSettingsFrame.h>
#include <hardware/SolvaneHidCodecs.h>
#include <params/NonAutomatableParams.h>
#include <params/ParamData.h>

#include <gtest/gtest.h>

namespace
{
using Codecs = SolvaneHidCodecs;
using Report = std::array<juce::uint8, HidReport::size>;

// Both wrappers look the lambda up again on every call, so each check covers the id lookup as well
// as the conversion.
int toDevice (int id, float value) { return Codecs::getLambdaHidFloatToInt (id) (value); }
float toValue (int id, int device) { return Codecs::getLambdaHidIntToFloat (id) (device); }

// Exact halves go to the even neighbour (2.5 gives 2, 3.5 gives 4, -2.5 gives -2, 0.5 gives 0),
// while 0.51 goes up. Out-of-range magnitudes clamp to ±2147483520, the largest float below 2^31.
TEST (HidCodecs, RoundHalvesToEven)
{
    for (const auto& [x, expected] : { std::pair { 2.5f, 2 }, { 3.5f, 4 }, { -2.5f, -2 }, { 0.5f, 0 }, { 0.51f, 1 },
                                      { 1e20f, 2147483520 }, { -1e20f, -2147483520 } })
        EXPECT_EQ (Codecs::round (x), expected) << x;

    // NaN has no nearest integer, so the codec must return 0 for it.
    EXPECT_EQ (Codecs::round (std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST (HidCodecs, MeetTheUnitsEdgeCases)
{
    // A labelled example conversion: parameter id, model value and the device integer it must map
    // to.
    struct Case
    {
        const char* what;
        int id;
        float value;
        int device;
    };

    // Value-to-device cases: ties between table steps, values below or above a table clamped to
    // its ends, switches landing on their bit only above 0.5, and EQ MODE whose model order
    // differs from the unit's codes. SNAPSHOT is expected to give -1.
    for (const auto& c : {
             Case { "HPF 11 Hz lies midway between 10 and 12", 7, 11.0f, 1 },
             Case { "HPF 10.5 Hz rounds to 10", 7, 10.5f, 0 },
             Case { "HPF below the table", 8, 3.0f, 0 },
             Case { "HPF above the table", 8, 1000.0f, 38 },
             Case { "LPF 22500 Hz: 22 lies midway between 21 and 23", 13, 22500.0f, 20 },
             Case { "EQ gain 10.1 dB: 101 midway between 100 and 102", 19, 10.1f, 226 },
             Case { "EQ bandwidth 5.9: 59 midway between 48 and 70", 21, 5.9f, 29 },
             Case { "EQ bandwidth 5.0", 22, 5.0f, 28 },
             Case { "EQ4 frequency 23064 Hz", 41, 23064.0f, 254 },
             Case { "EQ4 frequency above 23064 Hz", 42, 23065.0f, 255 },
             Case { "OUT LEVEL -1.1 dB: -11 is no step", 3, -1.1f, 48 },
             Case { "OUT LEVEL 0 dB", 4, 0.0f, 58 },
             Case { "OUT LEVEL +10 dB", 3, 10.0f, 158 },
             Case { "OUT LEVEL -10 dB", 3, -10.0f, 0 },
             Case { "HPF resonance 100 %", 9, 100.0f, 255 },
             Case { "PUL hi cut 5.1", 61, 5.1f, 242 },
             Case { "PUL lo boost 12 is limited", 49, 12.0f, 100 },
             Case { "a switch at 0.5 rounds to off", 1, 0.5f, 0 },
             Case { "a switch at 0.51 sends its bit", 1, 0.51f, 0x10 },
             Case { "EQ1 lock sends bit 7", 69, 1.0f, 0x80 },
             Case { "EQ MODE mid/side is the unit's 2", 0, 1.0f, 2 },
             Case { "EQ MODE dual mono is the unit's 1", 0, 2.0f, 1 },
             Case { "EQ MODE stereo", 0, 0.0f, 0 },
             Case { "SNAPSHOT never reaches a report", 85, 7.0f, -1 } })
    {
        EXPECT_EQ (toDevice (c.id, c.value), c.device) << c.what;
    }

    // Device-to-value cases. Both EQ4 bytes 254 and 255 read as 23064 Hz, and HPF byte 200 is
    // limited to the last step (240 Hz). Resonance byte 100 reads as -55 without limiting, and the
    // undefined EQ MODE code 3 reads as stereo.
    for (const auto& c : {
             Case { "EQ4 step 254", 41, 23064.0f, 254 },
             Case { "EQ4 step 255", 41, 23064.0f, 255 },
             Case { "HPF device value 200 is limited to step 38", 7, 240.0f, 200 },
             Case { "EQ MODE code 3 reads as stereo", 0, 0.0f, 3 },
             Case { "EQ MODE 1 is dual mono", 0, 2.0f, 1 },
             Case { "HPF resonance 100 reads as -55, not limited", 9, -55.0f, 100 },
             Case { "PUL hi cut 242", 61, 5.2f, 242 },
             Case { "PUL lo boost 120 is limited", 49, 10.0f, 120 },
             Case { "LPF step 20", 14, 23000.0f, 20 },
             Case { "a switch bit reads as 1", 80, 1.0f, 0x10 },
             Case { "SNAPSHOT", 85, -1.0f, 5 } })
    {
        EXPECT_FLOAT_EQ (toValue (c.id, c.device), c.value) << c.what;
    }
}

TEST (HidCodecs, MapTheHighCutTableOneToOneOntoTheUnitsBytes)
{
    // Table entries are tenths, so entry i is divided by 10 and must encode to byte 228 + i. This
    // ties the table's order directly to the unit's byte order.
    for (size_t i = 0; i < ParamData::pulltec_HiCutGainArray.size(); ++i)
    {
        const auto value = (float) ParamData::pulltec_HiCutGainArray[i] / 10.0f;
        EXPECT_EQ (toDevice (61, value), 228 + (int) i) << value;
    }
}

/** Every device value an id can carry: the steps of its table, its bit, or its byte range. */
std::vector<int> deviceValuesOf (int id)
{
    // field gives the report byte and bit mask that this id occupies.
    const auto field = HidSettingsFrame::fieldForParam (id);

    // EQ MODE carries codes 0 to 2 rather than a single bit.
    if (id == 0)
        return { 0, 1, 2 };

    // A bit field has only two values: all clear, or exactly its mask.
    if (! field.isWholeByte())
        return { 0, field.mask };

    // Builds an inclusive range, so range(155, 255) yields 101 values.
    auto range = [] (int from, int to)
    {
        std::vector<int> values;

        for (int n = from; n <= to; ++n)
            values.push_back (n);

        return values;
    };

    // These ids are plain byte ranges rather than table indices.
    switch (id)
    {
        case 9: case 10: return range (155, 255);
        case 49: case 50: case 51: case 52: case 55: case 56: return range (0, 100);
        case 61: case 62: return range (228, 255);
        default: break;
    }

    using namespace ParamData;
    size_t steps = 0;

    // For table-driven ids the device value is an index into the table, so it runs from 0 to size
    // - 1.
    switch (id)
    {
        case 3: case 4: steps = outputLvlArray.size(); break;
        case 7: case 8: steps = hpf_HzArray.size(); break;
        case 13: case 14: steps = lpf_kHzArray.size(); break;
        case 17: case 18: steps = eq1_HzArray.size(); break;
        case 25: case 26: steps = eq2_HzArray.size(); break;
        case 33: case 34: steps = eq3_HzArray.size(); break;
        case 41: case 42: steps = eq4_HzArray.size(); break;
        case 53: case 54: steps = pulltec_LoFreqArray.size(); break;
        case 57: case 58: steps = pulltec_HiBQArray.size(); break;
        case 59: case 60: steps = pulltec_HiBoostFreqArray.size(); break;
        case 63: case 64: steps = pulltec_HiCutFreqArray.size(); break;
        case 19: case 20: case 27: case 28: case 35: case 36: case 43: case 44: steps = eq_GainArray.size(); break;
        case 21: case 22: case 29: case 30: case 37: case 38: case 45: case 46: steps = eq_QArray.size(); break;
        default: break;
    }

    // An id in none of the lists leaves steps at 0, giving an empty range. The size assertion in
    // the round-trip test then catches it.
    return range (0, (int) steps - 1);
}

TEST (HidCodecs, RoundTripEveryStepOfEveryControl)
{
    // Ids 0 to 84 are the controls; 85 (SNAPSHOT) has no device value and is left out.
    for (int id = 0; id <= 84; ++id)
    {
        SCOPED_TRACE (ParamData::paramName[(size_t) id]);
        const auto values = deviceValuesOf (id);
        ASSERT_GE (values.size(), 2u);

        for (auto n : values)
        {
            // Device to value and back must land on the same step, or on an equal one.
            const auto value = toValue (id, n);
            const auto back = toDevice (id, value);

            // Equal entries (the two last EQ4 steps) go back to the first of them.
            if (back != n)
            {
                EXPECT_EQ (toValue (id, back), value) << "device value " << n;
            }

            // For EQ4, byte 255 legitimately returns 254, so only the equal-value check above
            // applies.
            if (id == 41 || id == 42)
                continue;

            EXPECT_EQ (back, n) << "device value " << n << " reads as " << value;
        }
    }

}

TEST (HidCodecs, WriteOnlyTheirOwnFieldKeepingTheOtherBits)
{
    // Every byte starts at 0xff, so writing 0 reveals exactly which bits a writer owns. Each id
    // gets a fresh copy so writers cannot mask each other.
    Report report {};
    report.fill (0xff);
    const auto untouched = report;

    for (int id = 0; id <= 84; ++id)
    {
        SCOPED_TRACE (id);
        const auto field = HidSettingsFrame::fieldForParam (id);
        auto copy = untouched;
        Codecs::getLambdaUpdateFrame (id) (reinterpret_cast<char*> (copy.data()), 0);

        for (int byte = 0; byte < HidReport::size; ++byte)
        {
            // Only the field's own byte may lose bits, and only those in its mask.
            const auto expected = byte == field.byte ? (juce::uint8) (0xff & ~field.mask) : (juce::uint8) 0xff;
            EXPECT_EQ (copy[(size_t) byte], expected) << "byte " << byte;
        }
    }

    auto copy = untouched;
    Codecs::getLambdaUpdateFrame (85) (reinterpret_cast<char*> (copy.data()), 0);
    EXPECT_EQ (copy, untouched) << "SNAPSHOT writes nothing";
}

TEST (HidCodecs, ConvertTheBridgedSettingsAndMeters)
{
    using namespace ParamData;
    // Bridged settings use juce::var instead of float, so these wrappers check both directions and
    // the var's type.
    auto toVar = [] (int id, int n) { return Codecs::getNonAutomatableLambdaHidIntToVar (id) (n); };
    auto fromVar = [] (int id, const juce::var& v) { return Codecs::getNonAutomatableLambdaHidVarToInt (id) (v); };

    EXPECT_TRUE (toVar (hardwareAB, 1).isInt());
    EXPECT_EQ ((int) toVar (hardwareAB, 1), 1);
    EXPECT_EQ (fromVar (hardwareAB, 1.0), 1);
    // SELECTED CHANNEL is a bool on the model side and 4 on the unit side; 4 reads back as true,
    // and 0 encodes as 0.
    EXPECT_EQ ((int) toVar (selectedChannel, 4), 1);
    EXPECT_EQ (fromVar (selectedChannel, true), 4);
    EXPECT_EQ (fromVar (selectedChannel, 0), 0);
    EXPECT_EQ ((int) toVar (levelMeterType, -3), 1);
    EXPECT_EQ (fromVar (levelMeterPhTime, 1.0), 1);
    EXPECT_EQ ((int) toVar (channelFocus, 2), 2);
    EXPECT_EQ ((int) toVar (channelFocus, -1), -1);
    // GRAPH SCALE 1.0 encodes as 2, while 0.4 is first taken as int and gives 0.
    EXPECT_EQ (fromVar (graphScale, 1.0), 2);
    EXPECT_EQ (fromVar (graphScale, 0.4), 0) << "the value as int";
    EXPECT_TRUE (toVar (linkedEngage, 4).isBool());
    EXPECT_EQ (fromVar (linkedEngage, true), 4);

    // Meter words are signed tenths of a dB: 64336 - 65536 = -1200 gives -120.0, 32768 stays
    // positive (3276.8), and 32769 wraps to -32767, giving -3276.7.
    for (const auto& [raw, decibels] : { std::pair { 64336, -120.0f }, { 32768, 3276.8f }, { 32769, -3276.7f } })
    {
        const auto value = toVar (inLvlRmsL, raw);
        EXPECT_TRUE (value.isDouble());
        EXPECT_FLOAT_EQ ((float) (double) value, decibels);
    }

    EXPECT_EQ (fromVar (outLvlPeakR, -12.0), -1) << "meters are never sent";

    Report report {};
    // CHANNEL FOCUS lives in byte 61; the model's -1 is written as 0.
    Codecs::getNonAutomatableLambdaUpdateFrame (channelFocus) (reinterpret_cast<char*> (report.data()), 1);
    EXPECT_EQ (report[61], 1);
    Codecs::getNonAutomatableLambdaUpdateFrame (channelFocus) (reinterpret_cast<char*> (report.data()), -1);
    EXPECT_EQ (report[61], 0);

    const auto before = report;
    Codecs::getNonAutomatableLambdaUpdateFrame (inLvlPeakL) (reinterpret_cast<char*> (report.data()), 5);
    EXPECT_EQ (report, before) << "meter writers write nothing";
}

TEST (HidFramesFromTheModel, SettingsReplyFromTheDefaults)
{
    // The first full write after connecting: a zeroed frame, every control and "SELECTED CHANNEL".
    Report report {};
    auto* bytes = reinterpret_cast<char*> (report.data());

    // Each control's default goes through its value codec and then its writer, as on a first full
    // write.
    for (int id = 0; id <= 84; ++id)
        Codecs::getLambdaUpdateFrame (id) (bytes, toDevice (id, getDefaultParamValue (id)));

    const auto selected = NonAutomatableParams::makeDefault (ParamData::selectedChannel);
    Codecs::getNonAutomatableLambdaUpdateFrame (ParamData::selectedChannel) (
        bytes, Codecs::getNonAutomatableLambdaHidVarToInt (ParamData::selectedChannel) ((double) (float) selected));
    // setType stamps byte 0, which becomes 0x01 for settingsMemoryA.
    HidReport::setType (report.data(), HidReport::settingsMemoryA);

    // Engaged, 24 dB/octave, every section bypassed, HPF 10 Hz (step 0), resonance 0 % (155),
    // LPF 38 kHz (30), EQ1 132 Hz (100), gains 0 dB (125), bandwidths 1.6 (15), EQ2 537 Hz (100),
    // EQ3 2000 Hz snapped to 1998 (60), EQ4 7000 Hz snapped to 7026 (133), passive knobs at 0,
    // high cut 0 (228), high cut 20 kHz (2), output levels 0 dB (58).
    const juce::uint8 block[27] = { 0x14, 0x00, 0x7f, 0x00, 0, 155, 30, 100, 125, 15, 100, 125, 15, 60,
                                    125, 15, 133, 125, 15, 0, 0, 0, 0, 0, 0, 228, 2 };
    Report expected {};
    expected[0] = 0x01;
    // With defaults both channels hold the same 27-byte block, at offsets 3 and 31. Bytes 59 and
    // 60 carry the two output levels.
    std::copy (std::begin (block), std::end (block), expected.begin() + 3);
    std::copy (std::begin (block), std::end (block), expected.begin() + 31);
    expected[59] = 58;
    expected[60] = 58;

    EXPECT_EQ (report, expected);
}

TEST (HidFramesFromTheModel, MainReplyKeepsTheSerialNumberAndMeters)
{
    using namespace ParamData;
    Report received {};

    // 0x80 + i makes every byte distinct and nonzero, so any clobbered byte shows up.
    for (size_t i = 0; i < received.size(); ++i)
        received[i] = (juce::uint8) (0x80 + i);

    received[0] = 0x30; // type 0 with high bits set

    auto reply = received;
    auto* bytes = reinterpret_cast<char*> (reply.data());

    for (int id : { hardwareAB, levelMeterType, levelMeterPhTime, channelFocus, graphScale, linkedEngage })
    {
        const auto value = (double) (float) NonAutomatableParams::makeDefault (id);
        Codecs::getNonAutomatableLambdaUpdateFrame (id) (bytes, Codecs::getNonAutomatableLambdaHidVarToInt (id) (value));
    }

    // Setting the type clears the whole first byte, including the high bits received.
    HidReport::setType (reply.data(), HidReport::mainFrame);

    // Apart from the type byte, only the bridged fields may change: bit 0 of byte 51, bytes 56, 57
    // and 61, and bits 1 to 2 of byte 63. All other received bytes, such as the serial number and
    // meters, must survive unchanged.
    auto expected = received;
    expected[0] = 0x00;
    expected[51] &= 0xfe;
    expected[56] = 0;
    expected[57] = 0;
    expected[61] = 0;
    expected[63] &= ~0x06;
    EXPECT_EQ (reply, expected);
}
} // namespace
