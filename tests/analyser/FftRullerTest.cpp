/*
 * Tests the analyser chart ruler. It checks how a dB range picks the label step, how levels and
 * frequencies format as readout text, how cursor positions at the chart edges map back to the
 * configured ranges, and where the label paths and readout bubbles are placed. The fixture sets a
 * 9 Hz to 50 kHz, -90 to 0 dB chart at origin 120,15, sized 1038 by 379. It also sizes the label
 * box in multiples of the font unit f.
 */
#include "analyser/SveFftRuller.h"
#include "lookandfeel/TdPathHelpers.h"
#include "support/MessageFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class FftRullerTest : public solvanor::test::MessageFixture
{
protected:
    void SetUp() override
    {
        ruler.minFrequency = 9.0f;
        ruler.maxFrequency = 50000.0f;
        ruler.minDb = -90.0f;
        ruler.maxDb = 0.0f;
        // Later tests treat 120,15 as the chart origin, and 1038 and 379 as its last column and
        // row.
        ruler.setChartRulerBounds (120, 15, 1038, 379);
        ruler.labelBox = { -0.4f * f, -0.6f * f, 2.5f * f, 1.2f * f };
    }

    // f is the font unit that sizes the label box and the readout bubbles.
    static constexpr float f = 14.0875f;
    SveFftRuller ruler;
};

// The number of glyph runs (one centred-right line per label) in a label path, by its sub-path tops.
std::vector<float> labelLevels (const TdFftRuller& r)
{
    std::vector<float> levels;
    // Labels are laid out at maxDb - k step while above minDb; collect them the same way the ruler does.
    const auto step = TdFftRuller::labelStep (r.maxDb - r.minDb);
    // With the fixture's 90 dB range the step is 10, so the levels run -10 through -80; the strict
    // v > minDb leaves -90 out.
    for (auto v = r.maxDb - step; v > r.minDb; v -= step)
        levels.push_back (v);
    return levels;
}
} // namespace

TEST_F (FftRullerTest, LabelStepByRange)
{
    struct Case { float range; float step; };
    // The boundaries are: below 40 gives 5, from 40 to below 100 gives 10, and from 100 up gives
    // 20.
    for (const auto& c : { Case { 30.0f, 5.0f }, Case { 39.9f, 5.0f }, Case { 40.0f, 10.0f }, Case { 90.0f, 10.0f },
                           Case { 99.9f, 10.0f }, Case { 100.0f, 20.0f }, Case { 120.0f, 20.0f } })
        EXPECT_EQ (TdFftRuller::labelStep (c.range), c.step) << c.range;
}

TEST_F (FftRullerTest, LevelReadoutTexts)
{
    struct Case { float db; const char* text; };
    // Level readouts keep one decimal while the rounded value is above -100 in magnitude. -99.96
    // rounds to -100.0 and so shows "-100", and -0.04 shows "0.0" rather than a negative zero.
    for (const auto& c : { Case { -12.34f, "-12.3" }, Case { -104.2f, "-104" }, Case { -100.0f, "-100" },
                           Case { -99.94f, "-99.9" }, Case { -99.96f, "-100" }, Case { 0.0f, "0.0" },
                           Case { -0.04f, "0.0" }, Case { -0.06f, "-0.1" }, Case { -90.0f, "-90.0" },
                           Case { 3.25f, "3.2" }, Case { -119.6f, "-120" } })
        EXPECT_EQ (TdFftRuller::levelReadoutText (c.db), juce::String (c.text)) << c.db;
}

TEST_F (FftRullerTest, FrequencyReadoutTexts)
{
    struct Case { float hz; const char* text; };
    // Frequencies read to three significant figures. 999.6 rounds to 1000 and moves to the kilo
    // form "1.00k", and 99.96 likewise drops its decimal as "100".
    for (const auto& c : { Case { 9.0f, "9.0" }, Case { 20.0f, "20.0" }, Case { 56.3f, "56.3" }, Case { 99.94f, "99.9" },
                           Case { 99.96f, "100" }, Case { 563.2f, "563" }, Case { 999.4f, "999" }, Case { 999.6f, "1.00k" },
                           Case { 1000.0f, "1.00k" }, Case { 1734.0f, "1.73k" }, Case { 5630.0f, "5.63k" },
                           Case { 9994.0f, "9.99k" }, Case { 9996.0f, "10.0k" }, Case { 12500.0f, "12.5k" },
                           Case { 20000.0f, "20.0k" }, Case { 50000.0f, "50.0k" } })
        EXPECT_EQ (TdFftRuller::frequencyReadoutText (c.hz), juce::String (c.text)) << c.hz;
}

// Every frequency the chart shows between 20 Hz and 20 kHz, in steps of a 96th of an octave, reads to three figures
// with its unit letter once (from 1 kHz up), and reads back within half of its last figure.
TEST_F (FftRullerTest, FrequencyReadoutsReadToThreeFiguresAcrossTheAudioBand)
{
    // Each step is a 96th of an octave; the 1.0001 factor lets the last step reach 20 kHz despite
    // floating-point drift.
    for (auto hz = 20.0; hz <= 20000.0 * 1.0001; hz *= std::pow (2.0, 1.0 / 96.0))
    {
        const auto text = TdFftRuller::frequencyReadoutText ((float) hz);
        SCOPED_TRACE (juce::String (hz, 3) + " Hz reads " + text);

        const auto kilo = text.endsWithChar ('k');
        const auto number = kilo ? text.dropLastCharacters (1) : text;
        EXPECT_TRUE (number.containsOnly ("0123456789.")) << "one unit letter, at the end";
        // For example, "56.3" loses its point to give "563", which is three figures.
        EXPECT_EQ (number.removeCharacters (".").trimCharactersAtStart ("0").length(), 3) << "three figures";
        // The kilo form starts at 999.5, the first value whose three-figure rounding reaches 1000.
        EXPECT_EQ (kilo, hz >= 999.5);

        const auto decimals = number.containsChar ('.') ? number.length() - 1 - number.indexOfChar ('.') : 0;
        // For example, "1.73k" has two decimals, so its last figure is 0.01 x 1000 = 10 Hz,
        // allowing a 5 Hz error plus a small relative slack.
        const auto lastFigure = std::pow (10.0, -decimals) * (kilo ? 1000.0 : 1.0);
        EXPECT_NEAR (number.getDoubleValue() * (kilo ? 1000.0 : 1.0), hz, lastFigure / 2.0 + 1.0e-6 * hz);
    }
}

TEST_F (FftRullerTest, CursorEdgesReadTheRanges)
{
    // Column 0 and column 1038 are the chart's two horizontal ends, row 0 is the top (maxDb) and
    // row 379 the bottom (minDb).
    EXPECT_EQ (TdFftRuller::frequencyReadoutText (ruler.frequencyAtColumn (0.0f)), "9.0");
    EXPECT_EQ (TdFftRuller::frequencyReadoutText (ruler.frequencyAtColumn (1038.0f)), "50.0k");
    EXPECT_EQ (TdFftRuller::levelReadoutText (ruler.levelAtRow (0.0f)), "0.0");
    EXPECT_EQ (TdFftRuller::levelReadoutText (ruler.levelAtRow (379.0f)), "-90.0");
}

TEST_F (FftRullerTest, DefaultLabelsRunFromMinusTenToMinusEighty)
{
    const auto levels = labelLevels (ruler);
    ASSERT_EQ (levels.size(), 8u);
    EXPECT_EQ (levels.front(), -10.0f);
    EXPECT_EQ (levels.back(), -80.0f);
    EXPECT_EQ (TdFftRuller::levelLabelText (-10.0f), "-10");

    ruler.updateTextPath (ruler.textPath);
    EXPECT_FALSE (ruler.textPath.isEmpty());
    // The lowest label (-80) lies on its row, nothing on -90's.
    const auto bottomOfLabels = ruler.textPath.getBounds().getBottom();
    EXPECT_LT (bottomOfLabels, ruler.rowOfLevel (-85.0f));
    EXPECT_GT (bottomOfLabels, ruler.rowOfLevel (-80.0f));
}

TEST_F (FftRullerTest, TopLabelReadsZeroNeverMinusZero)
{
    // Negative zero as maxDb must still produce the path built below from the text "0".
    ruler.maxDb = -0.0f;
    ruler.updateTextPath (ruler.textPath);

    juce::Path zero;
    // The reference uses the same helper, font and label box, shifted 10 right and half a box
    // down, then moved by the chart origin.
    td_path_helpers::addTextToPath (zero, ruler.labelFont, "0", ruler.labelBox.x + 10.0f,
                                    ruler.labelBox.y + ruler.labelBox.h / 2.0f, ruler.labelBox.w, ruler.labelBox.h,
                                    juce::Justification::topRight);
    zero.applyTransform (juce::AffineTransform::translation (120.0f, 15.0f));
    EXPECT_EQ (ruler.topLabelPath.getBounds(), zero.getBounds());
}

TEST_F (FftRullerTest, ReadoutTextsLieInTheirBubblesAndTheLevelOnlyWhileShown)
{
    ruler.readoutFont = ruler.readoutFont.withHeight (f);
    ruler.readoutPlacement.chart = { 120.0f, 15.0f, 1038.0f, 379.0f };
    ruler.readoutPlacement.frequencySize = { 2.5f * f, 1.6f * f };
    ruler.readoutPlacement.levelSize = { 2.5f * f, 1.2f * f };
    ruler.cursorX = 500.0f;
    ruler.cursorY = 100.0f;

    ruler.updateCursorReadout();
    const auto both = ruler.cursorTextPath;
    // The cursor at 500,100 in chart coordinates becomes 620,115 once the chart origin 120,15 is
    // added.
    const auto expected = ruler.readoutPlacement.place ({ 620.0f, 115.0f });
    EXPECT_EQ (ruler.frequencyReadoutShown, expected.frequency);
    EXPECT_EQ (ruler.levelReadoutShown, expected.level);
    EXPECT_TRUE (ruler.frequencyReadoutShown.getUnion (ruler.levelReadoutShown).contains (both.getBounds()));
    EXPECT_TRUE (ruler.levelReadoutShown.intersects (both.getBounds()));

    // With the level readout off, only the frequency bubble remains, and it alone holds the text.
    ruler.showDbReadout = false;
    ruler.updateCursorReadout();
    EXPECT_TRUE (ruler.levelReadoutShown.isEmpty());
    EXPECT_FALSE (ruler.cursorTextPath.isEmpty());
    EXPECT_TRUE (ruler.frequencyReadoutShown.contains (ruler.cursorTextPath.getBounds()));
}
