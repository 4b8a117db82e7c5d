/*
 * Keeps one non-automatable value in step between the model and the unit through a shared
 * HwValueExchange. Device values offered on the HID thread schedule an async update, which applies
 * them on the message thread. The model's changes are marked to be sent, and the echo timer can
 * also schedule the update. Values pass through a float in both directions, and setValue keeps an
 * atomic int copy for the HID thread.
 */
#include "HidNonAutomatableParameter.h"

HidNonAutomatableParameter::HidNonAutomatableParameter (TdParamsManager& m, int paramId, DeviceToVar toVar,
                                                        VarToDevice toDevice, HwFrameWriter writer,
                                                        const HwClock& clock)
    : manager (m),
      id (paramId),
      deviceToVar (std::move (toVar)),
      varToDevice (std::move (toDevice)),
      frameWriter (std::move (writer)),
      exchange (clock)
{
}

HidNonAutomatableParameter::~HidNonAutomatableParameter()
{
    // Cancelling here means a pending handleAsyncUpdate never runs on a destroyed object.
    cancelPendingUpdate();
}

bool HidNonAutomatableParameter::checkAndSendHidChanges (int deviceValue)
{
    // A value the exchange does not take, such as the echo of the plug-in's own value, schedules
    // nothing.
    if (! exchange.offerDeviceValue (deviceValue))
        return false;

    triggerAsyncUpdate();
    return true;
}

bool HidNonAutomatableParameter::shouldUpdate (char* report)
{
    return exchange.writeIfPending (report, frameWriter);
}

void HidNonAutomatableParameter::markToSend (const juce::var& newValue)
{
    exchange.markToSend (toDevice (newValue));
}

void HidNonAutomatableParameter::nonAutomatableParamValueChanged (int, juce::var newValue)
{
    // A value of another type counts as a change even when it compares equal, for example an int 1
    // against a double 1.0, so it is stored and sent again.
    if (newValue.hasSameTypeAs (value) && newValue == value)
        return;

    setValue (newValue);
    markToSend (newValue);
}

void HidNonAutomatableParameter::landRecalledValue (int deviceValue)
{
    if (exchange.isMarkedSinceRecall())
        return;

    // The value is rounded through float as handleAsyncUpdate does, so this comparison matches
    // what applying it would store.
    const auto recalled = juce::var ((double) (float) (double) deviceToVar (deviceValue));

    if (! (recalled == value))
    {
        setValue (recalled);
        manager.setNonAutomatableParamValue (this, id, value);
    }

    // It is marked even when the value is unchanged, as in the automatable version.
    exchange.markRecalled (deviceValue);
}

void HidNonAutomatableParameter::serviceTimers (juce::int64 nowMs)
{
    if (exchange.serviceEchoTimer (nowMs))
        triggerAsyncUpdate();
}

void HidNonAutomatableParameter::handleAsyncUpdate()
{
    // A value the plug-in set after the unit's was taken is on its way to the unit: it stays.
    const auto deviceValue = exchange.getValueToApplyIfCurrent();

    if (! deviceValue.has_value())
        return;

    const auto f = (float) (double) deviceToVar (*deviceValue);
    setValue (juce::var ((double) f));
    manager.setNonAutomatableParamValue (this, id, value);
}

void HidNonAutomatableParameter::setValue (const juce::var& newValue)
{
    value = newValue;
    // The int copy truncates: 2.7 is stored as 2.
    valueAsInt.store ((int) newValue);
}

int HidNonAutomatableParameter::toDevice (const juce::var& v) const
{
    // A var holding 0.1 reaches varToDevice as the double nearest to the float 0.1.
    return varToDevice (juce::var ((double) (float) (double) v));
}
