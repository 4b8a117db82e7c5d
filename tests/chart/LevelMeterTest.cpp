/*
 * Tests IOMeterPanel, a meter column with left and right bars, peak-hold diodes, a dB ruler, and
 * name, type and channel labels. The owner converts a dB level with toElementValue and hands it to
 * setElementValue. Each element then counts how many of its 56 diodes are dark and repaints only
 * its own bounds when its value changes. setPeakRms switches between the PEAK scale (+3 to -15 dB)
 * and the RMS scale (0 to -27 dB), rescaling the elements, ruler and type label, but the labels
 * appear only once the panel has a size. Pixel tests render single elements and check colours on
 * diode rows 6 pixels apart.
 */
#include <chart/IOMeterPanel.h>

#include <lookandfeel/GuiColours.h>
#include <lookandfeel/Sve_GUI.h>
#include <lookandfeel/TdPathHelpers.h>

#include <support/MessageFixture.h>
#include <support/Pixels.h>

#include <gtest/gtest.h>

using namespace solvanor::test;
using Element = IOMeterPanel::Element;

namespace
{
/** Both columns as the chart area lays them out (78 x 432). */
class LevelMeters : public MessageFixture
{
protected:
    // Sizing runs the layout, whose bounds, labels and scales the tests read back.
    LevelMeters()
    {
        for (auto* p : { &input, &output })
            p->setSize (78, 432);
    }

    /** What the owner does with a level from the unit. */
    static void show (IOMeterPanel& panel, Element e, float levelDb)
    {
        panel.setElementValue (e, panel.toElementValue (levelDb));
    }

    // The constructor flag picks the column: false gives the INPUT column with its ruler on the
    // left, true the OUTPUT column with its ruler on the right.
    IOMeterPanel input { false };
    IOMeterPanel output { true };
};

// The four elements of a column, so each check runs on all of them.
constexpr Element allElements[] { Element::leftBar, Element::rightBar, Element::leftPeakHold, Element::rightPeakHold };

/** Remembers what its component asks to repaint, in that component's coordinates. */
struct RepaintLog : public juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    // A full invalidation is noted apart from area requests, so a test can tell a whole-panel
    // repaint from an element repaint; true reports the request as handled.
    bool invalidateAll() override { all = true; return true; }
    bool invalidate (const juce::Rectangle<int>& area) override { areas.push_back (area); return true; }
    void releaseResources() override {}

    bool all = false;
    std::vector<juce::Rectangle<int>> areas;
};

// Lists ruler texts from top down to bottom in 3 dB steps, with a plus sign above zero: 3 and -15
// give +3, 0, -3 and so on down to -15, seven texts.
std::vector<std::string> expectedLabels (int top, int bottom)
{
    std::vector<std::string> texts;
    for (int v = top; v >= bottom; v -= 3)
        texts.push_back ((v > 0 ? "+" : "") + std::to_string (v));
    return texts;
}
} // namespace

TEST_F (LevelMeters, DarkDiodesFollowTheLevelOnBothScales)
{
    struct Case
    {
        int type;
        float level;
        int dark;
    };

    // Type 0 is PEAK and 1 is RMS. The dark count is 56 / range times the value below the top,
    // rounded and held to 0..56. For example, RMS at -9 dB gives 56 / 27 * 9 = 18.67, so 19 dark;
    // -1 dB gives 2.07, so 2 dark.
    const Case cases[] {
        { 0, 3.0f, 0 },   { 0, 5.0f, 0 },   { 0, -15.0f, 56 }, { 0, -20.0f, 56 }, { 0, -6.0f, 28 },
        { 0, 0.0f, 9 },   // 56 / 18 * -3 = -9.33
        { 1, -9.0f, 19 }, { 1, 0.0f, 0 },   { 1, -27.0f, 56 }, { 1, -120.0f, 56 }, { 1, -1.0f, 2 },
    };

    for (auto c : cases)
    {
        SCOPED_TRACE (std::to_string (c.type) + " " + std::to_string (c.level));
        // PEAK cases run on the output column and RMS cases on the input one, so both columns are
        // exercised.
        auto& panel = c.type == 0 ? output : input;
        panel.setPeakRms (c.type);

        for (auto e : allElements)
        {
            show (panel, e, c.level);
            EXPECT_EQ (panel.getElement (e).getNumDiodes(), 56);
            EXPECT_EQ (panel.getElement (e).getNumDarkDiodes(), c.dark);
        }
    }
}

TEST_F (LevelMeters, LevelsAreTakenBelowTheTopAndLimitedToTheRange)
{
    // a peak hold above the top of the PEAK scale sits on the top diode, one below its bottom at -18
    show (input, Element::leftPeakHold, 5.0f);
    EXPECT_FLOAT_EQ (input.getElement (Element::leftPeakHold).getValue(), 0.0f);
    show (output, Element::rightPeakHold, -20.0f);
    EXPECT_FLOAT_EQ (output.getElement (Element::rightPeakHold).getValue(), -18.0f);

    // On PEAK the value is the level minus the 3 dB top, held to -18..0, so -6 dB becomes -9.
    EXPECT_FLOAT_EQ (input.toElementValue (5.0f), 0.0f);
    EXPECT_FLOAT_EQ (input.toElementValue (-20.0f), -18.0f);
    EXPECT_FLOAT_EQ (input.toElementValue (-6.0f), -9.0f);

    // On RMS the top is 0, so -9 dB stays -9 and -30 is held at -27.
    input.setPeakRms (1);
    EXPECT_FLOAT_EQ (input.toElementValue (5.0f), 0.0f);
    EXPECT_FLOAT_EQ (input.toElementValue (-9.0f), -9.0f);
    EXPECT_FLOAT_EQ (input.toElementValue (-30.0f), -27.0f);
}

TEST_F (LevelMeters, DarkCountRoundsHalvesToEven)
{
    // With a factor of 1, -1.5 and -2.5 both give 2 and -0.5 gives 0, since halves go to the even
    // neighbour. Results are held to 0..56 at both ends.
    EXPECT_EQ (IOMeterPeak::darkDiodes (-0.5f, 1.0f, 56), 0);
    EXPECT_EQ (IOMeterPeak::darkDiodes (-1.5f, 1.0f, 56), 2);
    EXPECT_EQ (IOMeterPeak::darkDiodes (-2.5f, 1.0f, 56), 2);
    EXPECT_EQ (IOMeterPeak::darkDiodes (-100.0f, 1.0f, 56), 56);
    EXPECT_EQ (IOMeterPeak::darkDiodes (1.0f, 1.0f, 56), 0);
}

TEST_F (LevelMeters, AllMetersStartSilent)
{
    // A new panel's elements sit at -100, below both scales, so all 56 diodes are dark.
    IOMeterPanel fresh (false);
    fresh.setSize (78, 432);

    for (auto e : allElements)
    {
        EXPECT_FLOAT_EQ (fresh.getElement (e).getValue(), -100.0f);
        EXPECT_EQ (fresh.getElement (e).getNumDarkDiodes(), 56);
    }
}

TEST_F (LevelMeters, ColumnsLayTheirPartsOutMirrored)
{
    struct Expect
    {
        IOMeterPanel& panel;
        juce::Rectangle<int> ruler;
        int meterX, meterRX;
        const char* name;
    };

    // The input keeps its ruler at x 2 with meters at 28 and 53; the output mirrors this, with
    // meters at 2 and 27 and the ruler at 50.
    for (auto& x : { Expect { input, { 2, 13, 26, 356 }, 28, 53, "INPUT" },
                     Expect { output, { 50, 13, 26, 356 }, 2, 27, "OUTPUT" } })
    {
        SCOPED_TRACE (x.name);
        auto& p = x.panel;
        EXPECT_EQ (p.getRuller().getBounds(), x.ruler);
        EXPECT_EQ (p.getElement (Element::leftBar).getBounds(), juce::Rectangle<int> (x.meterX, 22, 22, 338));
        EXPECT_EQ (p.getElement (Element::leftPeakHold).getBounds(), juce::Rectangle<int> (x.meterX, 22, 22, 338));
        EXPECT_EQ (p.getElement (Element::rightBar).getBounds(), juce::Rectangle<int> (x.meterRX, 22, 22, 338));
        EXPECT_EQ (p.getElement (Element::rightPeakHold).getBounds(), juce::Rectangle<int> (x.meterRX, 22, 22, 338));
        EXPECT_EQ (p.getChannelLabelL().getBounds(), juce::Rectangle<int> (x.meterX, 2, 22, 20));
        EXPECT_EQ (p.getChannelLabelR().getBounds(), juce::Rectangle<int> (x.meterRX, 2, 22, 20));
        // The name and type labels start 4 left of the left meter and span 55, covering both
        // meters; the type label sits 14 below the name.
        EXPECT_EQ (p.getNameLabel().getBounds(), juce::Rectangle<int> (x.meterX - 4, 362, 55, 18));
        EXPECT_EQ (p.getTypeLabel().getBounds(), juce::Rectangle<int> (x.meterX - 4, 376, 55, 18));
        EXPECT_EQ (p.getChannelLabelL().getText(), "L");
        EXPECT_EQ (p.getChannelLabelR().getText(), "R");
        EXPECT_EQ (p.getNameLabel().getText(), x.name);
        EXPECT_EQ (p.getTypeLabel().getText(), "PEAK");
        EXPECT_FLOAT_EQ (p.getNameLabel().getFont().getHeight(), 10.0f);
        EXPECT_FLOAT_EQ (p.getTypeLabel().getFont().getHeight(), 13.75f);
        EXPECT_EQ (p.getTypeLabel().getJustificationType(), juce::Justification::centredTop);
        EXPECT_EQ (p.getNameLabel().findColour (juce::Label::textColourId), GuiColours::monitoRullerColour);

        // the peak-hold diodes lie over their bars
        EXPECT_GT (p.getIndexOfChildComponent (&p.getElement (Element::leftPeakHold)),
                   p.getIndexOfChildComponent (&p.getElement (Element::rightBar)));
        // The panel and bars are opaque; the peak-hold diodes are not, since they are drawn over
        // the bars.
        EXPECT_TRUE (p.isOpaque());
        EXPECT_TRUE (p.getElement (Element::leftBar).isOpaque());
        EXPECT_FALSE (p.getElement (Element::leftPeakHold).isOpaque());
    }
}

TEST_F (LevelMeters, RulerLabelsEveryThreeDecibelsOnBothScales)
{
    auto& ruler = input.getRuller();
    const auto font = Sve_GUI::td_latoFont().withHeight (13.75f);

    // PEAK has seven labels from +3 to -15, 56 apart; RMS has ten from 0 to -27, 37 apart.
    for (auto [type, top, bottom, count, spacing] : { std::tuple (0, 3, -15, 7, 56), std::tuple (1, 0, -27, 10, 37) })
    {
        SCOPED_TRACE (type);
        input.setPeakRms (type);
        const auto texts = expectedLabels (top, bottom);
        ASSERT_EQ (ruler.getLabels().size(), size_t (count));
        ASSERT_EQ (texts.size(), size_t (count));
        EXPECT_EQ (ruler.getLabelSpacing(), spacing);
        EXPECT_EQ (input.getTypeLabel().getText(), type == 0 ? "PEAK" : "RMS");

        for (size_t i = 0; i < texts.size(); ++i)
        {
            juce::Path expected;
            // Each label is compared as a path: its text in the ruler font at 13.75, centred in a
            // 26 x 18 box, the i-th placed i * spacing down.
            td_path_helpers::addTextToPath (expected, font, texts[i], 0.0f, (float) (int (i) * spacing), 26.0f, 18.0f,
                                            juce::Justification::centred);
            EXPECT_TRUE (ruler.getLabels()[i] == expected) << texts[i];
        }
    }

    EXPECT_EQ (IOMeterRuller::labelText (3), "+3");
    EXPECT_EQ (IOMeterRuller::labelText (0), "0");
    EXPECT_EQ (IOMeterRuller::labelText (-3), "-3");
}

TEST_F (LevelMeters, SwitchingTheTypeRescalesEverythingAndTheSameTypeDoesNothing)
{
    show (input, Element::leftBar, -9.0f);
    EXPECT_EQ (input.getElement (Element::leftBar).getNumDarkDiodes(), 37); // 56 / 18 * -12 = -37.3

    // Switching to RMS sets top 0 and range 27 on the panel, the ruler and each element, where
    // each element gets 56 / 27 diodes per dB.
    input.setPeakRms (1);
    EXPECT_EQ (input.getMeterType(), 1);
    EXPECT_FLOAT_EQ (input.getTopDb(), 0.0f);
    EXPECT_FLOAT_EQ (input.getRangeDb(), 27.0f);
    EXPECT_EQ (input.getRuller().getTopDb(), 0);
    EXPECT_EQ (input.getRuller().getBottomDb(), -27);

    for (auto e : allElements)
    {
        EXPECT_FLOAT_EQ (input.getElement (e).getRangeDb(), 27.0f);
        EXPECT_FLOAT_EQ (input.getElement (e).getDiodesPerDb(), 56.0f / 27.0f);
    }

    // the value stays until the owner sends the level again on the new scale
    show (input, Element::leftBar, -9.0f);
    EXPECT_EQ (input.getElement (Element::leftBar).getNumDarkDiodes(), 19);

    // any type but 0 is RMS; the same type again leaves everything as it is
    input.setPeakRms (5);
    EXPECT_EQ (input.getMeterType(), 5);
    EXPECT_FLOAT_EQ (input.getRangeDb(), 27.0f);
    const auto labels = input.getRuller().getLabels().size();
    input.setPeakRms (5);
    EXPECT_EQ (input.getRuller().getLabels().size(), labels);

    // Going back to PEAK restores the seven labels and the PEAK text.
    input.setPeakRms (0);
    EXPECT_EQ (input.getRuller().getLabels().size(), 7u);
    EXPECT_EQ (input.getTypeLabel().getText(), "PEAK");
}

TEST_F (LevelMeters, ATypeSetBeforeTheFirstLayoutShowsWhenLaidOut)
{
    // With no size yet the type text is still empty; the type set early is applied when setSize
    // lays the panel out.
    IOMeterPanel fresh (true);
    fresh.setPeakRms (1);
    EXPECT_TRUE (fresh.getTypeLabel().getText().isEmpty());
    fresh.setSize (78, 432);
    EXPECT_EQ (fresh.getTypeLabel().getText(), "RMS");
    EXPECT_EQ (fresh.getRuller().getLabels().size(), 10u);
    EXPECT_FLOAT_EQ (fresh.getElement (Element::rightPeakHold).getDiodesPerDb(), 56.0f / 27.0f);
}

TEST_F (LevelMeters, AChangedLevelRepaintsThatElementAloneAndARepeatedOneNothing)
{
    input.setVisible (true);
    auto* log = new RepaintLog();
    input.setCachedComponentImage (log); // the panel owns it

    for (auto e : allElements)
    {
        SCOPED_TRACE ((int) e);
        log->areas.clear();
        log->all = false;
        // A first change invalidates exactly that element's bounds and never the whole panel.
        input.setElementValue (e, -3.0f);
        EXPECT_FALSE (log->all);
        ASSERT_EQ (log->areas.size(), 1u);
        EXPECT_EQ (log->areas[0], input.getElement (e).getBounds());

        // The unit reports every level again and again: the same level paints nothing, the next one does.
        log->areas.clear();
        input.setElementValue (e, -3.0f);
        EXPECT_TRUE (log->areas.empty());
        input.setElementValue (e, -4.5f);
        ASSERT_EQ (log->areas.size(), 1u);
        EXPECT_EQ (log->areas[0], input.getElement (e).getBounds());
    }

    // Setting nullptr makes the panel delete the log it owns, while the panel still exists.
    input.setCachedComponentImage (nullptr);
}

TEST_F (LevelMeters, BarsLightFromTheBottomInTheGradientOfTheirHeight)
{
    input.setPeakRms (1);
    // The left bar is an IOMeter, which holds the diode colours checked below.
    auto& bar = static_cast<IOMeter&> (input.getElement (Element::leftBar));
    show (input, Element::leftBar, -9.0f); // 19 dark
    const auto image = render (bar);

    // Diode i spans 5 rows from y = i * 6, so i * 6 + 2 is its middle row; diodes 0 and 18 are the
    // first and last of the 19 dark ones.
    EXPECT_TRUE (pixelNear (image, 11, 18 * 6 + 2, IOMeter::darkDiodeColour));
    EXPECT_TRUE (pixelNear (image, 11, 6 * 0 + 2, IOMeter::darkDiodeColour));

    // lit diodes take the colour of their height between red at the top and green at the bottom
    for (int i : { 19, 40, 55 })
    {
        const auto y = i * 6 + 2;
        // The expected colour blends from top to bottom by the row's share of the 338 height. For
        // example, diode 40 at y 242 is 242 / 338 of the way down; a tolerance of 3 allows for
        // rounding.
        const auto expected = IOMeter::topColour.interpolatedWith (IOMeter::bottomColour, (float) y / 338.0f);
        EXPECT_TRUE (pixelNear (image, 11, y, expected, 3)) << i;
    }

    // the one-pixel gaps and the two rows below the last diode show the background
    EXPECT_TRUE (pixelNear (image, 11, 5, GuiColours::backgroundColour));
    EXPECT_TRUE (pixelNear (image, 11, 337, GuiColours::backgroundColour));
}

TEST_F (LevelMeters, PeakDiodeMarksTheHeldLevelOnTheGrid)
{
    auto& peak = input.getElement (Element::leftPeakHold);

    // silent: just below the last diode, its top two rows inside the component
    auto image = render (peak);
    EXPECT_TRUE (pixelNear (image, 11, 336, juce::Colours::white));
    EXPECT_TRUE (pixelNear (image, 11, 337, juce::Colours::white));
    // Nothing above row 336 is drawn when silent.
    EXPECT_TRUE (isTransparent (image, { 0, 0, 22, 336 }));

    // at the top: over the top diode
    show (input, Element::leftPeakHold, 5.0f);
    image = render (peak);
    EXPECT_TRUE (pixelNear (image, 11, 2, juce::Colours::white));
    // From row 5 down everything stays clear, so only the held top diode is drawn.
    EXPECT_TRUE (isTransparent (image, { 0, 5, 22, 333 }));

    // -6 dB on the peak scale: 28 dark, the diode at 28 * 6
    show (input, Element::leftPeakHold, -6.0f);
    image = render (peak);
    // -6 dB on PEAK leaves 28 dark, so the held diode is at index 28, rows 168 to 172, and
    // everything above is clear.
    EXPECT_TRUE (pixelNear (image, 11, 28 * 6 + 2, juce::Colours::white));
    EXPECT_TRUE (isTransparent (image, { 0, 0, 22, 28 * 6 }));
}

TEST_F (LevelMeters, DiodeEndsAreRoundedByChannel)
{
    // Type 0 rounds only the left end, 1 only the right, 2 both.
    for (auto [type, roundLeft, roundRight] : { std::tuple (0, true, false), std::tuple (1, false, true),
                                                std::tuple (2, true, true) })
    {
        SCOPED_TRACE (type);
        IOMeterPeak peak (type);
        peak.setSize (22, 338);
        const auto& d = peak.getDiode();
        // The diode is one 22 x 5 row at the top; its painted position comes from the held value.
        EXPECT_EQ (d.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 22.0f, 5.0f));

        // a corner point lies outside a rounded end and inside a square one
        EXPECT_EQ (d.contains (0.2f, 0.2f), ! roundLeft);
        EXPECT_EQ (d.contains (21.8f, 0.2f), ! roundRight);
        EXPECT_EQ (d.contains (0.2f, 4.8f), ! roundLeft);
        EXPECT_TRUE (d.contains (11.0f, 2.5f));
    }

    IOMeterPeak unknown (7);
    unknown.setSize (22, 338);
    // A type outside 0 to 2, such as 7, gives an empty diode, so nothing is painted.
    EXPECT_TRUE (unknown.getDiode().isEmpty());
    EXPECT_TRUE (isTransparent (render (unknown), { 0, 0, 22, 338 }));
}
