#include "SolvaneHardwareLink.h"

#include "hardware/SolvaneHidManager.h"
#include "params/CommandIds.h"
#include "params/ParamData.h"
#include "params/ValueTexts.h"

#include <algorithm>

SolvaneHardwareLink::SolvaneHardwareLink (SolvaneParamsManager& m, CommandManager& c, juce::Timer& t,
                                          ThreadBarierNonAutomatableParameter& barrier,
                                          SolvaneHidManager*& managerSlot,
                                          std::unique_ptr<SolvaneHidBridge>& bridgeSlot,
                                          const HwClock& hwClock)
    : manager (m),
      commands (c),
      timer (t),
      isConnectedBarrier (barrier),
      hidManager (managerSlot),
      hidBridge (bridgeSlot),
      clock (hwClock)
{
    manager.setUnitRecall (this);
}

SolvaneHardwareLink::~SolvaneHardwareLink()
{
    manager.setUnitRecall (nullptr);
    cancelPendingUpdate();
}

std::unique_ptr<SolvaneHidBridge> SolvaneHardwareLink::makeBridge()
{
    return std::make_unique<SolvaneHidBridge> (manager, *this, clock);
}

void SolvaneHardwareLink::setBridge (std::unique_ptr<SolvaneHidBridge> bridge)
{
    currentBridge = bridge.get();
    hidBridge = std::move (bridge);
}

void SolvaneHardwareLink::attemptConnection()
{
    using Action = AutoConnectPolicy::Choice::Action;

    if (manager.getNonAutomatableParamValue (ParamData::shouldBeConnected) == juce::var (false))
    {
        question.forget();   // a unit wanted again is a new question
        return;
    }

    timer.stopTimer();

    // The list changes only on the message thread, so its indices hold for this call.
    const auto now = situation();
    question.attempt (now);

    if (now.connected || hidManager == nullptr)
    {
        timer.startTimer (connectionRetryMs);
        return;
    }

    const auto choice = AutoConnectPolicy::choose (now.units, now.remembered);

    if (choice.action == Action::attach)
    {
        auto bridge = makeBridge();
        auto* newBridge = bridge.get();
        replaceBridge (std::move (bridge));
        hidManager->attach (hidManager->connections[choice.unitIndex], newBridge);

        if (choice.remember)
            manager.setNonAutomatableParamValue (nullptr, ParamData::connectedDevSn,
                                                 juce::var (now.units[(size_t) choice.unitIndex].serialNumber));

        return;
    }

    timer.startTimer (connectionRetryMs);
}

std::vector<AutoConnectPolicy::Unit> SolvaneHardwareLink::listedUnits() const
{
    std::vector<AutoConnectPolicy::Unit> units;

    if (hidManager == nullptr)
        return units;

    const auto list = hidManager->getConnectionList();

    for (auto* status : *list)
        units.push_back (unitFrom (*status, hidBridge.get()));

    return units;
}

AutoConnectPolicy::Unit SolvaneHardwareLink::unitFrom (const SolvaneHidManager::ConnectionStatus& status,
                                                      const HidDevice::Listener* ownBridge)
{
    using Status = SolvaneHidManager::ConnectionStatus;

    AutoConnectPolicy::Unit unit;
    unit.serialNumber = status.serialNumber;
    unit.free = status.owner == nullptr;
    unit.closed = status.status == Status::free;
    unit.unreadable = status.probeFailed && status.serialNumber < 0;
    unit.open = status.status == Status::inUse;
    unit.ownedHere = unit.open && ownBridge != nullptr && status.owner == ownBridge;
    return unit;
}

std::vector<DeviceQuestion::Row> SolvaneHardwareLink::selectorRows() const
{
    return DeviceQuestion::rowsIn (situation());
}

bool SolvaneHardwareLink::connectTo (juce::int64 serialNumber)
{
    const auto units = listedUnits();
    const auto pickable = std::any_of (units.begin(), units.end(), [serialNumber] (const AutoConnectPolicy::Unit& u)
    {
        return u.serialNumber == serialNumber && DeviceQuestion::canBePicked (u);
    });

    if (! pickable)
        return false;

    manager.setNonAutomatableParamValue (nullptr, ParamData::shouldBeConnected, true);
    manager.setNonAutomatableParamValue (nullptr, ParamData::connectedDevSn, juce::var (serialNumber));

    if ((bool) manager.getNonAutomatableParamValue (ParamData::isConnected))
    {
        // the unit held now goes first; "IS CONNECTED" follows from the bridge, a second later at most
        dropBridge();
        timer.startTimer (connectionRetryMs);
    }

    attemptConnection();
    return true;
}

void SolvaneHardwareLink::disconnectFromUnit()
{
    manager.setNonAutomatableParamValue (nullptr, ParamData::shouldBeConnected, false);
    dropBridge();
    timer.startTimer (connectionRetryMs);
}

DeviceQuestion::Situation SolvaneHardwareLink::situation() const
{
    DeviceQuestion::Situation now;
    now.wanted = manager.getNonAutomatableParamValue (ParamData::shouldBeConnected) != juce::var (false);
    now.connected = manager.getNonAutomatableParamValue (ParamData::isConnected) != juce::var (false);
    now.remembered = (juce::int64) manager.getNonAutomatableParamValue (ParamData::connectedDevSn);
    now.units = listedUnits();
    return now;
}

bool SolvaneHardwareLink::deviceQuestionStands() const
{
    return question.stands (situation());
}

bool SolvaneHardwareLink::deviceQuestionPremiseHolds() const
{
    return DeviceQuestion::premiseHolds (situation());
}

std::optional<std::vector<juce::int64>> SolvaneHardwareLink::deviceQuestionUnits() const
{
    return DeviceQuestion::candidatesIn (situation());
}

void SolvaneHardwareLink::deviceQuestionAnswered (const std::optional<std::vector<juce::int64>>& unitsShown)
{
    question.answered (unitsShown);
}

void SolvaneHardwareLink::replaceBridge (std::unique_ptr<SolvaneHidBridge> bridge)
{
    // The old bridge leaves its unit before it is deleted, so no report reaches it afterwards.
    // It is no longer the current one by then: its unit was never this instance's connection.
    auto old = std::move (hidBridge);
    setBridge (std::move (bridge));
    disconnect (std::move (old));
}

void SolvaneHardwareLink::dropBridge()
{
    disconnect (std::move (hidBridge));
    currentBridge = nullptr;
}

void SolvaneHardwareLink::disconnect (std::unique_ptr<SolvaneHidBridge> bridge)
{
    if (bridge != nullptr && hidManager != nullptr)
        hidManager->disconnect (bridge.get());
}

void SolvaneHardwareLink::resetControls()
{
    // What was started before the click (what follows earlier edits, host writes, a recall on its way) lands first,
    // not over the defaults, and before the pause: a recall the pause takes over has landed in the plug-in by then,
    // and the unit gets it with what the plug-in sends.
    landBeforeTheCommand();

    if (hidBridge != nullptr)
    {
        hidBridge->pauseExchange();
        hidBridge->drainPendingSends();
    }

    const auto mode = (int) ValueTexts::roundHalfToEven (manager.getParamValue (ParamData::eqModeParamId));
    auto ids = idsToReset (mode, manager.getNonAutomatableParamValue (ParamData::selectedChannel));

    // ENGAGE linked outside stereo: the other channel's follows the reset one, as it follows any change of it
    if (mode != 0 && ! ids.empty() && (bool) manager.getNonAutomatableParamValue (ParamData::linkedEngage))
        ids.push_back (ids.front() == ParamData::engageLParamId ? ParamData::engageRParamId : ParamData::engageLParamId);

    {
        // The reset writes every value it sets itself: a mirror or an auto-Q bandwidth posted on the way would
        // land a turn later over a default (a band's gain reset under auto-Q, before its bandwidth and switch).
        TdParamsManager::BulkWriteScope bulk (manager);

        for (auto id : ids)
            manager.setParamValueInGesture (id, getDefaultParamValue (id));
    }

    if (hidBridge != nullptr)
        hidBridge->resendPendingValues();
}

std::vector<int> SolvaneHardwareLink::idsToReset (int eqMode, const juce::var& selectedChannel)
{
    std::vector<int> ids;
    ids.reserve (leftChannelParamIds.size() + rightChannelParamIds.size());
    const auto addAll = [&ids] (const auto& list) { ids.insert (ids.end(), list.begin(), list.end()); };

    if (eqMode == 0)
    {
        addAll (leftChannelParamIds);
        addAll (rightChannelParamIds);
    }
    else if (selectedChannel == juce::var (0))
    {
        addAll (leftChannelParamIds);
    }
    else if (selectedChannel == juce::var (1))
    {
        addAll (rightChannelParamIds);
    }

    return ids;
}

void SolvaneHardwareLink::revertHardwareSettings()
{
    // the recall replaces what was started before it was chosen, and what comes after lands over the recall
    const auto chosenAt = landBeforeTheCommand();

    if (hidBridge != nullptr)
    {
        hidBridge->revertHardwareSettings();
        recallSequence = chosenAt;
    }
}

std::uint64_t SolvaneHardwareLink::landBeforeTheCommand()
{
    const auto sequence = commands.getNumberBeingCarriedOut().value_or (manager.nextSequence());
    manager.land (sequence);
    return sequence;
}

void SolvaneHardwareLink::landRecallOnItsWay()
{
    recallSequence.reset();

    if (hidBridge != nullptr)
        hidBridge->landRecallNow();
}

std::optional<std::uint64_t> SolvaneHardwareLink::getRecallAwaitingTheUnit() const
{
    if (hidBridge == nullptr)
        return std::nullopt;

    const auto state = hidBridge->getSyncState();
    const bool reverting = state == HidSyncStateMachine::revertMainFrame || state == HidSyncStateMachine::revertSettingsFrame;
    return reverting ? recallSequence : std::nullopt;
}

std::optional<std::uint64_t> SolvaneHardwareLink::getRecallSequence() const
{
    // kept until the door lands it: a recall that has landed on its own meanwhile lands nothing more
    return recallSequence;
}

void SolvaneHardwareLink::hidBridgeLostUnit (SolvaneHidBridge& bridge)
{
    if (&bridge != currentBridge.load())
        return;

    isConnectedBarrier.setValue (juce::var (false));
    triggerAsyncUpdate();
}

void SolvaneHardwareLink::handleAsyncUpdate()
{
    timer.startTimer (connectionRetryMs);
}
