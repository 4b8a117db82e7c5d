#pragma once

#include "editor/EditorSizeRule.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** What the window manager says of a top-level window: maximised (each way) or fullscreen, as it has marked the window
    itself (on X11 its _NET_WM_STATE), read from the display each time, never guessed from the window's bounds. A window
    no window manager has marked, or with no display to ask, is neither.

    Message thread only: it asks the display through JUCE's own connection, under JUCE's lock. */
class WindowManagerState
{
public:
    static EditorSizeRule::WindowState of (juce::ComponentPeer& window);
};

/** Tells when the window manager changes what it says of a top-level window (on X11 a change of its _NET_WM_STATE),
    also when the window's bounds stay as they were: JUCE hears only bounds, and a window restored to the bounds it had
    maximised moves nothing. It listens on a display connection of its own, read by the message loop; with no display
    it hears nothing.

    Message thread only. */
class WindowManagerStateWatch
{
public:
    explicit WindowManagerStateWatch (std::function<void()> changed);
    ~WindowManagerStateWatch();

    /** Listens to this window from now on (nullptr: to none). */
    void watch (juce::ComponentPeer* window);

private:
    void readEvents();

    std::function<void()> onChange;
    void* display = nullptr; // the connection's Display
    int fd = -1;
    unsigned long watched = 0, stateAtom = 0;
};
