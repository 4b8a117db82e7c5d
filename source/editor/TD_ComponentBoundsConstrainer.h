#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The resize corner's bounds constrainer, which is also the editor's: JUCE's default rules, with no resize start or
    end notifications. A component with a positioner gets its new bounds through it, any other through setBounds.

    With a fixed aspect ratio, bounds stretched along one axis only (a window's side border) make the other side
    follow, as JUCE does; any other bounds (a host's frame, a maximised window, a corner) become the largest of the
    window's shape inside them, so that nothing of the content falls outside what was given. Then, with a largest
    size set (where the screen ends), no side exceeds it.

    With deferred changes on, bounds are applied as asked, whatever the rules make of them: the component decides what
    to make of a size off its rules (EditorSizeRule: taken, or answered once after the call, so that a wrapper hears
    it and can pass it on).

    Message thread. */
class TD_ComponentBoundsConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    TD_ComponentBoundsConstrainer() = default;

    void setDefersChangedSizes (bool shouldDefer) noexcept { defersChangedSizes = shouldDefer; }

    /** The largest width and height the rules give (a side of 0: no limit), asked at every check. */
    void setLargestSize (std::function<juce::Point<int>()> largest) { largestSize = std::move (largest); }

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

    void resizeStart() override {}
    void resizeEnd() override {}
    void applyBoundsToComponent (juce::Component& component, juce::Rectangle<int> bounds) override;

private:
    static void apply (juce::Component& component, juce::Rectangle<int> bounds);

    bool defersChangedSizes = false;
    std::function<juce::Point<int>()> largestSize;
    // What the last check was asked for, before the rules.
    juce::Rectangle<int> lastAsked;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TD_ComponentBoundsConstrainer)
};
