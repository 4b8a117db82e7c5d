/*
 * Implements the base of the section curve nodes. It owns the section's handle and forwards range,
 * size and animation changes to it after the inherited behaviour. It also builds the per-column
 * frequency grid that the section's curve is evaluated on, and keeps the engaged and hover display
 * states of curve and handle in step.
 */
#include "graph/SVE_GraphPartNode.h"

#include "graph/SectionBits.h"
#include "lookandfeel/ShownChannel.h"

#include <cmath>

SVE_GraphPartNode::SVE_GraphPartNode (ParamData::FilterHandleId s, juce::Colour c, HandleFactory factory)
    : GraphColouredNode (c), section (s), makeHandle (std::move (factory))
{
}

SVE_GraphPartNode::~SVE_GraphPartNode() = default;

void SVE_GraphPartNode::defineHandle()
{
    // Without a factory setHandle is not called, so the node keeps whatever handle it held, none
    // after construction.
    if (makeHandle)
        setHandle (makeHandle (*this));
}

void SVE_GraphPartNode::setHandle (std::unique_ptr<ChartHandle> newHandle)
{
    handle = std::move (newHandle);
}

void SVE_GraphPartNode::storeChartGainRange (juce::Range<float> range, bool recursive)
{
    // The node's own behaviour runs before the handle is told, the order each forwarding override
    // here keeps.
    GraphColouredNode::storeChartGainRange (range, recursive);
    if (handle != nullptr)
        handle->setChartGainRange (range);
}

void SVE_GraphPartNode::setChartFrequencyRange_Impl (juce::Range<float> range, bool recursive)
{
    GraphColouredNode::setChartFrequencyRange_Impl (range, recursive);
    if (handle != nullptr)
        handle->setChartFreqRange (range);
}

void SVE_GraphPartNode::setGraphSize (int w, int h, bool recursive)
{
    GraphColouredNode::setGraphSize (w, h, recursive);
    if (handle != nullptr)
        handle->setChartSize (w, h);
}

void SVE_GraphPartNode::paintGraph (juce::Graphics& g)
{
    GraphColouredNode::paintGraph (g);
}

void SVE_GraphPartNode::paintHandle (juce::Graphics& g)
{
    if (handle != nullptr)
        handle->paintHandle (g);
}

void SVE_GraphPartNode::performAnimation (double elapsedMs)
{
    GraphColouredNode::performAnimation (elapsedMs);
    if (handle != nullptr)
        handle->performAnimation (elapsedMs);
}

void SVE_GraphPartNode::onAnimationEnd()
{
    GraphColouredNode::onAnimationEnd();
    if (handle != nullptr)
        handle->onAnimationEnd();
}

void SVE_GraphPartNode::rebuildColumnGrid()
{
    // A negative width yields an empty grid rather than a huge size_t.
    const auto n = (size_t) std::max (width, 0);
    curve.assign (n, 0.0f);
    omega.assign (n, 0.0f);

    const auto start = chartFrequencyRange.getStart();
    const auto end = chartFrequencyRange.getEnd();
    // Non-finite or out-of-range ends become 0, which makes the grid unusable; the 2e9 bound keeps
    // the int32 cast defined. A range of 20.7 to 20000 Hz becomes 20 to 20000.
    const auto lo = std::isfinite (start) && start >= 1.0f && start < 2.0e9f ? (int32_t) start : 0;
    const auto hi = std::isfinite (end) && end >= 1.0f && end < 2.0e9f ? (int32_t) end : 0;
    // Built after the assigns, since assign may reallocate the data the grid points at.
    grid = { lo, hi, (int32_t) n, curve.data(), omega.data() };
    gridUsable = lo >= 1 && hi > lo && n > 0;

    if (gridUsable)
        fillAngularFrequencies (grid);
}

float SVE_GraphPartNode::columnForFrequency (float hertz) const noexcept
{
    // Default rounding ties to even: 12.5 gives 12 and 13.5 gives 14.
    return std::nearbyint (frequencyToX (hertz));
}

void SVE_GraphPartNode::updateEngaged()
{
    const auto e = channelEngaged && ! bypassed;

    // The curve's alpha is updated only on a change, but the handle is updated every time.
    if (e != engaged)
    {
        engaged = e;
        updateGraphAlphaColour();
    }

    if (handle != nullptr)
    {
        handle->engaged = e;
        handle->updateGraphAlphaColour();
    }
}

bool SVE_GraphPartNode::applySharedNonAutomatable (const TdParamsManager& manager, int id, const juce::var& value)
{
    switch (id)
    {
        case ParamData::selectedChannel:
            // Returns without updating the display colour, unlike the three flags below.
            selectedChannel = ShownChannel::of (manager, SectionBits::toInt (value, -1));
            return true;
        case ParamData::mouseOverEditor:
            editorHovered = (bool) value;
            break;
        case ParamData::mouseOverFilter:
            // A double beyond the int range falls back to none, and names treats negatives as no
            // section.
            hovered = SectionBits::names (SectionBits::toInt (value, SectionBits::none), section);
            break;
        case ParamData::mouseDragFilter:
            dragged = SectionBits::names (SectionBits::toInt (value, SectionBits::none), section);
            break;
        default:
            return false;
    }

    updateGraphAlphaColour();
    return true;
}
