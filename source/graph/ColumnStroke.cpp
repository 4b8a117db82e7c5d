#include "graph/ColumnStroke.h"

#include <cmath>

namespace
{
struct Edge
{
    float x1, y1, x2, y2; // a segment offset to its left by half the thickness
};

/** Segment k of the walk offset to its left: from column a to column b, with the forward
    segment's unit normal (nx, ny) turned for a backward walk.
*/
Edge offsetEdge (const float* y, const float* normals, int k, bool forward, int n, float halfWidth)
{
    const auto segment = forward ? k : n - 2 - k;
    const auto a = forward ? segment : segment + 1;
    const auto b = forward ? segment + 1 : segment;
    const auto side = forward ? halfWidth : -halfWidth;
    const auto nx = normals[2 * segment] * side, ny = normals[2 * segment + 1] * side;
    return { (float) a + nx, y[a] + ny, (float) b + nx, y[b] + ny };
}

/** The joint between two consecutive offset edges. */
void addJoint (juce::Path& dest, const Edge& a, const Edge& b, float maxMiterSquared)
{
    const auto dax = a.x2 - a.x1, day = a.y2 - a.y1;
    const auto dbx = b.x2 - b.x1, dby = b.y2 - b.y1;
    const auto det = dax * dby - day * dbx;

    if (det == 0.0f || ! std::isfinite (det))
    {
        dest.lineTo (a.x2, a.y2);
        dest.lineTo (b.x1, b.y1);
        return;
    }

    const auto ex = b.x1 - a.x1, ey = b.y1 - a.y1;
    const auto ua = (ex * dby - ey * dbx) / det;
    const auto ub = (ex * day - ey * dax) / det;
    const auto jx = a.x1 + ua * dax, jy = a.y1 + ua * day;

    if (ua >= 0.0f && ua <= 1.0f && ub >= 0.0f && ub <= 1.0f)
    {
        dest.lineTo (jx, jy); // the edges cross: the inside of the turn
        return;
    }

    const auto bx = jx - a.x2, by = jy - a.y2;
    const auto beyond = bx * bx + by * by;

    if (beyond > 0.0f && beyond < maxMiterSquared)
    {
        dest.lineTo (jx, jy);
        return;
    }

    dest.lineTo (a.x2, a.y2); // too sharp for a mitre: bevel
    dest.lineTo (b.x1, b.y1);
}

/** One side of the outline: the left offset of the walk from the first to the last column
    (forward) or back (the right side, seen from the forward direction).
*/
void addSide (juce::Path& dest, const float* y, const float* normals, int n, float halfWidth, float maxMiterSquared,
              bool forward)
{
    auto previous = offsetEdge (y, normals, 0, forward, n, halfWidth);
    if (forward)
        dest.startNewSubPath (previous.x1, previous.y1);
    else
        dest.lineTo (previous.x1, previous.y1); // the butt end from the other side

    for (int k = 1; k < n - 1; ++k)
    {
        const auto edge = offsetEdge (y, normals, k, forward, n, halfWidth);
        addJoint (dest, previous, edge, maxMiterSquared);
        previous = edge;
    }

    dest.lineTo (previous.x2, previous.y2);
}
} // namespace

void strokeColumns (juce::Path& dest, const float* y, int numPoints, float thickness, std::vector<float>& scratch)
{
    dest.clear();
    dest.setUsingNonZeroWinding (true);

    if (numPoints < 2 || ! (thickness > 0.0f))
        return;

    // The unit normal of every segment once, for both sides.
    scratch.resize ((size_t) (2 * (numPoints - 1)));
    for (int k = 0; k < numPoints - 1; ++k)
    {
        const auto dy = y[k + 1] - y[k];
        const auto length = std::sqrt (1.0f + dy * dy);
        scratch[(size_t) (2 * k)] = dy / length;
        scratch[(size_t) (2 * k + 1)] = -1.0f / length;
    }

    const auto halfWidth = 0.5f * thickness;
    const auto maxMiterSquared = 9.0f * thickness * thickness;
    addSide (dest, y, scratch.data(), numPoints, halfWidth, maxMiterSquared, true);
    addSide (dest, y, scratch.data(), numPoints, halfWidth, maxMiterSquared, false);
    dest.closeSubPath();
}
