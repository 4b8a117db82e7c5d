/*
 * Tests SveLafHelpers::fillConicalGradient and getFilterIcon. conical() draws a black-to-white
 * gradient into a blank square image through a fresh Graphics, and grey() reads a pixel's red
 * channel. The ConicalGradient tests cover how angle maps to colour, where the disc sits, the ring
 * thickness, how offsets wrap, and the clip left behind. The FilterIcons tests check which types
 * share a drawing, which types give an empty path, and the geometry of mirrored, turned and
 * stroked icons.
 */
#include "ImageCompare.h"

#include <lookandfeel/SveLafHelpers.h>

#include <support/MessageFixture.h>

namespace
{
using solvanor::test::blankImage;
using solvanor::test::maxPixelDifference;

using ConicalGradient = solvanor::test::MessageFixture;

// Black at the start and white at the end. The first test shows the helper spreading these colours
// once around the circle.
const juce::ColourGradient blackToWhite (juce::Colours::black, 100.0f, 0.0f, juce::Colours::white, 0.0f, 0.0f, false);

// area is the side of the square image, size the diameter of the disc centred in it, and ring the
// thickness of the painted outer band. A ring of 0 paints the full disc.
juce::Image conical (float size, float area, float ring, float offsetX = 0.0f, float offsetY = 0.0f)
{
    auto image = blankImage ((int) area, (int) area);
    juce::Graphics g (image);
    SveLafHelpers::fillConicalGradient (&g, blackToWhite, size, area, offsetX, offsetY, ring);
    return image;
}

// The gradient runs from black to white, so red alone gives the grey level.
int grey (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getRed();
}

TEST_F (ConicalGradient, ColoursRunClockwiseFromTheLeft)
{
    // With size equal to area, the disc touches all four sides.
    const auto image = conical (100.0f, 100.0f, 0.0f);

    EXPECT_LE (grey (image, 2, 49), 3);        // just above the centre line, left: the start
    EXPECT_GE (grey (image, 2, 50), 250);      // just below it: the end
    EXPECT_NEAR (grey (image, 50, 2), 64, 3);  // top: a quarter
    EXPECT_NEAR (grey (image, 97, 50), 128, 3); // right: half
    EXPECT_NEAR (grey (image, 50, 97), 191, 3); // bottom: three quarters

    // The corner (2, 2) is about 67 px from the centre, outside the 50-px radius.
    EXPECT_EQ (image.getPixelAt (50, 50).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0); // outside the disc
}

TEST_F (ConicalGradient, DiscIsCentredInItsArea)
{
    const auto image = conical (80.0f, 100.0f, 0.0f);

    // An 80-px disc in a 100-px area spans 10 to 90. Row 12 is inside and row 8 outside, and the
    // same holds for the columns.
    EXPECT_EQ (image.getPixelAt (50, 12).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (50, 8).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (12, 50).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (92, 50).getAlpha(), 0);
    // Shrinking the disc does not move the colours: its top is still a quarter of the way round.
    EXPECT_NEAR (grey (image, 50, 12), 64, 3);
}

TEST_F (ConicalGradient, RingThicknessPaintsOnlyTheOuterRingWhenInRange)
{
    // A ring of 10 on a 50-px radius paints rows 0 to 10 at the top and leaves the centre clear.
    const auto ring = conical (100.0f, 100.0f, 10.0f);
    EXPECT_EQ (ring.getPixelAt (50, 5).getAlpha(), 255);
    EXPECT_EQ (ring.getPixelAt (50, 12).getAlpha(), 0);
    EXPECT_EQ (ring.getPixelAt (50, 50).getAlpha(), 0);
    EXPECT_NEAR (grey (ring, 50, 5), 64, 3);

    const auto full = conical (100.0f, 100.0f, 0.0f);
    // A thickness equal to the radius, or one below zero, is drawn exactly as the full disc.
    EXPECT_EQ (maxPixelDifference (conical (100.0f, 100.0f, 50.0f), full), 0);
    EXPECT_EQ (maxPixelDifference (conical (100.0f, 100.0f, -3.0f), full), 0);
}

TEST_F (ConicalGradient, OffsetsOfAnySizeWrapIntoTheImage)
{
    // The offset (10, −30) must change the image; otherwise the equality checks below would pass
    // trivially.
    const auto reference = conical (100.0f, 100.0f, 0.0f, 10.0f, -30.0f);
    EXPECT_GT (maxPixelDifference (reference, conical (100.0f, 100.0f, 0.0f)), 0);

    // Each offset differs from (10, −30) by whole multiples of the 100-px area, e.g. 1010 − 10 =
    // 1000 and 970 + 30 = 1000.
    for (auto offset : { juce::Point<float> (110.0f, 70.0f), juce::Point<float> (210.0f, -130.0f),
                         juce::Point<float> (-90.0f, -230.0f), juce::Point<float> (1010.0f, 970.0f) })
    {
        SCOPED_TRACE (offset.toString());
        EXPECT_EQ (maxPixelDifference (conical (100.0f, 100.0f, 0.0f, offset.x, offset.y), reference), 0);
    }
}

TEST_F (ConicalGradient, FullDiscLeavesTheClipReducedToTheDisc)
{
    auto image = blankImage (100, 100);
    juce::Graphics g (image);
    SveLafHelpers::fillConicalGradient (&g, blackToWhite, 80.0f, 100.0f, 0.0f, 0.0f, 0.0f);
    // The full disc leaves the clip reduced, so this fill reaches only the disc and the corner
    // stays transparent.
    g.fillAll (juce::Colours::red);

    EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (50, 50), juce::Colours::red);

    auto ringImage = blankImage (100, 100);
    juce::Graphics rg (ringImage);
    // With a ring, the clip is not left reduced, so the fill reaches the corner.
    SveLafHelpers::fillConicalGradient (&rg, blackToWhite, 80.0f, 100.0f, 0.0f, 0.0f, 5.0f);
    rg.fillAll (juce::Colours::red);
    EXPECT_EQ (ringImage.getPixelAt (2, 2), juce::Colours::red);
}

TEST (FilterIcons, SharedDrawingsAndUnknownTypes)
{
    // The lambda casts any int, including −1 and 11, which lie outside the eleven named types.
    auto icon = [] (int type) { return SveLafHelpers::getFilterIcon (static_cast<FilterIconType> (type)); };

    for (int type = 0; type <= 10; ++type)
        EXPECT_FALSE (icon (type).isEmpty()) << type;

    // Types 0 and 2 share one drawing, as do 3 and 5. Types 0 and 1 differ, and types outside 0 to
    // 10 give an empty path.
    EXPECT_EQ (icon (0).toString(), icon (2).toString());
    EXPECT_EQ (icon (3).toString(), icon (5).toString());
    EXPECT_NE (icon (0).toString(), icon (1).toString());
    EXPECT_TRUE (icon (11).isEmpty());
    EXPECT_TRUE (icon (-1).isEmpty());
}

TEST (FilterIcons, MirroredAndTurnedDrawingsKeepTheirExtent)
{
    auto bounds = [] (FilterIconType t) { return SveLafHelpers::getFilterIcon (t).getBounds(); };

    // Low-pass: the gentle high-pass mirrored about its own centre line.
    const auto hpf = bounds (FilterIconType::hpf12Icon);
    const auto lpf = bounds (FilterIconType::lpfIcon);
    EXPECT_NEAR (lpf.getX(), hpf.getX(), 0.2f);
    EXPECT_NEAR (lpf.getRight(), hpf.getRight(), 0.2f);
    // The point 3 px inside the right edge at y = 17 lies inside the low-pass drawing but not the
    // high-pass one, so the drawing is mirrored and not copied.
    EXPECT_TRUE (SveLafHelpers::getFilterIcon (FilterIconType::lpfIcon).contains (hpf.getRight() - 3.0f, 17.0f));
    EXPECT_FALSE (SveLafHelpers::getFilterIcon (FilterIconType::hpf12Icon).contains (hpf.getRight() - 3.0f, 17.0f));

    // High shelf: the low shelf turned by half a turn about the origin (the stroke of the sharp
    // turn-back at its tip comes out a little different in the two directions).
    const auto low = bounds (FilterIconType::lowShelfIcon);
    const auto high = bounds (FilterIconType::highShelfIcon);
    EXPECT_NEAR (high.getX(), -low.getRight(), 1.2f);
    EXPECT_NEAR (high.getRight(), -low.getX(), 0.2f);
    EXPECT_NEAR (high.getY(), -low.getBottom(), 0.2f);
    EXPECT_NEAR (high.getBottom(), -low.getY(), 0.2f);

    // Scaled by 1.25 and stroked 2.125 wide with round caps: the gentle high-pass spans x 1.6 ...
    // 27.2 before (the bounds include the caps' curve control points).
    EXPECT_NEAR (hpf.getX(), 1.6f * 1.25f - 2.125f / 2.0f, 0.2f);
    EXPECT_NEAR (hpf.getRight(), 27.2f * 1.25f + 2.125f / 2.0f, 0.2f);
}
} // namespace
