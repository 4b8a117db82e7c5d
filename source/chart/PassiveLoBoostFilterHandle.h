#pragma once

#include "chart/PassiveSectionHandle.h"

/** The passive section's low boost handle of one channel (see PassiveSectionHandle). Message thread only. */
class PassiveLoBoostFilterHandle : public PassiveSectionHandle
{
public:
    PassiveLoBoostFilterHandle (ChartPanel* panel, SolvaneParamsManager& manager, TdMouseWheelWaitableEvent* panelWheelBracket,
                             int channel, juce::Colour colour, juce::Point<float>& anchor)
        : PassiveSectionHandle (panel, manager, panelWheelBracket, Kind::lowBoost, channel, colour, anchor)
    {
    }
};
