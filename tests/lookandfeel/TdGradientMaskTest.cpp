/*
 * Tests TdGradientMaskComponent, which paints colour fades along the edges of its bounds. The
 * EdgeFadeMask fixture turns on 15-px fades on all four edges. Top and left fade from the edge
 * colour to transparent, and bottom and right fade from transparent to the edge colour. Tests
 * change mask fields first and then call render(), which sizes the component to 1038 × 379 and
 * paints it into a blank image. Pixel reads then check opacity and colour near each edge.
 */
#include "ImageCompare.h"

#include <lookandfeel/TdGradientMaskComponent.h>

#include <support/MessageFixture.h>

namespace
{
const juce::Colour edgeColour { 0xff181419 };

class EdgeFadeMask : public solvanor::test::MessageFixture
{
protected:
    EdgeFadeMask()
    {
        auto& m = component.mask;
        m.topFade = m.bottomFade = m.leftFade = m.rightFade = 15;
        // The gradients are given over 0 to 1 only. The fade lengths decide where they land, as
        // the first test shows with full clearance 15 px in.
        m.topGradient = juce::ColourGradient (edgeColour, 0, 0, juce::Colours::transparentBlack, 0, 1, false);
        m.leftGradient = m.topGradient;
        // Bottom and right run the other way, so in each case the opaque end lies at the outer
        // edge.
        m.bottomGradient = juce::ColourGradient (juce::Colours::transparentBlack, 0, 0, edgeColour, 0, 1, false);
        m.rightGradient = m.bottomGradient;
    }

    juce::Image render()
    {
        // Sizing happens here and not in the constructor, so tests can change the mask before
        // painting.
        component.setBounds (0, 0, 1038, 379);
        auto image = solvanor::test::blankImage (1038, 379);
        juce::Graphics g (image);
        component.paintEntireComponent (g, false);
        return image;
    }

    static int alpha (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getAlpha(); }

    // The outermost pixel's centre lies half a pixel into the fade.
    static void expectEdge (const juce::Image& image, int x, int y)
    {
        const auto c = image.getPixelAt (x, y);
        EXPECT_GE (c.getAlpha(), 235) << x << ", " << y;
        EXPECT_NEAR (c.getRed(), edgeColour.getRed(), 1) << x << ", " << y;
        EXPECT_NEAR (c.getBlue(), edgeColour.getBlue(), 1) << x << ", " << y;
    }

    TdGradientMaskComponent component;
};

TEST_F (EdgeFadeMask, FadesEachEdgeFromOpaqueToClearOverItsLength)
{
    const auto image = render();

    expectEdge (image, 500, 0);
    expectEdge (image, 0, 200);
    expectEdge (image, 500, 378);
    expectEdge (image, 1037, 200);

    // The last row is 378, so 15 px in from the bottom is 363 = 379 − 16. Likewise 1037 − 15 on
    // the right.
    EXPECT_EQ (alpha (image, 500, 15), 0);
    EXPECT_EQ (alpha (image, 15, 200), 0);
    EXPECT_EQ (alpha (image, 500, 379 - 16), 0);
    EXPECT_EQ (alpha (image, 1037 - 15, 200), 0);
    EXPECT_EQ (alpha (image, 500, 200), 0);

    // Half way along a fade, about half opaque, and falling towards the inside.
    EXPECT_NEAR (alpha (image, 500, 7), 128, 20);
    EXPECT_GT (alpha (image, 500, 3), alpha (image, 500, 10));
    EXPECT_GT (alpha (image, 1035, 200), alpha (image, 1027, 200));
}

TEST_F (EdgeFadeMask, MarginIsASolidBandBeforeTheFade)
{
    component.mask.topMargin = 10;
    component.mask.topFade = 20;
    // With margin 10 and fade 20, rows 0 to 9 are solid, row 20 is half way and row 30 is clear.
    const auto image = render();

    for (int y = 0; y < 10; ++y)
        EXPECT_EQ (image.getPixelAt (500, y), edgeColour) << y;

    EXPECT_GT (alpha (image, 500, 12), 200);
    EXPECT_NEAR (alpha (image, 500, 20), 128, 20);
    EXPECT_EQ (alpha (image, 500, 30), 0);
}

TEST_F (EdgeFadeMask, MissingGradientColoursAreTransparentBlack)
{
    // The top gradient keeps only its start colour. The checks below show a transparent black end
    // being added, and the left gradient, left with no colours at all, paints nothing.
    component.mask.topGradient = {};
    component.mask.topGradient.addColour (0.0, edgeColour);
    component.mask.leftGradient = {};
    component.mask.leftEnabled = component.mask.rightEnabled = component.mask.bottomEnabled = false;
    const auto image = render();

    expectEdge (image, 500, 0);
    EXPECT_EQ (alpha (image, 500, 15), 0);
    EXPECT_EQ (component.mask.topGradient.getColour (1), juce::Colour());
    EXPECT_EQ (component.mask.topGradient.getNumColours(), 2);

    // The left gradient has no colour: nothing visible at the left edge.
    EXPECT_EQ (alpha (image, 0, 200), 0);
}

TEST_F (EdgeFadeMask, DisabledEdgesPaintNothing)
{
    component.mask.topEnabled = false;
    // The right margin is set on a disabled edge, so neither the margin band nor the fade may
    // appear.
    component.mask.rightMargin = 5;
    component.mask.rightEnabled = false;
    const auto image = render();

    EXPECT_EQ (alpha (image, 500, 0), 0);
    EXPECT_EQ (alpha (image, 1037, 200), 0);
    expectEdge (image, 0, 200);
}

TEST_F (EdgeFadeMask, LetsMouseClicksThrough)
{
    // Both flags start true, so the test fails unless the component sets each one to false.
    bool self = true, children = true;
    component.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}
} // namespace
