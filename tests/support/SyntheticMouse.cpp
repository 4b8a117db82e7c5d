/*
 * Drives a component with made-up mouse events and no window. Each call moves a private clock on
 * by one step and builds a MouseEvent carrying the pressed buttons, down position and down time.
 * It then calls the matching listener method on the target, then on each extra listener. down
 * stores the buttons and point that later drag and up events report, so calls must go down, drags,
 * up; click, dragFromTo and doubleClick chain them. pressKey offers a key to a component and then
 * each of its parents until one takes it.
 */
#include "SyntheticMouse.h"

namespace solvanor::test
{
namespace
{
/** Keeps ModifierKeys::currentModifiers at a value for one delivery. */
class ScopedCurrentModifiers
{
public:
    // Code that reads ModifierKeys::currentModifiers instead of the event sees the event's keys
    // for the whole delivery.
    explicit ScopedCurrentModifiers (juce::ModifierKeys m) : saved (juce::ModifierKeys::currentModifiers)
    {
        juce::ModifierKeys::currentModifiers = m;
    }

    // Restores the saved value when the delivery scope ends.
    ~ScopedCurrentModifiers() { juce::ModifierKeys::currentModifiers = saved; }

private:
    juce::ModifierKeys saved;
};

juce::ModifierKeys keysOnly (juce::ModifierKeys m)
{
    return m.withoutMouseButtons();
}

// JUCE counts a press as a drag once the pointer has moved this far from where it went down
constexpr float dragThreshold = 4.0f;
} // namespace

SyntheticMouse::SyntheticMouse (juce::Component& t) : target (t) {}

SyntheticMouse::~SyntheticMouse() = default;

void SyntheticMouse::advance()
{
    // A fixed step gives each event a later time than the one before it.
    now += juce::RelativeTime::milliseconds (spacingMs);
}

juce::MouseEvent SyntheticMouse::makeEvent (Point p, juce::ModifierKeys mods, int clicks)
{
    // While a button is down, the event reports the stored down position and time, and counts as
    // dragged once the threshold was passed; otherwise it uses its own point and the current time.
    const auto pressed = buttons.isAnyMouseButtonDown();

    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &target, &target, now,
                             pressed ? downPosition : p, pressed ? downTime : now, clicks, pressed && dragged);
}

template <typename Fn>
void SyntheticMouse::deliver (const juce::MouseEvent& e, Fn&& fn)
{
    ScopedCurrentModifiers current (e.mods);
    // The target may delete itself in its callback; the SafePointer then stops the extra listeners
    // from being called.
    juce::Component::SafePointer<juce::Component> alive (&target);

    fn (static_cast<juce::MouseListener&> (target));

    for (auto* l : extraListeners)
        if (alive != nullptr)
            fn (*l);
}

void SyntheticMouse::enter (Point p, juce::ModifierKeys mods)
{
    advance();
    // keysOnly drops any button flags the caller passed, since enter, move and exit are sent with
    // no button held.
    const auto e = makeEvent (p, keysOnly (mods), 1);
    deliver (e, [&] (juce::MouseListener& l) { l.mouseEnter (e); });
}

void SyntheticMouse::move (Point p, juce::ModifierKeys mods)
{
    advance();
    const auto e = makeEvent (p, keysOnly (mods), 1);
    deliver (e, [&] (juce::MouseListener& l) { l.mouseMove (e); });
}

void SyntheticMouse::exit (Point p, juce::ModifierKeys mods)
{
    advance();
    const auto e = makeEvent (p, keysOnly (mods), 1);
    deliver (e, [&] (juce::MouseListener& l) { l.mouseExit (e); });
}

void SyntheticMouse::down (Point p, juce::ModifierKeys mods)
{
    // With no button given, a press uses the left button.
    if (! mods.isAnyMouseButtonDown())
        mods = mods.withFlags (juce::ModifierKeys::leftButtonModifier);

    advance();
    // Only the button bits are kept, so drag and up can report the same button whatever keys they
    // are given.
    buttons = juce::ModifierKeys (mods.getRawFlags() & juce::ModifierKeys::allMouseButtonModifiers);
    dragged = false;
    downPosition = p;
    downTime = now;

    const auto e = makeEvent (p, mods, clickCount);
    deliver (e, [&] (juce::MouseListener& l) { l.mouseDown (e); });
}

void SyntheticMouse::drag (Point p, juce::ModifierKeys mods)
{
    mods = keysOnly (mods).withFlags (buttons.getRawFlags());

    // dragged only ever turns on, so moving 5 px away and then back still counts as a drag.
    if (p.getDistanceFrom (downPosition) >= dragThreshold)
        dragged = true;

    advance();
    const auto e = makeEvent (p, mods, clickCount);
    deliver (e, [&] (juce::MouseListener& l) { l.mouseDrag (e); });
}

void SyntheticMouse::up (Point p, juce::ModifierKeys mods)
{
    // like JUCE, the release still names the button that was down
    mods = keysOnly (mods).withFlags (buttons.getRawFlags());
    advance();
    const auto e = makeEvent (p, mods, clickCount);
    // Cleared after the event is built, so the release still reports the down position, time and
    // drag flag.
    buttons = {};
    deliver (e, [&] (juce::MouseListener& l) { l.mouseUp (e); });
}

void SyntheticMouse::click (Point p, juce::ModifierKeys mods)
{
    clickCount = 1;
    down (p, mods);
    up (p, mods);
}

void SyntheticMouse::dragFromTo (Point from, Point to, juce::ModifierKeys mods, int steps)
{
    clickCount = 1;
    down (from, mods);

    // A steps value below 1 counts as 1; with 4 steps from 0,0 to 8,0 the drags land at x 2, 4, 6
    // and 8, so the last one ends at to.
    for (int i = 1; i <= juce::jmax (1, steps); ++i)
        drag (from + (to - from) * ((float) i / (float) juce::jmax (1, steps)), mods);

    up (to, mods);
}

void SyntheticMouse::doubleClick (Point p, juce::ModifierKeys mods)
{
    clickCount = 1;
    down (p, mods);
    up (p, mods);
    // The second press reports two clicks, as for a double-click.
    clickCount = 2;
    down (p, mods);
    up (p, mods);

    // The double-click itself comes after the second release, with the left button if none was
    // given.
    auto withButton = mods.isAnyMouseButtonDown() ? mods : mods.withFlags (juce::ModifierKeys::leftButtonModifier);
    advance();
    const auto e = makeEvent (p, withButton, 2);
    deliver (e, [&] (juce::MouseListener& l) { l.mouseDoubleClick (e); });
    // Reset so a later single down counts one click.
    clickCount = 1;
}

void SyntheticMouse::wheel (Point p, float deltaY, juce::ModifierKeys mods, float deltaX, bool isReversed, bool isSmooth)
{
    juce::MouseWheelDetails details;
    details.deltaX = deltaX;
    details.deltaY = deltaY;
    details.isReversed = isReversed;
    details.isSmooth = isSmooth;
    details.isInertial = false;

    advance();
    const auto e = makeEvent (p, keysOnly (mods), 1);
    deliver (e, [&] (juce::MouseListener& l) { l.mouseWheelMove (e, details); });
}

MouseTarget findTarget (juce::Component& root, juce::Point<float> p)
{
    auto* c = root.getComponentAt (p);

    // A point where root finds no component, such as one outside it, gives an empty target.
    if (c == nullptr)
        return {};

    // The point is turned into the found component's own coordinates.
    return { c, c->getLocalPoint (&root, p) };
}

bool pressKey (juce::Component& focused, const juce::KeyPress& key)
{
    ScopedCurrentModifiers current (key.getModifiers());
    juce::Component::SafePointer<juce::Component> c (&focused);

    while (c != nullptr)
    {
        // A key that is not taken is offered to each parent in turn; the SafePointer ends the walk
        // if a handler deleted the component.
        if (c->keyPressed (key))
            return true;

        c = c->getParentComponent();
    }

    return false;
}
} // namespace solvanor::test
