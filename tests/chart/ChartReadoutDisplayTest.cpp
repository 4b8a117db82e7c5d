#include <chart/ChartPanelView.h>
#include <params/SolvaneParamsManager.h>
#include <processor/SolvanePluginInstance.h>

#include <support/ManualFrameClock.h>
#include <support/Pixels.h>
#include <support/WindowFixture.h>
#include <support/WindowPixels.h>

#include <gtest/gtest.h>

using namespace solvanor::test;

namespace
{
bool noMenuIsOpen()
{
    return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0;
}

/** Pixels of an area that differ between two pictures by more than the rounding of two renderers. */
int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int n = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (! coloursNear (colourAt (a, x, y), colourAt (b, x, y), 8))
                ++n;

    return n;
}

/** Writes a picture to the temporary folder, for looking at a failure. */
void keepForLooking (const juce::Image& image, const char* name)
{
    writePng (image, juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name));
}

/** The chart area of the real plug-in instance alone in a window at the screen's top left, so screen and view
    coordinates agree; the real pointer moves over it and JUCE delivers the mouse. */
class ChartReadoutOnScreen : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        movePointerTo (offWindow);

        view = std::make_unique<ChartPanelView> (instance, manager, clock);
        view->setBounds (0, 0, 1251, 432);
        view->addToDesktop (0);
        view->setVisible (true);
        ASSERT_TRUE (pumpUntil ([this] { return view->isShowing() && view->getPeer() != nullptr; }));

        // The window has the keyboard focus, as the plug-in's window has while it is used: an open menu stays
        // open only while a window of the process has it.
        view->getPeer()->grabFocus();
        view->repaint();
        windowPixels (*view);
        ASSERT_TRUE (juce::Process::isForegroundProcess());
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpUntil (noMenuIsOpen);
        view.reset();
        pumpUntil ([] { return juce::ComponentPeer::getNumPeers() == 0; });
        pumpPending();
    }

    bool overChart() const { return (bool) manager.getNonAutomatableParamValue (ParamData::mouseOverChart); }
    SveFftRuller& ruler() { return view->getAnalyserView().ruler; }

    const juce::Point<int> offWindow { 1700, 1000 };
    SolvanePluginInstance instance;
    SolvaneParamsManager& manager { *instance.solvaneParamsManager };
    ManualFrameClock clock;
    std::unique_ptr<ChartPanelView> view;
};
} // namespace

TEST_F (ChartReadoutOnScreen, LeavingTheChartLeavesNoReadoutOnScreen)
{
    // The band of the frequency readout, across the chart's bottom edge and over the axis labels.
    const auto chart = ChartPanelView::chartBounds;
    const auto frequencyBand = juce::Rectangle<int> (chart.getX(), chart.getBottom() - 30, chart.getWidth(), 60)
                                   .getIntersection (view->getLocalBounds());

    struct Path { const char* what; std::vector<juce::Point<int>> overChart; juce::Point<int> leaveTo; };
    const Path paths[] {
        { "off the window", { { 600, 200 }, { 640, 260 } }, offWindow },
        { "onto the output meter", { { 900, 300 } }, { 1200, 300 } },
        { "down past the axis", { { 300, 380 } }, { 300, 425 } },
    };

    for (const auto& path : paths)
    {
        SCOPED_TRACE (path.what);

        for (auto p : path.overChart)
            movePointerTo (p);

        ASSERT_TRUE (overChart());
        ASSERT_TRUE (ruler().cursorVisible);
        const auto shown = windowPixels (*view);

        movePointerTo (path.leaveTo);
        ASSERT_FALSE (overChart());
        ASSERT_FALSE (ruler().cursorVisible);

        const auto onScreen = windowPixels (*view);
        const auto fresh = render (*view);
        ASSERT_GT (differingPixels (shown, fresh, frequencyBand), 0) << "no readout where the test looks for it";
        EXPECT_EQ (differingPixels (onScreen, fresh, frequencyBand), 0);
        EXPECT_EQ (differingPixels (onScreen, fresh, view->getLocalBounds()), 0) << "anywhere in the window";

        if (HasFailure())
        {
            keepForLooking (onScreen, "readout-window.png");
            keepForLooking (fresh, "readout-fresh.png");
            return;
        }
    }
}

TEST_F (ChartReadoutOnScreen, TheZoomMenuIsNeverPaintedOver)
{
    // Where the menu opens, found by opening it once.
    view->getZoomButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([] { return ! noMenuIsOpen(); }));
    auto* menu = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE (menu, nullptr);
    ASSERT_EQ (menu->getParentComponent(), view.get());
    const auto menuBounds = menu->getBounds();
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (pumpUntil (noMenuIsOpen));

    // The pointer rests on the chart to the right of the menu, at the height of its items, so the level
    // readout lies across them; then the menu opens while the pointer stays there (as Return on the button does).
    movePointerTo ({ menuBounds.getRight() + 80, menuBounds.getCentreY() });
    ASSERT_TRUE (ruler().cursorVisible);
    view->getZoomButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([] { return ! noMenuIsOpen(); }));
    juce::Component::SafePointer<juce::Component> openMenu (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (openMenu, nullptr);
    ASSERT_EQ (openMenu->getBounds(), menuBounds);
    ASSERT_TRUE (ruler().cursorVisible);

    // Where the menu paints itself opaquely, the window shows the menu alone.
    const auto onScreen = windowPixels (*view);
    ASSERT_NE (openMenu, nullptr) << "the menu closed by itself";
    const auto alone = render (*openMenu);
    int covered = 0, checked = 0;

    for (int y = 0; y < alone.getHeight(); ++y)
    {
        for (int x = 0; x < alone.getWidth(); ++x)
        {
            const auto own = alone.getPixelAt (x, y);

            // The zoom button stays in front of its menu.
            if (own.getAlpha() != 0xff || view->getZoomButton().getBounds().contains (menuBounds.getPosition() + juce::Point<int> (x, y)))
                continue;

            ++checked;

            if (! coloursNear (colourAt (onScreen, menuBounds.getX() + x, menuBounds.getY() + y), own, 8))
                ++covered;
        }
    }

    EXPECT_GT (checked, menuBounds.getWidth() * menuBounds.getHeight() / 2);
    EXPECT_EQ (covered, 0);

    if (covered > 0)
        keepForLooking (onScreen, "readout-menu.png");
}
