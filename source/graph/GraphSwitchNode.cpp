/*
 * Paints only the selected child and ignores an out-of-range selection.
 */
#include "graph/GraphSwitchNode.h"

void GraphSwitchNode::paintGraph (juce::Graphics& g)
{
    if (selectedNode >= 0 && selectedNode < children.size())
        children.getUnchecked (selectedNode)->paintGraph (g);
}
