#pragma once

#include "graph/SVE_GraphPartNode.h"

class ChannelGraphNode;
class SolvaneParamsManager;

/** Builds the ten section curves of a channel node's channel, in the chart's order (EQ1..EQ4, low
    boost, low cut, high boost, high cut, high-pass, low-pass), each with the handle the maker
    builds. Message thread.
*/
namespace SectionCurves
{
void addTo (ChannelGraphNode& channelNode, SolvaneParamsManager& manager,
            const SVE_GraphPartNode::HandleFactory& makeHandle = {});
} // namespace SectionCurves
