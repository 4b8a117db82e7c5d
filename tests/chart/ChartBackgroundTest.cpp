/*
 * Checks the grid path that the chart background builds on layout. Its first five outlines are the
 * gain lines, the next thirty are the frequency lines, and every outline after them is a label
 * glyph. subPaths splits the built path into its closed outlines in order so tests can pick them
 * by index. expectedLabels rebuilds the label glyphs separately so they can be compared with what
 * follows the lines. Further tests check that the scale changes only the label texts and only on
 * the next layout, and that painting draws the grid in the label colour over transparency.
 */
#include <chart/ChartBackground.h>

#include <lookandfeel/GuiColours.h>
#include <lookandfeel/Sve_GUI.h>

#include <support/MessageFixture.h>
#include <support/Pixels.h>

#include <gtest/gtest.h>

using namespace solvanor::test;

namespace
{
using ChartGrid = MessageFixture;

// labelsOf skips this many leading outlines to reach the glyphs.
constexpr int gainLines = 5;
constexpr int frequencyLines = 30;

/** The closed outlines of a path, each as a path of its own, in order. */
std::vector<juce::Path> subPaths (const juce::Path& path)
{
    std::vector<juce::Path> result;

    // Each startNewSubPath opens a new result path, and every other element, close included, goes
    // onto the last one. The input must therefore begin with startNewSubPath.
    for (juce::Path::Iterator it (path); it.next();)
    {
        using E = juce::Path::Iterator::PathElementType;

        if (it.elementType == E::startNewSubPath)
            result.emplace_back().startNewSubPath (it.x1, it.y1);
        else if (it.elementType == E::lineTo)
            result.back().lineTo (it.x1, it.y1);
        else if (it.elementType == E::quadraticTo)
            result.back().quadraticTo (it.x1, it.y1, it.x2, it.y2);
        else if (it.elementType == E::cubicTo)
            result.back().cubicTo (it.x1, it.y1, it.x2, it.y2, it.x3, it.y3);
        else
            result.back().closeSubPath();
    }

    return result;
}

/** The glyph outlines the grid must hold after its lines: the Part's label texts in their boxes. */
std::vector<juce::Path> expectedLabels (const std::vector<std::string>& decibels)
{
    const auto font = Sve_GUI::td_latoFont().withHeight (13.75f);
    juce::GlyphArrangement glyphs;

    // Gain label boxes start at y 2.5 and step by 63.125. Row 3 ("0") starts at 2.5 + 3 × 63.125 =
    // 191.875, so its 25-high box is centred on 204.375, the middle gain line's row below.
    for (size_t row = 0; row < decibels.size(); ++row)
        glyphs.addFittedText (font, decibels[row], 0.0f, 2.5f + 63.125f * (float) row, 38.75f, 25.0f,
                              juce::Justification::centredRight, 1);

    const std::pair<int, const char*> frequencies[] { { 20, "20" }, { 50, "50" }, { 100, "100" }, { 200, "200" },
                                                      { 500, "500" }, { 1000, "1k" }, { 2000, "2k" }, { 5000, "5k" },
                                                      { 10000, "10k" }, { 20000, "20k" } };

    // Each box runs from frequencyToX + 17.5 to + 67.5, so its top-centred text sits at
    // frequencyToX + 42.5, under the chart's bottom at 393.75.
    for (auto [hz, text] : frequencies)
        glyphs.addFittedText (font, text, ChartBackground::frequencyToX ((float) hz) + 17.5f, 393.75f, 50.0f, 25.0f,
                              juce::Justification::centredTop, 1);

    juce::Path path;
    glyphs.createPath (path);
    return subPaths (path);
}

std::vector<juce::Path> labelsOf (const ChartBackground& grid)
{
    auto all = subPaths (grid.getGridPath());
    // Everything after the gain and frequency outlines is taken as glyphs, in the order they were
    // added.
    return { all.begin() + gainLines + frequencyLines, all.end() };
}

const std::vector<std::string> wideScale { "15", "10", "5", "0", "-5", "-10" };
const std::vector<std::string> narrowScale { "6", "4", "2", "0", "-2", "-4" };
} // namespace

TEST_F (ChartGrid, GainLinesSpanTheChartAtTheirRows)
{
    ChartBackground grid;
    grid.setSize (1095, 418);
    const auto parts = subPaths (grid.getGridPath());
    ASSERT_GT (parts.size(), size_t (gainLines + frequencyLines));

    // Rows step by 63.125 from 78.125. Each line is 0.25 high and runs from x 42.5 to 1080.
    const float rows[] { 78.125f, 141.25f, 204.375f, 267.5f, 330.625f };

    for (int i = 0; i < gainLines; ++i)
    {
        SCOPED_TRACE (i);
        const auto box = parts[(size_t) i].getBounds();
        EXPECT_FLOAT_EQ (box.getCentreY(), rows[i]);
        EXPECT_NEAR (box.getHeight(), 0.25f, 1e-4f);
        EXPECT_FLOAT_EQ (box.getX(), 42.5f);
        EXPECT_FLOAT_EQ (box.getRight(), 1080.0f);
    }
}

TEST_F (ChartGrid, ThirtyFrequencyLinesFrom20HzTo40kHzOnWholePixelsWithTheirThickness)
{
    ChartBackground grid;
    grid.setSize (1095, 418);
    const auto parts = subPaths (grid.getGridPath());

    // step in the decade -> thickness, rounded to three places
    const float thickness[] { 0, 0.385f, 0.135f, 0.147f, 0.162f, 0.182f, 0.206f, 0.237f, 0.275f, 0.324f };
    std::vector<std::pair<int, int>> expected; // (Hz, step)

    // 20–90 Hz, 100–900 Hz, 1–9 kHz and 10–40 kHz give 8 + 9 + 9 + 4 = 30 lines.
    for (int m = 2; m <= 9; ++m) expected.push_back ({ 10 * m, m });
    for (int m = 1; m <= 9; ++m) expected.push_back ({ 100 * m, m });
    for (int m = 1; m <= 9; ++m) expected.push_back ({ 1000 * m, m });
    for (int m = 1; m <= 4; ++m) expected.push_back ({ 10000 * m, m });
    ASSERT_EQ (expected.size(), size_t (frequencyLines));

    for (size_t i = 0; i < expected.size(); ++i)
    {
        auto [hz, m] = expected[i];
        SCOPED_TRACE (hz);
        const auto box = parts[gainLines + i].getBounds();
        // For 1 kHz: log10(1000) − log10(9) ≈ 2.0458, divided by 0.0036093758 ≈ 566.8, truncated
        // to 566, plus 42.5 gives 608.5, the decade line checked below.
        const auto x = std::trunc ((std::log10 ((float) hz) - std::log10 (9.0f)) / 0.0036093758f) + 42.5f;
        EXPECT_NEAR (box.getCentreX(), x, 1e-3f);
        // Thickness depends only on the step within the decade, so 200 Hz, 2 kHz and 20 kHz share
        // 0.135. Entry 0 is unused because steps start at 1.
        EXPECT_NEAR (box.getWidth(), thickness[m], 5e-4f);
        EXPECT_FLOAT_EQ (box.getY(), 15.0f);
        EXPECT_FLOAT_EQ (box.getBottom(), 393.75f);
    }

    // the decade lines, worked out by hand
    EXPECT_FLOAT_EQ (parts[gainLines + 8].getBounds().getCentreX(), 331.5f);
    EXPECT_FLOAT_EQ (parts[gainLines + 17].getBounds().getCentreX(), 608.5f);
    EXPECT_FLOAT_EQ (parts[gainLines + 26].getBounds().getCentreX(), 885.5f);

    // 40 kHz is the last line (50 kHz would lie on the chart's right edge, 1080); the glyphs follow
    EXPECT_FLOAT_EQ (parts[gainLines + frequencyLines - 1].getBounds().getCentreX(), 1052.5f);
    // The first outline after the lines is under 20 high, so no 31st line runs the full 15 to
    // 393.75 height.
    EXPECT_LT (parts[gainLines + frequencyLines].getBounds().getHeight(), 20.0f);
}

TEST_F (ChartGrid, LabelsOfBothScalesFollowTheLinesInTheirBoxes)
{
    // Scale 0 gives the wide texts; 1, 2 and -1 all give the narrow ones. The scale is set before
    // the size so the first layout already uses it.
    for (auto [scale, texts] : { std::pair (0, wideScale), std::pair (1, narrowScale), std::pair (2, narrowScale),
                                 std::pair (-1, narrowScale) })
    {
        SCOPED_TRACE (scale);
        ChartBackground grid;
        grid.setGraphScale (scale);
        grid.setSize (1095, 418);
        EXPECT_TRUE (labelsOf (grid) == expectedLabels (texts));
    }
}

TEST_F (ChartGrid, LinesDoNotMoveWithTheScale)
{
    ChartBackground wide, narrow;
    narrow.setGraphScale (1);
    wide.setSize (1095, 418);
    narrow.setSize (1095, 418);
    const auto a = subPaths (wide.getGridPath());
    const auto b = subPaths (narrow.getGridPath());

    // Only the line outlines are compared, because the label glyphs differ between the two scales.
    for (size_t i = 0; i < size_t (gainLines + frequencyLines); ++i)
        EXPECT_TRUE (a[i] == b[i]) << i;
}

TEST_F (ChartGrid, AScaleChangeShowsOnlyAfterTheNextLayout)
{
    ChartBackground grid;
    grid.setSize (1095, 418);
    const auto before = grid.getGridPath();

    grid.setGraphScale (1);
    // A scale change alone leaves the built path untouched; only resized rebuilds it.
    EXPECT_TRUE (grid.getGridPath() == before);

    grid.resized();
    EXPECT_TRUE (labelsOf (grid) == expectedLabels (narrowScale));

    // a rebuild starts from scratch
    grid.setGraphScale (0);
    grid.resized();
    grid.resized();
    // Back at scale 0, two layouts in a row must give exactly the first path.
    EXPECT_TRUE (grid.getGridPath() == before);
}

TEST_F (ChartGrid, PaintsNothingBeforeItsFirstLayout)
{
    ChartBackground grid;
    EXPECT_TRUE (grid.getGridPath().isEmpty());

    juce::Image image (juce::Image::ARGB, 1095, 418, true);
    {
        juce::Graphics g (image);
        grid.paint (g);
    }
    EXPECT_TRUE (isTransparent (image, image.getBounds()));
}

TEST_F (ChartGrid, PaintsTheGridInTheLabelColourOverATransparentBackground)
{
    ChartBackground grid;
    grid.setSize (1095, 418);
    // Rendered at scale 2, so every coordinate below is twice its component value.
    const auto image = render (grid, 2.0f);

    // 0 dB line, midway between two frequency lines; the 1 kHz line; an empty corner
    const auto onLine = colourAt (image, 2 * 450, 2 * 204);
    EXPECT_GT (onLine.getAlpha(), 0);
    EXPECT_TRUE (coloursNear (onLine.withAlpha ((juce::uint8) 255), GuiColours::labelColour, 3));
    // 2 × 608 + 1 lands on the 1 kHz line at 608.5.
    EXPECT_GT (colourAt (image, 2 * 608 + 1, 2 * 100).getAlpha(), 0);
    // The strip right of 1085, past the lines' right end at 1080, and the corner above the lines'
    // top at y 15 must stay empty.
    EXPECT_TRUE (isTransparent (image, { 2 * 1085, 0, 2 * 10, 2 * 418 }));
    EXPECT_TRUE (isTransparent (image, { 0, 0, 2 * 40, 2 * 8 }));

    // something of the "0" label left of the 0 dB line, right-aligned on 38.75
    EXPECT_FALSE (isTransparent (image, { 2 * 25, 2 * 195, 2 * 14, 2 * 20 }));
    EXPECT_TRUE (isTransparent (image, { 0, 2 * 195, 2 * 20, 2 * 20 }));
}
