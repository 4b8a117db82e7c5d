#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The auto-Q switch of a parametric band's box: two gears that mesh while the band's auto-Q is
    on and stand apart while it is off. A click flips the state; the box owns what the click does,
    and sets the colour and the engaged flag.

    Message thread only. */
class AutoQToggle final : public juce::ToggleButton
{
public:
    explicit AutoQToggle (const juce::String& name);
    ~AutoQToggle() override;

    void setDrawingColour (juce::Colour sectionColour) noexcept { colour = sectionColour; }

    /** True while the section's bypass parameter is 0: the gears take the section colour. */
    void setEngaged (bool isEngaged) noexcept { engaged = isEngaged; }
    bool isEngaged() const noexcept { return engaged; }

    const juce::Path& getBigGear() const noexcept { return bigGear; }
    const juce::Path& getSmallGear() const noexcept { return smallGear; }

    /** How far each gear moves outwards while auto-Q is off. */
    static constexpr float apartOffset = 3.125f;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void resized() override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    bool engaged = false;
    juce::Colour colour;
    float alpha = 0.7f;
    juce::Path bigGear;
    juce::Path smallGear;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoQToggle)
};
