#pragma once

#include "editor/EditorSizeRule.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** What the window manager says of a top-level window: maximised (each way) or fullscreen, as it has marked the window
    itself (on X11 its _NET_WM_STATE), read from the display each time, never guessed from the window's bounds. A window
    no window manager has marked, or with no display to ask, is neither.

    Message thread only: it asks the display through JUCE's own connection, under JUCE's lock. */
class WindowManagerState
{
public:
    static EditorSizeRule::WindowState of (juce::ComponentPeer& window);
};
