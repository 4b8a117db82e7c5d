#pragma once

#include "graph/ChartHandle.h"

/** What every section handle does alike: it builds its section's value box, follows the gain the
    curve node hands in while no drag of its own is under way, and hands the end of a press and a
    double-click to the shared handle steps.

    Message thread only.
*/
class SectionHandleBase : public ChartHandle
{
public:
    SectionHandleBase (ChartPanel* panel,
                       SolvaneParamsManager& manager,
                       TdMouseWheelWaitableEvent* panelWheelBracket,
                       ParamData::FilterHandleId section,
                       int channel,
                       juce::Colour colour);

    void setHandleGain (float const& gain) override;
    void performDragEnd (juce::MouseEvent const& e) override;
    void doubleClicked (juce::MouseEvent const& e) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionHandleBase)
};
