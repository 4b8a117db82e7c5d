#include "HidAutomatableParameter.h"

HidAutomatableParameter::HidAutomatableParameter (TdParamsManager& m, int paramId, DeviceToValue toValue,
                                                  ValueToDevice toDevice, HwFrameWriter writer,
                                                  const HwClock& c)
    : manager (m),
      id (paramId),
      deviceToValue (std::move (toValue)),
      valueToDevice (std::move (toDevice)),
      frameWriter (std::move (writer)),
      clock (c),
      exchange (c)
{
}

HidAutomatableParameter::~HidAutomatableParameter()
{
    cancelPendingUpdate();

    if (gesture.endNow())
        manager.endParamGesture (this, id);
}

void HidAutomatableParameter::checkAndSendHidChanges (int deviceValue)
{
    if (exchange.offerDeviceValue (deviceValue))
        triggerAsyncUpdate();
}

bool HidAutomatableParameter::shouldUpdate (char* report)
{
    return exchange.writeIfPending (report, frameWriter);
}

void HidAutomatableParameter::forcedUpdate (char* report)
{
    exchange.forceWrite (report, frameWriter);
}

void HidAutomatableParameter::landRecalledValue (int deviceValue)
{
    if (exchange.isMarkedSinceRecall())
        return;

    const auto recalled = deviceToValue (deviceValue);

    if (recalled != value)
    {
        if (gesture.changeApplied (clock.nowMs()))
            manager.beginParamGesture (this, id);

        value = recalled;
        manager.setParamValue (this, id, value);
    }

    // Marked even where the plug-in shows it already: the memory recalled may hold another value the plug-in has not
    // taken yet (a knob turned just before), and a Reset that ends the recall leaves the unit only what is marked.
    exchange.markRecalled (deviceValue);
}

void HidAutomatableParameter::paramInit (float newValue)
{
    value = newValue;
    exchange.markToSend (valueToDevice (newValue));
}

void HidAutomatableParameter::paramValueChanged (int, float newValue)
{
    if (newValue == value)
        return;

    value = newValue;
    exchange.markToSend (valueToDevice (newValue));
}

void HidAutomatableParameter::serviceTimers (juce::int64 nowMs)
{
    if (exchange.serviceEchoTimer (nowMs))
        triggerAsyncUpdate();

    if (gesture.endIfDue (nowMs))
        manager.endParamGesture (this, id);
}

void HidAutomatableParameter::handleAsyncUpdate()
{
    // The user or the host changed the control after the unit's value was taken: theirs is on its
    // way to the unit, and the unit's older value must not overwrite it here.
    const auto deviceValue = exchange.getValueToApplyIfCurrent();

    if (! deviceValue.has_value())
        return;

    if (gesture.changeApplied (clock.nowMs()))
        manager.beginParamGesture (this, id);

    value = deviceToValue (*deviceValue);
    manager.setParamValue (this, id, value);
}
