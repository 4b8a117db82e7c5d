/*
 * Builds the outlines of a snapshot button's two-digit glyph as juce::Path objects. Each segment
 * is a closed polygon from a static point table; the decimal point is a generated circle. Segments
 * are shifted right by dx to land in the second cell. cell() stacks every segment of one cell,
 * ghost() joins two such cells, and lit() adds only the segments a digit table lists for the tens
 * and the units. cellWidth() measures one whole cell once, and both ghost() and lit() use it as
 * the second cell's offset.
 */
#include "SnapshotGlyph.h"

#include <array>
#include <vector>

namespace SnapshotGlyph
{
namespace
{
// The enumerator order is the index into outlines(), so the table there must keep the same order.
// dp comes last, so that table holds dp polygons, and numSegments counts dp as well.
enum Segment
{
    a1, a2, b, c, d1, d2, e, f, g1, g2, i, l, j, m, h, k, dp, numSegments
};

using Polygon = std::vector<juce::Point<float>>;

// The table is a function-local static, built on the first call and shared by every later caller;
// C++ makes that first initialisation thread-safe.
const std::array<Polygon, dp>& outlines()
{
    static const std::array<Polygon, dp> table { {
        { { 12.30f, 7.67f }, { 15.80f, 7.67f }, { 15.54f, 8.88f }, { 12.59f, 8.88f }, { 11.90f, 8.07f } },
        { { 16.08f, 7.68f }, { 18.84f, 7.68f }, { 19.11f, 8.04f }, { 18.13f, 8.87f }, { 15.83f, 8.87f } },
        { { 18.19f, 13.65f }, { 18.69f, 13.65f }, { 19.58f, 8.69f }, { 19.25f, 8.25f }, { 18.31f, 9.05f }, { 17.56f, 13.18f } },
        { { 17.22f, 15.08f }, { 18.21f, 14.41f }, { 18.57f, 14.41f }, { 17.71f, 19.29f }, { 17.21f, 19.81f }, { 16.51f, 19.03f } },
        { { 13.98f, 20.36f }, { 16.63f, 20.35f }, { 17.01f, 19.98f }, { 16.34f, 19.18f }, { 14.18f, 19.18f } },
        { { 10.77f, 19.18f }, { 13.88f, 19.18f }, { 13.66f, 20.36f }, { 10.21f, 20.36f }, { 9.84f, 19.99f } },
        { { 10.23f, 14.30f }, { 10.74f, 14.30f }, { 11.40f, 14.77f }, { 10.66f, 18.95f }, { 9.66f, 19.83f }, { 9.30f, 19.50f } },
        { { 10.33f, 13.76f }, { 10.75f, 13.76f }, { 11.68f, 13.10f }, { 12.39f, 9.05f }, { 11.72f, 8.24f }, { 11.23f, 8.74f } },
        { { 11.63f, 13.44f }, { 14.62f, 13.44f }, { 14.40f, 14.62f }, { 11.63f, 14.62f }, { 10.82f, 14.01f } },
        { { 14.88f, 13.43f }, { 17.50f, 13.43f }, { 18.30f, 14.03f }, { 17.49f, 14.62f }, { 14.66f, 14.62f } },
        { { 16.30f, 9.15f }, { 15.08f, 9.15f }, { 14.60f, 11.84f }, { 14.60f, 13.25f }, { 15.12f, 13.25f }, { 15.84f, 11.86f } },
        { { 14.41f, 14.81f }, { 14.85f, 14.81f }, { 15.06f, 16.17f }, { 14.55f, 18.97f }, { 13.35f, 18.97f }, { 13.85f, 16.04f } },
        { { 15.66f, 13.26f }, { 16.11f, 13.26f }, { 17.65f, 11.10f }, { 18.06f, 9.12f }, { 17.85f, 9.12f }, { 16.02f, 12.11f } },
        { { 13.20f, 14.82f }, { 13.86f, 14.82f }, { 13.56f, 16.06f }, { 11.44f, 18.96f }, { 10.94f, 18.96f }, { 11.23f, 17.48f } },
        { { 13.68f, 13.24f }, { 14.16f, 13.24f }, { 14.16f, 11.99f }, { 12.90f, 9.17f }, { 12.61f, 9.17f }, { 12.45f, 10.11f } },
        { { 16.28f, 18.99f }, { 16.05f, 18.99f }, { 15.18f, 16.18f }, { 15.18f, 14.80f }, { 15.74f, 14.80f }, { 16.56f, 17.46f } },
    } };

    return table;
}

// dx moves the points along x only, so both cells share the same vertical placement.
void addSegment (juce::Path& path, int segment, float dx)
{
    if (segment == dp)
    {
        // The decimal point: a circle of radius 0.74 as a polygon of 136 edges.
        constexpr int edges = 136;
        for (int n = 0; n < edges; ++n)
        {
            const auto angle = juce::MathConstants<float>::twoPi * (float) n / (float) edges;
            const juce::Point<float> p (18.97f + dx + 0.74f * std::cos (angle), 19.62f + 0.74f * std::sin (angle));

            if (n == 0)
                path.startNewSubPath (p);
            else
                path.lineTo (p);
        }

        path.closeSubPath();
        return;
    }

    // Reached only for segment values below dp, which matches the table's size.
    const auto& points = outlines()[(size_t) segment];
    path.startNewSubPath (points[0].translated (dx, 0.0f));

    for (size_t n = 1; n < points.size(); ++n)
        path.lineTo (points[n].translated (dx, 0.0f));

    path.closeSubPath();
}

// Only digits 0 to 9 index the table; nothing here checks the range, so callers must keep it.
const std::vector<int>& digitSegments (int digit)
{
    static const std::array<std::vector<int>, 10> table { {
        { a1, a2, b, c, d1, d2, e, f },
        { a1, i, l, d1, d2 },
        { a1, a2, b, g2, g1, e, d2, d1 },
        { a1, a2, b, g2, c, d1, d2 },
        { f, g1, g2, b, c },
        { a2, a1, f, g1, g2, c, d1, d2 },
        { a2, a1, f, e, d2, d1, c, g2, g1 },
        { a1, a2, b, c },
        { a1, a2, b, c, d1, d2, e, f, g1, g2 },
        { a1, a2, b, c, d1, d2, f, g1, g2 },
    } };

    return table[(size_t) digit];
}

juce::Path cell (float dx)
{
    juce::Path p;

    for (int s = 0; s < numSegments; ++s)
        addSegment (p, s, dx);

    return p;
}
} // namespace

float cellWidth()
{
    // The width is measured on a whole cell, decimal point included, and cached after the first
    // call.
    static const float width = cell (0.0f).getBounds().getWidth();
    return width;
}

juce::Path ghost()
{
    auto p = cell (0.0f);
    // The second cell sits exactly one cell width to the right, the same offset lit() uses for the
    // units digit.
    p.addPath (cell (cellWidth()));
    return p;
}

juce::Path lit (int number)
{
    juce::Path p;
    // A negative number is clamped to 0 and so shows as 00.
    number = juce::jmax (0, number);
    // Only the last two digits show: for 137, tens = 13 % 10 = 3 and units = 7, giving 37; for 5,
    // tens = 0, giving the leading 0.
    const auto tens = (number / 10) % 10;
    const auto units = number % 10;

    for (auto s : digitSegments (tens))
        addSegment (p, s, 0.0f);

    for (auto s : digitSegments (units))
        addSegment (p, s, cellWidth());

    return p;
}
} // namespace SnapshotGlyph
