#pragma once

#include "lookandfeel/SveLafHelpers.h"
#include "params/TdParamsManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SolvaneParamsManager;

/** The header row of a filter box: the section's icon (the high-pass one with its slope number),
    lit in the section colour while the section is engaged. A click switches the section's bypass
    parameter inside one gesture; the icon follows the slope, resonance and shelf parameters.

    Message thread only. */
class FilterOnOffButton final : public juce::Button,
                                private TdParamsManager::AutomatableParamListener
{
public:
    FilterOnOffButton (SolvaneParamsManager& paramsManager, int section, juce::Colour colour);
    ~FilterOnOffButton() override;

    /** Shows another icon; the high-pass icons carry their slope number. */
    void setFilterIcon (FilterIconType type);

    /** Set by the box while its section is hovered: an engaged section then drops its tint. */
    void setHighlighted (bool shouldBeHighlighted) noexcept { highlighted = shouldBeHighlighted; }

    FilterIconType getIconType() const noexcept { return iconType; }
    const juce::String& getSlopeText() const noexcept { return slopeText; }
    bool isHighlighted() const noexcept { return highlighted; }
    int getBypassId() const noexcept { return bypassId; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void resized() override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void paramValueChanged (int id, float value) override;
    void updateHighPassIcon();

    SolvaneParamsManager& paramsManager;
    FilterIconType iconType = FilterIconType::bellIcon;
    const juce::Colour colour;
    juce::Path backgroundPath;
    juce::Path iconPath;
    juce::Path drawnPath;
    bool highlighted = false;
    juce::String slopeText;
    const int section;
    const int bypassId;
    float iconAlpha = 0.6f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterOnOffButton)
};
