/*
 * Builds each glyph as a filled outline in its own units. Line work is turned into filled area by
 * stroked, so every icon can be drawn with a single fillPath. Coordinates need not start at zero
 * or stay positive (redo lies at negative x), because the buttons rescale and recentre each path
 * from its bounds.
 */
#include "MenuBarGlyphs.h"

namespace MenuBarGlyphs
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

juce::Path stroked (const juce::Path& line, float thickness)
{
    juce::Path out;
    // Curved joints and rounded ends; the outline of the stroke becomes area to fill, so it takes
    // the button's single fill colour.
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (out, line);
    return out;
}
} // namespace

juce::Path menu()
{
    juce::Path p;

    // Bars at y = 0, 7 and 14, each 3 units tall, so the glyph spans 22 by 17 units.
    for (int i = 0; i < 3; ++i)
        p.addRoundedRectangle (0.0f, 7.0f * (float) i, 22.0f, 3.0f, 1.5f);

    return p;
}

juce::Path undo()
{
    // An arc over the top, open at the lower left, ending in a head that points back down-left.
    juce::Path arc;
    // Angles run clockwise from twelve o'clock, so with centre (12, 12) and radius 8 the arc
    // sweeps from just below nine o'clock over the top to half past four.
    arc.addCentredArc (12.0f, 12.0f, 8.0f, 8.0f, 0.0f, -pi * 0.55f, pi * 0.75f, true);
    auto p = stroked (arc, 2.6f);

    // The head is placed from the same centre, radius and start angle as the arc, so it stays on
    // the arc's open end if those change.
    const auto tip = juce::Point<float> (12.0f, 12.0f).getPointOnCircumference (8.0f, -pi * 0.55f);
    juce::Path head;
    head.addTriangle (tip.x - 4.5f, tip.y + 4.0f, tip.x - 3.0f, tip.y - 5.0f, tip.x + 4.0f, tip.y + 1.5f);
    p.addPath (head);
    return p;
}

juce::Path redo()
{
    auto p = undo();
    // Mirroring through x = 0 leaves the shape at negative x; no translation is added because the
    // button's fit and centring place it by its bounds.
    p.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f));
    return p;
}

juce::Path usb()
{
    juce::Path lines;
    lines.startNewSubPath (12.0f, 4.0f);    // stem
    lines.lineTo (12.0f, 24.0f);
    lines.startNewSubPath (12.0f, 18.0f);   // left branch, to the round tip
    lines.lineTo (5.5f, 13.0f);
    lines.lineTo (5.5f, 10.0f);
    lines.startNewSubPath (12.0f, 15.0f);   // right branch, to the square tip
    lines.lineTo (18.5f, 11.0f);
    lines.lineTo (18.5f, 8.5f);
    auto p = stroked (lines, 1.8f);

    // The arrowhead on top of the stem, the round and square branch tips, and the round foot at
    // the bottom.
    p.addTriangle (12.0f, 0.0f, 8.8f, 5.0f, 15.2f, 5.0f);
    p.addEllipse (3.3f, 7.2f, 4.4f, 4.4f);
    p.addRectangle (16.4f, 5.0f, 4.2f, 4.2f);
    p.addEllipse (9.6f, 23.0f, 4.8f, 4.8f);

    // Room above and below (points that fill nothing): the indicator is fitted to the bar's whole height.
    p.startNewSubPath (12.0f, -4.0f);
    // The drawn parts run from y = 0 to 27.8 (the foot ends at 23 + 4.8). These two points widen
    // the bounds to -4 through 31.8, four units of room on each side.
    p.startNewSubPath (12.0f, 31.8f);
    return p;
}

juce::Path previousArrow()
{
    juce::Path p;
    // Both arrows are 8 by 10 units; nextArrow is this one mirrored.
    p.addTriangle (0.0f, 5.0f, 8.0f, 0.0f, 8.0f, 10.0f);
    return p;
}

juce::Path nextArrow()
{
    juce::Path p;
    p.addTriangle (8.0f, 5.0f, 0.0f, 0.0f, 0.0f, 10.0f);
    return p;
}

juce::Path analyser()
{
    // Seven bars 2.6 units wide at a 4-unit pitch, bottom-aligned at y = 16: the glyph is 6 * 4 +
    // 2.6 = 26.6 units wide and as tall as the tallest bar, 16.
    static constexpr float heights[] = { 5.0f, 9.0f, 14.0f, 11.0f, 16.0f, 8.0f, 4.0f };
    juce::Path p;
    float x = 0.0f;

    for (auto h : heights)
    {
        p.addRoundedRectangle (x, 16.0f - h, 2.6f, h, 0.8f);
        x += 4.0f;
    }

    return p;
}

juce::Path analyserSettings()
{
    static constexpr float knobs[] = { 5.0f, 13.0f, 8.0f };
    juce::Path p;

    for (int i = 0; i < 3; ++i)
    {
        // Rails at y = 2.5, 9.5 and 16.5, 18 units long; each knob is a circle of diameter 5
        // centred on its rail at the x given in knobs.
        const auto y = 2.5f + 7.0f * (float) i;
        p.addRoundedRectangle (0.0f, y - 0.9f, 18.0f, 1.8f, 0.9f);
        p.addEllipse (knobs[i] - 2.5f, y - 2.5f, 5.0f, 5.0f);
    }

    return p;
}

juce::Path audition()
{
    juce::Path band;
    // A half circle of radius 9 about (11, 12) from nine o'clock over the top to three o'clock. It
    // spans x = 2 to 20, and the ear cups below sit at x = 0 to 5 and 17 to 22.
    band.addCentredArc (11.0f, 12.0f, 9.0f, 9.0f, 0.0f, -pi * 0.5f, pi * 0.5f, true);
    auto p = stroked (band, 2.2f);

    p.addRoundedRectangle (0.0f, 11.0f, 5.0f, 9.0f, 1.8f);
    p.addRoundedRectangle (17.0f, 11.0f, 5.0f, 9.0f, 1.8f);
    return p;
}
} // namespace MenuBarGlyphs
