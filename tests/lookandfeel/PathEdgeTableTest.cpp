#include <lookandfeel/PathEdgeTable.h>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace
{
// Every call an iteration makes, in order.
struct Recorder
{
    using Call = std::tuple<char, int, int, int>;
    std::vector<Call> calls;

    void setEdgeTableYPos (int row) { calls.emplace_back ('y', row, 0, 0); }
    void handleEdgeTablePixel (int x, int alpha) { calls.emplace_back ('p', x, alpha, 0); }
    void handleEdgeTablePixelFull (int x) { calls.emplace_back ('P', x, 0, 0); }
    void handleEdgeTableLine (int x, int width, int alpha) { calls.emplace_back ('l', x, width, alpha); }
    void handleEdgeTableLineFull (int x, int width) { calls.emplace_back ('L', x, width, 0); }
};

// What each pixel inside a window gets: the kind of call (a single pixel or a run, which blend
// apart by a level) and its level, row by row from left to right.
struct PixelRecorder
{
    using Pixel = std::tuple<int, int, char, int>;
    juce::Rectangle<int> window;
    std::vector<Pixel> pixels;
    int y = 0;

    void setEdgeTableYPos (int row) { y = row; }
    void handleEdgeTablePixel (int x, int alpha) { add (x, 1, 'p', alpha); }
    void handleEdgeTablePixelFull (int x) { add (x, 1, 'p', 255); }
    void handleEdgeTableLine (int x, int width, int alpha) { add (x, width, 'l', alpha); }
    void handleEdgeTableLineFull (int x, int width) { add (x, width, 'l', 255); }

    void add (int x, int width, char kind, int alpha)
    {
        for (int i = x; i < x + width; ++i)
            if (window.contains (i, y))
                pixels.emplace_back (y, i, kind, alpha);
    }
};

// A spectrum as the analyser draws it: a point per column, jagged, a tone's peak, closed far below.
juce::Path spectrum (int seed, float width)
{
    juce::Path p;
    juce::Random random (seed);
    p.startNewSubPath (-1.0f, 150.0f);

    for (int x = 0; x <= (int) width + 1; ++x)
    {
        const auto peak = 120.0f * std::exp (-std::pow (((float) x - 0.4f * width) / 12.0f, 2.0f));
        p.lineTo ((float) x, 160.0f - peak - 25.0f * random.nextFloat() + 0.05f * (float) x);
    }

    const auto end = p.getCurrentPosition();
    p.lineTo (end.x, 900.0f);
    p.lineTo (-1.0f, 900.0f);
    p.closeSubPath();
    return p;
}

juce::Path stroked (const juce::Path& p, float thickness)
{
    juce::Path open;

    // the curve's top only, as the analyser strokes it
    for (juce::Path::Iterator it (p); it.next();)
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            open.startNewSubPath (it.x1, it.y1);
        else if (it.elementType == juce::Path::Iterator::lineTo && it.y1 < 800.0f)
            open.lineTo (it.x1, it.y1);
    }

    juce::Path outline;
    juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outline, open);
    return outline;
}

juce::Path evenOddStar()
{
    juce::Path star;
    star.addStar ({ 60.0f, 50.0f }, 7, 10.0f, 45.0f, 0.3f);
    star.addEllipse (30.0f, 20.0f, 60.0f, 60.0f);
    star.addRoundedRectangle (10.5f, 70.25f, 120.0f, 13.3f, 4.0f);
    star.setUsingNonZeroWinding (false);
    return star;
}

TEST (PathEdgeTable, IteratesAsJucesEdgeTableDoes)
{
    const auto curve = spectrum (7, 400.0f);
    auto nonZeroStar = evenOddStar();
    nonZeroStar.setUsingNonZeroWinding (true);
    juce::Path rectangle;
    rectangle.addRectangle (2.3f, 3.7f, 11.45f, 9.1f);

    struct Case
    {
        const char* name;
        juce::Path path;
        juce::AffineTransform transform;
        juce::Rectangle<int> area;
    };

    const Case cases[] = {
        { "filled spectrum", curve, {}, { 0, 0, 400, 200 } },
        { "filled spectrum at 1.25, offset", curve, juce::AffineTransform::scale (1.25f).translated (3.0f, 2.0f), { 3, 2, 500, 250 } },
        { "stroke 0.6", stroked (curve, 0.6f), {}, { 0, 0, 400, 200 } },
        { "stroke 1.0 at 2", stroked (curve, 1.0f), juce::AffineTransform::scale (2.0f), { 0, 0, 800, 400 } },
        { "stroke clamped at every edge", stroked (curve, 1.0f), juce::AffineTransform::scale (1.5f), { 40, 30, 300, 120 } },
        { "even-odd shapes", evenOddStar(), {}, { 0, 0, 140, 100 } },
        { "the same, non-zero", nonZeroStar, juce::AffineTransform::rotation (0.3f).translated (20.0f, -5.0f), { 0, 0, 160, 120 } },
        { "a rectangle part-covering pixels", rectangle, {}, { 0, 0, 20, 20 } },
        { "an area of no rows", curve, {}, { 0, 0, 10, 0 } },
    };

    PathEdgeTable table; // one table rebuilt for every case: nothing of a build may stay

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto& path = c.path;
        Recorder expected, actual;
        juce::EdgeTable (c.area, path, c.transform).iterate (expected);
        table.build (c.area, path, c.transform);
        table.iterate (actual);

        EXPECT_EQ (table.getMaximumBounds(), c.area);
        ASSERT_EQ (actual.calls.size(), expected.calls.size());
        EXPECT_TRUE (actual.calls == expected.calls);
    }
}

TEST (PathEdgeTable, RowsLaidDownInAnyOrderSortAsJucesDo)
{
    // Lines in a shuffled order: rows whose crossings come in many short runs, descending ones,
    // and several at one x.
    juce::Random random (3);

    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE (round);
        juce::Path p;

        for (int i = 0; i < 40; ++i)
        {
            const auto x = random.nextFloat() * 100.0f, y = random.nextFloat() * 60.0f;
            p.addTriangle (x, y, x + random.nextFloat() * 60.0f - 30.0f, y + random.nextFloat() * 4.0f,
                           (float) random.nextInt (100), (float) random.nextInt (60));
        }

        p.setUsingNonZeroWinding (round % 2 == 0);
        const juce::Rectangle<int> area (2, 3, 90, 50); // cutting the shapes on every side

        Recorder expected, actual;
        juce::EdgeTable (area, p, {}).iterate (expected);
        PathEdgeTable table;
        table.build (area, p, {});
        table.iterate (actual);

        EXPECT_TRUE (actual.calls == expected.calls);
    }
}
} // namespace

namespace
{
TEST (PathEdgeTable, AWindowGetsWhatTheWholeIterationGivesIt)
{
    const juce::Rectangle<int> area (2, 0, 400, 200);
    const juce::Path shapes[] = { spectrum (5, 400.0f), stroked (spectrum (5, 400.0f), 1.0f), evenOddStar() };

    const juce::Rectangle<int> windows[] = {
        { 100, 20, 40, 120 }, // inside
        { 0, 0, 30, 200 },    // over the table's left edge
        { 2, 50, 1, 60 },     // its first column
        { 380, 0, 60, 90 },   // over its right edge
        { 401, 10, 1, 150 },  // its last column
        { 171, 0, 1, 200 },   // one column through a peak
        { 60, 180, 300, 40 }, // over its bottom
        { 500, 0, 20, 20 },   // beside it
    };

    for (const auto& shape : shapes)
    {
        PathEdgeTable table;
        table.build (area, shape, juce::AffineTransform::scale (1.0f, 1.1f));
        size_t numCompared = 0;

        for (const auto& window : windows)
        {
            SCOPED_TRACE (window.toString());
            PixelRecorder whole { window, {} }, part { window, {} };
            table.iterate (whole);
            table.iterateWithin (part, window);

            EXPECT_TRUE (part.pixels == whole.pixels);
            numCompared += whole.pixels.size();
        }

        EXPECT_GT (numCompared, 200u);
    }
}
} // namespace

namespace
{
TEST (PathEdgeTable, ATableLeftOfOrAboveTheImageIsTheSameTableMoved)
{
    // Where a component begins left of a repaint's image, its table holds positions left of pixel 0.
    // They must fall in their own pixels, not in pixel 0 (as JUCE's division would put those just
    // left of it). Coordinates on a 1/64 grid move by whole pixels without rounding.
    juce::Path p;
    juce::Random random (9);
    p.startNewSubPath (0.0f, 40.0f);

    for (int x = 0; x <= 120; ++x)
        p.lineTo ((float) x + (float) random.nextInt (64) / 64.0f, 10.0f + (float) random.nextInt (30 * 64) / 64.0f);

    p.lineTo (120.0f, 90.0f);
    p.closeSubPath();

    const juce::Point<int> move (-53, -17);
    const juce::Rectangle<int> area (0, 0, 121, 80);

    PathEdgeTable there, moved;
    there.build (area, p, {});
    moved.build (area + move, p, juce::AffineTransform::translation (move.toFloat()));

    Recorder expected, actual;
    there.iterate (expected);
    moved.iterate (actual);

    for (auto& [kind, a, b, c] : expected.calls)
        a += kind == 'y' ? move.y : move.x;

    EXPECT_TRUE (actual.calls == expected.calls);
}
} // namespace
