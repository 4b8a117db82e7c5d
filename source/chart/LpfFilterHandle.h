#pragma once

#include "chart/PassFilterHandle.h"

/** The handle of the low-pass section of one channel. A drag moves the frequency and publishes
    [section, frequency] under "HANDLE XYQ DRAG" (see PassFilterHandle) and holds off the frequency
    the curve node hands back until the release; the wheel has no action of its own on the handle.

    Message thread only.
*/
class LpfFilterHandle : public PassFilterHandle
{
public:
    LpfFilterHandle (ChartPanel* panel,
                     SolvaneParamsManager& manager,
                     TdMouseWheelWaitableEvent* panelWheelBracket,
                     ParamData::FilterHandleId section,
                     int channel,
                     juce::Colour colour,
                     juce::Point<float>& handlePositionPoint);

    void setHandleCurv (float const&) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LpfFilterHandle)
};
