/*
 * Implements the tree traversal. Ranges, sizes, animation ticks and listener updates pass down to
 * the children, while change notices and parameter bursts pass up through parent to the root.
 */
#include "graph/GraphNode.h"

GraphNode::~GraphNode()
{
    // Removes from the last index down; the owning array deletes each child as it is removed.
    for (int i = children.size(); --i >= 0;)
        children.remove (i);
}

void GraphNode::addNode (std::unique_ptr<GraphNode> child)
{
    if (child == nullptr)
        return;

    // The parent is set before the child is added, so the child's upward calls reach this node.
    child->parent = this;
    children.add (child.release());
}

void GraphNode::setChartGainRange_Impl (juce::Range<float> range, bool recursive)
{
    // The gain range reaches the whole subtree before anything is rebuilt, so each curve rebuilds
    // only once, with the new range already in place.
    storeChartGainRange (range, recursive);
    refreshCurves (recursive);
}

void GraphNode::storeChartGainRange (juce::Range<float> range, bool recursive)
{
    chartGainRange = range;

    if (recursive)
        for (auto* child : children)
            child->storeChartGainRange (range, true);
}

void GraphNode::refreshCurves (bool recursive)
{
    // Children are refreshed before this node re-reads its own parameters.
    if (recursive)
        for (auto* child : children)
            child->refreshCurves (true);

    recallAllParams();
}

void GraphNode::setChartFrequencyRange_Impl (juce::Range<float> range, bool recursive)
{
    chartFrequencyRange = range;

    if (recursive)
        for (auto* child : children)
            child->setChartFrequencyRange_Impl (range, true);
}

void GraphNode::setGraphSize (int w, int h, bool recursive)
{
    width = w;
    height = h;

    if (recursive)
        for (auto* child : children)
            child->setGraphSize (w, h, true);
}

void GraphNode::childGraphChanged (GraphNode*)
{
    if (parent != nullptr)
        parent->childGraphChanged (this);
}

void GraphNode::recallAllParams() {}
void GraphNode::paintHandle (juce::Graphics&) {}
void GraphNode::updateListenersImplementation (bool) {}

void GraphNode::performAnimation (double elapsedMs)
{
    for (auto* child : children)
        child->performAnimation (elapsedMs);
}

void GraphNode::onAnimationEnd()
{
    for (auto* child : children)
        child->onAnimationEnd();
}

void GraphNode::updateListeners (bool attach)
{
    updateListenersImplementation (attach);

    for (auto* child : children)
        child->updateListeners (attach);
}

void GraphNode::beginParameterBurst()
{
    // The root, which has no parent, ends the chain here unless it overrides this.
    if (parent != nullptr)
        parent->beginParameterBurst();
}

void GraphNode::endParameterBurst()
{
    if (parent != nullptr)
        parent->endParameterBurst();
}
