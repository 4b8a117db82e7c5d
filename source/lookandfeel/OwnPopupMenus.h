#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The popup menus one owner (a menu bar, a button) opened, so that it closes those and no other.
    juce::PopupMenu::dismissAllActiveMenus closes every menu of the process: another plug-in instance's editor's too,
    which then takes the close for its user's.

    A menu's window is the modal component JUCE enters as it shows the menu; it is kept until JUCE deletes it. Closing
    one goes the way Escape goes: the menu and its sub-menus hide at once and the callback follows with no choice, as
    for JUCE's own closing. Every window kept, open or closed, first lets go of its look and feel, which may go
    before the window does.

    Message thread. */
class OwnPopupMenus
{
public:
    OwnPopupMenus() = default;

    /** Closes every menu still open. */
    ~OwnPopupMenus();

    /** Shows the menu as showMenuAsync does and keeps its window. */
    void show (juce::PopupMenu& menu, const juce::PopupMenu::Options& options, std::function<void (int)> callback);

    /** Closes every menu this owner opened that is still open; menus of others stay. */
    void closeAll();

private:
    juce::Array<juce::Component::SafePointer<juce::Component>> windows;

    JUCE_DECLARE_NON_COPYABLE (OwnPopupMenus)
};
