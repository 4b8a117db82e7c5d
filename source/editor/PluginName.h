#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One line of the signature's text, drawn as glyph outlines so it scales like the logo. The
    outlines are rebuilt whenever the bounds change; set the font before laying it out.

    Message thread only. */
class PluginName : public juce::Component
{
public:
    explicit PluginName (const juce::String& text);
    ~PluginName() override;

    const juce::String& getText() const noexcept { return text; }
    void setFont (const juce::Font& newFont) { font = newFont; }
    const juce::Font& getFont() const noexcept { return font; }
    const juce::Path& getGlyphPath() const noexcept { return glyphPath; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::String text;
    juce::Font font;
    juce::Path glyphPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginName)
};
