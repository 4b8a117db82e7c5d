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
