/*
 * Tests the filter parameter box: which sliders, auto-Q toggle and settings controls each section
 * holds, and their pixel layout at the 138 by 163 design size. It also checks that the box lights
 * when a matching filter is hovered, hides controls when the shelf or resonance mode parameters
 * say so, and paints a tint whose alpha follows bypass. Boxes are built through makeBox and driven
 * by writing automatable and non-automatable parameters through the fixture. Their state is then
 * read back through the box's accessors or from a snapshot.
 */
#include "PanelFixture.h"

#include "editor/AutoQToggle.h"
#include "editor/FilterOnOffButton.h"
#include "editor/FilterParamsBox.h"
#include "editor/FilterSettingsPanel.h"
#include "editor/ParamSlider.h"
#include "editor/PopUpFilterSettingsButton.h"
#include "lookandfeel/GuiColours.h"

namespace
{
using solvanor::test::PanelFixture;

class FilterParamsBoxTest : public PanelFixture
{
protected:
    // Width defaults to one 138-unit column. Passive sections pass 415 so their eight sliders get
    // three columns.
    std::unique_ptr<FilterParamsBox> makeBox (int section, int w = 138)
    {
        auto box = std::make_unique<FilterParamsBox> (manager, section);
        box->setBounds (0, 0, w, 163);
        return box;
    }
};

TEST_F (FilterParamsBoxTest, HoldsTheSectionsControlsInRowOrder)
{
    // An autoQ of -1 means the box has no auto-Q toggle. The settings flag covers both the panel
    // and its button.
    struct Case { int section; std::vector<int> sliderIds; int autoQ; bool settings; };
    const Case cases[] {
        { ParamData::hpfL, { 7, 9 }, -1, true },
        { ParamData::hpfR, { 8, 10 }, -1, true },
        { ParamData::eq1L, { 17, 21, 19 }, 70, true },
        { ParamData::eq2R, { 26, 30, 28 }, 76, false },
        { ParamData::eq3L, { 33, 37, 35 }, 78, false },
        { ParamData::eq4R, { 42, 46, 44 }, 82, true },
        { ParamData::loBoostL, { 49, 51, 53, 55, 57, 59, 61, 63 }, -1, false },
        { ParamData::hiCutR, { 50, 52, 54, 56, 58, 60, 62, 64 }, -1, false },
        { ParamData::lpfR, { 14 }, -1, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.section);
        auto box = makeBox (c.section);
        // Stops the case when the slider count is wrong, so the loop below never indexes past the
        // expected ids.
        ASSERT_EQ (box->getNumSliders(), (int) c.sliderIds.size());
        for (int i = 0; i < box->getNumSliders(); ++i)
            EXPECT_EQ (box->getSlider (i)->getParameterId(), c.sliderIds[(size_t) i]);
        EXPECT_EQ (box->getAutoQId(), c.autoQ);
        EXPECT_EQ (box->getAutoQToggle() != nullptr, c.autoQ != -1);
        EXPECT_EQ (box->hasSettingsPanel(), c.settings);
        EXPECT_EQ (box->getSettingsButton() != nullptr, c.settings);
    }
}

TEST_F (FilterParamsBoxTest, LaysOutRowsAtTheDesignSizeKeepingTheOverhangs)
{
    auto eq1 = makeBox (ParamData::eq1L);
    EXPECT_EQ (eq1->getOnOffButton().getBounds(), juce::Rectangle<int> (0, 0, 138, 41));
    // Rows are 41 high and stacked from the top: header at 0, then sliders at 41, 82 and 123.
    EXPECT_EQ (eq1->getSlider (0)->getBounds(), juce::Rectangle<int> (0, 41, 138, 41));
    EXPECT_EQ (eq1->getSlider (1)->getBounds(), juce::Rectangle<int> (0, 82, 138, 41));
    // Row 3 ends at 164 in a box 163 high.
    EXPECT_EQ (eq1->getSlider (2)->getBounds(), juce::Rectangle<int> (0, 123, 138, 41));
    // The settings button sits at the header's right end. Its panel opens just below the header,
    // at y 38.
    EXPECT_EQ (eq1->getSettingsButton()->getBounds(), juce::Rectangle<int> (108, 10, 20, 20));
    EXPECT_EQ (eq1->getSettingsPanel()->getBounds(), juce::Rectangle<int> (8, 38, 122, 64));
    // The auto-Q toggle sits inside the second slider row (y 82 to 123), at its right end.
    EXPECT_EQ (eq1->getAutoQToggle()->getBounds(), juce::Rectangle<int> (99, 86, 33, 33));

    // The high-pass panel spans y 38 to 166: its last 3 units overhang the box.
    auto hpf = makeBox (ParamData::hpfL);
    EXPECT_EQ (hpf->getSettingsPanel()->getBounds(), juce::Rectangle<int> (8, 38, 122, 128));

    auto passive = makeBox (ParamData::loBoostL, 415);
    // Sliders fill each column top to bottom, three per column. The third column starts at 277,
    // one past twice 138, and holds only two.
    const juce::Rectangle<int> expected[] {
        { 0, 41, 138, 41 }, { 0, 82, 138, 41 }, { 0, 123, 138, 41 },
        { 138, 41, 138, 41 }, { 138, 82, 138, 41 }, { 138, 123, 138, 41 },
        { 277, 41, 138, 41 }, { 277, 82, 138, 41 },
    };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (passive->getSlider (i)->getBounds(), expected[i]) << i;
}

TEST_F (FilterParamsBoxTest, AnyPassiveBitOfItsChannelLightsThePassiveBox)
{
    auto left = makeBox (ParamData::loBoostL, 415);
    auto right = makeBox (ParamData::loBoostR, 415);

    struct Case { int hovered; bool leftLit; bool rightLit; };
    // Each passive section of a channel lights that channel's box only. A non-passive section,
    // noFilter or -1 lights neither box.
    const Case cases[] {
        { ParamData::loBoostL, true, false }, { ParamData::loCutL, true, false },
        { ParamData::hiBoostL, true, false }, { ParamData::hiCutL, true, false },
        { ParamData::loBoostR, false, true }, { ParamData::loCutR, false, true },
        { ParamData::hiBoostR, false, true }, { ParamData::hiCutR, false, true },
        { ParamData::eq1L, false, false }, { ParamData::noFilter, false, false }, { -1, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hovered);
        setNa (ParamData::mouseOverFilter, c.hovered);
        EXPECT_EQ (left->isHighlighted(), c.leftLit);
        // The box passes its highlight on to its on/off button.
        EXPECT_EQ (left->getOnOffButton().isHighlighted(), c.leftLit);
        EXPECT_EQ (right->isHighlighted(), c.rightLit);
    }
}

TEST_F (FilterParamsBoxTest, ShelfHidesTheBandwidthAndAutoQResonanceShowsItsSlider)
{
    for (int section : { (int) ParamData::eq1L, (int) ParamData::eq4R })
    {
        SCOPED_TRACE (section);
        // Ids 72 and 84 are the shelf switches of eq1L and eq4R.
        const int shelfId = section == ParamData::eq1L ? 72 : 84;
        auto box = makeBox (section);

        set (shelfId, 1.0f);
        // Shelf mode hides slider 1 and the auto-Q toggle but keeps slider 0.
        EXPECT_FALSE (box->getSlider (1)->isVisible());
        EXPECT_FALSE (box->getAutoQToggle()->isVisible());
        EXPECT_TRUE (box->getSlider (0)->isVisible());

        set (shelfId, 0.0f);
        EXPECT_TRUE (box->getSlider (1)->isVisible());
        EXPECT_TRUE (box->getAutoQToggle()->isVisible());
    }

    auto hpf = makeBox (ParamData::hpfL);
    // For the high-pass box, slider 1 shows only while parameter 67 is 1.
    set (67, 0.0f);
    EXPECT_FALSE (hpf->getSlider (1)->isVisible());
    set (67, 1.0f);
    EXPECT_TRUE (hpf->getSlider (1)->isVisible());

    // A box built while shelf is on starts with the bandwidth hidden.
    set (73, 1.0f);
    EXPECT_FALSE (makeBox (ParamData::eq1R)->getSlider (1)->isVisible());
}

TEST_F (FilterParamsBoxTest, FollowsBypassAndAutoQ)
{
    auto box = makeBox (ParamData::eq2L);

    // Parameter 23 is eq2L's bypass. The auto-Q toggle counts as engaged only while the band is
    // not bypassed.
    set (23, 0.0f);
    EXPECT_FALSE (box->isBypassed());
    EXPECT_TRUE (box->getAutoQToggle()->isEngaged());

    set (23, 1.0f);
    EXPECT_TRUE (box->isBypassed());
    EXPECT_FALSE (box->getAutoQToggle()->isEngaged());

    // Parameter 75 drives the auto-Q toggle's on state both ways.
    set (75, 1.0f);
    EXPECT_TRUE (box->getAutoQToggle()->getToggleState());
    set (75, 0.0f);
    EXPECT_FALSE (box->getAutoQToggle()->getToggleState());
}

TEST_F (FilterParamsBoxTest, LightsAtTheAlphaOfItsBypassState)
{
    auto box = makeBox (ParamData::eq3L);
    // Hovering eq3L lights this box, so it paints its tint.
    setNa (ParamData::mouseOverFilter, ParamData::eq3L);

    // A point of the box that no child covers: the settings-free header's right end is the button.
    const auto pixelAt = [&box]
    {
        auto image = box->createComponentSnapshot ({ 0, 0, 138, 163 }, true, 1.0f);
        return image.getPixelAt (2, 160);
    };

    const auto expected = [] (juce::uint8 alpha)
    {
        // What the tint should look like: the panel background with the section colour laid over
        // it at the given alpha.
        return GuiColours::backgroundColour.overlaidWith (GuiColours::filterEq3Colour.withAlpha (alpha));
    };

    // Blending rounds by one step here and there.
    const auto near = [] (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) <= 1 && std::abs (a.getGreen() - b.getGreen()) <= 1
            && std::abs (a.getBlue() - b.getBlue()) <= 1;
    };

    // With parameter 31 at 0 the band is engaged and the tint alpha is 0x4c. At 1 it is bypassed
    // and the alpha drops to 0x26.
    set (31, 0.0f);
    EXPECT_TRUE (near (pixelAt(), expected (0x4c))) << pixelAt().toString();
    set (31, 1.0f);
    EXPECT_TRUE (near (pixelAt(), expected (0x26))) << pixelAt().toString();
    // Proves the two alphas differ by more than the one-step tolerance, so the check above cannot
    // pass by chance.
    EXPECT_FALSE (near (pixelAt(), expected (0x4c)));

    setNa (ParamData::mouseOverFilter, (int) ParamData::noFilter);
    // Once nothing is hovered, the pixel is exactly the background, with no tint at all.
    EXPECT_EQ (pixelAt(), GuiColours::backgroundColour);
}
} // namespace
