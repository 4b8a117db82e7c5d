#pragma once

#include "HwParameter.h"
#include "HwValueExchange.h"
#include "params/TdParamsManager.h"

#include <juce_events/juce_events.h>

/** The mirror of one non-automatable value that the unit stores or reports: a main-frame or
    settings-frame setting, or a level meter.

    Like HidAutomatableParameter without gestures: the plug-in's changes go out with the unit's
    next reply and are repeated until echoed; the unit's changes reach the model on the message
    thread as a double juce::var, with this object as source. Every value passes through a float on
    its way in either direction.

    Threads: checkAndSendHidChanges, shouldUpdate and getValueAsInt on the HID thread (shouldUpdate
    also on the message thread while the bridge builds no replies); everything else on the message
    thread. The bridge registers it with the manager and must remove it before deleting it. */
class HidNonAutomatableParameter : public HwParameter,
                                   public TdParamsManager::NonAutomatableParamListener,
                                   private juce::AsyncUpdater
{
public:
    using DeviceToVar = std::function<juce::var (int)>;
    using VarToDevice = std::function<int (const juce::var&)>;

    HidNonAutomatableParameter (TdParamsManager& manager, int id, DeviceToVar deviceToVar,
                                VarToDevice varToDevice, HwFrameWriter frameWriter,
                                const HwClock& clock = HwClock::system());
    ~HidNonAutomatableParameter() override;

    //==============================================================================
    /** HID thread: a device value read from one of the unit's reports. Returns whether the plug-in takes it: a
        change of the unit's own, not the echo of the plug-in's value. */
    bool checkAndSendHidChanges (int deviceValue);

    /** HID thread: writes the waiting value, if any, into the reply. Returns whether it wrote. */
    bool shouldUpdate (char* report);

    /** HID thread: writes this device value into a reply, whatever is on its way. */
    void writeDeviceValue (char* report, int deviceValue) const { frameWriter (report, deviceValue); }

    /** HID thread: the unit switched memories by itself; what is on its way is dropped (HwValueExchange). */
    void dropForOtherMemory() noexcept { exchange.dropForOtherMemory(); }
    void leaveSentBehind() noexcept { exchange.leaveSentBehind(); }

    /** HID thread: the reply that carried this value could not be written; it goes with the next (HwValueExchange). */
    void replyNotWritten() noexcept { exchange.replyNotWritten(); }

    /** Message thread, while the bridge builds no replies: the waiting value, if any, is taken as
        sent without going out; the echo timer sends it later. */
    bool drainIfPending() { return exchange.drainIfPending(); }

    /** Message thread, then the HID thread: a recall asked for replaces what is on its way (HwValueExchange). */
    void recallRequested() noexcept { exchange.recallRequested(); }
    void settleForRecall() noexcept { exchange.settleForRecall(); }
    bool dropRecalled() noexcept { return exchange.dropRecalled(); }

    /** Message thread: a recall asked for lands in the plug-in now, as HidAutomatableParameter::landRecalledValue
        does: the unit's recalled value is applied as the unit's own change, unless the plug-in has marked a value since
        the recall was asked for, and goes to the unit after the recall, into the memory recalled. */
    void landRecalledValue (int deviceValue);

    /** Message thread as the plug-in's memory switch is chosen, then the HID thread while it waits (HwValueExchange). */
    void memorySwitchChosen() noexcept { exchange.memorySwitchChosen(); }
    void marksGoTo (int memory) noexcept { exchange.marksGoTo (memory); }
    void wentToEitherMemory() noexcept { exchange.wentToEitherMemory(); }
    void writeAwaited (char* report) { exchange.writeAwaited (report, frameWriter); }

    /** Any thread: the value last seen (stored by the model or taken from the unit) as an int. */
    int getValueAsInt() const noexcept { return valueAsInt.load(); }

    //==============================================================================
    /** Message thread: marks this value to be sent in its device form. */
    void markToSend (const juce::var& newValue);

    /** Message thread: the model's value changed (never for this object's own changes). */
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    /** Message thread. */
    const juce::var& getValue() const noexcept { return value; }
    int getParamId() const noexcept { return id; }

    void serviceTimers (juce::int64 nowMs) override;

    const HwValueExchange& getExchange() const noexcept { return exchange; }

private:
    void handleAsyncUpdate() override;
    void setValue (const juce::var& newValue);

    /** The value's device form, through a float as the unit's values always travel. */
    int toDevice (const juce::var& v) const;

    TdParamsManager& manager;
    const int id;
    const DeviceToVar deviceToVar;
    const VarToDevice varToDevice;
    const HwFrameWriter frameWriter;

    // Shared with the HID thread.
    HwValueExchange exchange;
    std::atomic<int> valueAsInt { -1 };

    // Message thread.
    juce::var value { -1.0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HidNonAutomatableParameter)
};
