#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace solvanor::test
{
/** The pixels a window on the display really shows of a component that is on the desktop: every repaint still
    waiting is drawn and has reached the X server, then the window's contents are read back from it. Unlike render(),
    nothing is painted afresh, so pixels that no repaint reached are still there. Opaque ARGB, in the window's
    physical pixels. Empty when the component has no window. Needs a display (WindowFixture). Message thread. */
juce::Image windowPixels (juce::Component& onDesktop);

/** Moves the display's pointer to a point of the screen and lets the windows hear it (enter, move and exit arrive
    through JUCE's own dispatch, as from a user's mouse). Needs a display. Message thread. */
void movePointerTo (juce::Point<int> screenPosition);

/** Every request JUCE has made on its connection has been carried out by the X server, and every event the server
    sent so far (focus, crossings of the display's pointer, exposures of windows opened or closed) has been handed to
    the windows through JUCE's own handling, now rather than when the connection next wakes the loop: what the
    windows hold no longer hangs on how fast the server answered. Needs a display. Message thread. */
void settleDisplay();
} // namespace solvanor::test
