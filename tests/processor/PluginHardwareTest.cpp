#include "../hardware/ModelFrames.h"
#include "LinkInstance.h"
#include "processor/SolvanePluginInstance.h"
#include "sim/SimulatedHidBus.h"

#include <hardware/SolvaneHidManager.h>
#include <params/CommandIds.h>
#include <support/MessageFixture.h>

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

    SolvanePluginInstance& addProcessor (juce::int64 rememberedSerial)
    {
        processors.push_back (std::make_unique<SolvanePluginInstance>());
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
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("presets", "");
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

TEST_F (PluginHardware, SelectorRequestsWaitForAnEditorOneAtATime)
{
    auto& p = addProcessor (0);
    p.sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::showDeviceSelector));
    p.sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::showDeviceSelector));
    p.sendCommand (std::make_unique<TdCommand> ("no such command"));
    ASSERT_TRUE (pumpUntil ([&] { return p.getNumQueuedCommands() == 0; }));
    ASSERT_NE (p.parkedCommand, nullptr);
    EXPECT_EQ (p.parkedCommand->getName(), Ids::tdSolvane::showDeviceSelector);
}
} // namespace
