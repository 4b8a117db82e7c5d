#include "CachedPathFill.h"

namespace
{
using SoftwareState = juce::RenderingHelpers::SoftwareRendererSavedState;

// The software renderer keeps its state stack to itself; a pointer to the protected member, taken
// through a derived class, reads it without changing the renderer.
struct SoftwareStateAccess : juce::LowLevelGraphicsSoftwareRenderer
{
    static SoftwareState* of (juce::LowLevelGraphicsContext& context)
    {
        auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&context);

        if (renderer == nullptr)
            return nullptr;

        auto& stack = renderer->*(&SoftwareStateAccess::stack);
        return stack.operator->();
    }
};
} // namespace

CachedPathFill::CachedPathFill() = default;
CachedPathFill::~CachedPathFill() = default;

bool CachedPathFill::isCurrent (const juce::AffineTransform& transform, juce::Rectangle<int> deviceArea) const
{
    return table != nullptr && deviceArea == cachedDeviceArea && transform == cachedTransform;
}

void CachedPathFill::build (const juce::Path& shape, const juce::AffineTransform& transform, juce::Rectangle<int> deviceArea)
{
    table = std::make_unique<juce::EdgeTable> (deviceArea, shape, transform);
    table->optimiseTable();
    cachedTransform = transform;
    cachedDeviceArea = deviceArea;
    ++numBuilds;
}

namespace
{
// The area in device pixels a table of shape needs: the shape's pixels inside the painted area,
// with a pixel of margin that keeps every crossing inside the table, where fillPath would not
// clamp it either. Empty when nothing of it can show in the clip.
juce::Rectangle<int> tableArea (const SoftwareState& state, const juce::Path& shape, const juce::AffineTransform& transform,
                                juce::Rectangle<int> area)
{
    const auto shapeBounds = shape.getBoundsTransformed (transform).getSmallestIntegerContainer();

    // The same early out as fillPath.
    if (! shapeBounds.intersects (state.clip->getClipBounds()))
        return {};

    return area.toFloat().transformedBy (transform).getSmallestIntegerContainer().getIntersection (shapeBounds.expanded (1));
}

// Fills a kept table. A table much larger than the clip is first cut down to the clip's bounds:
// clipping a whole table row by row to a clip of a few rectangles costs as much as building it.
// Intersecting with a full rectangle leaves every level inside it exactly as it was.
void fillTable (SoftwareState& state, const juce::EdgeTable& table)
{
    const auto tableBounds = table.getMaximumBounds();
    const auto clipBounds = state.clip->getClipBounds().getIntersection (tableBounds);

    if (clipBounds.isEmpty())
        return;

    if (clipBounds == tableBounds)
    {
        state.fillShape (*new SoftwareState::EdgeTableRegionType (table), false);
        return;
    }

    auto* region = new SoftwareState::EdgeTableRegionType (clipBounds);
    region->edgeTable.clipToEdgeTable (table);
    state.fillShape (*region, false);
}
} // namespace

void CachedPathFill::fill (juce::Graphics& g, const juce::Path& path, juce::Rectangle<int> area)
{
    auto* state = SoftwareStateAccess::of (g.getInternalContext());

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

    fillTable (*state, *table);
}

void CachedPathFill::stroke (juce::Graphics& g, const juce::Path& path, const juce::PathStrokeType& strokeType, juce::Rectangle<int> area)
{
    auto* state = SoftwareStateAccess::of (g.getInternalContext());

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
        table.reset();
    }

    const auto deviceArea = tableArea (*state, stroked, transform, area);

    if (deviceArea.isEmpty())
        return;

    if (! isCurrent (transform, deviceArea))
        build (stroked, transform, deviceArea);

    fillTable (*state, *table);
}
