/*
 * Checks the pixel helpers on a 20 by 10 component rendered at scales 1 and 2. Its left 10 columns
 * are painted with an opaque colour and the next 5 with a half-transparent one, while the last 5
 * are left unpainted. A second test checks the per-channel tolerance and the fallback outside the
 * image.
 */
#include "Pixels.h"

#include "MessageFixture.h"

using namespace solvanor::test;

namespace
{
class TwoColours : public juce::Component
{
public:
    TwoColours() { setSize (20, 10); }

    void paint (juce::Graphics& g) override
    {
        g.setColour (juce::Colour (0xff102030));
        g.fillRect (0, 0, 10, 10);
        g.setColour (juce::Colour (0x80ff0000));
        g.fillRect (10, 0, 5, 10);
    }
};

using PixelsTest = MessageFixture;
} // namespace

TEST_F (PixelsTest, ReadsPaintedColoursAtScale)
{
    TwoColours c;

    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto image = render (c, scale);
        const auto s = (int) scale;

        ASSERT_EQ (image.getWidth(), 20 * s);
        EXPECT_TRUE (pixelNear (image, 2 * s, 2 * s, juce::Colour (0xff102030), 0));
        // The half-transparent colour is read back unpremultiplied, so it is compared with a
        // tolerance of 2 rather than 0.
        EXPECT_TRUE (pixelNear (image, 12 * s, 2 * s, juce::Colour (0x80ff0000), 2));
        EXPECT_TRUE (isTransparent (image, { 15 * s, 0, 5 * s, 10 * s }));
        // This small rectangle straddles columns 9 and 10, both painted, so it is not transparent.
        EXPECT_FALSE (isTransparent (image, { 9 * s, 0, 2, 2 }));
        // The opaque block is 10 by 10, so 100 pixels at scale 1 and 400 at scale 2.
        EXPECT_EQ (countPixelsNear (image, juce::Colour (0xff102030), 0), 100 * s * s);
    }
}

TEST_F (PixelsTest, ComparesEachChannelWithinTheTolerance)
{
    EXPECT_TRUE (coloursNear (juce::Colour (0xff102030), juce::Colour (0xff122030), 2));
    // Blue differs by 3, one more than the tolerance.
    EXPECT_FALSE (coloursNear (juce::Colour (0xff102030), juce::Colour (0xff102033), 2));
    // Only alpha differs, by 15, and alpha counts like any other channel.
    EXPECT_FALSE (coloursNear (juce::Colour (0xf0102030), juce::Colour (0xff102030), 2));
    // The point 5,5 lies outside the 2 by 2 image.
    EXPECT_EQ (colourAt (juce::Image (juce::Image::ARGB, 2, 2, true), 5, 5), juce::Colours::transparentBlack);
}
