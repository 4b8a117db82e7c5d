#pragma once

#include <juce_graphics/juce_graphics.h>

/** A drop shadow or inner shadow described the way design tools do, drawn for any path: the shape
    is rendered into a one-channel mask no larger than the visible shadow, blurred with
    applyStackBlur and painted in the shadow colour through the mask.

    Built by aggregate initialisation: { colour, offsetX, offsetY, blur, spread }. Message thread
    only (it draws into the caller's context). */
struct FigmaShadow
{
    juce::Colour colour;
    int offsetX = 0;
    int offsetY = 0;
    /** Blur radius in pixels; 0 or less means no blur. */
    int blur = 0;
    /** Growth of the shadow's shape in pixels. */
    int spread = 0;

    /** Draws the shadow behind the path (the caller paints the shape over it). Leaves the shadow
        colour set on the context and nothing else changed. The bool is not used. */
    void drawOuterShadowForPath (juce::Graphics& g, const juce::Path& path, bool unused = false) const;

    /** Draws the shadow inside the path, clipped to it. Leaves the context as it found it. */
    void drawInnerShadowForPath (juce::Graphics& g, const juce::Path& path) const;
};
