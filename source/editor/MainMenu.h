#pragma once

#include "TdMainMenu.h"
#include "Td_ComponentWithHint.h"
#include "analyser/SveFftSettingsWindow.h"
#include "hardware/SolvaneHidManager.h"
#include "lookandfeel/OwnPopupMenus.h"
#include "lookandfeel/TDPopupMenu_LAF.h"
#include "processor/DeviceQuestion.h"
#include "params/TdParamsManager.h"

#include <memory>
#include <optional>
#include <tuple>
#include <vector>

class DeviceComponent;
class SolvanePluginInstance;
class SolvaneParamsManager;

/** The product's menu bar across the top of the editor. It gives the toolbar its commands (undo, redo, copy,
    paste or paste to all with Alt, reset), the stepper its snapshot gesture, and adds the hardware memory
    buttons "A" and "B" and toggles for the analyser, its settings window and filter audition. It opens the main
    popup menu (options, meters, analyser, editor size, preset files with Shift, version), the device selector and
    the analyser settings window, and keeps every control in step with the parameters it stands for.

    It acts on the rest of the program only by writing parameters and sending commands through the processor's
    queue. The device selector also releases the processor's
    bridge and nudges its connection timer, and follows the connection list while it is open: a unit taken elsewhere
    shows as taken, a unit gone goes, this instance's own unit offers DISCONNECT; a pick of a unit that is no longer
    free is refused.

    The device question is the instance's (SolvaneHardwareLink), which tells this bar as it arises; the bar shows it
    while it stands, when the user can
    see it and is not busy (a menu or question box open, a button held down, a value being typed), so that it never
    closes what the user opened, takes the keys of a field or stops a drag. The user can see it while a window of the
    process has the keyboard, or once the pointer comes onto the editor's window (which then takes the keyboard:
    JUCE closes a menu at once while no window of the process has it). A close the user did not make (the process
    left the front) leaves the question standing; the user's close answers it.

    Message thread. */
class MainMenu : public TdMainMenu,
                 public TdParamsManager::AutomatableParamListener,
                 public TdParamsManager::NonAutomatableParamListener,
                 public SolvaneHidManager::ConnectionListListener,
                 private DeviceQuestion::Listener,
                 private juce::Timer
{
public:
    MainMenu (SolvaneParamsManager& paramsManager, SolvanePluginInstance& processor,
              FrameClock& clock = FrameClock::getDefault());

    /** Clears "ANALYSER SETTINGS WINDOW OPEN" first, closes the settings window and every popup menu it opened,
        and leaves the model, the command queue and the connection manager. */
    ~MainMenu() override;

    /** Closes the analyser settings window if one is open, then opens a new one when asked to. */
    void openFftSettingsWindow (bool open);

    /** Connects this instance to the unit with this serial number, or releases its unit: the device selector's
        buttons. Both close the selector. */
    void connectToDevice (juce::int64 serialNumber);
    void disconnectFromDevice();

    /** Called once the main popup menu (after its choice is carried out) or the device selector has closed: while
        it was open it held the mouse, and the pointer may have left the window unheard. */
    std::function<void()> onPopupMenuClosed;

    /** Closes the menus this bar opened (the main menu, the device selector); another editor's stay open. */
    void closeMenus();

    void openMenu() override;
    void menuClosed (int result) override;
    void openDeviceSelector() override;

    void lookAndFeelChanged() override;
    void resized() override;

    void paramValueChanged (int id, float value) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;
    void connectionListChanged() override;

    //==============================================================================
    // What tests and the probe look at.
    MenuBarTextButton& getHardwareAButton() noexcept { return hardwareAButton; }
    MenuBarTextButton& getHardwareBButton() noexcept { return hardwareBButton; }
    MenuBarShapeButton& getAuditionButton() noexcept { return auditionButton; }
    MenuBarShapeButton& getAnalyserButton() noexcept { return analyserButton; }
    MenuBarShapeButton& getAnalyserSettingsButton() noexcept { return analyserSettingsButton; }
    MenuBarUsbButton& getUsbButton() const { return static_cast<MenuBarUsbButton&> (getToolbarButton (usbButtonIndex)); }
    TDPopupMenu_LAF& getPopupLookAndFeel() noexcept { return popupLookAndFeel; }
    const juce::PopupMenu* getPopupMenu() const noexcept { return popupMenu.get(); }
    const juce::PopupMenu* getDeviceSelectorMenu() const noexcept { return deviceSelectorMenu.get(); }
    SveFftSettingsWindow* getFftSettingsWindow() const noexcept { return fftSettingsWindow.getComponent(); }

    /** The number of items of a menu that are not separators (section headers and sub-menus count). */
    static int countItems (const juce::PopupMenu& menu);

private:
    void send (const juce::Identifier& command);
    void selectHardwareMemory (int memory);
    void setNonAutomatable (int id, const juce::var& value);
    void closePopupMenu (std::unique_ptr<juce::PopupMenu>& menu, OwnPopupMenus& windows);
    void releaseBridge();

    /** The question arose: an open selector puts it at once, else it waits until the user is no longer busy. */
    void deviceQuestionArose() override;
    void awaitTheQuestion();
    void showDeviceSelector (bool asTheQuestion);
    void deviceSelectorClosed();
    void followConnectionList();
    bool deviceSelectorIsShowing() const;
    static bool userIsBusy();
    bool userCanSeeTheSelector();
    void timerCallback() override;

    /** A row of the selector as it shows: serial number, whether this instance may act on it, whether it is open. */
    using RowState = std::tuple<juce::int64, bool, bool>;
    std::vector<RowState> listedRows() const;

    /** Where the device selector opens: in the editor's main view when this bar sits in an editor, else in this
        bar's parent (on the desktop when it has none), under the USB button. */
    juce::PopupMenu::Options deviceSelectorOptions();

    TDPopupMenu_LAF popupLookAndFeel;
    SolvaneParamsManager& paramsManager;
    SolvanePluginInstance& processor;
    MenuBarTextButton hardwareAButton;
    MenuBarTextButton hardwareBButton;
    Td_ComponentWithHint<MenuBarShapeButton> auditionButton;
    Td_ComponentWithHint<MenuBarShapeButton> analyserButton;
    Td_ComponentWithHint<MenuBarShapeButton> analyserSettingsButton;
    std::unique_ptr<juce::PopupMenu> popupMenu;
    std::unique_ptr<juce::PopupMenu> deviceSelectorMenu;
    juce::Component::SafePointer<SveFftSettingsWindow> fftSettingsWindow;   // the window deletes itself on closing

    // The windows of this bar's menus: it closes its own, never another editor's.
    OwnPopupMenus mainMenuWindows;
    OwnPopupMenus selectorWindows;

    // The selector's rows, which a closing menu window may keep a little longer than this bar lives: their buttons
    // let go of popupLookAndFeel before it goes.
    juce::Array<juce::Component::SafePointer<DeviceComponent>> deviceRows;

    // The instance's question waits for the user to be free and able to see it; the timer looks for that moment.
    bool questionAwaited = false;

    // Whether the pointer was over this bar's window when the timer last looked; unset until it first looks.
    std::optional<bool> pointerWasOverWindow;

    // The selector on show: its rows, whether it puts the instance's question, whether the user picked a row, and
    // its number (a closing selector replaced by a newer one says nothing).
    std::vector<RowState> shownRows;
    bool selectorPutsTheQuestion = false;
    bool selectorChoiceMade = false;
    int selectorsShown = 0;

    // The units the selector on show asks about, which its user's close answers.
    std::optional<std::vector<juce::int64>> shownQuestionUnits;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainMenu)
};
