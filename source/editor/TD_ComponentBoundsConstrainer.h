#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The resize corner's bounds constrainer: JUCE's default rules, with no resize start or end notifications. A
    component with a positioner gets its new bounds through it, any other through setBounds.

    Message thread. */
class TD_ComponentBoundsConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    TD_ComponentBoundsConstrainer() = default;

    void resizeStart() override {}
    void resizeEnd() override {}
    void applyBoundsToComponent (juce::Component& component, juce::Rectangle<int> bounds) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TD_ComponentBoundsConstrainer)
};
