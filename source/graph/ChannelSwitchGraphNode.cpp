#include "graph/ChannelSwitchGraphNode.h"

#include "graph/ChannelGraphNode.h"
#include "graph/ChartHandle.h"
#include "graph/SVE_GraphPartNode.h"
#include "graph/SectionBits.h"
#include "lookandfeel/ShownChannel.h"
#include "params/SolvaneParamsManager.h"

ChannelSwitchGraphNode::ChannelSwitchGraphNode (SolvaneParamsManager& m) : manager (m) {}

ChannelSwitchGraphNode::~ChannelSwitchGraphNode()
{
    manager.removeParamListener (this, ParamData::eqModeParamId);
    manager.removeNonAutomatableParamListener (this, ParamData::selectedChannel);
}

void ChannelSwitchGraphNode::addNode (std::unique_ptr<GraphNode> child)
{
    auto* channelNode = dynamic_cast<ChannelGraphNode*> (child.get());
    GraphSwitchNode::addNode (std::move (child));

    if (channelNode != nullptr)
        channelNodes.push_back (channelNode);
}

ChannelGraphNode* ChannelSwitchGraphNode::getShownChannel() const noexcept
{
    return selectedNode >= 0 && selectedNode < (int) channelNodes.size() ? channelNodes[(size_t) selectedNode]
                                                                        : nullptr;
}

void ChannelSwitchGraphNode::updateListenersImplementation (bool attach)
{
    if (attach)
    {
        manager.addParamListener (this, ParamData::eqModeParamId, TdParamsManager::registerOnly);
        manager.addNonAutomatableParamListener (this, ParamData::selectedChannel, TdParamsManager::callBackNow);
    }
    else
    {
        manager.removeParamListener (this, ParamData::eqModeParamId);
        manager.removeNonAutomatableParamListener (this, ParamData::selectedChannel);
    }
}

void ChannelSwitchGraphNode::paramValueChanged (int id, float)
{
    if (id == ParamData::eqModeParamId)
        selectChannel (ShownChannel::of (manager, SectionBits::toInt (manager.getNonAutomatableParamValue (ParamData::selectedChannel), -1)));
}

void ChannelSwitchGraphNode::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id == ParamData::selectedChannel)
        selectChannel (ShownChannel::of (manager, SectionBits::toInt (value, -1)));
}

void ChannelSwitchGraphNode::selectChannel (int c)
{
    if (c == lastChannel)
        return;

    // Whatever was being dragged belongs to the channel that goes away.
    manager.setNonAutomatableParamValue (nullptr, ParamData::mouseDragFilter, SectionBits::none);
    lastChannel = c;

    if (c != selectedNode)
    {
        auto* leaving = getShownChannel();
        selectedNode = c;
        const auto valid = c >= 0 && c < children.size();

        // Outside the children nothing is shown, so nothing may listen either.
        for (int i = 0; i < children.size(); ++i)
            children.getUnchecked (i)->updateListeners (valid && i == c);

        // The value boxes of the channel that went go with it, and an editor open in one with its box, dropping what
        // was typed there: it would land on a channel out of sight, or in STEREO on both. Its handles no longer
        // listen, so nothing shows the boxes again while the channel is away.
        if (leaving != nullptr)
            for (const auto& [section, node] : leaving->getSectionMap())
                if (auto* handle = node != nullptr ? node->getHandle() : nullptr)
                    if (auto* box = handle->getValueBox())
                        box->setVisible (false);

        if (valid)
            children.getUnchecked (c)->recallAllParams();
    }

    if (parent != nullptr)
        parent->childGraphChanged (this);
}
