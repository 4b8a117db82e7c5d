#pragma once

#include "graph/PassivePartGraphNode.h"

/** The passive section's low boost curve of one channel. Message thread only. */
class LoBoostPartGraphNode : public PassivePartGraphNode
{
public:
    LoBoostPartGraphNode (SolvaneParamsManager& manager, int channel, HandleFactory makeHandle = {})
        : PassivePartGraphNode (manager, channel, Group::loBoost, std::move (makeHandle))
    {
        defineHandle();
    }
};
