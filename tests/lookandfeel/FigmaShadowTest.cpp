/*
 * Checks FigmaShadow's outer and inner path shadows by drawing into blank images and comparing the
 * result with pictures drawn directly, either by per-pixel expectations or by the largest pixel
 * difference. The constructor's arguments are used here as colour, x and y offset, blur, then
 * spread. Cases cover plain offsets, spread, blur reach, empty or off-clip shadows, and whether
 * the Graphics clip is restored afterwards.
 */
#include "ImageCompare.h"

#include <lookandfeel/FigmaShadow.h>

#include <gtest/gtest.h>

namespace
{
using solvanor::test::blankImage;
using solvanor::test::maxPixelDifference;

// Fully opaque, so unblurred shadow pixels can be compared with the colour itself.
const juce::Colour shadowColour { 0xffd02040 };

juce::Path roundedBox()
{
    juce::Path p;
    // Fractional coordinates give anti-aliased edges, which is why the comparison allows a
    // difference of 1.
    p.addRoundedRectangle (20.3f, 25.6f, 41.0f, 27.5f, 6.0f);
    return p;
}

TEST (FigmaShadows, OuterWithoutBlurOrSpreadIsTheSilhouetteMovedByTheOffset)
{
    for (auto offset : { juce::Point<int> (0, 0), juce::Point<int> (5, 7), juce::Point<int> (-9, 3) })
    {
        SCOPED_TRACE (offset.toString());

        auto shadowed = blankImage (100, 90);
        {
            juce::Graphics g (shadowed);
            // With no blur or spread, the shadow should match fillPath moved by the offset,
            // including the negative offset (-9, 3).
            FigmaShadow { shadowColour, offset.x, offset.y, 0, 0 }.drawOuterShadowForPath (g, roundedBox(), false);
        }

        auto expected = blankImage (100, 90);
        {
            juce::Graphics g (expected);
            g.setColour (shadowColour);
            g.fillPath (roundedBox(), juce::AffineTransform::translation (offset.toFloat()));
        }

        EXPECT_LE (maxPixelDifference (shadowed, expected), 1);
    }
}

TEST (FigmaShadows, InnerWithoutBlurOrSpreadColoursThePathOutsideItsMovedCopy)
{
    juce::Path box;
    // The rectangle is whole-pixel, so every pixel is fully in or out and can be checked exactly.
    box.addRectangle (20.0f, 20.0f, 40.0f, 30.0f);

    auto shadowed = blankImage (90, 80);
    {
        juce::Graphics g (shadowed);
        FigmaShadow { shadowColour, 4, 6, 0, 0 }.drawInnerShadowForPath (g, box);
    }

    const juce::Rectangle<int> inside (20, 20, 40, 30);
    const auto moved = inside.translated (4, 6);

    for (int y = 0; y < 80; ++y)
    {
        for (int x = 0; x < 90; ++x)
        {
            // A pixel is coloured inside the box but outside the copy moved to (24, 26, 40, 30).
            // For example, (22, 40) is coloured, while (30, 30) falls in the moved copy and stays
            // clear.
            const bool coloured = inside.contains (x, y) && ! moved.contains (x, y);
            ASSERT_EQ (shadowed.getPixelAt (x, y), coloured ? shadowColour : juce::Colour()) << x << ", " << y;
        }
    }
}

TEST (FigmaShadows, OuterSpreadGrowsTheShapeByTheSpread)
{
    juce::Path box;
    box.addRectangle (30.0f, 30.0f, 20.0f, 10.0f);

    auto shadowed = blankImage (80, 70);
    {
        juce::Graphics g (shadowed);
        FigmaShadow { shadowColour, 2, 1, 0, 3 }.drawOuterShadowForPath (g, box, false);
    }

    // expanded (3) gives (27, 27, 26, 16), and the offset moves it to (29, 28, 26, 16); whole
    // pixels allow exact alphas of 255 or 0.
    const auto grown = juce::Rectangle<int> (30, 30, 20, 10).expanded (3).translated (2, 1);

    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ (shadowed.getPixelAt (x, y).getAlpha(), grown.contains (x, y) ? 255 : 0) << x << ", " << y;
}

TEST (FigmaShadows, InnerSpreadOfOneLooksLikeSpreadZero)
{
    auto draw = [] (int spread) {
        auto image = blankImage (100, 90);
        juce::Graphics g (image);
        FigmaShadow { juce::Colours::white, 0, 2, 5, spread }.drawInnerShadowForPath (g, roundedBox());
        return image;
    };

    // Spread 1 must draw exactly like spread 0, while spread 3 must differ somewhere.
    EXPECT_EQ (maxPixelDifference (draw (1), draw (0)), 0);
    EXPECT_GT (maxPixelDifference (draw (3), draw (0)), 0);
}

TEST (FigmaShadows, BlurSoftensTheEdgeAndStaysInsideTheExpandedBox)
{
    auto image = blankImage (120, 100);
    {
        juce::Graphics g (image);
        FigmaShadow { juce::Colours::black, 0, 0, 8, 0 }.drawOuterShadowForPath (g, roundedBox(), false);
    }

    // Centre still dark, the edge half-covered, nothing beyond blur + spread + 1 of the box.
    EXPECT_GT (image.getPixelAt (40, 40).getAlpha(), 240);
    // x = 20 lies just left of the box's edge at 20.3, so blur leaves it partly covered.
    const auto edge = image.getPixelAt (20, 40).getAlpha();
    EXPECT_GT (edge, 60);
    EXPECT_LT (edge, 200);

    // The box's whole-pixel bounds grown by 9 (blur 8 plus 1) bound everything the shadow may
    // touch.
    const auto reach = juce::Rectangle<int> (20, 25, 42, 29).expanded (9);
    for (int y = 0; y < 100; ++y)
    {
        for (int x = 0; x < 120; ++x)
        {
            if (! reach.contains (x, y))
            {
                ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
            }
        }
    }
}

TEST (FigmaShadows, NothingIsDrawnWhenTheShadowLiesOutsideTheClipOrIsTooSmall)
{
    auto image = blankImage (60, 60);
    juce::Graphics g (image);

    // An offset of 300 puts the shadow entirely outside the 60-pixel image.
    FigmaShadow { juce::Colours::black, 300, 0, 4, 2 }.drawOuterShadowForPath (g, roundedBox(), false);

    juce::Path tiny;
    tiny.addRectangle (10.0f, 10.0f, 0.0f, 0.0f);
    // A zero-size path with negative blur and spread must draw nothing, for both outer and inner
    // shadows.
    FigmaShadow { juce::Colours::black, 0, 0, -1, -1 }.drawOuterShadowForPath (g, tiny, false);
    FigmaShadow { juce::Colours::black, 0, 0, -1, -1 }.drawInnerShadowForPath (g, tiny);

    EXPECT_EQ (maxPixelDifference (image, blankImage (60, 60)), 0);
}

TEST (FigmaShadows, LeaveTheClipAsTheyFoundIt)
{
    auto image = blankImage (100, 90);
    juce::Graphics g (image);
    g.reduceClipRegion (5, 5, 70, 60);
    // The clip bounds are compared after each draw to show that each call restores the clip.
    const auto before = g.getClipBounds();

    FigmaShadow { juce::Colours::black, 3, 3, 6, 2 }.drawOuterShadowForPath (g, roundedBox(), false);
    EXPECT_EQ (g.getClipBounds(), before);

    FigmaShadow { juce::Colours::black, 3, 3, 6, 2 }.drawInnerShadowForPath (g, roundedBox());
    EXPECT_EQ (g.getClipBounds(), before);
}
} // namespace
