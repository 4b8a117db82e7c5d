#pragma once

#include <juce_core/juce_core.h>

/** How a handle drag turns the pointer into section values: the chart position into a frequency
    and a level, and, for the passive sections whose knobs are positions 0..10 on a step table
    rather than levels, a level in dB into a knob position by a closed-form inversion of each
    section's response.

    The knob is not limited here: the low-boost and low-cut fits run slightly below 0 and above 10
    at their ends, and the drag end snaps the value into the knob's table.

    Pure functions, any thread.
*/
namespace HandleDragMaths
{
/** The frequency at x on a logarithmic axis of the given width from fmin to fmax, in double. */
double frequencyForX (double x, double width, double fmin, double fmax);

/** The level at y on a linear axis of the given height, gmax at the top and gmin at the bottom. */
double levelForY (double y, double height, double gmin, double gmax);

/** High boost: the knob for a level in dB with the bandwidth knob (0..10); 0 where the circuit
    cannot reach the level (no real root, or a negative one), at most 10.
*/
float highBoostKnob (float levelDb, float bandwidth);

/** High cut: logarithmic up to -0.1 dB, linear above it (0 at 0 dB). */
float highCutKnob (float levelDb);

/** Low boost: two fifth-order fits meeting at 10.495 dB. */
float lowBoostKnob (float levelDb);

/** Low cut: two fifth-order fits in the cut depth, meeting at -10.822 dB. */
float lowCutKnob (float levelDb);

/** A band's bandwidth after one wheel event: about bandwidth x 10^(0.3 delta), moving at least
    0.01 so that fine wheels still move it, kept to 0.1 .. 10. Unsnapped: the wheel burst's end
    snaps it. A zero delta is the caller's to skip.
*/
float bandwidthAfterWheel (float bandwidth, float delta);

/** A value on a parameter range after one wheel event: 0.15 of the range per unit of delta,
    moving at least 0.1, unsnapped and unlimited (the caller snaps it into the range). Used for
    the high-pass resonance and the high-boost bandwidth.
*/
float rangeValueAfterWheel (const juce::NormalisableRange<double>& range, float current, float delta);
} // namespace HandleDragMaths
