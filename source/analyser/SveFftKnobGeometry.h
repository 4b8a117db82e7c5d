#pragma once

#include <juce_graphics/juce_graphics.h>

/** The measures of an analyser knob and the places of its labels, all derived from the knob's side
    against a design side of 75 pixels (k = side / 75). Pure arithmetic; any thread. */
struct SveFftKnobGeometry
{
    /** The design side: every other measure scales with side / designSize. */
    static constexpr int designSize = 75;

    /** The measures of a knob with the given side (the smaller of its box's width and height). */
    static SveFftKnobGeometry forSize (int knobSize);

    /** Radius of the circle the scale dots sit on. */
    float dotCircleRadius() const noexcept { return 6.0f * k + capRadius; }

    /** Where the cap, cap image and sheen image sit inside the knob (equal to the margin). */
    int inset() const noexcept { return (int) (centre - capRadius); }

    /** The angle of scale label i of n between the rotary start and end angles; a lone label
        stands at the start, so a one-label scale has no zero spacing to divide by. */
    static float scaleAngle (int index, int count, float startAngle, float endAngle) noexcept;

    /** The name label above the knob at (x, y) of width w: names of six characters or more get
        20 k more room on each side, so they are not cut. */
    static juce::Rectangle<int> nameLabelBounds (int x, int y, int w, float k, int nameLength);

    /** Scale label i of n, round(40 k) by round(18 k), centred on a point around the knob: the end
        labels sit furthest out, beside the ends of the scale. */
    static juce::Rectangle<int> scaleLabelBounds (int x, int y, int w, float k, int index, int count,
                                                  float startAngle, float endAngle);

    /** The first label leans right towards the knob, the last left, the rest are centred. */
    static juce::Justification scaleLabelJustification (int index, int count);

    /** The border every label of the knob keeps around its text: JUCE's 1 pixel above and below and 5 on each side
        at the design size, the sides scaled by k (at least 1), so a short label keeps the same share of its width
        for text at every size. */
    static juce::BorderSize<int> labelBorder (float k);

    /** The value label below the box (x, y, w, h), an eighth of w wider on each side. */
    static juce::Rectangle<int> valueLabelBounds (int x, int y, int w, int h, float k);

    int size = designSize;
    float k = 1.0f;
    float centre = 37.5f;
    float margin = 10.0f;
    float rim = 2.0f;
    float capDiameter = 55.0f;
    float capRadius = 27.5f;
};
