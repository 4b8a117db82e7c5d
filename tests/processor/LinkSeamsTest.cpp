#include "../hardware/ModelFrames.h"
#include "LinkInstance.h"
#include "processor/SolvanePluginInstance.h"
#include "sim/SimulatedHidBus.h"

#include <hardware/HidMainFrame.h>
#include <hardware/HidSettingsFrame.h>
#include <hardware/HwGestureTiming.h>
#include <params/CommandIds.h>
#include <params/ParamIds.h>
#include <support/MessageFixture.h>

#include <functional>
#include <optional>

namespace
{
using Report = SimulatedUnit::Report;
using Sync = HidSyncStateMachine;

/** One plug-in instance and one simulated unit on one hand-moved clock, the unit's reports let go one at a time: every
    step of the link comes in the order the test gives it. Memory A and memory B of the unit start from the plug-in's
    own values, with EQ2 L and R gain at 0 dB on A and -4 dB on B (and what onMemoryA says); the plug-in holds A. */
class LinkSeams : public solvanor::test::MessageFixture
{
protected:
    static constexpr int eq1LeftFrequency = ParamIds::eqFrequency (0, 0);
    static constexpr int eq1LeftGain = ParamIds::eqGain (0, 0);
    static constexpr int eq2Left = ParamIds::eqGain (1, 0), eq2Right = ParamIds::eqGain (1, 1);

    void TearDown() override
    {
        bus.holdReports (false);
        clock.advance (HwValueExchange::echoPeriodMs + HwGestureTiming::maxIntervalMs);

        if (plugin != nullptr)
        {
            plugin->hidBridge->serviceTimers (clock.nowMs());
            pumpUntil ([&] { return ! hasOpenGestures (model()); });
        }

        plugin.reset();
        pumpPending();
        bus.unplug (unit);
    }

    void SetUp() override
    {
        plugin = std::make_unique<SolvanePluginInstance> (clock);
        model().setNonAutomatableParamValue (nullptr, ParamData::connectedDevSn, juce::var ((juce::int64) 1234));
    }

    /** The unit plugged on the memory given, the plug-in asked to connect; the unit's reports held from then on. */
    void start (int unitMemory)
    {
        unit->setSettings (0, bridge_test::settingsFrame (1, [&] (int id)
        {
            if (const auto v = onMemoryA (id))
                return *v;
            return id == eq2Left || id == eq2Right ? 0.0f : model().getParamValue (id);
        }, selectedOnMemoryA));
        unit->setSettings (1, bridge_test::settingsFrame (2, [&] (int id)
        {
            return id == eq2Left || id == eq2Right ? -4.0f : model().getParamValue (id);
        }));
        unit->setActiveMemory (unitMemory);
        bus.plug (unit);

        ASSERT_TRUE (pumpUntil ([&]
        {
            const auto list = plugin->hidManager->getConnectionList();
            return list->size() == 1 && list->getFirst()->serialNumber >= 0;
        }));

        bus.holdReports (true);
        plugin->timerCallback();
        ASSERT_TRUE (pumpUntil ([&] { return isConnected(); }));
    }

    /** start, then the handshake to its end. */
    void startSynchronised (int unitMemory)
    {
        start (unitMemory);
        ASSERT_TRUE (deliverUntil ([&] { return bridge().getSyncState() == Sync::synchronised; }));
        runFor (HwValueExchange::echoPeriodMs + HwGestureTiming::maxIntervalMs);
        ASSERT_TRUE (isSettled (bridge()));
    }

    SolvaneParamsManager& model() { return *plugin->solvaneParamsManager; }
    SolvaneHidBridge& bridge() { return *plugin->hidBridge; }
    bool isConnected() { return model().getNonAutomatableParamValue (ParamData::isConnected) == juce::var (true); }

    void lateBy (int ms)
    {
        SimulatedUnit::Faults faults;
        faults.echoDelayMs = ms;
        unit->setFaults (faults);
    }

    void command (const juce::Identifier& id)
    {
        plugin->sendCommand (std::make_unique<TdCommand> (id));
        pumpPending();
    }

    /** Lets n of the unit's reports go, each answered, and runs what they posted. */
    void deliver (int n)
    {
        for (int i = 0; i < n; ++i)
        {
            bus.deliverReports (1);
            pumpPending();
        }
    }

    template <typename Predicate>
    bool deliverUntil (Predicate predicate, int maxReports = 200)
    {
        for (int i = 0; i < maxReports && ! predicate(); ++i)
            deliver (1);

        return predicate();
    }

    /** The clock on by ms, the link's timers run, and a few of the unit's reports. */
    void tick (int ms)
    {
        clock.advance (ms);
        bridge().serviceTimers (clock.nowMs());
        pumpPending();
        deliver (6);
    }

    /** tick in quarter seconds for as long as given. */
    void runFor (int ms)
    {
        for (int t = 0; t < ms; t += 250)
            tick (250);
    }

    int memoryInView() const { return unit->getMainFrame()[51] & 1; }
    int memoryShown() { return (int) model().getNonAutomatableParamValue (ParamData::hardwareAB); }

    float onUnit (int memory, int id) const
    {
        const auto frame = unit->getSettingsFrame (memory);
        return SolvaneHidCodecs::getLambdaHidIntToFloat (id) (HidSettingsFrame::fieldForParam (id).read (frame.data()));
    }

    /** The plug-in shows the memory the unit has in view, and every value of it. */
    ::testing::AssertionResult pluginShowsTheUnit()
    {
        if (memoryShown() != memoryInView())
            return ::testing::AssertionFailure() << "the plug-in shows memory " << memoryShown() << ", the unit " << memoryInView();

        const auto shown = bridge_test::settingsFrameOf (model(), memoryInView() + 1);
        const auto held = unit->getSettingsFrame (memoryInView());
        int apart = 0;

        for (size_t i = 1; i < held.size(); ++i)
            apart += shown[i] != held[i] ? 1 : 0;

        if (apart != 0)
            return ::testing::AssertionFailure() << apart << " bytes of memory " << memoryInView() << " apart, EQ1 L frequency "
                                                 << model().getParamValue (eq1LeftFrequency) << " in the plug-in, "
                                                 << onUnit (memoryInView(), eq1LeftFrequency) << " on the unit";

        return ::testing::AssertionSuccess();
    }

    /** The plug-in's saved state read into a fresh instance. */
    std::unique_ptr<SolvanePluginInstance> reopened()
    {
        juce::MemoryBlock saved;
        plugin->getStateInformation (saved);
        auto fresh = std::make_unique<SolvanePluginInstance>();
        fresh->solvaneParamsManager->setNonAutomatableParamValue (nullptr, ParamData::shouldBeConnected, juce::var (false));
        fresh->setStateInformation (saved.getData(), (int) saved.getSize());
        pumpPending();
        return fresh;
    }

    ::testing::AssertionResult savedStateIsShown()
    {
        const auto fresh = reopened();

        for (int id = 0; id < ParamData::numAutomatableParams; ++id)
            if (fresh->solvaneParamsManager->getParamValue (id) != model().getParamValue (id))
                return ::testing::AssertionFailure() << "id " << id << " saved " << fresh->solvaneParamsManager->getParamValue (id)
                                                     << ", shown " << model().getParamValue (id);

        if (fresh->solvaneParamsManager->getNonAutomatableParamValue (ParamData::hardwareAB) != juce::var (memoryShown()))
            return ::testing::AssertionFailure() << "another memory saved";

        return ::testing::AssertionSuccess();
    }

    /** At rest: the plug-in shows what the unit holds, nothing waits, and the saved project reopens as shown. */
    void expectAtRest()
    {
        EXPECT_TRUE (pluginShowsTheUnit());
        EXPECT_TRUE (isSettled (bridge()));
        EXPECT_TRUE (savedStateIsShown());
    }

    ManualHwClock clock;
    SimulatedHidBus bus;
    SimulatedHidBus::ScopedDefault useBus { bus };
    std::shared_ptr<SimulatedUnit> unit = std::make_shared<SimulatedUnit> (1234, 2, clock);
    std::unique_ptr<SolvanePluginInstance> plugin;

    /** What memory A holds at the start where it differs from the plug-in (EQ2 gains aside). */
    std::function<std::optional<float> (int id)> onMemoryA = [] (int) { return std::optional<float>(); };
    double selectedOnMemoryA = 0.0;   // the channel memory A selects at the start
};

// The unit on B, slow to carry out the handshake's switch to A, and "Recall hardware settings" chosen while the
// handshake waits for it: the recall ends the handshake. A Reset after it changes only what it resets, on both sides;
// nothing else of the memory changes.
TEST_F (LinkSeams, ARecallWhileTheHandshakeWaitsLeavesALaterResetToItsOwnValues)
{
    start (1);
    lateBy (2500);
    ASSERT_TRUE (deliverUntil ([&] { return bridge().getSyncState() == Sync::sendSettingsFrame; }));

    command (Ids::tdSolvane::revertHardwareSettings);
    runFor (6000);
    unit->setFaults ({});
    runFor (3000);
    ASSERT_EQ (bridge().getSyncState(), Sync::synchronised);
    ASSERT_TRUE (pluginShowsTheUnit());
    const auto memory = memoryInView();

    // EQ1 L gain away from its default, so the Reset (both channels, stereo) has something to send.
    model().setParamValueInGesture (eq1LeftGain, 6.0f);
    runFor (3000);
    ASSERT_EQ (onUnit (memory, eq1LeftGain), 6.0f);

    command (Ids::tdSolvane::resetPreset);
    runFor (4000);

    EXPECT_TRUE (pluginShowsTheUnit());
    EXPECT_EQ (onUnit (memory, eq1LeftGain), 0.0f);
    EXPECT_EQ (model().getParamValue (eq1LeftFrequency), getDefaultParamValue (eq1LeftFrequency));
    EXPECT_EQ (onUnit (memory, eq1LeftFrequency), getDefaultParamValue (eq1LeftFrequency));
    EXPECT_TRUE (savedStateIsShown());
}

// "Recall hardware settings", the host saving at once (the save lands the recall in the plug-in), then no reply of
// the unit's written for longer than the recall waits: the recall is given up. Once the unit takes replies again, both
// sides meet, and the saved project holds what the unit holds.
TEST_F (LinkSeams, ARecallLandedByASaveAndThenGivenUpEndsWithBothSidesAgreeing)
{
    onMemoryA = [] (int id) { return id == eq1LeftGain ? std::optional<float> (3.0f) : std::nullopt; };
    startSynchronised (0);
    ASSERT_EQ (onUnit (0, eq1LeftGain), 0.0f) << "the handshake wrote the plug-in's value over the unit's 3 dB";

    SimulatedUnit::Faults deaf;
    deaf.failedWrites = 1000000;
    unit->setFaults (deaf);
    command (Ids::tdSolvane::revertHardwareSettings);
    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    ASSERT_EQ (model().getParamValue (eq1LeftGain), 3.0f) << "the save landed the recall";

    runFor (Sync::maxWaitMs + 500);
    ASSERT_EQ (bridge().getRecallsGivenUp(), 1u);

    unit->setFaults ({});
    runFor (4000);
    expectAtRest();
}

// EQ1 L at 3 dB on A when the plug-in connected (the handshake wrote 0 dB over it), and "Recall hardware settings" landed
// by a save before the unit answered. The unit takes the captured settings of A, then its own memory button takes it to
// B before the recall ends: A holds the recalled 3 dB, B keeps its 0 dB, and the plug-in shows B.
TEST_F (LinkSeams, ARecallLandedByASaveStaysInItsMemoryWhenTheUnitLeavesIt)
{
    onMemoryA = [] (int id) { return id == eq1LeftGain ? std::optional<float> (3.0f) : std::nullopt; };
    startSynchronised (0);
    ASSERT_EQ (onUnit (1, eq1LeftGain), 0.0f);

    command (Ids::tdSolvane::revertHardwareSettings);
    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    ASSERT_EQ (model().getParamValue (eq1LeftGain), 3.0f) << "the save landed the recall";

    ASSERT_TRUE (deliverUntil ([&]
    {
        return bridge().getSyncState() == Sync::revertSettingsFrame && bridge().getRevertStep() == Sync::revertSettingsSent;
    }));
    ASSERT_EQ (onUnit (0, eq1LeftGain), 3.0f) << "memory A took the captured settings";

    unit->setActiveMemory (1);
    runFor (4000);

    EXPECT_EQ (memoryInView(), 1);
    EXPECT_EQ (onUnit (0, eq1LeftGain), 3.0f) << "memory A";
    EXPECT_EQ (onUnit (1, eq1LeftGain), 0.0f) << "memory B keeps its own";
    EXPECT_EQ (model().getParamValue (eq1LeftGain), 0.0f);
    expectAtRest();
}

// EQ1 L at 3 dB on A when the plug-in connected (the handshake wrote 0 dB over it). "Recall hardware settings", and
// the host saves before the unit answers: the save lands the recall in the plug-in. The recall's captured frame then
// puts the same 3 dB on the unit, and the link comes to rest with no echo left to wait for, its clock never moved.
TEST_F (LinkSeams, ARecallLandedByASaveBeforeTheUnitAnswersAwaitsNoEcho)
{
    onMemoryA = [] (int id) { return id == eq1LeftGain ? std::optional<float> (3.0f) : std::nullopt; };
    startSynchronised (0);

    command (Ids::tdSolvane::revertHardwareSettings);
    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    ASSERT_EQ (model().getParamValue (eq1LeftGain), 3.0f) << "the save landed the recall";

    EXPECT_TRUE (deliverUntil ([&] { return bridge().getSyncState() == Sync::synchronised && isSettled (bridge()); }))
        << "EQ1 L gain: " << bridge().getHardwareParam (eq1LeftGain).getExchange().getSentValue() << " awaits its echo";
    EXPECT_EQ (onUnit (0, eq1LeftGain), 3.0f);
    expectAtRest();
}

// EQ1 R at 3 dB on A when the plug-in connected (the handshake wrote 0 dB over it). "Recall hardware settings", and
// the host saves before the unit answers: the save lands the recall in the plug-in. Once the unit holds the recall
// (its captured settings taken, or the link at rest again), its own EQ1 R knob is turned: the knob's value stands, on
// the unit, in the plug-in and in the saved project reopened, and no echo timer sends the recalled 3 dB back over it.
TEST_F (LinkSeams, AKnobTurnedOnTheUnitAfterARecallLandedByASaveStands)
{
    static constexpr int eq1Right = ParamIds::eqGain (0, 1);
    const auto field = HidSettingsFrame::fieldForParam (eq1Right);
    const auto turned = SolvaneHidCodecs::getLambdaHidIntToFloat (eq1Right) (170);

    for (const bool atRest : { false, true })
    {
        SCOPED_TRACE (atRest ? "turned with the link at rest" : "turned as the unit took the captured settings");
        if (atRest)   // a fresh plug-in and unit
        {
            TearDown();
            unit = std::make_shared<SimulatedUnit> (1234, 2, clock);
            SetUp();
        }

        onMemoryA = [] (int id) { return id == eq1Right ? std::optional<float> (3.0f) : std::nullopt; };
        startSynchronised (0);
        ASSERT_EQ (onUnit (0, eq1Right), 0.0f) << "the handshake wrote the plug-in's value over the unit's 3 dB";

        command (Ids::tdSolvane::revertHardwareSettings);
        juce::MemoryBlock saved;
        plugin->getStateInformation (saved);
        ASSERT_EQ (model().getParamValue (eq1Right), 3.0f) << "the save landed the recall";

        ASSERT_TRUE (deliverUntil ([&]
        {
            return atRest ? bridge().getSyncState() == Sync::synchronised && onUnit (0, eq1Right) == 3.0f
                          : bridge().getSyncState() == Sync::revertSettingsFrame && bridge().getRevertStep() == Sync::revertSettingsSent;
        }));
        ASSERT_EQ (onUnit (0, eq1Right), 3.0f) << "memory A took the captured settings";

        unit->setSettingsByte (0, field.byte, (juce::uint8) 170);
        runFor (2 * HwValueExchange::echoPeriodMs + HwGestureTiming::maxIntervalMs);

        EXPECT_EQ (onUnit (0, eq1Right), turned) << "the unit";
        EXPECT_EQ (model().getParamValue (eq1Right), turned) << "the plug-in";
        expectAtRest();
    }
}

// EQ1 L at 3 dB on A when the plug-in connected (the handshake wrote 0 dB over it). "Recall hardware settings" is
// clicked, and the state kept for a host's thread is refreshed before the click has had its turn and again before the
// unit has answered the recall: the refresh carries out neither, as nobody's action. The unit's answer then lands the
// captured 3 dB, and the link comes to rest with no echo left to wait for, its clock never moved.
TEST_F (LinkSeams, TheRefreshForAHostThreadLeavesARecallToItsTurnAndTheUnitsAnswer)
{
    onMemoryA = [] (int id) { return id == eq1LeftGain ? std::optional<float> (3.0f) : std::nullopt; };
    startSynchronised (0);
    ASSERT_EQ (onUnit (0, eq1LeftGain), 0.0f);

    plugin->sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::revertHardwareSettings));
    plugin->refreshLastSettledState();
    EXPECT_EQ (bridge().getRevertStep(), Sync::revertIdle) << "the click keeps its turn";
    EXPECT_EQ (model().getParamValue (eq1LeftGain), 0.0f);

    pumpPending();
    ASSERT_NE (bridge().getRevertStep(), Sync::revertIdle) << "the recall asked of the unit on the click's turn";
    plugin->refreshLastSettledState();
    EXPECT_EQ (model().getParamValue (eq1LeftGain), 0.0f) << "the recall awaits the unit";

    EXPECT_TRUE (deliverUntil ([&] { return bridge().getSyncState() == Sync::synchronised && isSettled (bridge()); }))
        << "EQ1 L gain: " << bridge().getHardwareParam (eq1LeftGain).getExchange().getSentValue() << " awaits its echo";
    EXPECT_EQ (model().getParamValue (eq1LeftGain), 3.0f);
    EXPECT_EQ (onUnit (0, eq1LeftGain), 3.0f);
    expectAtRest();
}

// The unit on B at the handshake (captured there) and switched to A by it; EQ1 L at 3 dB on A. "Recall hardware
// settings" shows B in the plug-in, but the unit misses every memory switch and stays on A, and a Reset comes before the
// recall ends. Nothing the plug-in had for B lands in A: A keeps its 3 dB, and the plug-in ends on what the unit shows.
TEST_F (LinkSeams, AResetDuringARecallWhoseSwitchTheUnitMissedLeavesTheMemoryInViewAlone)
{
    startSynchronised (1);
    ASSERT_EQ (memoryInView(), 0);
    model().setParamValueInGesture (eq1LeftGain, 3.0f);
    pumpPending();
    runFor (HwValueExchange::echoPeriodMs + HwGestureTiming::maxIntervalMs);
    ASSERT_EQ (onUnit (0, eq1LeftGain), 3.0f);

    SimulatedUnit::Faults missing;
    missing.missesMemorySwitch = true;
    unit->setFaults (missing);
    command (Ids::tdSolvane::revertHardwareSettings);
    ASSERT_TRUE (deliverUntil ([&] { return memoryShown() == 1; })) << "the recall shows B";
    ASSERT_EQ (bridge().getSyncState(), Sync::revertMainFrame);

    command (Ids::tdSolvane::resetPreset);
    runFor (6000);
    unit->setFaults ({});
    runFor (2000);

    EXPECT_EQ (memoryInView(), 0);
    EXPECT_EQ (onUnit (0, eq1LeftGain), 3.0f) << "memory A keeps its own";
    expectAtRest();
}

// DUAL: "Recall hardware settings" and then Reset (left) carried out in one turn of a busy message thread, before the
// recall's frames went out. The recall stands for the right channel, which the Reset leaves alone, and the left
// channel holds the Reset's defaults: on both sides, and in the saved project.
TEST_F (LinkSeams, AResetRightAfterARecallLeavesTheRecallOnTheOtherChannel)
{
    static constexpr int eq1RightGain = ParamIds::eqGain (0, 1);
    onMemoryA = [] (int id) -> std::optional<float>
    {
        if (id == ParamIds::eqMode)
            return 2.0f;   // dual mono
        if (id == ParamIds::eqGain (0, 1))
            return -15.0f;
        if (id == ParamIds::eqGain (0, 0))
            return 3.0f;
        return std::nullopt;
    };
    model().setParamValueInGesture (ParamIds::eqMode, 2.0f);
    startSynchronised (0);
    ASSERT_EQ (onUnit (0, eq1RightGain), 0.0f) << "the handshake wrote the plug-in's value over the unit's";

    plugin->sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::revertHardwareSettings));
    plugin->sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::resetPreset));
    pumpPending();
    runFor (4000);

    EXPECT_EQ (model().getParamValue (eq1RightGain), -15.0f);
    EXPECT_EQ (onUnit (0, eq1RightGain), -15.0f);
    EXPECT_EQ (model().getParamValue (eq1LeftGain), 0.0f);
    EXPECT_EQ (onUnit (0, eq1LeftGain), 0.0f);
    EXPECT_EQ (model().getParamValue (ParamIds::eqMode), 2.0f);
    expectAtRest();
}

// DUAL, the right channel selected on A when the plug-in connected (the handshake selected the left one over it):
// "Recall hardware settings" and then Reset carried out in one turn of a busy message thread, before the recall's frames
// went out. The recall brings back the unit's selection with its controls, and the Reset after it resets the channel
// the recall selected: the right one, on both sides and in the saved project; the left keeps the recalled 3 dB.
TEST_F (LinkSeams, AResetRightAfterARecallResetsTheChannelTheRecallSelected)
{
    static constexpr int eq1RightGain = ParamIds::eqGain (0, 1);
    onMemoryA = [] (int id) -> std::optional<float>
    {
        if (id == ParamIds::eqMode)
            return 2.0f;   // dual mono
        if (id == ParamIds::eqGain (0, 1))
            return -15.0f;
        if (id == ParamIds::eqGain (0, 0))
            return 3.0f;
        return std::nullopt;
    };
    selectedOnMemoryA = 1.0;
    model().setParamValueInGesture (ParamIds::eqMode, 2.0f);
    startSynchronised (0);
    const auto selectedOnA = [&] { return (int) HidSettingsFrame::selectedChannel.read (unit->getSettingsFrame (0).data()); };
    ASSERT_EQ (selectedOnA(), 0) << "the handshake selected the plug-in's left channel";

    plugin->sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::revertHardwareSettings));
    plugin->sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::resetPreset));
    pumpPending();
    EXPECT_EQ (model().getNonAutomatableParamValue (ParamData::selectedChannel), juce::var (1)) << "the recall's selection";
    runFor (4000);

    EXPECT_NE (selectedOnA(), 0) << "memory A selects the right channel";
    EXPECT_EQ (model().getParamValue (eq1RightGain), 0.0f);
    EXPECT_EQ (onUnit (0, eq1RightGain), 0.0f);
    EXPECT_EQ (model().getParamValue (eq1LeftGain), 3.0f);
    EXPECT_EQ (onUnit (0, eq1LeftGain), 3.0f);
    EXPECT_EQ (reopened()->solvaneParamsManager->getNonAutomatableParamValue (ParamData::selectedChannel), juce::var (1));
    expectAtRest();
}

// A unit that refuses an edit (it takes no reply): the edit is sent again for a while, and after the longest wait the
// unit's value stands and the plug-in shows it. The link stops sending, and a knob turned on the unit reaches the
// plug-in.
TEST_F (LinkSeams, AValueTheUnitNeverEchoesGivesWayToTheUnitsOwn)
{
    startSynchronised (0);
    SimulatedUnit::Faults refusing;
    refusing.noEcho = true;
    unit->setFaults (refusing);

    model().setParamValueInGesture (eq1LeftGain, 6.0f);
    runFor (HwValueExchange::maxEchoWaitMs + HwValueExchange::echoPeriodMs);
    EXPECT_EQ (model().getParamValue (eq1LeftGain), 0.0f);
    EXPECT_TRUE (pluginShowsTheUnit());
    EXPECT_TRUE (isSettled (bridge()));

    const auto replies = unit->getReplyCount();
    runFor (3000);
    EXPECT_EQ (unit->getReplyCount(), replies) << "nothing sent again";

    const auto field = HidSettingsFrame::fieldForParam (eq1LeftGain);
    unit->setSettingsByte (0, field.byte, (juce::uint8) 200);
    runFor (500);
    EXPECT_EQ (model().getParamValue (eq1LeftGain), onUnit (0, eq1LeftGain));
    EXPECT_NE (model().getParamValue (eq1LeftGain), 0.0f) << "the unit's knob";
    EXPECT_TRUE (pluginShowsTheUnit());
    EXPECT_TRUE (savedStateIsShown());
}

// DUAL, a unit that carries out replies 2.5 s late: EQ2 R 3 dB on A, B chosen (the switch waits for the echo), and
// Reset (left) half a second later, which lets the switch out. The 3 dB stays A's: it lands there and never in B, which
// keeps its own EQ2 R; the plug-in and its saved project show B as the unit holds it.
TEST_F (LinkSeams, AnEditOnItsWayToTheMemoryLeftStaysThereWhenAResetLetsTheSwitchOut)
{
    onMemoryA = [] (int id) { return id == ParamIds::eqMode ? std::optional<float> (2.0f) : std::nullopt; };
    model().setParamValueInGesture (ParamIds::eqMode, 2.0f);   // dual mono
    startSynchronised (0);
    lateBy (2500);

    model().setParamValueInGesture (eq2Right, 3.0f);
    pumpPending();
    ASSERT_TRUE (deliverUntil ([&] { return bridge().getHardwareParam (eq2Right).getExchange().isAwaitingEcho(); }));
    model().setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, juce::var (1));
    tick (500);
    command (Ids::tdSolvane::resetPreset);
    runFor (6000);
    unit->setFaults ({});
    runFor (2000);

    EXPECT_EQ (memoryInView(), 1);
    EXPECT_EQ (onUnit (0, eq2Right), 3.0f) << "memory A";
    EXPECT_EQ (onUnit (1, eq2Right), -4.0f) << "memory B keeps its own";
    expectAtRest();
}

// A unit that carries out replies 2.5 s late: EQ2 L 3 dB on A, B chosen (the switch waits for the echo), and half a
// second later EQ2 L 6 dB, made while the plug-in shows B. The 3 dB lands in A, the 6 dB in B; the plug-in and its
// saved project show B with the 6 dB.
TEST_F (LinkSeams, AnEditMadeWhileTheSwitchWaitsGoesToTheMemorySwitchedTo)
{
    startSynchronised (0);
    lateBy (2500);

    model().setParamValueInGesture (eq2Left, 3.0f);
    pumpPending();
    ASSERT_TRUE (deliverUntil ([&] { return bridge().getHardwareParam (eq2Left).getExchange().isAwaitingEcho(); }));
    model().setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, juce::var (1));
    tick (500);
    model().setParamValueInGesture (eq2Left, 6.0f);
    pumpPending();
    runFor (6000);
    unit->setFaults ({});
    runFor (2000);

    EXPECT_EQ (memoryInView(), 1);
    EXPECT_EQ (onUnit (0, eq2Left), 3.0f) << "memory A";
    EXPECT_EQ (onUnit (1, eq2Left), 6.0f) << "memory B";
    EXPECT_EQ (model().getParamValue (eq2Left), 6.0f);
    expectAtRest();
}

// B chosen, and the unit misses the switch: it stays on A. EQ2 L 6 dB made while the plug-in shows B waits for B; then
// A chosen again, the memory the unit shows. The 6 dB was B's: it never lands in A, which keeps its 0 dB, and the
// plug-in and its saved project show A as the unit holds it.
TEST_F (LinkSeams, AnEditForAMemoryTheUnitNeverShowedStaysOutOfTheOneItShows)
{
    startSynchronised (0);
    SimulatedUnit::Faults missing;
    missing.missesMemorySwitch = true;
    unit->setFaults (missing);

    model().setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, juce::var (1));
    tick (250);
    ASSERT_EQ (memoryInView(), 0) << "the switch missed";
    model().setParamValueInGesture (eq2Left, 6.0f);
    tick (250);
    model().setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, juce::var (0));
    unit->setFaults ({});
    runFor (6000);

    EXPECT_EQ (memoryInView(), 0);
    EXPECT_EQ (onUnit (0, eq2Left), 0.0f) << "memory A keeps its own";
    EXPECT_EQ (onUnit (1, eq2Left), -4.0f) << "memory B never showed";
    EXPECT_EQ (model().getParamValue (eq2Left), 0.0f);
    expectAtRest();
}

// A unit that carries out replies 2.5 s late: EQ2 L 3 dB on A, B chosen (the switch waits for the echo), EQ2 L 6 dB
// made while the plug-in shows B, and then the unit's own button takes it to B before the switch went out. The 3 dB
// was A's and lands there late; the 6 dB was made for B and lands in B, whichever way the unit got there. The plug-in
// and its saved project show B with it.
TEST_F (LinkSeams, AnEditMadeWhileTheSwitchWaitsStaysForItsMemoryWhenTheUnitsButtonGoesThere)
{
    startSynchronised (0);
    lateBy (2500);

    model().setParamValueInGesture (eq2Left, 3.0f);
    pumpPending();
    ASSERT_TRUE (deliverUntil ([&] { return bridge().getHardwareParam (eq2Left).getExchange().isAwaitingEcho(); }));
    model().setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, juce::var (1));
    model().setParamValueInGesture (eq2Left, 6.0f);
    pumpPending();
    deliver (2);
    ASSERT_TRUE (bridge().getSetting (SolvaneHidBridge::hardwareABSetting).getExchange().isWaitingToSend()) << "the switch waits";
    unit->setActiveMemory (1);
    runFor (6000);
    unit->setFaults ({});
    runFor (2000);

    EXPECT_EQ (memoryInView(), 1);
    EXPECT_EQ (onUnit (0, eq2Left), 3.0f) << "memory A";
    EXPECT_EQ (onUnit (1, eq2Left), 6.0f) << "memory B";
    EXPECT_EQ (model().getParamValue (eq2Left), 6.0f);
    expectAtRest();
}

// B chosen, and the unit misses every memory switch: it stays on A. EQ2 L 6 dB made while the plug-in shows B waits
// for B; once the switch's echo has been awaited for longer than the longest wait, the unit's memory stands and the
// plug-in takes A. The 6 dB was B's: it never lands in A, which keeps its 0 dB, and the plug-in and its saved project
// show A as the unit holds it.
TEST_F (LinkSeams, AnEditForAMemoryWhoseSwitchWasGivenUpStaysOutOfTheOneTheUnitShows)
{
    startSynchronised (0);
    SimulatedUnit::Faults missing;
    missing.missesMemorySwitch = true;
    unit->setFaults (missing);

    model().setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, juce::var (1));
    tick (250);
    ASSERT_EQ (memoryInView(), 0) << "the switch missed";
    model().setParamValueInGesture (eq2Left, 6.0f);
    runFor (HwValueExchange::maxEchoWaitMs + 2000);
    ASSERT_EQ (memoryShown(), 0) << "the switch given up";
    unit->setFaults ({});
    runFor (2000);

    EXPECT_EQ (memoryInView(), 0);
    EXPECT_EQ (onUnit (0, eq2Left), 0.0f) << "memory A keeps its own";
    EXPECT_EQ (onUnit (1, eq2Left), -4.0f) << "memory B never showed";
    EXPECT_EQ (model().getParamValue (eq2Left), 0.0f);
    expectAtRest();
}

// EQ2 L 6 dB on A, then Reset: between its main-frame reply and A's settings report the unit's own button takes it to
// B, and EQ2 L 3 dB is made while the plug-in still shows A; then B chosen, the memory the unit shows. Neither the
// Reset nor the 3 dB was B's: B keeps its own -4 dB, A its 6 dB, and the plug-in and its saved project show B.
TEST_F (LinkSeams, TheMemoryTheUnitsButtonTookChosenUnheardKeepsItsOwnValues)
{
    startSynchronised (0);
    model().setParamValueInGesture (eq2Left, 6.0f);
    runFor (HwValueExchange::echoPeriodMs + HwGestureTiming::maxIntervalMs);
    ASSERT_EQ (onUnit (0, eq2Left), 6.0f);

    command (Ids::tdSolvane::resetPreset);
    ASSERT_TRUE (deliverUntil ([&] { return bridge().getSyncState() == Sync::resendSettingsFrame; }));
    unit->setActiveMemory (1);
    model().setParamValueInGesture (eq2Left, 3.0f);
    pumpPending();
    deliver (2);
    model().setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, juce::var (1));
    runFor (6000);

    EXPECT_EQ (memoryInView(), 1);
    EXPECT_EQ (onUnit (1, eq2Left), -4.0f) << "memory B keeps its own";
    EXPECT_EQ (onUnit (0, eq2Left), 6.0f) << "memory A";
    EXPECT_EQ (model().getParamValue (eq2Left), -4.0f);
    expectAtRest();
}

// EQ1 L at 3 dB on A when the plug-in connected (the handshake wrote 0 dB over it): "Recall hardware settings", B chosen
// before the unit answered, and then a save of the host lands the recall in the plug-in. The recalled 3 dB is A's: A
// holds it, B keeps its own 0 dB, and the plug-in and its saved project show B as the unit holds it.
TEST_F (LinkSeams, ARecallLandedAfterTheOtherMemoryWasChosenStaysInTheMemoryRecalled)
{
    onMemoryA = [] (int id) { return id == eq1LeftGain ? std::optional<float> (3.0f) : std::nullopt; };
    startSynchronised (0);
    ASSERT_EQ (onUnit (0, eq1LeftGain), 0.0f) << "the handshake wrote the plug-in's value over the unit's 3 dB";

    command (Ids::tdSolvane::revertHardwareSettings);
    model().setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, juce::var (1));
    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    ASSERT_EQ (model().getParamValue (eq1LeftGain), 3.0f) << "the save landed the recall";

    runFor (6000);

    EXPECT_EQ (memoryInView(), 1);
    EXPECT_EQ (onUnit (0, eq1LeftGain), 3.0f) << "memory A took the recall";
    EXPECT_EQ (onUnit (1, eq1LeftGain), 0.0f) << "memory B keeps its own";
    EXPECT_EQ (model().getParamValue (eq1LeftGain), 0.0f);
    expectAtRest();
}

// DUAL, the unit on B at the handshake (captured there, EQ2 R -4 dB) and switched to A by it: "Recall hardware settings"
// and then Reset (left) carried out in one turn of a busy message thread, before the recall's frames went out. What the
// recall landed in the plug-in was B's: none of it goes into A, which keeps its 0 dB on the right channel.
TEST_F (LinkSeams, AResetRightAfterARecallOfTheOtherMemoryKeepsTheRecallOutOfTheMemoryInView)
{
    onMemoryA = [] (int id) { return id == ParamIds::eqMode ? std::optional<float> (2.0f) : std::nullopt; };
    model().setParamValueInGesture (ParamIds::eqMode, 2.0f);   // dual mono
    startSynchronised (1);
    ASSERT_EQ (memoryInView(), 0);
    ASSERT_EQ (onUnit (0, eq2Right), 0.0f);

    plugin->sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::revertHardwareSettings));
    plugin->sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::resetPreset));
    pumpPending();
    runFor (6000);

    EXPECT_EQ (onUnit (0, eq2Right), 0.0f) << "memory A keeps its own";
    EXPECT_EQ (onUnit (1, eq2Right), -4.0f) << "memory B";
    expectAtRest();
}

// The unit late: EQ2 L 3 dB on A, B chosen (the switch waits for its echo), the other channel selected for B, then
// "Recall hardware settings" of A, and Reset once the recall's main frame went out, before its settings did. The
// selection was B's: it never lands in A, which keeps its own, and A holds the 3 dB.
TEST_F (LinkSeams, ASelectionForTheMemoryARecallLeavesStaysOutOfTheRecalledOneWhenAResetEndsTheRecall)
{
    startSynchronised (0);
    const auto selectedOn = [&] (int memory) { return (int) HidSettingsFrame::selectedChannel.read (unit->getSettingsFrame (memory).data()); };
    const auto selectedOnA = selectedOn (0);
    lateBy (2500);

    model().setParamValueInGesture (eq2Left, 3.0f);
    pumpPending();
    ASSERT_TRUE (deliverUntil ([&] { return bridge().getHardwareParam (eq2Left).getExchange().isAwaitingEcho(); }));
    model().setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, juce::var (1));
    tick (250);
    const bool otherChannel = ! (bool) model().getNonAutomatableParamValue (ParamData::selectedChannel);
    model().setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, juce::var (otherChannel));
    pumpPending();
    tick (250);
    ASSERT_EQ (memoryInView(), 0) << "the switch waits";

    command (Ids::tdSolvane::revertHardwareSettings);
    ASSERT_TRUE (deliverUntil ([&] { return bridge().getSyncState() == Sync::revertSettingsFrame; }));
    command (Ids::tdSolvane::resetPreset);

    for (int t = 0; t < 6000; t += 250)
    {
        tick (250);
        ASSERT_EQ (selectedOn (0), selectedOnA) << "memory A took B's selection at " << t << " ms";
    }

    unit->setFaults ({});
    runFor (3000);

    EXPECT_EQ (selectedOn (0), selectedOnA) << "memory A keeps its own";
    EXPECT_EQ (onUnit (0, eq2Left), 3.0f) << "memory A";
    EXPECT_EQ (onUnit (1, eq2Left), -4.0f) << "memory B keeps its own";
    EXPECT_TRUE (pluginShowsTheUnit());
    EXPECT_TRUE (isSettled (bridge()));
    EXPECT_TRUE (savedStateIsShown());
}

// As above, but the unit misses only the recall's switch and answers again before the Reset: the plug-in shows B, the
// Reset is made there, and its resend takes the unit to B. B takes the Reset's 0 dB over its -4 dB, A keeps its 3 dB,
// and the plug-in and its saved project show B.
TEST_F (LinkSeams, AResetDuringARecallWhoseSwitchTheUnitMissedGoesToTheRecalledMemory)
{
    startSynchronised (1);
    ASSERT_EQ (memoryInView(), 0);
    model().setParamValueInGesture (eq1LeftGain, 3.0f);
    pumpPending();
    runFor (HwValueExchange::echoPeriodMs + HwGestureTiming::maxIntervalMs);
    ASSERT_EQ (onUnit (0, eq1LeftGain), 3.0f);

    SimulatedUnit::Faults missing;
    missing.missesMemorySwitch = true;
    unit->setFaults (missing);
    command (Ids::tdSolvane::revertHardwareSettings);
    ASSERT_TRUE (deliverUntil ([&] { return memoryShown() == 1; })) << "the recall shows B";
    ASSERT_EQ (bridge().getSyncState(), Sync::revertMainFrame);
    unit->setFaults ({});

    command (Ids::tdSolvane::resetPreset);
    runFor (6000);

    EXPECT_EQ (memoryInView(), 1);
    EXPECT_EQ (onUnit (1, eq2Left), 0.0f) << "memory B took the Reset";
    EXPECT_EQ (onUnit (0, eq1LeftGain), 3.0f) << "memory A keeps its own";
    expectAtRest();
}

// DUAL, the unit on B at the handshake (captured there, EQ1 R at the plug-in's 0 dB) and switched to A by it; then the
// unit's own knob puts 6 dB into B's EQ1 R. "Recall hardware settings" shows B in the plug-in while the unit misses the
// switch, and a Reset (left) is made there before the unit took it. The recall stands for the right channel, which the
// Reset leaves alone: B's EQ1 R goes back to the captured 0 dB, though the plug-in showed 0 dB already, and the
// unit's reports of A while the switch is on its way drop none of it. A keeps its own.
TEST_F (LinkSeams, AResetDuringARecallWhoseSwitchTheUnitMissedKeepsTheRecallOnTheOtherChannel)
{
    static constexpr int eq1RightGain = ParamIds::eqGain (0, 1);
    onMemoryA = [] (int id) { return id == ParamIds::eqMode ? std::optional<float> (2.0f) : std::nullopt; };
    model().setParamValueInGesture (ParamIds::eqMode, 2.0f);   // dual mono
    startSynchronised (1);
    ASSERT_EQ (memoryInView(), 0);

    unit->setActiveMemory (1);
    runFor (1000);
    const auto field = HidSettingsFrame::fieldForParam (eq1RightGain);
    unit->setSettingsByte (1, field.byte, (juce::uint8) 200);
    runFor (1000);
    const auto knobbed = onUnit (1, eq1RightGain);
    ASSERT_NE (knobbed, 0.0f);
    ASSERT_EQ (model().getParamValue (eq1RightGain), knobbed) << "the plug-in took the knob on B";
    unit->setActiveMemory (0);
    runFor (1000);
    ASSERT_EQ (memoryShown(), 0);
    ASSERT_EQ (model().getParamValue (eq1RightGain), 0.0f);

    SimulatedUnit::Faults missing;
    missing.missesMemorySwitch = true;
    unit->setFaults (missing);
    command (Ids::tdSolvane::revertHardwareSettings);
    ASSERT_TRUE (deliverUntil ([&] { return memoryShown() == 1; })) << "the recall shows B";
    ASSERT_EQ (bridge().getSyncState(), Sync::revertMainFrame);
    unit->setFaults ({});

    command (Ids::tdSolvane::resetPreset);
    runFor (6000);

    EXPECT_EQ (memoryInView(), 1);
    EXPECT_EQ (onUnit (1, eq1RightGain), 0.0f) << "memory B took the recall";
    EXPECT_EQ (model().getParamValue (eq1RightGain), 0.0f);
    EXPECT_EQ (onUnit (0, eq1RightGain), 0.0f) << "memory A keeps its own";
    expectAtRest();
}

/** How far a recall has gone when a project of memory B is restored. */
class LinkSeamsRecallThenLoad : public LinkSeams,
                                public ::testing::WithParamInterface<Sync::RevertStep>
{
protected:
    /** A project saved by another instance bound to the same unit: memory B, EQ2 gain 5 dB on both channels, the rest
        as the plug-in holds it now. */
    juce::MemoryBlock projectOfB()
    {
        SolvanePluginInstance other;
        auto& m = *other.solvaneParamsManager;
        m.setNonAutomatableParamValue (nullptr, ParamData::shouldBeConnected, juce::var (false));
        for (int id = 0; id < ParamData::numAutomatableParams; ++id)
            m.setParamValueInGesture (id, id == eq2Left || id == eq2Right ? 5.0f : model().getParamValue (id));
        m.land();
        m.setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, juce::var (1));
        m.setNonAutomatableParamValue (nullptr, ParamData::connectedDevSn, juce::var ((juce::int64) 1234));
        m.setNonAutomatableParamValue (nullptr, ParamData::shouldBeConnected, juce::var (true));
        juce::MemoryBlock state;
        other.getStateInformation (state);
        pumpPending();
        return state;
    }
};

// "Recall hardware settings" on memory A, and a project of memory B restored before the recall has ended: the recall
// lands in A, the project whole in B, and the plug-in and its saved state show B as the project has it.
TEST_P (LinkSeamsRecallThenLoad, TheRecallLandsInAAndTheProjectInB)
{
    onMemoryA = [] (int id) { return id == eq1LeftGain ? std::optional<float> (3.0f) : std::nullopt; };
    startSynchronised (0);
    const auto project = projectOfB();
    const auto projectFrame = [&]
    {
        SolvanePluginInstance loaded;
        loaded.solvaneParamsManager->setNonAutomatableParamValue (nullptr, ParamData::shouldBeConnected, juce::var (false));
        loaded.setStateInformation (project.getData(), (int) project.getSize());
        pumpPending();
        return bridge_test::settingsFrameOf (*loaded.solvaneParamsManager, 2);
    }();

    command (Ids::tdSolvane::revertHardwareSettings);
    ASSERT_TRUE (deliverUntil ([&] { return bridge().getRevertStep() == GetParam(); }));
    plugin->setStateInformation (project.getData(), (int) project.getSize());
    pumpPending();
    runFor (5000);

    EXPECT_EQ (memoryInView(), 1);
    EXPECT_TRUE (pluginShowsTheUnit());
    EXPECT_EQ (unit->getSettingsFrame (1), projectFrame) << "the project whole in memory B";
    EXPECT_EQ (onUnit (1, eq2Left), 5.0f);
    EXPECT_EQ (onUnit (0, eq1LeftGain), 3.0f) << "the recall in memory A";
    EXPECT_EQ (onUnit (0, eq2Left), 0.0f);
    EXPECT_TRUE (isSettled (bridge()));
    EXPECT_TRUE (savedStateIsShown());
}

// A project of memory B restored twice in a row (a host restoring again), before the unit took anything of the first:
// the second restore keeps nothing of the first apart for A. The project lands whole in B; A keeps its own 0 dB.
TEST_F (LinkSeamsRecallThenLoad, AProjectRestoredTwiceLandsWholeInItsMemory)
{
    startSynchronised (0);
    const auto project = projectOfB();
    plugin->setStateInformation (project.getData(), (int) project.getSize());
    plugin->setStateInformation (project.getData(), (int) project.getSize());
    pumpPending();
    runFor (5000);

    EXPECT_EQ (memoryInView(), 1);
    EXPECT_EQ (onUnit (1, eq2Left), 5.0f);
    EXPECT_EQ (onUnit (0, eq2Left), 0.0f) << "memory A keeps its own";
    expectAtRest();
}

// A unit that carries out replies 2.5 s late: EQ2 L 3 dB on A, B chosen (the switch waits for the echo), EQ3 L -8 dB made
// while the plug-in shows B, and then a project of memory B restored. The 3 dB still goes to A before the switch; the
// -8 dB was B's, and the project replaces it there: it never reaches A, which keeps its own EQ3 L. The project lands
// whole in B, and the plug-in and its saved state show B as the project has it.
TEST_F (LinkSeamsRecallThenLoad, AnEditForTheMemorySwitchedToStaysOutOfTheMemoryLeftWhenAProjectIsRestored)
{
    static constexpr int eq3Left = ParamIds::eqGain (2, 0);
    startSynchronised (0);
    const auto project = projectOfB();
    const auto ownEq3 = onUnit (0, eq3Left);
    lateBy (2500);

    model().setParamValueInGesture (eq2Left, 3.0f);
    pumpPending();
    ASSERT_TRUE (deliverUntil ([&] { return bridge().getHardwareParam (eq2Left).getExchange().isAwaitingEcho(); }));
    model().setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, juce::var (1));
    tick (250);
    model().setParamValueInGesture (eq3Left, -8.0f);
    pumpPending();
    tick (250);
    ASSERT_EQ (memoryInView(), 0) << "the switch waits for the 3 dB";

    plugin->setStateInformation (project.getData(), (int) project.getSize());
    pumpPending();
    runFor (6000);
    unit->setFaults ({});
    runFor (2000);

    EXPECT_EQ (memoryInView(), 1);
    EXPECT_EQ (onUnit (0, eq2Left), 3.0f) << "memory A";
    EXPECT_EQ (onUnit (0, eq3Left), ownEq3) << "memory A keeps its own EQ3 L";
    EXPECT_EQ (onUnit (1, eq2Left), 5.0f) << "the project in memory B";
    EXPECT_EQ (onUnit (1, eq3Left), ownEq3) << "the project's EQ3 L in memory B";
    expectAtRest();
}

// A project of memory B restored, and A chosen again before the unit took anything of it: the project was B's and never
// reached it. None of it goes into A, which keeps its own 0 dB; B keeps its -4 dB, and the plug-in and its saved state
// show A as the unit holds it.
TEST_F (LinkSeamsRecallThenLoad, AProjectOfTheOtherMemoryChosenAwayFromBeforeItLeftStaysOutOfTheMemoryInView)
{
    startSynchronised (0);
    const auto project = projectOfB();
    plugin->setStateInformation (project.getData(), (int) project.getSize());
    pumpPending();
    ASSERT_EQ (memoryShown(), 1);
    model().setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, juce::var (0));
    pumpPending();
    runFor (5000);

    EXPECT_EQ (memoryInView(), 0);
    EXPECT_EQ (onUnit (0, eq2Left), 0.0f) << "memory A keeps its own";
    EXPECT_EQ (onUnit (1, eq2Left), -4.0f) << "memory B never showed";
    expectAtRest();
}

// A unit that carries out replies 2.5 s late: EQ2 L 3 dB on A (stereo: both channels), B chosen (the switch waits for
// the echo), EQ2 R 6 dB made while the plug-in shows B, and then a project of B restored. What the load keeps apart for
// A is A's 3 dB alone: the 6 dB was B's, and neither it nor anything of the project lands in A. B takes the project
// whole.
TEST_F (LinkSeamsRecallThenLoad, ALoadKeepsApartForTheMemoryInViewOnlyWhatWasMadeThere)
{
    startSynchronised (0);
    const auto project = projectOfB();
    lateBy (2500);

    model().setParamValueInGesture (eq2Left, 3.0f);
    pumpPending();
    ASSERT_TRUE (deliverUntil ([&] { return bridge().getHardwareParam (eq2Left).getExchange().isAwaitingEcho(); }));
    model().setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, juce::var (1));
    model().setParamValueInGesture (eq2Right, 6.0f);
    pumpPending();
    plugin->setStateInformation (project.getData(), (int) project.getSize());
    pumpPending();
    runFor (6000);
    unit->setFaults ({});
    runFor (3000);

    EXPECT_EQ (memoryInView(), 1);
    EXPECT_EQ (onUnit (0, eq2Left), 3.0f) << "memory A";
    EXPECT_EQ (onUnit (0, eq2Right), 3.0f) << "memory A";
    EXPECT_EQ (onUnit (1, eq2Left), 5.0f) << "memory B";
    EXPECT_EQ (onUnit (1, eq2Right), 5.0f) << "memory B";
    expectAtRest();
}

/** A project of memory B restored, and A chosen before the load's switch went out. */
class LinkSeamsLoadThenChoose : public LinkSeamsRecallThenLoad
{
protected:
    /** The project's control set was B's and never goes into A: A keeps its own, B never showed and keeps its own,
        and the plug-in and its saved project show A as the unit holds it. */
    void loadBThenChooseA (bool duringAReset)
    {
        startSynchronised (0);
        const auto project = projectOfB();

        if (duringAReset)
        {
            // the plug-in on A, the unit on B (it misses the switch there), then Reset on A
            unit->setActiveMemory (1);
            runFor (1000);
            ASSERT_EQ (memoryShown(), 1) << "the plug-in follows the unit's button";
            SimulatedUnit::Faults missing;
            missing.missesMemorySwitch = true;
            unit->setFaults (missing);
            model().setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, juce::var (0));
            tick (250);
            ASSERT_EQ (memoryInView(), 1) << "the switch missed";

            command (Ids::tdSolvane::resetPreset);
            ASSERT_TRUE (deliverUntil ([&] { return bridge().getSyncState() == Sync::resendSettingsFrame; }));
            unit->setFaults ({});
            unit->setActiveMemory (0);   // the unit's own button: its next report is A's settings
        }

        plugin->setStateInformation (project.getData(), (int) project.getSize());
        ASSERT_EQ (memoryShown(), 1);
        model().setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, juce::var (0));
        pumpPending();
        deliver (1);
        EXPECT_EQ (onUnit (0, eq2Left), 0.0f) << "memory A took the project of B";

        runFor (6000);
        EXPECT_EQ (memoryInView(), 0);
        EXPECT_EQ (onUnit (0, eq2Left), 0.0f) << "memory A keeps its own";
        EXPECT_EQ (onUnit (0, eq2Right), 0.0f) << "memory A keeps its own";
        EXPECT_EQ (onUnit (1, eq2Left), -4.0f) << "memory B never showed";
        EXPECT_EQ (model().getParamValue (eq2Left), 0.0f);
        expectAtRest();
    }
};

TEST_F (LinkSeamsLoadThenChoose, WhileSynchronised)
{
    loadBThenChooseA (false);
}

// A Reset on A made while the unit showed B, whose own button then takes it to A unheard during the Reset's resend.
TEST_F (LinkSeamsLoadThenChoose, DuringAResetsResendWithTheUnitsButtonUnheard)
{
    loadBThenChooseA (true);
}

INSTANTIATE_TEST_SUITE_P (Phases, LinkSeamsRecallThenLoad,
                          ::testing::Values (Sync::revertMainToSend, Sync::revertMainSent, Sync::revertSettingsSent),
                          [] (const auto& info)
                          {
                              return std::string (info.param == Sync::revertMainToSend ? "NothingSent"
                                                  : info.param == Sync::revertMainSent ? "MainFrameSent"
                                                                                       : "SettingsSent");
                          });

//==============================================================================
// Memory switches, Resets and loads without a recall.

// EQ1 L 6 dB on A, then the unit's own button takes it to B and Reset is chosen before the plug-in has heard of it: the
// Reset's resend is A's. The plug-in then follows the unit to B, EQ2 L 3 dB is made there, and A is chosen again before
// any report of B's is answered. The switch to A goes out without waiting for the 3 dB (the resend is not B's): the 3 dB
// was B's and never lands in A, which takes the Reset and keeps its own EQ2 L; the plug-in and its saved project show A.
TEST_F (LinkSeams, AnEditForTheMemoryInViewStaysOutOfTheOtherWhenASwitchLeavesItDuringAResetsResend)
{
    startSynchronised (0);
    model().setParamValueInGesture (eq1LeftGain, 6.0f);
    runFor (HwValueExchange::echoPeriodMs + HwGestureTiming::maxIntervalMs);
    ASSERT_EQ (onUnit (0, eq1LeftGain), 6.0f);

    // The Reset asked for, and the unit's main frame showing B read before the message thread gets to it.
    unit->setActiveMemory (1);
    plugin->sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::resetPreset));
    const auto& memorySwitch = bridge().getSetting (SolvaneHidBridge::hardwareABSetting).getExchange();

    for (int i = 0; i < 4 && memorySwitch.getLastHidValue() != 1; ++i)
        bus.deliverReports (1);

    ASSERT_EQ (memorySwitch.getLastHidValue(), 1) << "the unit's button read";
    pumpPending();
    ASSERT_TRUE (deliverUntil ([&] { return memoryShown() == 1; }, 4)) << "the plug-in follows the unit's button";
    const auto state = bridge().getSyncState();
    ASSERT_TRUE (state == Sync::resendMainFrame || state == Sync::resendSettingsFrame) << state;

    model().setParamValueInGesture (eq2Left, 3.0f);
    pumpPending();
    model().setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, juce::var (0));
    pumpPending();
    runFor (6000);

    EXPECT_EQ (memoryInView(), 0);
    EXPECT_EQ (onUnit (0, eq2Left), 0.0f) << "memory A keeps its own";
    EXPECT_EQ (onUnit (0, eq1LeftGain), 0.0f) << "memory A took the Reset";
    EXPECT_EQ (model().getParamValue (eq2Left), 0.0f);
    expectAtRest();
}
} // namespace
