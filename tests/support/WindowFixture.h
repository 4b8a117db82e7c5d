#pragma once

#include "MessageFixture.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace solvanor::test
{
/** Makes a bare X server (Xvfb, with no window manager) able to take JUCE windows: JUCE 7 looks some window-manager
    atoms up without creating them, gets None on a server where no window manager made them, and its first window
    then dies with a BadAtom error. This creates those atoms and keeps one connection open for the life of the
    process, so the server does not reset and forget them. Returns whether a display is there. Any thread, once. */
bool prepareDisplayForWindows();

/** The user clicks into the window of `root` (a component on the desktop that wants the keyboard focus, as the
    editor does): the window system gives that window the keyboard. Waits until the window is mapped and has it,
    the process is in front (JUCE keeps a popup menu open only then), and JUCE has handled the window's focus-in,
    which hands the keyboard focus to the root: a focus-in that comes later would take the keyboard from whatever
    field had it by then. Call it before anything in the window has taken the keyboard focus. Returns whether all of
    it came within timeoutMs. Message thread. */
bool giveTheKeyboardTo (juce::Component& root, int timeoutMs = 30000);

/** JUCE reads its X connection only when the socket has data, so an event Xlib already queued behind a reply (a focus
    change, say) waits until the next one comes. This sends one: an event on a JUCE peer's window (its native
    handle). Any thread. */
void wakeJuceFor (void* window);

/** Gives the X keyboard focus to a window (a JUCE peer's native handle), as a window manager does when the user
    clicks it, and makes JUCE hear of it at once. Any thread. */
void giveTheKeyboardToWindow (void* window);

/** Sends a window (a JUCE peer's native handle) a configure notice, as a window manager sends one after it moved the
    window's frame: JUCE reads the window's geometry back from the server on it. Any thread. */
void sendConfigureNotice (void* window);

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
