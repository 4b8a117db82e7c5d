#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

/** Multiplier and shift of the Stack Blur algorithm, indexed by the radius: (sum * mul) >> shr
    divides a weighted sum by the kernel's total weight (radius + 1)^2, rounding down. */
extern const std::uint16_t stackblur_mul[255];
extern const std::uint8_t stackblur_shr[255];

/** Blurs a single-channel image in place with Stack Blur (a tent kernel, 2 * radius + 1 wide, made
    of running sums): every row first, then every column; beyond the ends the edge pixel repeats.
    The radius is limited to 2 ... 254. The cost per pixel does not depend on the radius.
    Any thread, on an image no other thread touches. */
void applyStackBlur (juce::Image& image, unsigned int radius);

/** The same on raw 8-bit pixels: width x height bytes, rows lineStride bytes apart. */
void applyStackBlur (std::uint8_t* pixels, int width, int height, int lineStride, unsigned int radius);
