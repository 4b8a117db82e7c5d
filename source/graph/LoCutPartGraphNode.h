#pragma once

#include "graph/PassivePartGraphNode.h"

/** The passive section's low cut curve of one channel. Message thread only. */
class LoCutPartGraphNode : public PassivePartGraphNode
{
public:
    LoCutPartGraphNode (SolvaneParamsManager& manager, int channel, HandleFactory makeHandle = {})
        : PassivePartGraphNode (manager, channel, Group::loCut, std::move (makeHandle))
    {
        defineHandle();
    }
};
