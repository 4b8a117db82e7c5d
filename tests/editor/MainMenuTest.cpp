/*
 * Builds a MainMenu at its 1250 by 31 design size on the fixture's params manager and plug-in
 * instance, driven by a manual frame clock, then exercises it in two ways: synthetic clicks on its
 * buttons, and direct calls to menuClosed with popup item numbers. Each test checks what lands in
 * the fixture's recorder (parameter writes, with the listener that wrote them as the source) and,
 * once spyOnCommands has registered the spy, which commands the instance's queue delivered. The
 * destructor unregisters the spy and destroys the menu before anything else goes.
 */
#include <editor/MainMenu.h>

#include <params/CommandIds.h>
#include <params/ParamData.h>

#include <support/ManualFrameClock.h>
#include <support/PluginGuiFixture.h>
#include <support/SyntheticMouse.h>

#include <gmock/gmock.h>

using namespace solvanor::test;
using ::testing::ElementsAre;

namespace
{
/** Takes every command the queue delivers (it is asked before the menu) and keeps its name. */
class CommandSpy : public CommandListener
{
public:
    bool commandListenerCallback (TdCommand* command) override
    {
        // Names are kept in arrival order, which the tests compare with ElementsAre.
        names.push_back (command->getName().toString().toStdString());
        // Returning true consumes the command, so the spy sees every queued command and the menu
        // sees none of them.
        return true;
    }

    std::vector<std::string> names;
};

/** The product's menu bar at its design size on the real plug-in instance. */
class MainMenuTest : public PluginGuiFixture
{
protected:
    MainMenuTest()
    {
        // The button positions checked in OwnButtonsSitBetweenTheToolbarAndTheUsbIndicator follow
        // from this width and height.
        menu->setBounds (0, 0, 1250, 31);
        menu->setVisible (true);
        // Clears whatever was recorded while the menu was built and laid out, so each test counts
        // only the writes it causes itself.
        recorder.clear();
    }

    ~MainMenuTest() override
    {
        // Unregistering first means the spy is no longer listening before the menu is reset and
        // the members are destroyed.
        instance.removeCommandListener (&spy);
        // Destroying the menu here, in the destructor body, means it goes before the spy and the
        // fixture base, which it registered with.
        menu.reset();
    }

    void spyOnCommands() { instance.addCommandListener (&spy); }

    bool commandsArrived (int count)
    {
        // Pumps until at least count names have arrived, then requires exactly count. For example,
        // with count 3 and four names by then, the result is false, so an extra command fails the
        // test.
        return pumpUntil ([&] { return (int) spy.names.size() >= count; }) && (int) spy.names.size() == count;
    }

    // (5, 5) is a local point inside every button tested, since the narrowest is 25 by 31.
    void click (juce::Component& c, juce::ModifierKeys mods = {}) { SyntheticMouse (c).click ({ 5, 5 }, mods); }

    // With several listener bases, the menu's address seen through each base can differ. The
    // recorded source is compared against the pointer for the base that made the write:
    // non-automatable here, automatable below.
    const void* naSource() const { return ParamRecorder::sourceOf (static_cast<const TdParamsManager::NonAutomatableParamListener*> (menu.get())); }
    const void* autoSource() const { return ParamRecorder::sourceOf (static_cast<const TdParamsManager::AutomatableParamListener*> (menu.get())); }

    std::vector<std::string> naLines (int id) { return ParamRecorder::lines (recorder.nonAutomatable (id)); }

    ManualFrameClock clock;
    // Declared after clock, so the clock already exists when the menu is constructed with it.
    std::unique_ptr<MainMenu> menu = std::make_unique<MainMenu> (manager, instance, clock);
    CommandSpy spy;
};
} // namespace

TEST_F (MainMenuTest, StepperWritesTheSnapshotInOneGestureAndFollowsIt)
{
    // A single step from snapshot 0 writes 1.0 as one begin/set/end gesture from the menu.
    click (menu->getNextButton());
    EXPECT_TRUE (recorder.isOneGestureFrom (autoSource(), ParamData::snapshotParamId, { 1.0f }));
    EXPECT_FLOAT_EQ (manager.getParamValue (ParamData::snapshotParamId), 1.0f);

    manager.setParamValue (nullptr, ParamData::snapshotParamId, 6.0f);
    // The number shown is the value plus one, so 6.0 is shown as "7".
    EXPECT_EQ (menu->getSnapshotNumber().getText(), "7");
}

TEST_F (MainMenuTest, HardwareButtonsFollowIdThreeWhoeverWritesIt)
{
    click (menu->getHardwareBButton());
    EXPECT_TRUE (menu->getHardwareBButton().getToggleState()) << "the menu is the source, yet both follow";
    EXPECT_FALSE (menu->getHardwareAButton().getToggleState());
    EXPECT_EQ (recorder.nonAutomatable (ParamData::hardwareAB).size(), 1u);
    EXPECT_EQ (recorder.nonAutomatable (ParamData::hardwareAB)[0].source, naSource());
    EXPECT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::hardwareAB), 1);

    click (menu->getHardwareAButton());
    EXPECT_TRUE (menu->getHardwareAButton().getToggleState());
    EXPECT_FALSE (menu->getHardwareBButton().getToggleState());

    // A value of 2 is neither A (0) nor B (1), so both buttons go off.
    manager.setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, 2);
    EXPECT_FALSE (menu->getHardwareAButton().getToggleState());
    EXPECT_FALSE (menu->getHardwareBButton().getToggleState());
}

TEST_F (MainMenuTest, ToolbarSendsItsCommandsAndAltPasteSendsPasteToAll)
{
    spyOnCommands();

    for (auto id : { ParamData::canUndo, ParamData::canRedo, ParamData::canPaste })
        manager.setNonAutomatableParamValue (nullptr, id, true);

    // Cleared after the enabling writes, so the last check sees only what the clicks wrote.
    recorder.clear();
    const auto alt = juce::ModifierKeys (juce::ModifierKeys::altModifier);
    click (menu->getToolbarButton (TdMainMenu::undoButtonIndex));
    click (menu->getToolbarButton (TdMainMenu::redoButtonIndex));
    click (menu->getToolbarButton (TdMainMenu::copyButtonIndex));
    click (menu->getToolbarButton (TdMainMenu::pasteButtonIndex));
    click (menu->getToolbarButton (TdMainMenu::pasteButtonIndex), alt);
    click (menu->getToolbarButton (TdMainMenu::resetButtonIndex));

    ASSERT_TRUE (commandsArrived (6));
    EXPECT_THAT (spy.names, ElementsAre ("undo", "redo", "copy", "paste", "pasteToAll", "resetPreset"));
    // Every toolbar click, including Reset, produces a command and no parameter write.
    EXPECT_TRUE (recorder.isEmpty()) << "commands only";
}

TEST_F (MainMenuTest, UndoRedoAndPasteAreDisabledUntilTheModelAllowsThem)
{
    spyOnCommands();
    auto& paste = static_cast<MenuBarTextButton&> (menu->getToolbarButton (TdMainMenu::pasteButtonIndex));

    for (auto index : { TdMainMenu::undoButtonIndex, TdMainMenu::redoButtonIndex, TdMainMenu::pasteButtonIndex })
    {
        EXPECT_FALSE (menu->getToolbarButton (index).isEnabled());
        click (menu->getToolbarButton (index));
    }

    // Holding Alt over a disabled Paste button leaves its text unchanged.
    SyntheticMouse (paste).enter ({ 5, 5 }, juce::ModifierKeys (juce::ModifierKeys::altModifier));
    EXPECT_EQ (paste.getShownText(), "Paste") << "no \"To all\" on a disabled button";

    pumpPending();
    EXPECT_TRUE (spy.names.empty());

    manager.setNonAutomatableParamValue (nullptr, ParamData::canPaste, true);
    EXPECT_TRUE (paste.isEnabled());
    // Once enabled, an Alt change alone switches the text, with no hover needed.
    paste.modifierKeysChanged (juce::ModifierKeys (juce::ModifierKeys::altModifier));
    EXPECT_EQ (paste.getShownText(), "To all");
}

TEST_F (MainMenuTest, TogglesWriteTheirParametersAndFollowThem)
{
    EXPECT_TRUE (menu->getAnalyserButton().getToggleState()) << "the analyser is on by default";
    click (menu->getAnalyserButton());
    click (menu->getAuditionButton());

    // Each recorder line starts with "na", the parameter id and the value: the analyser goes from
    // on to 0, and audition from off to 1.
    EXPECT_THAT (naLines (ParamData::analyserOnOff), ElementsAre (::testing::StartsWith ("na 42 0")));
    EXPECT_EQ (recorder.nonAutomatable (ParamData::analyserOnOff)[0].source, naSource());
    EXPECT_THAT (naLines (ParamData::auditingOption), ElementsAre (::testing::StartsWith ("na 47 1")));

    manager.setNonAutomatableParamValue (nullptr, ParamData::analyserOnOff, true);
    manager.setNonAutomatableParamValue (nullptr, ParamData::auditingOption, false);
    EXPECT_TRUE (menu->getAnalyserButton().getToggleState());
    EXPECT_FALSE (menu->getAuditionButton().getToggleState());
    EXPECT_EQ (menu->getAuditionButton().getTitle(), "Audition");
}

TEST_F (MainMenuTest, MenuChoicesWriteTheirSettings)
{
    struct Case { int item; int id; juce::var value; };
    const Case cases[] = {
        { 10, ParamData::scaleFactor, 0.5 },   { 11, ParamData::scaleFactor, 0.75 },  { 12, ParamData::scaleFactor, 1.0 },
        { 200, ParamData::levelMeterType, 0 }, { 201, ParamData::levelMeterType, 1 },
        { 202, ParamData::levelMeterPhTime, 0 }, { 203, ParamData::levelMeterPhTime, 1 },
        { 204, ParamData::graphScale, 0 },     { 205, ParamData::graphScale, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.item);
        recorder.clear();
        // Set to a nonzero value so the check below shows that menuClosed resets it to 0.
        menu->getPopupLookAndFeel().itemCount = 13;
        menu->menuClosed (c.item);

        EXPECT_EQ (menu->getPopupLookAndFeel().itemCount, 0);
        ASSERT_EQ (recorder.events().size(), 1u);
        EXPECT_EQ (recorder.events()[0].id, c.id);
        EXPECT_EQ (recorder.events()[0].value, c.value);
        EXPECT_EQ (recorder.events()[0].source, naSource());
    }
}

TEST_F (MainMenuTest, MenuTogglesFlipTheirParameterAndTheirButton)
{
    // Item 17 flips audition on, writing with the menu as its source.
    menu->menuClosed (17);
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::auditingOption), juce::var (true));
    EXPECT_TRUE (menu->getAuditionButton().getToggleState());
    EXPECT_EQ (recorder.nonAutomatable (ParamData::auditingOption)[0].source, naSource());

    // "Analyser Off" is written with no source, so the menu's own toggle follows through its handler.
    menu->menuClosed (206);
    ASSERT_EQ (recorder.nonAutomatable (ParamData::analyserOnOff).size(), 1u);
    EXPECT_EQ (recorder.nonAutomatable (ParamData::analyserOnOff)[0].source, nullptr);
    EXPECT_EQ (recorder.nonAutomatable (ParamData::analyserOnOff)[0].value, juce::var (false));
    EXPECT_FALSE (menu->getAnalyserButton().getToggleState());

    // A second 206 flips the analyser back on, so the item toggles rather than always switching
    // off.
    menu->menuClosed (206);
    EXPECT_TRUE (menu->getAnalyserButton().getToggleState());
}

TEST_F (MainMenuTest, MenuCommandsAndDismissal)
{
    spyOnCommands();

    // Only 15, 300 and 301 map to commands. Items 0, 100 and 999 produce nothing, and no item here
    // writes a parameter.
    for (auto item : { 15, 300, 301, 0, 100, 999 })
        menu->menuClosed (item);

    ASSERT_TRUE (commandsArrived (3));
    EXPECT_THAT (spy.names, ElementsAre ("revertHardwareSettings", "Save hidden preset", "Load hidden preset"));
    EXPECT_TRUE (recorder.isEmpty());
}

// The selector shows the instance's question, which the link tells the bar of; the command queue opens no selector.
TEST_F (MainMenuTest, NoQueuedCommandOpensTheDeviceSelector)
{
    // Sends the device-selector command through the queue. Neither a selector menu nor a popup
    // item count results.
    instance.sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::showDeviceSelector));
    pumpPending();
    EXPECT_EQ (menu->getDeviceSelectorMenu(), nullptr);
    EXPECT_EQ (menu->getPopupLookAndFeel().itemCount, 0);
}

TEST_F (MainMenuTest, OwnButtonsSitBetweenTheToolbarAndTheUsbIndicator)
{
    const auto reset = menu->getToolbarButton (TdMainMenu::resetButtonIndex).getRight();
    // mid is halfway between Reset's right edge and 1125, where A starts. For example, if Reset
    // ends at 901, mid is 901 + 224 / 2 = 1013, the analyser button starts at 973 and audition at
    // 904.
    const auto mid = reset + (1125 - reset) / 2;

    EXPECT_EQ (menu->getHardwareAButton().getBounds(), juce::Rectangle<int> (1125, 0, 31, 31));
    EXPECT_EQ (menu->getHardwareBButton().getBounds(), juce::Rectangle<int> (1156, 0, 31, 31));
    // B ends at 1187, so the USB button starts 25 pixels later, at 1212.
    EXPECT_EQ (menu->getUsbButton().getX() - menu->getHardwareBButton().getRight(), 25);
    EXPECT_EQ (menu->getAnalyserSettingsButton().getBounds(), juce::Rectangle<int> (mid, 0, 25, 31));
    EXPECT_EQ (menu->getAnalyserButton().getBounds(), juce::Rectangle<int> (mid - 40, 0, 40, 31));
    EXPECT_EQ (menu->getAuditionButton().getBounds(), juce::Rectangle<int> (mid - 109, 0, 31, 31));
    EXPECT_NEAR (menu->getHardwareAButton().getFontHeight(), 18.6f, 1e-4f);
}

TEST_F (MainMenuTest, GoingAwayLeavesNoListener)
{
    menu.reset();

    // Nothing it registered hears later changes (a dangling listener would crash here under ASan).
    for (auto id : { ParamData::isConnected, ParamData::hardwareAB, ParamData::canUndo, ParamData::canRedo,
                     ParamData::canPaste, ParamData::auditingOption, ParamData::analyserOnOff })
        manager.setNonAutomatableParamValue (nullptr, id, true);

    manager.setParamValue (nullptr, ParamData::snapshotParamId, 3.0f);
    // The menu also listened to the HID manager's connection list, and that list must be empty
    // now.
    EXPECT_EQ (instance.hidManager->connectionListListeners.size(), 0);
    instance.sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::showDeviceSelector));
    pumpPending();
}
