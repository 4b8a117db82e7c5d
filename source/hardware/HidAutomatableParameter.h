#pragma once

#include "HwGestureTiming.h"
#include "HwParameter.h"
#include "HwValueExchange.h"
#include "params/TdParamsManager.h"

#include <juce_events/juce_events.h>

/** The mirror of one automatable parameter of the unit.

    The plug-in's changes of the id are marked to be sent with the unit's next reply and repeated
    every second until the unit echoes them (HwValueExchange). The unit's own changes are applied on
    the message thread with this object as source, so they are not sent back, inside a host gesture
    whose end follows the rhythm of the unit's changes (HwGestureTiming).

    Threads: checkAndSendHidChanges, shouldUpdate and forcedUpdate on the HID thread (or the message
    thread while the bridge builds no replies); everything else on the message thread. The bridge
    registers it with the manager and must remove it before deleting it. */
class HidAutomatableParameter : public HwParameter,
                                public TdParamsManager::AutomatableParamListener,
                                private juce::AsyncUpdater
{
public:
    using DeviceToValue = std::function<float (int)>;
    using ValueToDevice = std::function<int (float)>;

    HidAutomatableParameter (TdParamsManager& manager, int id, DeviceToValue deviceToValue,
                             ValueToDevice valueToDevice, HwFrameWriter frameWriter,
                             const HwClock& clock = HwClock::system());

    /** Ends a gesture still open for the unit's changes, so the host never keeps one open. */
    ~HidAutomatableParameter() override;

    //==============================================================================
    /** HID thread: a device value read from the unit's settings frame. */
    void checkAndSendHidChanges (int deviceValue);

    /** HID thread: writes the waiting value, if any, into the reply. Returns whether it wrote. */
    bool shouldUpdate (char* report);

    /** HID thread: writes the last value marked, waiting or not. */
    void forcedUpdate (char* report);

    /** HID thread: writes this device value into a reply, whatever is on its way. */
    void writeDeviceValue (char* report, int deviceValue) const { frameWriter (report, deviceValue); }

    /** HID thread: the unit switched memories by itself; what is on its way is dropped (HwValueExchange). */
    void dropForOtherMemory() noexcept { exchange.dropForOtherMemory(); }
    void leaveSentBehind() noexcept { exchange.leaveSentBehind(); }
    bool dropRecalled() noexcept { return exchange.dropRecalled(); }

    /** HID thread: the reply that carried this value could not be written; it goes with the next (HwValueExchange). */
    void replyNotWritten() noexcept { exchange.replyNotWritten(); }

    /** Message thread, while the bridge builds no replies: the waiting value, if any, is taken as
        sent without going out; the echo timer sends it later. */
    bool drainIfPending() { return exchange.drainIfPending(); }

    /** Message thread, then the HID thread: a recall asked for replaces what is on its way (HwValueExchange). */
    void recallRequested() noexcept { exchange.recallRequested(); }
    void settleForRecall() noexcept { exchange.settleForRecall(); }
    void sendLandedWithRecall() noexcept { exchange.sendLandedWithRecall(); }

    /** Message thread as the plug-in's memory switch is chosen, then the HID thread while it waits (HwValueExchange). */
    void memorySwitchChosen() noexcept { exchange.memorySwitchChosen(); }
    void marksGoTo (int memory) noexcept { exchange.marksGoTo (memory); }
    void wentToEitherMemory() noexcept { exchange.wentToEitherMemory(); }
    void writeAwaited (char* report) { exchange.writeAwaited (report, frameWriter); }

    /** Message thread: a recall asked for lands in the plug-in now, before a snapshot switch takes the row on show
        away: the unit's recalled value is applied as the unit's own change, unless the plug-in has marked a value
        since the recall was asked for (an edit after it, which goes to the unit after the recall). The value landed
        goes to the unit too, after the recall and into the memory recalled: the plug-in shows it now, and a recall the
        unit never takes must not leave the two sides apart. */
    void landRecalledValue (int deviceValue);

    /** Message thread: a value taken from the unit and not yet applied is applied now, ahead of its turn. */
    void applyTakenValueNow() { handleUpdateNowIfNeeded(); }

    //==============================================================================
    /** Message thread: the id's current value, marked to be sent. */
    void paramInit (float value);

    /** Message thread: the model's value changed (never for this object's own changes). */
    void paramValueChanged (int id, float value) override;

    SourceKind getSourceKind() const noexcept override { return SourceKind::hardware; }

    /** Message thread: the value last seen, in real units. */
    float getValue() const noexcept { return value; }

    int getParamId() const noexcept { return id; }

    void serviceTimers (juce::int64 nowMs) override;

    const HwValueExchange& getExchange() const noexcept { return exchange; }
    bool isGestureActive() const noexcept { return gesture.isActive(); }

private:
    void handleAsyncUpdate() override;

    TdParamsManager& manager;
    const int id;
    const DeviceToValue deviceToValue;
    const ValueToDevice valueToDevice;
    const HwFrameWriter frameWriter;
    const HwClock& clock;

    // Shared with the HID thread.
    HwValueExchange exchange;

    // Message thread.
    float value = -1.0f;
    HwGestureTiming gesture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HidAutomatableParameter)
};
