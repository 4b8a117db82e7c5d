#include "LeftToRightPathFill.h"

#include "SoftwareRendererFill.h"

#include <limits>

namespace
{
bool sameStroke (const juce::PathStrokeType* a, const juce::PathStrokeType* b)
{
    return (a == nullptr) == (b == nullptr) && (a == nullptr || *a == *b);
}
} // namespace

LeftToRightPathFill::LeftToRightPathFill() = default;
LeftToRightPathFill::~LeftToRightPathFill() = default;

void LeftToRightPathFill::fill (juce::Graphics& g, const juce::Path& path, juce::Rectangle<int> area)
{
    paint (g, path, nullptr, area);
}

void LeftToRightPathFill::stroke (juce::Graphics& g, const juce::Path& path, const juce::PathStrokeType& strokeType,
                                  juce::Rectangle<int> area)
{
    paint (g, path, &strokeType, area);
}

void LeftToRightPathFill::paint (juce::Graphics& g, const juce::Path& path, const juce::PathStrokeType* strokeType,
                                 juce::Rectangle<int> area)
{
    if (paintParts (g, path, strokeType, area))
        return;

    if (strokeType != nullptr)
        whole.stroke (g, path, *strokeType, area);
    else
        whole.fill (g, path, area);
}

bool LeftToRightPathFill::readCurve (const juce::Path& path)
{
    points.clear();
    leftToRight = 0;
    bool closed = false;

    for (juce::Path::Iterator it (path); it.next();)
    {
        using Element = juce::Path::Iterator::PathElementType;

        if (closed || (it.elementType == Element::startNewSubPath) != points.empty())
            return false;

        if (it.elementType == Element::closePath)
            closed = true;
        else if (it.elementType == Element::startNewSubPath || it.elementType == Element::lineTo)
            points.push_back ({ it.x1, it.y1 });
        else
            return false;
    }

    leftToRight = points.empty() ? 0 : 1;

    while (leftToRight < points.size() && points[leftToRight].x >= points[leftToRight - 1].x)
        ++leftToRight;

    return points.size() >= 2;
}

bool LeftToRightPathFill::paintParts (juce::Graphics& g, const juce::Path& path, const juce::PathStrokeType* strokeType,
                                      juce::Rectangle<int> area)
{
    auto* state = SoftwareRendererFill::stateOf (g);

    if (state == nullptr || state->clip == nullptr || path.isEmpty() || state->fillType.isTiledImage())
        return false;

    const auto transform = state->transform.getTransform();

    // A whole table kept for this very curve serves any repaint.
    if (whole.isKeptFor (path, strokeType, transform))
        return false;

    const auto* rectangles = SoftwareRendererFill::clipRectangles (*state);

    if (rectangles == nullptr || transform.mat01 != 0.0f || transform.mat10 != 0.0f || transform.mat00 <= 0.0f || transform.mat11 <= 0.0f)
        return false;

    // A part is closed along the curve's lowest line, which must lie below the area.
    const auto deviceArea = area.toFloat().transformedBy (transform).getSmallestIntegerContainer();

    if (path.getBoundsTransformed (transform).getBottom() < (float) deviceArea.getBottom() + 1.0f)
        return false;

    juce::RectangleList<int> inArea (*rectangles);
    inArea.clipTo (deviceArea);
    int width = 0;

    for (const auto& r : inArea)
        width += r.getWidth();

    // A repaint over more than a third of the width paints the whole curve, and keeps its table.
    if (width * 3 > deviceArea.getWidth())
        return false;

    if (path != partsPath || transform != partsTransform || deviceArea != partsArea || ! sameStroke (strokeType, partsStroke.get()))
    {
        if (! readCurve (path))
            return false;

        partsPath = path;
        partsTransform = transform;
        partsArea = deviceArea;
        partsStroke = strokeType != nullptr ? std::make_unique<juce::PathStrokeType> (*strokeType) : nullptr;
        wholeStroked.clear();
        numParts = 0;
    }

    const auto physicalScale = g.getInternalContext().getPhysicalPixelScaleFactor();

    for (const auto& r : inArea)
        SoftwareRendererFill::fillTableInside (*state, partTable (r, deviceArea, physicalScale), r);

    return true;
}

const PathEdgeTable& LeftToRightPathFill::partTable (juce::Rectangle<int> part, juce::Rectangle<int> deviceArea, float physicalScale)
{
    for (size_t i = 0; i < numParts; ++i)
        if (parts[i].area == part)
            return parts[i].table;

    // One column of margin each side, within the area's columns as the whole table has them:
    // crossings beyond land in those columns, as the whole table clamps them into its edges.
    const auto bounds = juce::Rectangle<int>::leftTopRightBottom (juce::jmax (part.getX() - 1, deviceArea.getX()), part.getY(),
                                                                  juce::jmin (part.getRight() + 1, deviceArea.getRight()), part.getBottom());

    // The lines to take: from the last point left of the table to the first point right of it,
    // by a stroke's reach (a miter reaches three widths) and half a pixel of rounding.
    const auto sx = partsTransform.mat00, tx = partsTransform.mat02;
    const auto reach = (partsStroke != nullptr ? (4.0f * partsStroke->getStrokeThickness() + 2.0f) * sx : 0.0f) + 0.5f;
    auto deviceX = [&] (size_t i) { return points[i].x * sx + tx; };

    constexpr auto none = std::numeric_limits<size_t>::max();
    auto first = none, last = none;

    for (size_t i = 0; i < leftToRight && deviceX (i) + reach < (float) bounds.getX(); ++i)
        first = i;

    // A filled curve may start at its own first point: its closing line is that of the whole.
    if (first == none && partsStroke == nullptr)
        first = 0;

    if (first != none)
        for (size_t i = first + 1; i < leftToRight && last == none; ++i)
            if (deviceX (i) - reach >= (float) bounds.getRight())
                last = i;

    // (the paths and tables of earlier parts are reused: their storage is kept)
    auto& lines = partLines;
    auto& stroked = partStroked;
    lines.clear();
    stroked.clear();
    const juce::Path* shape = &lines;

    if (last == none)
    {
        // The part reaches an end of the curve: the whole of it.
        if (partsStroke != nullptr && wholeStroked.isEmpty())
            partsStroke->createStrokedPath (wholeStroked, partsPath, {}, physicalScale);

        shape = partsStroke != nullptr ? &wholeStroked : &partsPath;
    }
    else
    {
        lines.preallocateSpace ((int) (last - first) * 3 + 12);
        lines.startNewSubPath (points[first]);

        for (auto i = first + 1; i <= last; ++i)
            lines.lineTo (points[i]);

        if (partsStroke != nullptr)
        {
            partsStroke->createStrokedPath (stroked, lines, {}, physicalScale);
            shape = &stroked;
        }
        else
        {
            const auto bottom = partsPath.getBounds().getBottom();
            lines.lineTo (points[last].x, bottom);
            lines.lineTo (points[first].x, bottom);
            lines.closeSubPath();
            lines.setUsingNonZeroWinding (partsPath.isUsingNonZeroWinding());
        }
    }

    if (numParts == parts.size())
        parts.emplace_back();

    auto& kept = parts[numParts++];
    kept.area = part;
    kept.table.build (bounds, *shape, partsTransform);
    ++numPartBuilds;
    return kept.table;
}
