#include "MainMenu.h"

#include "DeviceComponent.h"
#include "MenuBarGlyphs.h"
#include "SolvaneAudioProcessorEditor.h"
#include "analyser/SveFftSettingsWindow.h"
#include "params/CommandIds.h"
#include "params/ParamData.h"
#include "params/SolvaneParamsManager.h"
#include "processor/SolvanePluginInstance.h"

#include <algorithm>
#include <utility>

namespace
{
int roundHalfEven (float v) noexcept
{
    return (int) std::nearbyint (v);
}

// Whether the process has the keyboard as JUCE's popup menus judge it, which close themselves when it has not: JUCE
// counts the process in front, and a component has the keyboard focus or the window system gives a window of the
// process the focus. JUCE hears of a focus change only when it reads the event, which may come well after the window
// system made it: its idea that the process is in front alone may be stale.
bool processWindowHasTheKeyboard()
{
    if (! juce::Process::isForegroundProcess())
        return false;

    if (juce::Component::getCurrentlyFocusedComponent() != nullptr)
        return true;

    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (juce::ComponentPeer::getPeer (i)->isFocused())
            return true;

    return false;
}

// Popup menu item ids.
enum MenuItemId
{
    sizeHalfItem = 10,
    sizeThreeQuartersItem = 11,
    sizeFullItem = 12,
    recallHardwareItem = 15,
    autoAuditionItem = 17,
    versionItem = 100,
    analyserSettingsItem = 102,
    meterPeakItem = 200,
    meterRmsItem = 201,
    holdFastItem = 202,
    holdInfItem = 203,
    scale15Item = 204,
    scale6Item = 205,
    analyserOnOffItem = 206,
    savePresetItem = 300,
    loadPresetItem = 301
};

const juce::Identifier savePresetCommand { "Save hidden preset" };
const juce::Identifier loadPresetCommand { "Load hidden preset" };

// JUCE hands a menu's result on a turn after the choice, after any input already waiting. An item that sends a
// command sends it when chosen instead, so that input finds it queued and has it carried out first.
class SendWhenChosen final : public juce::PopupMenu::CustomCallback
{
public:
    explicit SendWhenChosen (std::function<void()> sendCommand) : send (std::move (sendCommand)) {}

    bool menuItemTriggered() override
    {
        send();
        return false;   // nothing left for the menu's result
    }

private:
    std::function<void()> send;
};

// How often a selector waiting for the user looks whether the user is done.
constexpr int awaitedSelectorCheckMs = 100;

// The ids the menu follows, each called back at once when registered.
constexpr int followedIds[] = { ParamData::isConnected, ParamData::hardwareAB, ParamData::canUndo, ParamData::canRedo,
                                ParamData::canPaste, ParamData::auditingOption, ParamData::analyserOnOff,
                                ParamData::shouldBeConnected };
} // namespace

MainMenu::MainMenu (SolvaneParamsManager& manager, SolvanePluginInstance& p, FrameClock& clock)
    : TdMainMenu (clock),
      paramsManager (manager),
      processor (p)
{
    if (auto* paste = dynamic_cast<MenuBarTextButton*> (&getToolbarButton (pasteButtonIndex)))
        paste->setAlternativeText ("To all");

    const MainMenuColours colours;

    for (auto [button, text] : { std::pair (&hardwareAButton, "A"), std::pair (&hardwareBButton, "B") })
    {
        button->MenuBarButton::setColours (colours);
        button->setText (text);
        addAndMakeVisible (*button);
    }

    onSnapshotChange = [this] (int n)
    {
        auto* self = static_cast<TdParamsManager::AutomatableParamListener*> (this);
        paramsManager.beginParamGesture (self, ParamData::snapshotParamId);
        paramsManager.setParamValue (self, ParamData::snapshotParamId, (float) n);
        paramsManager.endParamGesture (self, ParamData::snapshotParamId);
    };

    getToolbarButton (undoButtonIndex).onClick = [this] { send (Ids::tdSolvane::undo); };
    getToolbarButton (redoButtonIndex).onClick = [this] { send (Ids::tdSolvane::redo); };
    getToolbarButton (copyButtonIndex).onClick = [this] { send (Ids::tdSolvane::copy); };
    getToolbarButton (pasteButtonIndex).onClick = [this]
    {
        send (juce::ModifierKeys::currentModifiers.isAltDown() ? Ids::tdSolvane::pasteToAll : Ids::tdSolvane::paste);
    };
    getToolbarButton (resetButtonIndex).onClick = [this] { send (Ids::tdSolvane::resetPreset); };
    hardwareAButton.onClick = [this] { selectHardwareMemory (0); };
    hardwareBButton.onClick = [this] { selectHardwareMemory (1); };

    struct Toggle
    {
        MenuBarShapeButton& button;
        juce::Path shape;
        std::function<void()> action;
    };

    const Toggle toggles[] = {
        { analyserButton, MenuBarGlyphs::analyser(),
          [this] { setNonAutomatable (ParamData::analyserOnOff, analyserButton.getToggleState()); } },
        { analyserSettingsButton, MenuBarGlyphs::analyserSettings(), [this]
          {
              const auto open = analyserSettingsButton.getToggleState();
              setNonAutomatable (ParamData::analyserSettingsWindowOpen, open);
              openFftSettingsWindow (open);
          } },
        { auditionButton, MenuBarGlyphs::audition(),
          [this] { setNonAutomatable (ParamData::auditingOption, auditionButton.getToggleState()); } },
    };

    for (const auto& t : toggles)
    {
        t.button.setShape (t.shape);
        t.button.setToggleable (true);
        t.button.setClickingTogglesState (true);
        t.button.onClick = t.action;
        addAndMakeVisible (t.button);
    }

    auditionButton.setTitle ("Audition");

    // A press anywhere on the bar is an action: what was started before it (the commands clicked, host writes, what
    // follows the edits, a recall) lands first, through the model's door, so the button finds what they enable (Paste
    // after the first Copy, Redo after Undo) and the state they leave.
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<MenuBarButton*> (child))
            button->onMouseDownFunc = [this] { paramsManager.settlePending(); };

    paramsManager.addParamListener (this, ParamData::snapshotParamId, TdParamsManager::callBackNow);

    for (auto id : followedIds)
        paramsManager.addNonAutomatableParamListener (this, id, TdParamsManager::callBackNow);

    paramsManager.addNonAutomatableParamListener (this, ParamData::analyserSettingsWindowOpen, TdParamsManager::registerOnly);

    processor.hardwareLink.addDeviceQuestionListener (*this);

    if (processor.hidManager != nullptr)
        processor.hidManager->connectionListListeners.addIfNotAlreadyThere (this);

    connectionListChanged();
    lookAndFeelChanged();

    // a question the instance holds (asked before this editor opened, or while another was open) is shown here
    if (processor.hardwareLink.deviceQuestionStands())
    {
        questionAwaited = true;
        startTimer (awaitedSelectorCheckMs);
    }
}

MainMenu::~MainMenu()
{
    setNonAutomatable (ParamData::analyserSettingsWindowOpen, false);

    if (auto* window = fftSettingsWindow.getComponent())
        delete window;

    paramsManager.removeParamListener (this, ParamData::snapshotParamId);

    for (auto id : followedIds)
        paramsManager.removeNonAutomatableParamListener (this, id);

    paramsManager.removeNonAutomatableParamListener (this, ParamData::analyserSettingsWindowOpen);

    processor.hardwareLink.removeDeviceQuestionListener (*this);

    if (processor.hidManager != nullptr)
        processor.hidManager->connectionListListeners.removeAllInstancesOf (this);

    closePopupMenu (popupMenu, mainMenuWindows);
    closePopupMenu (deviceSelectorMenu, selectorWindows);

    for (auto& row : deviceRows)
        if (row != nullptr)
            row->getConnectButton().setLookAndFeel (nullptr);
}

void MainMenu::closePopupMenu (std::unique_ptr<juce::PopupMenu>& menu, OwnPopupMenus& windows)
{
    if (menu == nullptr)
        return;

    menu->setLookAndFeel (nullptr);
    windows.closeAll();
    menu.reset();
}

void MainMenu::closeMenus()
{
    mainMenuWindows.closeAll();
    selectorWindows.closeAll();
}

//==============================================================================
void MainMenu::send (const juce::Identifier& command)
{
    processor.sendCommand (std::make_unique<TdCommand> (command));
}

void MainMenu::setNonAutomatable (int id, const juce::var& value)
{
    paramsManager.setNonAutomatableParamValue (this, id, value);
}

void MainMenu::selectHardwareMemory (int memory)
{
    setNonAutomatable (ParamData::hardwareAB, memory);
    nonAutomatableParamValueChanged (ParamData::hardwareAB, memory);
}

//==============================================================================
int MainMenu::countItems (const juce::PopupMenu& menu)
{
    int count = 0;

    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
        if (! it.getItem().isSeparator)
            ++count;

    return count;
}

void MainMenu::openMenu()
{
    const auto scale = (double) paramsManager.getNonAutomatableParamValue (ParamData::scaleFactor);
    const auto withPresets = juce::ModifierKeys::currentModifiers.isShiftDown();
    const auto intValue = [this] (int id) { return (int) paramsManager.getNonAutomatableParamValue (id); };
    const auto boolValue = [this] (int id) { return (bool) paramsManager.getNonAutomatableParamValue (id); };

    if (popupMenu != nullptr)
        popupMenu->setLookAndFeel (nullptr);

    popupMenu = std::make_unique<juce::PopupMenu>();
    auto& m = *popupMenu;

    juce::Component::SafePointer<MainMenu> self (this);
    juce::PopupMenu::Item recall ("Recall hardware settings");
    recall.itemID = recallHardwareItem;
    recall.customCallback = new SendWhenChosen ([self]
    {
        if (self != nullptr)
            self->send (Ids::tdSolvane::revertHardwareSettings);
    });
    m.addItem (std::move (recall));
    m.addItem (autoAuditionItem, "Auto audition", true, boolValue (ParamData::auditingOption));
    m.addSeparator();
    m.addSectionHeader ("LEVEL METER");

    const auto meterType = intValue (ParamData::levelMeterType);
    juce::PopupMenu type;
    type.addItem (meterPeakItem, "PEAK", true, meterType < 1);
    type.addItem (meterRmsItem, "RMS", true, meterType >= 1);
    m.addSubMenu ("Type", type);

    const auto holdTime = intValue (ParamData::levelMeterPhTime);
    juce::PopupMenu hold;
    hold.addItem (holdFastItem, "FAST", true, holdTime < 1);
    hold.addItem (holdInfItem, "INF", true, holdTime >= 1);
    m.addSubMenu ("Peak Hold", hold);

    const auto graphScale = intValue (ParamData::graphScale);
    const juce::String plusMinus = juce::CharPointer_UTF8 ("\xc2\xb1");
    juce::PopupMenu graph;
    graph.addItem (scale6Item, plusMinus + "6dB", true, graphScale >= 1);
    graph.addItem (scale15Item, plusMinus + "15dB", true, graphScale < 1);
    m.addSubMenu ("Graph scale", graph);

    m.addSeparator();
    m.addItem (analyserOnOffItem, boolValue (ParamData::analyserOnOff) ? "Analyser Off" : "Analyser On");
    m.addItem (analyserSettingsItem, "Analyser settings");
    m.addSeparator();
    m.addSectionHeader ("GUI SIZE:");
    m.addItem (sizeHalfItem, "50%", true, scale == 0.5);
    m.addItem (sizeThreeQuartersItem, "75%", true, scale == 0.75);
    m.addItem (sizeFullItem, "100%", true, scale == 1.0);

    if (withPresets)
    {
        m.addSeparator();
        m.addItem (savePresetItem, "Save preset to file...");
        m.addItem (loadPresetItem, "Load preset from file...");
    }

    m.addSeparator();
    m.addItem (versionItem, "Plugin version: 1.3.0", false);

    popupLookAndFeel.itemCount = countItems (m);
    m.setLookAndFeel (&popupLookAndFeel);

    juce::Component::SafePointer<MainMenu> safe (this);
    mainMenuWindows.show (m, juce::PopupMenu::Options().withTargetComponent (&getToolbarButton (menuButtonIndex)),
                     [safe] (int result)
                     {
                         if (safe != nullptr)
                             safe->menuClosed (result);

                         if (safe != nullptr && safe->onPopupMenuClosed != nullptr)
                             safe->onPopupMenuClosed();
                     });
}

void MainMenu::menuClosed (int result)
{
    popupLookAndFeel.itemCount = 0;

    const auto flip = [this] (int id) { return ! (bool) paramsManager.getNonAutomatableParamValue (id); };

    switch (result)
    {
        case sizeHalfItem:          setNonAutomatable (ParamData::scaleFactor, 0.5); break;
        case sizeThreeQuartersItem: setNonAutomatable (ParamData::scaleFactor, 0.75); break;
        case sizeFullItem:          setNonAutomatable (ParamData::scaleFactor, 1.0); break;
        case recallHardwareItem:    send (Ids::tdSolvane::revertHardwareSettings); break;
        case meterPeakItem:         setNonAutomatable (ParamData::levelMeterType, 0); break;
        case meterRmsItem:          setNonAutomatable (ParamData::levelMeterType, 1); break;
        case holdFastItem:          setNonAutomatable (ParamData::levelMeterPhTime, 0); break;
        case holdInfItem:           setNonAutomatable (ParamData::levelMeterPhTime, 1); break;
        case scale15Item:           setNonAutomatable (ParamData::graphScale, 0); break;
        case scale6Item:            setNonAutomatable (ParamData::graphScale, 1); break;
        case savePresetItem:        send (savePresetCommand); break;
        case loadPresetItem:        send (loadPresetCommand); break;

        case autoAuditionItem:
        {
            const auto on = flip (ParamData::auditingOption);
            setNonAutomatable (ParamData::auditingOption, on);
            auditionButton.setToggleState (on, juce::dontSendNotification);
            break;
        }

        case analyserSettingsItem:
            if (! (bool) paramsManager.getNonAutomatableParamValue (ParamData::analyserSettingsWindowOpen))
            {
                setNonAutomatable (ParamData::analyserSettingsWindowOpen, true);
                openFftSettingsWindow (true);
                analyserSettingsButton.setToggleState (true, juce::dontSendNotification);
            }
            break;

        case analyserOnOffItem:
            paramsManager.setNonAutomatableParamValue (nullptr, ParamData::analyserOnOff, flip (ParamData::analyserOnOff));
            break;

        default:
            break;
    }
}

//==============================================================================
void MainMenu::openFftSettingsWindow (bool open)
{
    if (auto* window = fftSettingsWindow.getComponent())
        delete window;

    if (! open)
        return;

    juce::Component::SafePointer<MainMenu> safe (this);
    auto onClose = [safe]
    {
        if (safe == nullptr)
            return;

        safe->setNonAutomatable (ParamData::analyserSettingsWindowOpen, false);
        safe->analyserSettingsButton.setToggleState (false, juce::dontSendNotification);
    };

    auto* window = new SveFftSettingsWindow (paramsManager);
    window->onCloseButtonClick = std::move (onClose);

    // Alt resets a knob in every format: the Command flag that some formats' conventions ask for does not exist
    // off macOS, where such a knob could never be reset. AAX adjusts finely with Command, every other format with
    // Shift; the resolution knob always with Shift.
    auto& content = window->getSettingsComponent();
    const auto fine = processor.wrapperType == juce::AudioProcessor::wrapperType_AAX ? juce::ModifierKeys::commandModifier
                                                                                    : juce::ModifierKeys::shiftModifier;

    for (auto* knob : { &content.getResolutionSlider(), &content.getSpeedSlider(), &content.getSlopeSlider(),
                        &content.getZoomSlider() })
    {
        knob->resetModifier = juce::ModifierKeys::altModifier;
        knob->fineModifier = fine;
    }

    content.getResolutionSlider().fineModifier = juce::ModifierKeys::shiftModifier;

    fftSettingsWindow = window;
    window->showCentredOn (processor.getActiveEditor());
}

//==============================================================================
void MainMenu::openDeviceSelector()
{
    // the user's own opening: a question standing is put by it as well
    showDeviceSelector (processor.hardwareLink.deviceQuestionStands());
}

std::vector<MainMenu::RowState> MainMenu::listedRows() const
{
    std::vector<RowState> rows;

    if (processor.hidManager == nullptr)
        return rows;

    const auto list = processor.hidManager->getConnectionList();

    for (auto* status : *list)
    {
        const auto flags = DeviceComponent::flagsFor (*status, processor.hidBridge.get());
        rows.emplace_back (status->serialNumber, flags.isAvailable, flags.isConnected);
    }

    return rows;
}

void MainMenu::showDeviceSelector (bool asTheQuestion)
{
    if (processor.hidManager == nullptr)
        return;

    questionAwaited = false;
    stopTimer();

    if (deviceSelectorMenu != nullptr)
    {
        // An open selector gives way to the new one; any other menu is the user's and is never closed here.
        selectorWindows.closeAll();

        deviceSelectorMenu->clear();
    }
    else
    {
        deviceSelectorMenu = std::make_unique<juce::PopupMenu>();
        deviceSelectorMenu->setLookAndFeel (&popupLookAndFeel);
    }

    deviceRows.removeIf ([] (const auto& row) { return row == nullptr; });
    shownRows = listedRows();
    int index = 0;

    for (const auto& [serialNumber, isAvailable, isConnected] : shownRows)
    {
        // Item ids are positions, never serial numbers: a serial of 0 would be the id JUCE forbids, and serials
        // beyond an int would not survive the conversion.
        auto row = std::make_unique<DeviceComponent> (this, serialNumber, isAvailable, isConnected, &popupLookAndFeel);
        deviceRows.add (row.get());
        deviceSelectorMenu->addCustomItem (++index, std::move (row));
    }

    popupLookAndFeel.itemCount = countItems (*deviceSelectorMenu);

    if (index == 0)
        return;

    selectorPutsTheQuestion = asTheQuestion;
    shownQuestionUnits = processor.hardwareLink.deviceQuestionUnits();
    selectorChoiceMade = false;
    const auto number = ++selectorsShown;

    juce::Component::SafePointer<MainMenu> safe (this);
    selectorWindows.show (*deviceSelectorMenu, deviceSelectorOptions(),
                                       [safe, number] (int)
                                       {
                                           if (safe != nullptr && number == safe->selectorsShown)
                                               safe->deviceSelectorClosed();
                                       });
}

void MainMenu::deviceSelectorClosed()
{
    popupLookAndFeel.itemCount = 0;
    shownRows.clear();

    // JUCE closes a menu by itself when no window of the process has the keyboard: the user made no choice and may not
    // have seen it. JUCE may not have heard yet that the process left the front, so the window system is asked. A host
    // closing another editor may have closed every menu of the process: no answer either.
    const auto closedByTheUser = selectorChoiceMade
                                 || (processWindowHasTheKeyboard() && ! OwnPopupMenus::wasClosedFromOutside());

    if (std::exchange (selectorPutsTheQuestion, false))
    {
        if (closedByTheUser)
            processor.hardwareLink.deviceQuestionAnswered (shownQuestionUnits);
        else
            awaitTheQuestion();
    }

    selectorChoiceMade = false;

    if (onPopupMenuClosed != nullptr)
        onPopupMenuClosed();
}

void MainMenu::followConnectionList()
{
    // a selector the user picked in is closing
    if (selectorChoiceMade || ! deviceSelectorIsShowing())
        return;

    // the question's selector goes once the question has no premise left
    if (selectorPutsTheQuestion && ! processor.hardwareLink.deviceQuestionPremiseHolds())
    {
        selectorPutsTheQuestion = false;
        selectorWindows.closeAll();
        return;
    }

    if (listedRows() != shownRows)
        showDeviceSelector (selectorPutsTheQuestion);
}

void MainMenu::deviceQuestionArose()
{
    // an open selector puts the new question with the list as it is now
    if (deviceSelectorIsShowing())
    {
        selectorPutsTheQuestion = true;
        followConnectionList();
        return;
    }

    awaitTheQuestion();
}

void MainMenu::awaitTheQuestion()
{
    if (! processor.hardwareLink.deviceQuestionStands())
        return;

    questionAwaited = true;
    pointerWasOverWindow.reset();
    startTimer (awaitedSelectorCheckMs);
}

void MainMenu::timerCallback()
{
    // a unit connected meanwhile, the wish for one gone or other candidates: the question is void
    if (! questionAwaited || ! processor.hardwareLink.deviceQuestionStands())
    {
        questionAwaited = false;
        stopTimer();
        return;
    }

    if (userIsBusy() || ! userCanSeeTheSelector())
        return;

    showDeviceSelector (true);
}

bool MainMenu::deviceSelectorIsShowing() const
{
    for (auto& row : deviceRows)
        if (row != nullptr && row->isShowing())
            return true;

    return false;
}

bool MainMenu::userCanSeeTheSelector()
{
    auto* window = getTopLevelComponent();

    if (! isShowing() || window == nullptr || window->getPeer() == nullptr)
        return false;

    auto* underPointer = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    const auto pointerOver = underPointer != nullptr && (underPointer == window || window->isParentOf (underPointer));
    const auto pointerCame = pointerWasOverWindow.has_value() && ! *pointerWasOverWindow && pointerOver;
    pointerWasOverWindow = pointerOver;

    if (processWindowHasTheKeyboard())
        return true;

    if (! pointerCame)
        return false;

    // The user looks at the window: it takes the keyboard, without which JUCE would close the menu at once.
    window->getPeer()->grabFocus();
    return processWindowHasTheKeyboard();
}

bool MainMenu::userIsBusy()
{
    // A menu or question box open (modal), a button held down (a drag), or a value being typed into.
    return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0
        || juce::Desktop::getInstance().getNumDraggingMouseSources() > 0
        || dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr;
}

juce::PopupMenu::Options MainMenu::deviceSelectorOptions()
{
    auto& usb = getToolbarButton (usbButtonIndex);
    const auto options = juce::PopupMenu::Options().withStandardItemHeight (37).withTargetComponent (&usb);
    auto* editor = dynamic_cast<SolvaneAudioProcessorEditor*> (getParentComponent());

    if (editor == nullptr)
        return options.withParentComponent (getParentComponent());

    // In the editor the selector opens in the main view: it is drawn at the editor's scale, and the editor hears the
    // pointer leave the window through it. The view starts below this bar, where a menu placed under the button
    // itself would find no room and go to the view's far corner, so the button's column at the view's top edge
    // stands for the button.
    auto& view = editor->getMainView();
    const auto button = usb.getScreenBounds();
    return options.withParentComponent (&view)
        .withTargetScreenArea ({ button.getX(), view.getScreenPosition().y, button.getWidth(), 1 });
}

void MainMenu::releaseBridge()
{
    if (processor.hidBridge != nullptr)
        processor.hardwareLink.dropBridge();
}

void MainMenu::connectToDevice (juce::int64 serialNumber)
{
    // A unit taken elsewhere or gone since the selector was drawn cannot be had: the selector shows the list as it
    // is now, and the question stands.
    const auto rows = listedRows();
    const auto pickable = std::any_of (rows.begin(), rows.end(), [serialNumber] (const RowState& row)
    {
        return std::get<0> (row) == serialNumber && std::get<1> (row);
    });

    if (! pickable)
    {
        if (deviceSelectorIsShowing())
            showDeviceSelector (selectorPutsTheQuestion);

        return;
    }

    selectorChoiceMade = true;
    paramsManager.setNonAutomatableParamValue (nullptr, ParamData::shouldBeConnected, true);
    paramsManager.setNonAutomatableParamValue (nullptr, ParamData::connectedDevSn, juce::var (serialNumber));

    if ((bool) paramsManager.getNonAutomatableParamValue (ParamData::isConnected))
    {
        releaseBridge();
        processor.startTimer (SolvaneHardwareLink::connectionRetryMs);
    }

    processor.timerCallback();

    if (deviceSelectorMenu != nullptr)
    {
        selectorWindows.closeAll();
        deviceSelectorMenu->clear();
    }
}

void MainMenu::disconnectFromDevice()
{
    selectorChoiceMade = true;
    paramsManager.setNonAutomatableParamValue (nullptr, ParamData::shouldBeConnected, false);
    releaseBridge();
    processor.startTimer (SolvaneHardwareLink::connectionRetryMs);
    selectorWindows.closeAll();

    if (deviceSelectorMenu != nullptr)
        deviceSelectorMenu->clear();
}

void MainMenu::connectionListChanged()
{
    if (processor.hidManager == nullptr)
        return;

    getUsbButton().setDevicesPresent (! processor.hidManager->getConnectionList()->isEmpty());
    followConnectionList();
}

//==============================================================================
void MainMenu::paramValueChanged (int id, float value)
{
    if (id == ParamData::snapshotParamId)
        setSnapNo ((int) value);
}

void MainMenu::nonAutomatableParamValueChanged (int id, juce::var value)
{
    switch (id)
    {
        case ParamData::isConnected:
            getUsbButton().setConnected ((bool) value);
            followConnectionList();
            break;

        case ParamData::shouldBeConnected:
            followConnectionList();
            break;

        case ParamData::hardwareAB:
        {
            const auto memory = (int) paramsManager.getNonAutomatableParamValue (ParamData::hardwareAB);
            hardwareAButton.setToggleState (memory == 0, juce::dontSendNotification);
            hardwareBButton.setToggleState (memory == 1, juce::dontSendNotification);
            break;
        }

        case ParamData::canUndo:  getToolbarButton (undoButtonIndex).setEnabled ((bool) value); break;
        case ParamData::canRedo:  getToolbarButton (redoButtonIndex).setEnabled ((bool) value); break;
        case ParamData::canPaste: getToolbarButton (pasteButtonIndex).setEnabled ((bool) value); break;
        case ParamData::analyserOnOff: analyserButton.setToggleState ((bool) value, juce::dontSendNotification); break;
        case ParamData::auditingOption: auditionButton.setToggleState ((bool) value, juce::dontSendNotification); break;

        case ParamData::analyserSettingsWindowOpen:
            openFftSettingsWindow ((bool) value);
            analyserSettingsButton.setToggleState ((bool) value, juce::dontSendNotification);
            break;

        default:
            break;
    }
}

//==============================================================================
void MainMenu::lookAndFeelChanged()
{
    TdMainMenu::lookAndFeelChanged();

    const MainMenuColours colours;

    for (MenuBarButton* b : { (MenuBarButton*) &auditionButton, (MenuBarButton*) &analyserButton,
                              (MenuBarButton*) &analyserSettingsButton })
        b->MenuBarButton::setColours (colours);
}

void MainMenu::resized()
{
    TdMainMenu::resized();

    const auto W = getWidth();
    const auto H = getHeight();
    const auto Hf = (float) H;
    auto& usb = getToolbarButton (usbButtonIndex);
    const auto xA = dynamic_cast<MenuBarUsbButton*> (&usb) != nullptr ? usb.getX() - (roundHalfEven (0.8f * Hf) + 2 * H) : W;

    hardwareAButton.setBounds (xA, 0, H, H);
    hardwareBButton.setBounds (hardwareAButton.getRight(), 0, H, H);
    hardwareAButton.setContentHeight (0.6f * Hf);
    hardwareBButton.setContentHeight (0.6f * Hf);

    const auto r = getToolbarButton (resetButtonIndex).getRight();
    const auto mid = r + (xA - r) / 2;
    const auto w13 = roundHalfEven (1.3f * Hf);

    analyserSettingsButton.setBounds (mid, 0, roundHalfEven (0.8f * Hf), H);
    analyserSettingsButton.setContentHeight (0.7f * Hf);
    analyserButton.setBounds (mid - w13, 0, w13, H);
    analyserButton.setContentHeight (0.65f * Hf);
    auditionButton.setBounds (mid - w13 - (roundHalfEven (1.6f * Hf) + roundHalfEven (0.6f * Hf)), 0, H, H);
    auditionButton.setContentHeight (0.8f * Hf);
}
