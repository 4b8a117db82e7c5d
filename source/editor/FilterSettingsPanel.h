#pragma once

#include "lookandfeel/SveLafHelpers.h"
#include "params/TdParamsManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

class FilterParamsBox;
class SolvaneParamsManager;

/** The settings pop-up of the high-pass, EQ1 and EQ4 boxes: a dark list of radio items laid over
    the box, slope and resonance for the high-pass, bell or shelf for EQ1 and EQ4. Choosing an item
    sets its parameter inside one gesture and hides the panel; the mouse leaving it hides it too.
    The items follow the parameters. Hidden until the box's settings button shows it.

    Message thread only. */
class FilterSettingsPanel final : public juce::Component,
                                  private TdParamsManager::AutomatableParamListener
{
public:
    /** One choice of the list: an icon and a text, on while its value is the parameter's. */
    class ItemButton final : public juce::ToggleButton
    {
    public:
        ItemButton (const juce::String& text, FilterIconType iconType, juce::Colour sectionColour);
        ~ItemButton() override;

        FilterIconType getIconType() const noexcept { return iconType; }
        const juce::Path& getIconPath() const noexcept { return iconPath; }
        const juce::Path& getTextPath() const noexcept { return textPath; }

        void mouseDown (const juce::MouseEvent& e) override;
        void resized() override;
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        const FilterIconType iconType;
        const juce::Colour colour;
        juce::Path textPath;
        juce::Path iconPath;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ItemButton)
    };

    explicit FilterSettingsPanel (FilterParamsBox& box);
    ~FilterSettingsPanel() override;

    FilterParamsBox& getBox() const noexcept { return box; }
    SolvaneParamsManager& getParamsManager() const noexcept { return paramsManager; }
    int getSection() const noexcept { return section; }
    int getNumItems() const noexcept { return items.size(); }
    ItemButton* getItem (int index) const noexcept { return items[index]; }
    bool hasSeparatorBar() const noexcept { return hasSeparator; }
    juce::Rectangle<float> getSeparatorBounds() const { return separator.getBounds(); }

    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

private:
    void paramValueChanged (int id, float value) override;
    void prepareMenuButtons();

    FilterParamsBox& box;
    SolvaneParamsManager& paramsManager;
    const int section;
    const juce::Colour colour;
    juce::ColourGradient background;
    juce::Path separator;
    bool hasSeparator = false;
    juce::OwnedArray<ItemButton> items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterSettingsPanel)
};
