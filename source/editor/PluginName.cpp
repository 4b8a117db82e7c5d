/*
 * Draws one line of text as a filled outline path. resized rebuilds the path from the font in use
 * at that moment.
 */
#include "editor/PluginName.h"

#include "lookandfeel/HeaderColours.h"

PluginName::PluginName (const juce::String& t) : text (t)
{
}

PluginName::~PluginName() = default;

void PluginName::paint (juce::Graphics& g)
{
    // Draws nothing before the first layout or when the text produced no glyphs.
    if (glyphPath.isEmpty())
        return;

    g.setColour (HeaderColours::logoColour);
    g.fillPath (glyphPath);
}

void PluginName::resized()
{
    juce::GlyphArrangement glyphs;
    // Fitted into the bounds on at most one line, anchored to the top centre.
    glyphs.addFittedText (font, text, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(),
                          juce::Justification::centredTop, 1);
    glyphPath.clear();
    glyphs.createPath (glyphPath);
}
