#include "../hardware/ModelFrames.h"
#include "LinkInstance.h"
#include "processor/SolvanePluginInstance.h"
#include "sim/SimulatedHidBus.h"

#include <hardware/SolvaneHidManager.h>
#include <params/CommandIds.h>
#include <hardware/HidMainFrame.h>
#include <hardware/HidSettingsFrame.h>
#include <params/ParamIds.h>
#include <support/HostThread.h>
#include <support/MessageFixture.h>
#include <support/UniqueTempFolder.h>

namespace
{
using bridge_test::settingsFrameOf;

/** Plug-in instances as the host creates them, with simulated units on the real HID thread. */
class PluginHardware : public solvanor::test::MessageFixture
{
protected:
    void TearDown() override
    {
        for (auto& p : processors)
            pumpUntil ([&] { return ! hasOpenGestures (*p->solvaneParamsManager); });

        processors.clear();
        pumpPending();
    }

    std::shared_ptr<SimulatedUnit> plug (int serial)
    {
        auto unit = std::make_shared<SimulatedUnit> (serial);
        bus.plug (unit);
        return unit;
    }

    SolvanePluginInstance& addProcessor (juce::int64 rememberedSerial, const HwClock& clock = HwClock::system())
    {
        processors.push_back (std::make_unique<SolvanePluginInstance> (clock));
        auto& p = *processors.back();
        p.solvaneParamsManager->setNonAutomatableParamValue (nullptr, ParamData::connectedDevSn, juce::var (rememberedSerial));
        return p;
    }

    static bool isConnected (SolvanePluginInstance& p)
    {
        return p.solvaneParamsManager->getNonAutomatableParamValue (ParamData::isConnected) == juce::var (true);
    }

    /** One attempt now, as the device selector's connect action makes it, until synchronised. */
    bool connect (SolvanePluginInstance& p, int expectedUnits)
    {
        pumpUntil ([&]
        {
            int read = 0;
            const auto list = p.hidManager->getConnectionList();

            for (auto* status : *list)
                read += status->serialNumber >= 0 ? 1 : 0;

            return read == expectedUnits;
        }, 10000);

        p.timerCallback();
        return pumpUntil ([&]
        {
            return isConnected (p) && p.hidBridge->getSyncState() == HidSyncStateMachine::synchronised;
        }, 10000);
    }

    bool settled (SolvanePluginInstance& p)
    {
        return pumpUntil ([&] { return isSettled (*p.hidBridge); }, 10000);
    }

    SimulatedHidBus bus;
    SimulatedHidBus::ScopedDefault useBus { bus };
    std::vector<std::unique_ptr<SolvanePluginInstance>> processors;
};

TEST_F (PluginHardware, TwoInstancesEachKeepTheirOwnUnitInStep)
{
    auto unitA = plug (1234);
    auto unitB = plug (5678);
    auto& first = addProcessor (5678);
    auto& second = addProcessor (1234);
    EXPECT_EQ (first.hidManager, second.hidManager) << "one connection manager per process";

    first.solvaneParamsManager->setParamValueInGesture (19, 4.0f);
    ASSERT_TRUE (connect (first, 2));
    ASSERT_TRUE (connect (second, 2));
    EXPECT_TRUE (pumpUntil ([&] { return unitB->getSettingsFrame (0) == settingsFrameOf (*first.solvaneParamsManager, 1); }));
    EXPECT_TRUE (pumpUntil ([&] { return unitA->getSettingsFrame (0) == settingsFrameOf (*second.solvaneParamsManager, 1); }));

    // A knob on one unit reaches its own instance's host parameter only.
    ASSERT_TRUE (settled (second));
    auto* hostParameter = second.getParameters()[19];
    const auto before = hostParameter->getValue();
    unitA->setSettingsByte (0, 11, 200);
    EXPECT_TRUE (pumpUntil ([&] { return hostParameter->getValue() != before; }));
    EXPECT_FLOAT_EQ (first.solvaneParamsManager->getParamValue (19), 4.0f);
}

TEST_F (PluginHardware, CommandsNobodyTakesResetAndRecallTheUnit)
{
    auto unit = plug (1234);
    unit->setSettingsByte (0, 1, 0x01);  // dual mono on the unit
    unit->setSettingsByte (0, 11, 200);
    auto& p = addProcessor (1234);
    p.solvaneParamsManager->setParamValueInGesture (27, 3.0f);
    ASSERT_TRUE (connect (p, 1));
    ASSERT_TRUE (settled (p));

    p.sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::resetPreset));
    EXPECT_TRUE (pumpUntil ([&] { return p.solvaneParamsManager->getParamValue (27) == 0.0f; }));
    const auto zeroGain = (juce::uint8) SolvaneHidCodecs::getLambdaHidFloatToInt (27) (0.0f);
    EXPECT_TRUE (pumpUntil ([&] { return unit->getSettingsFrame (0)[14] == zeroGain; }));
    ASSERT_TRUE (pumpUntil ([&] { return p.hidBridge->getSyncState() == HidSyncStateMachine::synchronised; }));
    ASSERT_TRUE (settled (p));

    p.sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::revertHardwareSettings));
    EXPECT_TRUE (pumpUntil ([&] { return unit->getSettingsFrame (0)[11] == 200; }));
    EXPECT_TRUE (pumpUntil ([&] { return p.solvaneParamsManager->getParamValue (0) == 2.0f; })) << "dual mono again";
}

TEST_F (PluginHardware, PresetSavedByOneInstanceLoadsIntoAnother)
{
    const auto folder = uniqueTempFolder ("presets");
    ASSERT_TRUE (folder.createDirectory());
    auto& first = addProcessor (0);
    auto& second = addProcessor (0);

    first.solvaneParamsManager->setParamValueInGesture (19, 4.0f);
    first.presetCommands.saveChosen (folder.getChildFile ("mix"));
    const auto file = folder.getChildFile ("mix.tdrp");
    ASSERT_TRUE (file.existsAsFile());

    second.presetCommands.loadChosen (file);
    EXPECT_TRUE (pumpUntil ([&] { return second.solvaneParamsManager->getParamValue (19) == 4.0f; }));

    juce::MemoryBlock a, b;
    first.getStateInformation (a);
    second.getStateInformation (b);
    EXPECT_EQ (a, b);
    folder.deleteRecursively();
}

// A state whose unit memory is the other one: the unit switches to it and takes the whole state there. Controls the
// load left as they were must not come back from what that memory held before.
TEST_F (PluginHardware, ALoadThatSwitchesTheUnitsMemoryWritesTheWholeStateThere)
{
    auto unit = plug (1234);
    unit->setSettingsByte (1, 11, 200);   // memory B: EQ1 L gain far from the plug-in's
    auto& p = addProcessor (1234);
    ASSERT_TRUE (connect (p, 1));
    ASSERT_TRUE (settled (p));

    auto& saved = addProcessor (0);
    saved.solvaneParamsManager->setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, juce::var (1));
    saved.solvaneParamsManager->setParamValueInGesture (27, 3.0f);
    pumpPending();   // the stereo mirror
    juce::MemoryBlock state;
    saved.getStateInformation (state);

    p.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_TRUE (pumpUntil ([&] { return unit->getSettingsFrame (1) == settingsFrameOf (*p.solvaneParamsManager, 2); }, 20000));
    ASSERT_TRUE (settled (p));
    pumpPending();

    for (int id = 0; id < 85; ++id)
        EXPECT_EQ (p.solvaneParamsManager->getParamValue (id), saved.solvaneParamsManager->getParamValue (id)) << "id " << id;
    EXPECT_EQ (unit->getSettingsFrame (1), settingsFrameOf (*p.solvaneParamsManager, 2));
}

// With no editor, the selector's command ends in the fallback, which leaves the question to the link.
TEST_F (PluginHardware, SelectorRequestsWithoutAnEditorAreLeftToTheLink)
{
    auto& p = addProcessor (0);
    p.sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::showDeviceSelector));
    p.sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::showDeviceSelector));
    p.sendCommand (std::make_unique<TdCommand> ("no such command"));
    ASSERT_TRUE (pumpUntil ([&] { return p.getNumQueuedCommands() == 0; }));
    EXPECT_FALSE (p.hardwareLink.deviceQuestionStands()) << "no question was put";
}
// The selector's buttons through the link: a pick connects at once and is remembered; a unit another instance holds
// cannot be picked (its row offers nothing) and the pick changes nothing; DISCONNECT lets the unit go and keeps the
// remembered number, and the unit can then be picked by the other instance.
TEST_F (PluginHardware, APickConnectsAtOnceAndATakenUnitCannotBePicked)
{
    plug (1234);
    plug (42);
    auto& first = addProcessor (0);
    auto& second = addProcessor (0);
    auto& secondModel = *second.solvaneParamsManager;
    const auto remembered = [] (SolvanePluginInstance& p)
    {
        return (juce::int64) p.solvaneParamsManager->getNonAutomatableParamValue (ParamData::connectedDevSn);
    };
    using Row = DeviceQuestion::Row;

    // the second wants no unit until its pick: its own timer would take the one left free
    secondModel.setNonAutomatableParamValue (nullptr, ParamData::shouldBeConnected, false);
    ASSERT_TRUE (pumpUntil ([&] { return second.hardwareLink.selectorRows() == std::vector<Row> { { 1234, true, false }, { 42, true, false } }; }));

    ASSERT_TRUE (first.hardwareLink.connectTo (42));
    EXPECT_EQ (remembered (first), 42);
    ASSERT_TRUE (pumpUntil ([&] { return isConnected (first); }));
    EXPECT_TRUE (pumpUntil ([&] { return first.hardwareLink.selectorRows() == std::vector<Row> { { 1234, true, false }, { 42, true, true } }; }));
    EXPECT_TRUE (pumpUntil ([&] { return second.hardwareLink.selectorRows() == std::vector<Row> { { 1234, true, false }, { 42, false, true } }; }));

    EXPECT_FALSE (second.hardwareLink.connectTo (42));
    EXPECT_FALSE (second.hardwareLink.connectTo (7)) << "a unit not listed";
    EXPECT_EQ (remembered (second), 0);
    EXPECT_EQ (secondModel.getNonAutomatableParamValue (ParamData::shouldBeConnected), juce::var (false));

    first.hardwareLink.disconnectFromUnit();
    EXPECT_EQ (first.solvaneParamsManager->getNonAutomatableParamValue (ParamData::shouldBeConnected), juce::var (false));
    EXPECT_EQ (remembered (first), 42);
    ASSERT_TRUE (pumpUntil ([&] { return ! isConnected (first); }));
    ASSERT_TRUE (pumpUntil ([&] { return second.hardwareLink.selectorRows() == std::vector<Row> { { 1234, true, false }, { 42, true, false } }; }));

    EXPECT_TRUE (second.hardwareLink.connectTo (42));
    EXPECT_TRUE (pumpUntil ([&] { return isConnected (second); }));
    EXPECT_EQ (remembered (second), 42);
}

//==============================================================================
/** A unit that takes each reply late, and a plug-in instance beside it on one hand-moved clock:
    the unit's delay and the link's echo and gesture timers run on it, while the unit's reports
    and the HID thread run in real time. */
class PluginHardwareLateUnit : public PluginHardware
{
protected:
    void TearDown() override
    {
        clock.advance (HwValueExchange::echoPeriodMs);  // gestures the unit opened may close
        PluginHardware::TearDown();

        if (unit != nullptr)
            bus.unplug (unit);
    }

    /** A unit and an instance in step (connected on the first call), then the unit's replies
        delayed from here on. */
    void connectLateUnit (int delayMs)
    {
        if (plugin == nullptr)
        {
            unit = std::make_shared<SimulatedUnit> (1234, 2, clock);
            bus.plug (unit);
            plugin = &addProcessor (1234, clock);
            ASSERT_TRUE (connect (*plugin, 1));
        }

        ASSERT_TRUE (settled (*plugin));
        SimulatedUnit::Faults faults;
        faults.echoDelayMs = delayMs;
        unit->setFaults (faults);
    }

    SolvaneParamsManager& model() { return *plugin->solvaneParamsManager; }
    const HwValueExchange& exchange (int id) { return plugin->hidBridge->getHardwareParam (id).getExchange(); }

    /** Whether every value marked so far has gone out in a reply. */
    bool nothingWaits()
    {
        for (int id = 0; id < 85; ++id)
            if (exchange (id).isWaitingToSend())
                return false;

        return true;
    }

    /** The user's edit, with its stereo copy, out to the unit. */
    void edit (int id, float value)
    {
        model().setParamValueInGesture (id, value);
        sendWhatWaits();
    }

    /** Runs what is queued (the linkers' copies), then waits until it has all gone out and the
        unit has the replies (on the clock's present time). */
    void sendWhatWaits()
    {
        pumpPending();
        ASSERT_TRUE (pumpUntil ([&] { return nothingWaits(); }));
        ASSERT_TRUE (pumpUntil (reportsFromNow (2)));
    }

    /** Whether the unit has sent this many reports more than now. Once it sends the next report,
        the HID thread has finished with the last one and its reply. */
    std::function<bool()> reportsFromNow (int count)
    {
        const auto target = unit->getReportCount() + count;
        return [this, target] { return unit->getReportCount() >= target; };
    }

    /** Moves the clock on, runs the link's timers and sends what they marked, then lets the unit
        take what is due and send a few reports. */
    void advance (int ms)
    {
        clock.advance (ms);
        plugin->hidBridge->serviceTimers (clock.nowMs());
        sendWhatWaits();
        ASSERT_TRUE (pumpUntil (reportsFromNow (6)));
    }

    /** The plug-in's parameters and the unit's memory A both hold these values. */
    ::testing::AssertionResult bothSidesHold (std::initializer_list<std::pair<int, float>> values)
    {
        const auto frame = unit->getSettingsFrame (0);

        for (const auto& [id, value] : values)
        {
            if (model().getParamValue (id) != value)
                return ::testing::AssertionFailure() << "id " << id << " is " << model().getParamValue (id) << " in the plug-in, not " << value;

            const auto d = SolvaneHidCodecs::getLambdaHidFloatToInt (id) (value);

            if (HidSettingsFrame::fieldForParam (id).read (frame.data()) != d)
                return ::testing::AssertionFailure() << "id " << id << " is " << HidSettingsFrame::fieldForParam (id).read (frame.data())
                                                     << " on the unit, not " << d;
        }

        return ::testing::AssertionSuccess();
    }

    static float gainAtStep (int step) { return SolvaneHidCodecs::getLambdaHidIntToFloat (19) (step); }

    ManualHwClock clock;
    std::shared_ptr<SimulatedUnit> unit;
    SolvanePluginInstance* plugin = nullptr;
};

TEST_F (PluginHardwareLateUnit, SecondEditWhileTheFirstAwaitsItsLateEchoLeavesBothEditsOnBothSides)
{
    // The unit's delay, and how long after the first edit the second comes (within the delay).
    const struct
    {
        int delayMs, lagMs;
    } cases[] = { { 5, 3 }, { 20, 6 }, { 200, 6 } };

    // "EQ1 L gain" and "EQ2 L gain" as steps of the gain table, a change of both in every run.
    const std::pair<int, int> runs[] = { { 205, 165 }, { 60, 90 }, { 180, 200 }, { 240, 30 }, { 10, 150 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("replies taken " + juce::String (c.delayMs) + " ms late, second edit " + juce::String (c.lagMs) + " ms after the first");
        connectLateUnit (c.delayMs);

        for (const auto& [step1, step2] : runs)
        {
            SCOPED_TRACE ("steps " + juce::String (step1) + ", " + juce::String (step2));
            const auto eq1 = gainAtStep (step1), eq2 = gainAtStep (step2);
            edit (19, eq1);
            advance (c.lagMs);
            edit (27, eq2);

            // The unit takes the first reply and reports it, then the second, then whatever the
            // echo timers repeated.
            advance (c.delayMs - c.lagMs);
            EXPECT_TRUE (bothSidesHold ({ { 19, eq1 }, { 20, eq1 } }));
            advance (c.lagMs);
            EXPECT_TRUE (bothSidesHold ({ { 19, eq1 }, { 20, eq1 }, { 27, eq2 }, { 28, eq2 } }));
            advance (HwValueExchange::echoPeriodMs + c.delayMs);
            EXPECT_TRUE (bothSidesHold ({ { 19, eq1 }, { 20, eq1 }, { 27, eq2 }, { 28, eq2 } }));
            EXPECT_TRUE (isSettled (*plugin->hidBridge));
            EXPECT_FALSE (hasOpenGestures (model())) << "nothing was taken as a turn of the unit's knob";
        }

        // The unit's own knob is still taken, however late it takes replies.
        const auto knob = (juce::uint8) (100 + c.delayMs % 100);  // "EQ3 L gain"
        unit->setSettingsByte (0, 17, knob);
        EXPECT_TRUE (pumpUntil ([&] { return model().getParamValue (35) == SolvaneHidCodecs::getLambdaHidIntToFloat (35) (knob); }));
        advance (HwValueExchange::echoPeriodMs);
    }
}

TEST_F (PluginHardwareLateUnit, SingleEditStandsWhenItsStereoCopyGoesOutLaterAndTheUnitTakesRepliesSecondsLate)
{
    connectLateUnit (2500);
    const auto eq1 = gainAtStep (205);

    // The edit goes out before the message thread has come round to its stereo copy, which goes
    // out in a reply of its own 6 ms later.
    model().setParamValueInGesture (19, eq1);
    ASSERT_TRUE (waitHoldingTheMessageThread ([&] { return exchange (19).isAwaitingEcho() && ! exchange (19).isWaitingToSend(); }));
    ASSERT_TRUE (waitHoldingTheMessageThread (reportsFromNow (2)));
    ASSERT_FALSE (exchange (20).isWaitingToSend()) << "the copy comes later";
    advance (6);
    ASSERT_TRUE (exchange (20).isAwaitingEcho());

    // The echo timers repeat both every second; the unit takes each reply 2.5 s after it came.
    int now = 6;

    for (const int at : { 1000, 1006, 2000, 2006, 2500, 2506, 3500, 3506, 4500, 4506 })
    {
        SCOPED_TRACE (juce::String (at) + " ms after the edit");
        advance (at - now);
        now = at;
        EXPECT_EQ (model().getParamValue (19), eq1);
        EXPECT_EQ (model().getParamValue (20), eq1);
    }

    advance (HwValueExchange::echoPeriodMs);
    EXPECT_TRUE (bothSidesHold ({ { 19, eq1 }, { 20, eq1 } }));
    EXPECT_TRUE (isSettled (*plugin->hidBridge));
}

/** The unit captured at connection with its meter type 1 (main frame) and EQ1 L gain at step 200 (memory A); the
    plug-in writes its own over them, then the recall brings them back. */
class PluginHardwareRecallTrouble : public PluginHardwareLateUnit
{
protected:
    static constexpr int gain = ParamIds::eqGain (0, 0);
    int capturedGainStep = 0;

    void SetUp() override
    {
        PluginHardwareLateUnit::SetUp();
        unit = std::make_shared<SimulatedUnit> (1234, 2, clock);
        unit->setMainByte (HidMainFrame::levelMeterType.byte, 1);
        unit->setSettingsByte (0, HidSettingsFrame::fieldForParam (gain).byte, 200);
        capturedGainStep = gainStepOnTheUnit();
        bus.plug (unit);
        plugin = &addProcessor (1234, clock);
        model().setParamValueInGesture (gain, 0.0f);
        ASSERT_TRUE (connect (*plugin, 1));
        ASSERT_TRUE (settled (*plugin));
        ASSERT_NE (HidSettingsFrame::fieldForParam (gain).read (unit->getSettingsFrame (0).data()), capturedGainStep);
        ASSERT_EQ (unit->getMainFrame()[(size_t) HidMainFrame::levelMeterType.byte], 0) << "the plug-in's meter type";
    }

    int meterTypeOnTheUnit() const { return unit->getMainFrame()[(size_t) HidMainFrame::levelMeterType.byte]; }
    int meterTypeShown() { return (int) model().getNonAutomatableParamValue (ParamData::levelMeterType); }
    int gainStepOnTheUnit() const { return HidSettingsFrame::fieldForParam (gain).read (unit->getSettingsFrame (0).data()); }
    int gainStepShown()
    {
        SimulatedUnit::Report frame {};
        SolvaneHidCodecs::getLambdaUpdateFrame (gain) (reinterpret_cast<char*> (frame.data()),
                                                       SolvaneHidCodecs::getLambdaHidFloatToInt (gain) (model().getParamValue (gain)));
        return HidSettingsFrame::fieldForParam (gain).read (frame.data());
    }

    bool bothSidesAgree()
    {
        return meterTypeOnTheUnit() == meterTypeShown() && gainStepOnTheUnit() == gainStepShown();
    }

    void recallWithFailedWrites (int failedWrites)
    {
        SimulatedUnit::Faults faults;
        faults.failedWrites = failedWrites;
        unit->setFaults (faults);
        plugin->sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::revertHardwareSettings));
    }

    void TearDown() override
    {
        bus.holdReports (false);  // a case that failed while they were held
        PluginHardwareLateUnit::TearDown();
    }

    /** While the bus holds the unit's reports: lets them go one by one, each handled whole by the HID thread before
        the message thread runs, until pred holds; false if it does not within maxReports. */
    template <typename Predicate>
    bool deliverUntil (Predicate pred, int maxReports = 200)
    {
        for (int i = 0; i < maxReports && ! pred(); ++i)
        {
            bus.deliverReports (1);
            pumpPending();
        }

        return pred();
    }

    /** The link's clock on, its timers run, and a few of the unit's reports. */
    void tick (int ms)
    {
        clock.advance (ms);
        plugin->hidBridge->serviceTimers (clock.nowMs());
        pumpPending();
        ASSERT_TRUE (pumpUntil (reportsFromNow (6), 20000));
    }
};

// The recall's replies lost on their way (the captured main frame's, then the captured settings'): each goes again
// with the next report of its kind, with no time passing, and the unit ends holding what the plug-in shows. The unit's
// reports go one at a time, each handled whole before the message thread runs, so the recall lands in the plug-in in one
// order in every run: as the HID thread reads it (then nothing of it goes to the unit twice, and both sides settle with
// no time passing), or first from the capture, as a host's save lands it before the unit has answered (then it goes
// to the unit once more, which holds it already, and the echo timer's first run confirms it).
TEST_F (PluginHardwareRecallTrouble, RepliesTheUnitLosesGoAgainUntilItHoldsTheCapturedSettings)
{
    for (const bool savedBeforeTheAnswer : { false, true })
    {
        for (const int lost : { 1, 2, 3 })
        {
            SCOPED_TRACE (std::to_string (lost) + " replies lost" + (savedBeforeTheAnswer ? ", saved before the unit answered" : ""));
            const auto failedBefore = unit->getFailedWriteCount();
            bus.holdReports (true);
            recallWithFailedWrites (lost);

            if (savedBeforeTheAnswer)
            {
                ASSERT_TRUE (deliverUntil ([&] { return plugin->hidBridge->getRevertStep() == HidSyncStateMachine::revertSettingsToSend; }));
                juce::MemoryBlock state;
                plugin->getStateInformation (state);
                EXPECT_EQ (gainStepShown(), capturedGainStep) << "landed by the save";
            }

            const auto recalled = [&]
            {
                return meterTypeOnTheUnit() == 1 && gainStepOnTheUnit() == capturedGainStep && bothSidesAgree()
                       && plugin->hidBridge->getSyncState() == HidSyncStateMachine::synchronised;
            };
            EXPECT_TRUE (deliverUntil (recalled))
                << "unit: meter type " << meterTypeOnTheUnit() << ", gain step " << gainStepOnTheUnit()
                << "; plug-in: meter type " << meterTypeShown() << ", gain step " << gainStepShown();
            EXPECT_EQ (unit->getFailedWriteCount() - failedBefore, lost);
            EXPECT_EQ (plugin->hidBridge->getRecallsGivenUp(), 0u);

            if (savedBeforeTheAnswer)
            {
                ASSERT_TRUE (deliverUntil ([&] { return nothingWaits(); }));
                bus.holdReports (false);
                tick (HwValueExchange::echoPeriodMs);
                EXPECT_TRUE (isSettled (*plugin->hidBridge));
                EXPECT_TRUE (recalled());
            }
            else
            {
                EXPECT_TRUE (deliverUntil ([&] { return isSettled (*plugin->hidBridge); }));
                bus.holdReports (false);
            }

            // The plug-in's own values back on the unit for the next case.
            model().setNonAutomatableParamValue (nullptr, ParamData::levelMeterType, juce::var (0));
            model().setParamValueInGesture (gain, 0.0f);
            pumpPending();
            ASSERT_TRUE (pumpUntil ([&] { return meterTypeOnTheUnit() == 0 && gainStepOnTheUnit() == gainStepShown(); }, 20000));
            for (int i = 0; i < 4 && ! isSettled (*plugin->hidBridge); ++i)
                tick (HwValueExchange::echoPeriodMs);
            tick (HwGestureTiming::maxIntervalMs);
            ASSERT_TRUE (isSettled (*plugin->hidBridge));
        }
    }
}

// Every write failing for longer than the recall waits: the recall is given up and says so, and once the unit takes
// replies again both sides meet, whichever values they meet on.
TEST_F (PluginHardwareRecallTrouble, ARecallGivenUpLeavesBothSidesAgreeingOnceTheUnitTakesRepliesAgain)
{
    recallWithFailedWrites (1000000);
    ASSERT_TRUE (pumpUntil ([&] { return unit->getFailedWriteCount() >= 2; }, 20000)) << "the recall went out";

    for (int waited = 0; waited <= HidSyncStateMachine::maxWaitMs; waited += 250)
        tick (250);

    EXPECT_EQ (plugin->hidBridge->getRecallsGivenUp(), 1u);
    EXPECT_EQ (plugin->hidBridge->getSyncState(), HidSyncStateMachine::synchronised);

    unit->setFaults ({});

    for (int i = 0; i < 4 && ! (bothSidesAgree() && isSettled (*plugin->hidBridge)); ++i)
        tick (HwValueExchange::echoPeriodMs);
    tick (HwGestureTiming::maxIntervalMs);

    EXPECT_TRUE (bothSidesAgree()) << "unit: meter type " << meterTypeOnTheUnit() << ", gain step " << gainStepOnTheUnit()
                                   << "; plug-in: meter type " << meterTypeShown() << ", gain step " << gainStepShown();
    EXPECT_TRUE (isSettled (*plugin->hidBridge));
}

//==============================================================================
/** Who brings memory B's 5 dB, and how the unit misses the memory switch to B. */
struct MissedSwitch
{
    enum class By
    {
        hostOnMessageThread,  // a restore of a project of memory B
        hostOnItsThread,      // the same from a thread of the host's own
        user                  // B clicked, then 5 dB typed once the switch went out
    };

    const char* name;
    By by;
    bool replyNotWritten;  // the switch's reply is not written, or the unit carries out every reply 1.5 s late
};

void PrintTo (const MissedSwitch& c, std::ostream* os)
{
    *os << c.name;
}

/** Connected on memory A, EQ2 gain 0 dB there and -4 dB in memory B. */
class PluginHardwareMissedSwitch : public PluginHardwareLateUnit,
                                   public ::testing::WithParamInterface<MissedSwitch>
{
protected:
    static constexpr int eq2Left = ParamIds::eqGain (1, 0), eq2Right = ParamIds::eqGain (1, 1);

    float gainOn (int memory, int id) const
    {
        const auto frame = unit->getSettingsFrame (memory);
        return SolvaneHidCodecs::getLambdaHidIntToFloat (id) (HidSettingsFrame::fieldForParam (id).read (frame.data()));
    }

    /** A project saved by another instance bound to the same unit: on memory B, EQ2 gain 5 dB on both channels, the
        rest as the plug-in holds it. */
    juce::MemoryBlock projectOfBWithEq2At5()
    {
        SolvanePluginInstance other;
        auto& m = *other.solvaneParamsManager;
        m.setNonAutomatableParamValue (nullptr, ParamData::shouldBeConnected, juce::var (false));
        for (int id = 0; id < ParamData::numAutomatableParams; ++id)
            if (id != eq2Left && id != eq2Right)
                m.setParamValueInGesture (id, model().getParamValue (id));
        m.setParamValueInGesture (eq2Left, 5.0f);
        m.setParamValueInGesture (eq2Right, 5.0f);
        m.land();
        m.setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, juce::var (1));
        m.setNonAutomatableParamValue (nullptr, ParamData::connectedDevSn, juce::var ((juce::int64) 1234));
        m.setNonAutomatableParamValue (nullptr, ParamData::shouldBeConnected, juce::var (true));
        juce::MemoryBlock state;
        other.getStateInformation (state);
        return state;
    }

    /** Moves the hand-moved clock on, runs the link's timers, and lets the unit send a few reports. Nothing waits for
        what the link marked: while the unit is on the other memory, values for this one wait. */
    void tick (int ms)
    {
        clock.advance (ms);
        plugin->hidBridge->serviceTimers (clock.nowMs());
        pumpPending();
        ASSERT_TRUE (pumpUntil (reportsFromNow (6), 20000));
    }

    bool restoredOnB()
    {
        return (unit->getMainFrame()[51] & 1) == 1 && gainOn (1, eq2Left) == 5.0f && gainOn (1, eq2Right) == 5.0f
               && isSettled (*plugin->hidBridge);
    }
};

// The unit misses the switch to memory B that a restored project brings, or the user's click: the switch goes again,
// and the 5 dB waits for memory B, not for memory A. Memory B and the plug-in end at 5 dB, memory A keeps its 0 dB,
// and the plug-in's saved state, read into a fresh instance, holds the 5 dB on memory B.
TEST_P (PluginHardwareMissedSwitch, WhatBelongsToTheOtherMemoryLandsThereAndStands)
{
    const auto& c = GetParam();
    connectLateUnit (0);
    ASSERT_EQ (model().getParamValue (eq2Left), 0.0f);
    ASSERT_EQ (gainOn (0, eq2Left), 0.0f);
    unit->setSettings (1, bridge_test::settingsFrame (2, [&] (int id)
    {
        return id == eq2Left || id == eq2Right ? -4.0f : model().getParamValue (id);
    }));
    const auto project = projectOfBWithEq2At5();

    SimulatedUnit::Faults faults;
    faults.failedWrites = c.replyNotWritten ? 1 : 0;
    faults.echoDelayMs = c.replyNotWritten ? 0 : 1500;
    unit->setFaults (faults);

    switch (c.by)
    {
        case MissedSwitch::By::hostOnMessageThread:
            plugin->setStateInformation (project.getData(), (int) project.getSize());
            break;

        case MissedSwitch::By::hostOnItsThread:
        {
            solvanor::test::HostThread host ([&] { plugin->setStateInformation (project.getData(), (int) project.getSize()); });
            ASSERT_TRUE (host.start());
            ASSERT_TRUE (host.finish());
            break;
        }

        case MissedSwitch::By::user:
        {
            model().setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, juce::var (1));
            const auto switchSent = [this]
            {
                for (const auto& reply : unit->getReplies())
                    if (reply[0] == 0 && (reply[51] & 1) == 1)
                        return true;
                return unit->getFailedWriteCount() > 0;
            };
            ASSERT_TRUE (pumpUntil (switchSent, 20000)) << "the switch went out";
            model().setParamValueInGesture (eq2Left, 5.0f);
            pumpPending();  // the stereo mirror
            break;
        }
    }

    ASSERT_EQ (model().getParamValue (eq2Left), 5.0f) << "the 5 dB stands in the plug-in";

    // A quarter of a second of the link's clock at a time, for up to ten seconds.
    for (int i = 0; i < 40 && ! restoredOnB(); ++i)
        tick (250);

    if (c.replyNotWritten)
    {
        EXPECT_EQ (unit->getFailedWriteCount(), 1) << "the switch's reply was lost";
    }

    // Whatever the echo timers would still send, for three more seconds.
    for (int i = 0; i < 3; ++i)
        tick (HwValueExchange::echoPeriodMs);
    tick (HwGestureTiming::maxIntervalMs);

    EXPECT_EQ (unit->getMainFrame()[51] & 1, 1) << "the unit on memory B";
    EXPECT_EQ (gainOn (1, eq2Left), 5.0f) << "memory B, EQ2 L gain";
    EXPECT_EQ (gainOn (1, eq2Right), 5.0f) << "memory B, EQ2 R gain";
    EXPECT_EQ (gainOn (0, eq2Left), 0.0f) << "memory A, EQ2 L gain";
    EXPECT_EQ (gainOn (0, eq2Right), 0.0f) << "memory A, EQ2 R gain";
    EXPECT_EQ (model().getParamValue (eq2Left), 5.0f) << "the plug-in";
    EXPECT_EQ (model().getParamValue (eq2Right), 5.0f) << "the plug-in";
    EXPECT_EQ ((int) model().getNonAutomatableParamValue (ParamData::hardwareAB), 1);
    EXPECT_TRUE (isSettled (*plugin->hidBridge));

    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    SolvanePluginInstance fresh;
    fresh.solvaneParamsManager->setNonAutomatableParamValue (nullptr, ParamData::shouldBeConnected, juce::var (false));
    fresh.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (fresh.solvaneParamsManager->getParamValue (eq2Left), 5.0f) << "the saved state";
    EXPECT_EQ ((int) fresh.solvaneParamsManager->getNonAutomatableParamValue (ParamData::hardwareAB), 1) << "the saved state";
}

INSTANTIATE_TEST_SUITE_P (
    Switches, PluginHardwareMissedSwitch,
    ::testing::Values (MissedSwitch { "MessageThreadReplyNotWritten", MissedSwitch::By::hostOnMessageThread, true },
                       MissedSwitch { "MessageThreadUnitLate", MissedSwitch::By::hostOnMessageThread, false },
                       MissedSwitch { "HostThreadReplyNotWritten", MissedSwitch::By::hostOnItsThread, true },
                       MissedSwitch { "HostThreadUnitLate", MissedSwitch::By::hostOnItsThread, false },
                       MissedSwitch { "UserUnitLate", MissedSwitch::By::user, false }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
