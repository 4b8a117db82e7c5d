#pragma once

#include "chart/PassFilterHandle.h"

/** The handle of the high-pass section of one channel. A drag moves the frequency and publishes
    [section, frequency, 0.0] under "HANDLE XYQ DRAG" (see PassFilterHandle); it does not hold off
    the frequency the curve node hands back. The wheel on the handle moves the resonance straight
    into its parameter (switching resonance on), one gesture per event, inside a 1400 ms wheel burst
    whose end snaps and publishes once more; the resonance field is editable only while resonance
    is switched on.

    Message thread only.
*/
class HpfFilterHandle : public PassFilterHandle
{
public:
    HpfFilterHandle (ChartPanel* panel,
                     SolvaneParamsManager& manager,
                     TdMouseWheelWaitableEvent* panelWheelBracket,
                     ParamData::FilterHandleId section,
                     int channel,
                     juce::Colour colour,
                     juce::Point<float>& handlePositionPoint);

    /** The value is the resonant enable: it enables or disables the resonance field. */
    void setHandleCurv (float const& value) override;

    void wheelMoved (juce::MouseEvent const& e, juce::MouseWheelDetails const& wheel) override;

    const int resonantEnableId;
    bool resonanceEnabled = false;

private:
    void switchResonanceOn();

    const juce::NormalisableRange<double> resonanceRange;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HpfFilterHandle)
};
