/*
 * Constrains bounds in three steps. With a fixed aspect ratio, bounds not stretched along exactly
 * one axis are first shrunk to the largest box of that ratio inside them. JUCE's own rules follow.
 * Then any side over the largest size is clamped, with the other side following the ratio.
 * Applying goes through the component's positioner when it has one; with deferred changes it
 * applies the bounds as asked rather than as constrained.
 */
#include "TD_ComponentBoundsConstrainer.h"

namespace
{
/** bounds shrunk to width w and height h, the sides being stretched staying where they are asked. */
juce::Rectangle<int> shrunkTo (juce::Rectangle<int> bounds, int w, int h, bool top, bool left)
{
    // The edges opposite the ones being stretched stay put: stretching from the left keeps the
    // right edge, from the top keeps the bottom; otherwise the top-left corner stays.
    const auto x = left ? bounds.getRight() - w : bounds.getX();
    const auto y = top ? bounds.getBottom() - h : bounds.getY();
    return { x, y, w, h };
}
} // namespace

void TD_ComponentBoundsConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                                 const juce::Rectangle<int>& limits, bool isStretchingTop,
                                                 bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight)
{
    // Kept before any rule touches it, so that applyBoundsToComponent can use the raw request
    // while changes are deferred.
    lastAsked = bounds;

    const auto ratio = getFixedAspectRatio();
    const bool vertical = isStretchingTop || isStretchingBottom;
    const bool horizontal = isStretchingLeft || isStretchingRight;

    // JUCE's rule lets the height follow a wider size: a maximised window or a host's frame would cut the content.
    if (ratio > 0.0 && vertical == horizontal && bounds.getWidth() > 0 && bounds.getHeight() > 0)
    {
        // Example at ratio 2: an asked 1000 x 400 is wider than 2, so the width becomes 800; an
        // asked 600 x 400 is narrower, so the height becomes 300.
        if ((double) bounds.getWidth() / bounds.getHeight() > ratio)
            bounds = shrunkTo (bounds, juce::roundToInt (bounds.getHeight() * ratio), bounds.getHeight(), isStretchingTop, isStretchingLeft);
        else
            bounds = shrunkTo (bounds, bounds.getWidth(), juce::roundToInt (bounds.getWidth() / ratio), isStretchingTop, isStretchingLeft);
    }

    juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                                   isStretchingBottom, isStretchingRight);

    if (largestSize == nullptr || bounds.isEmpty())
        return;

    const auto largest = largestSize();
    const auto overW = largest.x > 0 && bounds.getWidth() > largest.x;
    const auto overH = largest.y > 0 && bounds.getHeight() > largest.y;

    if (! overW && ! overH)
        return;

    auto w = overW ? largest.x : bounds.getWidth();
    auto h = overH ? largest.y : bounds.getHeight();

    if (ratio > 0.0)
    {
        // When both sides overshoot, the limit that is tighter for the shape decides: limits of
        // 1600 x 700 at ratio 2 are wider than 2, so the height of 700 rules and the width becomes
        // 1400.
        if (overH && (! overW || (double) largest.x / largest.y > ratio))
            w = juce::roundToInt (h * ratio);
        else
            h = juce::roundToInt (w / ratio);
    }

    bounds = shrunkTo (bounds, w, h, isStretchingTop, isStretchingLeft);
}

void TD_ComponentBoundsConstrainer::applyBoundsToComponent (juce::Component& component, juce::Rectangle<int> bounds)
{
    // With deferral on, the request recorded by the last checkBounds is applied instead of the
    // constrained bounds.
    apply (component, defersChangedSizes ? lastAsked : bounds);
}

void TD_ComponentBoundsConstrainer::apply (juce::Component& component, juce::Rectangle<int> bounds)
{
    if (auto* positioner = component.getPositioner())
        positioner->applyNewBounds (bounds);
    else
        component.setBounds (bounds);
}
