#include "ImageCompare.h"

#include <lookandfeel/CachedPathFill.h>

#include <gtest/gtest.h>

namespace
{
using solvanor::test::maxPixelDifference;

constexpr int width = 300, height = 160;

// A response-like curve that leaves the area on every side, a label in glyphs (even-odd, many
// small contours) and one small rounded box well inside.
juce::Path jaggedCurve()
{
    juce::Path p;
    juce::Random random (4);
    p.startNewSubPath (-20.0f, 90.0f);

    for (int x = -19; x < width + 20; ++x)
        p.lineTo ((float) x + 0.37f, 40.0f + 70.0f * random.nextFloat());

    p.lineTo ((float) width + 20.0f, (float) height * 2.1f);
    p.lineTo (-20.0f, (float) height * 2.1f);
    p.closeSubPath();
    return p;
}

juce::Path label()
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (juce::Font (17.3f), "-12 dB 2.5 kHz", 13.4f, 61.7f);
    juce::Path p;
    glyphs.createPath (p);
    return p;
}

juce::Path box()
{
    juce::Path p;
    p.addRoundedRectangle (101.3f, 20.6f, 33.0f, 17.5f, 4.0f);
    return p;
}

struct Context
{
    const char* name;
    float scale;
    juce::Point<int> origin;
    juce::Rectangle<int> clip;   // in the area's own coordinates; empty for the whole area
};

const Context contexts[] = {
    { "scale 1", 1.0f, {}, {} },
    { "scale 1.25", 1.25f, {}, {} },
    { "scale 2", 2.0f, {}, {} },
    { "scale 1.25, moved", 1.25f, { 7, 3 }, {} },
    { "scale 1.25, part of the area", 1.25f, {}, { 40, 10, 150, 90 } },
    { "scale 2, a strip at the right", 2.0f, {}, { 200, 0, 100, 160 } },
};

// Paints the three shapes in a semi-transparent colour, a gradient and an opaque colour, over a
// backdrop, either with fillPath or through one cache per shape.
// With a list, the clip is that list of rectangles (as a repaint of several areas gives) in
// place of the context's rectangle; with onlyTheClip, the clip is painted white and no shape.
juce::Image paint (const Context& c, std::array<CachedPathFill, 3>* caches,
                   const juce::RectangleList<int>* list = nullptr, bool onlyTheClip = false)
{
    juce::Image image (juce::Image::ARGB, (int) std::ceil (width * c.scale) + 20, (int) std::ceil (height * c.scale) + 20, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff2a2b30));
    g.setOrigin (c.origin);
    g.addTransform (juce::AffineTransform::scale (c.scale));

    const juce::Rectangle<int> area (width, height);
    if (list != nullptr)
        g.reduceClipRegion (*list);
    else
        g.reduceClipRegion (c.clip.isEmpty() ? area : c.clip);

    if (onlyTheClip)
    {
        g.fillAll (juce::Colours::white);
        return image;
    }

    const juce::Path shapes[] = { jaggedCurve(), label(), box() };

    for (size_t i = 0; i < 3; ++i)
    {
        if (i == 0)
            g.setColour (juce::Colour (0x9f5a505a));
        else if (i == 1)
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xffcc0000), 0.0f, 40.0f, juce::Colour (0x80007000), 0.0f, 70.0f, false));
        else
            g.setColour (juce::Colours::white);

        if (caches == nullptr)
            g.fillPath (shapes[i]);
        else
            (*caches)[i].fill (g, shapes[i], area);
    }

    return image;
}
} // namespace

TEST (CachedPathFill, PaintsWhatFillPathPaintsAndBuildsEachShapeOnce)
{
    for (const auto& c : contexts)
    {
        SCOPED_TRACE (c.name);
        std::array<CachedPathFill, 3> caches;
        const auto direct = paint (c, nullptr);

        // The first paint builds, the second reuses; both must equal fillPath's picture. fillPath
        // clamps crossings beyond a partial clip into its last column, the cache does not: one
        // level apart there at most.
        const auto allowed = c.clip.isEmpty() ? 0 : 1;
        EXPECT_LE (maxPixelDifference (paint (c, &caches), direct), allowed);
        EXPECT_LE (maxPixelDifference (paint (c, &caches), direct), allowed);

        for (const auto& cache : caches)
            EXPECT_LE (cache.getNumBuilds(), 1);
    }
}

TEST (CachedPathFill, ARepaintOfSomeRectanglesShowsThereWhatAWholePaintShows)
{
    // Bands as the analyser repaints them, rectangles that touch, a frame with a hole, columns
    // one pixel wide, and a chequerboard of more rectangles than the fast path takes.
    juce::RectangleList<int> bands, touching, frame, columns, chequers;

    for (int i = 0; i < 8; ++i)
        bands.addWithoutMerging ({ 5 + 37 * i, 0, 19 + i, height });

    touching.addWithoutMerging ({ 30, 20, 50, 60 });
    touching.addWithoutMerging ({ 80, 20, 45, 60 });
    touching.addWithoutMerging ({ 80, 80, 90, 40 });

    frame.add ({ 20, 15, 240, 120 });
    frame.subtract ({ 60, 45, 120, 50 });

    for (int x = 0; x < width; x += 23)
        columns.addWithoutMerging ({ x, 0, 1, height });

    for (int y = 0; y < 8; ++y)
        for (int x = y % 2; x < 10; x += 2)
            chequers.addWithoutMerging ({ x * 30, y * 20, 30, 20 });

    const std::pair<const char*, const juce::RectangleList<int>*> clips[] = {
        { "bands", &bands }, { "touching", &touching }, { "frame", &frame }, { "columns", &columns }, { "chequers", &chequers }
    };

    for (const auto& c : { contexts[0], contexts[1], contexts[2], contexts[3] })
    {
        std::array<CachedPathFill, 3> caches;
        const auto whole = paint (c, &caches);

        for (const auto& [name, list] : clips)
        {
            SCOPED_TRACE (juce::String (c.name) + ", " + name);

            // What the repaint should show: the whole paint inside the clip, the backdrop outside.
            const auto inside = paint (c, nullptr, list, true);
            juce::Image expected (juce::Image::ARGB, whole.getWidth(), whole.getHeight(), false);
            expected.clear (expected.getBounds(), juce::Colour (0xff2a2b30));

            for (int y = 0; y < expected.getHeight(); ++y)
                for (int x = 0; x < expected.getWidth(); ++x)
                    if (inside.getPixelAt (x, y) == juce::Colours::white)
                        expected.setPixelAt (x, y, whole.getPixelAt (x, y));

            // The chequerboard goes through the renderer's own clipping, a level off at most.
            const auto allowed = list == &chequers ? 1 : 0;
            EXPECT_LE (maxPixelDifference (paint (c, &caches, list), expected), allowed);
        }

        for (const auto& cache : caches)
            EXPECT_EQ (cache.getNumBuilds(), 1);
    }
}

TEST (CachedPathFill, ATableBuiltForOnePaintServesTheNextOnlyWhileNothingMoved)
{
    std::array<CachedPathFill, 3> caches;

    // Built at one scale for the whole area, then used for a partial repaint of it.
    paint (contexts[1], &caches);
    EXPECT_LE (maxPixelDifference (paint (contexts[4], &caches), paint (contexts[4], nullptr)), 1);
    EXPECT_EQ (caches[0].getNumBuilds(), 1);

    // Another scale needs a table of its own.
    EXPECT_EQ (maxPixelDifference (paint (contexts[2], &caches), paint (contexts[2], nullptr)), 0);
    EXPECT_EQ (caches[0].getNumBuilds(), 2);
    EXPECT_EQ (maxPixelDifference (paint (contexts[3], &caches), paint (contexts[3], nullptr)), 0);
    EXPECT_EQ (caches[0].getNumBuilds(), 3);

    // A move by whole pixels, as from one repaint of a window to the next, takes the same table.
    const Context further { "scale 1.25, moved further", 1.25f, { 12, 5 }, {} };
    EXPECT_LE (maxPixelDifference (paint (further, &caches), paint (further, nullptr)), 1);
    EXPECT_EQ (caches[0].getNumBuilds(), 3);

    // A changed path is built again, and drawn as it now is.
    juce::Image image (juce::Image::ARGB, width, height, true), expected (juce::Image::ARGB, width, height, true);
    auto moved = box();
    moved.applyTransform (juce::AffineTransform::translation (10.5f, 30.25f));
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::orange);
        caches[2].fill (g, box(), { width, height });
        g.fillAll (juce::Colours::black);
        caches[2].fill (g, moved, { width, height });
    }
    {
        juce::Graphics g (expected);
        g.fillAll (juce::Colours::black);
        g.setColour (juce::Colours::orange);
        g.fillPath (moved);
    }
    EXPECT_EQ (maxPixelDifference (image, expected), 0);
    EXPECT_EQ (caches[2].getNumBuilds(), 5);

    // An empty path or one outside the clip draws nothing.
    juce::Image untouched (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (untouched);
        g.setColour (juce::Colours::orange);
        CachedPathFill empty;
        empty.fill (g, {}, { width, height });
        moved.applyTransform (juce::AffineTransform::translation (1000.0f, 0.0f));
        empty.fill (g, moved, { width, height });
        EXPECT_EQ (empty.getNumBuilds(), 0);
    }
    EXPECT_EQ (maxPixelDifference (untouched, juce::Image (juce::Image::ARGB, width, height, true)), 0);
}
