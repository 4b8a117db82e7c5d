/*
 * Fills a channel node with its ten section curves, all for the node's channel and all given the
 * same handle maker. The four parametric bands, coloured EQ1 to EQ4, come first, then low boost,
 * low cut, high boost, high cut, high-pass and low-pass, in the order addNode receives them.
 */
#include "graph/SectionCurves.h"

#include "graph/ChannelGraphNode.h"
#include "graph/HiBoostPartGraphNode.h"
#include "graph/HiCutPartGraphNode.h"
#include "graph/HpfPartGraphNode.h"
#include "graph/LoBoostPartGraphNode.h"
#include "graph/LoCutPartGraphNode.h"
#include "graph/LpfPartGraphNode.h"
#include "graph/ParametricPartGraphNode.h"
#include "lookandfeel/Sve_GUI.h"

void SectionCurves::addTo (ChannelGraphNode& node, SolvaneParamsManager& manager,
                           const SVE_GraphPartNode::HandleFactory& makeHandle)
{
    const auto channel = node.getChannel();
    const juce::Colour eqColours[] { Sve_GUI::filterEq1Colour, Sve_GUI::filterEq2Colour, Sve_GUI::filterEq3Colour,
                                     Sve_GUI::filterEq4Colour };

    // The loop index serves as both the band number and the colour index, so band 0 gets the EQ1
    // colour.
    for (int band = 0; band < 4; ++band)
        node.addNode (std::make_unique<ParametricPartGraphNode> (manager, channel, eqColours[band],
                                                                 (ParamData::ParametricEqNo) band, makeHandle));

    node.addNode (std::make_unique<LoBoostPartGraphNode> (manager, channel, makeHandle));
    node.addNode (std::make_unique<LoCutPartGraphNode> (manager, channel, makeHandle));
    node.addNode (std::make_unique<HiBoostPartGraphNode> (manager, channel, makeHandle));
    node.addNode (std::make_unique<HiCutPartGraphNode> (manager, channel, makeHandle));
    node.addNode (std::make_unique<HpfPartGraphNode> (manager, channel, Sve_GUI::filterHpfColour, makeHandle));
    node.addNode (std::make_unique<LpfPartGraphNode> (manager, channel, Sve_GUI::filterLpfColour, makeHandle));
}
