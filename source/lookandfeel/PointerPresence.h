#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Where the pointer is, for views that must learn late that it has gone. While a popup menu is open it holds the
    mouse: the framework drops the exits of everything behind it, and a view may set an exit aside itself. When the
    menu closes, such a view asks here whether the pointer is still over it.

    Message thread. */
namespace PointerPresence
{
/** True when c is in a window and the pointer, where the system last reported it, is over no part of c (outside
    its window, or over another window in front). False for a component in no window: there is no pointer to ask
    about, so a hover stays as it is. */
bool hasLeft (const juce::Component& c);

/** True when c is in a window and, at screenPosition, another window of the process lies in front of it (one
    that overlaps it, such as a settings window): the pointer there is over that window, though within c's bounds. */
bool anotherWindowIsAt (const juce::Component& c, juce::Point<float> screenPosition);
} // namespace PointerPresence
