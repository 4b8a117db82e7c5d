/*
 * Checks SveFftKnobGeometry's measures and label placement for a knob at its design size of 75 px
 * and at a tiny size, where margin and rim are held at one pixel. It also checks where 40 x 18
 * scale labels fall around the arc from 1.25 pi to 2.75 pi, how end labels are justified, and how
 * the name and value boxes widen.
 */
#include <analyser/SveFftKnobGeometry.h>

#include <gtest/gtest.h>

namespace
{
// The scale arc starts at 1.25 pi and ends at 2.75 pi, a sweep of 1.5 pi.
constexpr float startAngle = juce::MathConstants<float>::pi * 1.25f;
constexpr float endAngle = juce::MathConstants<float>::pi * 2.75f;

TEST (SveFftKnobGeometry, DesignSizeGivesTheDesignMeasures)
{
    // At 75 px the scale factor k is 1, and the cap is 75 - 2 * 10 = 55 px across.
    const auto g = SveFftKnobGeometry::forSize (75);
    EXPECT_FLOAT_EQ (g.k, 1.0f);
    EXPECT_FLOAT_EQ (g.margin, 10.0f);
    EXPECT_FLOAT_EQ (g.rim, 2.0f);
    EXPECT_FLOAT_EQ (g.capDiameter, 55.0f);
    EXPECT_FLOAT_EQ (g.capRadius, 27.5f);
    EXPECT_FLOAT_EQ (g.dotCircleRadius(), 33.5f);
    EXPECT_EQ (g.inset(), 10);
}

TEST (SveFftKnobGeometry, SmallKnobsKeepAMarginAndRimOfOnePixel)
{
    // At 5 px margin and rim stay at 1 px, leaving a cap of 5 - 2 * 1 = 3 px.
    const auto g = SveFftKnobGeometry::forSize (5);
    EXPECT_FLOAT_EQ (g.margin, 1.0f);
    EXPECT_FLOAT_EQ (g.rim, 1.0f);
    EXPECT_FLOAT_EQ (g.capDiameter, 3.0f);
}

TEST (SveFftKnobGeometry, ScaleLabelsOfSevenAndOfFourSitAroundTheKnob)
{
    struct Case { int count; std::vector<juce::Point<int>> topLefts; };
    // Knob at (180, 50), size 75, so its centre x is 217.5. The ends of both counts share y 112 on
    // either side of it, and the middle of seven at x 197 puts its 40-px box across the centre.
    const Case cases[] = {
        { 7, { { 163, 112 }, { 150, 78 }, { 167, 48 }, { 197, 35 }, { 227, 48 }, { 244, 78 }, { 231, 112 } } },
        { 4, { { 163, 112 }, { 164, 45 }, { 230, 45 }, { 231, 112 } } },
    };

    for (const auto& c : cases)
    {
        for (int i = 0; i < c.count; ++i)
        {
            SCOPED_TRACE (juce::String (c.count) + " labels, label " + juce::String (i));
            const auto r = SveFftKnobGeometry::scaleLabelBounds (180, 50, 75, 1.0f, i, c.count, startAngle, endAngle);
            EXPECT_EQ (r, juce::Rectangle<int> (c.topLefts[(size_t) i].x, c.topLefts[(size_t) i].y, 40, 18));
        }
    }
}

TEST (SveFftKnobGeometry, EndLabelsLeanTowardsTheKnob)
{
    // For five labels the first leans right and the last leans left, towards the knob, while the
    // middle ones are centred.
    EXPECT_EQ (SveFftKnobGeometry::scaleLabelJustification (0, 5), juce::Justification::centredRight);
    EXPECT_EQ (SveFftKnobGeometry::scaleLabelJustification (2, 5), juce::Justification::centred);
    EXPECT_EQ (SveFftKnobGeometry::scaleLabelJustification (4, 5), juce::Justification::centredLeft);
}

TEST (SveFftKnobGeometry, LongNamesGetRoomOnEachSide)
{
    // A 10-character name gets a 115-px box, 20 px on each side of the 75-px knob; a 5-character
    // name keeps the knob's width. The value box starts at y 125 = 50 + 75, just below the knob.
    EXPECT_EQ (SveFftKnobGeometry::nameLabelBounds (180, 50, 75, 1.0f, 10), juce::Rectangle<int> (160, 15, 115, 20));
    EXPECT_EQ (SveFftKnobGeometry::nameLabelBounds (320, 50, 75, 1.0f, 5), juce::Rectangle<int> (320, 15, 75, 20));
    EXPECT_EQ (SveFftKnobGeometry::valueLabelBounds (320, 50, 75, 75, 1.0f), juce::Rectangle<int> (310, 125, 93, 24));
}

TEST (SveFftKnobGeometry, ALoneScaleLabelStandsAtTheStart)
{
    // A single label takes the start angle and the same box as the first of seven.
    EXPECT_FLOAT_EQ (SveFftKnobGeometry::scaleAngle (0, 1, startAngle, endAngle), startAngle);
    const auto r = SveFftKnobGeometry::scaleLabelBounds (180, 50, 75, 1.0f, 0, 1, startAngle, endAngle);
    EXPECT_EQ (r, juce::Rectangle<int> (163, 112, 40, 18));
}
} // namespace
