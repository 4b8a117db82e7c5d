#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The power button of a section's value box: on while the section is engaged. It takes no
    clicks itself; the owning handle hands it the chart surface's press, drag and release.

    Message thread only.
*/
class FilterEngageButton : public juce::ToggleButton
{
public:
    FilterEngageButton();
    ~FilterEngageButton() override;

    // Public so that the handle can forward the chart surface's events.
    void mouseDown (const juce::MouseEvent& e) override { juce::Button::mouseDown (e); }
    void mouseUp (const juce::MouseEvent& e) override { juce::Button::mouseUp (e); }

    /** Stays pressed while the drag is over the button, judged by the event's position. */
    void mouseDrag (const juce::MouseEvent& e) override;

    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    /** The icon's fill for a toggle state, pressed and highlighted flags. */
    juce::Colour fillColour (bool highlighted, bool down) const;

    /** The section colour. */
    juce::Colour colour { 0xffffffff };

    /** The power symbol, rebuilt at every resize. */
    juce::Path iconPath;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterEngageButton)
};
