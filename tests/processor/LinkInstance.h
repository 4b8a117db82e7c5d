#pragma once

#include "../hardware/ManualHwClock.h"
#include "../hardware/StubProcessor.h"

#include <hardware/SolvaneHidManager.h>
#include <params/CommandManager.h>
#include <params/ParamData.h>
#include <processor/SolvaneHardwareLink.h>

/** The hardware side of one plug-in instance as the processor builds it: the model, the shared
    connection manager, a bridge, the "IS CONNECTED" barrier, the command queue with its fallback
    and the once-a-second connection timer. */
class LinkInstance : public juce::Timer,
                     public CommandManager
{
public:
    explicit LinkInstance (const HwClock& clock = HwClock::system())
        : link (model.manager, *this, *this, isConnectedBarrier, hidManager, hidBridge, clock)
    {
        hidBridge = link.makeBridge();
        hidManager = SolvaneHidManager::addUser();
        startTimer (SolvaneHardwareLink::connectionRetryMs);
    }

    ~LinkInstance() override
    {
        link.dropBridge();
        stopTimer();
        SolvaneHidManager::removeUser();
    }

    void timerCallback() override { link.attemptConnection(); }

    void commandFallback (std::unique_ptr<TdCommand> command) override { fallbackCommands.add (command->getName().toString()); }

    SolvaneParamsManager& manager() { return model.manager; }
    bool isConnected() { return manager().getNonAutomatableParamValue (ParamData::isConnected) == juce::var (true); }

    StubModel model;
    ThreadBarierNonAutomatableParameter isConnectedBarrier { model.manager, ParamData::isConnected };
    SolvaneHidManager* hidManager = nullptr;
    std::unique_ptr<SolvaneHidBridge> hidBridge;
    SolvaneHardwareLink link;
    juce::StringArray fallbackCommands;
};
