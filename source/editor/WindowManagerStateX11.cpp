// JUCE's X11 declarations (its display connection and the X functions it loads), for this file alone.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "editor/WindowManagerState.h"

#include <algorithm>

EditorSizeRule::WindowState WindowManagerState::of (juce::ComponentPeer& window)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (display == nullptr)
        return {};

    using juce::XWindowSystemUtilities::Atoms;
    juce::XWindowSystemUtilities::ScopedXLock lock;

    // Atoms no client has named yet (no window manager on the display) mark no window.
    const auto state = Atoms::getIfExists (display, "_NET_WM_STATE");
    if (state == None)
        return {};

    const auto across = Atoms::getIfExists (display, "_NET_WM_STATE_MAXIMIZED_HORZ");
    const auto down = Atoms::getIfExists (display, "_NET_WM_STATE_MAXIMIZED_VERT");
    const auto fullscreen = Atoms::getIfExists (display, "_NET_WM_STATE_FULLSCREEN");

    juce::XWindowSystemUtilities::GetXProperty property (display, (::Window) (juce::pointer_sized_uint) window.getNativeHandle(),
                                                         state, 0, 64, false, XA_ATOM);

    if (! property.success || property.actualType != XA_ATOM || property.actualFormat != 32 || property.data == nullptr)
        return {};

    // Xlib hands 32-bit items over as longs.
    const auto* atoms = reinterpret_cast<const long*> (property.data);
    const auto* end = atoms + property.numItems;
    const auto marked = [&] (Atom a) { return a != None && std::find (atoms, end, (long) a) != end; };

    return { marked (across), marked (down), marked (fullscreen) };
}

WindowManagerStateWatch::WindowManagerStateWatch (std::function<void()> changed) : onChange (std::move (changed))
{
}

WindowManagerStateWatch::~WindowManagerStateWatch()
{
    if (display == nullptr)
        return;

    juce::LinuxEventLoop::unregisterFdCallback (fd);
    juce::X11Symbols::getInstance()->xCloseDisplay (static_cast<::Display*> (display));
}

void WindowManagerStateWatch::watch (juce::ComponentPeer* window)
{
    const auto handle = window != nullptr ? (unsigned long) (juce::pointer_sized_uint) window->getNativeHandle() : 0ul;

    if (handle == watched)
        return;

    watched = handle;

    if (handle == 0 || juce::XWindowSystem::getInstanceWithoutCreating() == nullptr)
        return;

    auto* x = juce::X11Symbols::getInstance();

    if (display == nullptr)
    {
        // A connection of its own: JUCE's reads the window's events and hands on only what moved or resized it.
        auto* own = x->xOpenDisplay (nullptr);

        if (own == nullptr)
            return;

        display = own;
        fd = x->xConnectionNumber (own);
        stateAtom = (unsigned long) x->xInternAtom (own, "_NET_WM_STATE", False);
        juce::LinuxEventLoop::registerFdCallback (fd, [this] (int) { readEvents(); });
    }

    // Each client chooses its own events on a window: this leaves JUCE's as they are. A window listened to before
    // keeps sending until it is gone; its notices are passed over.
    x->xSelectInput (static_cast<::Display*> (display), (::Window) handle, PropertyChangeMask);
    x->xFlush (static_cast<::Display*> (display));
}

void WindowManagerStateWatch::readEvents()
{
    auto* x = juce::X11Symbols::getInstance();
    auto* d = static_cast<::Display*> (display);
    auto changed = false;

    while (x->xPending (d) > 0)
    {
        XEvent event;
        x->xNextEvent (d, &event);

        if (event.type == PropertyNotify && event.xproperty.window == (::Window) watched
            && event.xproperty.atom == (Atom) stateAtom)
            changed = true;
    }

    // Once for all the notices read together: what counts is the state now, read when the editor asks.
    if (changed && onChange)
        onChange();
}
