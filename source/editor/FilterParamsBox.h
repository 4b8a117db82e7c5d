#pragma once

#include "params/TdParamsManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class AutoQToggle;
class FilterOnOffButton;
class FilterSettingsPanel;
class ParamSlider;
class PopUpFilterSettingsButton;
class SolvaneParamsManager;

/** The value box of one filter section: the on/off header row, one slider per control, the auto-Q
    toggle of a parametric band and the settings pop-up of the high-pass, EQ1 and EQ4. It lights
    while its section is hovered (here or on the chart) and tells the chart which section the
    mouse is over ("MOUSE OVER FILTER") or has pressed ("MOUSE DRAG FILTER"). A leave heard while the
    chart's zoom menu is open ("PopupMenuOpened") waits until the menu closes, when the box looks where
    the pointer has gone.

    Message thread only. */
class FilterParamsBox final : public juce::Component,
                              private TdParamsManager::AutomatableParamListener,
                              private TdParamsManager::NonAutomatableParamListener
{
public:
    FilterParamsBox (SolvaneParamsManager& paramsManager, int section);
    ~FilterParamsBox() override;

    SolvaneParamsManager& getParamsManager() const noexcept { return paramsManager; }
    int getSection() const noexcept { return section; }
    juce::Colour getColour() const noexcept { return colour; }
    int getBypassId() const noexcept { return bypassId; }
    int getAutoQId() const noexcept { return autoQId; }
    bool isHighlighted() const noexcept { return highlighted; }
    bool isBypassed() const noexcept { return bypassed; }
    bool hasSettingsPanel() const noexcept { return hasSettings; }

    FilterOnOffButton& getOnOffButton() const noexcept { return *onOffButton; }
    int getNumSliders() const noexcept { return sliders.size(); }
    ParamSlider* getSlider (int index) const noexcept { return sliders[index]; }
    AutoQToggle* getAutoQToggle() const noexcept { return autoQToggle.get(); }
    PopUpFilterSettingsButton* getSettingsButton() const noexcept { return settingsButton.get(); }
    FilterSettingsPanel* getSettingsPanel() const noexcept { return settingsPanel.get(); }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void paramValueChanged (int id, float value) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;
    void autoQClicked();

    SolvaneParamsManager& paramsManager;
    const int section;
    const int bypassId;
    int autoQId = -1;
    int passiveChannel = 0;
    std::unique_ptr<FilterOnOffButton> onOffButton;
    juce::OwnedArray<ParamSlider> sliders;
    std::unique_ptr<AutoQToggle> autoQToggle;
    std::unique_ptr<PopUpFilterSettingsButton> settingsButton;
    std::unique_ptr<FilterSettingsPanel> settingsPanel;
    juce::Colour colour;
    bool highlighted = false;
    bool bypassed = true;
    bool hasSettings = false;

    // Entered and not yet left as far as "MOUSE OVER FILTER" knows: an exit set aside while the zoom menu was
    // open leaves it set, so the box looks again when the menu closes.
    bool pointerInside = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterParamsBox)
};
