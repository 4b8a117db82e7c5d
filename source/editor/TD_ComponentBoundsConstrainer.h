#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The resize corner's bounds constrainer, which is also the editor's: JUCE's default rules, with no resize start or
    end notifications. A component with a positioner gets its new bounds through it, any other through setBounds.

    With deferred changes on, bounds that the rules changed by more than a pixel's rounding (a size off the fixed
    aspect ratio or beyond the limits, from a caller that did not ask the constrainer first) are applied after the
    current call returns, at the position asked for, unless a newer call came meanwhile: a wrapper that sized the
    component inside a resize of its own then hears the component's new size and can pass it on.

    Message thread. */
class TD_ComponentBoundsConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    TD_ComponentBoundsConstrainer() = default;

    void setDefersChangedSizes (bool shouldDefer) noexcept { defersChangedSizes = shouldDefer; }

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;
    void resizeStart() override {}
    void resizeEnd() override {}
    void applyBoundsToComponent (juce::Component& component, juce::Rectangle<int> bounds) override;

private:
    static void apply (juce::Component& component, juce::Rectangle<int> bounds);

    bool defersChangedSizes = false;
    // What the last check was asked for, before the rules.
    juce::Rectangle<int> lastAsked;
    // Counts the calls to apply bounds: a waiting correction runs only if no call came after it.
    std::shared_ptr<int> latestCall = std::make_shared<int> (0);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TD_ComponentBoundsConstrainer)
};
