/*
 * Helpers for pixel tests: an image comparison that reports the single worst channel difference
 * over all pixels, and a constructor for a cleared ARGB image to paint into.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

namespace solvanor::test
{
/** The largest difference of any channel of any pixel (premultiplied values), or 256 when the
    sizes differ. */
inline int maxPixelDifference (const juce::Image& a, const juce::Image& b)
{
    // The value 256 is one above the largest possible channel difference of 255, so a size
    // mismatch fails any tolerance a test can pass.
    if (a.getBounds() != b.getBounds())
        return 256;

    int worst = 0;

    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            // `getPixelARGB` gives premultiplied values. Two transparent pixels of different
            // colour therefore compare as equal.
            const auto pa = a.getPixelAt (x, y).getPixelARGB();
            const auto pb = b.getPixelAt (x, y).getPixelARGB();

            // The fourth channel goes through a nested `jmax` because this `jmax` overload takes
            // at most three arguments.
            worst = juce::jmax (worst, std::abs ((int) pa.getAlpha() - (int) pb.getAlpha()),
                                std::abs ((int) pa.getRed() - (int) pb.getRed()),
                                juce::jmax (std::abs ((int) pa.getGreen() - (int) pb.getGreen()),
                                            std::abs ((int) pa.getBlue() - (int) pb.getBlue())));
        }
    }

    return worst;
}

inline juce::Image blankImage (int width, int height)
{
    // The trailing `true` clears the image, so every pixel starts fully transparent.
    return juce::Image (juce::Image::ARGB, width, height, true);
}
} // namespace solvanor::test
