/*
 * Tests the chart area (ChartPanelView) of a real plug-in instance: its layout and stacking order,
 * analyser visibility following the on/off parameter, the ranges it gives the graph tree and
 * background, how the level meters subscribe to and scale levels, and listener cleanup. The
 * fixture records each non-automatable parameter's listener count before any view exists, so a
 * test counts only the listeners the view adds. Parameters that construction must see are set
 * before build(). Tests that check state before the first layout construct the view without
 * build().
 */
#include <chart/ChartPanelView.h>
#include <graph/ChannelGraphNode.h>
#include <graph/ChannelSwitchGraphNode.h>
#include <params/SolvaneParamsManager.h>

#include <support/ManualFrameClock.h>
#include <support/Pixels.h>
#include <support/PluginGuiFixture.h>
#include <support/SyntheticMouse.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace solvanor::test;

namespace
{
constexpr int firstLevelId = ParamData::inLvlPeakL, lastLevelId = ParamData::outLvlRmsPhR;

// Level ids fall in runs of eight, and the first four of each run are peak ids; for example,
// firstLevelId + 9 gives 9 % 8 = 1, which is peak, and firstLevelId + 5 gives 5, which is RMS.
bool isPeakId (int id) { return (id - firstLevelId) % 8 < 4; }

/** The chart area of the real plug-in instance, built by the test, laid out at its design size. */
class ChartPanelViewTest : public PluginGuiFixture
{
protected:
    ChartPanelViewTest()
    {
        // Baseline counts come from the manager before the view registers anything, so listeners
        // from the rest of the instance cancel out in addedListeners.
        for (int id = 0; id < ParamData::numNotAutomatableParams; ++id)
            baseline[id] = manager.getNumNonAutomatableListeners (id);
    }

    // setBounds at the design size runs the first layout, so tests that need the unlaid-out view
    // construct it directly instead.
    void build()
    {
        view = std::make_unique<ChartPanelView> (instance, manager, clock);
        view->setBounds (0, 0, 1251, 432);
        view->setVisible (true);
    }

    // baseline.at throws for an id outside 0..numNotAutomatableParams-1 rather than inserting a
    // zero.
    int addedListeners (int id) const { return manager.getNumNonAutomatableListeners (id) - baseline.at (id); }

    /** Every node of the tree, root first. */
    void forEachNode (GraphNode& node, const std::function<void (GraphNode&)>& fn)
    {
        // Pre-order: the node is visited before its children, recursively, so every node reachable
        // from the root is reached once.
        fn (node);
        for (int i = 0; i < node.getNumChildren(); ++i)
            forEachNode (*node.getChild (i), fn);
    }

    std::map<int, int> baseline;
    ManualFrameClock clock;
    // Declared after clock, so the view is destroyed before the clock it was built with.
    std::unique_ptr<ChartPanelView> view;
};
} // namespace

TEST_F (ChartPanelViewTest, LaysItsChildrenOutAtFixedPlacesWithTheButtonInFront)
{
    build();

    // The meters take 78 px at each side, and the background fills the 1095 px between them: 78 +
    // 1095 + 78 = 1251.
    EXPECT_EQ (view->getBackground().getBounds(), juce::Rectangle<int> (78, 0, 1095, 418));
    EXPECT_EQ (view->getMeter (0).getBounds(), juce::Rectangle<int> (0, 0, 78, 432));
    EXPECT_EQ (view->getMeter (1).getBounds(), juce::Rectangle<int> (1173, 0, 78, 432));
    EXPECT_EQ (view->getChartPanel().getBounds(), juce::Rectangle<int> (120, 15, 1038, 379));
    EXPECT_EQ (view->getAnalyserView().getBounds(), juce::Rectangle<int> (120, 15, 1038, 379));
    EXPECT_EQ (view->getGradientMask().getBounds(), juce::Rectangle<int> (120, 15, 1038, 379));
    EXPECT_EQ (view->getZoomButton().getBounds(), juce::Rectangle<int> (89, 380, 38, 28));

    // Back to front; the same after the view is hidden and shown again and after a new layout.
    const std::vector<juce::Component*> order { &view->getAnalyserView(), &view->getBackground(), &view->getChartPanel(),
                                                &view->getMeter (0),      &view->getMeter (1),    &view->getGradientMask(),
                                                &view->getZoomButton() };
    // ASSERT_EQ inside the lambda returns only from the lambda, so the per-index checks are
    // skipped while the caller goes on.
    auto check = [&] (const char* when)
    {
        SCOPED_TRACE (when);
        ASSERT_EQ (view->getNumChildComponents(), (int) order.size());
        for (size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ (view->getChildComponent ((int) i), order[i]) << i;
    };

    check ("built");
    view->setVisible (false);
    EXPECT_FALSE (view->getAnalyserView().isVisible());
    view->setVisible (true);
    EXPECT_TRUE (view->getAnalyserView().isVisible());
    check ("shown again");
    // A larger size leaves the button at the same place, which shows the places are fixed rather
    // than scaled.
    view->setBounds (0, 0, 1300, 500);
    check ("laid out again");
    EXPECT_EQ (view->getZoomButton().getBounds(), juce::Rectangle<int> (89, 380, 38, 28));
    EXPECT_TRUE (view->isOpaque());

    // The fade takes no mouse: the chart surface gets the chart's events, the button its own.
    EXPECT_EQ (findTarget (*view, { 125.0f, 20.0f }).component, &view->getChartPanel());
    EXPECT_EQ (findTarget (*view, { 600.0f, 390.0f }).component, &view->getChartPanel());
    // (100, 390) lies inside the button's 89..127 by 380..408 box and outside the chart panel,
    // which starts at x = 120.
    EXPECT_EQ (findTarget (*view, { 100.0f, 390.0f }).component, &view->getZoomButton());
}

TEST_F (ChartPanelViewTest, ShowingTheAreaLeavesASwitchedOffAnalyserHidden)
{
    // Switched off before construction, so the view must start with the analyser hidden.
    manager.setNonAutomatableParamValue (nullptr, ParamData::analyserOnOff, false);
    build();
    EXPECT_FALSE (view->getAnalyserView().isVisible());

    manager.setNonAutomatableParamValue (nullptr, ParamData::analyserOnOff, true);
    EXPECT_TRUE (view->getAnalyserView().isVisible());
    view->setVisible (false);
    EXPECT_FALSE (view->getAnalyserView().isVisible());
    view->setVisible (true);
    EXPECT_TRUE (view->getAnalyserView().isVisible());

    // Hiding and then showing the view must not bring back an analyser that was switched off in
    // between.
    manager.setNonAutomatableParamValue (nullptr, ParamData::analyserOnOff, false);
    view->setVisible (false);
    view->setVisible (true);
    EXPECT_FALSE (view->getAnalyserView().isVisible());
}

TEST_F (ChartPanelViewTest, TheWholeTreeAndBothOverlaysSpanNineHertzToFiftyKilohertzBeforeTheFirstLayout)
{
    // No setBounds here: the ranges must already be set when the view is constructed.
    view = std::make_unique<ChartPanelView> (instance, manager, clock);

    auto& root = view->getChartPanel().getRoot();
    int nodes = 0;
    forEachNode (root, [&nodes] (GraphNode& node)
    {
        ++nodes;
        EXPECT_EQ (node.getChartFrequencyRange(), juce::Range<float> (9.0f, 50000.0f));
    });
    // 24 nodes: each channel contributes 11, its channel node plus ten sections.
    EXPECT_EQ (nodes, 1 + 1 + 2 * 11); // root, switch, two channels of ten sections each
    EXPECT_EQ (view->getChartPanel().getOverlay (0).getChartFrequencyRange(), juce::Range<float> (9.0f, 50000.0f));
    EXPECT_EQ (view->getChartPanel().getOverlay (1).getChartFrequencyRange(), juce::Range<float> (9.0f, 50000.0f));
}

TEST_F (ChartPanelViewTest, OnlyTheLevelIdsOfTheMeterTypeAreHeardOncePerId)
{
    // Type 1 selects the RMS group before the view registers, so only RMS ids should gain a
    // listener.
    manager.setNonAutomatableParamValue (nullptr, ParamData::levelMeterType, 1);
    build();

    auto registeredGroup = [this] (bool peak)
    {
        for (int id = firstLevelId; id <= lastLevelId; ++id)
            EXPECT_EQ (addedListeners (id), isPeakId (id) == peak ? 1 : 0) << id;
    };

    EXPECT_EQ (view->getMeter (0).getMeterType(), 1);
    EXPECT_EQ (view->getMeter (1).getMeterType(), 1);
    registeredGroup (false);

    // A peak level does not reach the RMS meters.
    const auto before = view->getMeter (0).getElement (IOMeterPanel::Element::leftBar).getValue();
    // Peak ids have no listener while the meters show RMS, so the bar keeps its earlier value.
    manager.setNonAutomatableParamValue (nullptr, ParamData::inLvlPeakL, -3.0);
    EXPECT_EQ (view->getMeter (0).getElement (IOMeterPanel::Element::leftBar).getValue(), before);

    // Peak, then RMS again (2 counts as RMS): the stored levels arrive at once at each switch.
    manager.setNonAutomatableParamValue (nullptr, ParamData::levelMeterType, 0);
    registeredGroup (true);
    EXPECT_EQ (view->getMeter (0).getMeterType(), 0);
    // On switching to peak, the stored -3 appears at once, shown relative to the peak top of +3:
    // -3 - 3 = -6.
    EXPECT_FLOAT_EQ (view->getMeter (0).getElement (IOMeterPanel::Element::leftBar).getValue(), -3.0f - 3.0f);

    // Set while the meters listen to peak ids, so it can only reach the meter by being read at the
    // next switch.
    manager.setNonAutomatableParamValue (nullptr, ParamData::outLvlRmsPhR, -9.0);
    manager.setNonAutomatableParamValue (nullptr, ParamData::levelMeterType, 2);
    registeredGroup (false);
    EXPECT_EQ (view->getMeter (1).getMeterType(), 1);
    EXPECT_FLOAT_EQ (view->getMeter (1).getElement (IOMeterPanel::Element::rightPeakHold).getValue(), -9.0f);

    // Setting the same type again must not register the group a second time; each id stays at one
    // listener.
    manager.setNonAutomatableParamValue (nullptr, ParamData::levelMeterType, 2);
    registeredGroup (false);
}

TEST_F (ChartPanelViewTest, LevelsAreHeldToTheColumnsScale)
{
    // A peak level is shown as level - 3, held between -18 and 0: 5 gives 2, held to 0; -20 gives
    // -23, held to -18; -6 gives -9.
    build(); // peak: top +3, range 18

    struct Case
    {
        int id;
        double level;
        int meter;
        IOMeterPanel::Element element;
        float shown;
    };
    const Case cases[] {
        { ParamData::inLvlPeakL, 5.0, 0, IOMeterPanel::Element::leftBar, 0.0f },
        { ParamData::inLvlPeakR, -20.0, 0, IOMeterPanel::Element::rightBar, -18.0f },
        { ParamData::outLvlPeakPhL, -6.0, 1, IOMeterPanel::Element::leftPeakHold, -9.0f },
        { ParamData::outLvlPeakPhR, 3.0, 1, IOMeterPanel::Element::rightPeakHold, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        manager.setNonAutomatableParamValue (nullptr, c.id, c.level);
        EXPECT_FLOAT_EQ (view->getMeter (c.meter).getElement (c.element).getValue(), c.shown);
    }
}

TEST_F (ChartPanelViewTest, TheGraphScaleReachesTheGridAndTheCurves)
{
    manager.setNonAutomatableParamValue (nullptr, ParamData::graphScale, 1);
    view = std::make_unique<ChartPanelView> (instance, manager, clock);
    EXPECT_EQ (view->getBackground().getGraphScale(), 1);
    // The grid path is built during layout, so it stays empty until setBounds.
    EXPECT_TRUE (view->getBackground().getGridPath().isEmpty()); // not laid out yet

    view->setBounds (0, 0, 1251, 432);
    const auto sixDbGrid = view->getBackground().getGridPath().getBounds();
    EXPECT_FALSE (sixDbGrid.isEmpty());

    manager.setNonAutomatableParamValue (nullptr, ParamData::graphScale, 0);
    EXPECT_EQ (view->getBackground().getGraphScale(), 0);
    EXPECT_EQ (view->getChartPanel().getRoot().getChartGainRange(), juce::Range<float> (-15.0f, 15.0f));

    // A scale value out of range is treated as 1, giving the same ±6 gain range as scale 1.
    manager.setNonAutomatableParamValue (nullptr, ParamData::graphScale, 7);
    EXPECT_EQ (view->getBackground().getGraphScale(), 1);
    EXPECT_EQ (view->getChartPanel().getRoot().getChartGainRange(), juce::Range<float> (-6.0f, 6.0f));
}

TEST_F (ChartPanelViewTest, TheAnalysersTopLabelIsPaintedOverTheFadeOnlyWhileTheAnalyserIsOn)
{
    build();
    manager.setNonAutomatableParamValue (nullptr, ParamData::analyserOnOff, true);
    ASSERT_TRUE (view->isAnalyserOn());
    // The first render only builds the label paths; the label's bounds are read after it.
    render (*view); // the analyser builds its label paths when it paints
    const auto label = view->getAnalyserView().ruler.topLabelPath.getBounds().getSmallestIntegerContainer();
    ASSERT_FALSE (label.isEmpty());

    auto inkIn = [&] (const juce::Image& image)
    {
        int count = 0;
        for (int y = label.getY(); y < label.getBottom(); ++y)
            for (int x = label.getX(); x < label.getRight(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.3f)
                    ++count;
        return count;
    };

    const auto on = render (*view);
    manager.setNonAutomatableParamValue (nullptr, ParamData::analyserOnOff, false);
    EXPECT_FALSE (view->isAnalyserOn());
    const auto off = render (*view);

    EXPECT_GT (inkIn (on), inkIn (off));
}

TEST_F (ChartPanelViewTest, DestroyingTheViewLeavesNoListenerOnAnyIdItRegistered)
{
    manager.setNonAutomatableParamValue (nullptr, ParamData::levelMeterType, 0);
    build();
    // Switching the groups once means the view has subscribed to both peak and RMS ids, so
    // destruction must release ids from both.
    manager.setNonAutomatableParamValue (nullptr, ParamData::levelMeterType, 1); // swap the groups once
    EXPECT_GT (addedListeners (ParamData::graphScale), 0);
    EXPECT_GT (addedListeners (ParamData::levelMeterType), 0);

    view.reset();

    for (int id = 0; id < ParamData::numNotAutomatableParams; ++id)
        EXPECT_EQ (addedListeners (id), 0) << ParamData::naParamName[(size_t) id];
}
