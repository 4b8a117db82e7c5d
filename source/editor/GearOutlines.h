#pragma once

#include <juce_graphics/juce_graphics.h>

/** The two toothed gears of the auto-Q toggle, drawn about their own centre at the origin with a
    bore through the hub. Only their shape matters: the toggle scales and places them.
    Pure; any thread. */
namespace GearOutlines
{
/** A gear of ten teeth. */
juce::Path bigGear();

/** A gear of seven teeth. */
juce::Path smallGear();

/** A closed toothed outline with a round bore: teeth trapezoids between the root and tip
    radii, the bore cut out by the even-odd rule. */
juce::Path makeGear (int teeth, float tipRadius, float rootRadius, float boreRadius);
} // namespace GearOutlines
