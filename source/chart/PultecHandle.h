#pragma once

#include "graph/ChartHandle.h"

/** The handle base of the four passive sections: builds the section's value box; the passive
    section classes give it its look (setDefaultSize) and its mouse behaviour.

    Message thread only.
*/
class PultecHandle : public ChartHandle
{
public:
    PultecHandle (ChartPanel* panel,
                  SolvaneParamsManager& manager,
                  TdMouseWheelWaitableEvent* panelWheelBracket,
                  ParamData::FilterHandleId section,
                  int channel,
                  juce::Colour colour);

    /** The standard size, 14 x scale; the argument is not read. */
    void defaultResizeImpl (float) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PultecHandle)
};
