#pragma once

#include "graph/GraphSwitchNode.h"
#include "params/TdParamsManager.h"

#include <vector>

class ChannelGraphNode;
class SolvaneParamsManager;

/** Shows one channel's curves at a time and makes sure only that channel's subtree listens to the
    parameters, so the hidden channel costs nothing while parameters change.

    Its children are the two channel nodes, left first. It follows the shown channel (ShownChannel:
    the selected one in M/S and DUAL, the left one in stereo) while attached to "SELECTED CHANNEL"
    and EQ MODE (updateListenersImplementation, driven by the root's visibility): a new channel
    resets "MOUSE DRAG FILTER", attaches the shown channel's subtree (each node called back at
    once), detaches the other and brings the shown one up to date. A channel outside the children
    detaches both and paints nothing.

    Message thread only.
*/
class ChannelSwitchGraphNode : public GraphSwitchNode,
                               public TdParamsManager::AutomatableParamListener,
                               public TdParamsManager::NonAutomatableParamListener
{
public:
    explicit ChannelSwitchGraphNode (SolvaneParamsManager& manager);
    ~ChannelSwitchGraphNode() override;

    /** Adds the child; a channel node also joins the channel nodes. */
    void addNode (std::unique_ptr<GraphNode> child) override;

    /** Nothing: the switch has no curve of its own. */
    void recalculatePath() override {}

    /** Registers for EQ MODE and "SELECTED CHANNEL" (called back at once) or removes those
        registrations; the channels are attached and detached by the shown channel itself.
    */
    void updateListenersImplementation (bool attach) override;

    void paramValueChanged (int id, float value) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    const std::vector<ChannelGraphNode*>& getChannelNodes() const noexcept { return channelNodes; }

    /** The channel node shown now, or null. */
    ChannelGraphNode* getShownChannel() const noexcept;

private:
    void selectChannel (int channel);

    std::vector<ChannelGraphNode*> channelNodes;
    SolvaneParamsManager& manager;
    int lastChannel = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelSwitchGraphNode)
};
