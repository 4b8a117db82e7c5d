#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

/** The popup menus one owner (a menu bar, a button) opened, so that it closes those and no other.
    juce::PopupMenu::dismissAllActiveMenus closes every menu of the process: another plug-in instance's editor's too,
    which then takes the close for its user's.

    A menu's window is the modal component JUCE enters as it shows the menu; it is kept until JUCE deletes it. Closing
    one goes the way Escape goes: the menu and its sub-menus hide at once and the callback follows with no choice, as
    for JUCE's own closing. Every window kept, open or closed, first lets go of its look and feel, which may go
    before the window does.

    A plug-in window closing may have closed every menu of the process just before (JUCE's VST3 wrapper calls
    dismissAllActiveMenus as it deletes an editor), which looks to a menu's callback exactly like its user's Escape.
    A menu therefore notes the closes its user made: a key its window received that closed it, or a click in the
    process that closed it. A close it did not receive, by a plug-in window closing, is what the callbacks of menus
    closed then hear from wasClosedFromOutside(); one its user made stays the user's whatever closes in the same turn.

    Message thread. */
class OwnPopupMenus
{
public:
    OwnPopupMenus();

    /** Closes every menu still open. */
    ~OwnPopupMenus();

    /** Shows the menu as showMenuAsync does and keeps its window. */
    void show (juce::PopupMenu& menu, const juce::PopupMenu::Options& options, std::function<void (int)> callback);

    /** Closes every menu this owner opened that is still open; menus of others stay. */
    void closeAll();

    /** A plug-in window of the process closes: every owner's menu closed already whose callback is still to come, and
        that its user did not close, was closed by that. */
    static void aPluginWindowCloses();

    /** In the callback of a menu shown here: the menu was closed by a plug-in window closing, not by its user. */
    static bool wasClosedFromOutside() noexcept;

    /** In the callback of a menu shown here: its user closed it, with a key its window received or a click. */
    static bool wasClosedByItsUser() noexcept;

private:
    struct Shown;
    class ClickWatch;

    /** Closed menus that await their callback and that no one has claimed: the user's click closed them. */
    void claimClosesForTheUser();

    // Kept until JUCE deletes the window, after its callback: closed ones too, which may still hear they were
    // closed from outside.
    std::vector<std::shared_ptr<Shown>> windows;

    // Hears the process's clicks once a menu was shown here (a menu needs the desktop).
    std::unique_ptr<ClickWatch> clickWatch;

    JUCE_DECLARE_NON_COPYABLE (OwnPopupMenus)
};
