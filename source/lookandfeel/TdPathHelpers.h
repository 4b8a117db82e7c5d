#pragma once

#include <juce_graphics/juce_graphics.h>

/** Text as shapes, so it can be filled, stroked or cached like any path. Message thread only. */
namespace td_path_helpers
{
/** Lays the text out on one line in the box (x, y, width, height) with the justification, never
    wrapping, squeezing it no more than the framework's default allows, and appends the glyph
    outlines to path, after what it already holds. */
void addTextToPath (juce::Path& path, const juce::Font& font, const juce::String& text,
                    float x, float y, float width, float height, juce::Justification justification);
} // namespace td_path_helpers
