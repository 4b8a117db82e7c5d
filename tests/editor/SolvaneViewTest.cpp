/*
 * Checks the main view's layout and its parameter boxes, using the fixture's plug-in instance and
 * parameter manager. The three panels stack into the view in child order, the boxes carry
 * per-channel section bits, only the selected channel's boxes show, and the background paints in
 * the GUI colour.
 */
#include "editor/SolvaneView.h"
#include "lookandfeel/GuiColours.h"
#include "params/ParamData.h"

#include <support/Pixels.h>
#include <support/PluginGuiFixture.h>

namespace
{
using namespace solvanor::test;
using Rect = juce::Rectangle<int>;

class MainView : public PluginGuiFixture
{
protected:
    // The member view is built before this body runs, so each test starts with it already sized to
    // 1250 x 706.
    MainView() { view.setBounds (0, 0, 1250, 706); }

    SolvaneView view { instance, manager };
};

TEST_F (MainView, PanelsTileTheViewWithoutGapOrOverlap)
{
    // The heights 100 + 441 + 165 add up to the view's 706, and each panel starts where the one
    // above ends.
    EXPECT_EQ (view.getHeaderPanel().getBounds(), Rect (0, 0, 1250, 100));
    EXPECT_EQ (view.getChartPanel().getBounds(), Rect (0, 100, 1250, 441));
    EXPECT_EQ (view.getParamsPanel().getBounds(), Rect (0, 541, 1250, 165));
    EXPECT_TRUE (view.isOpaque());
    ASSERT_EQ (view.getNumChildComponents(), 3);
    EXPECT_EQ (view.getChildComponent (0), &view.getHeaderPanel());
    EXPECT_EQ (view.getChildComponent (1), &view.getChartPanel());
    EXPECT_EQ (view.getChartPanel().getChartPanel().getBounds(), Rect (120, 15, 1038, 379));
    EXPECT_EQ (view.getChildComponent (2), &view.getParamsPanel());
}

TEST_F (MainView, FilterBoxesCarryTheirChannelsBits)
{
    // The right channel's bits are the left's shifted by ten, so column 0 gives 1 on the left and
    // 1024 on the right.
    const int left[] = { 1, 4, 8, 16, 32, 64, 2 };
    for (int column = 0; column < 7; ++column)
    {
        EXPECT_EQ (view.getParamsPanel().getBox (false, column)->getSection(), left[column]) << column;
        EXPECT_EQ (view.getParamsPanel().getBox (true, column)->getSection(), left[column] << 10) << column;
    }
}

TEST_F (MainView, OnlyTheSelectedChannelsBoxesShowAfterConstruction)
{
    manager.setParamValue (nullptr, ParamData::eqModeParamId, 2.0f); // outside stereo the selection picks the channel
    manager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, 1);
    // The fixture's view was built before these settings, so a second view is needed to see what
    // construction does with them.
    SolvaneView second (instance, manager);
    for (int column = 0; column < 7; ++column)
    {
        EXPECT_FALSE (second.getParamsPanel().getBox (false, column)->isVisible()) << column;
        EXPECT_TRUE (second.getParamsPanel().getBox (true, column)->isVisible()) << column;
    }
}

TEST_F (MainView, FillsItsBackground)
{
    const auto image = render (view);
    // A tolerance of 0 asks for the exact background colour at that pixel.
    EXPECT_TRUE (pixelNear (image, 600, 300, GuiColours::backgroundColour, 0));
}
} // namespace
