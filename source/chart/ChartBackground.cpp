/*
 * Builds one path that holds the gain lines, the log-frequency grid from 20 Hz to 40 kHz and the
 * outlines of the dB and frequency labels; each paint fills that path in the label colour. resized
 * rebuilds the path and picks the dB label set by graphScale. frequencyToX maps a frequency onto
 * the axis used by both the grid and the label areas.
 */
#include "ChartBackground.h"

#include "lookandfeel/GuiColours.h"
#include "lookandfeel/Sve_GUI.h"

#include <cmath>

namespace
{
constexpr float lineLeft = 42.5f;
constexpr float lineRight = 1080.0f;
constexpr float lineTop = 15.0f;
constexpr float lineBottom = 393.75f;
constexpr float gainLineThickness = 0.25f;
constexpr float labelHeight = 25.0f;
constexpr float decibelLabelWidth = 38.75f;
constexpr float frequencyLabelWidth = 50.0f;
constexpr float frequencyLabelOffset = 17.5f;
constexpr float rowSpacing = 63.125f;
constexpr float firstLabelTop = 2.5f;
constexpr float fontHeight = 13.75f;

// (log10 50000 - log10 9) / 1037.5: pixels per decade of the chart's 1037.5 px axis
constexpr float decadesPerPixel = 0.0036093758f;

constexpr int labelsForWideScale[] = { 15, 10, 5, 0, -5, -10 };
constexpr int labelsForNarrowScale[] = { 6, 4, 2, 0, -2, -4 };
} // namespace

ChartBackground::ChartBackground() = default;

ChartBackground::~ChartBackground() = default;

float ChartBackground::frequencyToX (float hz) noexcept
{
    // Measures from 9 Hz, so 90 Hz is one decade in, about 277 px.
    return (std::log10 (hz) - std::log10 (9.0f)) / decadesPerPixel;
}

juce::Rectangle<float> ChartBackground::decibelLabelArea() noexcept
{
    // The height covers all six labels: five row gaps plus one label, 5·63.125 + 25 = 340.625.
    return { 0.0f, firstLabelTop, decibelLabelWidth, 5.0f * rowSpacing + labelHeight };
}

juce::Rectangle<float> ChartBackground::frequencyLabelArea() noexcept
{
    // 20 Hz to 20 kHz
    const auto left = frequencyToX (20.0f) + frequencyLabelOffset;
    const auto right = frequencyToX (20000.0f) + frequencyLabelOffset + frequencyLabelWidth;
    return { left, lineBottom, right - left, labelHeight };
}

float ChartBackground::lineThicknessForStep (int m) noexcept
{
    // finer steps of a decade get thinner lines; the decade line itself is the thickest
    const auto k = m == 1 ? 9 : m - 1;
    // Thickness rises with m, and the decade line (m = 1, treated as k = 9) is the thickest. m = 2
    // gives about 0.135 px, m = 9 about 0.32 px and m = 1 about 0.39 px.
    return (std::pow (10.0f, (float) k * 0.1f) * 0.03f + 0.07f) * 1.25f;
}

void ChartBackground::resized()
{
    const auto font = Sve_GUI::td_latoFont().withHeight (fontHeight);
    // graphScale 0 labels 15 to -10 dB in 5 dB steps; any other value labels 6 to -4 dB in 2 dB
    // steps.
    const auto& labels = graphScale == 0 ? labelsForWideScale : labelsForNarrowScale;
    juce::GlyphArrangement glyphs;

    auto addDecibelLabel = [&] (int row)
    {
        glyphs.addFittedText (font, juce::String (labels[row]), 0.0f, firstLabelTop + (float) row * rowSpacing,
                              decibelLabelWidth, labelHeight, juce::Justification::centredRight, 1);
    };

    addDecibelLabel (0);
    gridPath.clear();

    // Row 0, the top label, gets no line; rows 1 to 5 take their y positions from gainLineY.
    for (int row = 1; row < 6; ++row)
    {
        const auto y = gainLineY[(size_t) row - 1];
        gridPath.addLineSegment ({ lineLeft, y, lineRight, y }, gainLineThickness);
        addDecibelLabel (row);
    }

    // 20 Hz to 40 kHz in decade steps; 10 Hz is the axis' own start and gets nothing
    for (int decade = 10; decade <= 10000; decade *= 10)
    {
        for (int m = 1; m <= 9; ++m)
        {
            const auto hz = m * decade;

            // In the 10 kHz decade, m = 5 reaches 50000 and ends the loop, so 40 kHz is the last
            // line.
            if (hz >= 50000)
                break;

            if (hz == 10)
                continue;

            // lines on whole pixels (plus the half that centres them); labels on the exact position
            const auto x = frequencyToX ((float) hz);
            const auto lineX = std::trunc (x) + lineLeft;
            gridPath.addLineSegment ({ lineX, lineTop, lineX, lineBottom }, lineThicknessForStep (m));

            if (m == 1 || m == 2 || m == 5)
            {
                // Kilohertz labels use integer division, which is exact here because only whole
                // multiples of 1000 reach that branch, for example 2000 gives "2k".
                const auto text = hz < 1000 ? juce::String (hz) : juce::String (hz / 1000) + "k";
                glyphs.addFittedText (font, text, x + frequencyLabelOffset, lineBottom, frequencyLabelWidth, labelHeight,
                                      juce::Justification::centredTop, 1);
            }
        }
    }

    // The glyph outlines are appended to the grid path, so one fill draws both the lines and the
    // labels.
    glyphs.createPath (gridPath);
    repaint();
}

void ChartBackground::paint (juce::Graphics& g)
{
    g.setColour (GuiColours::labelColour);
    gridFill.fill (g, gridPath, getLocalBounds());
}
