#include "BridgeFixture.h"

#include <params/ParamIds.h>

#include <functional>

namespace
{
using namespace bridge_test;
using Sync = HidSyncStateMachine;

class DeviceBridge : public BridgeFixture
{
};

juce::uint8 deviceValue (int id, float v)
{
    return (juce::uint8) SolvaneHidCodecs::getLambdaHidFloatToInt (id) (v);
}

int fieldIn (int id, const Report& r)
{
    return HidSettingsFrame::fieldForParam (id).read (r.data());
}

void setIn (Report& r, int id, float v)
{
    SolvaneHidCodecs::getLambdaUpdateFrame (id) (reinterpret_cast<char*> (r.data()), deviceValue (id, v));
}

TEST_F (DeviceBridge, HandshakeCapturesTheUnitThenWritesEveryValueOfThePlugin)
{
    bridge->hidConnectionCallback (true);
    EXPECT_FALSE (feed (unitSettings (2)));
    EXPECT_FALSE (feed (unitSettings (1)));
    EXPECT_EQ (bridge->getSyncState(), Sync::waitMainFrame);

    auto unitMain = mainFrame();
    unitMain[56] = 1;   // the unit's meter type, to be overwritten
    unitMain[61] = 1;   // channel focus on
    EXPECT_FALSE (feed (unitMain)) << "captured, not answered";
    EXPECT_FALSE (feed (unitSettings (1)));
    EXPECT_EQ (bridge->getSyncState(), Sync::sendMainFrame);

    auto statusReport = unitMain;
    statusReport[0] = 0x30;  // high bits of byte 0 mean nothing
    const auto mainReply = feed (statusReport);
    ASSERT_TRUE (mainReply);
    auto expectedMain = unitMain;
    expectedMain[56] = 0;  // the plug-in's defaults
    expectedMain[61] = 0;
    EXPECT_EQ (*mainReply, expectedMain) << "serial number and meters carried back as received";

    EXPECT_FALSE (feed (unitSettings (2)));
    const auto settingsReply = feed (unitSettings (1));
    ASSERT_TRUE (settingsReply);
    EXPECT_EQ (*settingsReply, modelSettingsFrame (1)) << "a zeroed frame with every control";
    EXPECT_EQ (bridge->getSyncState(), Sync::synchronised);

    pumpPending();
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::isConnected), juce::var (true));
}

TEST_F (DeviceBridge, UnitOnMemoryBIsCapturedFromBButWrittenToA)
{
    bridge->hidConnectionCallback (true);
    EXPECT_FALSE (feed (mainFrame (1)));
    EXPECT_FALSE (feed (unitSettings (1)));
    EXPECT_EQ (bridge->getSyncState(), Sync::waitSettingsFrame);
    EXPECT_FALSE (feed (unitSettings (2)));
    EXPECT_TRUE (feed (mainFrame (1)));
    EXPECT_FALSE (feed (unitSettings (2)));
    const auto reply = feed (unitSettings (1));
    ASSERT_TRUE (reply);
    EXPECT_EQ ((*reply)[0], 1);
}

TEST_F (DeviceBridge, SynchronisedExchangeAnswersOnlyWhatWaits)
{
    const auto written = connect();
    auto echo = written;

    EXPECT_FALSE (feed (echo)) << "the echo confirms; nothing waits";
    EXPECT_FALSE (feed (echo)) << "the same frame again offers nothing";
    EXPECT_FALSE (feed (mainFrame())) << "main-frame values were confirmed by their own echo";

    manager.setParamValueInGesture (19, 4.0f);  // "EQ1 L gain"
    EXPECT_FALSE (feed (modelSettingsFrame (2))) << "the other memory is neither read nor answered";
    const auto reply = feed (echo);
    ASSERT_TRUE (reply);
    auto expected = echo;
    SolvaneHidCodecs::getLambdaUpdateFrame (19) (reinterpret_cast<char*> (expected.data()),
                                                 SolvaneHidCodecs::getLambdaHidFloatToInt (19) (4.0f));
    EXPECT_EQ (*reply, expected) << "the received frame with the one field written";
}

TEST_F (DeviceBridge, KnobOnTheUnitReachesTheModelInAGestureAndIsNotSentBack)
{
    auto frame = connect();
    feed (frame);

    frame[11] = 200;  // "EQ1 L gain" turned on the unit
    EXPECT_FALSE (feed (frame));
    pumpPending();
    EXPECT_FLOAT_EQ (manager.getParamValue (19), SolvaneHidCodecs::getLambdaHidIntToFloat (19) (200));
    EXPECT_EQ (manager.getGestureCount (19), 1);
    EXPECT_FALSE (feed (frame)) << "nothing goes back";
    EXPECT_FALSE (feed (mainFrame()));

    after (HwGestureTiming::firstIntervalMs);
    EXPECT_EQ (manager.getGestureCount (19), 0);
}

TEST_F (DeviceBridge, MetersArriveWithoutAReply)
{
    auto frame = connect();
    feed (frame);
    feed (mainFrame());

    auto meters = mainFrame();
    meters[12] = 0x00;  // "IN LVL PEAK L" 0.0 dB
    meters[13] = 0x00;
    meters[43] = 0xff;  // "OUT LVL RMS PH R" -0.1 dB
    meters[44] = 0xff;
    EXPECT_FALSE (feed (meters));
    pumpPending();
    EXPECT_EQ ((double) manager.getNonAutomatableParamValue (ParamData::inLvlPeakL), 0.0);
    EXPECT_NEAR ((double) manager.getNonAutomatableParamValue (ParamData::outLvlRmsPhR), -0.1, 1e-6);
    EXPECT_NEAR ((double) manager.getNonAutomatableParamValue (ParamData::inLvlPeakR), -120.0, 1e-4);
}

TEST_F (DeviceBridge, UnconfirmedValueIsSentAgainAfterASecond)
{
    auto frame = connect();
    feed (frame);
    manager.setParamValueInGesture (19, 4.0f);
    ASSERT_TRUE (feed (frame));
    EXPECT_FALSE (feed (frame)) << "the unit ignored it; nothing more until the echo timer";

    after (HwValueExchange::echoPeriodMs - 1);
    EXPECT_FALSE (feed (frame));
    after (1);
    EXPECT_TRUE (feed (frame));
}

/** A reply whose write failed never reached the unit: what it carried goes with the next reply of its kind, not a
    second later when the echo timer finds it unechoed. */
TEST_F (DeviceBridge, WhatAReplyNotWrittenCarriedGoesWithTheNextOne)
{
    const auto memoryA = connect();
    ASSERT_FALSE (feed (memoryA));
    ASSERT_FALSE (feed (mainFrame()));

    const struct
    {
        const char* name;
        std::function<void()> edit;
        Report report;
        std::function<bool (const Report&)> carries;
    } cases[] = {
        { "a control, in a settings reply", [this] { manager.setParamValueInGesture (19, 7.0f); }, memoryA,
          [] (const Report& r) { return fieldIn (19, r) == deviceValue (19, 7.0f); } },
        { "a main-frame setting", [this] { manager.setNonAutomatableParamValue (nullptr, ParamData::levelMeterType, 1); },
          mainFrame(), [] (const Report& r) { return HidMainFrame::levelMeterType.read (r.data()) == 1; } },
    };

    const auto run = [&] (const auto& c)
    {
        c.edit();
        const auto lost = feed (c.report);
        ASSERT_TRUE (lost);
        ASSERT_TRUE (c.carries (*lost));
        bridge->hidReplyNotWritten();

        const auto again = feed (c.report);
        ASSERT_TRUE (again) << "sent again at once";
        EXPECT_TRUE (c.carries (*again));
        EXPECT_FALSE (feed (c.report)) << "once written, it awaits its echo";

        // The unit echoes it: nothing is left on its way for the next case.
        pumpPending();
        feed (*again);
        feed (c.report.front() == 0 ? memoryA : mainFrame());
        after (HwValueExchange::echoPeriodMs);
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        run (c);
    }
}

/** Connected on memory A (EQ2 gain 0 dB), memory B holding -4 dB. A load of a project of memory B with 5 dB, or B
    clicked and 5 typed there, then the switch goes out and the unit does not carry it out: its reply was not written,
    or the unit carries it out more than a second late. The switch goes again and waits for nothing: the 5 belongs to
    memory B, never to memory A, and stands once the unit is on B. */
TEST_F (DeviceBridge, WhatWasMarkedAfterASwitchWentOutGoesToTheMemorySwitchedToWhenTheUnitMissesIt)
{
    const auto eq2 = { ParamIds::eqGain (1, 0), ParamIds::eqGain (1, 1) };
    const struct
    {
        const char* name;
        bool load;         // a project's load, or the user's click and edit
        bool notWritten;   // the switch's reply not written, or the unit late
    } cases[] = { { "load, reply not written", true, true },
                  { "load, unit late", true, false },
                  { "click and edit, reply not written", false, true },
                  { "click and edit, unit late", false, false } };

    const auto run = [&] (const auto& c)
    {
        bridge.reset();
        manager.setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, 0);
        for (const int id : eq2)
            manager.setParamValueInGesture (id, 0.0f);
        pumpPending();
        bridge = std::make_unique<SolvaneHidBridge> (manager, owner, clock);
        const auto memoryA = connect();
        ASSERT_FALSE (feed (memoryA));
        ASSERT_FALSE (feed (mainFrame()));
        auto memoryB = memoryA;
        HidReport::setType (memoryB.data(), 2);
        for (const int id : eq2)
            setIn (memoryB, id, -4.0f);

        const auto setEq2 = [&]
        {
            for (const int id : eq2)
                manager.setParamValueInGesture (id, 5.0f);
        };

        if (c.load)
        {
            bridge->loadBegins();
            manager.setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, 1);
            setEq2();
            bridge->sendWholeControlSet();
        }
        else
        {
            manager.setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, 1);
        }

        const auto switched = feed (mainFrame (0));
        ASSERT_TRUE (switched) << "the switch goes out";
        ASSERT_EQ ((*switched)[51] & 1, 1);

        if (! c.load)
            setEq2();

        if (c.notWritten)
            bridge->hidReplyNotWritten();
        else
            after (HwValueExchange::echoPeriodMs);

        const auto again = feed (mainFrame (0));
        EXPECT_TRUE (again && ((*again)[51] & 1) == 1) << "the switch goes again";

        for (int i = 0; i < 3; ++i)
        {
            const auto toA = feed (memoryA);
            EXPECT_FALSE (toA) << "nothing goes to memory A";
            if (toA)
            {
                EXPECT_EQ (fieldIn (27, *toA), fieldIn (27, memoryA)) << "memory A's EQ2 gain";
            }
            EXPECT_FALSE (feed (mainFrame (0))) << "the unit still on memory A";
        }

        // The unit carries out the switch at last.
        EXPECT_FALSE (feed (mainFrame (1)));
        const auto toB = feed (memoryB);
        ASSERT_TRUE (toB) << "the 5 goes to memory B";
        for (const int id : eq2)
            EXPECT_EQ (fieldIn (id, *toB), deviceValue (id, 5.0f)) << "id " << id;
        EXPECT_FALSE (feed (*toB)) << "the echo";
        pumpPending();
        after (HwValueExchange::echoPeriodMs);
        EXPECT_FALSE (feed (*toB));
        pumpPending();

        for (const int id : eq2)
            EXPECT_FLOAT_EQ (manager.getParamValue (id), 5.0f) << "the plug-in, id " << id;
        EXPECT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::hardwareAB), 1);

        after (HwGestureTiming::maxIntervalMs);
        pumpPending();
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        run (c);
    }
}

/** The unit takes each reply late: the next reply is built while its reports still hold the old
    values. Then it takes the replies one after the other and reports each. */
TEST_F (DeviceBridge, EditAwaitingItsLateEchoIsNotUndoneByTheNextReply)
{
    const struct
    {
        const char* name;
        bool secondControl;  // a second control edited next, or only the stereo copy of the first
    } cases[] = { { "a second control edited straight after", true },
                  { "the stereo copy going out in a reply of its own", false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        bridge.reset();

        for (const int id : { 19, 20, 27, 28 })
            manager.setParamValueInGesture (id, 0.0f);

        pumpPending();
        bridge = std::make_unique<SolvaneHidBridge> (manager, owner, clock);
        const auto unit = connect();
        ASSERT_FALSE (feed (unit)) << "the echo confirms the handshake: both sides at 0 dB";

        // "EQ1 L gain" to +8 dB; in stereo its copy to "EQ1 R gain" follows on a later turn.
        manager.setParamValueInGesture (19, 8.0f);

        if (c.secondControl)
            pumpPending();

        const auto first = feed (unit);
        ASSERT_TRUE (first);
        EXPECT_EQ (fieldIn (19, *first), deviceValue (19, 8.0f));

        if (c.secondControl)
            manager.setParamValueInGesture (27, 4.0f);  // "EQ2 L gain"

        pumpPending();
        const auto second = feed (unit);
        ASSERT_TRUE (second);
        EXPECT_EQ (fieldIn (19, *second), deviceValue (19, 8.0f)) << "sent, not yet confirmed: carried as the plug-in holds it";
        EXPECT_EQ (fieldIn (20, *second), deviceValue (20, 8.0f));

        const float eq2 = c.secondControl ? 4.0f : 0.0f;
        EXPECT_EQ (fieldIn (27, *second), deviceValue (27, eq2));

        // The unit takes the first reply (the echo confirms the edit), then the second.
        EXPECT_FALSE (feed (*first));
        EXPECT_FALSE (feed (*second));
        EXPECT_FALSE (feed (*second));
        pumpPending();

        for (const int id : { 19, 20 })
            EXPECT_FLOAT_EQ (manager.getParamValue (id), 8.0f) << id;

        for (const int id : { 27, 28 })
            EXPECT_FLOAT_EQ (manager.getParamValue (id), eq2) << id;

        EXPECT_EQ (manager.getGestureCount (19), 0) << "nothing was taken as a turn of the unit's knob";

        // A knob turned on the unit is taken as before.
        auto turned = *second;
        turned[11] = 60;
        EXPECT_FALSE (feed (turned));
        pumpPending();
        EXPECT_FLOAT_EQ (manager.getParamValue (19), SolvaneHidCodecs::getLambdaHidIntToFloat (19) (60));
        after (HwGestureTiming::firstIntervalMs);
        pumpPending();
    }
}

/** A value sent that the unit holds already brings no echo that tells it apart (the unit's report
    does not change): only the echo timer confirms it. If the unit's knob turned meanwhile (while the
    reply was on its way), the unit does not hold the plug-in's value and gets it again. Confirmed
    instead, the two sides stay apart unseen, and the next change anywhere in the frame brings the
    unit's value in as a turn of its knob. */
TEST_F (DeviceBridge, ValueTheUnitHeldBeforeIsSentAgainIfTheUnitReportedAnotherMeanwhile)
{
    for (const int id : { 19, 20, 27, 28 })  // "EQ1 L/R gain", "EQ2 L/R gain"
        manager.setParamValueInGesture (id, 4.0f);

    pumpPending();
    const auto handshake = connect();
    ASSERT_FALSE (feed (handshake)) << "the echo confirms the handshake";
    EXPECT_FALSE (feed (mainFrame()));

    // "EQ1 L gain" moved and back between two replies: the value sent is the one the unit holds.
    manager.setParamValueInGesture (19, 6.0f);
    manager.setParamValueInGesture (19, 4.0f);
    pumpPending();
    const auto sent = feed (handshake);
    ASSERT_TRUE (sent);
    EXPECT_EQ (fieldIn (19, *sent), deviceValue (19, 4.0f));
    EXPECT_FALSE (feed (*sent)) << "the unit's report does not change";

    // The unit's knob turned while the reply was on its way.
    auto other = *sent;
    setIn (other, 19, 0.0f);
    setIn (other, 20, 0.0f);
    EXPECT_FALSE (feed (other)) << "a value on its way to the unit is not taken from it";

    after (HwValueExchange::echoPeriodMs);
    const auto resent = feed (other);
    EXPECT_TRUE (resent) << "the unit gets the plug-in's value again";
    auto unit = resent.value_or (other);
    EXPECT_EQ (fieldIn (19, unit), deviceValue (19, 4.0f));
    EXPECT_EQ (fieldIn (20, unit), deviceValue (20, 4.0f));
    EXPECT_FALSE (feed (unit));
    after (HwValueExchange::echoPeriodMs);
    EXPECT_FALSE (feed (unit)) << "confirmed: nothing more goes out";

    // A knob turned on the unit is taken as before, and brings nothing back on "EQ1 L gain".
    setIn (unit, 27, 6.0f);
    EXPECT_FALSE (feed (unit));
    pumpPending();
    EXPECT_FLOAT_EQ (manager.getParamValue (27), 6.0f);
    EXPECT_FLOAT_EQ (manager.getParamValue (19), 4.0f);
    EXPECT_EQ (manager.getGestureCount (19), 0) << "the unit's value of before was taken as a turn of its knob";
    EXPECT_TRUE (bridge->getHardwareParam (19).getExchange().hasNothingOnItsWay());

    after (HwGestureTiming::maxIntervalMs);
    pumpPending();
}

/** The unit reports an edit's value before the reply carrying it goes out (a memory switched in holds it already): its
    reports do not change when the reply lands, and only the echo timer confirms the value. From then on the unit holds
    that value, so a report of the value the unit held before (the recall of the captured settings, its knob turned
    back) is a change and comes into the plug-in. */
TEST_F (DeviceBridge, AValueConfirmedByTheEchoTimerIsWhatTheUnitHoldsFromThen)
{
    const struct
    {
        const char* name;
        bool recall;
    } cases[] = { { "the captured settings recalled", true }, { "the unit's knob turned back", false } };

    const auto captured = SolvaneHidCodecs::getLambdaHidIntToFloat (19) (3);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        bridge.reset();
        manager.setParamValueInGesture (19, captured);  // "EQ1 L gain" as the unit's captured settings hold it
        pumpPending();
        bridge = std::make_unique<SolvaneHidBridge> (manager, owner, clock);
        const auto unit = connect();
        ASSERT_FALSE (feed (unit)) << "the echo confirms the handshake";

        manager.setParamValueInGesture (19, 8.0f);
        pumpPending();  // what follows it: its stereo copy, an auto-Q bandwidth
        const auto holding = modelSettingsFrame (1);
        ASSERT_EQ (fieldIn (19, holding), deviceValue (19, 8.0f));
        ASSERT_TRUE (feed (holding)) << "the edit goes out";
        EXPECT_FALSE (feed (holding)) << "the unit's report does not change";
        after (HwValueExchange::echoPeriodMs);
        EXPECT_FALSE (feed (holding)) << "confirmed: nothing more goes out";
        pumpPending();
        ASSERT_TRUE (bridge->getHardwareParam (19).getExchange().hasNothingOnItsWay());

        if (c.recall)
        {
            bridge->revertHardwareSettings();
            ASSERT_TRUE (feed (mainFrame()));
            EXPECT_FALSE (feed (mainFrame()));
            const auto recalled = feed (holding);
            ASSERT_TRUE (recalled);
            EXPECT_EQ (fieldIn (19, *recalled), 3);
            EXPECT_FALSE (feed (*recalled));
        }
        else
        {
            auto turnedBack = holding;
            setIn (turnedBack, 19, captured);
            EXPECT_FALSE (feed (turnedBack));
        }

        pumpPending();
        EXPECT_EQ (bridge->getSyncState(), Sync::synchronised);
        EXPECT_FLOAT_EQ (manager.getParamValue (19), captured) << "the plug-in shows what the unit holds";
        after (HwGestureTiming::maxIntervalMs);
        pumpPending();
    }
}

/** An edit of "EQ1 L gain" is still on its way to memory A when the plug-in selects memory B (the
    click's press commits a typed value, its release selects B). The switch waits: the edit goes to
    memory A and, once the unit holds it there, the switch goes out; memory B's own value then comes
    into the plug-in and nothing goes back into B. */
TEST_F (DeviceBridge, AnEditOnItsWayLandsInTheMemoryInViewBeforeTheSwitchGoesOut)
{
    const struct
    {
        const char* name;
        bool sentBeforeTheSwitch;  // sent already (the unit holding that value before), or still waiting to be sent
    } cases[] = { { "waiting to be sent", false }, { "sent, the unit holding it already, unconfirmed", true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        bridge.reset();
        manager.setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, 0);

        for (const int id : { 19, 20 })
            manager.setParamValueInGesture (id, 4.0f);

        pumpPending();
        bridge = std::make_unique<SolvaneHidBridge> (manager, owner, clock);
        const auto memoryA = connect();
        ASSERT_FALSE (feed (memoryA)) << "the echo confirms the handshake";
        EXPECT_FALSE (feed (mainFrame()));
        auto memoryB = memoryA;
        memoryB[0] = 2;
        setIn (memoryB, 19, -4.0f);
        setIn (memoryB, 20, -4.0f);

        const float edit = c.sentBeforeTheSwitch ? 4.0f : 7.0f;
        auto onA = memoryA;

        if (c.sentBeforeTheSwitch)
        {
            manager.setParamValueInGesture (19, 6.0f);
            manager.setParamValueInGesture (19, 4.0f);
            pumpPending();
            ASSERT_TRUE (feed (memoryA));
            EXPECT_FALSE (feed (memoryA)) << "the unit's report does not change: no echo";
        }
        else
        {
            manager.setParamValueInGesture (19, 7.0f);  // its stereo mirror follows on a later turn
        }

        manager.setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, 1);
        EXPECT_FALSE (feed (mainFrame (0))) << "the switch waits";

        if (c.sentBeforeTheSwitch)
        {
            EXPECT_FALSE (feed (memoryA));
            after (HwValueExchange::echoPeriodMs);  // the echo timer confirms what the unit reports
        }
        else
        {
            const auto reply = feed (memoryA);
            ASSERT_TRUE (reply) << "memory A's report is answered while the switch waits";
            EXPECT_EQ ((*reply)[0], 1);
            EXPECT_EQ (fieldIn (19, *reply), deviceValue (19, 7.0f));
            EXPECT_EQ (fieldIn (20, *reply), deviceValue (20, 7.0f)) << "the mirror goes with it";
            onA = *reply;
            EXPECT_FALSE (feed (mainFrame (0))) << "the switch waits for the echo";
            EXPECT_FALSE (feed (onA)) << "the echo";
        }

        pumpPending();
        const auto switched = feed (mainFrame (0));
        ASSERT_TRUE (switched) << "the switch goes out once memory A holds the edit";
        EXPECT_EQ ((*switched)[51] & 1, 1);
        EXPECT_EQ (fieldIn (19, onA), deviceValue (19, edit));

        EXPECT_FALSE (feed (mainFrame (1)));
        EXPECT_FALSE (feed (memoryB)) << "memory B's values are taken, none sent back";
        pumpPending();
        EXPECT_FLOAT_EQ (manager.getParamValue (19), -4.0f);
        EXPECT_FLOAT_EQ (manager.getParamValue (20), -4.0f);

        after (HwValueExchange::echoPeriodMs);
        EXPECT_FALSE (feed (memoryB)) << "the edit made in memory A is not sent again into B";
        after (HwGestureTiming::maxIntervalMs);
        pumpPending();
    }
}

/** The engage link (STEREO, or LINKED ENGAGE on) with the ENGAGE switches apart, as the host's automation of one
    left them. A report of the unit that moves both (its other memory, "Recall hardware settings") is applied one
    switch after the other, before either mirror lands: it stands as the unit sent it, and nothing goes back. A
    report that moves one switch alone brings the other to it, on the unit too. */
TEST_F (DeviceBridge, TheEngageLinkMirrorsASwitchTheUnitMovedAloneButKeepsAReportThatMovedBoth)
{
    using namespace ParamIds;
    const auto setField = [] (Report& r, int id, float v)
    {
        SolvaneHidCodecs::getLambdaUpdateFrame (id) (reinterpret_cast<char*> (r.data()),
                                                     SolvaneHidCodecs::getLambdaHidFloatToInt (id) (v));
    };
    using Pair = std::array<float, 2>;
    const auto engageFields = [] (const Report& r)
    {
        return std::array<int, 2> { HidSettingsFrame::fieldForParam (engageL).read (r.data()),
                                    HidSettingsFrame::fieldForParam (engageR).read (r.data()) };
    };
    const auto engageFieldsOf = [&] (const Pair& values)
    {
        Report r {};
        for (int side = 0; side < 2; ++side)
            setField (r, engageL + side, values[(size_t) side]);
        return engageFields (r);
    };

    const struct
    {
        const char* name;
        float mode;
        bool linkedEngage;
        Pair before, reported, after;   // the plug-in's switches, the unit's report, both sides after it (L, R)
    } cases[] = {
        { "STEREO, the report swaps them", 0.0f, false, { 1, 0 }, { 0, 1 }, { 0, 1 } },
        { "M/S with LINKED ENGAGE, the report swaps them", 1.0f, true, { 0, 1 }, { 1, 0 }, { 1, 0 } },
        { "DUAL with LINKED ENGAGE, the report swaps them", 2.0f, true, { 1, 0 }, { 0, 1 }, { 0, 1 } },
        { "STEREO, together, the report moves L alone", 0.0f, false, { 1, 1 }, { 0, 1 }, { 0, 0 } },
        { "STEREO, together, the report moves R alone", 0.0f, false, { 0, 0 }, { 0, 1 }, { 1, 1 } },
    };

    solvanor::test::FakeSource host (TdParamsManager::AutomatableParamListener::SourceKind::host);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        bridge.reset();
        manager.setParamValueInGesture (eqMode, c.mode);
        manager.setNonAutomatableParamValue (nullptr, ParamData::linkedEngage, c.linkedEngage);

        for (int side = 0; side < 2; ++side)
            manager.setParamValueInGesture (engageL + side, c.before[(size_t) side], &host);

        pumpPending();
        ASSERT_EQ ((Pair { manager.getParamValue (engageL), manager.getParamValue (engageR) }), c.before);

        bridge = std::make_unique<SolvaneHidBridge> (manager, owner, clock);
        auto unit = connect();
        ASSERT_FALSE (feed (unit)) << "the echo confirms the handshake";

        for (int side = 0; side < 2; ++side)
            setField (unit, engageL + side, c.reported[(size_t) side]);

        EXPECT_FALSE (feed (unit));
        pumpPending();
        pumpPending();

        const auto reply = feed (unit);
        const auto held = reply.value_or (unit);
        EXPECT_EQ ((Pair { manager.getParamValue (engageL), manager.getParamValue (engageR) }), c.after) << "the plug-in";
        EXPECT_EQ (engageFields (held), engageFieldsOf (c.after)) << "the unit's memory after its next report";
        EXPECT_EQ (reply.has_value(), c.after != c.reported) << "only what the link moved goes back";

        after (HwGestureTiming::maxIntervalMs);
        pumpPending();
    }
}

/** A unit that never echoes does not keep the switch waiting for ever. A load's values belong to the memory it
    switches to: its switch does not wait for them. */
TEST_F (DeviceBridge, ASwitchWaitsForEditsOnlySoLongAndALoadsSwitchNotAtAll)
{
    const auto memoryA = connect();
    ASSERT_FALSE (feed (memoryA));
    EXPECT_FALSE (feed (mainFrame()));

    manager.setParamValueInGesture (19, 7.0f);
    manager.setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, 1);
    EXPECT_FALSE (feed (mainFrame (0)));
    ASSERT_TRUE (feed (memoryA)) << "sent to memory A, never echoed";
    after (SolvaneHidBridge::maxSwitchWaitMs - 1);
    feed (memoryA);
    EXPECT_FALSE (feed (mainFrame (0))) << "still waiting";
    after (1);
    const auto switched = feed (mainFrame (0));
    ASSERT_TRUE (switched);
    EXPECT_EQ ((*switched)[51] & 1, 1);
    EXPECT_FALSE (feed (mainFrame (1)));

    // A load brings memory A back: its switch goes out at once, even while its own values are on their way, and
    // its whole control set goes to memory A.
    bridge->loadBegins();
    manager.setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, 0);
    manager.setParamValueInGesture (27, 3.0f);
    const auto back = feed (mainFrame (1));
    ASSERT_TRUE (back);
    EXPECT_EQ ((*back)[51] & 1, 0);
    bridge->sendWholeControlSet();
    EXPECT_FALSE (feed (mainFrame (0)));
    const auto toA = feed (memoryA);
    ASSERT_TRUE (toA) << "the control set goes to the memory switched to";
    EXPECT_EQ (fieldIn (27, *toA), deviceValue (27, 3.0f));
    EXPECT_EQ (fieldIn (19, *toA), deviceValue (19, 7.0f));
}

/** 7 set on memory A, then B chosen, and the unit answering later than the echo period: the echo timer finds the 7
    unconfirmed and marks it again, and again, until the switch stops waiting and goes out. What was still on its way
    then belongs to memory A (the unit takes it there, late): none of it goes to memory B, and the plug-in takes what
    memory B holds. */
TEST_F (DeviceBridge, WhatTheSwitchStoppedWaitingForStaysWithTheMemoryLeft)
{
    const auto memoryA = connect();
    ASSERT_FALSE (feed (memoryA));
    EXPECT_FALSE (feed (mainFrame()));
    auto memoryB = memoryA;
    HidReport::setType (memoryB.data(), 2);
    setIn (memoryB, 19, -4.0f);

    manager.setParamValueInGesture (19, 7.0f);
    manager.setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, 1);
    EXPECT_FALSE (feed (mainFrame (0))) << "the switch waits for the 7";
    ASSERT_TRUE (feed (memoryA)) << "the 7 to memory A, taken late";

    std::optional<Report> switched;
    for (int period = 0; period < 4 && ! switched; ++period)
    {
        after (HwValueExchange::echoPeriodMs);
        switched = feed (mainFrame (0));
        if (! switched)
            feed (memoryA);
    }

    ASSERT_TRUE (switched) << "the switch goes out within its longest wait";
    EXPECT_EQ ((*switched)[51] & 1, 1);

    // The unit takes the switch: memory B's reports, through several echo periods.
    for (int period = 0; period < 3; ++period)
    {
        for (const auto& report : { mainFrame (1), memoryB })
        {
            if (const auto reply = feed (report); reply && report[0] == 2)
            {
                EXPECT_NE (fieldIn (19, *reply), deviceValue (19, 7.0f)) << "memory A's 7 in memory B, period " << period;
            }
        }

        pumpPending();
        after (HwValueExchange::echoPeriodMs);
    }

    EXPECT_FLOAT_EQ (manager.getParamValue (19), -4.0f) << "the plug-in shows memory B's value";
    after (HwGestureTiming::maxIntervalMs);
    pumpPending();
}

// 7 typed into "EQ1 L gain" on memory A, B chosen, then a load (of memory B) before the unit answers: the 7, taken
// before the load, goes to memory A on its own, and only once memory A holds it do the switch and the load's control set
// go out, to memory B.
TEST_F (DeviceBridge, ALoadWithinASwitchsWaitSendsWhatWasOnItsWayToTheMemoryInViewFirst)
{
    const auto memoryA = connect();
    ASSERT_FALSE (feed (memoryA));
    EXPECT_FALSE (feed (mainFrame()));

    manager.setParamValueInGesture (19, 7.0f);
    manager.setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, 1);

    bridge->loadBegins();
    for (const int id : { 19, 20 })
        manager.setParamValueInGesture (id, 3.0f);
    manager.setParamValueInGesture (27, 5.0f);
    bridge->sendWholeControlSet();

    EXPECT_FALSE (feed (mainFrame (0))) << "the switch waits";
    const auto toA = feed (memoryA);
    ASSERT_TRUE (toA);
    EXPECT_EQ (fieldIn (19, *toA), deviceValue (19, 7.0f)) << "the 7 goes to memory A";
    EXPECT_EQ (fieldIn (27, *toA), fieldIn (27, memoryA)) << "nothing of the load goes to memory A";
    EXPECT_EQ (feed (memoryA), toA) << "again while memory A does not hold it";
    EXPECT_FALSE (feed (mainFrame (0))) << "the switch still waits";

    EXPECT_FALSE (feed (*toA)) << "memory A holds it";
    const auto switched = feed (mainFrame (0));
    ASSERT_TRUE (switched);
    EXPECT_EQ ((*switched)[51] & 1, 1);

    auto memoryB = memoryA;
    HidReport::setType (memoryB.data(), 2);
    setIn (memoryB, 19, -4.0f);
    EXPECT_FALSE (feed (mainFrame (1)));
    const auto toB = feed (memoryB);
    ASSERT_TRUE (toB) << "the load's control set goes to memory B";
    EXPECT_EQ (fieldIn (19, *toB), deviceValue (19, 3.0f));
    EXPECT_EQ (fieldIn (20, *toB), deviceValue (20, 3.0f));
    EXPECT_EQ (fieldIn (27, *toB), deviceValue (27, 5.0f));
}

// "EQ1 L gain" moved to 6 and back to 4, the unit's value, between two replies: the 4 awaits an echo it cannot tell
// from the unit's own report. B is pressed on the unit: memory B's values come in, and nothing of memory A's is sent
// there, not even once the echo timer's second has passed.
TEST_F (DeviceBridge, TheUnitsOwnSwitchBringsThatMemorysValuesAndSendsItNothingOfTheMemoryLeft)
{
    for (const int id : { 19, 20 })
        manager.setParamValueInGesture (id, 4.0f);

    pumpPending();
    const auto handshake = connect();
    ASSERT_FALSE (feed (handshake));
    EXPECT_FALSE (feed (mainFrame()));

    manager.setParamValueInGesture (19, 6.0f);
    manager.setParamValueInGesture (19, 4.0f);
    pumpPending();
    const auto sent = feed (handshake);
    ASSERT_TRUE (sent);
    EXPECT_FALSE (feed (*sent));
    ASSERT_TRUE (bridge->getHardwareParam (19).getExchange().isAwaitingEcho());

    auto memoryB = *sent;
    HidReport::setType (memoryB.data(), 2);
    setIn (memoryB, 19, -4.0f);
    setIn (memoryB, 20, -4.0f);
    EXPECT_FALSE (feed (mainFrame (1)));
    pumpPending();
    ASSERT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::hardwareAB), 1) << "the plug-in follows the unit";

    EXPECT_FALSE (feed (memoryB)) << "memory B's values are taken";
    pumpPending();
    EXPECT_FLOAT_EQ (manager.getParamValue (19), -4.0f);
    EXPECT_FLOAT_EQ (manager.getParamValue (20), -4.0f);

    after (HwValueExchange::echoPeriodMs);
    EXPECT_FALSE (feed (mainFrame (1)));
    EXPECT_FALSE (feed (memoryB)) << "nothing of memory A goes into memory B";
    EXPECT_TRUE (bridge->getHardwareParam (19).getExchange().hasNothingOnItsWay());

    after (HwGestureTiming::maxIntervalMs);
    pumpPending();
}

/** Memory A holding EQ1 gain 4 dB, B -4 dB; 7 typed on A and B clicked: the switch waits for the 7. B is pressed on
    the unit before memory A holds the 7, while it still waits to be sent or once it went out unechoed. As when only
    the unit's button moves: the 7 is dropped, never sent into B, and memory B's -4 dB comes into the plug-in. */
TEST_F (DeviceBridge, TheUnitsOwnButtonBesideThePluginsWaitingSwitchSendsNothingOfTheMemoryLeft)
{
    const struct
    {
        const char* name;
        bool sentToA;  // the 7 went out to memory A, unechoed, before the unit's button
    } cases[] = { { "the 7 waiting to be sent", false }, { "the 7 sent to memory A, unechoed", true } };

    const auto run = [&] (const auto& c)
    {
        bridge.reset();
        manager.setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, 0);
        for (const int id : { 19, 20 })
            manager.setParamValueInGesture (id, 4.0f);
        pumpPending();
        bridge = std::make_unique<SolvaneHidBridge> (manager, owner, clock);
        const auto memoryA = connect();
        ASSERT_FALSE (feed (memoryA));
        ASSERT_FALSE (feed (mainFrame()));
        auto memoryB = memoryA;
        HidReport::setType (memoryB.data(), 2);
        for (const int id : { 19, 20 })
            setIn (memoryB, id, -4.0f);

        manager.setParamValueInGesture (19, 7.0f);
        manager.setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, 1);
        EXPECT_FALSE (feed (mainFrame (0))) << "the switch waits";

        if (c.sentToA)
        {
            const auto toA = feed (memoryA);
            ASSERT_TRUE (toA);
            ASSERT_EQ (fieldIn (19, *toA), deviceValue (19, 7.0f));
        }

        // B pressed on the unit.
        feed (mainFrame (1));
        pumpPending();

        for (int i = 0; i < 2; ++i)
        {
            const auto toB = feed (memoryB);
            EXPECT_FALSE (toB) << "nothing of memory A goes into memory B";
            if (toB)
            {
                EXPECT_EQ (fieldIn (19, *toB), deviceValue (19, -4.0f)) << "memory B's EQ1 L gain";
            }
            pumpPending();
            after (HwValueExchange::echoPeriodMs);
            feed (mainFrame (1));
        }

        for (const int id : { 19, 20 })
            EXPECT_FLOAT_EQ (manager.getParamValue (id), -4.0f) << "the plug-in, id " << id;
        EXPECT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::hardwareAB), 1);
        after (HwGestureTiming::maxIntervalMs);
        pumpPending();
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        run (c);
    }
}

/** B clicked, its switch sent, then A and B clicked again before the unit carried it out, and 7 typed on B. The unit's
    report of B is the echo of the switch sent, not its own button: the 7 goes to memory B and stands. */
TEST_F (DeviceBridge, TheEchoOfASwitchChosenAgainIsNoButtonOfTheUnits)
{
    const auto memoryA = connect();
    ASSERT_FALSE (feed (memoryA));
    ASSERT_FALSE (feed (mainFrame()));
    auto memoryB = memoryA;
    HidReport::setType (memoryB.data(), 2);
    setIn (memoryB, 19, -4.0f);

    manager.setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, 1);
    const auto switched = feed (mainFrame (0));
    ASSERT_TRUE (switched);
    ASSERT_EQ ((*switched)[51] & 1, 1);
    manager.setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, 0);
    manager.setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, 1);
    manager.setParamValueInGesture (19, 7.0f);
    pumpPending();

    feed (mainFrame (1));  // the unit carries out the switch sent
    const auto toB = feed (memoryB);
    ASSERT_TRUE (toB) << "the 7 goes to memory B";
    EXPECT_EQ (fieldIn (19, *toB), deviceValue (19, 7.0f));
    EXPECT_FALSE (feed (*toB)) << "the echo";
    pumpPending();
    EXPECT_FLOAT_EQ (manager.getParamValue (19), 7.0f) << "the plug-in";
    after (HwGestureTiming::maxIntervalMs);
    pumpPending();
}

TEST_F (DeviceBridge, ResetPausesThenResendsWhatChanged)
{
    auto frame = connect();
    feed (frame);
    bridge->hidConnectionCallback (true);
    pumpPending();

    bridge->pauseExchange();
    manager.setParamValueInGesture (27, 3.0f);  // waiting when the reset starts: drained, not sent
    bridge->drainPendingSends();
    manager.setParamValueInGesture (19, 4.0f);
    EXPECT_FALSE (feed (mainFrame()));
    EXPECT_FALSE (feed (frame));
    bridge->resendPendingValues();

    EXPECT_FALSE (feed (frame)) << "main frame first";
    const auto mainReply = feed (mainFrame());
    ASSERT_TRUE (mainReply) << "always answered";
    EXPECT_EQ (bridge->getSyncState(), Sync::resendSettingsFrame);

    const auto reply = feed (frame);
    ASSERT_TRUE (reply);
    EXPECT_EQ ((*reply)[11], SolvaneHidCodecs::getLambdaHidFloatToInt (19) (4.0f));
    EXPECT_EQ ((*reply)[14], frame[14]) << "the drained value is not in it";
    EXPECT_EQ (bridge->getSyncState(), Sync::synchronised);
}

/** A unit with EQ1 gain L and R at +5 dB in memory A, the one in view, and at -4 dB in memory B; the reset as the
    hardware link runs it. */
class DeviceBridgeReset : public DeviceBridge
{
protected:
    void connectOnA()
    {
        bridge.reset();
        manager.setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, 0);

        for (const int id : gains)
            manager.setParamValueInGesture (id, 5.0f);

        pumpPending();
        bridge = std::make_unique<SolvaneHidBridge> (manager, owner, clock);
        memoryA = connect();
        EXPECT_FALSE (feed (memoryA)) << "the echo confirms the handshake";
        EXPECT_FALSE (feed (mainFrame()));
        memoryB = memoryA;
        memoryB[0] = 2;

        for (const int id : gains)
            setIn (memoryB, id, -4.0f);
    }

    void reset()
    {
        bridge->pauseExchange();
        bridge->drainPendingSends();
        {
            TdParamsManager::BulkWriteScope bulk (manager);

            for (const int id : gains)
                manager.setParamValueInGesture (id, getDefaultParamValue (id));
        }
        bridge->resendPendingValues();
    }

    void expectTheReset (const Report& reply, int type)
    {
        EXPECT_EQ (reply[0], type);

        for (const int id : gains)
            EXPECT_EQ (fieldIn (id, reply), deviceValue (id, getDefaultParamValue (id))) << "id " << id;
    }

    static constexpr std::array<int, 2> gains { 19, 20 };  // "EQ1 L gain" and its stereo mirror
    Report memoryA {}, memoryB {};
};

/** Reset on memory A, then B chosen before the reset's values reached the unit (the two clicks in one batch, or
    in two quick turns): the resend goes to memory A, where the reset was made, and the switch follows once the
    unit holds it there; memory B's own values then come into the plug-in and nothing goes back into B. */
TEST_F (DeviceBridgeReset, ItsResendLandsInTheMemoryItWasMadeInBeforeALaterSwitchGoesOut)
{
    const struct
    {
        const char* name;
        bool afterTheMainFrameReply;  // B chosen once the resend's main-frame reply went out
    } cases[] = { { "B chosen before the resend's main-frame reply", false },
                  { "B chosen after the resend's main-frame reply", true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        connectOnA();
        reset();

        if (c.afterTheMainFrameReply)
        {
            ASSERT_TRUE (feed (mainFrame (0)));
        }

        manager.setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, 1);

        if (c.afterTheMainFrameReply)
        {
            EXPECT_FALSE (feed (mainFrame (0))) << "the switch waits";
        }
        else
        {
            const auto mainReply = feed (mainFrame (0));
            ASSERT_TRUE (mainReply) << "the resend's main frame is always answered";
            EXPECT_EQ ((*mainReply)[51] & 1, 0) << "the switch waits";
        }

        const auto reply = feed (memoryA);
        ASSERT_TRUE (reply) << "memory A's report is answered with the reset";
        expectTheReset (*reply, 1);
        EXPECT_EQ (bridge->getSyncState(), Sync::synchronised);
        EXPECT_FALSE (feed (mainFrame (0))) << "the switch waits for the echo";
        EXPECT_FALSE (feed (*reply)) << "the echo";

        pumpPending();
        const auto switched = feed (mainFrame (0));
        ASSERT_TRUE (switched) << "the switch goes out once memory A holds the reset";
        EXPECT_EQ ((*switched)[51] & 1, 1);

        EXPECT_FALSE (feed (mainFrame (1)));
        EXPECT_FALSE (feed (memoryB)) << "memory B's values are taken, none sent back";
        pumpPending();

        for (const int id : gains)
            EXPECT_FLOAT_EQ (manager.getParamValue (id), -4.0f) << "id " << id;

        after (HwValueExchange::echoPeriodMs);
        EXPECT_FALSE (feed (memoryB)) << "the reset made in memory A is not sent again into B";
        after (HwGestureTiming::maxIntervalMs);
        pumpPending();
    }
}

/** The other way round: B chosen, then the reset, before the switch went out (the reset takes the switch as sent,
    and the echo timer sends it again). The reset was made in memory B: the switch is not held back, and the resend
    lands in B. */
TEST_F (DeviceBridgeReset, MadeAfterTheOtherMemoryWasChosenItLandsInThatMemory)
{
    connectOnA();
    manager.setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, 1);
    reset();

    ASSERT_TRUE (feed (mainFrame (0))) << "the resend's main frame is always answered";
    EXPECT_FALSE (feed (memoryA)) << "memory A's report is not answered";
    after (HwValueExchange::echoPeriodMs);
    const auto switched = feed (mainFrame (0));
    ASSERT_TRUE (switched) << "the switch goes out again";
    EXPECT_EQ ((*switched)[51] & 1, 1);
    EXPECT_FALSE (feed (memoryA)) << "memory A is left alone";

    EXPECT_FALSE (feed (mainFrame (1)));
    const auto reply = feed (memoryB);
    ASSERT_TRUE (reply) << "memory B's report is answered with the reset";
    expectTheReset (*reply, 2);
    EXPECT_EQ (bridge->getSyncState(), Sync::synchronised);

    after (HwGestureTiming::maxIntervalMs);
    pumpPending();
}

/** Memory A holding EQ1 gain 5 dB; Reset, B clicked, and a project of memory B with 3 dB restored before the reset's
    values went to the unit. What the reset had on its way goes to memory A first (0 dB, where the reset put it); the
    switch and the load follow, and memory B takes the 3 dB. */
TEST_F (DeviceBridgeReset, ItsResendGoesToTheMemoryInViewBeforeALoadWithinTheSwitchsWait)
{
    connectOnA();
    reset();
    manager.setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, 1);
    bridge->loadBegins();
    for (const int id : gains)
        manager.setParamValueInGesture (id, 3.0f);
    manager.setParamValueInGesture (27, 2.0f);  // "EQ2 L gain", which the reset left alone
    bridge->sendWholeControlSet();

    const auto mainReply = feed (mainFrame (0));
    ASSERT_TRUE (mainReply) << "the resend's main frame is always answered";
    EXPECT_EQ ((*mainReply)[51] & 1, 0) << "the switch waits";

    const auto toA = feed (memoryA);
    ASSERT_TRUE (toA) << "memory A's report is answered with the reset";
    expectTheReset (*toA, 1);
    EXPECT_EQ (fieldIn (27, *toA), fieldIn (27, memoryA)) << "nothing of the load goes to memory A";
    EXPECT_FALSE (feed (mainFrame (0))) << "the switch waits for the echo";
    EXPECT_FALSE (feed (*toA)) << "the echo";

    const auto switched = feed (mainFrame (0));
    ASSERT_TRUE (switched) << "the switch goes out once memory A holds the reset";
    EXPECT_EQ ((*switched)[51] & 1, 1);
    EXPECT_FALSE (feed (mainFrame (1)));
    const auto toB = feed (memoryB);
    ASSERT_TRUE (toB) << "the load's control set goes to memory B";
    for (const int id : gains)
        EXPECT_EQ (fieldIn (id, *toB), deviceValue (id, 3.0f)) << "id " << id;
    EXPECT_EQ (fieldIn (27, *toB), deviceValue (27, 2.0f));
    EXPECT_FALSE (feed (*toB)) << "the echo";
    pumpPending();

    for (const int id : gains)
        EXPECT_FLOAT_EQ (manager.getParamValue (id), 3.0f) << "the plug-in, id " << id;
    EXPECT_EQ (bridge->getSyncState(), Sync::synchronised);
    after (HwGestureTiming::maxIntervalMs);
    pumpPending();
}

TEST_F (DeviceBridge, RecallSendsTheCapturedFramesBackAndIntoThePlugin)
{
    auto frame = connect();
    feed (frame);

    bridge->revertHardwareSettings();
    EXPECT_FALSE (feed (frame));

    const auto mainReply = feed (mainFrame());
    ASSERT_TRUE (mainReply);
    EXPECT_EQ (*mainReply, mainFrame());
    EXPECT_FALSE (feed (mainFrame()));
    EXPECT_EQ (bridge->getSyncState(), Sync::revertSettingsFrame);

    const auto settingsReply = feed (frame);
    ASSERT_TRUE (settingsReply);
    EXPECT_EQ (*settingsReply, unitSettings (1));
    pumpPending();
    EXPECT_FLOAT_EQ (manager.getParamValue (19), SolvaneHidCodecs::getLambdaHidIntToFloat (19) (3));
    EXPECT_FLOAT_EQ (manager.getParamValue (0), 1.0f) << "EQ MODE from the unit's code 2";

    EXPECT_FALSE (feed (*settingsReply)) << "the unit holds the captured settings";
    EXPECT_EQ (bridge->getSyncState(), Sync::synchronised);
    EXPECT_EQ (bridge->getRevertStep(), HidSyncStateMachine::revertIdle);
}

/** An edit made just before the recall, still on its way (waiting to be sent, or sent and awaiting the unit's echo),
    is replaced by the captured settings: it never comes back to the unit after them, nor stays in the plug-in. */
TEST_F (DeviceBridge, RecallReplacesAnEditStillOnItsWay)
{
    const struct
    {
        const char* name;
        bool sentBeforeTheRecall;
    } cases[] = { { "sent, awaiting its echo", true }, { "waiting to be sent", false } };

    const auto captured = SolvaneHidCodecs::getLambdaHidIntToFloat (19) (3);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        bridge.reset();
        manager.setParamValueInGesture (19, 0.0f);
        pumpPending();
        bridge = std::make_unique<SolvaneHidBridge> (manager, owner, clock);
        const auto unit = connect();
        ASSERT_FALSE (feed (unit));

        manager.setParamValueInGesture (19, 8.0f);

        if (c.sentBeforeTheRecall)
        {
            const auto sent = feed (unit);
            ASSERT_TRUE (sent);
            EXPECT_EQ (fieldIn (19, *sent), deviceValue (19, 8.0f));
        }

        bridge->revertHardwareSettings();
        ASSERT_TRUE (feed (mainFrame()));
        EXPECT_FALSE (feed (mainFrame()));
        const auto recalled = feed (unit);
        ASSERT_TRUE (recalled);
        EXPECT_EQ (fieldIn (19, *recalled), 3);
        pumpPending();

        // The unit holds the captured settings from now on; through several echo periods nothing sends the edit again.
        for (int period = 0; period < 3; ++period)
        {
            for (const auto& report : { mainFrame(), *recalled })
            {
                if (const auto reply = feed (report))
                {
                    EXPECT_NE (fieldIn (19, *reply), deviceValue (19, 8.0f)) << "period " << period;
                }
            }

            after (HwValueExchange::echoPeriodMs);
            pumpPending();
        }

        EXPECT_EQ (bridge->getSyncState(), Sync::synchronised);
        EXPECT_FLOAT_EQ (manager.getParamValue (19), captured) << "the plug-in";
        EXPECT_TRUE (bridge->getHardwareParam (19).getExchange().hasNothingOnItsWay());
        after (HwGestureTiming::firstIntervalMs);
        pumpPending();
    }
}

TEST_F (DeviceBridge, LossInAnyStateReturnsToWaitingAndTellsTheOwner)
{
    for (int reports = 0; reports < 5; ++reports)
    {
        SCOPED_TRACE (reports);
        bridge->hidConnectionCallback (true);
        const Report sequence[] = { mainFrame(), unitSettings (1), mainFrame(), unitSettings (1), unitSettings (1) };

        for (int i = 0; i < reports; ++i)
            feed (sequence[i]);

        bridge->hidConnectionCallback (false);
        EXPECT_EQ (bridge->getSyncState(), Sync::waitMainFrame);
        EXPECT_EQ (owner.losses.load(), reports + 1);
        pumpPending();
        EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::isConnected), juce::var (false));
    }
}

TEST_F (DeviceBridge, ShortReportsAreIgnored)
{
    Report in = mainFrame();
    Report reply {};
    auto* replyPointer = reinterpret_cast<char*> (reply.data());
    int replyLength = -1;
    bridge->hidDeviceReceiveCallback (reinterpret_cast<char*> (in.data()), 63, replyPointer, replyLength);
    EXPECT_EQ (bridge->getSyncState(), Sync::waitMainFrame);
    EXPECT_EQ (replyLength, -1);
}

TEST_F (DeviceBridge, DeletingItDropsTheMetersToTheFloor)
{
    manager.setNonAutomatableParamValue (nullptr, ParamData::outLvlPeakL, juce::var (-3.0));
    bridge.reset();

    for (int id = ParamData::inLvlPeakL; id <= ParamData::outLvlRmsPhR; ++id)
        EXPECT_EQ (manager.getNonAutomatableParamValue (id), juce::var (-120.0)) << id;

    EXPECT_EQ (manager.getParamValue (19), 0.0f);
}
} // namespace
