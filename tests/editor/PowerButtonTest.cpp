/*
 * Tests HeaderPowerButton's drawing: geometryFor's diameters and rim position for several image
 * sizes, the off, on and down images from renderImages, and how buttons share those images through
 * juce::ImageCache. The images are rendered at twice the button's size, 116 pixels for the
 * 58-pixel header button, and painted at half scale. The cache tests check that the first layout
 * fills the cache under the ImageCacheKeys hash codes and that later buttons reuse those images
 * whatever their size. paintButton picks the down image whenever the button is pressed, and
 * otherwise the image for its toggle state.
 */
#include "editor/HeaderPowerButton.h"
#include "lookandfeel/ImageCacheKeys.h"
#include "support/MessageFixture.h"

#include <gtest/gtest.h>

namespace
{
using PowerButtonImages = solvanor::test::MessageFixture;

TEST (PowerButtonGeometry, DiametersKeepEvenDifferencesAndTheRimRoundsHalfAway)
{
    struct Case
    {
        int size, d, d1, d2, d3, d4;
        float rim;
    };
    // 116 is the header's button (58 high): its rim sits at 24.5, which goes away from zero to 25.
    const Case cases[] = {
        { 116, 104, 101, 83, 67, 33, 25.0f },
        { 92, 82, 80, 66, 54, 26, 19.0f },
        { 144, 128, 124, 102, 84, 40, 30.0f },
        { 60, 54, 52, 42, 34, 16, 13.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        const auto geo = HeaderPowerButton::geometryFor (c.size);
        EXPECT_EQ (geo.d, c.d);
        EXPECT_EQ (geo.d1, c.d1);
        EXPECT_EQ (geo.d2, c.d2);
        EXPECT_EQ (geo.d3, c.d3);
        EXPECT_EQ (geo.d4, c.d4);
        EXPECT_FLOAT_EQ (geo.rimPosition, c.rim);
    }
}

TEST_F (PowerButtonImages, LampIsDarkWhenOffAndRedWhenOnOrPressedCornersTransparent)
{
    const auto images = HeaderPowerButton::renderImages (116);
    // 58 is the centre of a 116-pixel image.
    const int c = 58;

    for (const auto* image : { &images.off, &images.on, &images.down })
    {
        ASSERT_EQ (image->getWidth(), 116);
        ASSERT_EQ (image->getHeight(), 116);
        for (auto corner : { juce::Point<int> { 0, 0 }, { 115, 0 }, { 0, 115 }, { 115, 115 } })
            EXPECT_EQ (image->getPixelAt (corner.x, corner.y).getAlpha(), 0);
    }

    // Off, the centre is an opaque grey near 0x35, with equal red, green and blue.
    const auto off = images.off.getPixelAt (c, c);
    EXPECT_EQ (off.getAlpha(), 255);
    EXPECT_NEAR (off.getRed(), 0x35, 6);
    EXPECT_EQ (off.getRed(), off.getGreen());
    EXPECT_EQ (off.getGreen(), off.getBlue());

    const auto on = images.on.getPixelAt (c, c);
    const auto down = images.down.getPixelAt (c, c);
    for (const auto& lit : { on, down })
    {
        EXPECT_EQ (lit.getAlpha(), 255);
        EXPECT_GT (lit.getRed(), 0xb0);
        EXPECT_LT (lit.getGreen(), 0x40);
        EXPECT_LT (lit.getBlue(), 0x40);
    }

    // The shade darkens the cap's edge, the pressed image the most.
    const int edge = c - 32;
    EXPECT_LT (images.down.getPixelAt (c, edge).getBrightness(), images.on.getPixelAt (c, edge).getBrightness());
    EXPECT_LT (images.on.getPixelAt (c, edge).getBrightness(), images.off.getPixelAt (c, edge).getBrightness());
}

TEST_F (PowerButtonImages, FirstLayoutCachesTheImagesAndLaterButtonsOfAnySizeReuseThem)
{
    // Nothing else in this executable holds the images, so this drops any earlier render.
    juce::ImageCache::releaseUnusedImages();
    ASSERT_FALSE (juce::ImageCache::getFromHashCode (ImageCacheKeys::powerOff).isValid());

    HeaderPowerButton first;
    // A 58-pixel button renders 116-pixel images, twice its size.
    first.setBounds (0, 0, 58, 58);
    const auto cachedOff = juce::ImageCache::getFromHashCode (ImageCacheKeys::powerOff);
    ASSERT_TRUE (cachedOff.isValid());
    EXPECT_EQ (cachedOff.getWidth(), 116);
    EXPECT_TRUE (juce::ImageCache::getFromHashCode (ImageCacheKeys::powerOn).isValid());
    EXPECT_TRUE (juce::ImageCache::getFromHashCode (ImageCacheKeys::powerDown).isValid());

    HeaderPowerButton second;
    // A 30-pixel button reuses the cached 116-pixel images instead of rendering its own.
    second.setBounds (0, 0, 30, 30);
    EXPECT_EQ (juce::ImageCache::getFromHashCode (ImageCacheKeys::powerOff).getWidth(), 116);

    // Drawn at half scale: the 116-pixel image covers 58 pixels, whatever the button's size.
    juce::Image canvas (juce::Image::ARGB, 80, 80, true);
    {
        juce::Graphics g (canvas);
        second.paintButton (g, false, false);
    }
    // (29, 29) lies inside the 58-pixel area that the image covers, and (70, 70) lies outside it.
    EXPECT_GT (canvas.getPixelAt (29, 29).getAlpha(), 0);
    EXPECT_EQ (canvas.getPixelAt (70, 70).getAlpha(), 0);
}

TEST_F (PowerButtonImages, PaintsTheDownImageWhilePressedWhateverTheState)
{
    HeaderPowerButton button;
    button.setBounds (0, 0, 58, 58);
    const auto images = HeaderPowerButton::renderImages (116);

    const auto paintCentre = [&button] (bool down)
    {
        juce::Image canvas (juce::Image::ARGB, 58, 58, true);
        juce::Graphics g (canvas);
        button.paintButton (g, false, down);
        return canvas.getPixelAt (29, 29);
    };

    // dontSendNotification changes only the state that paintButton reads, and fires no click
    // callbacks.
    button.setToggleState (false, juce::dontSendNotification);
    const auto offIdle = paintCentre (false);
    const auto offDown = paintCentre (true);
    button.setToggleState (true, juce::dontSendNotification);
    const auto onIdle = paintCentre (false);
    const auto onDown = paintCentre (true);

    EXPECT_LT (offIdle.getRed(), 0x60);
    EXPECT_GT (onIdle.getRed(), 0xb0);
    // Pressed output is the same pixel in both toggle states, because the down image is used
    // either way.
    EXPECT_EQ (offDown, onDown);
    EXPECT_GT (offDown.getRed(), 0xb0);
}
} // namespace
