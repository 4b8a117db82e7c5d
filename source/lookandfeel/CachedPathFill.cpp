#include "CachedPathFill.h"

#include <array>
#include <limits>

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

// Hands an edge table's pixels to a filler only where they lie inside a list of rectangles.
// Every pixel inside keeps the very call (single pixel or run, and its level) that iterating the
// whole table gives it, so a repaint of a few rectangles shows exactly what a whole paint shows
// there. Clipping the table itself instead would cost a pass over every row per rectangle and
// can turn the first pixel of a cut run into a single-pixel blend a level apart.
// More rectangles than this go through the renderer's own clipping.
constexpr int maxClipRectangles = 32;

template <class Filler>
class RectangleListClipper
{
public:
    RectangleListClipper (Filler& f, const juce::RectangleList<int>& c) : filler (f), clip (c) {}

    void setEdgeTableYPos (int y)
    {
        if (y < rowTop || y >= rowBottom)
            findSpans (y);

        if (numSpans > 0)
            filler.setEdgeTableYPos (y);
    }

    void handleEdgeTablePixel (int x, int alpha)
    {
        if (contains (x))
            filler.handleEdgeTablePixel (x, alpha);
    }

    void handleEdgeTablePixelFull (int x)
    {
        if (contains (x))
            filler.handleEdgeTablePixelFull (x);
    }

    void handleEdgeTableLine (int x, int width, int alpha)
    {
        for (int i = 0; i < numSpans; ++i)
        {
            const auto& s = spans[(size_t) i];
            const auto start = juce::jmax (x, s.getStart()), end = juce::jmin (x + width, s.getEnd());

            if (start < end)
                filler.handleEdgeTableLine (start, end - start, alpha);
        }
    }

    void handleEdgeTableLineFull (int x, int width)
    {
        for (int i = 0; i < numSpans; ++i)
        {
            const auto& s = spans[(size_t) i];
            const auto start = juce::jmax (x, s.getStart()), end = juce::jmin (x + width, s.getEnd());

            if (start < end)
                filler.handleEdgeTableLineFull (start, end - start);
        }
    }

private:
    bool contains (int x) const noexcept
    {
        for (int i = 0; i < numSpans; ++i)
            if (spans[(size_t) i].contains (x))
                return true;

        return false;
    }

    // The clip's columns on row y, and the rows over which they stay the same.
    void findSpans (int y)
    {
        numSpans = 0;
        rowTop = std::numeric_limits<int>::min();
        rowBottom = std::numeric_limits<int>::max();

        for (const auto& r : clip)
        {
            if (r.getY() > y)
            {
                rowBottom = juce::jmin (rowBottom, r.getY());
            }
            else if (r.getBottom() <= y)
            {
                rowTop = juce::jmax (rowTop, r.getBottom());
            }
            else
            {
                rowTop = juce::jmax (rowTop, r.getY());
                rowBottom = juce::jmin (rowBottom, r.getBottom());
                spans[(size_t) numSpans++] = r.getHorizontalRange();
            }
        }
    }

    Filler& filler;
    const juce::RectangleList<int>& clip;
    std::array<juce::Range<int>, maxClipRectangles> spans;
    int numSpans = 0;
    int rowTop = 0, rowBottom = 0;
};

// A table seen through a rectangle list: the iterator the renderer's fill functions take.
struct ClippedTable
{
    const juce::EdgeTable& table;
    const juce::RectangleList<int>& clip;

    template <class Filler>
    void iterate (Filler& filler) const
    {
        RectangleListClipper<Filler> clipper (filler, clip);
        table.iterate (clipper);
    }
};

// Fills a kept table with the state's colour or gradient, as the renderer fills a shape; false
// when it can't (a clip that isn't a list of rectangles, an image fill) and the caller must.
bool fillThroughRectangles (SoftwareState& state, const juce::EdgeTable& table)
{
    const auto* rectangles = dynamic_cast<const SoftwareState::RectangleListRegionType*> (state.clip.get());

    if (rectangles == nullptr || rectangles->clip.getNumRectangles() > maxClipRectangles || state.fillType.isTiledImage())
        return false;

    ClippedTable clipped { table, rectangles->clip };

    if (state.fillType.isGradient())
    {
        auto gradient = *state.fillType.gradient;
        gradient.multiplyOpacity (state.fillType.getOpacity());
        auto t = state.transform.getTransformWith (state.fillType.transform).translated (-0.5f, -0.5f);
        const auto isIdentity = t.isOnlyTranslation();

        if (isIdentity)
        {
            gradient.point1.applyTransform (t);
            gradient.point2.applyTransform (t);
            t = {};
        }

        state.fillWithGradient (clipped, gradient, t, isIdentity);
    }
    else
    {
        state.fillWithSolidColour (clipped, state.fillType.colour.getPixelARGB(), false);
    }

    return true;
}

// Fills a kept table inside the clip. A clip the renderer keeps as an edge table of its own
// (after a clip to a path) goes through the renderer's own clipping, on a copy cut down to the
// clip's bounds first.
void fillTable (SoftwareState& state, const juce::EdgeTable& table)
{
    const auto tableBounds = table.getMaximumBounds();
    const auto clipBounds = state.clip->getClipBounds().getIntersection (tableBounds);

    if (clipBounds.isEmpty() || fillThroughRectangles (state, table))
        return;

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
