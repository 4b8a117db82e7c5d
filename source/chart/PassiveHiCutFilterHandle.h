#pragma once

#include "chart/PassiveSectionHandle.h"

/** The passive section's high cut handle of one channel (see PassiveSectionHandle). Message thread only. */
class PassiveHiCutFilterHandle : public PassiveSectionHandle
{
public:
    PassiveHiCutFilterHandle (ChartPanel* panel, SolvaneParamsManager& manager, TdMouseWheelWaitableEvent* panelWheelBracket,
                             int channel, juce::Colour colour, juce::Point<float>& anchor)
        : PassiveSectionHandle (panel, manager, panelWheelBracket, Kind::highCut, channel, colour, anchor)
    {
    }
};
