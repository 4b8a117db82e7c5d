#include "EditorOnDesktop.h"

#include <chart/ChartPanelView.h>
#include <editor/SolvaneView.h>
#include <support/Pixels.h>
#include <support/WindowPixels.h>

#include <iostream>

using namespace solvanor::test;

namespace
{
/** The whole editor in a window at one of its scales, the display's real pointer moved over the chart. */
class ChartReadoutInWindow : public EditorOnDesktop,
                             public ::testing::WithParamInterface<double>
{
protected:
    void openAtScale()
    {
        auto& e = open();
        setNa (ParamData::scaleFactor, GetParam());
        pumpPending();
        ASSERT_EQ (e.getWidth(), juce::roundToInt (1000.0 * juce::jmin (GetParam(), 1080.0 / 590.0)));
        view = &e.getMainView().getChartPanel();
    }

    /** A spot of the chart, as fractions of its width and height, on the screen (the window lies at the screen's
        top left). */
    juce::Point<int> onScreen (juce::Point<float> fraction) const
    {
        const auto chart = ChartPanelView::chartBounds.toFloat();
        const juce::Point<float> inView { chart.getX() + fraction.x * chart.getWidth(), chart.getY() + fraction.y * chart.getHeight() };
        return view->localPointToGlobal (inView).roundToInt();
    }

    SveFftRuller& ruler() { return view->getAnalyserView().ruler; }

    /** Where the readout's bubbles and texts lie, in the chart area view's pixels. */
    std::vector<juce::Rectangle<float>> readoutBounds()
    {
        auto& r = ruler();
        std::vector<juce::Rectangle<float>> all { r.frequencyReadoutShown, r.cursorTextPath.getBounds() };
        if (! r.levelReadoutShown.isEmpty())
            all.push_back (r.levelReadoutShown);
        return all;
    }

    /** The bounds of every label along the chart's axes as they are drawn, in the chart area view's pixels: the
        grid's decibel and frequency labels (read from the grid's own pixels: everything left of its lines and below
        them), the analyser's level labels while it shows, and the graph-scale button in the chart's corner. */
    std::vector<std::pair<juce::String, juce::Rectangle<float>>> axisLabelBounds()
    {
        auto& grid = view->getBackground();
        const auto pixels = render (grid);
        juce::Rectangle<int> decibels, frequencies;

        for (int y = 0; y < pixels.getHeight(); ++y)
        {
            for (int x = 0; x < pixels.getWidth(); ++x)
            {
                if (colourAt (pixels, x, y).getAlpha() == 0)
                    continue;

                const juce::Rectangle<int> pixel (x, y, 1, 1);

                if (x < 42)
                    decibels = decibels.isEmpty() ? pixel : decibels.getUnion (pixel);
                else if (y >= 395)
                    frequencies = frequencies.isEmpty() ? pixel : frequencies.getUnion (pixel);
            }
        }

        const auto at = grid.getPosition();
        std::vector<std::pair<juce::String, juce::Rectangle<float>>> all {
            { "decibel labels", (decibels + at).toFloat() },
            { "frequency labels", (frequencies + at).toFloat() },
            { "graph-scale button", view->getZoomButton().getBounds().toFloat() },
        };

        if (view->getAnalyserView().isVisible())
        {
            auto& r = ruler();
            all.push_back ({ "analyser level labels", r.textPath.getBounds() + view->getAnalyserView().getPosition().toFloat() });
            all.push_back ({ "analyser top label", r.topLabelPath.getBounds() });
        }

        for (const auto& [what, bounds] : all)
            EXPECT_FALSE (bounds.isEmpty()) << what;

        return all;
    }

    ChartPanelView* view = nullptr;
};

struct Spot
{
    const char* name;
    juce::Point<float> fraction;
};

// Inside the area where the readout shows: the chart's middle, near each edge and each corner, and over the
// frequency labels' row near the 1 kHz and 2 kHz labels.
const Spot spots[] { { "middle", { 0.5f, 0.5f } },          { "left", { 0.03f, 0.5f } },
                     { "right", { 0.995f, 0.5f } },         { "top", { 0.5f, 0.005f } },
                     { "bottom", { 0.5f, 0.975f } },        { "bottom-left", { 0.03f, 0.975f } },
                     { "bottom-right", { 0.995f, 0.975f } }, { "top-left", { 0.03f, 0.005f } },
                     { "top-right", { 0.995f, 0.005f } },   { "near-1k73", { 0.5683f, 0.97f } } };
} // namespace

// At every spot, with the analyser on and off: the readout lies inside the chart and none of its bubbles or texts
// touches a label along the chart's axes.
TEST_P (ChartReadoutInWindow, TheReadoutStaysInTheChartClearOfTheAxisLabels)
{
    ASSERT_NO_FATAL_FAILURE (openAtScale());
    const auto chart = ChartPanelView::chartBounds.toFloat();

    for (auto analyserOn : { true, false })
    {
        setNa (ParamData::analyserOnOff, analyserOn);
        pumpPending();
        ASSERT_EQ (view->getAnalyserView().isVisible(), analyserOn);
        const auto labels = axisLabelBounds();

        for (const auto& s : spots)
        {
            SCOPED_TRACE (juce::String (analyserOn ? "analyser on, " : "analyser off, ") + s.name);
            movePointerTo (onScreen (s.fraction));
            ASSERT_TRUE (ruler().cursorVisible);
            EXPECT_EQ (ruler().levelReadoutShown.isEmpty(), ! analyserOn);

            for (const auto& readout : readoutBounds())
            {
                EXPECT_TRUE (chart.contains (readout)) << readout.toString();

                for (const auto& [what, bounds] : labels)
                    EXPECT_FALSE (readout.intersects (bounds)) << readout.toString() << " over the " << what << " " << bounds.toString();
            }

            EXPECT_FALSE (ruler().frequencyReadoutShown.intersects (ruler().levelReadoutShown));
        }
    }
}

// Pictures of the window with the pointer at each spot (by hand: SOLVANOR_PICTURES=<folder>).
TEST_P (ChartReadoutInWindow, DISABLED_Pictures)
{
    ASSERT_NO_FATAL_FAILURE (openAtScale());
    const auto folder = juce::File (juce::SystemStats::getEnvironmentVariable ("SOLVANOR_PICTURES", "/tmp"));

    for (const auto& s : spots)
    {
        movePointerTo (onScreen (s.fraction));
        const auto name = "readout-" + juce::String (juce::roundToInt (GetParam() * 100.0)) + "-" + s.name + ".png";
        EXPECT_TRUE (writePng (windowPixels (*editor), folder.getChildFile (name)));
        std::cout << name << ": readout " << ruler().getCursorReadoutBounds().toString() << std::endl;
    }
}

INSTANTIATE_TEST_SUITE_P (Scales, ChartReadoutInWindow, ::testing::Values (0.5, 1.0, 2.0));
