#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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

protected:
    void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override;

private:
    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderButton)
};
