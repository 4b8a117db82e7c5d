#pragma once

#include "graph/GraphNode.h"

/** A node that paints one of its children: the selected one. Every other operation reaches every
    child, so hidden children keep their ranges and sizes. Message thread only.
*/
class GraphSwitchNode : public GraphNode
{
public:
    GraphSwitchNode() = default;

    /** Paints the selected child only; nothing when the selection is not a child's index. */
    void paintGraph (juce::Graphics& g) override;

    int getSelectedNode() const noexcept { return selectedNode; }

protected:
    int selectedNode = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphSwitchNode)
};
