#pragma once

#include "DeviceSelector.h"
#include "TdMainMenu.h"
#include "Td_ComponentWithHint.h"
#include "analyser/SveFftSettingsWindow.h"
#include "hardware/SolvaneHidManager.h"
#include "lookandfeel/OwnPopupMenus.h"
#include "lookandfeel/TDPopupMenu_LAF.h"
#include "params/TdParamsManager.h"

#include <memory>

class SolvanePluginInstance;
class SolvaneParamsManager;

/** The product's menu bar across the top of the editor. It gives the toolbar its commands (undo, redo, copy,
    paste or paste to all with Alt, reset), the stepper its snapshot gesture, and adds the hardware memory
    buttons "A" and "B" and toggles for the analyser, its settings window and filter audition. It opens the main
    popup menu (options, meters, analyser, editor size, preset files with Shift, version), the device selector and
    the analyser settings window, and keeps every control in step with the parameters it stands for.

    It acts on the rest of the program only by writing parameters and sending commands through the processor's
    queue. The device selector under the USB button, and the device question it puts, are a DeviceSelector of their
    own, which connects and disconnects through the instance's hardware link; the bar tells it when the connection
    list or the instance's connection changes.

    Message thread. */
class MainMenu : public TdMainMenu,
                 public TdParamsManager::AutomatableParamListener,
                 public TdParamsManager::NonAutomatableParamListener,
                 public SolvaneHidManager::ConnectionListListener
{
public:
    MainMenu (SolvaneParamsManager& paramsManager, SolvanePluginInstance& processor,
              FrameClock& clock = FrameClock::getDefault());

    /** Clears "ANALYSER SETTINGS WINDOW OPEN" first, closes the settings window and every popup menu it opened,
        and leaves the model, the command queue and the connection manager. */
    ~MainMenu() override;

    /** Closes the analyser settings window if one is open, then opens a new one when asked to. */
    void openFftSettingsWindow (bool open);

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
    DeviceSelector& getDeviceSelector() noexcept { return deviceSelector; }
    const juce::PopupMenu* getDeviceSelectorMenu() const noexcept { return deviceSelector.getMenu(); }
    SveFftSettingsWindow* getFftSettingsWindow() const noexcept { return fftSettingsWindow.getComponent(); }

    /** The number of items of a menu that are not separators (section headers and sub-menus count). */
    static int countItems (const juce::PopupMenu& menu);

private:
    void send (const juce::Identifier& command);
    void selectHardwareMemory (int memory);
    void setNonAutomatable (int id, const juce::var& value);

    TDPopupMenu_LAF popupLookAndFeel;
    SolvaneParamsManager& paramsManager;
    SolvanePluginInstance& processor;
    MenuBarTextButton hardwareAButton;
    MenuBarTextButton hardwareBButton;
    Td_ComponentWithHint<MenuBarShapeButton> auditionButton;
    Td_ComponentWithHint<MenuBarShapeButton> analyserButton;
    Td_ComponentWithHint<MenuBarShapeButton> analyserSettingsButton;
    std::unique_ptr<juce::PopupMenu> popupMenu;
    juce::Component::SafePointer<SveFftSettingsWindow> fftSettingsWindow;   // the window deletes itself on closing

    // The windows of this bar's main menu: it closes its own, never another editor's.
    OwnPopupMenus mainMenuWindows;

    // After popupLookAndFeel, which its rows use.
    DeviceSelector deviceSelector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainMenu)
};
