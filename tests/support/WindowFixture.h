#pragma once

#include "MessageFixture.h"

namespace solvanor::test
{
/** Makes a bare X server (Xvfb, with no window manager) able to take JUCE windows: JUCE 7 looks some window-manager
    atoms up without creating them, gets None on a server where no window manager made them, and its first window
    then dies with a BadAtom error. This creates those atoms and keeps one connection open for the life of the
    process, so the server does not reset and forget them. Returns whether a display is there. Any thread, once. */
bool prepareDisplayForWindows();

/** JUCE reads its X connection only when the socket has data, so an event Xlib already queued behind a reply (a focus
    change, say) waits until the next one comes. This sends one: a property change on a JUCE peer's window (its native
    handle). Any thread. */
void wakeJuceFor (void* window);

/** Gives the X keyboard focus to a window (a JUCE peer's native handle), as a window manager does when the user
    clicks it, and makes JUCE hear of it at once. Any thread. */
void giveTheKeyboardTo (void* window);

/** Gives the X keyboard focus to no window, as a click into another program's window does: a window of the process
    that had the keyboard loses it (JUCE then counts the process as no longer in front). windowToWake, a JUCE peer's
    native handle, is made to hear of it at once. Any thread. */
void giveTheKeyboardToNoWindow (void* windowToWake = nullptr);

namespace detail
{
struct DisplayPreparation
{
    DisplayPreparation() { available = prepareDisplayForWindows(); }
    bool available = false;
};
} // namespace detail

/** A MessageFixture for tests that open windows (popup menus, AlertWindow, DocumentWindow, components on the
    desktop): it prepares the display before JUCE starts. Put such tests in an executable made with
    solvanor_add_test(... DISPLAY ...); they fail when there is no display. */
class WindowFixture : private detail::DisplayPreparation,
                      public MessageFixture
{
protected:
    void SetUp() override { ASSERT_TRUE (available) << "this test needs a display (run it under xvfb-run -a)"; }
};
} // namespace solvanor::test
