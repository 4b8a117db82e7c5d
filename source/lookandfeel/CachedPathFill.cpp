#include "CachedPathFill.h"

CachedPathFill::CachedPathFill() = default;
CachedPathFill::~CachedPathFill() = default;

bool CachedPathFill::isCurrent (const juce::AffineTransform& transform, juce::Rectangle<int> deviceArea) const
{
    return hasTable && deviceArea == cachedDeviceArea && transform == cachedTransform;
}

bool CachedPathFill::isKeptFor (const juce::Path& path, const juce::PathStrokeType* strokeType,
                                const juce::AffineTransform& transform) const
{
    if (! hasTable || transform != cachedTransform || path != cachedPath)
        return false;

    return strokeType == nullptr ? cachedStroke == nullptr : (cachedStroke != nullptr && *cachedStroke == *strokeType);
}

void CachedPathFill::build (const juce::Path& shape, const juce::AffineTransform& transform, juce::Rectangle<int> deviceArea)
{
    table.build (deviceArea, shape, transform);
    hasTable = true;
    clipTable.reset();
    cachedTransform = transform;
    cachedDeviceArea = deviceArea;
    ++numBuilds;
}

namespace
{
// The area in device pixels a table of shape needs: the shape's pixels inside the painted area,
// with a pixel of margin that keeps every crossing inside the table, where fillPath would not
// clamp it either. Empty when nothing of it can show in the clip.
juce::Rectangle<int> tableArea (const SoftwareRendererFill::State& state, const juce::Path& shape, const juce::AffineTransform& transform,
                                juce::Rectangle<int> area)
{
    const auto shapeBounds = shape.getBoundsTransformed (transform).getSmallestIntegerContainer();

    // The same early out as fillPath.
    if (! shapeBounds.intersects (state.clip->getClipBounds()))
        return {};

    return area.toFloat().transformedBy (transform).getSmallestIntegerContainer().getIntersection (shapeBounds.expanded (1));
}
} // namespace

void CachedPathFill::fill (juce::Graphics& g, const juce::Path& path, juce::Rectangle<int> area)
{
    auto* state = SoftwareRendererFill::stateOf (g);

    if (state == nullptr)
    {
        g.fillPath (path);
        return;
    }

    if (state->clip == nullptr || path.isEmpty())
        return;

    const auto transform = state->transform.getTransform();
    const auto deviceArea = tableArea (*state, path, transform, area);

    if (deviceArea.isEmpty())
        return;

    if (cachedStroke != nullptr || ! isCurrent (transform, deviceArea) || path != cachedPath)
    {
        cachedStroke.reset();
        stroked.clear();
        cachedPath = path;
        build (path, transform, deviceArea);
    }

    fillKept (*state, path);
}

void CachedPathFill::stroke (juce::Graphics& g, const juce::Path& path, const juce::PathStrokeType& strokeType, juce::Rectangle<int> area)
{
    auto* state = SoftwareRendererFill::stateOf (g);

    if (state == nullptr)
    {
        g.strokePath (path, strokeType);
        return;
    }

    if (state->clip == nullptr || path.isEmpty())
        return;

    const auto transform = state->transform.getTransform();

    if (cachedStroke == nullptr || *cachedStroke != strokeType || path != cachedPath || transform != cachedTransform)
    {
        // As Graphics::strokePath makes it: the physical scale only sets how finely curves are flattened.
        stroked.clear();
        strokeType.createStrokedPath (stroked, path, {}, g.getInternalContext().getPhysicalPixelScaleFactor());
        cachedPath = path;
        cachedStroke = std::make_unique<juce::PathStrokeType> (strokeType);
        hasTable = false;
    }

    const auto deviceArea = tableArea (*state, stroked, transform, area);

    if (deviceArea.isEmpty())
        return;

    if (! isCurrent (transform, deviceArea))
        build (stroked, transform, deviceArea);

    fillKept (*state, stroked);
}

void CachedPathFill::fillKept (SoftwareRendererFill::State& state, const juce::Path& shape)
{
    if (SoftwareRendererFill::fillTable (state, table))
        return;

    // A clip the renderer keeps as an edge table, or an image fill, goes through the renderer's
    // clipping, which takes JUCE's own table of the same shape.
    if (clipTable == nullptr)
    {
        clipTable = std::make_unique<juce::EdgeTable> (cachedDeviceArea, shape, cachedTransform);
        clipTable->optimiseTable();
    }

    SoftwareRendererFill::fillTableThroughClip (state, *clipTable);
}
