#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace solvanor::test
{
/** Drives one component with synthetic mouse events on the desktop's main mouse source, as a user would, without a
    window: positions are in the component's own coordinates, modifiers are explicit, and each event's time moves on
    by a fixed step so nothing depends on the wall clock.

    Make the component visible first: juce::Button, like much of JUCE, ignores the mouse while it is not.
    Events go straight to the component's mouse callbacks (and to the extra listeners given to alsoDeliverTo, as
    Component::addMouseListener would); JUCE's own dispatch needs a window. Because of that:
    - a click is down() then up(): a drag in between would make a juce::Button cancel the click (it asks
      isMouseOver(), which is false without a window);
    - doubleClick() sends down, up, down, up, then mouseDoubleClick, the order JUCE uses.
    While an event is delivered, ModifierKeys::currentModifiers holds its modifiers (with the pressed button between
    down and up), for code that asks for the current modifiers.

    Message thread. The component must outlive the mouse. */
class SyntheticMouse
{
public:
    using Point = juce::Point<float>;

    explicit SyntheticMouse (juce::Component& target);
    ~SyntheticMouse();

    /** Also gives every event to this listener, as a listener added with addMouseListener hears it. */
    void alsoDeliverTo (juce::MouseListener& listener) { extraListeners.push_back (&listener); }

    void enter (Point p, juce::ModifierKeys mods = {});
    void move (Point p, juce::ModifierKeys mods = {});
    void exit (Point p, juce::ModifierKeys mods = {});

    /** A press; without a button in mods it is the left button. */
    void down (Point p, juce::ModifierKeys mods = {});
    /** A drag to p with the button of the last press (and mods' keys, when given). */
    void drag (Point p, juce::ModifierKeys mods = {});
    void up (Point p, juce::ModifierKeys mods = {});

    /** down then up at one point. */
    void click (Point p, juce::ModifierKeys mods = {});
    /** down, drags to `to` in `steps` equal steps, up there. */
    void dragFromTo (Point from, Point to, juce::ModifierKeys mods = {}, int steps = 4);
    /** down, up, down, up (two clicks), then mouseDoubleClick. */
    void doubleClick (Point p, juce::ModifierKeys mods = {});

    /** One wheel move; deltaY > 0 is a move away from the user (up). */
    void wheel (Point p, float deltaY, juce::ModifierKeys mods = {}, float deltaX = 0.0f, bool isReversed = false,
                bool isSmooth = false);

    /** The milliseconds between two events (default 20). */
    void setEventSpacingMs (int ms) { spacingMs = ms; }

    /** An event at the current time with the current press, for code that calls a callback itself. */
    juce::MouseEvent makeEvent (Point p, juce::ModifierKeys mods, int clicks);

private:
    void advance();

    template <typename Fn>
    void deliver (const juce::MouseEvent& e, Fn&& fn);

    juce::Component& target;
    std::vector<juce::MouseListener*> extraListeners;
    juce::Time now { juce::int64 (1000000) };
    int spacingMs = 20;

    // the current press
    juce::ModifierKeys buttons;
    Point downPosition;
    juce::Time downTime;
    bool dragged = false;
    int clickCount = 1;
};

/** Where a pointer at p (in root's coordinates) lands, as JUCE finds it (visible components, hit tests honoured):
    the component, or null, and p in its coordinates. Drive a whole editor with it:
        auto [c, local] = findTarget (editor, { 990, 580 });  SyntheticMouse (*c).click (local); */
struct MouseTarget
{
    juce::Component* component = nullptr;
    juce::Point<float> position;
};

MouseTarget findTarget (juce::Component& root, juce::Point<float> p);

/** Presses a key on a component as JUCE does for the focused one: keyPressed on it, then on each parent until one
    takes it. Returns whether one took it. ModifierKeys::currentModifiers holds the key's modifiers meanwhile. */
bool pressKey (juce::Component& focused, const juce::KeyPress& key);
} // namespace solvanor::test
