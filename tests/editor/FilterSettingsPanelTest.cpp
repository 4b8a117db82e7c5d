/*
 * Drives the filter settings panel as a user does: it opens the panel with the box's settings
 * button and picks items with a synthetic mouse. It checks the writes a parameter recorder
 * captures, the item texts and toggle states, closing on a choice or on leaving, the design-size
 * geometry, and the colours of the triangle button and of an item. The helpers all work on the
 * panel the box owns. Clearing the recorder after opening keeps only the writes made by the
 * choice.
 */
#include "PanelFixture.h"

#include "editor/FilterOnOffButton.h"
#include "editor/FilterParamsBox.h"
#include "editor/FilterSettingsPanel.h"
#include "editor/PopUpFilterSettingsButton.h"
#include "lookandfeel/GuiColours.h"

#include <support/ParamRecorder.h>
#include <support/Pixels.h>
#include <support/SyntheticMouse.h>

#include <gmock/gmock.h>

namespace
{
using solvanor::test::PanelFixture;
using solvanor::test::ParamRecorder;
using solvanor::test::SyntheticMouse;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FilterSettingsPanelTest : public PanelFixture
{
protected:
    std::unique_ptr<FilterParamsBox> makeBox (int section)
    {
        auto box = std::make_unique<FilterParamsBox> (manager, section);
        // Uses the same 138 by 163 design size as the layout tests, so the panel and button bounds
        // match theirs.
        box->setBounds (0, 0, 138, 163);
        return box;
    }

    /** Opens the panel with its button, as a user does. */
    static FilterSettingsPanel& open (FilterParamsBox& box)
    {
        SyntheticMouse mouse (*box.getSettingsButton());
        // (10, 10) is the centre of the 20 by 20 settings button, where the triangle is centred.
        mouse.click ({ 10.0f, 10.0f });
        return *box.getSettingsPanel();
    }

    static void choose (FilterSettingsPanel& panel, int item)
    {
        SyntheticMouse mouse (*panel.getItem (item));
        // The panel receives the click too, so it can react to the choice and close.
        mouse.alsoDeliverTo (panel);
        // Clicks near the middle of a 122 by 32 item.
        mouse.click ({ 60.0f, 16.0f });
    }

    static std::vector<juce::String> texts (const FilterSettingsPanel& panel)
    {
        std::vector<juce::String> t;
        for (int i = 0; i < panel.getNumItems(); ++i)
            t.push_back (panel.getItem (i)->getButtonText());
        return t;
    }

    static std::vector<bool> states (const FilterSettingsPanel& panel)
    {
        std::vector<bool> s;
        for (int i = 0; i < panel.getNumItems(); ++i)
            s.push_back (panel.getItem (i)->getToggleState());
        return s;
    }

};

TEST_F (FilterSettingsPanelTest, ChoosingASlopeSetsItInOneGestureAndClosesThePanel)
{
    // Parameter 65 at 0 selects the 12 dB slope, so item 1, "24 dB/oct", is a real change.
    set (65, 0.0f);
    auto box = makeBox (ParamData::hpfL);
    auto& panel = open (*box);
    ASSERT_TRUE (panel.isVisible());
    recorder.clear();

    choose (panel, 1);

    // A choice must reach the host as one gesture holding just the new value.
    EXPECT_TRUE (recorder.isOneGesture (65, { 1.0f }));
    EXPECT_FALSE (panel.isVisible());
    // High-pass items form two pairs, slope (items 0 and 1) and resonance (items 2 and 3), with
    // one item on in each pair.
    EXPECT_THAT (states (panel), ElementsAre (false, true, true, false));
    EXPECT_EQ (box->getOnOffButton().getSlopeText(), "24");
}

TEST_F (FilterSettingsPanelTest, ChoosingTheItemAlreadyOnClosesThePanelAndChangesNothing)
{
    // Parameter 67 at 0 makes "Flat", item 2, the item already on.
    set (67, 0.0f);
    auto box = makeBox (ParamData::hpfL);
    auto& panel = open (*box);
    recorder.clear();

    choose (panel, 2);

    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (value (67), 0.0f);
    // Re-choosing the item already on writes nothing for parameter 67.
    EXPECT_THAT (recorder.automatable (67), IsEmpty());
}

TEST_F (FilterSettingsPanelTest, ItemsByPanelSetTheirChannelsParameters)
{
    struct Case { int section; std::vector<juce::String> texts; int choice; int id; float v; };
    // The high-pass right panel's "Resonant" writes 68. Each shelf panel's "Shelf" writes its own
    // channel's shelf id: 72, 73, 83 or 84.
    const Case cases[] {
        { ParamData::hpfR, { "12 dB/oct", "24 dB/oct", "Flat", "Resonant" }, 3, 68, 1.0f },
        { ParamData::eq1L, { "Bell", "Shelf" }, 1, 72, 1.0f },
        { ParamData::eq1R, { "Bell", "Shelf" }, 1, 73, 1.0f },
        { ParamData::eq4L, { "Bell", "Shelf" }, 1, 83, 1.0f },
        { ParamData::eq4R, { "Bell", "Shelf" }, 1, 84, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.section);
        auto box = makeBox (c.section);
        auto& panel = open (*box);
        EXPECT_EQ (texts (panel), c.texts);
        recorder.clear();

        choose (panel, c.choice);
        EXPECT_TRUE (recorder.isOneGesture (c.id, { c.v }));

        // Both shelf items carry the low-shelf icon, EQ4's too.
        if (c.texts.size() == 2)
        {
            EXPECT_EQ (panel.getItem (1)->getIconType(), FilterIconType::lowShelfIcon);
        }
    }
}

TEST_F (FilterSettingsPanelTest, ItemsFollowTheHostWithoutOpeningOrClosing)
{
    auto box = makeBox (ParamData::eq1R);
    // Taken without opening, to show that host changes reach the items while the panel stays
    // hidden.
    auto& panel = *box->getSettingsPanel();
    set (73, 1.0f);
    EXPECT_THAT (states (panel), ElementsAre (false, true));
    EXPECT_FALSE (panel.isVisible());
    set (73, 0.0f);
    EXPECT_THAT (states (panel), ElementsAre (true, false));
}

TEST_F (FilterSettingsPanelTest, LeavingThePanelClosesIt)
{
    auto box = makeBox (ParamData::eq4L);
    auto& panel = open (*box);

    SyntheticMouse mouse (*panel.getItem (0));
    mouse.alsoDeliverTo (panel);
    mouse.exit ({ 60.0f, 40.0f });   // onto the next item
    EXPECT_TRUE (panel.isVisible());
    // A negative y leaves through the panel's top edge, which closes it.
    mouse.exit ({ 60.0f, -5.0f });
    EXPECT_FALSE (panel.isVisible());
}

TEST_F (FilterSettingsPanelTest, DesignSizeGeometry)
{
    auto hpf = makeBox (ParamData::hpfL);
    auto& panel = *hpf->getSettingsPanel();
    // Four 32-high items stack to 128, the full width of 122.
    EXPECT_EQ (panel.getWidth(), 122);
    EXPECT_EQ (panel.getHeight(), 128);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (panel.getItem (i)->getBounds(), juce::Rectangle<int> (0, 32 * i, 122, 32));
    ASSERT_TRUE (panel.hasSeparatorBar());
    // The bar is centred on y 64 (62.75 plus half of 2.5), the boundary between items 1 and 2, and
    // stands 12 in from each side.
    EXPECT_EQ (panel.getSeparatorBounds(), juce::Rectangle<float> (12.0f, 62.75f, 98.0f, 2.5f));

    auto eq1 = makeBox (ParamData::eq1L);
    // Two items make a 64-high panel, and it has no separator.
    EXPECT_EQ (eq1->getSettingsPanel()->getHeight(), 64);
    EXPECT_FALSE (eq1->getSettingsPanel()->hasSeparatorBar());

    EXPECT_EQ (hpf->getSettingsButton()->getTriangle().getBounds().getCentreX(), 10.0f);
}

TEST_F (FilterSettingsPanelTest, TriangleLooksPressedWhileTheZoomMenuIsOpenAndGreyWhenBypassed)
{
    auto box = makeBox (ParamData::eq1L);
    auto& button = *box->getSettingsButton();
    // Parameter 15 at 0 leaves the eq1L band engaged, so the triangle takes the section colour.
    set (15, 0.0f);

    // Point (10, 8) samples the triangle's fill. Point (10, 2) samples the button's background
    // above it.
    const auto centre = [&button] { return solvanor::test::colourAt (solvanor::test::render (button), 10, 8); };
    const auto corner = [&button] { return solvanor::test::colourAt (solvanor::test::render (button), 10, 2); };

    EXPECT_TRUE (solvanor::test::coloursNear (centre(), GuiColours::filterEq1Colour.withAlpha (0.8f)));
    EXPECT_EQ (corner().getAlpha(), 0);

    // While the zoom menu is open, the button background shows the section colour at 0.2 alpha.
    setNa (ParamData::popupMenuOpened, true);
    EXPECT_TRUE (solvanor::test::coloursNear (corner(), GuiColours::filterEq1Colour.withAlpha (0.2f), 4));

    setNa (ParamData::popupMenuOpened, false);
    // Bypassing the band turns the triangle grey at the same 0.8 alpha.
    set (15, 1.0f);
    EXPECT_TRUE (solvanor::test::coloursNear (centre(), GuiColours::labelColour.withAlpha (0.8f)));
}
TEST_F (FilterSettingsPanelTest, ItemsShowTheirStateInTextAndIconColours)
{
    // A standalone item, so its toggle and hover states can be set directly without a panel.
    FilterSettingsPanel::ItemButton item ("Shelf", FilterIconType::lowShelfIcon, GuiColours::filterEq4Colour);
    item.setBounds (0, 0, 122, 32);

    struct Case { bool on; bool hovered; juce::Colour text; juce::Colour icon; };
    // An on item draws grey text and a section-coloured icon. Off, both take the text grey at a
    // lower alpha, which rises on hover.
    const Case cases[] {
        { true, false, juce::Colour (0xffa0a0a0), GuiColours::filterEq4Colour },
        { false, false, juce::Colour (0x80a0a0a0), juce::Colour (0x80a0a0a0) },
        { false, true, juce::Colour (0xbfa0a0a0), juce::Colour (0xbfa0a0a0) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.on ? "on" : "off") + (c.hovered ? " hovered" : ""));
        item.setToggleState (c.on, juce::dontSendNotification);
        item.setState (c.hovered ? juce::Button::buttonOver : juce::Button::buttonNormal);
        const auto image = solvanor::test::render (item);

        // The icon fills x 0 to 44 and the text runs from x 45 to the right edge at 122.
        const auto textArea = image.getClippedImage ({ 45, 0, 77, 32 });
        const auto iconArea = image.getClippedImage ({ 0, 0, 44, 32 });
        // Hover draws a faint white background that every colour in the item blends over.
        const auto background = c.hovered ? juce::Colour (0x08ffffff) : juce::Colours::transparentBlack;

        EXPECT_GT (solvanor::test::countPixelsNear (textArea, background.overlaidWith (c.text), 3), 20);
        EXPECT_GT (solvanor::test::countPixelsNear (iconArea, background.overlaidWith (c.icon), 3), 10);
        // Point (1, 1) is covered by neither icon nor text, so it shows the bare background.
        EXPECT_TRUE (solvanor::test::coloursNear (solvanor::test::colourAt (image, 1, 1), background, 3));
    }
}
} // namespace
