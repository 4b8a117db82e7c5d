#include "ImageCompare.h"

#include <lookandfeel/LeftToRightPathFill.h>

#include <gtest/gtest.h>

namespace
{
using solvanor::test::maxPixelDifference;

constexpr int areaWidth = 400, areaHeight = 200;

// A spectrum as the analyser draws it: one point per column from a column left of the area to
// one right of it, jagged where a tone and its skirts sit, then closed far below.
juce::Path jaggedSpectrum (int seed, float tilt = 0.0f)
{
    juce::Path p;
    juce::Random random (seed);
    p.startNewSubPath (-1.0f, 150.0f);

    for (int x = 0; x <= areaWidth + 1; ++x)
    {
        const auto peak = 120.0f * std::exp (-std::pow (((float) x - 170.0f) / 12.0f, 2.0f));
        p.lineTo ((float) x, 160.0f - peak - 25.0f * random.nextFloat() + tilt * (float) x);
    }

    const auto end = p.getCurrentPosition();
    p.lineTo (end.x + 1.0f, end.y);
    p.lineTo (end.x, 2.1f * 420.0f);
    p.lineTo (-1.0f, 2.1f * 420.0f);
    p.closeSubPath();
    return p;
}

struct FillContext
{
    const char* name;
    float scale;
    juce::Point<int> origin;
};

const FillContext fillContexts[] = { { "scale 1", 1.0f, {} }, { "scale 1.25", 1.25f, { 3, 2 } }, { "scale 2", 2.0f, {} } };

// A curve's fill and its two strokes, as the analyser paints them.
void paintCurve (juce::Graphics& g, std::array<LeftToRightPathFill, 3>& fills, const juce::Path& curve)
{
    const juce::Rectangle<int> area (areaWidth, areaHeight);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x80446688), 0.0f, 0.0f, juce::Colour (0x20446688), 0.0f, (float) areaHeight, false));
    fills[0].fill (g, curve, area);
    g.setColour (juce::Colour (0xc0d0d0e0));
    fills[1].stroke (g, curve, juce::PathStrokeType (0.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt), area);
    g.setColour (juce::Colour (0xffe08040));
    fills[2].stroke (g, curve, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt), area);
}

// Paints a curve with the clip given in the area's own coordinates (none: the whole area).
juce::Image paint (const FillContext& c, std::array<LeftToRightPathFill, 3>& fills, const juce::Path& curve,
                   const juce::RectangleList<int>* clip, bool onlyTheClip = false)
{
    juce::Image image (juce::Image::ARGB, (int) std::ceil (areaWidth * c.scale) + 10, (int) std::ceil (areaHeight * c.scale) + 10, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff202126));
    g.setOrigin (c.origin);
    g.addTransform (juce::AffineTransform::scale (c.scale));

    const juce::Rectangle<int> area (areaWidth, areaHeight);
    g.reduceClipRegion (area);

    if (clip != nullptr)
        g.reduceClipRegion (*clip);

    if (onlyTheClip)
    {
        g.fillAll (juce::Colours::white);
        return image;
    }

    paintCurve (g, fills, curve);
    return image;
}

// The whole paint inside the clip, the backdrop outside.
juce::Image wholeInside (const FillContext& c, const juce::Path& curve, const juce::RectangleList<int>& clip)
{
    std::array<LeftToRightPathFill, 3> fills;
    const auto whole = paint (c, fills, curve, nullptr);
    const auto inside = paint (c, fills, curve, &clip, true);
    juce::Image expected (juce::Image::ARGB, whole.getWidth(), whole.getHeight(), false);
    expected.clear (expected.getBounds(), juce::Colour (0xff202126));

    for (int y = 0; y < expected.getHeight(); ++y)
        for (int x = 0; x < expected.getWidth(); ++x)
            if (inside.getPixelAt (x, y) == juce::Colours::white)
                expected.setPixelAt (x, y, whole.getPixelAt (x, y));

    return expected;
}
} // namespace

TEST (LeftToRightPathFill, ARepaintOfSomeBandsShowsThereWhatAWholePaintShows)
{
    // Bands as the analyser repaints them: around the tone, at both ends of the area, one pixel
    // wide, two that touch, and one that covers only part of the height.
    juce::RectangleList<int> bands;
    bands.addWithoutMerging ({ 0, 0, 9, areaHeight });
    bands.addWithoutMerging ({ 40, 0, 1, areaHeight });
    bands.addWithoutMerging ({ 150, 0, 20, areaHeight });
    bands.addWithoutMerging ({ 170, 0, 14, areaHeight });
    bands.addWithoutMerging ({ 230, 30, 17, 90 });
    bands.addWithoutMerging ({ areaWidth - 12, 0, 12, areaHeight });

    for (const auto& c : fillContexts)
    {
        for (const auto tilt : { 0.0f, -0.15f })
        {
            SCOPED_TRACE (juce::String (c.name) + ", tilt " + juce::String (tilt));
            std::array<LeftToRightPathFill, 3> fills;

            // A first curve painted whole, then a new one repainted in bands, twice (the parts are
            // kept for the second), then another new one.
            paint (c, fills, jaggedSpectrum (1, tilt), nullptr);

            for (const auto seed : { 2, 2, 3 })
            {
                const auto curve = jaggedSpectrum (seed, tilt);
                EXPECT_EQ (maxPixelDifference (paint (c, fills, curve, &bands), wholeInside (c, curve, bands)), 0) << seed;
            }

            // Parts were built for each band of each of the two new curves, and for nothing else.
            for (const auto& f : fills)
                EXPECT_EQ (f.getNumPartBuilds(), 2 * bands.getNumRectangles());
        }
    }
}

TEST (LeftToRightPathFill, AWideRepaintOrAKeptCurvePaintsTheWhole)
{
    const auto& c = fillContexts[1];
    std::array<LeftToRightPathFill, 3> fills;
    const auto curve = jaggedSpectrum (5);

    // Half the width: the whole curve, exactly as painted whole.
    juce::RectangleList<int> wide ({ 50, 0, areaWidth / 2, areaHeight });
    EXPECT_EQ (maxPixelDifference (paint (c, fills, curve, &wide), wholeInside (c, curve, wide)), 0);

    // Its table is now kept: a narrow repaint of the same curve uses it.
    juce::RectangleList<int> narrow ({ 100, 0, 10, areaHeight });
    EXPECT_EQ (maxPixelDifference (paint (c, fills, curve, &narrow), wholeInside (c, curve, narrow)), 0);

    for (const auto& f : fills)
        EXPECT_EQ (f.getNumPartBuilds(), 0);
}

namespace
{
// A repaint as a window makes it: an image of just the region's bounds, its origin at the region's
// top-left, so the curve's area begins left of and above the image. bands are in the area's own
// device pixels (as a whole paint at c's origin has them).
juce::Image paintRegion (const FillContext& c, std::array<LeftToRightPathFill, 3>& fills, const juce::Path& curve,
                         const juce::RectangleList<int>& bands)
{
    const auto region = bands.getBounds();
    juce::Image image (juce::Image::ARGB, region.getWidth(), region.getHeight(), true);
    juce::RectangleList<int> clip (bands);
    clip.offsetAll (-region.getX(), -region.getY());

    juce::LowLevelGraphicsSoftwareRenderer renderer (image, c.origin - region.getPosition(), clip);
    juce::Graphics g (renderer);
    g.addTransform (juce::AffineTransform::scale (c.scale));
    g.reduceClipRegion (juce::Rectangle<int> (areaWidth, areaHeight));
    paintCurve (g, fills, curve);
    return image;
}

// The largest difference between a region's pixels inside its bands and the same pixels of a
// whole paint (on a transparent backdrop, as the region's image starts).
int regionDifference (const FillContext& c, const juce::Image& region, const juce::Path& curve, const juce::RectangleList<int>& bands)
{
    std::array<LeftToRightPathFill, 3> fills;
    juce::Image whole (juce::Image::ARGB, (int) std::ceil (areaWidth * c.scale) + 10, (int) std::ceil (areaHeight * c.scale) + 10, true);
    {
        juce::LowLevelGraphicsSoftwareRenderer renderer (whole, c.origin, juce::RectangleList<int> (whole.getBounds()));
        juce::Graphics g (renderer);
        g.addTransform (juce::AffineTransform::scale (c.scale));
        g.reduceClipRegion (juce::Rectangle<int> (areaWidth, areaHeight));
        paintCurve (g, fills, curve);
    }

    const auto origin = bands.getBounds().getPosition();
    int worst = 0;

    for (const auto& r : bands)
    {
        for (int y = r.getY(); y < r.getBottom(); ++y)
        {
            for (int x = r.getX(); x < r.getRight(); ++x)
            {
                const auto a = region.getPixelAt (x - origin.x, y - origin.y).getPixelARGB();
                const auto b = whole.getPixelAt (x, y).getPixelARGB();
                worst = juce::jmax (worst, std::abs ((int) a.getAlpha() - (int) b.getAlpha()), std::abs ((int) a.getRed() - (int) b.getRed()),
                                    juce::jmax (std::abs ((int) a.getGreen() - (int) b.getGreen()), std::abs ((int) a.getBlue() - (int) b.getBlue())));
            }
        }
    }

    return worst;
}
} // namespace

TEST (LeftToRightPathFill, ARepaintOfAWindowsRegionShowsWhatAWholePaintShows)
{
    // A window repaints into an image of the region's bounds: the curve's area then begins left of
    // it, and a part's margin column, or a kept table, lies at negative pixels.
    juce::RectangleList<int> bands;
    bands.addWithoutMerging ({ 137, 4, 12, 180 });
    bands.addWithoutMerging ({ 190, 0, 30, 200 });
    bands.addWithoutMerging ({ 301, 10, 7, 150 });

    for (const auto& c : fillContexts)
    {
        SCOPED_TRACE (c.name);
        std::array<LeftToRightPathFill, 3> fills;

        // new curves repainted in parts, then one kept whole and repainted in bands
        for (const auto seed : { 1, 2 })
        {
            const auto curve = jaggedSpectrum (seed);
            EXPECT_EQ (regionDifference (c, paintRegion (c, fills, curve, bands), curve, bands), 0) << seed;
        }

        const auto curve = jaggedSpectrum (3);
        juce::RectangleList<int> wide ({ 0, 0, (int) (areaWidth * c.scale), (int) (areaHeight * c.scale) });
        paintRegion (c, fills, curve, wide);
        EXPECT_EQ (regionDifference (c, paintRegion (c, fills, curve, bands), curve, bands), 0);
    }
}
