/*
 * X11 helpers for the openbox tests, plus the plug-in entry point that the standalone window
 * calls. Both helpers share one display connection that stays open for the process's life,
 * separate from JUCE's. The round trip sets a fresh icon name and waits for the matching
 * visible-name property notice. The bounds query combines the server's size with a root-relative
 * origin. createPluginFilter seeds each new instance from stateToRestore.
 */
#include "StandaloneUnderOpenbox.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

namespace solvanor::test
{
// An empty block means no state to restore; the openbox fixture's TearDown resets it after each
// test.
juce::MemoryBlock stateToRestore;

namespace
{
/** A connection of the test's own, open for the life of the process. */
::Display* openboxTestDisplay()
{
    // Opened once, on first use, and never closed; it stays null when no display can be opened.
    static ::Display* display = XOpenDisplay (nullptr);
    return display;
}
} // namespace

bool windowManagerRoundTrip (void* window, int capMs)
{
    auto* display = openboxTestDisplay();
    const auto w = (::Window) (juce::pointer_sized_uint) window;
    if (display == nullptr || w == 0)
        return false;

    // Each call asks for a different name, so an older answer such as "Solvanor 1" never matches
    // while "Solvanor 2" is awaited.
    static int count = 0;
    const auto iconName = XInternAtom (display, "_NET_WM_ICON_NAME", False);
    const auto visible = XInternAtom (display, "_NET_WM_VISIBLE_ICON_NAME", False);
    const auto utf8 = XInternAtom (display, "UTF8_STRING", False);
    const auto name = juce::String ("Solvanor ") + juce::String (++count);

    // This selects property notices for this connection only, so they reach this loop and not
    // JUCE's connection.
    XSelectInput (display, w, PropertyChangeMask);
    XChangeProperty (display, w, iconName, utf8, 8, PropModeReplace, (const unsigned char*) name.toRawUTF8(), (int) name.getNumBytesAsUTF8());
    // The sync makes the server hold the new name before the deadline starts counting.
    XSync (display, False);

    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) capMs;

    while (juce::Time::getMillisecondCounter() < end)
    {
        // Queued events are drained first, because poll only reports data still waiting on the
        // socket.
        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);

            // The answer to this question: the visible name now the one asked (an earlier answer may come first).
            if (event.type == PropertyNotify && event.xproperty.window == w && event.xproperty.atom == visible
                && event.xproperty.state == PropertyNewValue)
            {
                Atom type = None;
                int format = 0;
                unsigned long items = 0, after = 0;
                unsigned char* data = nullptr;
                auto same = false;

                // At most 64 longs (256 bytes) are read; for format 8, items is the byte count.
                if (XGetWindowProperty (display, w, visible, 0, 64, False, utf8, &type, &format, &items, &after, &data) == Success && data != nullptr)
                {
                    same = juce::String::fromUTF8 ((const char*) data, (int) items) == name;
                    XFree (data);
                }

                if (same)
                    return true;
            }
        }

        // The wait lasts at most 50 ms, so the deadline is checked again even when no event comes.
        pollfd fd { ConnectionNumber (display), POLLIN, 0 };
        ::poll (&fd, 1, 50);
    }

    return false;
}

juce::Rectangle<int> serverBounds (void* window)
{
    auto* display = openboxTestDisplay();
    const auto w = (::Window) (juce::pointer_sized_uint) window;
    if (display == nullptr || w == 0)
        return {};

    ::Window root = 0, child = 0;
    int x = 0, y = 0, rootX = 0, rootY = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;

    // XGetGeometry gives x and y relative to the window's parent, so the origin is translated to
    // root coordinates instead.
    if (XGetGeometry (display, w, &root, &x, &y, &width, &height, &border, &depth) == 0
        || XTranslateCoordinates (display, w, root, 0, 0, &rootX, &rootY, &child) == 0)
        return {};

    // The result excludes the border width.
    return { rootX, rootY, (int) width, (int) height };
}
} // namespace solvanor::test

// The standalone window builds its instance through the plug-in's entry point, from the state to restore.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* instance = new SolvanePluginInstance();

    if (! solvanor::test::stateToRestore.isEmpty())
        instance->setStateInformation (solvanor::test::stateToRestore.getData(), (int) solvanor::test::stateToRestore.getSize());

    return instance;
}
