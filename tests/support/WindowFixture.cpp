#include "WindowFixture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace solvanor::test
{
namespace
{
/** The connection that stays open until the process ends, so the server keeps the atoms (held in a static, where
    the leak checker sees it). */
::Display* keptDisplay()
{
    static ::Display* display = XOpenDisplay (nullptr);
    return display;
}
/** Sends the window's own client (JUCE's connection) an event it ignores. Events the client library reads ahead
    while JUCE waits for a reply (the window's focus-in, read while JUCE asks whether the window has the focus) stay
    in that library's queue, where JUCE's event loop looks only when more arrive on the connection: they would be
    handled at some later, random point. This makes more arrive, so they are handled now. */
void wakeTheClientOf (void* window)
{
    auto* display = keptDisplay();

    if (display == nullptr || window == nullptr)
        return;

    static const ::Atom wake = XInternAtom (display, "SOLVANOR_TEST_WAKE", False);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = (::Window) (juce::pointer_sized_uint) window;
    event.xclient.message_type = wake;
    event.xclient.format = 32;
    XSendEvent (display, event.xclient.window, False, NoEventMask, &event);
    XFlush (display);
}
} // namespace

bool prepareDisplayForWindows()
{
    static const bool available = []
    {
        auto* display = keptDisplay();

        if (display == nullptr)
            return false;

        const char* names[] = { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                                "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                                "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                                "_NET_WM_STATE_FULLSCREEN", "_MOTIF_WM_HINTS", "_NET_WM_ALLOWED_ACTIONS" };

        for (const auto* name : names)
            XInternAtom (display, name, False);

        XSync (display, False);
        return true;
    }();

    return available;
}

bool giveTheKeyboardTo (juce::Component& root, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    for (;;)
    {
        auto* peer = root.getPeer();

        if (peer != nullptr && root.isShowing())
        {
            // (a window not mapped yet refuses the keyboard: asked again until it takes it)
            if (! peer->isFocused())
                peer->grabFocus();

            wakeTheClientOf (peer->getNativeHandle());
        }

        // the focus-in hands the focus to the root
        if (pumpUntil ([&root] { return root.hasKeyboardFocus (true); }, 250) && peer != nullptr && peer->isFocused()
            && juce::Process::isForegroundProcess())
        {
            wakeTheClientOf (peer->getNativeHandle());
            return true;
        }

        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;
    }
}

void wakeJuceFor (void* window)
{
    wakeTheClientOf (window);
}

void giveTheKeyboardToWindow (void* window)
{
    if (auto* display = keptDisplay(); display != nullptr && window != nullptr)
    {
        XSetInputFocus (display, (::Window) window, RevertToParent, CurrentTime);
        XSync (display, False);
        wakeTheClientOf (window);
    }
}

void sendConfigureNotice (void* window)
{
    if (auto* display = keptDisplay(); display != nullptr && window != nullptr)
    {
        XEvent event {};
        event.xconfigure.type = ConfigureNotify;
        event.xconfigure.event = (::Window) window;
        event.xconfigure.window = (::Window) window;
        XSendEvent (display, (::Window) window, False, StructureNotifyMask, &event);
        XSync (display, False);
    }
}

void giveTheKeyboardToNoWindow (void* windowToWake)
{
    if (auto* display = keptDisplay())
    {
        XSetInputFocus (display, None, RevertToNone, CurrentTime);
        XSync (display, False);
        wakeTheClientOf (windowToWake);
    }
}
} // namespace solvanor::test
