/*
 * Turns text into outlines by laying it out with a GlyphArrangement and adding the glyph shapes to
 * the caller's path.
 */
#include "TdPathHelpers.h"

namespace td_path_helpers
{
void addTextToPath (juce::Path& path, const juce::Font& font, const juce::String& text,
                    float x, float y, float width, float height, juce::Justification justification)
{
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, text, x, y, width, height, justification, 1);
    glyphs.createPath (path);
}
} // namespace td_path_helpers
