#pragma once

#include "../hardware/ManualHwClock.h"
#include "../params/ParamsTestSupport.h"

#include <hardware/SolvaneHidManager.h>
#include <params/CommandManager.h>
#include <params/ParamData.h>
#include <processor/SolvaneHardwareLink.h>

#include <chrono>
#include <thread>

/** Polls without running the message loop: the message thread stays held. */
template <typename Predicate>
bool waitHoldingTheMessageThread (Predicate predicate, int timeoutMs = 10000)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (! predicate())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    return true;
}

/** Whether a gesture is open on any automatable id. */
inline bool hasOpenGestures (const TdParamsManager& manager)
{
    for (int id = 0; id < ParamData::numAutomatableParams; ++id)
        if (manager.getGestureCount (id) != 0)
            return true;

    return false;
}

/** Whether no value of the bridge waits to be sent or for its echo. */
inline bool isSettled (const SolvaneHidBridge& bridge)
{
    for (int id = 0; id < 85; ++id)
    {
        if (! bridge.getHardwareParam (id).getExchange().hasNothingOnItsWay())
            return false;
    }

    return true;
}

/** The model of a LinkInstance, built before the command queue that takes its numbers on the model's clock. */
struct LinkInstanceModel
{
    solvanor::test::ParamsTestProcessor processor;
};

/** The hardware side of one plug-in instance as the processor builds it: the model, the shared
    connection manager, a bridge, the "IS CONNECTED" barrier, the command queue with its fallback
    and the once-a-second connection timer. It counts the device questions the link tells of, as an editor hears them. */
class LinkInstance : public LinkInstanceModel,
                     public juce::Timer,
                     public CommandManager,
                     private DeviceQuestion::Listener
{
public:
    explicit LinkInstance (const HwClock& clock = HwClock::system())
        : CommandManager (processor.getManager()),
          link (processor.getManager(), *this, *this, isConnectedBarrier, hidManager, hidBridge, clock)
    {
        link.setBridge (link.makeBridge());
        link.addDeviceQuestionListener (*this);
        hidManager = SolvaneHidManager::addUser();
        startTimer (SolvaneHardwareLink::connectionRetryMs);
    }

    ~LinkInstance() override
    {
        link.removeDeviceQuestionListener (*this);
        link.dropBridge();
        stopTimer();
        SolvaneHidManager::removeUser();
    }

    void timerCallback() override { link.attemptConnection(); }

    void commandFallback (std::unique_ptr<TdCommand> command) override { fallbackCommands.add (command->getName().toString()); }
    void deviceQuestionArose() override { ++questionsArisen; }

    SolvaneParamsManager& manager() { return processor.getManager(); }
    bool isConnected() { return manager().getNonAutomatableParamValue (ParamData::isConnected) == juce::var (true); }

    bool hasOpenGestures() { return ::hasOpenGestures (manager()); }

    ThreadBarierNonAutomatableParameter isConnectedBarrier { processor.getManager(), ParamData::isConnected };
    SolvaneHidManager* hidManager = nullptr;
    std::unique_ptr<SolvaneHidBridge> hidBridge;
    SolvaneHardwareLink link;
    juce::StringArray fallbackCommands;
    int questionsArisen = 0;
};
