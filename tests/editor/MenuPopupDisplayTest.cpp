/*
 * Tests MainMenu with real plug-in instances, each menu bar in its own desktop window, and
 * simulated units on a SimulatedHidBus that ScopedDefault makes the default bus for the fixture's
 * life. Menus, HID status and connections change asynchronously, so tests wait with pumpUntil on a
 * condition rather than checking at once. Instances come from addInstance with a remembered serial
 * and a connect flag; plug adds a unit; waitForSerials and connectTo bring the instance to a known
 * state before the menus are opened. The tests cover the main menu's entries and ticks, device
 * selector rows and connect or disconnect clicks, ownership of the analyser settings window
 * through its parameter, and how a unit's stereo setting is taken while the plug-in has its
 * channels apart. TearDown closes menus and windows in order and waits until no peer is left.
 */
#include <editor/DeviceComponent.h>
#include <editor/MainMenu.h>

#include <hardware/HidSettingsFrame.h>
#include <hardware/SolvaneHidCodecs.h>
#include <params/ParamData.h>
#include <processor/SolvanePluginInstance.h>

#include <ModelFrames.h>

#include <sim/SimulatedHidBus.h>
#include <support/ManualFrameClock.h>
#include <support/ParamRecorder.h>
#include <support/SyntheticMouse.h>
#include <support/WindowFixture.h>

#include <gmock/gmock.h>

using namespace solvanor::test;

namespace
{
bool noMenuIsOpen()
{
    // A count of zero modal components is the test for "no popup is open", used both as a wait
    // condition and negated for "a menu opened".
    return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0;
}

/** Plug-in instances with their menu bars in windows of their own, and simulated units on the real HID thread. */
class MenuPopups : public WindowFixture
{
protected:
    struct Instance
    {
        explicit Instance (FrameClock& clock)
        {
            // The menu bar is built from the processor, which as an earlier member already exists.
            menu = std::make_unique<MainMenu> (*processor.solvaneParamsManager, processor, clock);
            menu->setBounds (100, 100, 1250, 31);
            menu->addToDesktop (0);
            menu->setVisible (true);
        }

        ~Instance()
        {
            // The menu bar is destroyed before the processor it was built from.
            menu.reset();
        }

        SolvaneParamsManager& manager() { return *processor.solvaneParamsManager; }
        // Only a stored value equal to var (true) counts as connected.
        bool isConnected() { return manager().getNonAutomatableParamValue (ParamData::isConnected) == juce::var (true); }

        SolvanePluginInstance processor;
        std::unique_ptr<MainMenu> menu;
    };

    void TearDown() override
    {
        // Menus are dismissed before the instances go; the wait for zero modal components then
        // confirms no popup is left after its menu bar.
        juce::PopupMenu::dismissAllActiveMenus();
        instances.clear();
        pumpUntil (noMenuIsOpen);

        // Let the windows' last events arrive while JUCE still handles the display's errors.
        pumpUntil ([] { return juce::ComponentPeer::getNumPeers() == 0; });
        pumpPending();
    }

    /** An instance that remembers this unit; one that should not connect leaves every unit alone. */
    Instance& addInstance (juce::int64 rememberedSerial = 0, bool shouldConnect = true)
    {
        // Every instance shares the fixture's manual clock.
        instances.push_back (std::make_unique<Instance> (clock));
        auto& i = *instances.back();
        // A remembered serial of 0 is the default used by tests that connect to nothing.
        i.manager().setNonAutomatableParamValue (nullptr, ParamData::connectedDevSn, juce::var (rememberedSerial));
        i.manager().setNonAutomatableParamValue (nullptr, ParamData::shouldBeConnected, shouldConnect);
        return i;
    }

    std::shared_ptr<SimulatedUnit> plug (int serial)
    {
        // Shared so the test keeps a handle for reading the unit's memory and asking the bus
        // whether it is open.
        auto unit = std::make_shared<SimulatedUnit> (serial);
        bus.plug (unit);
        return unit;
    }

    /** Waits until the manager lists this many units with their serial numbers read. */
    bool waitForSerials (Instance& i, int count)
    {
        return pumpUntil ([&]
        {
            const auto list = i.processor.hidManager->getConnectionList();
            int read = 0;
            for (auto* status : *list)
                read += status->serialNumber >= 0 && status->status != SolvaneHidManager::ConnectionStatus::busy ? 1 : 0;
            return list->size() == count && read == count;
        });
    }

    /** The owner of the listed unit with this serial number, or null. */
    static HidDevice::Listener* ownerOf (Instance& i, juce::int64 serial)
    {
        // Returns the owner of the first listed entry with that serial.
        const auto list = i.processor.hidManager->getConnectionList();
        for (auto* status : *list)
            if (status->serialNumber == serial)
                return status->owner;
        return nullptr;
    }

    /** Connects as the timer does and waits until this instance holds the unit. */
    bool connectTo (Instance& i, juce::int64 serial)
    {
        // The timer callback is called directly instead of waiting for the timer, after the serial
        // it uses is set; the wait needs both the connected flag and this instance's bridge as the
        // unit's owner.
        i.manager().setNonAutomatableParamValue (nullptr, ParamData::connectedDevSn, juce::var (serial));
        i.processor.timerCallback();
        return pumpUntil ([&] { return i.isConnected() && ownerOf (i, serial) == i.processor.hidBridge.get(); });
    }

    /** The rows of the device selector, in order. */
    static std::vector<DeviceComponent*> rows (Instance& i)
    {
        std::vector<DeviceComponent*> result;
        // Empty when there is no selector menu; an item whose custom component is not a
        // DeviceComponent gives a null entry.
        if (auto* menu = i.menu->getDeviceSelectorMenu())
            for (juce::PopupMenu::MenuItemIterator it (*menu, false); it.next();)
                result.push_back (dynamic_cast<DeviceComponent*> (it.getItem().customComponent.get()));
        return result;
    }

    static std::vector<int> itemIds (Instance& i)
    {
        std::vector<int> ids;
        // Unlike rows, this needs the selector menu to exist.
        for (juce::PopupMenu::MenuItemIterator it (*i.menu->getDeviceSelectorMenu(), false); it.next();)
            ids.push_back (it.getItem().itemID);
        return ids;
    }

    ManualFrameClock clock;
    SimulatedHidBus bus;
    // Declared after the bus, so the default is withdrawn before the bus goes, and the instances,
    // declared last, are destroyed first.
    SimulatedHidBus::ScopedDefault useBus { bus };
    std::vector<std::unique_ptr<Instance>> instances;
};
} // namespace

TEST_F (MenuPopups, MainMenuHasThirteenEntriesOrFifteenWithShiftWhileOpen)
{
    // No remembered unit and no connecting, so only the menus take part.
    auto& i = addInstance (0, false);
    auto& menuButton = i.menu->getToolbarButton (TdMainMenu::menuButtonIndex);

    // Shift held while clicking adds two entries, 13 becoming 15.
    for (auto [mods, expected] : { std::pair (juce::ModifierKeys(), 13),
                                   std::pair (juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 15) })
    {
        SCOPED_TRACE (expected);
        SyntheticMouse (menuButton).click ({ 10, 10 }, mods);
        // The popup appears only after events are pumped.
        ASSERT_TRUE (pumpUntil ([] { return ! noMenuIsOpen(); }));
        ASSERT_NE (i.menu->getPopupMenu(), nullptr);
        EXPECT_EQ (MainMenu::countItems (*i.menu->getPopupMenu()), expected);
        // The look-and-feel's itemCount matches the entries while the menu is open and drops to 0
        // once it is dismissed.
        EXPECT_EQ (i.menu->getPopupLookAndFeel().itemCount, expected);

        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_TRUE (pumpUntil ([&] { return i.menu->getPopupLookAndFeel().itemCount == 0 && noMenuIsOpen(); }));
    }

    // The last entry is the version, disabled; the default scale 1.25 ticks no size.
    juce::PopupMenu::Item last;
    // The menu object is still there after dismissal; items 10 to 12 are walked here, and none is
    // ticked.
    for (juce::PopupMenu::MenuItemIterator it (*i.menu->getPopupMenu(), false); it.next();)
    {
        if (it.getItem().itemID >= 10 && it.getItem().itemID <= 12)
        {
            EXPECT_FALSE (it.getItem().isTicked);
        }
        last = it.getItem();
    }
    EXPECT_EQ (last.text, "Plugin version: 1.3.0");
    EXPECT_FALSE (last.isEnabled);
}

TEST_F (MenuPopups, MenuTicksFollowTheSettingsAtEachOpening)
{
    auto& i = addInstance (0, false);
    // The settings are set before opening, so the ticks must reflect them when the menu is built.
    i.manager().setNonAutomatableParamValue (nullptr, ParamData::levelMeterType, 1);
    i.manager().setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 1.0);
    i.manager().setNonAutomatableParamValue (nullptr, ParamData::analyserOnOff, false);
    i.menu->openMenu();
    ASSERT_TRUE (pumpUntil ([] { return ! noMenuIsOpen(); }));

    std::map<int, bool> ticks;
    juce::StringArray texts;
    // Recursive iteration, so submenu items are included.
    for (juce::PopupMenu::MenuItemIterator it (*i.menu->getPopupMenu(), true); it.next();)
    {
        ticks[it.getItem().itemID] = it.getItem().isTicked;
        texts.add (it.getItem().text);
    }

    EXPECT_FALSE (ticks[200]);
    EXPECT_TRUE (ticks[201]);
    // Item 12 is ticked for scale 1.0, while item 201 is ticked and 200 is not for meter type 1.
    EXPECT_TRUE (ticks[12]);
    // With the analyser off, the entry offers to turn it on.
    EXPECT_TRUE (texts.contains ("Analyser On"));
    EXPECT_TRUE (texts.contains (juce::String (juce::CharPointer_UTF8 ("\xc2\xb1")) + "15dB"));

    // A negative meter type ticks "PEAK".
    juce::PopupMenu::dismissAllActiveMenus();
    i.manager().setNonAutomatableParamValue (nullptr, ParamData::levelMeterType, -3);
    i.menu->openMenu();
    for (juce::PopupMenu::MenuItemIterator it (*i.menu->getPopupMenu(), true); it.next();)
        if (it.getItem().itemID == 200)
        {
            EXPECT_TRUE (it.getItem().isTicked);
        }
}

TEST_F (MenuPopups, AMenuBarGoneWhileItsMenusAreOpenLeavesNothingBehind)
{
    // One unit, remembered by the instance, listed before the menus open.
    plug (1234);
    auto& i = addInstance (1234);
    ASSERT_TRUE (waitForSerials (i, 1));

    i.menu->openMenu();
    ASSERT_TRUE (pumpUntil ([] { return ! noMenuIsOpen(); }));
    // The selector opens over the main menu and lists one row.
    i.menu->openDeviceSelector();
    EXPECT_EQ (i.menu->getPopupLookAndFeel().itemCount, 1);

    // Destroying the menu bar with both popups open must close them all.
    i.menu.reset();
    EXPECT_TRUE (pumpUntil (noMenuIsOpen));
    pumpPending();
}

TEST_F (MenuPopups, DeviceRowsShowFreeOwnAndOthersUnits)
{
    // The first instance remembers 1234 and connects; the second remembers 42 but must not
    // connect.
    plug (1234);
    plug (42);
    auto& first = addInstance (1234);
    auto& second = addInstance (42, false);
    ASSERT_TRUE (waitForSerials (first, 2));
    ASSERT_TRUE (connectTo (first, 1234));

    first.menu->openDeviceSelector();
    ASSERT_TRUE (pumpUntil ([] { return ! noMenuIsOpen(); }));
    auto r = rows (first);
    ASSERT_EQ (r.size(), 2u);
    // Item IDs count rows from 1, whatever the serials.
    EXPECT_THAT (itemIds (first), ::testing::ElementsAre (1, 2)) << "positions, not serial numbers";
    EXPECT_EQ (first.menu->getPopupLookAndFeel().itemCount, 2);

    // Sorted by descending serial, so own (1234) is first and free (42) second, without assuming
    // the menu's order.
    std::sort (r.begin(), r.end(), [] (auto* a, auto* b) { return a->getSerialNumber() > b->getSerialNumber(); });
    auto& own = *r[0];
    auto& free = *r[1];
    EXPECT_EQ (DeviceComponent::labelFor (own.getSerialNumber()), "TD Solvane, sn: 1234");
    // Serials shorter than four digits are zero-padded.
    EXPECT_EQ (DeviceComponent::labelFor (free.getSerialNumber()), "TD Solvane, sn: 0042");
    EXPECT_TRUE (own.getConnectButton().isVisible());
    EXPECT_EQ (own.getConnectButton().getButtonText(), "DISCONNECT");
    EXPECT_TRUE (own.getConnectButton().getToggleState());
    // The argument picks the hovered colour; the own row differs between the two states.
    EXPECT_EQ (own.getTextColour (false), juce::Colour (0xbf0092ff));
    EXPECT_EQ (own.getTextColour (true), juce::Colour (0xff0092ff));
    EXPECT_TRUE (free.getConnectButton().isVisible());
    EXPECT_EQ (free.getConnectButton().getButtonText(), "CONNECT");
    EXPECT_EQ (free.getTextColour (false), juce::Colour (0xbfa0a0a0));

    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (pumpUntil ([&] { return first.menu->getPopupLookAndFeel().itemCount == 0 && noMenuIsOpen(); }));

    // The other instance sees the first one's unit greyed, without a button.
    second.menu->openDeviceSelector();
    for (auto* row : rows (second))
    {
        if (row->getSerialNumber() != 1234)
            continue;

        EXPECT_FALSE (row->getConnectButton().isVisible());
        EXPECT_EQ (row->getTextColour (false), juce::Colour (0x80a0a0a0));
        EXPECT_EQ (row->getTextColour (true), juce::Colour (0x80a0a0a0)) << "hovering a greyed row changes nothing";
    }
}

TEST_F (MenuPopups, ConnectingAnotherUnitDropsTheFirstAtOnceAndBindsTheNewOneByTheNextTick)
{
    auto unitA = plug (1234);
    auto unitB = plug (5678);
    auto& i = addInstance (1234);
    ASSERT_TRUE (waitForSerials (i, 2));
    ASSERT_TRUE (connectTo (i, 1234));
    // Kept only for comparing owners after the switch.
    auto* firstBridge = i.processor.hidBridge.get();

    i.menu->openDeviceSelector();
    ASSERT_TRUE (pumpUntil ([] { return ! noMenuIsOpen(); }));
    DeviceComponent* rowB = nullptr;
    for (auto* row : rows (i))
        if (row->getSerialNumber() == 5678)
            rowB = row;
    ASSERT_NE (rowB, nullptr);

    // Clicking B's button must release A at once, store B's serial, ask to connect, start the
    // timer and close the selector; the bind to B and A's closing on the bus come later.
    SyntheticMouse (rowB->getConnectButton()).click ({ 10, 5 });

    EXPECT_NE (ownerOf (i, 1234), firstBridge) << "the first unit is let go at once";
    EXPECT_EQ ((juce::int64) i.manager().getNonAutomatableParamValue (ParamData::connectedDevSn), 5678);
    EXPECT_EQ (i.manager().getNonAutomatableParamValue (ParamData::shouldBeConnected), juce::var (true));
    EXPECT_TRUE (i.processor.isTimerRunning());
    EXPECT_TRUE (pumpUntil (noMenuIsOpen)) << "the action closes the selector";
    EXPECT_TRUE (pumpUntil ([&] { return i.isConnected() && ownerOf (i, 5678) == i.processor.hidBridge.get(); }));
    EXPECT_TRUE (pumpUntil ([&] { return ! bus.isOpen (unitA); }));
}

TEST_F (MenuPopups, DisconnectKeepsTheSerialAndTheIndicatorBlinks)
{
    plug (7);
    auto& i = addInstance (7);
    ASSERT_TRUE (waitForSerials (i, 1));
    ASSERT_TRUE (connectTo (i, 7));
    EXPECT_FALSE (i.menu->getUsbButton().isBlinking()) << "steady while connected";

    i.menu->openDeviceSelector();
    ASSERT_TRUE (pumpUntil ([] { return ! noMenuIsOpen(); }));
    auto r = rows (i);
    ASSERT_EQ (r.size(), 1u);
    EXPECT_EQ (DeviceComponent::labelFor (r[0]->getSerialNumber()), "TD Solvane, sn: 0007");
    // On the own row the button disconnects.
    SyntheticMouse (r[0]->getConnectButton()).click ({ 10, 5 });

    // Disconnecting turns off shouldBeConnected but keeps the serial, and the bridge is gone
    // straight away.
    EXPECT_EQ (i.manager().getNonAutomatableParamValue (ParamData::shouldBeConnected), juce::var (false));
    EXPECT_EQ ((juce::int64) i.manager().getNonAutomatableParamValue (ParamData::connectedDevSn), 7);
    EXPECT_EQ (i.processor.hidBridge, nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return ! i.isConnected(); }));
    // The indicator blinks because the unit is still listed.
    EXPECT_TRUE (i.menu->getUsbButton().isBlinking()) << "the unit is still listed";
    EXPECT_TRUE (pumpUntil (noMenuIsOpen));
}

TEST_F (MenuPopups, SettingsToggleOpensOneWindowThatItsCloseButtonTurnsOff)
{
    auto& i = addInstance (0, false);
    ParamRecorder recorder (i.manager());
    // The source is taken through the listener base, the pointer the recorder compares event
    // sources with.
    const void* menuSource = ParamRecorder::sourceOf (static_cast<TdParamsManager::NonAutomatableParamListener*> (i.menu.get()));

    SyntheticMouse (i.menu->getAnalyserSettingsButton()).click ({ 5, 5 });
    auto* window = i.menu->getFftSettingsWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_EQ (window->getWidth(), 900) << "720 x 200 at the scale 1.25";
    EXPECT_EQ (window->getHeight(), 250);
    EXPECT_TRUE (i.menu->getAnalyserSettingsButton().getToggleState());
    // Opening with the button records exactly one event, true, sent by the menu bar.
    ASSERT_EQ (recorder.nonAutomatable (ParamData::analyserSettingsWindowOpen).size(), 1u);
    EXPECT_EQ (recorder.nonAutomatable (ParamData::analyserSettingsWindowOpen)[0].value, juce::var (true));
    EXPECT_EQ (recorder.nonAutomatable (ParamData::analyserSettingsWindowOpen)[0].source, menuSource);

    // Every knob resets with Alt, whatever the format; fine adjustment is Shift.
    auto& content = window->getSettingsComponent();
    for (auto* knob : { &content.getResolutionSlider(), &content.getSpeedSlider(), &content.getSlopeSlider(), &content.getZoomSlider() })
    {
        EXPECT_EQ (knob->resetModifier, juce::ModifierKeys::altModifier);
        EXPECT_EQ (knob->fineModifier, juce::ModifierKeys::shiftModifier);
    }

    // The menu item does not open a second window.
    recorder.clear();
    // Entry 102 does nothing while the window is already open: same window and no recorded event.
    i.menu->menuClosed (102);
    EXPECT_EQ (i.menu->getFftSettingsWindow(), window);
    EXPECT_TRUE (recorder.isEmpty());

    // The close button removes the window, untoggles the button and writes false once, as the menu
    // bar.
    window->closeButtonPressed();
    EXPECT_EQ (i.menu->getFftSettingsWindow(), nullptr);
    EXPECT_FALSE (i.menu->getAnalyserSettingsButton().getToggleState());
    ASSERT_EQ (recorder.nonAutomatable (ParamData::analyserSettingsWindowOpen).size(), 1u);
    EXPECT_EQ (recorder.nonAutomatable (ParamData::analyserSettingsWindowOpen)[0].source, menuSource);
    EXPECT_EQ (i.manager().getNonAutomatableParamValue (ParamData::analyserSettingsWindowOpen), juce::var (false));

    // The menu item opens it when it is closed.
    i.menu->menuClosed (102);
    EXPECT_NE (i.menu->getFftSettingsWindow(), nullptr);
    EXPECT_TRUE (i.menu->getAnalyserSettingsButton().getToggleState());
}

TEST_F (MenuPopups, OthersOpenAndCloseTheSettingsWindowThroughTheParameter)
{
    auto& i = addInstance (0, false);
    // Setting the parameter from outside, with no source, opens a window and toggles the button.
    i.manager().setNonAutomatableParamValue (nullptr, ParamData::analyserSettingsWindowOpen, true);
    juce::Component::SafePointer<SveFftSettingsWindow> first (i.menu->getFftSettingsWindow());
    ASSERT_NE (first, nullptr);
    EXPECT_TRUE (i.menu->getAnalyserSettingsButton().getToggleState());

    // A second true destroys the first window and builds another; the SafePointer turns null.
    i.manager().setNonAutomatableParamValue (nullptr, ParamData::analyserSettingsWindowOpen, true);
    EXPECT_EQ (first, nullptr) << "replaced";
    ASSERT_NE (i.menu->getFftSettingsWindow(), nullptr);

    ParamRecorder recorder (i.manager());
    // The recorded event is the set to false itself; closing the window adds no second one.
    i.manager().setNonAutomatableParamValue (nullptr, ParamData::analyserSettingsWindowOpen, false);
    EXPECT_EQ (i.menu->getFftSettingsWindow(), nullptr);
    EXPECT_FALSE (i.menu->getAnalyserSettingsButton().getToggleState());
    EXPECT_EQ (recorder.nonAutomatable (ParamData::analyserSettingsWindowOpen).size(), 1u) << "no close callback";
}

TEST_F (MenuPopups, GoingAwayClearsTheSettingsWindowFirst)
{
    auto& i = addInstance (0, false);
    SyntheticMouse (i.menu->getAnalyserSettingsButton()).click ({ 5, 5 });
    juce::Component::SafePointer<SveFftSettingsWindow> window (i.menu->getFftSettingsWindow());
    ASSERT_NE (window, nullptr);

    ParamRecorder recorder (i.manager());
    // Destroying the menu bar writes false to the parameter as its first event and destroys the
    // window.
    i.menu.reset();
    ASSERT_FALSE (recorder.events().empty());
    EXPECT_EQ (recorder.events()[0].id, ParamData::analyserSettingsWindowOpen);
    EXPECT_EQ (recorder.events()[0].value, juce::var (false));
    EXPECT_EQ (window, nullptr);
    EXPECT_EQ (i.manager().getNonAutomatableParamValue (ParamData::analyserSettingsWindowOpen), juce::var (false));
}

namespace
{
/** Whether no value of the instance's bridge waits to be sent or for its echo. */
bool bridgeIsSettled (SolvanePluginInstance& p)
{
    // Needs a bridge; every reported parameter's exchange must have nothing still to send or
    // waiting for an echo.
    for (int id = 0; id < HidSettingsFrame::numReportedParams; ++id)
        if (! p.hidBridge->getHardwareParam (id).getExchange().hasNothingOnItsWay())
            return false;

    return true;
}

bool hasOpenGestures (const TdParamsManager& model)
{
    // Any automatable parameter with a non-zero gesture count means a gesture is still open.
    for (int id = 0; id < ParamData::numAutomatableParams; ++id)
        if (model.getGestureCount (id) != 0)
            return true;

    return false;
}

int fieldOf (int id, const SimulatedUnit::Report& frame)
{
    // Reads the parameter's field from a report's raw bytes.
    return HidSettingsFrame::fieldForParam (id).read (frame.data());
}
} // namespace

// The unit's own settings bring the channel mode back to stereo while the plug-in has its channels apart in M/S or
// dual mono: the plug-in takes the unit's values on both channels and sends none back, so the unit's memory stays.
TEST_F (MenuPopups, UnitsStereoSettingBroughtInWhileChannelsAreApartIsTakenOnBothChannelsAndLeftOnTheUnit)
{
    // Two paths x two modes x two selected channels give eight runs, each with a fresh instance
    // and a new serial from 101 to 108.
    const struct
    {
        const char* name;
        int unitMemory;  // the memory that holds the unit's stereo setting
        std::function<void (Instance&)> bringIn;
    } paths[] = {
        { "B chosen in the menu bar", 1, [] (Instance& i) { SyntheticMouse (i.menu->getHardwareBButton()).click ({ 5, 5 }); } },
        { "\"Recall hardware settings\" after the connection wrote over A", 0, [] (Instance& i) { i.menu->menuClosed (15); } },
    };

    // Four channel parameters; the plug-in gives each pair unequal values so the channels are
    // apart.
    const int apart[] = { ParamIds::eqGain (0, 0), ParamIds::eqGain (0, 1), ParamIds::eqFrequency (1, 0), ParamIds::eqFrequency (1, 1) };
    int serial = 100;

    for (const auto& path : paths)
    {
        for (const int mode : { 1, 2 })
        {
            for (const int selected : { 0, 1 })
            {
                SCOPED_TRACE (juce::String (path.name) + (mode == 1 ? ", M/S with " : ", DUAL with ")
                              + (selected == 0 ? (mode == 1 ? "MID" : "LEFT") : (mode == 1 ? "SIDE" : "RIGHT")) + " selected");
                auto& i = addInstance (++serial);
                auto& model = i.manager();
                model.setParamValueInGesture (ParamIds::eqMode, (float) mode);
                model.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, selected);
                model.setParamValueInGesture (apart[0], 4.0f);
                model.setParamValueInGesture (apart[1], -3.0f);
                model.setParamValueInGesture (apart[2], 300.0f);
                model.setParamValueInGesture (apart[3], 1200.0f);
                pumpPending();

                // The unit's memory: the plug-in's setting in STEREO, both channels alike.
                const auto stereo = bridge_test::settingsFrame (path.unitMemory + 1, [&] (int id)
                {
                    if (id == ParamIds::eqMode) return 0.0f;
                    if (id == apart[0] || id == apart[1]) return 2.0f;
                    if (id == apart[2] || id == apart[3]) return 600.0f;
                    return model.getParamValue (id);
                }, selected);

                auto unit = plug (serial);
                // Byte 0 is not copied into the unit's memory.
                for (int byte = 1; byte < SimulatedUnit::reportSize; ++byte)
                    unit->setSettingsByte (path.unitMemory, byte, stereo[(size_t) byte]);

                ASSERT_TRUE (waitForSerials (i, 1));
                ASSERT_TRUE (connectTo (i, serial));
                // Connecting must leave memory A holding the plug-in's current values, with sync
                // done and nothing in flight.
                ASSERT_TRUE (pumpUntil ([&]
                {
                    return i.processor.hidBridge->getSyncState() == HidSyncStateMachine::synchronised && bridgeIsSettled (i.processor)
                        && unit->getSettingsFrame (0) == bridge_test::settingsFrameOf (model, 1);
                })) << "connected, with the plug-in's values on the unit's memory A";

                // Recording starts only after the connection, so only the bring-in step is
                // checked.
                auto recorder = std::make_unique<ParamRecorder> (model);
                path.bringIn (i);
                ASSERT_TRUE (pumpUntil ([&]
                {
                    return model.getParamValue (ParamIds::eqMode) == 0.0f
                        && i.processor.hidBridge->getSyncState() == HidSyncStateMachine::synchronised && bridgeIsSettled (i.processor);
                })) << "the unit's setting came in";
                // Waits 40 more reports and a settled bridge so any write-back would show; the
                // result is ignored, since the checks below decide.
                const auto reportsNow = unit->getReportCount();
                pumpUntil ([&] { return unit->getReportCount() >= reportsNow + 40 && bridgeIsSettled (i.processor); });

                // Both channels hold the unit's values, and so does the unit.
                const auto onUnit = unit->getSettingsFrame (path.unitMemory);

                for (const int id : apart)
                {
                    // The expected value is the stereo frame's field decoded with the parameter's
                    // codec.
                    const auto unitsValue = SolvaneHidCodecs::getLambdaHidIntToFloat (id) (fieldOf (id, stereo));
                    EXPECT_EQ (model.getParamValue (id), unitsValue) << ParamData::paramName[(size_t) id] << " in the plug-in";
                    EXPECT_EQ (fieldOf (id, onUnit), fieldOf (id, stereo)) << ParamData::paramName[(size_t) id] << " byte on the unit";
                }

                EXPECT_EQ (model.getParamValue (ParamIds::eqMode), 0.0f);
                EXPECT_TRUE (onUnit == stereo) << "the unit's memory is as it was";

                // Nobody but the unit wrote a channel's value.
                for (const auto& e : recorder->events())
                {
                    if (e.kind != ParamRecorder::Event::Kind::set || ParamIds::channelOf (e.id) < 0)
                        continue;

                    const auto* unitsParameter = ParamRecorder::sourceOf (&i.processor.hidBridge->getHardwareParam (e.id));
                    const auto* channel = ParamIds::channelOf (e.id) == selected ? " (selected channel)" : " (other channel)";
                    EXPECT_EQ (e.source, unitsParameter) << ParamData::paramName[(size_t) e.id] << " := " << (float) e.value << channel;
                }

                recorder.reset();
                // Gestures are left to end before the instance goes; then the unit is unplugged
                // and the windows closed, so the next run starts clean.
                pumpUntil ([&] { return ! hasOpenGestures (model); });  // the unit's gestures end on their own
                instances.clear();
                bus.unplug (unit);
                pumpUntil ([] { return juce::ComponentPeer::getNumPeers() == 0; });
            }
        }
    }
}

// A row's label, and "----" for a unit whose serial number is not read yet.
TEST (DeviceRows, Labels)
{
    // Serials are zero-padded to four digits, longer ones are shown whole, and -1, an unread
    // serial, gives "----".
    for (auto [serial, text] : { std::pair<juce::int64, const char*> (7, "0007"), { 123, "0123" }, { 12345, "12345" },
                                 { 0, "0000" }, { -1, "----" } })
        EXPECT_EQ (DeviceComponent::labelFor (serial), juce::String ("TD Solvane, sn: ") + text);
}
