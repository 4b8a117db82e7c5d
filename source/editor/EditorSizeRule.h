#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** What the editor makes of its window's size: the one rule for the scale it shows and for the answer it gives to a
    size from outside, whatever gave the size (a host's frame through VST3 or LV2, the standalone window's border, a
    window manager) or when the editor sizes itself (a scale chosen, the snapshot bar, the window's move).

    The chosen scale ("SCALE FACTOR": the corner, the size menu, a state, a frame the user dragged) is kept apart from
    the scale shown, which is always within 0.5..2.0 and never larger than the screen's room where the window stands.
    The scale shown is turned into what the window's whole pixels hold, so the content never reaches past the window.

    Pure: no display, no window. Any thread. */
class EditorSizeRule
{
public:
    static constexpr int baseWidth = 1000;
    static constexpr float minScale = 0.5f;
    static constexpr float maxScale = 2.0f;

    /** A size within this many pixels of a scale's size on both sides is that scale's (a host's rounding, a
        constrainer rounding the shape its own way). */
    static constexpr int tolerance = 2;

    enum class Format
    {
        plugin,     // a host's frame (VST3, or any host that sets the size): the frame the user drags is a choice
        lv2,        // suil's hosts keep an answer as their frame's smallest size: the frame is never a choice
        standalone  // the app's own window: only its border dragged by the user is a choice
    };

    /** The window's size at scale s for a base height (590 with the snapshot bar closed, 680 open). */
    static juce::Point<int> sizeFor (float s, int baseHeight);

    /** The largest scale whose content fits in size (not clamped). */
    static float fitOf (juce::Point<int> size, int baseHeight);

    /** True when a and b differ by at most the tolerance on both sides. */
    static bool near (juce::Point<int> a, juce::Point<int> b);

    /** The scale drawn for scale s: as large as the window's whole pixels at s hold, so that nothing drawn reaches
        past them (1.588 at 1080 / 680, where 1588.2 would show a pixel of the bar beyond the window). */
    static float drawnScale (float s, int baseHeight);

    /** The user's drag of the resize corner: the scale the drag started from (the chosen one, as far as the screen
        holds it: the content's own corner, wherever the frame's corner is) moved by the pointer's travel along the
        window's shape, s = start + (dx * baseWidth + dy * baseHeight) / (baseWidth^2 + baseHeight^2), within the
        smallest scale and the room. No travel: the start, unchanged. */
    static float cornerDragScale (float start, juce::Point<int> travel, int baseHeight, float room);

    /** The user's drag of the standalone window's border: the scale of the content size the dragged border leaves,
        along the one axis dragged (the other follows) or the largest that fits where both are, within the limits and
        the room the screen leaves beyond the edges that stay. */
    static float borderDragScale (juce::Point<int> content, int baseHeight, bool horizontal, bool vertical, float room);

    /** The editor sizing itself: the size of the chosen scale within the limits and the screen's room, and the scale
        drawn in it. */
    static juce::Point<int> ownSize (float chosen, float screenRoom, int baseHeight);
    static float ownScale (float chosen, float screenRoom, int baseHeight);

    /** A scale outside the limits (a state or a host writing it): the window keeps its size, and the content is
        drawn at it only as far as the window's size holds it, never past the window. */
    static float refusedScaleDrawn (float s, juce::Point<int> size, int baseHeight);

    /** What the window manager says of the standalone window, in its own words (the window's state, never guessed
        from its bounds): maximised one way or both, or fullscreen. */
    struct WindowState
    {
        bool maximisedAcross = false;
        bool maximisedDown = false;
        bool fullscreen = false;

        bool operator== (const WindowState& o) const
        {
            return maximisedAcross == o.maximisedAcross && maximisedDown == o.maximisedDown && fullscreen == o.fullscreen;
        }
        bool operator!= (const WindowState& o) const { return ! (*this == o); }
    };

    /** Whether the window manager holds the window's width (maximised across, or fullscreen) and its height
        (maximised down, or fullscreen): the size it gives a side it holds is kept rather than answered. */
    static bool holdsAcross (WindowState state);
    static bool holdsDown (WindowState state);

    /** What the window the editor is in did. */
    enum class WindowEvent
    {
        moved,       // moved by its user or a window manager: the scale shown only ever rises to what fits there now
        shown,       // shown first on a screen: the scale shown only ever falls to what that screen holds
        stateChanged // the window manager changed what it says of the window (maximised, fullscreen), whether or not
                     // the window's bounds changed with it (a restore to the bounds it had maximised moves nothing)
    };

    /** What the editor does after its window's event. */
    enum class Follow
    {
        keep,     // it shows what it shows
        ownSize,  // it sizes itself for the chosen scale
        decision  // it takes the decision for the size from outside in force, decided again where the window is now
    };

    struct Given
    {
        juce::Point<int> size;          // what the editor was given
        int baseHeight = 590;
        float chosen = 1.25f;           // the chosen scale now
        float screenRoom = maxScale;    // the largest scale the screen holds where the window stands
        Format format = Format::plugin;
        WindowState window;             // what the window manager says of the window (standalone)
        juce::Point<int> lastAnswered;  // the size last answered, while no other size came since (none: 0 x 0)
        WindowState answeredIn;         // what the window manager said of the window when that answer was decided
    };

    struct Decision
    {
        float chosen = 1.25f;                 // the chosen scale after it (a choice writes it)
        float shown = 1.25f;                  // the scale drawn in the size given
        std::optional<juce::Point<int>> answer; // the size to ask for once the call that gave the size returned
        float answerShown = 1.25f;            // the scale drawn once the answer is the window's size
        juce::Point<int> answered;            // the size still answered after it: an answer ends with its size
        WindowState answeredIn;               // the state that answer belongs to: the standing one's, or the new one's

        /** The scale shown once the decision has landed: the answer's, when there is one. */
        float settled() const noexcept { return answer.has_value() ? answerShown : shown; }

        bool operator== (const Decision& o) const
        {
            return chosen == o.chosen && shown == o.shown && answer == o.answer && (! answer || answerShown == o.answerShown)
                   && answered == o.answered;
        }
    };

    /** The editor's window moved or was first shown, the editor showing `shown`; `given` is the size in force (0 x 0
        while the editor's own is) with the chosen scale and the room where the window stands now. A move is followed
        only where it shows more (the chosen scale's own size, or the size from outside decided again, its answer once
        landed included); the first showing only where the chosen scale's own size shows less. A change of the
        window's state is followed wherever a size from outside is in force: decided again in the new state (an answer
        decided in the state before and not yet sent no longer goes out); the editor's own size stays as it is. A chosen scale the window refuses leaves the window
        as it is. */
    static Follow afterWindowEvent (WindowEvent event, float shown, const Given& given);

    /** A size given from outside. Only a host's frame (the plug-in format) is a choice: the standalone window's
        sizes from outside (a window manager's, one read back) never are; its border and the corner choose through
        their drags. Given again after the editor's answer, the size is kept only while the window is in the state the
        answer was decided in: a window manager that refused an answer while it held the window says nothing of the
        window once restored. */
    static Decision decide (const Given& given);
};
