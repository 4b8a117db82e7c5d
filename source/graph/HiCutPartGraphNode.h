#pragma once

#include "graph/PassivePartGraphNode.h"

/** The passive section's high cut curve of one channel. Message thread only. */
class HiCutPartGraphNode : public PassivePartGraphNode
{
public:
    HiCutPartGraphNode (SolvaneParamsManager& manager, int channel, HandleFactory makeHandle = {})
        : PassivePartGraphNode (manager, channel, Group::hiCut, std::move (makeHandle))
    {
        defineHandle();
    }
};
