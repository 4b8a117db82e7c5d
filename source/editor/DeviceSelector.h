#pragma once

#include "lookandfeel/OwnPopupMenus.h"
#include "lookandfeel/TDPopupMenu_LAF.h"
#include "processor/SolvaneHardwareLink.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DeviceComponent;

/** The device selector under the menu bar's USB button, and the life of the device question it puts.

    Its rows are the link's reading of the connection list (DeviceQuestion::rowsIn): CONNECT on a unit the user can
    pick, DISCONNECT on this instance's own, nothing on the others. An open selector follows the list; a pick of a unit
    that can no longer be picked is refused by the link and the selector shows the list as it is now.

    The question is the instance's (SolvaneHardwareLink), which tells the selector as it arises. When it is put, and
    what a close of the selector that put it means, is nextStep: the selector only gathers what it reads (the user
    busy, the window on the screen, the keyboard, the pointer coming onto the window, who closed the selector).

    Message thread. */
class DeviceSelector : private DeviceQuestion::Listener,
                       private juce::Timer
{
public:
    /** How the selector that put the question closed. */
    enum class Close
    {
        none,                 ///< it did not close: the selector looks whether to put the question
        usersPick,            ///< the user connected or disconnected a unit in it
        usersKeyOrClick,      ///< its window received the user's key or click that closed it
        aPluginWindowClosed,  ///< a host's wrapper closed every menu as a plug-in window closed
        unheard               ///< JUCE closed it by itself: with no window of the process having the keyboard, or a
                              ///< click on the USB button it closes a moment later
    };

    /** What the selector reads when it looks, and when the selector that put the question closes. */
    struct Look
    {
        bool stands = false;                 ///< the instance's question stands
        Close close = Close::none;
        bool busy = false;                   ///< a menu or question box open, a button held down, a value typed
        bool windowShowing = false;          ///< the bar's window is on the screen
        bool processHasTheKeyboard = false;  ///< a window of the process has the keyboard
        bool pointerCame = false;            ///< the pointer came onto the window since the last look
    };

    enum class Step
    {
        forget,                 ///< nothing to put: stop looking
        answer,                 ///< the user's close answers the question
        wait,                   ///< look again in a moment
        put,                    ///< show the selector with the question now
        takeTheKeyboardAndPut   ///< the window takes the keyboard (without it JUCE closes a menu at once), then put it
    };

    /** Whether the question is put now: never while the user is busy (it would close what the user opened, take the
        keys of a field or stop a drag) nor before the user can see it (a window of the process has the keyboard, or
        the pointer came onto the window). The user's close answers it; a close the user did not make leaves it
        standing, to be put again. */
    static Step nextStep (const Look& look);

    /** The selector opens under this button, whose parent is the menu bar. */
    DeviceSelector (SolvaneHardwareLink& link, TDPopupMenu_LAF& lookAndFeel, juce::Component& usbButton);
    ~DeviceSelector() override;

    /** Opens in this view, drawn at its scale, rather than in the bar's parent (on the desktop when it has none). */
    void openIn (juce::Component* view) noexcept { openingView = view; }

    /** The user's own opening: a question standing is put by it as well. */
    void open();

    /** Closes it, if open. */
    void close();

    /** The connection list or the instance's connection changed: an open selector shows the list as it is now. */
    void follow();

    /** A row's buttons: connect to this unit, or release this instance's own. Both close the selector. */
    void pick (juce::int64 serialNumber);
    void release();

    /** Called once the selector has closed: while it was open it held the mouse, and the pointer may have left the
        window unheard. */
    std::function<void()> onClosed;

    const juce::PopupMenu* getMenu() const noexcept { return menu.get(); }
    bool isShowing() const;

private:
    void deviceQuestionArose() override;
    void timerCallback() override;

    void show (bool asTheQuestion);
    void closed();
    void awaitTheQuestion();
    bool pointerCameOntoTheWindow();
    juce::PopupMenu::Options options() const;
    static bool userIsBusy();

    SolvaneHardwareLink& link;
    TDPopupMenu_LAF& lookAndFeel;
    juce::Component& usbButton;
    juce::Component* openingView = nullptr;

    std::unique_ptr<juce::PopupMenu> menu;
    OwnPopupMenus windows;

    // Its rows, which a closing menu window may keep a little longer than the selector lives: their buttons let go of
    // the look and feel before it goes.
    juce::Array<juce::Component::SafePointer<DeviceComponent>> rowComponents;

    // The question waits for the user to be free and able to see it; the timer looks for that moment.
    bool questionAwaited = false;

    // Whether the pointer was over the window when the selector last looked; unset until it first looks.
    std::optional<bool> pointerWasOverWindow;

    // The selector on show: its rows, whether it puts the question, whether the user picked a row, and its number (a
    // closing selector replaced by a newer one says nothing).
    std::vector<DeviceQuestion::Row> shownRows;
    bool putsTheQuestion = false;
    bool choiceMade = false;
    int shownCount = 0;

    // The units the selector on show asks about, which its user's close answers.
    std::optional<std::vector<juce::int64>> shownQuestionUnits;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DeviceSelector)
    JUCE_DECLARE_NON_COPYABLE (DeviceSelector)
};
