#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A text toggle of the editor's header (channel mode, channel, focus): its text alone, no background or border;
    its state shows only in the text's opacity (HeaderColours::setButtonColour). Every click flips its toggle state;
    in a radio group JUCE then turns the other members off.

    Message thread. */
class HeaderButton : public juce::Button
{
public:
    explicit HeaderButton (const juce::String& text);
    ~HeaderButton() override;

    void resized() override;

    /** Where the text is drawn: moved right by textShift (pixelScale) of its own units at a physical pixel scale
        (the display's pixels per unit), within the button; centred when there is none. */
    std::function<float (float pixelScale)> textShift;

    const juce::Font& getFont() const noexcept { return font; }

protected:
    void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override;

private:
    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderButton)
};
