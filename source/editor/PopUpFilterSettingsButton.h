#pragma once

#include "params/TdParamsManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

class FilterSettingsPanel;
class SolvaneParamsManager;

/** The small downward triangle at the right of a box's header row that opens the box's settings
    panel. Drawn grey while the section is bypassed, and pressed-looking while the chart's zoom
    menu is open.

    Message thread only. */
class PopUpFilterSettingsButton final : public juce::Button,
                                        private TdParamsManager::NonAutomatableParamListener
{
public:
    explicit PopUpFilterSettingsButton (FilterSettingsPanel& panel);
    ~PopUpFilterSettingsButton() override;

    void setSectionColour (juce::Colour sectionColour) noexcept { colour = sectionColour; }
    const juce::Path& getTriangle() const noexcept { return triangle; }

    void resized() override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    FilterSettingsPanel& panel;
    SolvaneParamsManager& paramsManager;
    const int bypassId;
    juce::Colour colour;
    juce::Path triangle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopUpFilterSettingsButton)
};
