#include "graph/ColumnStroke.h"

#include <cmath>
#include <limits>

namespace
{
/** The offset normal of every segment: the unit normal times half the thickness. */
void computeNormals (const float* __restrict y, int segments, float halfWidth, float* __restrict nx,
                     float* __restrict ny)
{
    for (int k = 0; k < segments; ++k)
    {
        const auto dy = y[k + 1] - y[k];
        const auto length = std::sqrt (1.0f + dy * dy);
        nx[k] = dy / length * halfWidth;
        ny[k] = -1.0f / length * halfWidth;
    }
}

/** The joints of one side, worked out for every column at once so that the loop has no branches
    (the compiler runs it several columns per instruction); the path is written afterwards.

    Segment j runs from column j to j + 1 with the offset (nx[j], ny[j]) (unit normal times half
    the thickness, negated for the side walked backwards). The joint j between segments j and
    j + 1, walked in the side's direction, is stored as either one point (jx, jy) with bevel 0, or
    bevel 1: the end of the first edge and the start of the second. Where the edges cross inside
    them the joint is their crossing, else the mitre point when it lies less than the limit beyond
    the edge, else a bevel; parallel or unusable edges bevel too.
*/
template <bool forward>
void computeJoints (const float* __restrict y, const float* __restrict nx, const float* __restrict ny, int n,
                    float maxMiterSquared, float* __restrict jointX, float* __restrict jointY, float* __restrict bevel)
{
    const auto sign = forward ? 1.0f : -1.0f;

    for (int j = 0; j < n - 2; ++j)
    {
        // The first and second edge in the direction of the walk: forward segment j then j + 1,
        // backward segment j + 1 then j.
        const auto s1 = forward ? j : j + 1;
        const auto s2 = forward ? j + 1 : j;
        const auto n1x = nx[s1] * sign, n1y = ny[s1] * sign;
        const auto n2x = nx[s2] * sign, n2y = ny[s2] * sign;

        const auto a1 = forward ? j : j + 2;
        const auto a2 = j + 1;
        const auto b1 = j + 1;
        const auto b2 = forward ? j + 2 : j;

        const auto ax1 = (float) a1 + n1x, ay1 = y[a1] + n1y, ax2 = (float) a2 + n1x, ay2 = y[a2] + n1y;
        const auto bx1 = (float) b1 + n2x, by1 = y[b1] + n2y, bx2 = (float) b2 + n2x, by2 = y[b2] + n2y;

        const auto dax = ax2 - ax1, day = ay2 - ay1;
        const auto dbx = bx2 - bx1, dby = by2 - by1;
        const auto det = dax * dby - day * dbx;

        const auto ex = bx1 - ax1, ey = by1 - ay1;
        const auto ua = (ex * dby - ey * dbx) / det;
        const auto ub = (ex * day - ey * dax) / det;
        const auto jx = ax1 + ua * dax, jy = ay1 + ua * day;

        const auto bx = jx - ax2, by = jy - ay2;
        const auto beyond = bx * bx + by * by;

        // Bitwise, not short-circuit, so that the loop stays free of branches.
        const int usable = (det != 0.0f) & (std::abs (det) <= std::numeric_limits<float>::max());
        const int cross = (ua >= 0.0f) & (ua <= 1.0f) & (ub >= 0.0f) & (ub <= 1.0f);
        const int mitre = (beyond > 0.0f) & (beyond < maxMiterSquared);
        const int onePoint = usable & (cross | mitre);

        jointX[j] = jx;
        jointY[j] = jy;
        bevel[j] = onePoint != 0 ? 0.0f : 1.0f;
    }
}

/** One side of the outline: the left offset of the walk from the first to the last column
    (forward) or back (the right side, seen from the forward direction).
*/
void addSide (juce::Path& dest, const float* y, const float* nx, const float* ny, int n, bool forward,
              const float* jointX, const float* jointY, const float* bevel)
{
    const auto sign = forward ? 1.0f : -1.0f;
    const auto start = forward ? 0 : n - 1;
    const auto startSegment = forward ? 0 : n - 2;

    const auto sx = (float) start + nx[startSegment] * sign, sy = y[start] + ny[startSegment] * sign;
    if (forward)
        dest.startNewSubPath (sx, sy);
    else
        dest.lineTo (sx, sy); // the butt end from the other side

    for (int k = 0; k < n - 2; ++k)
    {
        const auto j = forward ? k : n - 3 - k;

        if (bevel[j] == 0.0f)
        {
            dest.lineTo (jointX[j], jointY[j]);
            continue;
        }

        // The shared column of the two segments, offset by each of them.
        const auto s1 = forward ? j : j + 1;
        const auto s2 = forward ? j + 1 : j;
        const auto c = j + 1;
        dest.lineTo ((float) c + nx[s1] * sign, y[c] + ny[s1] * sign);
        dest.lineTo ((float) c + nx[s2] * sign, y[c] + ny[s2] * sign);
    }

    const auto end = forward ? n - 1 : 0;
    const auto endSegment = forward ? n - 2 : 0;
    dest.lineTo ((float) end + nx[endSegment] * sign, y[end] + ny[endSegment] * sign);
}
} // namespace

void strokeColumns (juce::Path& dest, const float* y, int numPoints, float thickness, std::vector<float>& scratch)
{
    dest.clear();
    dest.setUsingNonZeroWinding (true);

    if (numPoints < 2 || ! (thickness > 0.0f))
        return;

    // Per segment its offset normal; per joint of each side its point and kind.
    const auto segments = (size_t) (numPoints - 1);
    const auto joints = (size_t) (numPoints - 2);
    scratch.resize (2 * segments + 6 * joints);
    auto* nx = scratch.data();
    auto* ny = nx + segments;
    auto* forwardX = ny + segments;
    auto* forwardY = forwardX + joints;
    auto* forwardBevel = forwardY + joints;
    auto* backX = forwardBevel + joints;
    auto* backY = backX + joints;
    auto* backBevel = backY + joints;

    computeNormals (y, (int) segments, 0.5f * thickness, nx, ny);

    const auto maxMiterSquared = 9.0f * thickness * thickness;
    computeJoints<true> (y, nx, ny, numPoints, maxMiterSquared, forwardX, forwardY, forwardBevel);
    computeJoints<false> (y, nx, ny, numPoints, maxMiterSquared, backX, backY, backBevel);

    dest.preallocateSpace (3 * (2 * numPoints + 4) + 1);
    addSide (dest, y, nx, ny, numPoints, true, forwardX, forwardY, forwardBevel);
    addSide (dest, y, nx, ny, numPoints, false, backX, backY, backBevel);
    dest.closeSubPath();
}
