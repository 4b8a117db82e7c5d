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
    The callbacks of menus closed then hear so from wasClosedFromOutside().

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

    /** A plug-in window of the process closes: every owner's menu closed already whose callback is still to come was
        closed by that, not by its user. */
    static void aPluginWindowCloses();

    /** In the callback of a menu shown here: the menu was closed by a plug-in window closing, not by its user. */
    static bool wasClosedFromOutside() noexcept;

private:
    struct Shown
    {
        juce::Component::SafePointer<juce::Component> window;
        bool closedFromOutside = false;
    };

    // Kept until JUCE deletes the window, after its callback: closed ones too, which may still hear they were
    // closed from outside.
    std::vector<std::shared_ptr<Shown>> windows;

    JUCE_DECLARE_NON_COPYABLE (OwnPopupMenus)
};
