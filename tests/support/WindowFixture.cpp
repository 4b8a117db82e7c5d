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

namespace
{
void wake (::Display* display, void* window)
{
    if (window == nullptr)
        return;

    const auto atom = XInternAtom (display, "SOLVANOR_TEST_WAKE", False);
    const unsigned char value = 1;
    XChangeProperty (display, (::Window) window, atom, XA_CARDINAL, 8, PropModeReplace, &value, 1);
}
} // namespace

void wakeJuceFor (void* window)
{
    if (auto* display = keptDisplay())
    {
        wake (display, window);
        XSync (display, False);
    }
}

void giveTheKeyboardTo (void* window)
{
    if (auto* display = keptDisplay(); display != nullptr && window != nullptr)
    {
        XSetInputFocus (display, (::Window) window, RevertToParent, CurrentTime);
        wake (display, window);
        XSync (display, False);
    }
}

void giveTheKeyboardToNoWindow (void* windowToWake)
{
    if (auto* display = keptDisplay())
    {
        XSetInputFocus (display, None, RevertToNone, CurrentTime);
        wake (display, windowToWake);
        XSync (display, False);
    }
}
} // namespace solvanor::test
