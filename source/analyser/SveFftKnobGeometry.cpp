/*
 * Turns a knob's side into its measures and the boxes of its labels, scaling each design length by
 * k = side / 75 and rounding most results through SveLafHelpers::roundEven.
 */
#include "SveFftKnobGeometry.h"

#include <lookandfeel/SveLafHelpers.h>

#include <algorithm>
#include <cmath>

SveFftKnobGeometry SveFftKnobGeometry::forSize (int knobSize)
{
    SveFftKnobGeometry g;
    g.size = knobSize;
    g.k = (float) knobSize / (float) designSize;
    g.centre = (float) knobSize / 2.0f;
    // Margin and rim are held to at least one pixel however small the knob; at side 75, k = 1
    // gives margin 10 and rim 2.
    g.margin = (float) std::max (1, SveLafHelpers::roundEven (10.0f * g.k));
    g.rim = (float) std::max (1, SveLafHelpers::roundEven (2.0f * g.k));
    // The cap fills what the two margins leave: side 75 gives 75 - 20 = 55, radius 27.5.
    g.capDiameter = (float) SveLafHelpers::roundEven ((float) knobSize - 2.0f * g.margin);
    g.capRadius = g.capDiameter / 2.0f;
    return g;
}

float SveFftKnobGeometry::scaleAngle (int index, int count, float startAngle, float endAngle) noexcept
{
    // A count below two would make count - 1 zero or negative.
    if (count < 2)
        return startAngle;

    return startAngle + ((float) index / (float) (count - 1)) * (endAngle - startAngle);
}

juce::Rectangle<int> SveFftKnobGeometry::nameLabelBounds (int x, int y, int w, float k, int nameLength)
{
    const int top = SveLafHelpers::roundEven ((float) y - 35.0f * k);
    const int height = SveLafHelpers::roundEven (20.0f * k);

    if (nameLength >= 6)
        return { SveLafHelpers::roundEven ((float) x - 20.0f * k), top, SveLafHelpers::roundEven ((float) w + 40.0f * k), height };

    return { x, top, w, height };
}

juce::Rectangle<int> SveFftKnobGeometry::scaleLabelBounds (int x, int y, int w, float k, int index, int count,
                                                           float startAngle, float endAngle)
{
    const int width = SveLafHelpers::roundEven (40.0f * k);
    const int height = SveLafHelpers::roundEven (18.0f * k);
    const float angle = scaleAngle (index, count, startAngle, endAngle);

    const bool isEnd = index == 0 || index == count - 1;
    const bool isNextToEnd = count >= 4 && (index == 1 || index == count - 2);
    // The end labels sit 1.3 half-widths from the centre, their neighbours 1.25 on scales of four
    // or more, the rest 1.15.
    const float f = isEnd ? 1.3f : (isNextToEnd ? 1.25f : 1.15f);

    const float half = (float) w / 2.0f;
    // Angle 0 points straight up: sin moves right and minus cos moves up, so at w 75 a label at
    // angle 0 is centred 1.3 × 37.5 = 48.75 px above the centre, truncated to int.
    const int cx = (int) ((float) x + half + std::sin (angle) * f * half);
    const int cy = (int) ((float) y + half - std::cos (angle) * f * half);

    return { cx - width / 2, cy - height / 2, width, height };
}

juce::Justification SveFftKnobGeometry::scaleLabelJustification (int index, int count)
{
    if (index == 0)
        return juce::Justification::centredRight;

    if (index == count - 1)
        return juce::Justification::centredLeft;

    return juce::Justification::centred;
}

juce::BorderSize<int> SveFftKnobGeometry::labelBorder (float k)
{
    const int side = std::max (1, SveLafHelpers::roundEven (5.0f * k));
    return { 1, side, 1, side };
}

juce::Rectangle<int> SveFftKnobGeometry::valueLabelBounds (int x, int y, int w, int h, float k)
{
    // At w 80 the label starts 10 px left of x and is 100 px wide, directly under the box.
    return { (int) ((float) x - 0.125f * (float) w), y + h, (int) (1.25f * (float) w), SveLafHelpers::roundEven (24.0f * k) };
}
