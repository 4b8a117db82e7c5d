/*
 * Tests the zoom button's popup menu with the button inside a desktop window. Opening the menu
 * writes popupMenuOpened true, recorded as "na 36 1". Choosing an item writes graphScale, recorded
 * as "na 34", with no source. Closing writes the flag false again. The menu opens and answers
 * through the message loop, so tests pump until a condition holds. The fixture registers and
 * removes the button as a listener in the same order the chart area does.
 */
#include <chart/ZoomButton.h>

#include <params/ParamData.h>
#include <params/ParamsTestSupport.h>

#include <support/ParamRecorder.h>
#include <support/SyntheticMouse.h>
#include <support/WindowFixture.h>

#include <gmock/gmock.h>

using namespace solvanor::test;
using ::testing::ElementsAre;

namespace
{
// Counts every modal component in the application, not only this button's menu.
bool noZoomMenuIsOpen()
{
    return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0;
}

/** The zoom button in a window-backed parent, as the chart area holds it (always on top, registered for
    "GRAPH SCALE"); its menu opens inside that parent. */
class ZoomMenu : public WindowFixture
{
protected:
    ZoomMenu()
    {
        // The 400 × 420 parent fully holds the button's 38 × 28 box at (89, 380).
        parent.setBounds (100, 100, 400, 420);
        parent.addToDesktop (0);
        parent.setVisible (true);

        button = std::make_unique<ZoomButton> (manager);
        button->setBounds (89, 380, 38, 28);
        parent.addAndMakeVisible (*button);
        button->setAlwaysOnTop (true);
        // Without this registration the button would not hear graphScale, including writes from
        // its own menu.
        manager.addNonAutomatableParamListener (button.get(), ParamData::graphScale, TdParamsManager::callBackNow);
        // Clearing drops the setup writes, so each test sees only its own.
        recorder.clear();
    }

    void TearDown() override
    {
        // Order matters. Menus are dismissed and the button goes first, then the menu is awaited,
        // the parent leaves the desktop, all peers are awaited, and pending messages are drained
        // so nothing of this test runs in the next.
        juce::PopupMenu::dismissAllActiveMenus();
        destroyButton();
        pumpUntil (noZoomMenuIsOpen);
        parent.removeFromDesktop();
        pumpUntil ([] { return juce::ComponentPeer::getNumPeers() == 0; });
        pumpPending();
    }

    /** What the chart area does before the button goes. */
    void destroyButton()
    {
        // The null check lets tests call this before TearDown calls it again.
        if (button == nullptr)
            return;

        manager.removeNonAutomatableParamListener (button.get(), ParamData::graphScale);
        button.reset();
    }

    void click()
    {
        // (19, 14) is the centre of the 38 × 28 button.
        SyntheticMouse (*button).click ({ 19, 14 });
    }

    void openMenu()
    {
        click();
        // A fatal assertion here only leaves this helper, and the test goes on.
        ASSERT_TRUE (pumpUntil ([] { return ! noZoomMenuIsOpen(); }));
    }

    /** Moves the highlight down this many items and takes the highlighted one, as keys do. */
    void choose (int downs)
    {
        // Keys go to the modal menu window. One down highlights item 1 and two downs highlight
        // item 2.
        auto* window = juce::Component::getCurrentlyModalComponent();
        ASSERT_NE (window, nullptr);

        for (int i = 0; i < downs; ++i)
            pressKey (*window, juce::KeyPress (juce::KeyPress::downKey));

        pressKey (*window, juce::KeyPress (juce::KeyPress::returnKey));
    }

    bool flagCleared()
    {
        // Both must hold: no modal component and the flag false.
        return noZoomMenuIsOpen() && ! (bool) manager.getNonAutomatableParamValue (ParamData::popupMenuOpened);
    }

    std::vector<std::tuple<int, juce::String, bool>> items() const
    {
        std::vector<std::tuple<int, juce::String, bool>> result;
        // Reads the menu object the button keeps, so it also works after the menu has closed.
        for (juce::PopupMenu::MenuItemIterator it (*button->getPopupMenu()); it.next();)
            result.emplace_back (it.getItem().itemID, it.getItem().text, it.getItem().isTicked);
        return result;
    }

    ParamsTestProcessor processor;
    SolvaneParamsManager& manager { processor.getManager() };
    juce::Component parent;
    std::unique_ptr<ZoomButton> button;
    ParamRecorder recorder { manager };

    const juce::String plusMinus { juce::CharPointer_UTF8 ("\xc2\xb1") };
};
} // namespace

TEST_F (ZoomMenu, AClickOpensTheTwoScalesTickingTheCurrentOneInsideTheParent)
{
    // Scale 0 ticks item 2 (15 dB) and scale 1 ticks item 1 (6 dB).
    for (int scale : { 0, 1 })
    {
        SCOPED_TRACE (scale);
        manager.setNonAutomatableParamValue (nullptr, ParamData::graphScale, scale);
        recorder.clear();

        openMenu();
        // Opening writes only the flag, and the flag is stored as a bool.
        EXPECT_THAT (recorder.lines(), ElementsAre ("na 36 1"));
        EXPECT_TRUE (recorder.nonAutomatableValuesWritten (ParamData::popupMenuOpened)[0].isBool());
        EXPECT_TRUE (button->isMenuOpen());

        using Item = std::tuple<int, juce::String, bool>;
        EXPECT_THAT (items(), ElementsAre (Item { 1, plusMinus + "6dB", scale == 1 },
                                           Item { 2, plusMinus + "15dB", scale == 0 }));
        // The look-and-feel counts the menu's items while it is open and reports 0 once it closes.
        EXPECT_EQ (button->getMenuLookAndFeel().itemCount, 2);

        // the menu lies in the chart area, and the button stays in front of it
        auto* window = juce::Component::getCurrentlyModalComponent();
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getParentComponent(), &parent);
        // Being the parent's last child keeps the button drawn over the menu.
        EXPECT_EQ (parent.getChildren().getLast(), button.get());

        juce::PopupMenu::dismissAllActiveMenus();
        // Each pass waits for the menu to close, so the next click opens a new one.
        ASSERT_TRUE (pumpUntil ([&] { return flagCleared(); }));
    }
}

TEST_F (ZoomMenu, TheChoiceGoesToGraphScaleWithNoSourceThenTheFlagCloses)
{
    // item 1 (+-6 dB) is the first, item 2 (+-15 dB) the second; the ticked one writes again
    for (auto [downs, expected, label] : { std::tuple (1, 1, "-6"), std::tuple (2, 0, "-15"), std::tuple (2, 0, "-15") })
    {
        SCOPED_TRACE (downs);
        recorder.clear();
        openMenu();
        choose (downs);
        ASSERT_TRUE (pumpUntil ([&] { return flagCleared(); }));

        const auto written = std::string ("na 34 ") + std::to_string (expected);
        // The third case picks 15 dB while it is already current and still writes graphScale,
        // between the flag's two writes.
        EXPECT_THAT (recorder.lines(), ElementsAre ("na 36 1", written, "na 36 0"));
        const auto scale = recorder.nonAutomatableValuesWritten (ParamData::graphScale);
        ASSERT_EQ (scale.size(), 1u);
        // The scale is written as an int and the flag as a bool.
        EXPECT_TRUE (scale[0].isInt());
        EXPECT_TRUE (recorder.nonAutomatableValuesWritten (ParamData::popupMenuOpened)[1].isBool());

        // the button hears its own choice like every other listener
        EXPECT_EQ (button->getLabel(), label);
        EXPECT_EQ (button->getMenuLookAndFeel().itemCount, 0);
        EXPECT_FALSE (button->isMenuOpen());
    }
}

TEST_F (ZoomMenu, DismissingTheMenuWritesOnlyTheFlag)
{
    openMenu();
    auto* window = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE (window, nullptr);
    pressKey (*window, juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (pumpUntil ([&] { return flagCleared(); }));

    EXPECT_THAT (recorder.lines(), ElementsAre ("na 36 1", "na 36 0"));
    EXPECT_EQ (button->getMenuLookAndFeel().itemCount, 0);
}

TEST_F (ZoomMenu, EachClickBuildsAFreshMenuForTheCurrentScale)
{
    openMenu();
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (pumpUntil ([&] { return flagCleared(); }));

    // the first menu object stays until the next click
    ASSERT_NE (button->getPopupMenu(), nullptr);

    // Changing the scale between clicks must show up as a new tick in the next menu.
    manager.setNonAutomatableParamValue (nullptr, ParamData::graphScale, 1);
    openMenu();
    EXPECT_TRUE (std::get<2> (items()[0]));
    EXPECT_FALSE (std::get<2> (items()[1]));
}

TEST_F (ZoomMenu, AButtonGoneWithItsMenuOpenClearsTheFlagAndClosesTheMenu)
{
    openMenu();
    // With the menu open, removal writes the flag off at once, before any pumping.
    destroyButton();

    EXPECT_THAT (recorder.lines(), ElementsAre ("na 36 1", "na 36 0"));
    EXPECT_TRUE (pumpUntil (noZoomMenuIsOpen));
    // Pumping delivers the menu's late result, which must add no write.
    pumpPending();

    // the menu's late result finds no button and writes nothing more
    EXPECT_THAT (recorder.lines(), ElementsAre ("na 36 1", "na 36 0"));
}

TEST_F (ZoomMenu, AButtonGoneWithItsMenuClosedWritesNothing)
{
    openMenu();
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (pumpUntil ([&] { return flagCleared(); }));
    recorder.clear();

    destroyButton();
    // With the menu already closed, the flag is false, so removal writes nothing.
    EXPECT_TRUE (recorder.isEmpty());
}
