#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The small chain-link toggle under the power buttons that links the two channels' engage
    switches. Its icon is 27.5 units wide, centred in the button whatever its size, and drawn in
    the header's button opacity for its state.

    Message thread only. */
class HeaderLinkButton : public juce::ToggleButton
{
public:
    HeaderLinkButton();
    ~HeaderLinkButton() override;

    const juce::Path& getIcon() const noexcept { return icon; }

    void resized() override;
    void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override;

private:
    juce::Path icon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderLinkButton)
};
