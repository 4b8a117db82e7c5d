#include "editor/EditorSizeRule.h"

#include <cmath>
#include <cstdlib>

namespace
{
float limited (float s)
{
    return juce::jlimit (EditorSizeRule::minScale, EditorSizeRule::maxScale, s);
}

// Whether a window event that would show `next` instead of `now` is followed: a move only ever up, a first showing only
// ever down. A ten-thousandth apart is the same scale (a float's rounding between two ways to the same size).
bool follows (EditorSizeRule::WindowEvent event, float now, float next)
{
    constexpr float same = 1.0e-4f;
    return event == EditorSizeRule::WindowEvent::moved ? next > now + same : next < now - same;
}
} // namespace

juce::Point<int> EditorSizeRule::sizeFor (float s, int baseHeight)
{
    // Halves go to the even neighbour: 737.5 gives 738.
    return { (int) std::nearbyint ((double) baseWidth * s), (int) std::nearbyint ((double) baseHeight * s) };
}

float EditorSizeRule::fitOf (juce::Point<int> size, int baseHeight)
{
    return juce::jmin ((float) size.x / (float) baseWidth, (float) size.y / (float) baseHeight);
}

bool EditorSizeRule::near (juce::Point<int> a, juce::Point<int> b)
{
    return std::abs (a.x - b.x) <= tolerance && std::abs (a.y - b.y) <= tolerance;
}

float EditorSizeRule::drawnScale (float s, int baseHeight)
{
    return fitOf (sizeFor (s, baseHeight), baseHeight);
}

float EditorSizeRule::cornerDragScale (float start, juce::Point<int> travel, int baseHeight, float room)
{
    if (travel.isOrigin())
        return start;

    // The scale whose window corner comes nearest the dragged corner (least squares along the window's shape).
    const auto w = (double) baseWidth;
    const auto h = (double) baseHeight;
    const auto s = (float) ((double) start + ((double) travel.x * w + (double) travel.y * h) / (w * w + h * h));
    return s < minScale ? minScale : juce::jmin (limited (room), s);
}

float EditorSizeRule::borderDragScale (juce::Point<int> content, int baseHeight, bool horizontal, bool vertical, float room)
{
    const auto s = horizontal && ! vertical ? (float) content.x / (float) baseWidth
                 : vertical && ! horizontal ? (float) content.y / (float) baseHeight
                                            : fitOf (content, baseHeight);
    return limited (juce::jmin (s, limited (room)));
}

float EditorSizeRule::refusedScaleDrawn (float s, juce::Point<int> size, int baseHeight)
{
    return juce::jmin (s, fitOf (size, baseHeight));
}

bool EditorSizeRule::holdsAcross (WindowState state)
{
    return state.maximisedAcross || state.fullscreen;
}

bool EditorSizeRule::holdsDown (WindowState state)
{
    return state.maximisedDown || state.fullscreen;
}

juce::Point<int> EditorSizeRule::ownSize (float chosen, float screenRoom, int baseHeight)
{
    return sizeFor (limited (juce::jmin (chosen, limited (screenRoom))), baseHeight);
}

float EditorSizeRule::ownScale (float chosen, float screenRoom, int baseHeight)
{
    return drawnScale (limited (juce::jmin (chosen, limited (screenRoom))), baseHeight);
}

EditorSizeRule::Decision EditorSizeRule::decide (const Given& g)
{
    const auto room = limited (g.screenRoom);
    const auto fit = fitOf (g.size, g.baseHeight);

    // A frame the user drags is the scale chosen; a size a window manager or an LV2 host hands over is not (a
    // maximised or restored window, a frame kept at its smallest size).
    const auto isChoice = g.format == Format::plugin;

    Decision d;

    // An answer belongs to the size it answered and to the window's state it was decided in: any other size ends it
    // (fullscreen on and off gives back a size answered before, which is then a new one), and so does another state
    // (an answer refused while maximised, the same size kept after the restore).
    const auto standing = g.size == g.lastAnswered && g.window == g.answeredIn;

    if (standing)
    {
        d.answered = g.lastAnswered;
        d.answeredIn = g.answeredIn;
    }
    else
        d.answeredIn = g.window;

    d.chosen = isChoice ? limited (juce::jmin (fit, room)) : g.chosen;

    // An LV2 host's frame stays at least as large as the editor last was: it never raises the scale above the chosen.
    const auto cap = g.format == Format::lv2 ? juce::jmin (room, limited (d.chosen)) : room;
    const auto shown = limited (juce::jmin (fit, cap));
    const auto own = sizeFor (shown, g.baseHeight);
    d.shown = drawnScale (shown, g.baseHeight);
    d.answerShown = d.shown;

    // Given again after the editor's answer, the host or window manager keeps its size: the content stays whole in
    // its top-left corner.
    if (standing)
        return d;

    // The standalone window's window manager: a size it holds (maximised, fullscreen, as it says) is kept, the
    // content whole at the scale it fits, with no answer to land after the user has restored the window. Any other
    // size it hands over (one read back before it granted the editor's own, a restore to an older size, its own
    // resize, one as large as the screen but neither maximised nor fullscreen) is answered with the chosen scale's
    // size; so is a window held on one side only (maximised vertically) whose free side the window manager made too
    // small for the smallest scale or that reaches past the screen's room (moved past the screen's edge): the free
    // side then takes the answer.
    if (g.format == Format::standalone)
    {
        const auto target = limited (juce::jmin (d.chosen, room));
        const auto tooSmall = fit < minScale;

        // The window is the app's own: no host rounds its size, so a size a pixel off the target's is not the
        // target's (kept, it would show the content a little larger than chosen).
        const auto largest = sizeFor (room, g.baseHeight);
        const auto pastAcross = g.size.x > largest.x;
        const auto pastDown = g.size.y > largest.y;
        const auto across = holdsAcross (g.window);
        const auto down = holdsDown (g.window);
        const auto kept = (across || down) && ! tooSmall && (across || ! pastAcross) && (down || ! pastDown);

        if (! kept && sizeFor (target, g.baseHeight) != g.size)
        {
            d.answer = sizeFor (target, g.baseHeight);
            d.answerShown = drawnScale (target, g.baseHeight);
        }

        return d;
    }

    // Of the scale's shape to a rounding: taken as it is.
    if (near (own, g.size))
        return d;

    if (g.format == Format::lv2)
    {
        // An answer becomes the host's smallest frame: only a frame too small for the content or larger than the
        // screen is answered.
        const auto tooSmall = own.x > g.size.x + tolerance || own.y > g.size.y + tolerance;

        if (tooSmall || fit > room)
            d.answer = own;

        return d;
    }

    d.answer = own;
    return d;
}

EditorSizeRule::Follow EditorSizeRule::afterWindowEvent (WindowEvent event, float shown, const Given& g)
{
    // The window's own size: the chosen scale as far as the screen holds it there (a first showing looks at nothing
    // else: a size from outside comes after it).
    // A change of state alone leaves the editor's own size as it is: a change of bounds with it comes as its own event.
    if (g.size.isOrigin() && event == WindowEvent::stateChanged)
        return Follow::keep;

    if (g.size.isOrigin() || event == WindowEvent::shown)
    {
        if (g.chosen < minScale || g.chosen > maxScale)
            return Follow::keep;

        return follows (event, shown, ownScale (g.chosen, g.screenRoom, g.baseHeight)) ? Follow::ownSize : Follow::keep;
    }

    // The window manager's new word on the window: the size in force decided again (kept while it holds it, answered
    // once it no longer does), whichever way the scale goes; an answer decided in the state before is done with.
    if (event == WindowEvent::stateChanged)
        return Follow::decision;

    return follows (event, shown, decide (g).settled()) ? Follow::decision : Follow::keep;
}
