#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace solvanor::test
{
/** Paints a component (and its children) into an ARGB image of its size times scale, as it would appear on a
    display of that scale. Works without a window. */
juce::Image render (juce::Component& component, float scale = 1.0f);

/** The colour of one pixel, unpremultiplied; transparent black outside the image. */
juce::Colour colourAt (const juce::Image& image, int x, int y);

/** Whether every channel (alpha, red, green, blue) of two colours differs by at most tolerance (0 to 255). */
::testing::AssertionResult coloursNear (juce::Colour actual, juce::Colour expected, int tolerance = 2);

/** Whether the pixel at x, y is near the expected colour. */
::testing::AssertionResult pixelNear (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 2);

/** The number of pixels of an image within tolerance of a colour. */
int countPixelsNear (const juce::Image& image, juce::Colour colour, int tolerance = 2);

/** Whether every pixel of a rectangle is fully transparent (nothing was drawn there). */
bool isTransparent (const juce::Image& image, juce::Rectangle<int> area);

/** Writes a PNG, for looking at a failing picture; false when it cannot be written. */
bool writePng (const juce::Image& image, const juce::File& file);
} // namespace solvanor::test
