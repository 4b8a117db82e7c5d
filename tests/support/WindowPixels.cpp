#include "MessageFixture.h"

// JUCE's own connection to the X server, to read back what it drew.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "WindowPixels.h"

#include <memory>

namespace solvanor::test
{
namespace
{
/** One colour channel of the server's pixels: its mask, where it starts and its largest value. Worked out once per
    picture; a picture of the whole editor has a million pixels. */
struct Channel
{
    explicit Channel (unsigned long m) : mask (m)
    {
        while (m != 0 && (m & 1ul) == 0)
        {
            m >>= 1;
            ++shift;
        }

        top = m;
    }

    juce::uint8 operator() (unsigned long pixel) const
    {
        return top == 0 ? (juce::uint8) 0 : (juce::uint8) (((pixel & mask) >> shift) * 255ul / top);
    }

    unsigned long mask;
    int shift = 0;
    unsigned long top = 0;
};

/** A connection of the test's own, kept open for the life of the process. */
::Display* ownDisplay()
{
    static ::Display* display = XOpenDisplay (nullptr);
    return display;
}

/** Makes JUCE read its connection. JUCE waits on the connection's socket; when anything else on that connection
    (a reply it waited for, a pointer query) has already read the events into Xlib's queue, the socket stays quiet
    and they sit there until more arrive. A harmless message sent to one of its windows from the test's own
    connection wakes it, and it then hands on everything queued. */
void wakeJuce()
{
    auto* own = ownDisplay();

    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
    {
        if (own == nullptr)
            break;

        XEvent wake {};
        wake.xclient.type = ClientMessage;
        wake.xclient.window = (::Window) (juce::pointer_sized_uint) juce::ComponentPeer::getPeer (i)->getNativeHandle();
        wake.xclient.message_type = XInternAtom (own, "SOLVANOR_TEST_WAKE", False);
        wake.xclient.format = 32;
        XSendEvent (own, wake.xclient.window, False, NoEventMask, &wake);
        XSync (own, False);

        // Twice: a timer may have read the first one off the socket before JUCE looked.
        for (int round = 0; round < 2; ++round)
        {
            pumpUntil ([] { return false; }, 10);
            pumpPending();
        }

        return;
    }
}

/** Every request JUCE made on its connection has been carried out by the server. */
void syncWithServer()
{
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols::getInstance()->xSync (juce::XWindowSystem::getInstance()->getDisplay(), False);
    }

    wakeJuce();
}

::Window windowOf (juce::ComponentPeer& peer)
{
    return (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();
}
} // namespace

juce::Image windowPixels (juce::Component& onDesktop)
{
    auto* peer = onDesktop.getPeer();

    if (peer == nullptr)
        return {};

    auto* windowSystem = juce::XWindowSystem::getInstance();
    const auto window = windowOf (*peer);

    // A picture still travelling through shared memory holds the next one back: let it land first.
    syncWithServer();
    pumpUntil ([&]
    {
        windowSystem->processPendingPaintsForWindow (window);
        return windowSystem->getNumPaintsPendingForWindow (window) == 0;
    }, 20000);

    peer->performAnyPendingRepaintsNow();
    syncWithServer();

    const auto bounds = peer->getBounds();
    const auto scale = peer->getPlatformScaleFactor();
    const auto width = juce::roundToInt (bounds.getWidth() * scale), height = juce::roundToInt (bounds.getHeight() * scale);

    if (width <= 0 || height <= 0)
        return {};

    XImage* xImage = nullptr;

    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        xImage = juce::X11Symbols::getInstance()->xGetImage (windowSystem->getDisplay(), window, 0, 0, (unsigned int) width,
                                                             (unsigned int) height, AllPlanes, ZPixmap);
    }

    if (xImage == nullptr)
        return {};

    juce::Image result (juce::Image::ARGB, width, height, false);
    const Channel red (xImage->red_mask), green (xImage->green_mask), blue (xImage->blue_mask);

    {
        // Written straight into the image's lines: opaque, so premultiplied and plain colours are the same.
        const juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < height; ++y)
        {
            auto* line = out.getLinePointer (y);

            for (int x = 0; x < width; ++x)
            {
                const auto p = XGetPixel (xImage, x, y);
                reinterpret_cast<juce::PixelARGB*> (line + x * out.pixelStride)->setARGB (0xff, red (p), green (p), blue (p));
            }
        }
    }

    XDestroyImage (xImage);
    return result;
}

void settleDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstance();
    auto* display = windowSystem->getDisplay();

    if (display == nullptr)
        return;

    // what the handling asks of the server in turn is carried out too, a few rounds deep
    for (int round = 0; round < 8; ++round)
    {
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            juce::X11Symbols::getInstance()->xSync (display, False);
        }

        auto handled = false;

        for (;;)
        {
            XEvent event;

            {
                juce::XWindowSystemUtilities::ScopedXLock lock;
                auto& x = *juce::X11Symbols::getInstance();

                if (x.xPending (display) == 0)
                    break;

                x.xNextEvent (display, &event);
            }

            handled = true;

            // as JUCE's own dispatch does: to the window's peer; events of windows gone are dropped
            for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
            {
                auto* peer = juce::ComponentPeer::getPeer (i);
                if (peer != nullptr && windowOf (*peer) == event.xany.window)
                {
                    // JUCE's Linux peer derives from ComponentPeer first: the same object
                    windowSystem->handleWindowMessage (reinterpret_cast<juce::LinuxComponentPeer*> (peer), event);
                    break;
                }
            }
        }

        pumpPending();

        if (! handled)
            return;
    }
}

void movePointerTo (juce::Point<int> screenPosition)
{
    auto* own = ownDisplay();

    if (own == nullptr)
        return;

    // The crossing and motion reach JUCE's connection as events; its message loop hands them on.
    XWarpPointer (own, None, DefaultRootWindow (own), 0, 0, 0, 0, screenPosition.x, screenPosition.y);
    XSync (own, False);
    wakeJuce();
}
} // namespace solvanor::test
