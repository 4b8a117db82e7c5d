#include "SoftwareRendererFill.h"

#include <cmath>

namespace
{
using State = SoftwareRendererFill::State;

struct StateAccess : juce::LowLevelGraphicsSoftwareRenderer
{
    static State* of (juce::LowLevelGraphicsContext& context)
    {
        auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&context);

        if (renderer == nullptr)
            return nullptr;

        auto& stack = renderer->*(&StateAccess::stack);
        return stack.operator->();
    }
};

// More rectangles than this go through the renderer's own clipping.
constexpr int maxClipRectangles = 32;

// Hands a table's pixels, moved by an offset, to a filler only where they lie inside a
// rectangle. Every pixel inside keeps the very call (single pixel or run, and its level) that
// iterating the whole table gives it, so a repaint of a few rectangles shows exactly what a whole
// paint shows there. Clipping the table itself instead would cost a pass over every row and can
// turn the first pixel of a cut run into a single-pixel blend a level apart.
template <class Filler>
class RectangleClipper
{
public:
    RectangleClipper (Filler& f, juce::Rectangle<int> r, juce::Point<int> offset)
        : filler (f), dx (offset.x), dy (offset.y), left (r.getX()), right (r.getRight())
    {
    }

    // The table walks only the rectangle's rows.
    void setEdgeTableYPos (int y) { filler.setEdgeTableYPos (y + dy); }

    void handleEdgeTablePixel (int x, int alpha)
    {
        x += dx;

        if (x >= left && x < right)
            filler.handleEdgeTablePixel (x, alpha);
    }

    void handleEdgeTablePixelFull (int x)
    {
        x += dx;

        if (x >= left && x < right)
            filler.handleEdgeTablePixelFull (x);
    }

    void handleEdgeTableLine (int x, int width, int alpha)
    {
        const auto start = juce::jmax (x + dx, left), end = juce::jmin (x + dx + width, right);

        if (start < end)
            filler.handleEdgeTableLine (start, end - start, alpha);
    }

    void handleEdgeTableLineFull (int x, int width)
    {
        const auto start = juce::jmax (x + dx, left), end = juce::jmin (x + dx + width, right);

        if (start < end)
            filler.handleEdgeTableLineFull (start, end - start);
    }

private:
    Filler& filler;
    const int dx, dy, left, right;
};

// A table moved by an offset, seen through a list of rectangles, one after another (a repaint's
// rectangles don't overlap): the iterator the renderer's fill functions take. Each rectangle walks
// only the part of the table that reaches it.
struct ClippedTable
{
    const PathEdgeTable& table;
    const juce::RectangleList<int>& clip;
    juce::Point<int> offset;

    template <class Filler>
    void iterate (Filler& filler) const
    {
        const auto tableBounds = table.getMaximumBounds();

        for (const auto& r : clip)
        {
            const auto window = (r - offset).getIntersection (tableBounds);

            if (window.isEmpty())
                continue;

            RectangleClipper<Filler> clipper (filler, r, offset);
            table.iterateWithin (clipper, window);
        }
    }
};

// Fills with the state's colour or gradient whatever the iterator gives, as the renderer fills
// a shape.
template <class Iterator>
void fillWith (State& state, Iterator& iterator)
{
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

        state.fillWithGradient (iterator, gradient, t, isIdentity);
    }
    else
    {
        state.fillWithSolidColour (iterator, state.fillType.colour.getPixelARGB(), false);
    }
}
} // namespace

namespace SoftwareRendererFill
{
State* stateOf (juce::Graphics& g)
{
    return StateAccess::of (g.getInternalContext());
}

const juce::RectangleList<int>* clipRectangles (const State& state)
{
    const auto* rectangles = dynamic_cast<const State::RectangleListRegionType*> (state.clip.get());

    if (rectangles == nullptr || rectangles->clip.getNumRectangles() > maxClipRectangles)
        return nullptr;

    return &rectangles->clip;
}

std::optional<juce::Point<int>> wholePixelMove (const juce::AffineTransform& from, const juce::AffineTransform& to)
{
    if (from.mat00 != to.mat00 || from.mat01 != to.mat01 || from.mat10 != to.mat10 || from.mat11 != to.mat11)
        return {};

    const auto dx = to.mat02 - from.mat02, dy = to.mat12 - from.mat12;

    if (dx != std::floor (dx) || dy != std::floor (dy) || std::abs (dx) > 1.0e6f || std::abs (dy) > 1.0e6f)
        return {};

    return juce::Point<int> ((int) dx, (int) dy);
}

bool fillTable (State& state, const PathEdgeTable& table, juce::Point<int> offset)
{
    const auto tableBounds = table.getMaximumBounds() + offset;

    if (state.clip->getClipBounds().getIntersection (tableBounds).isEmpty())
        return true;

    const auto* rectangles = clipRectangles (state);

    if (rectangles == nullptr || state.fillType.isTiledImage())
        return false;

    // A table in its place inside the clip needs no clipping at all.
    if (offset.isOrigin() && rectangles->containsRectangle (tableBounds))
    {
        fillWith (state, table);
    }
    else
    {
        ClippedTable clipped { table, *rectangles, offset };
        fillWith (state, clipped);
    }

    return true;
}

void fillTableThroughClip (State& state, const juce::EdgeTable& table)
{
    const auto clipBounds = state.clip->getClipBounds().getIntersection (table.getMaximumBounds());

    if (clipBounds.isEmpty())
        return;

    // A copy cut down to the clip's bounds, then the renderer's clipping.
    auto* region = new State::EdgeTableRegionType (clipBounds);
    region->edgeTable.clipToEdgeTable (table);
    state.fillShape (*region, false);
}

bool fillTableInside (State& state, const PathEdgeTable& table, juce::Rectangle<int> area)
{
    if (state.fillType.isTiledImage())
        return false;

    const juce::RectangleList<int> list (area);
    ClippedTable clipped { table, list, {} };
    fillWith (state, clipped);
    return true;
}
} // namespace SoftwareRendererFill
