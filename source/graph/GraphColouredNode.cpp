/*
 * Builds a section curve's fill area and stroked line in pixels from its dB buffer, and fades its
 * two alphas toward per-state targets. recalculatePath has the subclass fill the dB curve, maps it
 * to rows, places the handle, then builds both paths. updateGraphAlphaColour picks rates that
 * reach the new targets in one fade duration. performAnimation steps the alphas, and
 * onAnimationEnd snaps them to their targets.
 */
#include "graph/GraphColouredNode.h"

#include "graph/ChartHandle.h"
#include "graph/ColumnStroke.h"
#include "graph/GraphFades.h"

namespace
{
// Fill and line alphas for display states 0 to 7, indexed by alphaTargetsForState.
constexpr GraphColouredNode::AlphaTargets targets[8] {
    { 0.0f, 0.0f }, { 0.1f, 0.1f }, { 0.5f, 0.1f }, { 0.35f, 0.55f },
    { 0.0f, 0.2f }, { 0.3f, 0.05f }, { 0.15f, 0.4f }, { 0.1f, 0.1f },
};
} // namespace

GraphColouredNode::GraphColouredNode (juce::Colour c) : colour (c) {}

GraphColouredNode::AlphaTargets GraphColouredNode::alphaTargetsForState (int state) noexcept
{
    // Out-of-range states are clamped, so 9 gives entry 7 and -1 gives entry 0.
    return targets[juce::jlimit (0, 7, state)];
}

void GraphColouredNode::recalculatePath()
{
    if (curve.empty())
        return;

    applyFilterToGraphData();

    // Built straight in pixels: the gain transform keeps x and maps each dB value to its y.
    const auto n = std::min ((int) curve.size(), width);
    pixelY.resize ((size_t) n);
    gainsToY (curve.data(), pixelY.data(), n);

    recalculateNodeHandle();

    const auto zeroY = gainToY (0.0f);
    fillPath.clear();
    fillPath.startNewSubPath (0.0f, pixelY[0]);
    for (int i = 1; i < n; ++i)
        fillPath.lineTo ((float) i, pixelY[(size_t) i]);
    // Closing along the 0 dB row from the right edge back to x = 0 makes the fill lie between the
    // curve and 0 dB.
    fillPath.lineTo ((float) width, zeroY);
    fillPath.lineTo (0.0f, zeroY);
    fillPath.closeSubPath();

    // The line thickness is 1.25 * 0.75 = 0.9375 pixels.
    strokeColumns (linePath, pixelY.data(), n, lineScale * 0.75f, strokeScratch);

    if (parent != nullptr)
        parent->childGraphChanged (this);
}

void GraphColouredNode::paintGraph (juce::Graphics& g)
{
    for (auto* child : children)
        child->paintGraph (g);

    if (fillAlpha > 0.0f)
    {
        g.setColour (GraphFades::withAlpha (colour, fillAlpha));
        paintFillPath (g);
    }

    if (lineAlpha > 0.0f)
    {
        g.setColour (GraphFades::withAlpha (colour, lineAlpha));
        paintLinePath (g);
    }
}

void GraphColouredNode::updateGraphAlphaColour()
{
    const auto state = ChartHandle::displayState (editorHovered, engaged, dragged, hovered);
    if (state == alphaState)
        return;

    alphaState = state;
    const auto t = alphaTargetsForState (state);
    fillTarget = t.fill;
    lineTarget = t.line;
    // The rates are per millisecond: a fill going from 0 to 0.5 moves 0.5 / 250 = 0.002 per ms.
    fillRate = (fillTarget - fillAlpha) / GraphFades::durationMs;
    lineRate = (lineTarget - lineAlpha) / GraphFades::durationMs;

    if (parent != nullptr)
        parent->childGraphChanged (this);
}

void GraphColouredNode::performAnimation (double elapsedMs)
{
    const auto ms = (float) elapsedMs;
    GraphFades::step (fillAlpha, fillRate, fillTarget, ms);
    GraphFades::step (lineAlpha, lineRate, lineTarget, ms);
    GraphNode::performAnimation (elapsedMs);
}

void GraphColouredNode::onAnimationEnd()
{
    // Snaps to the clamped targets and zeroes the rates, so later ticks leave the alphas alone.
    fillAlpha = juce::jlimit (0.0f, 1.0f, fillTarget);
    lineAlpha = juce::jlimit (0.0f, 1.0f, lineTarget);
    fillRate = lineRate = 0.0f;
    GraphNode::onAnimationEnd();
}
