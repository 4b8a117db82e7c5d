#pragma once

#include "chart/PassiveSectionHandle.h"

/** The passive section's high boost handle of one channel (see PassiveSectionHandle). Message thread only. */
class PassiveHiBoostFilterHandle : public PassiveSectionHandle
{
public:
    PassiveHiBoostFilterHandle (ChartPanel* panel, SolvaneParamsManager& manager, TdMouseWheelWaitableEvent* panelWheelBracket,
                             int channel, juce::Colour colour, juce::Point<float>& anchor)
        : PassiveSectionHandle (panel, manager, panelWheelBracket, Kind::highBoost, channel, colour, anchor)
    {
    }
};
