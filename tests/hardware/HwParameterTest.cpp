/*
 * Tests HidAutomatableParameter and HidNonAutomatableParameter as they sit between a params
 * manager and a 64-byte HID report, using a manual clock and a message fixture. Unit values enter
 * through checkAndSendHidChanges, which posts their application; pumpPending then runs that work
 * on the message loop. Replies come from shouldUpdate, and serviceTimers at the clock's time ends
 * gestures. A Recorder on the same id captures which values and gesture edges the manager hands
 * out, and from which listener.
 */
#include "ManualHwClock.h"
#include "../params/ParamsTestSupport.h"
#include "hardware/HidAutomatableParameter.h"
#include "hardware/HidNonAutomatableParameter.h"
#include "params/ParamData.h"
#include "params/SolvaneParamsManager.h"
#include "support/MessageFixture.h"

#include <algorithm>

namespace
{
constexpr int outLevelL = 3;  // "OUT LEVEL L": unit steps of ParamData::outputLvlArray, tenths of a dB
// Byte of the report that the fixture's writer fills with the device value.
constexpr int field = 59;

// Maps a device step to dB by indexing the table, clamping out-of-range steps to its first or last
// entry, then dividing tenths by 10.
float outLevelFromDevice (int n)
{
    const auto& table = ParamData::outputLvlArray;
    return (float) table[(size_t) juce::jlimit (0, (int) table.size() - 1, n)] / 10.0f;
}

// Rounds dB to tenths and returns the index of the nearest table entry; on a tie, min_element
// keeps the earlier entry. For example, 2.5 dB looks for the entry closest to 25.
int outLevelToDevice (float v)
{
    const auto& table = ParamData::outputLvlArray;
    const auto tenths = juce::roundToInt (v * 10.0f);
    const auto nearest = std::min_element (table.begin(), table.end(), [tenths] (int a, int b)
                                           { return std::abs (a - tenths) < std::abs (b - tenths); });
    return (int) (nearest - table.begin());
}

/** Records what one id's listeners hear, and from whom. */
struct Recorder : TdParamsManager::AutomatableParamListener
{
    void paramValueChanged (AutomatableParamListener* source, int, float value) override
    {
        values.push_back (value);
        // Sources are collected from both callbacks in call order, so a test can check that every
        // notice came from the parameter.
        sources.push_back (source);
    }

    void paramGestureChanged (AutomatableParamListener* source, int, bool starting) override
    {
        gestures.push_back (starting);
        sources.push_back (source);
    }

    std::vector<float> values;
    std::vector<bool> gestures;
    std::vector<AutomatableParamListener*> sources;
};

class HardwareParameter : public solvanor::test::MessageFixture
{
protected:
    void SetUp() override
    {
        manager.addParamListener (&recorder, outLevelL, TdParamsManager::registerOnly);
        manager.addParamListener (&param, outLevelL, TdParamsManager::registerOnly);
        // The parameter is seeded by hand with the manager's current value.
        param.paramInit (manager.getParamValue (outLevelL));
    }

    void TearDown() override
    {
        manager.removeParamListener (&param, outLevelL);
        manager.removeParamListener (&recorder, outLevelL);
        pumpPending();  // the linkers end their mirrored gestures on a later turn
    }

    /** Builds a reply; the field's byte, or -1 when nothing was written. */
    int reply()
    {
        // The field starts as 0xee, so a reply that asks to be sent but leaves the field alone
        // reads as 238, not as 0 or -1.
        char report[64] = {};
        report[field] = (char) 0xee;
        return param.shouldUpdate (report) ? (unsigned char) report[field] : -1;
    }

    /** The unit reports device value d; the message loop runs what it posts. */
    void unitReports (int d)
    {
        // Taking the unit's value posts its application; pumping runs it, so the model has changed
        // before the helper returns.
        param.checkAndSendHidChanges (d);
        pumpPending();
    }

    void after (int ms)
    {
        clock.advance (ms);
        // Timers run only here, at the advanced clock time, so gesture ends fall on exact
        // millisecond steps.
        param.serviceTimers (clock.nowMs());
    }

    /** The initial value goes out and is echoed. */
    void settle()
    {
        // Sending the initial value and echoing it leaves nothing awaiting an echo; a failed
        // ASSERT returns only from this helper.
        const auto sent = reply();
        ASSERT_GE (sent, 0);
        unitReports (sent);
        // Drops whatever was heard while settling, so tests see only their own events.
        recorder = {};
    }

    solvanor::test::ParamsTestProcessor processor;
    SolvaneParamsManager& manager = processor.getManager();
    ManualHwClock clock;
    Recorder recorder;
    // Declared last, so it is destroyed before the clock and manager it was built with.
    HidAutomatableParameter param { manager, outLevelL, outLevelFromDevice, outLevelToDevice,
                                    [] (char* r, int d) { r[field] = (char) d; }, clock };
};

TEST_F (HardwareParameter, InitialValueWaitsForTheFirstReply)
{
    // The first reply carries the model's initial value in device form; the second asks for
    // nothing, because that value is already out.
    EXPECT_EQ (reply(), outLevelToDevice (manager.getParamValue (outLevelL)));
    EXPECT_EQ (reply(), -1);
}

TEST_F (HardwareParameter, UnitChangeReachesTheModelInOneGestureAndIsNotSentBack)
{
    settle();
    unitReports (100);

    EXPECT_FLOAT_EQ (manager.getParamValue (outLevelL), outLevelFromDevice (100));
    EXPECT_EQ (recorder.gestures, std::vector<bool> { true });
    ASSERT_EQ (recorder.values.size(), 1u);
    for (auto* source : recorder.sources)
        EXPECT_EQ (source, &param);

    EXPECT_EQ (reply(), -1) << "nothing goes back to the unit";

    // The gesture stays open until firstIntervalMs after the single change and ends on that very
    // millisecond.
    after (HwGestureTiming::firstIntervalMs - 1);
    EXPECT_EQ (recorder.gestures.size(), 1u);
    after (1);
    EXPECT_EQ (recorder.gestures, (std::vector<bool> { true, false }));
    EXPECT_EQ (manager.getGestureCount (outLevelL), 0);
}

TEST_F (HardwareParameter, KnobTurnedOnTheUnitStaysOneGesture)
{
    settle();

    // Ten steps 50 ms apart: the last comes at 450 ms and the loop leaves the clock at 500, so the
    // end at 450 + 150 = 600 is 100 ms away.
    for (int step = 100; step < 110; ++step)
    {
        unitReports (step);
        after (50);
    }

    EXPECT_EQ (recorder.values.size(), 10u);
    EXPECT_EQ (recorder.gestures, std::vector<bool> { true });
    after (99);
    EXPECT_EQ (recorder.gestures, std::vector<bool> { true }) << "open until 150 ms after the last";
    after (1);
    EXPECT_EQ (recorder.gestures, (std::vector<bool> { true, false }));
}

TEST_F (HardwareParameter, ModelChangeIsSentAndItsEchoChangesNothing)
{
    settle();
    // The model changes with no listener as source, so the parameter must send the device form of
    // 2.5 dB.
    manager.setParamValue (nullptr, outLevelL, 2.5f);
    const auto d = outLevelToDevice (2.5f);
    EXPECT_EQ (reply(), d);

    recorder = {};
    // The unit echoes the value just sent, which confirms it without applying it to the model
    // again.
    unitReports (d);
    EXPECT_TRUE (recorder.values.empty()) << "no second write, no gesture";
    EXPECT_FALSE (param.getExchange().isAwaitingEcho());
}

TEST_F (HardwareParameter, UnitValueIsNotTakenWhileAPluginValueWaits)
{
    settle();
    manager.setParamValue (nullptr, outLevelL, -5.0f);
    // While -5 dB still waits to go out, the unit's report of 150 is refused.
    unitReports (150);
    EXPECT_FLOAT_EQ (manager.getParamValue (outLevelL), -5.0f) << "the plug-in's value wins";

    EXPECT_EQ (reply(), outLevelToDevice (-5.0f));
}

TEST_F (HardwareParameter, UnitValueOvertakenByTheUserBeforeItIsAppliedIsDropped)
{
    settle();
    param.checkAndSendHidChanges (150);                // taken on the HID thread, posted
    manager.setParamValue (nullptr, outLevelL, -5.0f);  // the user, before the message loop runs
    // The apply posted for 150 runs only after the user's -5 dB, so it finds itself stale and is
    // dropped.
    pumpPending();

    EXPECT_FLOAT_EQ (manager.getParamValue (outLevelL), -5.0f) << "the user's value stays";
    EXPECT_TRUE (recorder.gestures.empty()) << "nothing applied, so no gesture";
    EXPECT_EQ (reply(), outLevelToDevice (-5.0f)) << "and goes to the unit";
}

TEST_F (HardwareParameter, DeletingItEndsAGestureStillOpen)
{
    settle();
    {
        // A second parameter on the same id, with a writer that does nothing, so only its gesture
        // matters.
        HidAutomatableParameter other { manager, outLevelL, outLevelFromDevice, outLevelToDevice,
                                        [] (char*, int) {}, clock };
        manager.addParamListener (&other, outLevelL, TdParamsManager::registerOnly);
        other.checkAndSendHidChanges (120);
        pumpPending();
        EXPECT_EQ (manager.getGestureCount (outLevelL), 1);
        manager.removeParamListener (&other, outLevelL);
    }
    // Leaving the scope destroyed it with its gesture still open; the end reached the manager and
    // the recorder at once, without a pump.
    EXPECT_EQ (manager.getGestureCount (outLevelL), 0);
    EXPECT_EQ (recorder.gestures, (std::vector<bool> { true, false }));
}

//==============================================================================
/** A non-automatable setting with the unit's codec forms: "SELECTED CHANNEL" (bit 2 of byte 1). */
class HardwareSetting : public solvanor::test::MessageFixture,
                        private TdParamsManager::NonAutomatableParamListener
{
protected:
    void SetUp() override
    {
        manager.addNonAutomatableParamListener (this, ParamData::selectedChannel, TdParamsManager::registerOnly);
        manager.addNonAutomatableParamListener (&setting, ParamData::selectedChannel, TdParamsManager::callBackNow);
    }

    void TearDown() override
    {
        manager.removeNonAutomatableParamListener (&setting, ParamData::selectedChannel);
        manager.removeNonAutomatableParamListener (this, ParamData::selectedChannel);
    }

    int reply()
    {
        char report[64] = {};
        // Reads the whole of byte 1. The writer touches only bit 2, which starts at 0 here, so the
        // byte is 0 or 4.
        return setting.shouldUpdate (report) ? (unsigned char) report[1] : -1;
    }

    void nonAutomatableParamValueChanged (int, juce::var value) override { heard.add (value); }

    solvanor::test::ParamsTestProcessor processor;
    SolvaneParamsManager& manager = processor.getManager();
    ManualHwClock clock;
    juce::Array<juce::var> heard;
    // Any nonzero device value decodes to 1. A truthy value encodes as 4, the bit's mask, and
    // anything else as 0.
    HidNonAutomatableParameter setting {
        manager, ParamData::selectedChannel,
        [] (int n) { return juce::var (n != 0 ? 1 : 0); },
        [] (const juce::var& v) { return (bool) v ? 4 : 0; },
        [] (char* r, int d) { r[1] = (char) ((r[1] & ~4) | d); },
        clock
    };
};

TEST_F (HardwareSetting, UnitChangeReachesTheModelAsADouble)
{
    EXPECT_EQ (reply(), 0);
    // The 0 echoes the first reply; the 4 is then a real change from the unit and is posted to the
    // model.
    setting.checkAndSendHidChanges (0);
    setting.checkAndSendHidChanges (4);
    pumpPending();

    ASSERT_EQ (heard.size(), 1);
    // The decoder builds an int var, yet listeners are expected to receive 1.0 as a double.
    EXPECT_TRUE (heard[0].isDouble());
    EXPECT_EQ ((double) heard[0], 1.0);
    EXPECT_EQ (setting.getValueAsInt(), 1);
    EXPECT_EQ (reply(), -1) << "not sent back";
}

TEST_F (HardwareSetting, UnitValueOvertakenByTheUserBeforeItIsAppliedIsDropped)
{
    EXPECT_EQ (reply(), 0);
    setting.checkAndSendHidChanges (0);
    setting.checkAndSendHidChanges (4);  // taken, posted
    // The user switches to the right channel and back before the message loop runs.
    manager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, juce::var (1));
    manager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, juce::var (0));
    // The posted 1 is applied only after the user's two writes, which make it stale, so the model
    // keeps 0.
    pumpPending();

    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::selectedChannel), juce::var (0));
    EXPECT_EQ (reply(), 0) << "the user's value goes to the unit";
}

TEST_F (HardwareSetting, TrueIsWrittenAsTheDeviceFormOfOne)
{
    EXPECT_EQ (reply(), 0);
    // A bool true is truthy to the encoder, giving 4, and reads back as 1.
    manager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, true);
    EXPECT_EQ (reply(), 4);
    EXPECT_EQ (setting.getValueAsInt(), 1);
}

TEST_F (HardwareSetting, MeterNeverSendsButTakesEveryNewValue)
{
    constexpr int meterId = ParamData::inLvlPeakL;
    HidNonAutomatableParameter meter {
        manager, meterId,
        [] (int n) { return juce::var ((double) ((float) (n >= 0x8001 ? n - 65536 : n) * 0.1f)); },
        [] (const juce::var&) { return -1; },
        [] (char*, int) {},
        clock
    };
    manager.addNonAutomatableParamListener (&meter, meterId, TdParamsManager::callBackNow);

    char report[64] = {};
    EXPECT_FALSE (meter.shouldUpdate (report));

    meter.checkAndSendHidChanges (0xfb50);
    pumpPending();
    // EXPECT_NEAR, because the scaling goes through float.
    EXPECT_NEAR ((double) manager.getNonAutomatableParamValue (meterId), -120.0, 1e-4);
    meter.checkAndSendHidChanges (0xfb51);
    pumpPending();
    EXPECT_NEAR ((double) manager.getNonAutomatableParamValue (meterId), -119.9, 1e-4);

    // Removed before the local meter goes out of scope.
    manager.removeNonAutomatableParamListener (&meter, meterId);
}
} // namespace
