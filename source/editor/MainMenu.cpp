/*
 * Builds the editor's menu bar on top of TdMainMenu: toolbar buttons send commands to the
 * processor, the A/B buttons and three shape toggles write non-automatable parameters, and a popup
 * menu built afresh on each open maps the chosen item id back to a parameter write or a command.
 * The constructor registers the bar as a listener on the snapshot parameter and on a set of
 * non-automatable ids, most called back at once so the buttons start in step, and the destructor
 * removes each. It also owns the analyser settings window, which follows the window-open
 * parameter, and follows the HID connection list to update the USB button and device selector.
 */
#include "MainMenu.h"

#include "MenuBarGlyphs.h"
#include "analyser/SveFftSettingsWindow.h"
#include "params/CommandIds.h"
#include "params/ParamData.h"
#include "params/SolvaneParamsManager.h"
#include "processor/SolvanePluginInstance.h"

#include <algorithm>
#include <utility>

namespace
{
// std::nearbyint in the default rounding mode sends halves to even: 1.3 × 25 = 32.5 becomes 32.
int roundHalfEven (float v) noexcept
{
    return (int) std::nearbyint (v);
}

// Popup menu item ids.
enum MenuItemId
{
    // The popup returns one of these ids for a chosen item, or 0 when dismissed, which menuClosed
    // ignores.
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

// Commands with identifiers of their own, sent for the preset file items that appear only when
// Shift is held as the menu opens.
const juce::Identifier savePresetCommand { "Save hidden preset" };
const juce::Identifier loadPresetCommand { "Load hidden preset" };

// JUCE hands a menu's result on a turn after the choice, after any input already waiting. An item that sends a
// command sends it when chosen instead, so that input finds it queued and has it carried out first.
class SendWhenChosen final : public juce::PopupMenu::CustomCallback
{
public:
    explicit SendWhenChosen (std::function<void()> sendCommand) : send (std::move (sendCommand)) {}

    // Returning false makes the menu report 0, so menuClosed takes its default branch and the
    // command is not sent a second time.
    bool menuItemTriggered() override
    {
        send();
        return false;   // nothing left for the menu's result
    }

private:
    std::function<void()> send;
};

// The ids the menu follows, each called back at once when registered.
constexpr int followedIds[] = { ParamData::isConnected, ParamData::hardwareAB, ParamData::canUndo, ParamData::canRedo,
                                ParamData::canPaste, ParamData::auditingOption, ParamData::analyserOnOff,
                                ParamData::shouldBeConnected };
} // namespace

MainMenu::MainMenu (SolvaneParamsManager& manager, SolvanePluginInstance& p, FrameClock& clock)
    : TdMainMenu (clock),
      paramsManager (manager),
      processor (p),
      deviceSelector (p.hardwareLink, popupLookAndFeel, getToolbarButton (usbButtonIndex))
{
    // Alt at click time turns Paste into paste-to-all below; the alternative text labels that
    // case.
    if (auto* paste = dynamic_cast<MenuBarTextButton*> (&getToolbarButton (pasteButtonIndex)))
        paste->setAlternativeText ("To all");

    const MainMenuColours colours;

    for (auto [button, text] : { std::pair (&hardwareAButton, "A"), std::pair (&hardwareBButton, "B") })
    {
        button->MenuBarButton::setColours (colours);
        button->setText (text);
        addAndMakeVisible (*button);
    }

    // Wrapping the write in begin and end makes one host gesture per snapshot choice; the cast
    // passes the bar as the automatable listener it registered as.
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
    // A and B go through selectHardwareMemory, which also updates both buttons at once.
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

    // Clicking toggles each button before its onClick runs, so every action reads the new state.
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
            button->onMouseDownFunc = [this] { paramsManager.land(); };

    // callBackNow reports the current snapshot at once, so the bar shows it from the start.
    paramsManager.addParamListener (this, ParamData::snapshotParamId, TdParamsManager::callBackNow);

    for (auto id : followedIds)
        paramsManager.addNonAutomatableParamListener (this, id, TdParamsManager::callBackNow);

    // registerOnly adds the listener without a call back, so building the bar does not open the
    // settings window from a stored value.
    paramsManager.addNonAutomatableParamListener (this, ParamData::analyserSettingsWindowOpen, TdParamsManager::registerOnly);

    deviceSelector.onClosed = [this]
    {
        if (onPopupMenuClosed != nullptr)
            onPopupMenuClosed();
    };

    // Without an HID manager the bar neither follows connection changes nor updates the USB
    // button; connectionListChanged returns early too.
    if (processor.hidManager != nullptr)
        processor.hidManager->connectionListListeners.addIfNotAlreadyThere (this);

    // Both are called once here to set the USB button and the toggle colours before any change
    // arrives.
    connectionListChanged();
    lookAndFeelChanged();
}

MainMenu::~MainMenu()
{
    // The window-open flag is cleared before the window itself is deleted below.
    setNonAutomatable (ParamData::analyserSettingsWindowOpen, false);

    if (auto* window = fftSettingsWindow.getComponent())
        delete window;

    paramsManager.removeParamListener (this, ParamData::snapshotParamId);

    for (auto id : followedIds)
        paramsManager.removeNonAutomatableParamListener (this, id);

    paramsManager.removeNonAutomatableParamListener (this, ParamData::analyserSettingsWindowOpen);

    if (processor.hidManager != nullptr)
        processor.hidManager->connectionListListeners.removeAllInstancesOf (this);

    // popupLookAndFeel is detached from the menu before its windows close and the menu is freed.
    if (popupMenu != nullptr)
    {
        popupMenu->setLookAndFeel (nullptr);
        mainMenuWindows.closeAll();
        popupMenu.reset();
    }
}

void MainMenu::closeMenus()
{
    mainMenuWindows.closeAll();
    deviceSelector.close();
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
    // The handler is called straight after the write, so A and B update at once from the stored
    // value.
    setNonAutomatable (ParamData::hardwareAB, memory);
    nonAutomatableParamValueChanged (ParamData::hardwareAB, memory);
}

//==============================================================================
int MainMenu::countItems (const juce::PopupMenu& menu)
{
    // Separators are skipped, section headers and submenu entries count, and submenus are not
    // entered: the menu counts 13 items without the preset items and 15 with them.
    int count = 0;

    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
        if (! it.getItem().isSeparator)
            ++count;

    return count;
}

void MainMenu::openMenu()
{
    // Scale ticks use exact comparison; menuClosed stores exactly 0.5, 0.75 or 1.0.
    const auto scale = (double) paramsManager.getNonAutomatableParamValue (ParamData::scaleFactor);
    const auto withPresets = juce::ModifierKeys::currentModifiers.isShiftDown();
    const auto intValue = [this] (int id) { return (int) paramsManager.getNonAutomatableParamValue (id); };
    const auto boolValue = [this] (int id) { return (bool) paramsManager.getNonAutomatableParamValue (id); };

    // The previous menu drops the custom look and feel before it is replaced.
    if (popupMenu != nullptr)
        popupMenu->setLookAndFeel (nullptr);

    popupMenu = std::make_unique<juce::PopupMenu>();
    auto& m = *popupMenu;

    juce::Component::SafePointer<MainMenu> self (this);
    juce::PopupMenu::Item recall ("Recall hardware settings");
    recall.itemID = recallHardwareItem;
    // Sent through SendWhenChosen at the moment of choice; the SafePointer makes the callback do
    // nothing once the bar is gone.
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
    // A stored 0 ticks PEAK and any value from 1 up ticks RMS; Peak Hold splits the same way, and
    // Graph scale ticks 6dB from 1 up and 15dB below.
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
    // The label names the action, not the state: it reads Analyser Off while the analyser is on.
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
    // Passing false disables the version line, so it cannot be chosen.
    m.addItem (versionItem, "Plugin version: 1.3.0", false);

    // The look and feel gets this menu's item count; menuClosed sets it back to 0.
    popupLookAndFeel.itemCount = countItems (m);
    m.setLookAndFeel (&popupLookAndFeel);

    juce::Component::SafePointer<MainMenu> safe (this);
    // safe is checked again before onPopupMenuClosed, so a bar deleted while the result is handled
    // is not touched.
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

    // flip reads the stored value and returns its inverse, so choosing an item toggles from
    // whatever the parameter holds.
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
            // dontSendNotification keeps the button's onClick from firing and writing the option a
            // second time.
            auditionButton.setToggleState (on, juce::dontSendNotification);
            break;
        }

        // Acts only while the flag is false; choosing the item with the window already open does
        // nothing.
        case analyserSettingsItem:
            if (! (bool) paramsManager.getNonAutomatableParamValue (ParamData::analyserSettingsWindowOpen))
            {
                setNonAutomatable (ParamData::analyserSettingsWindowOpen, true);
                openFftSettingsWindow (true);
                analyserSettingsButton.setToggleState (true, juce::dontSendNotification);
            }
            break;

        case analyserOnOffItem:
            // Written with no listener as source, unlike setNonAutomatable; the analyser button is
            // not set here but in the analyserOnOff case of nonAutomatableParamValueChanged.
            paramsManager.setNonAutomatableParamValue (nullptr, ParamData::analyserOnOff, flip (ParamData::analyserOnOff));
            break;

        default:
            break;
    }
}

//==============================================================================
void MainMenu::openFftSettingsWindow (bool open)
{
    // The previous window is always deleted first, so opening twice replaces it and closing only
    // deletes; fftSettingsWindow reads null once the window is gone.
    if (auto* window = fftSettingsWindow.getComponent())
        delete window;

    if (! open)
        return;

    juce::Component::SafePointer<MainMenu> safe (this);
    // The close button clears the flag and untoggles the button without a click, and does nothing
    // once the bar is gone.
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

    // Set after the loop so the resolution knob keeps Shift even under AAX.
    content.getResolutionSlider().fineModifier = juce::ModifierKeys::shiftModifier;

    fftSettingsWindow = window;
    window->showCentredOn (processor.getActiveEditor());
}

//==============================================================================
void MainMenu::openDeviceSelector()
{
    deviceSelector.open();
}

void MainMenu::connectionListChanged()
{
    if (processor.hidManager == nullptr)
        return;

    // The USB button shows devices present whenever the connection list is not empty.
    getUsbButton().setDevicesPresent (! processor.hidManager->getConnectionList()->isEmpty());
    deviceSelector.follow();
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
            deviceSelector.follow();
            break;

        case ParamData::shouldBeConnected:
            deviceSelector.follow();
            break;

        case ParamData::hardwareAB:
        {
            // The stored value is read rather than the passed one, and any value other than 0 or 1
            // leaves both buttons off.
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
            // The window opens or closes to match the flag, and the button follows without firing
            // its own onClick.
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

    // The qualified base call applies the bar's colours to the three shape buttons after the base
    // class's own handling.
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
    // If the USB button is a MenuBarUsbButton, A starts 0.8 H plus two button widths left of it,
    // 70 pixels before its x at H = 25; otherwise A and B start at x = W.
    const auto xA = dynamic_cast<MenuBarUsbButton*> (&usb) != nullptr ? usb.getX() - (roundHalfEven (0.8f * Hf) + 2 * H) : W;

    hardwareAButton.setBounds (xA, 0, H, H);
    hardwareBButton.setBounds (hardwareAButton.getRight(), 0, H, H);
    hardwareAButton.setContentHeight (0.6f * Hf);
    hardwareBButton.setContentHeight (0.6f * Hf);

    const auto r = getToolbarButton (resetButtonIndex).getRight();
    // The analyser group centres on the midpoint between Reset's right edge and A: with 300 and
    // 700 that is 500.
    const auto mid = r + (xA - r) / 2;
    const auto w13 = roundHalfEven (1.3f * Hf);

    // At H = 25 and mid = 500: settings at 500 with width 20, analyser at 468 with width 32, and
    // audition at 500 − 32 − 55 = 413.
    analyserSettingsButton.setBounds (mid, 0, roundHalfEven (0.8f * Hf), H);
    analyserSettingsButton.setContentHeight (0.7f * Hf);
    analyserButton.setBounds (mid - w13, 0, w13, H);
    analyserButton.setContentHeight (0.65f * Hf);
    auditionButton.setBounds (mid - w13 - (roundHalfEven (1.6f * Hf) + roundHalfEven (0.6f * Hf)), 0, H, H);
    auditionButton.setContentHeight (0.8f * Hf);
}
