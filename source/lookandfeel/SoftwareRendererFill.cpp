#include "SoftwareRendererFill.h"

#include <algorithm>
#include <array>
#include <limits>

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

// Hands an edge table's pixels to a filler only where they lie inside a list of rectangles.
// Every pixel inside keeps the very call (single pixel or run, and its level) that iterating the
// whole table gives it, so a repaint of a few rectangles shows exactly what a whole paint shows
// there. Clipping the table itself instead would cost a pass over every row per rectangle and
// can turn the first pixel of a cut run into a single-pixel blend a level apart.
template <class Filler>
class RectangleListClipper
{
public:
    RectangleListClipper (Filler& f, const juce::RectangleList<int>& c) : filler (f), clip (c) {}

    void setEdgeTableYPos (int y)
    {
        if (y < rowTop || y >= rowBottom)
            findSpans (y);

        // A row's pixels come from left to right: the spans already passed need no more looks.
        next = 0;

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
        skipTo (x);

        for (auto i = next; i < numSpans && spans[(size_t) i].getStart() < x + width; ++i)
        {
            const auto start = juce::jmax (x, spans[(size_t) i].getStart()), end = juce::jmin (x + width, spans[(size_t) i].getEnd());
            filler.handleEdgeTableLine (start, end - start, alpha);
        }
    }

    void handleEdgeTableLineFull (int x, int width)
    {
        skipTo (x);

        for (auto i = next; i < numSpans && spans[(size_t) i].getStart() < x + width; ++i)
        {
            const auto start = juce::jmax (x, spans[(size_t) i].getStart()), end = juce::jmin (x + width, spans[(size_t) i].getEnd());
            filler.handleEdgeTableLineFull (start, end - start);
        }
    }

private:
    void skipTo (int x) noexcept
    {
        while (next < numSpans && spans[(size_t) next].getEnd() <= x)
            ++next;
    }

    bool contains (int x) noexcept
    {
        skipTo (x);
        return next < numSpans && spans[(size_t) next].getStart() <= x;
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

        std::sort (spans.begin(), spans.begin() + numSpans,
                   [] (juce::Range<int> a, juce::Range<int> b) { return a.getStart() < b.getStart(); });
    }

    Filler& filler;
    const juce::RectangleList<int>& clip;
    std::array<juce::Range<int>, maxClipRectangles> spans;
    int numSpans = 0, next = 0;
    int rowTop = 0, rowBottom = 0;
};

// A table seen through a rectangle list: the iterator the renderer's fill functions take.
struct ClippedTable
{
    const PathEdgeTable& table;
    const juce::RectangleList<int>& clip;

    template <class Filler>
    void iterate (Filler& filler) const
    {
        RectangleListClipper<Filler> clipper (filler, clip);
        table.iterate (clipper);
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

bool fillTable (State& state, const PathEdgeTable& table)
{
    const auto tableBounds = table.getMaximumBounds();

    if (state.clip->getClipBounds().getIntersection (tableBounds).isEmpty())
        return true;

    const auto* rectangles = clipRectangles (state);

    if (rectangles == nullptr || state.fillType.isTiledImage())
        return false;

    // A table inside the clip needs no clipping at all.
    if (rectangles->containsRectangle (tableBounds))
    {
        fillWith (state, table);
    }
    else
    {
        ClippedTable clipped { table, *rectangles };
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
    ClippedTable clipped { table, list };
    fillWith (state, clipped);
    return true;
}
} // namespace SoftwareRendererFill
