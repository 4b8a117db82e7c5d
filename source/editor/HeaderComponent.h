#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SolvaneParamsManager;

/** A section box of the editor's header with an optional title across its upper half. The title is the
    component's name; an empty title draws nothing. Sections (engage, output, channel mode, channel, focus) derive
    from it: their resized() first calls HeaderComponent::resized(), then places their children.

    Message thread. */
class HeaderComponent : public juce::Component
{
public:
    HeaderComponent (const juce::String& title, SolvaneParamsManager& paramsManager);
    ~HeaderComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    bool hasTitleText() const noexcept { return hasTitle; }
    juce::Rectangle<int> getTitleArea() const noexcept { return titleArea; }

protected:
    SolvaneParamsManager& paramsManager;

private:
    const bool hasTitle;
    juce::Rectangle<int> titleArea;
    juce::Font titleFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderComponent)
};
