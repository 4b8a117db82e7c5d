#pragma once

#include "chart/PassiveSectionHandle.h"

/** The passive section's low cut handle of one channel (see PassiveSectionHandle). Message thread only. */
class PassiveLoCutFilterHandle : public PassiveSectionHandle
{
public:
    PassiveLoCutFilterHandle (ChartPanel* panel, SolvaneParamsManager& manager, TdMouseWheelWaitableEvent* panelWheelBracket,
                             int channel, juce::Colour colour, juce::Point<float>& anchor)
        : PassiveSectionHandle (panel, manager, panelWheelBracket, Kind::lowCut, channel, colour, anchor)
    {
    }
};
