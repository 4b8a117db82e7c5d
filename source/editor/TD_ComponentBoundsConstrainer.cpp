#include "TD_ComponentBoundsConstrainer.h"

#include <cstdlib>

void TD_ComponentBoundsConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                                 const juce::Rectangle<int>& limits, bool isStretchingTop,
                                                 bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight)
{
    lastAsked = bounds;
    juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                                   isStretchingBottom, isStretchingRight);
}

void TD_ComponentBoundsConstrainer::applyBoundsToComponent (juce::Component& component, juce::Rectangle<int> bounds)
{
    // Any newer call supersedes a correction still waiting.
    const auto call = ++*latestCall;

    // A pixel's rounding (a wrapper that asked the same rules with its own rounding) is no size off the rules.
    const auto changed = std::abs (bounds.getWidth() - lastAsked.getWidth()) > 1 || std::abs (bounds.getHeight() - lastAsked.getHeight()) > 1;

    if (! defersChangedSizes || ! changed)
    {
        apply (component, bounds);
        return;
    }

    // The fixed ratio's centring would move a component that its wrapper placed: it keeps the position asked for.
    juce::Component::SafePointer<juce::Component> safe (&component);
    std::weak_ptr<int> latest = latestCall;
    const auto corrected = bounds.withPosition (lastAsked.getPosition());
    juce::MessageManager::callAsync ([safe, latest, call, corrected]
    {
        const auto stillLatest = latest.lock();

        if (safe != nullptr && stillLatest != nullptr && *stillLatest == call)
            apply (*safe, corrected);
    });
}

void TD_ComponentBoundsConstrainer::apply (juce::Component& component, juce::Rectangle<int> bounds)
{
    if (auto* positioner = component.getPositioner())
        positioner->applyNewBounds (bounds);
    else
        component.setBounds (bounds);
}
