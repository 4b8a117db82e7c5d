#include "CachedPathFill.h"

CachedPathFill::CachedPathFill() = default;
CachedPathFill::~CachedPathFill() = default;

// Where the kept table serves a paint under transform: moved by whole device pixels from where it
// was built (a window paints each repaint at the region's own origin). Nothing when it doesn't.
std::optional<juce::Point<int>> CachedPathFill::moveTo (const juce::AffineTransform& transform) const
{
    if (! hasTable)
        return {};

    return SoftwareRendererFill::wholePixelMove (cachedTransform, transform);
}

bool CachedPathFill::isKeptFor (const juce::Path& path, const juce::PathStrokeType* strokeType,
                                const juce::AffineTransform& transform) const
{
    if (! moveTo (transform).has_value() || path != cachedPath)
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

void CachedPathFill::paintShape (SoftwareRendererFill::State& state, const juce::Path& shape, juce::Rectangle<int> area)
{
    const auto transform = state.transform.getTransform();
    const auto deviceArea = tableArea (state, shape, transform, area);

    if (deviceArea.isEmpty())
        return;

    auto move = moveTo (transform);

    if (! move.has_value() || cachedDeviceArea + *move != deviceArea)
    {
        build (shape, transform, deviceArea);
        move = juce::Point<int>();
    }

    if (SoftwareRendererFill::fillTable (state, table, *move))
        return;

    // A clip the renderer keeps as an edge table, or an image fill, goes through the renderer's
    // clipping, which takes JUCE's own table of the shape where it lies now.
    if (clipTable == nullptr || clipTableTransform != transform)
    {
        clipTable = std::make_unique<juce::EdgeTable> (deviceArea, shape, transform);
        clipTable->optimiseTable();
        clipTableTransform = transform;
    }

    SoftwareRendererFill::fillTableThroughClip (state, *clipTable);
}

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

    if (cachedStroke != nullptr || path != cachedPath)
    {
        cachedStroke.reset();
        stroked.clear();
        cachedPath = path;
        hasTable = false;
    }

    paintShape (*state, path, area);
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

    const auto physicalScale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (cachedStroke == nullptr || *cachedStroke != strokeType || path != cachedPath || physicalScale != strokedPhysicalScale)
    {
        // As Graphics::strokePath makes it: the physical scale only sets how finely curves are flattened.
        stroked.clear();
        strokeType.createStrokedPath (stroked, path, {}, physicalScale);
        cachedPath = path;
        cachedStroke = std::make_unique<juce::PathStrokeType> (strokeType);
        strokedPhysicalScale = physicalScale;
        hasTable = false;
    }

    paintShape (*state, stroked, area);
}
