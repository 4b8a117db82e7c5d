#pragma once

#include "graph/PassivePartGraphNode.h"

/** The passive section's high boost curve of one channel. Message thread only. */
class HiBoostPartGraphNode : public PassivePartGraphNode
{
public:
    HiBoostPartGraphNode (SolvaneParamsManager& manager, int channel, HandleFactory makeHandle = {})
        : PassivePartGraphNode (manager, channel, Group::hiBoost, std::move (makeHandle))
    {
        defineHandle();
    }
};
