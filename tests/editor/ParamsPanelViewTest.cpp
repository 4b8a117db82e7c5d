/*
 * Checks ParamsPanelView's layout of filter boxes: which channel's seven boxes are visible for a
 * given mode and selected channel, where each box sits at a width of 1250, and that a destroyed
 * panel leaves every parameter it listened to. The fixture builds one view on the shared manager.
 * visibleBoxes counts the visible boxes of one channel through getBox(right, column).
 */
#include "PanelFixture.h"

#include "editor/FilterParamsBox.h"
#include "editor/ParamsPanelView.h"
#include "lookandfeel/GuiColours.h"

#include <support/Pixels.h>

namespace
{
using solvanor::test::PanelFixture;

class ParamsPanelViewTest : public PanelFixture
{
protected:
    int visibleBoxes (bool right)
    {
        int n = 0;
        for (int c = 0; c < 7; ++c)
            n += view.getBox (right, c)->isVisible() ? 1 : 0;
        return n;
    }

    ParamsPanelView view { manager };
};

TEST_F (ParamsPanelViewTest, ShowsTheShownChannelsSevenBoxes)
{
    // Outside stereo the selected channel's; in stereo the left one's whatever is selected.
    struct Case { float mode; juce::var selected; int left; int right; };
    // Mode 2 follows the selection: 0 shows the left boxes and 1 the right. Mode 1 shows the left
    // boxes for -1 and 0.4 and the right ones for 2. Mode 0 shows the left boxes whatever is
    // selected.
    const Case cases[] {
        { 2.0f, 0, 7, 0 }, { 2.0f, 1, 0, 7 }, { 1.0f, -1, 7, 0 }, { 1.0f, 0.4, 7, 0 }, { 1.0f, 2, 0, 7 },
        { 0.0f, 1, 7, 0 }, { 0.0f, 0, 7, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.mode) + " " + c.selected.toString().toStdString());
        manager.setParamValue (nullptr, ParamData::eqModeParamId, c.mode);
        setNa (ParamData::selectedChannel, c.selected);
        EXPECT_EQ (visibleBoxes (false), c.left);
        EXPECT_EQ (visibleBoxes (true), c.right);
    }
}

TEST_F (ParamsPanelViewTest, BoxesStandInColumnsInSectionOrder)
{
    view.setBounds (0, 0, 1250, 165);

    const int sections[] { ParamData::hpfL, ParamData::eq1L, ParamData::eq2L, ParamData::eq3L,
                           ParamData::eq4L, ParamData::loBoostL, ParamData::lpfL };
    // The columns are 138 pixels wide with 1-pixel gaps, starting at x = 1. The low-boost column
    // is 415 wide (3 × 138 + 1), so the last column ends exactly at 1250.
    const juce::Rectangle<int> bounds[] {
        { 1, 1, 138, 163 }, { 140, 1, 138, 163 }, { 279, 1, 138, 163 }, { 418, 1, 138, 163 },
        { 557, 1, 138, 163 }, { 696, 1, 415, 163 }, { 1112, 1, 138, 163 },
    };

    for (int c = 0; c < 7; ++c)
    {
        SCOPED_TRACE (c);
        EXPECT_EQ (view.getBox (false, c)->getSection(), sections[c]);
        // A right-channel box's section is the left one's id shifted up 10 bits.
        EXPECT_EQ (view.getBox (true, c)->getSection(), sections[c] << 10);
        EXPECT_EQ (view.getBox (false, c)->getBounds(), bounds[c]);
        EXPECT_EQ (view.getBox (true, c)->getBounds(), bounds[c]);
    }

    EXPECT_EQ (view.getBox (false, 6)->getRight(), 1250);

    // The panel's own background shows in the unit before the first column and between columns.
    const auto image = solvanor::test::render (view);
    // These x positions are the first unit and the gaps between columns, read at mid-height.
    for (int x : { 0, 139, 278, 695, 1111 })
        EXPECT_TRUE (solvanor::test::pixelNear (image, x, 80, GuiColours::backgroundColour, 0)) << x;
}

TEST_F (ParamsPanelViewTest, LeavesEveryParameterItJoinedWhenDestroyed)
{
    const auto countListeners = [this]
    {
        std::vector<int> counts;
        for (int id = 0; id < manager.getNumParams(); ++id)
            counts.push_back (manager.getAutomatableParameter (id)->listeners.size());
        return counts;
    };

    const auto before = countListeners();
    auto second = std::make_unique<ParamsPanelView> (manager);
    // A second panel must register as a listener on some parameters, or the equality check after
    // reset would prove nothing.
    EXPECT_NE (countListeners(), before);
    second.reset();
    EXPECT_EQ (countListeners(), before);

    // The destroyed panel is no longer called for the ids it followed.
    setNa (ParamData::selectedChannel, 1);
    setNa (ParamData::mouseOverFilter, ParamData::eq1R);
    set (16, 0.0f);
    // The surviving view still reacts to these writes, so only the destroyed panel's listeners
    // were removed.
    EXPECT_TRUE (view.getBox (true, 1)->isHighlighted());
}
} // namespace
