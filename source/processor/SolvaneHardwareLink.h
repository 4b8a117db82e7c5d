#pragma once

#include "AutoConnectPolicy.h"
#include "DeviceQuestion.h"
#include "hardware/HidBridgeOwner.h"
#include "hardware/SolvaneHidBridge.h"
#include "hardware/SolvaneHidManager.h"
#include "params/CommandManager.h"
#include "params/SolvaneParamsManager.h"

#include <memory>
#include <optional>
#include <vector>

/** The plug-in instance's side of the hardware link: it keeps the instance's device bridge,
    connects it to a unit once a second while the user wants one (the instance's timer calls
    attemptConnection), resets the controls and recalls the unit's settings for the command
    fallback, lands a recall still on its way before an action of the model would overtake it (a
    snapshot switch, undo, redo, copy, paste, a save or load, a return to stereo), and hears from
    the bridge when its unit is lost.

    The slots it works on belong to the processor: the shared connection manager's pointer, the
    bridge, the "IS CONNECTED" barrier and the processor's 1000 ms timer.

    It owns the instance's device question (DeviceQuestion), which each attempt feeds with the connection list as
    it is then: with several candidates and nothing remembered the question arises, once, and again only when the
    candidates change. It stands until the user answers it in an editor, and is void as soon as the instance is
    connected, no longer wants a unit or the candidates change. An open editor hears of it as a listener of the
    question; an editor that opens later asks deviceQuestionStands.

    Threads: message thread, except hidBridgeLostUnit (also the HID thread). */
class SolvaneHardwareLink : public HidBridgeOwner,
                            private SolvaneParamsManager::UnitRecall,
                            private juce::AsyncUpdater
{
public:
    static constexpr int connectionRetryMs = 1000;

    SolvaneHardwareLink (SolvaneParamsManager& manager, CommandManager& commands, juce::Timer& timer,
                         ThreadBarierNonAutomatableParameter& isConnectedBarrier,
                         SolvaneHidManager*& hidManager, std::unique_ptr<SolvaneHidBridge>& hidBridge,
                         const HwClock& clock = HwClock::system());
    ~SolvaneHardwareLink() override;

    /** A new bridge for this instance, attached to no unit. */
    std::unique_ptr<SolvaneHidBridge> makeBridge();

    /** Puts a bridge into the processor's slot (the first one, built with the instance). */
    void setBridge (std::unique_ptr<SolvaneHidBridge> bridge);

    /** One connection attempt: the body of the instance's timer. */
    void attemptConnection();

    /** Takes the unit back from the bridge and deletes it. */
    void dropBridge();

    /** The user picked this unit in the device selector: it becomes the one remembered and wanted, the unit held now
        is let go, and an attempt is made at once. A unit that cannot be picked now (taken elsewhere, gone, its number
        unread) changes nothing: false. */
    bool connectTo (juce::int64 serialNumber);

    /** The user released this instance's unit in the device selector: no unit is wanted, the bridge lets go of it. The
        remembered serial number stays. */
    void disconnectFromUnit();

    /** The device selector's rows: the connection list as the question reads it. */
    std::vector<DeviceQuestion::Row> selectorRows() const;

    /** A listed unit as this instance sees it, given its own bridge. */
    static AutoConnectPolicy::Unit unitFrom (const SolvaneHidManager::ConnectionStatus& status,
                                             const HidDevice::Listener* ownBridge);

    /** "resetPreset": pauses the exchange, drains what waits, resets the controls of the channels
        the mode allows to their defaults, then resends what changed. */
    void resetControls();

    /** "revertHardwareSettings": sends the settings the unit had at attachment back to it and
        into the plug-in. */
    void revertHardwareSettings();

    /** The number a recall took when it was chosen, while it still awaits the unit's answer (the captured frames on
        their way back to the unit); none otherwise. Message thread. */
    std::optional<std::uint64_t> getRecallAwaitingTheUnit() const;

    /** The current bridge's unit has closed or gone: not connected, and a new attempt in a
        second. A bridge being replaced says nothing about the instance's connection. */
    void hidBridgeLostUnit (SolvaneHidBridge& bridge) override;

    /** Whether a device question stands that the user has not answered: checked against the
        connection list as it is now, so a question whose premise went meanwhile is void at once. */
    bool deviceQuestionStands() const;

    /** Whether a selector putting the question may stay open: a unit is wanted and none is connected. */
    bool deviceQuestionPremiseHolds() const;

    /** The units a question put now would ask about (serial numbers, sorted); none while a unit's number is about
        to be read. The selector that puts the question keeps them with the rows it shows. */
    std::optional<std::vector<juce::int64>> deviceQuestionUnits() const;

    /** The user closed the selector that put the question, with or without a choice: see DeviceQuestion::answered. */
    void deviceQuestionAnswered (const std::optional<std::vector<juce::int64>>& unitsShown);

    /** An editor hears here when a question arises. */
    void addDeviceQuestionListener (DeviceQuestion::Listener& listener) { question.addListener (listener); }
    void removeDeviceQuestionListener (DeviceQuestion::Listener& listener) { question.removeListener (listener); }

    /** The ids a reset writes, in order, for this channel mode and selected channel. */
    static std::vector<int> idsToReset (int eqMode, const juce::var& selectedChannel);

private:
    void handleAsyncUpdate() override;
    void landRecallOnItsWay() override;
    std::optional<std::uint64_t> getRecallSequence() const override;

    /** The door of the command being carried out (or of an action started now); its number. */
    std::uint64_t landBeforeTheCommand();
    void replaceBridge (std::unique_ptr<SolvaneHidBridge> bridge);
    void disconnect (std::unique_ptr<SolvaneHidBridge> bridge);
    std::vector<AutoConnectPolicy::Unit> listedUnits() const;

    /** The connection list and the instance's wishes as they are now, in one picture. */
    DeviceQuestion::Situation situation() const;

    SolvaneParamsManager& manager;
    CommandManager& commands;
    juce::Timer& timer;
    ThreadBarierNonAutomatableParameter& isConnectedBarrier;
    SolvaneHidManager*& hidManager;
    std::unique_ptr<SolvaneHidBridge>& hidBridge;
    const HwClock& clock;

    DeviceQuestion question;

    // The number the recall of the unit's settings took when chosen, until the door has landed it.
    std::optional<std::uint64_t> recallSequence;

    // The bridge in the slot, for the HID thread's loss reports.
    std::atomic<SolvaneHidBridge*> currentBridge { nullptr };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SolvaneHardwareLink)
};
