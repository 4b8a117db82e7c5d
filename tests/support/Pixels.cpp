/*
 * Pixel helpers for view tests. render snapshots a component; colourAt and pixelNear read single
 * pixels, with a guard for points outside the image. countPixelsNear and isTransparent scan a
 * whole image or a rectangle, and writePng saves a picture to look at. Every colour comparison
 * goes through coloursNear, which takes the worst of the four channel differences.
 */
#include "Pixels.h"

#include <cstdlib>

namespace solvanor::test
{
juce::Image render (juce::Component& component, float scale)
{
    // The snapshot covers the local bounds at the given scale, so a 20 by 10 component at scale 2
    // gives a 40 by 20 image.
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

juce::Colour colourAt (const juce::Image& image, int x, int y)
{
    // An invalid image or a point outside it gives transparent black instead of reading out of
    // range.
    if (! image.isValid() || ! image.getBounds().contains (x, y))
        return juce::Colours::transparentBlack;

    return image.getPixelAt (x, y);
}

::testing::AssertionResult coloursNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    const auto diff = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b); };
    // Takes the worst of the four channels: 0xff102030 against 0xff122030 differs only in red, by
    // 2, so it passes a tolerance of 2.
    const auto worst = juce::jmax (juce::jmax (diff (actual.getAlpha(), expected.getAlpha()), diff (actual.getRed(), expected.getRed())),
                                   juce::jmax (diff (actual.getGreen(), expected.getGreen()), diff (actual.getBlue(), expected.getBlue())));

    if (worst <= tolerance)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "colour " << actual.toDisplayString (true) << " is not within " << tolerance
                                         << " of " << expected.toDisplayString (true) << " (off by " << worst << ")";
}

::testing::AssertionResult pixelNear (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance)
{
    auto r = coloursNear (colourAt (image, x, y), expected, tolerance);

    // The position is appended only to a failure message.
    if (! r)
        r << " at " << x << "," << y;

    return r;
}

int countPixelsNear (const juce::Image& image, juce::Colour colour, int tolerance)
{
    int n = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (coloursNear (image.getPixelAt (x, y), colour, tolerance))
                ++n;

    return n;
}

bool isTransparent (const juce::Image& image, juce::Rectangle<int> area)
{
    // Reads go through colourAt, so any part of the area that lies outside the image counts as
    // transparent.
    for (auto y = area.getY(); y < area.getBottom(); ++y)
        for (auto x = area.getX(); x < area.getRight(); ++x)
            if (colourAt (image, x, y).getAlpha() != 0)
                return false;

    return true;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    // JUCE's FileOutputStream appends to an existing file, so the old file is deleted first to
    // avoid stacking a new PNG after the old bytes.
    file.deleteFile();
    juce::FileOutputStream out (file);

    if (! out.openedOk())
        return false;

    juce::PNGImageFormat png;
    return png.writeImageToStream (image, out);
}
} // namespace solvanor::test
