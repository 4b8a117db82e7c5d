#include "LinkInstance.h"
#include "../hardware/ModelFrames.h"
#include "sim/SimulatedHidBus.h"

#include <hardware/HwGestureTiming.h>
#include <hardware/SolvaneHidCodecs.h>
#include <support/MessageFixture.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

namespace
{
using Report = SimulatedUnit::Report;
using bridge_test::settingsFrameOf;
using Sync = HidSyncStateMachine;

/** Plug-in instances and simulated units on the real HID thread of the shared connection manager. */
class HardwareLink : public solvanor::test::MessageFixture
{
protected:
    void TearDown() override { removeInstances(); }

    void removeInstances()
    {
        // Gestures the unit's changes opened end on their own; the linkers mirror those ends on a
        // later turn, which a model deleted at once would miss.
        for (auto& instance : instances)
            pumpUntil ([&] { return ! instance->hasOpenGestures(); });

        instances.clear();
        pumpPending();
    }

    std::shared_ptr<SimulatedUnit> plug (int serial, int memory = 0)
    {
        auto unit = std::make_shared<SimulatedUnit> (serial);
        unit->setActiveMemory (memory);
        bus.plug (unit);
        return unit;
    }

    /** A clock for a test to move by hand. A member, so that it outlives the instances: they go in TearDown,
        and their HID thread reads the clock until then. */
    ManualHwClock handClock;

    LinkInstance& addInstance (const HwClock& clock = HwClock::system())
    {
        instances.push_back (std::make_unique<LinkInstance> (clock));
        return *instances.back();
    }

    /** Waits until the manager lists this many units with their serial numbers read. */
    bool waitForSerials (LinkInstance& instance, int count)
    {
        return pumpUntil ([&]
        {
            auto list = instance.hidManager->getConnectionList();
            int read = 0;

            for (auto* status : *list)
                if (status->serialNumber >= 0 && status->status == SolvaneHidManager::ConnectionStatus::free)
                    ++read;

            return list->size() == count && read == count;
        }, 10000);
    }

    /** Connects the instance (as its timer would) and waits until it is synchronised. */
    bool connect (LinkInstance& instance)
    {
        instance.link.attemptConnection();
        return pumpUntil ([&]
        {
            return instance.isConnected() && instance.hidBridge != nullptr
                && instance.hidBridge->getSyncState() == Sync::synchronised;
        }, 10000);
    }

    /** Waits until no value of the instance's bridge waits to be sent or for its echo. */
    bool waitUntilSettled (LinkInstance& instance)
    {
        return pumpUntil ([&] { return isSettled (*instance.hidBridge); }, 10000);
    }

    /** Lets the unit send this many more reports. */
    void waitForReports (SimulatedUnit& unit, int count)
    {
        const auto target = unit.getReportCount() + count;
        pumpUntil ([&] { return unit.getReportCount() >= target; });
    }

    SimulatedHidBus bus;
    SimulatedHidBus::ScopedDefault useBus { bus };
    std::vector<std::unique_ptr<LinkInstance>> instances;
};

TEST_F (HardwareLink, HandshakeWithMemoryAWritesThePluginsValues)
{
    auto unit = plug (1234);
    auto& instance = addInstance();
    ASSERT_TRUE (waitForSerials (instance, 1));
    ASSERT_TRUE (connect (instance));

    EXPECT_EQ ((juce::int64) instance.manager().getNonAutomatableParamValue (ParamData::connectedDevSn), 1234);
    ASSERT_TRUE (pumpUntil ([&] { return unit->getReplyCount() >= 2; })) << "the last reply follows the last step";
    const auto replies = unit->getReplies();
    ASSERT_GE (replies.size(), 2u);
    EXPECT_EQ (replies[0][0], 0);
    EXPECT_EQ (replies[1], settingsFrameOf (instance.manager(), 1));
    EXPECT_EQ (unit->getSettingsFrame (0), settingsFrameOf (instance.manager(), 1));
}

TEST_F (HardwareLink, HandshakeWithMemoryBCapturesBAndWritesTheControlSetToA)
{
    auto unit = plug (1234, 1);
    const auto unitB = unit->getSettingsFrame (1);
    auto& instance = addInstance();
    ASSERT_TRUE (waitForSerials (instance, 1));
    ASSERT_TRUE (connect (instance));
    ASSERT_TRUE (pumpUntil ([&] { return unit->getReplyCount() >= 2; }));

    const auto replies = unit->getReplies();
    ASSERT_GE (replies.size(), 2u);
    EXPECT_EQ (replies[0][51] & 1, 0) << "the plug-in's memory A";
    EXPECT_EQ (replies[1], settingsFrameOf (instance.manager(), 1));
    EXPECT_EQ (unit->getSettingsFrame (1), unitB) << "memory B untouched";
}

TEST_F (HardwareLink, PluginChangeIsEchoedAndConfirmed)
{
    // the echo timer stands still: on a loaded machine an echo may come more than a second after the value went
    // out, and the value is then rightly sent again
    auto& clock = handClock;
    auto unit = plug (1234);
    auto& instance = addInstance (clock);
    ASSERT_TRUE (waitForSerials (instance, 1));
    ASSERT_TRUE (connect (instance));

    instance.manager().setParamValueInGesture (19, 4.0f);
    const auto expected = (juce::uint8) SolvaneHidCodecs::getLambdaHidFloatToInt (19) (4.0f);
    EXPECT_TRUE (pumpUntil ([&] { return unit->getSettingsFrame (0)[11] == expected; }));

    // the whole bridge, not only this id: in STEREO the other channel's mirror follows a turn later and may
    // go out in a reply of its own
    EXPECT_TRUE (waitUntilSettled (instance));
    const auto replies = unit->getReplyCount();
    waitForReports (*unit, 20);
    EXPECT_EQ (unit->getReplyCount(), replies) << "confirmed: sent once";
}

TEST_F (HardwareLink, IgnoredValueIsSentAgainAfterASecond)
{
    auto& clock = handClock;
    auto unit = plug (1234);
    auto& instance = addInstance (clock);
    ASSERT_TRUE (waitForSerials (instance, 1));
    ASSERT_TRUE (connect (instance));
    ASSERT_TRUE (waitUntilSettled (instance)) << "the handshake's values are echoed";

    SimulatedUnit::Faults faults;
    faults.noEcho = true;
    unit->setFaults (faults);
    const auto before = unit->getReplyCount();
    instance.manager().setParamValueInGesture (19, 4.0f);
    ASSERT_TRUE (pumpUntil ([&] { return unit->getReplyCount() > before; }));

    // The stereo copy follows through the message thread: on a busy machine it can miss the edit's
    // reply and leave in one of its own. After that nothing goes out until the echo period ends.
    waitForReports (*unit, 20);
    const auto sent = unit->getReplyCount();
    EXPECT_LE (sent, before + 2);
    waitForReports (*unit, 20);
    EXPECT_EQ (unit->getReplyCount(), sent);

    clock.advance (HwValueExchange::echoPeriodMs);
    ASSERT_TRUE (pumpUntil ([&] { return unit->getReplyCount() > sent; }));
    const auto expected = (juce::uint8) SolvaneHidCodecs::getLambdaHidFloatToInt (19) (4.0f);
    EXPECT_EQ (unit->getReplies().back()[11], expected);
}

/** Records the host parameter's changes and gestures as a host would. */
struct HostRecorder : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool starting) override { gestures.push_back (starting); }

    std::atomic<int> changes { 0 };
    std::vector<bool> gestures;
};

TEST_F (HardwareLink, KnobTurnedOnTheUnitReachesTheHostInAGestureAndIsNotSentBack)
{
    auto unit = plug (1234);
    auto& instance = addInstance();
    ASSERT_TRUE (waitForSerials (instance, 1));
    ASSERT_TRUE (connect (instance));
    waitForReports (*unit, 10);

    HostRecorder host;
    auto* hostParameter = instance.processor.getParameters()[19];
    hostParameter->addListener (&host);
    const auto replies = unit->getReplyCount();

    // The latency, counted in the unit's report periods until the bridge has taken the change on
    // the HID thread, then in turns of the message loop until the host parameter has it.
    const auto& exchange = instance.hidBridge->getHardwareParam (19).getExchange();
    const auto reportsBefore = unit->getReportCount();
    unit->setSettingsByte (0, 11, 200);

    // Watched without turning the message loop: the report's callback takes the value and then
    // posts it, and has returned once the HID thread asks the unit for its next report.
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 10000.0;
    while (exchange.getLastHidValue() != 200 && juce::Time::getMillisecondCounterHiRes() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    ASSERT_EQ (exchange.getLastHidValue(), 200);
    const auto periods = unit->getReportCount() - reportsBefore;

    while (unit->getReportCount() == reportsBefore + periods && juce::Time::getMillisecondCounterHiRes() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    int turns = 0;

    while (host.changes == 0 && turns < 100)
    {
        pumpPending();
        ++turns;
    }

    std::cout << "[ latency  ] knob to host parameter: " << periods << " report periods to the bridge, then "
              << turns << " message-loop turn(s)\n";
    RecordProperty ("latencyReportPeriods", periods);
    RecordProperty ("latencyMessageLoopTurns", turns);
    EXPECT_EQ (turns, 1);

    EXPECT_FLOAT_EQ (instance.manager().getParamValue (19), SolvaneHidCodecs::getLambdaHidIntToFloat (19) (200));
    EXPECT_EQ (host.gestures, std::vector<bool> { true });
    EXPECT_TRUE (pumpUntil ([&] { return host.gestures.size() == 2; })) << "the gesture ends";
    EXPECT_EQ (unit->getReplyCount(), replies) << "nothing was sent back";
    hostParameter->removeListener (&host);
}

TEST_F (HardwareLink, MetersArrive)
{
    auto unit = plug (1234);
    auto& instance = addInstance();
    ASSERT_TRUE (waitForSerials (instance, 1));
    ASSERT_TRUE (connect (instance));

    unit->setMainByte (12, 0x00);
    unit->setMainByte (13, 0x0a);  // +1.0 dB
    EXPECT_TRUE (pumpUntil ([&]
    {
        return instance.manager().getNonAutomatableParamValue (ParamData::inLvlPeakL) == juce::var (1.0);
    }));
}

TEST_F (HardwareLink, ResetWritesTheDefaultsAndRecallBringsBackTheUnitsSettings)
{
    auto unit = plug (1234);
    unit->setSettingsByte (0, 11, 200);  // the unit's own "EQ1 L gain" before it is connected
    unit->setSettingsByte (0, 1, 0x01);  // and dual mono, so no linker mirrors the recall's gestures
    auto& instance = addInstance();
    ASSERT_TRUE (waitForSerials (instance, 1));

    instance.manager().setParamValueInGesture (27, 3.0f);  // "EQ2 L gain"
    ASSERT_TRUE (connect (instance));
    const auto eq2Gain = (juce::uint8) SolvaneHidCodecs::getLambdaHidFloatToInt (27) (3.0f);
    ASSERT_TRUE (pumpUntil ([&] { return unit->getSettingsFrame (0)[14] == eq2Gain; }));
    ASSERT_TRUE (waitUntilSettled (instance)) << "every value confirmed before the reset";

    instance.link.resetControls();
    EXPECT_FLOAT_EQ (instance.manager().getParamValue (27), 0.0f);
    const auto zeroGain = (juce::uint8) SolvaneHidCodecs::getLambdaHidFloatToInt (27) (0.0f);
    EXPECT_TRUE (pumpUntil ([&] { return unit->getSettingsFrame (0)[14] == zeroGain; }));
    EXPECT_TRUE (pumpUntil ([&] { return instance.hidBridge->getSyncState() == Sync::synchronised; }));

    instance.link.revertHardwareSettings();
    EXPECT_TRUE (pumpUntil ([&] { return unit->getSettingsFrame (0)[11] == 200; }));
    EXPECT_TRUE (pumpUntil ([&]
    {
        return std::abs (instance.manager().getParamValue (19) - SolvaneHidCodecs::getLambdaHidIntToFloat (19) (200)) < 1e-4f;
    }));
    EXPECT_TRUE (pumpUntil ([&] { return instance.hidBridge->getSyncState() == Sync::synchronised; }));
}

// A reset puts every control back to its default, whatever was on its way: the mirror and the auto-Q bandwidth of
// an edit made just before, and those the reset's own writes would post (a gain reset under auto-Q, before the
// band's bandwidth and switch are). Outside stereo, linked ENGAGE still follows the reset channel.
TEST_F (HardwareLink, AResetJustAfterAnEditLeavesEveryDefault)
{
    auto& instance = addInstance();
    auto& manager = instance.manager();

    for (const int mode : { 0, 2 })
    {
        SCOPED_TRACE (mode);
        manager.setParamValueInGesture (ParamData::eqModeParamId, (float) mode);
        manager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, 0);
        manager.setNonAutomatableParamValue (nullptr, ParamData::linkedEngage, mode != 0);
        manager.setParamValueInGesture (ParamIds::eq4AutoQL, 1.0f);
        manager.setParamValueInGesture (ParamIds::eq4AutoQR, 1.0f);
        manager.setParamValueInGesture (ParamIds::engageL, 0.0f);
        pumpPending();

        manager.setParamValueInGesture (ParamIds::eq4GainL, -10.0f);   // its followers not landed yet
        instance.link.resetControls();
        pumpPending();

        std::vector<int> reset (leftChannelParamIds.begin(), leftChannelParamIds.end());
        if (mode == 0)
            reset.insert (reset.end(), rightChannelParamIds.begin(), rightChannelParamIds.end());

        for (auto id : reset)
            EXPECT_EQ (manager.getParamValue (id), manager.getAutomatableParameter (id)->snapToLegalValue (getDefaultParamValue (id)))
                << ParamData::paramName[(size_t) id];
        EXPECT_EQ (manager.getParamValue (ParamIds::engageR), 1.0f);
        EXPECT_FALSE (instance.hasOpenGestures());
    }
}

TEST_F (HardwareLink, UnplugInEveryStateAndReplugBindsTheRememberedUnitAgain)
{
    const auto faultsWith = [] (bool silent, bool settingsOnly)
    {
        SimulatedUnit::Faults f;
        f.silent = silent;
        f.settingsOnly = settingsOnly;
        return f;
    };

    const struct
    {
        const char* name;
        SimulatedUnit::Faults faults;
        std::function<void (SolvaneHidBridge&)> request;
        Sync::SyncState state;
    } cases[] = {
        { "waiting for the main frame", faultsWith (true, false), {}, Sync::waitMainFrame },
        { "synchronised", {}, {}, Sync::synchronised },
        { "paused", {}, [] (SolvaneHidBridge& b) { b.pauseExchange(); }, Sync::paused },
        { "resending", faultsWith (false, true), [] (SolvaneHidBridge& b) { b.resendPendingValues(); }, Sync::resendMainFrame },
        { "recalling", faultsWith (false, true), [] (SolvaneHidBridge& b) { b.revertHardwareSettings(); }, Sync::revertMainFrame },
    };

    auto unit = plug (1234);
    auto& instance = addInstance();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (waitForSerials (instance, 1));

        if (c.state == Sync::waitMainFrame)
        {
            // Attached to a unit that has fallen silent after its serial number was read.
            unit->setFaults (c.faults);
            instance.link.attemptConnection();
            ASSERT_TRUE (pumpUntil ([&] { return instance.isConnected(); }));
        }
        else
        {
            ASSERT_TRUE (connect (instance)) << "the remembered unit";
            unit->setFaults (c.faults);

            if (c.request)
                c.request (*instance.hidBridge);

            waitForReports (*unit, 5);
        }

        ASSERT_TRUE (pumpUntil ([&] { return instance.hidBridge->getSyncState() == c.state; }));

        bus.unplug (unit);
        // The loss reaches the message thread as separate messages (connection flag, then the
        // link's restart), so wait for all of it before checking.
        EXPECT_TRUE (pumpUntil ([&] {
            return ! instance.isConnected() && instance.hidBridge->getSyncState() == Sync::waitMainFrame
                   && instance.isTimerRunning();
        }));
        EXPECT_EQ (instance.hidBridge->getSyncState(), Sync::waitMainFrame);
        EXPECT_TRUE (instance.isTimerRunning()) << "trying again";

        unit->setFaults ({});
        bus.plug (unit);
    }

    ASSERT_TRUE (waitForSerials (instance, 1));
    EXPECT_TRUE (connect (instance));
}

TEST_F (HardwareLink, TwoInstancesEachBindTheirOwnUnit)
{
    auto unitA = plug (1234);
    auto unitB = plug (5678);
    auto& first = addInstance();
    auto& second = addInstance();
    ASSERT_TRUE (waitForSerials (first, 2));

    first.manager().setNonAutomatableParamValue (nullptr, ParamData::connectedDevSn, juce::var ((juce::int64) 5678));
    second.manager().setNonAutomatableParamValue (nullptr, ParamData::connectedDevSn, juce::var ((juce::int64) 1234));
    first.manager().setParamValueInGesture (19, 4.0f);
    second.manager().setParamValueInGesture (19, -4.0f);
    ASSERT_TRUE (connect (first));
    ASSERT_TRUE (connect (second));

    EXPECT_TRUE (pumpUntil ([&] { return unitB->getSettingsFrame (0) == settingsFrameOf (first.manager(), 1); }));
    EXPECT_TRUE (pumpUntil ([&] { return unitA->getSettingsFrame (0) == settingsFrameOf (second.manager(), 1); }));
}

TEST_F (HardwareLink, ReplacedBridgeLeavesItsUnitBeforeItIsDeleted)
{
    auto stuck = plug (1234);
    auto& instance = addInstance();
    ASSERT_TRUE (waitForSerials (instance, 1));

    // The unit cannot be opened: the bridge attached to it waits, and the instance stays unconnected.
    SimulatedUnit::Faults faults;
    faults.failOpen = true;
    stuck->setFaults (faults);
    instance.link.attemptConnection();
    auto* waitingBridge = instance.hidBridge.get();
    ASSERT_EQ ((*instance.hidManager->getConnectionList())[0]->owner, waitingBridge);

    // The user picks another unit; its attempt replaces the waiting bridge.
    auto other = plug (5678);
    ASSERT_TRUE (pumpUntil ([&] { return instance.hidManager->getConnectionList()->size() == 2; }));
    ASSERT_TRUE (pumpUntil ([&] { return (*instance.hidManager->getConnectionList())[1]->serialNumber == 5678; }, 10000));
    instance.manager().setNonAutomatableParamValue (nullptr, ParamData::connectedDevSn, juce::var ((juce::int64) 5678));
    ASSERT_TRUE (connect (instance));

    EXPECT_EQ ((*instance.hidManager->getConnectionList())[0]->owner, nullptr) << "taken back before deletion";

    // Were the deleted bridge still a listener, opening the unit now would call into it.
    stuck->setFaults ({});
    waitForReports (*other, 20);
    EXPECT_FALSE (bus.isOpen (stuck));
    EXPECT_TRUE (instance.isConnected());
}

// The user is asked once, and again only when the candidates change (a unit plugged, one unplugged) or when the
// instance comes to want a unit again.
TEST_F (HardwareLink, WithTwoFreeUnitsAndNothingRememberedTheUserChoosesAskedOnce)
{
    plug (1234);
    plug (5678);
    auto& instance = addInstance();
    ASSERT_TRUE (waitForSerials (instance, 2));

    const auto attemptsAsk = [&] (int attempts)
    {
        const auto before = instance.questionsArisen;

        for (int i = 0; i < attempts; ++i)
            instance.link.attemptConnection();

        pumpPending();
        return instance.questionsArisen - before;
    };

    EXPECT_EQ (attemptsAsk (5), 1);
    EXPECT_TRUE (instance.fallbackCommands.isEmpty()) << "the question is told to its listeners, not queued";
    EXPECT_FALSE (instance.isConnected());
    EXPECT_TRUE (instance.isTimerRunning());

    auto third = plug (9012);
    ASSERT_TRUE (waitForSerials (instance, 3));
    EXPECT_EQ (attemptsAsk (5), 1) << "a unit plugged";

    bus.unplug (third);
    ASSERT_TRUE (waitForSerials (instance, 2));
    EXPECT_EQ (attemptsAsk (5), 1) << "a unit unplugged";

    instance.manager().setNonAutomatableParamValue (nullptr, ParamData::shouldBeConnected, false);
    EXPECT_EQ (attemptsAsk (2), 0) << "no unit wanted";
    instance.manager().setNonAutomatableParamValue (nullptr, ParamData::shouldBeConnected, true);
    EXPECT_EQ (attemptsAsk (5), 1) << "a unit wanted again";
    EXPECT_FALSE (instance.isConnected());
}

TEST_F (HardwareLink, UnitWhoseSerialNumberCannotBeReadIsNeverBound)
{
    plug (0xffff);  // reads as -1
    auto& instance = addInstance();
    ASSERT_TRUE (pumpUntil ([&]
    {
        auto list = instance.hidManager->getConnectionList();
        return list->size() == 1 && (*list)[0]->status == SolvaneHidManager::ConnectionStatus::free;
    }, 10000));

    auto* bridgeBefore = instance.hidBridge.get();
    instance.link.attemptConnection();
    pumpPending();
    EXPECT_EQ (instance.hidBridge.get(), bridgeBefore);
    EXPECT_EQ ((juce::int64) instance.manager().getNonAutomatableParamValue (ParamData::connectedDevSn), 0);
    EXPECT_TRUE (instance.fallbackCommands.isEmpty());
    EXPECT_EQ (instance.questionsArisen, 0);
}

//==============================================================================
TEST_F (HardwareLink, HandshakeCompletesWhicheverMemoryTheUnitAndThePluginHold)
{
    const struct
    {
        int unitMemory;
        int pluginMemory;
    } cases[] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("unit on " + juce::String::charToString ((juce::juce_wchar) ('A' + c.unitMemory))
                      + ", plug-in on " + juce::String::charToString ((juce::juce_wchar) ('A' + c.pluginMemory)));
        auto unit = plug (1234, c.unitMemory);
        auto& instance = addInstance();
        instance.manager().setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, juce::var (c.pluginMemory));
        instance.manager().setParamValueInGesture (19, 4.0f);
        ASSERT_TRUE (waitForSerials (instance, 1));
        ASSERT_TRUE (connect (instance)) << "the handshake finishes";

        // The unit switched to the plug-in's memory, which holds the plug-in's whole control set,
        // and changes reach it from then on.
        EXPECT_TRUE (waitUntilSettled (instance));
        EXPECT_EQ (unit->getMainFrame()[51] & 1, c.pluginMemory);
        const auto type = c.pluginMemory + 1;
        EXPECT_TRUE (pumpUntil ([&] { return unit->getSettingsFrame (c.pluginMemory) == settingsFrameOf (instance.manager(), type); }));

        instance.manager().setParamValueInGesture (27, 3.0f);
        EXPECT_TRUE (pumpUntil ([&] { return unit->getSettingsFrame (c.pluginMemory) == settingsFrameOf (instance.manager(), type); }));
        EXPECT_EQ ((int) instance.manager().getNonAutomatableParamValue (ParamData::hardwareAB), c.pluginMemory);

        removeInstances();
        bus.unplug (unit);
    }
}

/** Whether a report carries nothing but its type: what a frame never captured would send. */
bool isBlank (const Report& r)
{
    return std::all_of (r.begin() + 1, r.end(), [] (juce::uint8 b) { return b == 0; });
}

/** A unit whose memory A holds settings of its own (dual mono, "EQ1 L gain" at step 200 and the
    rest of the model's defaults), and holds the bridge at one step of the handshake. */
class HardwareHandshake : public HardwareLink
{
protected:
    static SimulatedUnit::Faults sending (bool status, bool settings)
    {
        SimulatedUnit::Faults f;
        f.silent = ! status && ! settings;
        f.statusOnly = status && ! settings;
        f.settingsOnly = settings && ! status;
        return f;
    }

    /** The handshake steps in order, each with the one kind of report that leads into it and
        cannot lead out of it. */
    struct Step
    {
        const char* name;
        SimulatedUnit::Faults faults;
        Sync::SyncState state;
    };

    const std::vector<Step> steps {
        { "waiting for the main frame", sending (false, false), Sync::waitMainFrame },
        { "waiting for the settings frame", sending (true, false), Sync::waitSettingsFrame },
        { "writing the main frame", sending (false, true), Sync::sendMainFrame },
        { "writing the control set", sending (true, false), Sync::sendSettingsFrame },
    };

    std::shared_ptr<SimulatedUnit> plugUnitWithItsOwnSettings (LinkInstance& instance)
    {
        auto unit = plug (1234);
        unitOwn = settingsFrameOf (instance.manager(), 1);
        unitOwn[1] = (juce::uint8) ((unitOwn[1] & ~0x03) | 0x01);  // dual mono
        unitOwn[11] = 200;

        for (int byte = 1; byte < 64; ++byte)
            unit->setSettingsByte (0, byte, unitOwn[(size_t) byte]);

        return unit;
    }

    /** Attaches the instance to the unit and lets the handshake run up to step index. */
    bool holdAt (LinkInstance& instance, SimulatedUnit& unit, size_t index)
    {
        unit.setFaults (steps[0].faults);
        instance.link.attemptConnection();

        if (! pumpUntil ([&] { return instance.isConnected() && instance.hidBridge != nullptr; }, 10000))
            return false;

        for (size_t i = 0; i <= index; ++i)
        {
            unit.setFaults (steps[i].faults);

            if (! pumpUntil ([&] { return instance.hidBridge->getSyncState() == steps[i].state; }, 10000))
                return false;
        }

        if (! steps[index].faults.silent)
            waitForReports (unit, 5);  // which do not move it on

        return instance.hidBridge->getSyncState() == steps[index].state;
    }

    bool settlesInStep (LinkInstance& instance, SimulatedUnit& unit)
    {
        return pumpUntil ([&]
        {
            return instance.hidBridge->getSyncState() == Sync::synchronised && isSettled (*instance.hidBridge)
                && unit.getSettingsFrame (0) == settingsFrameOf (instance.manager(), 1);
        }, 10000);
    }

    Report unitOwn {};
};

TEST_F (HardwareHandshake, ResetAtAnyStepStillCapturesTheUnitSoALaterRecallBringsItBack)
{
    for (size_t index = 0; index < steps.size(); ++index)
    {
        SCOPED_TRACE (steps[index].name);
        auto& instance = addInstance();
        auto unit = plugUnitWithItsOwnSettings (instance);
        instance.manager().setParamValueInGesture (27, 3.0f);  // "EQ2 L gain": not one the unit holds
        ASSERT_TRUE (waitForSerials (instance, 1));
        ASSERT_TRUE (holdAt (instance, *unit, index));

        instance.link.resetControls();
        unit->setFaults ({});
        ASSERT_TRUE (settlesInStep (instance, *unit)) << "the unit holds the plug-in's reset values";
        EXPECT_FLOAT_EQ (instance.manager().getParamValue (27), 0.0f);
        EXPECT_TRUE (instance.hidBridge->getSyncState() == Sync::synchronised);

        instance.link.revertHardwareSettings();
        EXPECT_TRUE (pumpUntil ([&] { return unit->getSettingsFrame (0) == unitOwn; })) << "the unit's own settings again";
        EXPECT_TRUE (settlesInStep (instance, *unit)) << "and the plug-in took them";
        EXPECT_FLOAT_EQ (instance.manager().getParamValue (19), SolvaneHidCodecs::getLambdaHidIntToFloat (19) (200));

        for (const auto& reply : unit->getReplies())
            EXPECT_FALSE (isBlank (reply)) << "a frame that was never captured went out";

        removeInstances();
        bus.unplug (unit);
    }
}

TEST_F (HardwareHandshake, RecallAtAnyStepSendsNothingUncapturedAndBothSidesMeet)
{
    for (size_t index = 0; index < steps.size(); ++index)
    {
        SCOPED_TRACE (steps[index].name);
        auto& instance = addInstance();
        auto unit = plugUnitWithItsOwnSettings (instance);
        instance.manager().setParamValueInGesture (27, 3.0f);
        ASSERT_TRUE (waitForSerials (instance, 1));
        ASSERT_TRUE (holdAt (instance, *unit, index));

        instance.link.revertHardwareSettings();
        unit->setFaults ({});
        EXPECT_TRUE (settlesInStep (instance, *unit));
        EXPECT_FLOAT_EQ (instance.manager().getParamValue (27), 3.0f) << "the plug-in's values, never zeros";

        for (const auto& reply : unit->getReplies())
            EXPECT_FALSE (isBlank (reply)) << "a frame that was never captured went out";

        removeInstances();
        bus.unplug (unit);
    }
}

// The unit's own memory button between the capture's main frame and its settings frame: the memory the unit shows
// then is the one captured, so the handshake completes, and a recall brings that memory back.
TEST_F (HardwareHandshake, AMemoryChosenOnTheUnitDuringTheCaptureIsTheOneCaptured)
{
    auto& instance = addInstance();
    auto unit = plugUnitWithItsOwnSettings (instance);
    auto memoryB = unitOwn;
    memoryB[11] = 100;
    unit->setSettings (1, memoryB);
    ASSERT_TRUE (waitForSerials (instance, 1));
    ASSERT_TRUE (holdAt (instance, *unit, 1)) << "the main frame of memory A captured";

    unit->setActiveMemory (1);
    unit->setFaults ({});
    ASSERT_TRUE (pumpUntil ([&] { return instance.hidBridge->getSyncState() == Sync::synchronised; }, 20000))
        << "the handshake completes";

    instance.link.revertHardwareSettings();
    EXPECT_TRUE (pumpUntil ([&]
    {
        return instance.hidBridge->getSyncState() == Sync::synchronised && (unit->getMainFrame()[51] & 1) == 1
               && instance.manager().getParamValue (19) == SolvaneHidCodecs::getLambdaHidIntToFloat (19) (100);
    }, 20000)) << "the recall brings memory B back";
}

TEST_F (HardwareLink, UnitValueOvertakenByTheUsersBeforeItIsAppliedLeavesBothSidesAtTheUsers)
{
    auto unit = plug (1234);
    auto& instance = addInstance();
    ASSERT_TRUE (waitForSerials (instance, 1));
    ASSERT_TRUE (connect (instance));
    ASSERT_TRUE (waitUntilSettled (instance));

    // The unit's knob moves; the HID thread takes the value and posts it, but the message thread
    // is busy and does not apply it yet.
    const auto& exchange = instance.hidBridge->getHardwareParam (19).getExchange();
    unit->setSettingsByte (0, 11, 200);
    ASSERT_TRUE (waitHoldingTheMessageThread ([&] { return exchange.getLastHidValue() == 200; }));

    // Meanwhile the user (or the host) sets the same control; the HID thread sends it and the
    // unit echoes it, all before the message thread comes round.
    instance.manager().setParamValueInGesture (19, 4.0f);
    const auto users = (juce::uint8) SolvaneHidCodecs::getLambdaHidFloatToInt (19) (4.0f);
    ASSERT_TRUE (waitHoldingTheMessageThread ([&] { return unit->getSettingsFrame (0)[11] == users && exchange.hasNothingOnItsWay(); }));

    // The message thread runs the posted unit value now: it is older than the user's.
    pumpPending();
    waitForReports (*unit, 20);
    EXPECT_FLOAT_EQ (instance.manager().getParamValue (19), 4.0f);
    EXPECT_EQ (unit->getSettingsFrame (0)[11], users);
    EXPECT_TRUE (isSettled (*instance.hidBridge));
}

TEST_F (HardwareLink, UnitThatMisbehavesForAWhileKeepsItsLinkAndBothSidesMeetAgain)
{
    const auto faultsWith = [] (int echoDelayMs, bool garbageValues, int declaredOutputSize)
    {
        SimulatedUnit::Faults f;
        f.echoDelayMs = echoDelayMs;
        f.garbageValues = garbageValues;
        f.declaredOutputSize = declaredOutputSize;
        return f;
    };

    const struct
    {
        const char* name;
        SimulatedUnit::Faults faults;
        bool valuesFromTheUnit;  // the plug-in takes what the unit sends, so only the link is checked
    } cases[] = {
        { "replies taken 15 ms late", faultsWith (15, false, 64), false },
        { "random bytes in every report", faultsWith (0, true, 64), true },
        { "a declared output report size of 32", faultsWith (0, false, 32), false },
        { "a declared output report size of 1024", faultsWith (0, false, 1024), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto unit = plug (1234);
        auto& instance = addInstance();

        // Random bytes would hide the serial number: that fault starts once the unit is bound.
        if (! c.faults.garbageValues)
            unit->setFaults (c.faults);

        ASSERT_TRUE (waitForSerials (instance, 1));
        ASSERT_TRUE (connect (instance));
        unit->setFaults (c.faults);

        // The user moves several controls in quick succession while the unit's knob turns too.
        juce::Random random { 7 };

        for (int i = 0; i < 20; ++i)
        {
            const int ids[] = { 19, 27, 35, 43 };
            instance.manager().setParamValueInGesture (ids[i % 4], SolvaneHidCodecs::getLambdaHidIntToFloat (19) (random.nextInt (251)));

            if (i % 5 == 4)
                unit->setSettingsByte (0, 23, (juce::uint8) (10 * random.nextInt (11)));  // "PUL L lo cut"

            waitForReports (*unit, 1 + random.nextInt (3));
        }

        waitForReports (*unit, 20);
        unit->setFaults (faultsWith (0, false, c.faults.declaredOutputSize));
        // A report the link read before the faults ended may still be on its way, and what it carries stands as the
        // unit's own: the edits below come once clean reports have followed it.
        waitForReports (*unit, 20);
        ASSERT_TRUE (waitUntilSettled (instance));
        EXPECT_TRUE (instance.isConnected());
        EXPECT_EQ (instance.hidBridge->getSyncState(), Sync::synchronised);

        const auto memory = unit->getMainFrame()[51] & 1;
        EXPECT_TRUE (pumpUntil ([&] { return (int) instance.manager().getNonAutomatableParamValue (ParamData::hardwareAB) == memory; }))
            << "both sides on one memory";

        if (! c.valuesFromTheUnit)
        {
            EXPECT_TRUE (pumpUntil ([&] { return unit->getSettingsFrame (memory) == settingsFrameOf (instance.manager(), memory + 1); }))
                << "every edit stands on both sides";
        }

        // Both directions work: an edit reaches the unit and its knob reaches the plug-in.
        const auto gain = (int) SolvaneHidCodecs::getLambdaHidFloatToInt (27) (instance.manager().getParamValue (27));
        const auto newGain = (gain + 40) % 251;
        instance.manager().setParamValueInGesture (27, SolvaneHidCodecs::getLambdaHidIntToFloat (27) (newGain));
        EXPECT_TRUE (pumpUntil ([&] { return unit->getSettingsFrame (memory)[14] == newGain; }));
        // The knob turns once the edit's echo is in: a reply is built from the report it answers and the unit takes it
        // whole, so a resend of the edit (its echo a second late on a busy machine) built from a report before the
        // turn would take the turn back, as on any unit that answers that way.
        ASSERT_TRUE (waitUntilSettled (instance));

        const auto knob = (juce::uint8) ((unit->getSettingsFrame (memory)[17] + 40) % 251);  // "EQ3 L gain"
        unit->setSettingsByte (memory, 17, knob);
        EXPECT_TRUE (pumpUntil ([&] { return instance.manager().getParamValue (35) == SolvaneHidCodecs::getLambdaHidIntToFloat (35) (knob); }));
        EXPECT_TRUE (waitUntilSettled (instance));

        removeInstances();
        bus.unplug (unit);
    }
}

/** The link's timers on a clock moved by hand; it outlives every instance the test adds. */
class HardwareLinkByHand : public HardwareLink
{
protected:
    /** Lets the held reports go one by one until pred holds; false if it does not within maxReports. */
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

    /** The main-frame replies from index from on that switch the unit to memory A. */
    static int switchesToA (const SimulatedUnit& unit, size_t from)
    {
        const auto replies = unit.getReplies();
        return (int) std::count_if (replies.begin() + (std::ptrdiff_t) std::min (from, replies.size()), replies.end(),
                                    [] (const Report& r) { return (r[0] & 0x0f) == 0 && (r[51] & 1) == 0; });
    }

    /** Moves the clock and runs at once what falls due on it: the instances' echo and gesture timers, and what those
        set off on the message thread. The bridges' own timers would run them whenever they next fire in real time,
        before or after the test's next step as the machine's pace has it; what they set off moves things on (a
        gesture's end lands a recall on its way, whose values then await their echo on this clock). */
    void advance (int ms)
    {
        clock.advance (ms);

        for (auto& instance : instances)
            if (instance->hidBridge != nullptr)
                instance->hidBridge->serviceTimers (clock.nowMs());

        pumpPending();
    }

    /** Waits until pred holds, the clock moved on by an echo period whenever it does not hold within a while, up to
        the longest echo wait and a period more: a value the unit holds already when it is sent has no echo that tells
        it apart, and only the echo timer confirms it, a period later on this clock. */
    template <typename Predicate>
    bool untilWithinTheLongestEchoWait (Predicate pred)
    {
        for (int period = 0; period <= HwValueExchange::maxEchoWaitMs / HwValueExchange::echoPeriodMs; ++period)
        {
            if (pumpUntil (pred, 2000))
                return true;

            advance (HwValueExchange::echoPeriodMs);
        }

        return pumpUntil (pred, 20000);
    }

    ManualHwClock clock;
};

/** "Recall hardware settings" chosen on memory B of a unit connected on A, and the recall's switch back to A missed,
    or undone by the unit's own button between the recall's two replies. The switch is asked for again; the recall
    ends either way, within the longest wait, and both sides go on in step: an edit reaches the unit, a knob turned on
    the unit reaches the plug-in. The captured settings of A never land in B. */
TEST_F (HardwareLinkByHand, ARecallWhoseSwitchTheUnitMissesEndsAndTheExchangeGoesOn)
{
    const struct
    {
        const char* name;
        bool buttonBetweenTheReplies;  // the unit's button takes it back to B once it shows A again
        bool missesTheSwitch;          // the unit carries out no switch (after the button, if pressed)
        int memoryAfter;               // the memory both sides are on once the recall has ended
    } cases[] = {
        { "the switch missed", false, true, 1 },
        { "the unit's button between the two replies", true, false, 0 },
        { "the unit's button between the two replies, the switch asked again missed", true, true, 1 },
    };

    SimulatedUnit::Faults missing;
    missing.missesMemorySwitch = true;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto unit = plug (1234);
        unit->setSettingsByte (0, 11, 200);  // memory A's own EQ1 L gain, captured at the connection
        auto& instance = addInstance (clock);
        auto& manager = instance.manager();
        ASSERT_TRUE (waitForSerials (instance, 1));
        ASSERT_TRUE (connect (instance));

        auto memoryB = settingsFrameOf (manager, 2);
        memoryB[11] = 100;
        unit->setSettings (1, memoryB);
        manager.setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, 1);
        ASSERT_TRUE (pumpUntil ([&]
        {
            return (unit->getMainFrame()[51] & 1) == 1 && isSettled (*instance.hidBridge)
                   && manager.getParamValue (19) == SolvaneHidCodecs::getLambdaHidIntToFloat (19) (100);
        }, 20000)) << "on memory B, its values in the plug-in";

        bus.holdReports (true);
        const auto repliesBefore = (size_t) unit->getReplyCount();

        if (! c.buttonBetweenTheReplies)
            unit->setFaults (missing);

        instance.link.revertHardwareSettings();
        ASSERT_TRUE (deliverUntil ([&] { return switchesToA (*unit, repliesBefore) == 1; })) << "the recall's switch";

        if (c.buttonBetweenTheReplies)
        {
            ASSERT_TRUE (deliverUntil ([&] { return instance.hidBridge->getSyncState() == Sync::revertSettingsFrame; }))
                << "the unit showed memory A";
            unit->setActiveMemory (1);

            if (c.missesTheSwitch)
                unit->setFaults (missing);
        }

        advance (Sync::askAgainMs);
        EXPECT_TRUE (deliverUntil ([&] { return switchesToA (*unit, repliesBefore) >= 2; })) << "the switch asked again";

        advance (Sync::maxWaitMs);
        bus.holdReports (false);
        ASSERT_TRUE (pumpUntil ([&] { return instance.hidBridge->getSyncState() == Sync::synchronised; }, 20000))
            << "the recall has ended";

        const auto memory = c.memoryAfter;
        EXPECT_EQ (unit->getMainFrame()[51] & 1, memory);
        EXPECT_TRUE (pumpUntil ([&] { return (int) manager.getNonAutomatableParamValue (ParamData::hardwareAB) == memory; }, 20000))
            << "the plug-in on the unit's memory";
        EXPECT_EQ (unit->getSettingsFrame (1)[11], 100) << "memory B keeps its own settings";

        if (memory == 0)
        {
            EXPECT_EQ (unit->getSettingsFrame (0)[11], 200) << "memory A holds the captured settings again";
            EXPECT_TRUE (pumpUntil ([&] { return manager.getParamValue (19) == SolvaneHidCodecs::getLambdaHidIntToFloat (19) (200); }, 20000));
        }

        const auto gain = (int) SolvaneHidCodecs::getLambdaHidFloatToInt (27) (manager.getParamValue (27));
        const auto newGain = (gain + 40) % 251;
        manager.setParamValueInGesture (27, SolvaneHidCodecs::getLambdaHidIntToFloat (27) (newGain));
        EXPECT_TRUE (untilWithinTheLongestEchoWait ([&] { return unit->getSettingsFrame (memory)[14] == newGain; }))
            << "the edit reaches the unit";
        ASSERT_TRUE (untilWithinTheLongestEchoWait ([&] { return isSettled (*instance.hidBridge); }));

        const auto knob = (juce::uint8) ((unit->getSettingsFrame (memory)[17] + 40) % 251);  // "EQ3 L gain"
        unit->setSettingsByte (memory, 17, knob);
        EXPECT_TRUE (untilWithinTheLongestEchoWait ([&] { return manager.getParamValue (35) == SolvaneHidCodecs::getLambdaHidIntToFloat (35) (knob); }))
            << "the unit's knob reaches the plug-in";

        clock.advance (HwGestureTiming::maxIntervalMs);  // the unit's gestures end
        removeInstances();
        bus.unplug (unit);
    }
}

/** "Recall hardware settings" on a unit that carries out replies 1.5 s after they come and reports what it held
    meanwhile, and an edit just after the captured settings went out. The recall stands on both sides and the edit
    lands beside it: the unit's reports of its old settings are not its own, and no reply is built on them (the unit
    takes a reply whole, so one would take the recall back). */
TEST_F (HardwareLinkByHand, ARecallOnAUnitSlowerThanItsReportsStandsWithTheEditAfterIt)
{
    auto unit = std::make_shared<SimulatedUnit> (1234, 2, clock);
    unit->setSettingsByte (0, 11, 200);  // memory A's own EQ1 L gain, captured at the connection
    bus.plug (unit);
    auto& instance = addInstance (clock);
    auto& manager = instance.manager();
    ASSERT_TRUE (waitForSerials (instance, 1));
    ASSERT_TRUE (connect (instance));
    ASSERT_TRUE (waitUntilSettled (instance));
    ASSERT_NE (unit->getSettingsFrame (0)[11], 200) << "the handshake wrote the plug-in's own value";

    SimulatedUnit::Faults late;
    late.echoDelayMs = 1500;
    unit->setFaults (late);
    bus.holdReports (true);
    const auto repliesBefore = (size_t) unit->getReplyCount();
    const auto captured = SolvaneHidCodecs::getLambdaHidIntToFloat (19) (200);

    instance.link.revertHardwareSettings();
    ASSERT_TRUE (deliverUntil ([&]
    {
        const auto replies = unit->getReplies();
        return std::any_of (replies.begin() + (std::ptrdiff_t) std::min (repliesBefore, replies.size()), replies.end(),
                            [] (const Report& r) { return (r[0] & 0x0f) == 1 && r[11] == 200; });
    })) << "the captured settings sent";
    ASSERT_TRUE (pumpUntil ([&] { return manager.getParamValue (19) == captured; })) << "and read into the plug-in";

    const auto gain = (int) SolvaneHidCodecs::getLambdaHidFloatToInt (27) (manager.getParamValue (27));
    const auto newGain = (gain + 40) % 251;
    manager.setParamValueInGesture (27, SolvaneHidCodecs::getLambdaHidIntToFloat (27) (newGain));

    for (int i = 0; i < 30; ++i)
    {
        deliverUntil ([] { return false; }, 1);
        ASSERT_EQ (manager.getParamValue (19), captured) << "the unit's old settings, report " << i;
    }

    // The unit carries out what it was sent, and from now on at once.
    clock.advance (late.echoDelayMs);
    unit->setFaults ({});
    bus.holdReports (false);
    EXPECT_TRUE (pumpUntil ([&]
    {
        return unit->getSettingsFrame (0)[11] == 200 && unit->getSettingsFrame (0)[14] == newGain
               && instance.hidBridge->getSyncState() == Sync::synchronised;
    }, 20000)) << "memory A holds the captured settings and the edit";

    // Every value's echo is read, or its echo timer confirms it (the clock runs on as the link's timer looks): nothing
    // stays on its way.
    EXPECT_TRUE (pumpUntil ([&]
    {
        clock.advance (SolvaneHidBridge::timerIntervalMs);
        return isSettled (*instance.hidBridge);
    }, 20000));
    EXPECT_EQ (unit->getSettingsFrame (0)[11], 200);
    EXPECT_EQ (unit->getSettingsFrame (0)[14], newGain);
    EXPECT_EQ (manager.getParamValue (19), captured);
    EXPECT_EQ (manager.getParamValue (27), SolvaneHidCodecs::getLambdaHidIntToFloat (27) (newGain));
    EXPECT_EQ (instance.hidBridge->getRecallsGivenUp(), 0u);
}

// Connected on memory B while the plug-in holds A: the handshake's switch to A is missed. Like any value the unit does
// not echo, it is sent again a second later, and the handshake completes on A.
TEST_F (HardwareLinkByHand, AHandshakeWhoseSwitchTheUnitMissesAsksForItAgain)
{
    auto unit = plug (1234, 1);
    SimulatedUnit::Faults missing;
    missing.missesMemorySwitch = true;
    unit->setFaults (missing);
    auto& instance = addInstance (clock);
    ASSERT_TRUE (waitForSerials (instance, 1));

    instance.link.attemptConnection();
    ASSERT_TRUE (pumpUntil ([&]
    {
        return instance.hidBridge != nullptr && instance.hidBridge->getSyncState() == Sync::sendSettingsFrame;
    }, 20000)) << "the switch to A sent";
    waitForReports (*unit, 10);
    ASSERT_EQ (unit->getMainFrame()[51] & 1, 1) << "and missed";

    unit->setFaults ({});
    clock.advance (HwValueExchange::echoPeriodMs + SolvaneHidBridge::timerIntervalMs);
    EXPECT_TRUE (pumpUntil ([&]
    {
        return instance.hidBridge->getSyncState() == Sync::synchronised && (unit->getMainFrame()[51] & 1) == 0
               && unit->getSettingsFrame (0) == settingsFrameOf (instance.manager(), 1);
    }, 20000)) << "the switch asked again; the control set on A";
    EXPECT_EQ ((int) instance.manager().getNonAutomatableParamValue (ParamData::hardwareAB), 0);
}

// A reset on memory A, and the unit's own button takes it to B between the resend's main-frame reply and its settings
// reply: no report of A comes. After the longest wait the exchange goes on with B, both ways.
TEST_F (HardwareLinkByHand, AResendWhoseMemoryTheUnitLeftEndsAndTheExchangeGoesOn)
{
    auto unit = plug (1234);
    auto& instance = addInstance (clock);
    auto& manager = instance.manager();
    ASSERT_TRUE (waitForSerials (instance, 1));
    ASSERT_TRUE (connect (instance));

    auto memoryB = settingsFrameOf (manager, 2);
    memoryB[11] = 100;
    unit->setSettings (1, memoryB);
    manager.setParamValueInGesture (27, 3.0f);
    ASSERT_TRUE (pumpUntil ([&]
    {
        return unit->getSettingsFrame (0)[14] == SolvaneHidCodecs::getLambdaHidFloatToInt (27) (3.0f) && isSettled (*instance.hidBridge);
    }, 20000));

    bus.holdReports (true);
    instance.link.resetControls();
    ASSERT_TRUE (deliverUntil ([&] { return instance.hidBridge->getSyncState() == Sync::resendSettingsFrame; }))
        << "the resend's main-frame reply";
    unit->setActiveMemory (1);
    deliverUntil ([] { return false; }, 10);
    ASSERT_EQ (instance.hidBridge->getSyncState(), Sync::resendSettingsFrame) << "waiting for memory A";

    clock.advance (Sync::maxWaitMs);
    bus.holdReports (false);
    ASSERT_TRUE (pumpUntil ([&]
    {
        return instance.hidBridge->getSyncState() == Sync::synchronised
               && (int) manager.getNonAutomatableParamValue (ParamData::hardwareAB) == 1
               && manager.getParamValue (19) == SolvaneHidCodecs::getLambdaHidIntToFloat (19) (100);
    }, 20000)) << "the plug-in follows the unit to memory B";

    const auto newGain = (unit->getSettingsFrame (1)[14] + 40) % 251;
    manager.setParamValueInGesture (27, SolvaneHidCodecs::getLambdaHidIntToFloat (27) (newGain));
    EXPECT_TRUE (pumpUntil ([&] { return unit->getSettingsFrame (1)[14] == newGain; }, 20000)) << "the edit reaches the unit";
    ASSERT_TRUE (pumpUntil ([&] { return isSettled (*instance.hidBridge); }, 20000));

    const auto knob = (juce::uint8) ((unit->getSettingsFrame (1)[17] + 40) % 251);  // "EQ3 L gain"
    unit->setSettingsByte (1, 17, knob);
    EXPECT_TRUE (pumpUntil ([&] { return manager.getParamValue (35) == SolvaneHidCodecs::getLambdaHidIntToFloat (35) (knob); }, 20000))
        << "the unit's knob reaches the plug-in";
    clock.advance (HwGestureTiming::maxIntervalMs);  // the unit's gestures end
}
} // namespace
