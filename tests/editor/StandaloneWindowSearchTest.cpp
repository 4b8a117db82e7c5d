// The standalone app's window under openbox, searched with random sequences of what a desktop and a user do to it:
// maximise, restore, fullscreen, vertical maximise, the window manager's resizes and moves (wmctrl, xdotool), the
// border and the corner dragged with the real pointer, a Ctrl-click on the corner, the snapshot bar, a saved state or
// a preset loaded at another scale; with pauses of 0-200 ms between them and the window manager held back now and
// then, as on a busy desktop. After each burst settles: the window on the screen, the content whole and filling it at
// the largest scale not above the chosen one (at the largest the window holds while the window manager holds its
// size), the chosen scale what the user last chose, and the state saved giving it back. At the end of a sequence the
// window is closed and reopened from its saved state.
//
// SOLVANOR_WINDOW_SEARCH_SEED=<n> replays one seed and prints every step (the actions are the seed's; the desktop's
// timing is the machine's). SOLVANOR_WINDOW_SEARCH_SEEDS=<first>-<last> and SOLVANOR_WINDOW_SEARCH_STEPS=<n> run a
// longer search; every failing seed is reported with its step and what broke.

#include "EditorSizeChecks.h"
#include "StandaloneUnderOpenbox.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>

#include <unistd.h>

#ifndef SOLVANOR_WINDOW_SEARCH_CI_SEEDS
 #define SOLVANOR_WINDOW_SEARCH_CI_SEEDS 2
#endif

namespace
{
using namespace solvanor::test;

const juce::Rectangle<int> screen { 0, 0, 1920, 1080 };

enum class Kind
{
    maximise, restore, fullscreenOn, fullscreenOff, maximiseVertically, resizeByWm, moveByWm,
    borderDrag, cornerDrag, cornerWobble, ctrlClick, snapshotBar, stateLoaded, presetLoaded, titleBarHeld
};

constexpr auto lastKind = Kind::titleBarHeld;

const char* nameOf (Kind k)
{
    switch (k)
    {
        case Kind::maximise: return "maximise";
        case Kind::restore: return "restore";
        case Kind::fullscreenOn: return "fullscreen on";
        case Kind::fullscreenOff: return "fullscreen off";
        case Kind::maximiseVertically: return "maximise vertically";
        case Kind::resizeByWm: return "resized by the window manager";
        case Kind::moveByWm: return "moved by the window manager";
        case Kind::borderDrag: return "border dragged";
        case Kind::cornerDrag: return "corner dragged";
        case Kind::cornerWobble: return "corner wobbled";
        case Kind::ctrlClick: return "Ctrl-click on the corner";
        case Kind::snapshotBar: return "snapshot bar clicked";
        case Kind::stateLoaded: return "state loaded";
        case Kind::presetLoaded: return "preset loaded";
        case Kind::titleBarHeld: return "title bar held while the window manager resizes";
    }
    return "?";
}

/** One thing done to the window, with every random choice drawn in advance; where it lands depends on the window's
    bounds when it is done (u and v pick within what stays on the screen). */
struct Action
{
    Kind kind = Kind::maximise;
    float u = 0.0f, v = 0.0f;
    int wobbleX = 0, wobbleY = 0;
    bool alongBottom = false; // a border drag's edge: the bottom, or the right
    double scale = 1.0;       // a state's
    bool barOpen = false;     // a state's
    int pauseMs = 0;          // after it
    int holdMs = 0;           // the window manager held back this long from the action's start (0: not)
};

Kind quickFollowUp (Kind k)
{
    switch (k)
    {
        case Kind::maximise:
        case Kind::maximiseVertically: return Kind::restore;
        case Kind::fullscreenOn: return Kind::fullscreenOff;
        case Kind::resizeByWm:
        case Kind::stateLoaded:
        case Kind::presetLoaded: return Kind::fullscreenOn;
        case Kind::restore: return Kind::maximise;
        case Kind::fullscreenOff: return Kind::fullscreenOn;
        default: return Kind::resizeByWm;
    }
}

/** The kinds named in SOLVANOR_WINDOW_SEARCH_KINDS (comma-separated, as the steps name them), for a search aimed at a
    few of them; empty: all. */
std::vector<Kind> kindsAimedAt()
{
    std::vector<Kind> kinds;
    const auto* v = std::getenv ("SOLVANOR_WINDOW_SEARCH_KINDS");

    for (const auto& name : juce::StringArray::fromTokens (v != nullptr ? v : "", ",", ""))
        for (int k = 0; k <= (int) lastKind; ++k)
            if (name.trim() == nameOf ((Kind) k))
                kinds.push_back ((Kind) k);

    return kinds;
}

std::vector<std::vector<Action>> drawSequence (unsigned seed, int steps)
{
    const auto aimedAt = kindsAimedAt();
    std::mt19937 rng (seed);
    const auto pick = [&rng] (int lo, int hi) { return std::uniform_int_distribution<int> (lo, hi) (rng); };
    const auto unit = [&rng] { return std::uniform_real_distribution<float> (0.0f, 1.0f) (rng); };
    const double scales[] = { 0.3, 0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 2.5 };
    std::vector<std::vector<Action>> sequence;

    for (int i = 0; i < steps; ++i)
    {
        std::vector<Action> burst;
        const auto count = pick (0, 1) == 0 ? pick (2, 3) : 1;

        for (int j = 0; j < count; ++j)
        {
            Action a;
            // The desktop's steps half the time; in a burst, often what undoes the last one at once (a double-click
            // on the title bar twice, a tiling key pressed twice) or fullscreen right after the window manager's own
            // resize.
            if (! burst.empty() && pick (0, 1) == 0)
                a.kind = quickFollowUp (burst.back().kind);
            else if (pick (0, 1) == 0)
                a.kind = (Kind) pick (0, (int) Kind::moveByWm);
            else
                a.kind = (Kind) pick (0, (int) lastKind);

            if (! aimedAt.empty())
                a.kind = aimedAt[(size_t) pick (0, (int) aimedAt.size() - 1)];
            a.u = unit();
            a.v = unit();
            a.wobbleX = pick (-1, 1);
            a.wobbleY = pick (-1, 1);
            a.alongBottom = pick (0, 1) == 1;
            a.scale = scales[pick (0, 8)];
            a.barOpen = pick (0, 1) == 1;
            a.pauseMs = pick (0, 200);
            // Held back now and then; a drag often, as the window's own asks then land while the button is down.
            const auto dragging = a.kind == Kind::borderDrag || a.kind == Kind::cornerDrag || a.kind == Kind::cornerWobble;
            a.holdMs = pick (0, dragging ? 1 : 3) == 0 ? pick (20, 80) : 0;
            burst.push_back (a);
        }

        sequence.push_back (burst);
    }

    return sequence;
}

juce::String describe (const Action& a)
{
    juce::String s (nameOf (a.kind));

    if (a.kind == Kind::stateLoaded || a.kind == Kind::presetLoaded)
        s << " at " << a.scale << (a.barOpen ? ", bar open" : ", bar closed");
    else if (a.kind == Kind::cornerWobble)
        s << " by " << a.wobbleX << ", " << a.wobbleY;
    else if (a.kind == Kind::borderDrag)
        s << (a.alongBottom ? " (bottom)" : " (right)");

    if (a.holdMs > 0)
        s << ", window manager held " << a.holdMs << " ms";

    return s << ", pause " << a.pauseMs << " ms";
}

int fromEnvironment (const char* name, int otherwise)
{
    const auto* v = std::getenv (name);
    return v != nullptr && *v != '\0' ? std::atoi (v) : otherwise;
}

/** What the window manager says of the window (its _NET_WM_STATE). */
struct WmState
{
    bool maxH = false, maxV = false, full = false;

    bool holdsTheSize() const { return full || maxV; }
    juce::String toString() const
    {
        return juce::String (full ? "fullscreen " : "") + (maxH ? "maxH " : "") + (maxV ? "maxV " : "") + (full || maxH || maxV ? "" : "normal ");
    }
};

/** Where the window's presses land: the resize corner, JUCE's border, or elsewhere. */
struct PressWatch final : juce::MouseListener
{
    enum class On { nothing, corner, border, elsewhere };

    void mouseDown (const juce::MouseEvent& e) override
    {
        on = e.eventComponent == corner ? On::corner
             : dynamic_cast<juce::ResizableBorderComponent*> (e.eventComponent) != nullptr ? On::border : On::elsewhere;
        withCommand = e.mods.isCommandDown();
        ++presses;
    }

    void mouseUp (const juce::MouseEvent&) override { ++releases; }

    juce::Component* corner = nullptr;
    On on = On::nothing;
    bool withCommand = false;
    int presses = 0, releases = 0;
};

class StandaloneWindowSearch : public StandaloneUnderOpenbox
{
protected:
    void SetUp() override
    {
        StandaloneUnderOpenbox::SetUp();
        wm = windowManagerProcess();
        ASSERT_GT (wm, 0) << "no openbox beside the test";
    }

    void TearDown() override
    {
        ::kill (wm, SIGCONT);
        StandaloneUnderOpenbox::TearDown();
    }

    /** Runs a command line while the message loop goes on (the window answers the desktop meanwhile), at most 20 s. */
    bool run (const juce::String& line)
    {
        juce::ChildProcess p;
        if (! p.start (juce::StringArray { "sh", "-c", line + " >/dev/null 2>&1" }, 0))
            return false;

        pumpUntil ([&] { return ! p.isRunning(); }, 20000);
        return ! p.isRunning() && p.getExitCode() == 0;
    }

    WmState readWmState()
    {
        juce::ChildProcess p;
        WmState s;
        if (! p.start ("xprop -id " + windowId() + " _NET_WM_STATE"))
            return s;

        const auto out = p.readAllProcessOutput();
        s.maxH = out.contains ("_NET_WM_STATE_MAXIMIZED_HORZ");
        s.maxV = out.contains ("_NET_WM_STATE_MAXIMIZED_VERT");
        s.full = out.contains ("_NET_WM_STATE_FULLSCREEN");
        return s;
    }

    SolvaneAudioProcessorEditor* openAndWaitForTheWindowManager()
    {
        auto& e = StandaloneOnDesktop::openWindow();
        if (! waitUntilManaged())
            return nullptr;

        presses.corner = &e.getResizeCorner();
        window->addMouseListener (&presses, true);
        return &e;
    }

    double chosen() { return (double) manager().getNonAutomatableParamValue (ParamData::scaleFactor); }

    int baseHeight (SolvaneAudioProcessorEditor& e) const { return e.getSnapshotsPanel().isVisible() ? 680 : 590; }

    /** The largest scale at which the window, where it stands, ends inside the screen. */
    double roomOnScreen (SolvaneAudioProcessorEditor& e) const
    {
        const auto ed = e.getScreenBounds();
        const auto w = window->getScreenBounds();
        const auto right = screen.getRight() - juce::jmax (0, w.getRight() - ed.getRight());
        const auto bottom = screen.getBottom() - juce::jmax (0, w.getBottom() - ed.getBottom());
        const auto left = juce::jmax (ed.getX(), screen.getX() + juce::jmax (0, ed.getX() - w.getX()));
        const auto top = juce::jmax (ed.getY(), screen.getY() + juce::jmax (0, ed.getY() - w.getY()));
        return juce::jlimit (0.5, 2.0, juce::jmin ((right - left) / 1000.0, (bottom - top) / (double) baseHeight (e)));
    }

    /** Empty while every promise holds for the window manager's state st. */
    juce::String check (SolvaneAudioProcessorEditor& e, const WmState& st)
    {
        juce::String wrong;
        auto* content = window->getContentComponent();
        const auto inEditor = [&e] (juce::Component& c) { return e.getLocalArea (&c, c.getLocalBounds().toFloat()); };
        const auto drawn = inEditor (e.getMainMenu()).getUnion (inEditor (e.getMainView()));
        const auto s = (double) e.getShownScale();
        const auto h = baseHeight (e);

        if (! screen.contains (window->getScreenBounds()))
            wrong << "window " << window->getScreenBounds().toString() << " off the screen; ";

        // Whole: nothing of the content beyond the editor, nor the editor beyond the window; drawn at the scale shown.
        if (! e.getLocalBounds().toFloat().expanded (1.0f).contains (drawn))
            wrong << "content " << drawn.toString() << " cut in the editor " << e.getLocalBounds().toString() << "; ";

        if (! content->getLocalBounds().contains (content->getLocalArea (&e, e.getLocalBounds())))
            wrong << "editor " << content->getLocalArea (&e, e.getLocalBounds()).toString() << " beyond the window's "
                  << content->getLocalBounds().toString() << "; ";

        if (std::abs (drawn.getWidth() - 1000.0 * s) > 2.0)
            wrong << "content " << drawn.getWidth() << " wide drawn for scale " << s << "; ";

        if (st.holdsTheSize())
        {
            // The window manager holds the window's size: the content whole at the largest scale the window holds.
            const auto room = content->getLocalBounds().withTrimmedTop (e.getY());
            const auto fit = juce::jlimit (0.5, juce::jmin (2.0, roomOnScreen (e)), juce::jmin (room.getWidth() / 1000.0, room.getHeight() / (double) h));

            if (content->getLocalArea (&e, e.getLocalBounds()) != room)
                wrong << "editor " << e.getBounds().toString() << " not the window's room " << room.toString() << "; ";

            if (std::abs (s - fit) > 3.0e-3)
                wrong << st.toString() << "window shows " << s << " where " << fit << " fits; ";
        }
        else
        {
            // The window is the editor's: the largest scale not above the chosen one that the screen holds there.
            const auto target = juce::jlimit (0.5, 2.0, juce::jmin (chosen(), roomOnScreen (e)));
            const auto tw = (int) std::nearbyint (1000.0 * target), th = (int) std::nearbyint (h * target);

            if (std::abs (e.getWidth() - tw) > 1 || std::abs (e.getHeight() - th) > 1 || std::abs (s - target) > 3.0e-3)
                wrong << "window " << e.getWidth() << " x " << e.getHeight() << " at " << s << ", chosen " << chosen() << " wants "
                      << tw << " x " << th << " at " << target << "; ";

            if (const auto fills = editorFillsTheWindow (e); fills.isNotEmpty())
                wrong << fills;
        }

        if (std::abs (chosen() - expectedChosen) > 1.0e-4)
            wrong << "chosen " << chosen() << ", the user chose " << expectedChosen << "; ";

        return wrong;
    }

    /** The state saved now gives the chosen scale back in a fresh instance. */
    juce::String savedGivesItBack()
    {
        juce::MemoryBlock state;
        window->getAudioProcessor()->getStateInformation (state);
        SolvanePluginInstance fresh;
        fresh.setStateInformation (state.getData(), (int) state.getSize());
        const auto s = (double) fresh.solvaneParamsManager->getNonAutomatableParamValue (ParamData::scaleFactor);

        if (std::abs (s - expectedChosen) > 1.0e-4)
            return "the state saved reopens at " + juce::String (s) + ", chosen " + juce::String (expectedChosen) + "; ";

        return {};
    }

    /** Settled: the window manager has answered a question asked after everything else (so it has handled all
        asked of it and sent its notices), JUCE has the window where the X server has it and has answered, the snapshot
        bar is still; again until a round changes nothing. Each wait ends on the window manager's answer or on JUCE's
        progress, never on a time (the caps only end a wait that would never end). */
    juce::String settle (SolvaneAudioProcessorEditor& e)
    {
        auto* handle = window->getPeer()->getNativeHandle();
        const auto still = [&]
        {
            const auto state = e.getSnapshotsPanel().getState();
            return state == TdSnapshotsAnimated::open || state == TdSnapshotsAnimated::closed;
        };
        const auto picture = [&]
        {
            return readWmState().toString() + window->getScreenBounds().toString() + " " + e.getBounds().toString() + " "
                   + juce::String (e.getShownScale()) + " " + juce::String (chosen());
        };

        for (int round = 0; round < 50; ++round)
        {
            const auto before = picture();
            if (! windowManagerRoundTrip (handle))
                return "the window manager never answered (" + before + "); ";

            // JUCE reads the notices that came meanwhile and answers them (an answer is a request, the next round's).
            wakeJuceFor (handle);
            pumpUntil ([&] { return still() && window->getScreenBounds() == serverBounds (handle); }, 20000);
            pumpPending();

            if (picture() == before)
                break;
        }

        const auto st = readWmState();

        // What the window shows is where the X server has it.
        juce::String apart;
        if (const auto x = serverBounds (handle); x != window->getScreenBounds())
        {
            apart << "the X window is " << x.toString() << ", JUCE's " << window->getScreenBounds().toString();

            // Whether the notice waits in Xlib's queue: an event that carries no geometry makes JUCE read it.
            wakeJuceFor (handle);
            const auto woken = pumpUntil ([&] { return window->getScreenBounds() == x; }, 2000);
            apart << (woken ? " (JUCE's after a wake " : " (not after a wake: JUCE's ") << window->getScreenBounds().toString() << ")";

            // Whether JUCE missed a notice: told of one now, it reads the window's geometry again.
            sendConfigureNotice (handle);
            pumpUntil ([&] { return window->getScreenBounds() == x; }, 2000);
            apart << " (after a configure notice JUCE's " << window->getScreenBounds().toString() << ", editor at "
                  << e.getShownScale() << "); ";
        }

        return check (e, st) + apart + savedGivesItBack();
    }

    /** The real pointer moved to p on the screen (xdotool waits for the X server), and JUCE has had it where the
        window is there to tell it (a point off the window reaches JUCE only while a button is down). */
    void pointerTo (juce::Point<int> p, bool buttonDown)
    {
        run ("xdotool mousemove --sync " + juce::String (p.x) + " " + juce::String (p.y));
        if (buttonDown || window->getScreenBounds().contains (p))
            pumpUntil ([p] { return juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt() == p; }, 20000);
    }

    /** A press at `from` (screen), moves to `to` in steps, and the release, with the real pointer; the window manager
        held from the press for holdMs (released before the button is). */
    void drag (juce::Point<int> from, juce::Point<int> to, int holdMs)
    {
        pointerTo (from, false);
        const auto pressed = presses.presses;
        run ("xdotool mousedown 1");
        pumpUntil ([&] { return presses.presses > pressed; }, 20000);

        const auto held = holdMs > 0;
        if (held)
        {
            ::kill (wm, SIGSTOP);

            // Now and then a request of the window manager's own waits before the window's asks (a move to where the
            // window is): its notice, with the size from before the drag, comes first when it goes on.
            if (holdMs % 2 == 0)
                run ("xdotool windowmove " + windowId() + " " + juce::String (window->getScreenX()) + " " + juce::String (window->getScreenY()));
        }
        const auto start = juce::Time::getMillisecondCounter();

        for (int i = 1; i <= 5; ++i)
        {
            const auto p = from + ((to - from).toFloat() * ((float) i / 5.0f)).roundToInt();
            pointerTo (p, true);

            if (held && (int) (juce::Time::getMillisecondCounter() - start) >= holdMs)
                ::kill (wm, SIGCONT);
        }

        ::kill (wm, SIGCONT);
        const auto released = presses.releases;
        run ("xdotool mouseup 1");
        pumpUntil ([&] { return presses.releases > released; }, 20000);
    }

    juce::Point<int> cornerPoint (SolvaneAudioProcessorEditor& e)
    {
        const auto c = e.getResizeCorner().getScreenBounds();
        return { c.getRight() - 3, c.getBottom() - 3 };
    }

    /** The scale a corner drag by `travel` gives, measured from the content's corner: the scale whose window corner
        comes nearest the dragged one, within the smallest scale and the screen's room. */
    static double cornerScale (juce::Point<int> contentSize, juce::Point<int> travel, int h, double room)
    {
        const auto s = ((contentSize.x + travel.x) * 1000.0 + (contentSize.y + travel.y) * (double) h) / (1000.0 * 1000.0 + (double) h * h);
        return s < 0.5 ? 0.5 : juce::jmin (room, s);
    }

    /** Does one action; returns what it skipped (empty: done). */
    juce::String act (SolvaneAudioProcessorEditor& e, const Action& a)
    {
        const auto wmCommand = [this] (const juce::String& c) { run ("wmctrl -i -r " + windowId() + " " + c); };
        const auto holdAround = [this, &a] (const std::function<void()>& f)
        {
            if (a.holdMs > 0)
                ::kill (wm, SIGSTOP);
            f();
            if (a.holdMs > 0)
            {
                pumpUntil ([] { return false; }, a.holdMs);
                ::kill (wm, SIGCONT);
            }
        };

        const auto w = window->getScreenBounds();
        const auto st = readWmState();
        const auto normal = ! st.maxH && ! st.maxV && ! st.full;

        switch (a.kind)
        {
            case Kind::maximise: holdAround ([&] { wmCommand ("-b add,maximized_vert,maximized_horz"); }); break;
            case Kind::restore: holdAround ([&] { wmCommand ("-b remove,maximized_vert,maximized_horz"); }); break;
            case Kind::fullscreenOn: holdAround ([&] { wmCommand ("-b add,fullscreen"); }); break;
            case Kind::fullscreenOff: holdAround ([&] { wmCommand ("-b remove,fullscreen"); }); break;
            case Kind::maximiseVertically: holdAround ([&] { wmCommand ("-b add,maximized_vert"); }); break;

            case Kind::resizeByWm:
            {
                const auto nw = 300 + (int) (a.u * (float) juce::jmax (0, screen.getRight() - w.getX() - 300));
                const auto nh = 200 + (int) (a.v * (float) juce::jmax (0, screen.getBottom() - w.getY() - 200));
                holdAround ([&] { run ("xdotool windowsize " + windowId() + " " + juce::String (nw) + " " + juce::String (nh)); });
                return "to " + juce::String (nw) + " x " + juce::String (nh);
            }

            case Kind::moveByWm:
            {
                const auto x = (int) (a.u * (float) juce::jmax (0, screen.getWidth() - w.getWidth()));
                const auto y = (int) (a.v * (float) juce::jmax (0, screen.getHeight() - w.getHeight()));
                holdAround ([&] { run ("xdotool windowmove " + windowId() + " " + juce::String (x) + " " + juce::String (y)); });
                return "to " + juce::String (x) + ", " + juce::String (y);
            }

            case Kind::borderDrag:
            {
                // JUCE's own border, 4 px wide around the window; only a window in its own size has it to drag.
                if (! normal)
                    return "skipped: " + st.toString();

                const auto room = roomOnScreen (e);
                juce::Point<int> from, to;
                double scale;

                if (a.alongBottom)
                {
                    from = { w.getCentreX(), w.getBottom() - 2 };
                    const auto dy = juce::roundToInt (juce::jmap (a.u, (float) (310 - e.getHeight()), (float) (screen.getBottom() - 1 - w.getBottom())));
                    to = from + juce::Point<int> (0, dy);
                    scale = (e.getHeight() + dy) / (double) baseHeight (e);
                }
                else
                {
                    from = { w.getRight() - 2, w.getCentreY() };
                    const auto dx = juce::roundToInt (juce::jmap (a.u, (float) (520 - e.getWidth()), (float) (screen.getRight() - 1 - w.getRight())));
                    to = from + juce::Point<int> (dx, 0);
                    scale = (e.getWidth() + dx) / 1000.0;
                }

                presses.on = PressWatch::On::nothing;
                drag (from, to, a.holdMs);

                // A press that missed the border (the window changed under the pointer meanwhile) chooses nothing.
                if (presses.on == PressWatch::On::border)
                {
                    expectedChosen = juce::jlimit (0.5, room, scale);
                    tolerance = 6.0e-3;
                }
                else
                    return "missed the border: from " + from.toString();
                return "from " + from.toString() + " to " + to.toString();
            }

            case Kind::cornerDrag:
            case Kind::cornerWobble:
            {
                const auto from = cornerPoint (e);
                const auto room = roomOnScreen (e);
                const auto h = baseHeight (e);
                const auto s = (double) e.getShownScale();
                const auto before = chosen();
                juce::Point<int> travel { a.wobbleX, a.wobbleY };

                if (a.kind == Kind::cornerDrag)
                    travel = { juce::roundToInt (juce::jmap (a.u, -400.0f, (float) (screen.getRight() - 1 - from.x))),
                               juce::roundToInt (juce::jmap (a.v, -250.0f, (float) (screen.getBottom() - 1 - from.y))) };

                presses.on = PressWatch::On::nothing;
                drag (from, from + travel, a.holdMs);

                if (presses.on != PressWatch::On::corner)
                    return "missed the corner: from " + from.toString();

                const auto atTheChosen = before >= 0.5 && before <= room + 1.0e-3 && std::abs (s - before) < 2.0e-3;
                const auto content = juce::Point<int> ((int) std::nearbyint (1000.0 * s), (int) std::nearbyint (h * s));

                if (travel.isOrigin())
                {
                    // A press without a move chooses nothing.
                    expectedChosen = before;
                    tolerance = 1.0e-6;
                }
                else if (a.kind == Kind::cornerWobble && before >= 0.5 && before <= room + 1.0e-3)
                {
                    // A pixel's wobble is no new scale, whatever the window around the content.
                    expectedChosen = before;
                    tolerance = 0.01;
                }
                else if (normal && atTheChosen)
                {
                    expectedChosen = cornerScale (content, travel, h, room);
                    tolerance = 0.01;
                }
                else
                {
                    // Elsewhere (a window the window manager sizes, a scale the screen cuts) the scale the drag left.
                    expectedChosen = chosen();
                    tolerance = 1.0e-6;
                }

                return "from " + from.toString() + " by " + travel.toString();
            }

            case Kind::ctrlClick:
            {
                const auto p = cornerPoint (e);
                pointerTo (p, false);
                presses.on = PressWatch::On::nothing;
                const auto released = presses.releases;
                holdAround ([&] { run ("xdotool keydown ctrl click 1 keyup ctrl"); });
                pumpUntil ([&] { return presses.releases > released; }, 20000);

                if (presses.on != PressWatch::On::corner || ! presses.withCommand)
                    return "missed the corner: at " + p.toString();

                expectedChosen = 1.0;
                tolerance = 1.0e-6;
                return "at " + p.toString();
            }

            case Kind::snapshotBar:
            {
                const auto p = e.getMainMenu().getSnapshotLabel().getScreenBounds().getCentre();
                pointerTo (p, false);
                holdAround ([&] { run ("xdotool click 1"); });
                return "at " + p.toString();
            }

            case Kind::titleBarHeld:
            {
                // The user holds the window by its title bar (JUCE's own) while the window manager resizes it.
                if (! normal)
                    return "skipped: " + st.toString();

                const juce::Point<int> p { w.getCentreX(), w.getY() + 15 };
                const auto nw = 600 + (int) (a.u * (float) juce::jmax (0, screen.getRight() - w.getX() - 600));
                const auto nh = 400 + (int) (a.v * (float) juce::jmax (0, screen.getBottom() - w.getY() - 400));
                pointerTo (p, false);
                presses.on = PressWatch::On::nothing;
                const auto pressed = presses.presses;
                run ("xdotool mousedown 1");
                pumpUntil ([&] { return presses.presses > pressed; }, 20000);
                holdAround ([&] { run ("xdotool windowsize " + windowId() + " " + juce::String (nw) + " " + juce::String (nh)); });

                // Released once the window manager has resized the window and JUCE has had its notice.
                auto* handle = window->getPeer()->getNativeHandle();
                windowManagerRoundTrip (handle);
                wakeJuceFor (handle);
                pumpUntil ([&] { return window->getScreenBounds() == serverBounds (handle); }, 20000);
                const auto released = presses.releases;
                run ("xdotool mouseup 1");
                pumpUntil ([&] { return presses.releases > released; }, 20000);
                return "at " + p.toString() + ", to " + juce::String (nw) + " x " + juce::String (nh);
            }

            case Kind::stateLoaded:
            case Kind::presetLoaded:
            {
                juce::MemoryBlock state;
                {
                    SolvanePluginInstance saved;
                    saved.solvaneParamsManager->setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, a.scale);
                    saved.solvaneParamsManager->setNonAutomatableParamValue (nullptr, ParamData::snapshotVisible, a.barOpen);
                    saved.getStateInformation (state);
                }

                holdAround ([&]
                {
                    auto* p = window->getAudioProcessor();
                    if (a.kind == Kind::stateLoaded)
                        p->setStateInformation (state.getData(), (int) state.getSize());
                    else
                        p->setCurrentProgramStateInformation (state.getData(), (int) state.getSize());
                });

                // A saved state keeps its scale within the limits.
                expectedChosen = juce::jlimit (0.5, 2.0, a.scale);
                tolerance = 1.0e-6;
                return {};
            }
        }

        return {};
    }

    struct Failure
    {
        int step = 0;
        juce::String what;
    };

    /** Runs a seed's sequence on a fresh window; the first failure, if any. */
    std::optional<Failure> runSeed (unsigned seed, int steps, bool trace)
    {
        stateToRestore.reset();
        auto* e = openAndWaitForTheWindowManager();
        if (e == nullptr)
            return Failure { 0, "the window manager never took the window" };

        manager().setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 1.0);
        expectedChosen = 1.0;
        tolerance = 1.0e-6;
        std::optional<Failure> failure;

        if (auto wrong = settle (*e); wrong.isNotEmpty())
            failure = Failure { 0, "at opening: " + wrong };

        const auto sequence = drawSequence (seed, steps);
        juce::String log;

        for (int i = 0; i < (int) sequence.size() && ! failure; ++i)
        {
            for (const auto& a : sequence[(size_t) i])
            {
                const auto where = act (*e, a);
                ++tally[where.startsWith ("skipped") ? "skipped" : where.startsWith ("missed") ? "missed" : juce::String (nameOf (a.kind)) + (a.holdMs > 0 ? " (held)" : "")];
                const auto line = "step " + juce::String (i + 1) + ": " + describe (a) + (where.isEmpty() ? "" : " (" + where + ")");
                log << "  " << line << "\n";
                if (trace)
                    std::cout << "  " << line << std::endl;

                // A choice within its rounding is the user's: the scale it wrote is the one checked from here on.
                if (std::abs (chosen() - expectedChosen) <= tolerance)
                    expectedChosen = chosen();
                tolerance = 1.0e-6;

                pumpUntil ([] { return false; }, a.pauseMs);
            }

            const auto wrong = settle (*e);
            const auto state = readWmState().toString() + "window " + window->getScreenBounds().toString() + ", editor "
                               + e->getBounds().toString() + " at " + juce::String (e->getShownScale()) + ", chosen " + juce::String (chosen());
            if (trace)
                std::cout << "    " << state << std::endl;

            if (wrong.isNotEmpty())
                failure = Failure { i + 1, wrong + "(" + state + ")\n" + log };
        }

        // Closed and reopened from the state it saved: at the scale chosen, as large as the screen holds there.
        if (! failure)
        {
            window->getAudioProcessor()->getStateInformation (stateToRestore);
            window.reset();
            pumpUntil ([] { return juce::ComponentPeer::getNumPeers() == 0; });
            e = openAndWaitForTheWindowManager();
            if (e == nullptr)
                return Failure { steps + 1, "reopened, the window manager never took the window" };

            if (const auto wrong = settle (*e); wrong.isNotEmpty())
                failure = Failure { steps + 1, "reopened: " + wrong + "\n" + log };
        }

        window.reset();
        pumpUntil ([] { return juce::ComponentPeer::getNumPeers() == 0; });
        return failure;
    }

    pid_t wm = 0;
    PressWatch presses;
    std::map<juce::String, int> tally; // what was done, over the whole run
    double expectedChosen = 1.0;
    double tolerance = 1.0e-6;
};
} // namespace

TEST_F (StandaloneWindowSearch, RandomDesktopAndUserActionsLeaveTheWindowWholeAtTheScaleChosen)
{
    const auto steps = fromEnvironment ("SOLVANOR_WINDOW_SEARCH_STEPS", 10);
    const auto replay = fromEnvironment ("SOLVANOR_WINDOW_SEARCH_SEED", -1);
    int first = 1, last = SOLVANOR_WINDOW_SEARCH_CI_SEEDS;

    if (replay >= 0)
        first = last = replay;
    else if (const auto* range = std::getenv ("SOLVANOR_WINDOW_SEARCH_SEEDS"); range != nullptr && *range != '\0')
    {
        const juce::String r (range);
        first = r.upToFirstOccurrenceOf ("-", false, false).getIntValue();
        last = r.contains ("-") ? r.fromFirstOccurrenceOf ("-", false, false).getIntValue() : first;
    }

    int failed = 0;
    for (int seed = first; seed <= last; ++seed)
    {
        if (const auto f = runSeed ((unsigned) seed, steps, replay >= 0))
        {
            ++failed;
            ADD_FAILURE() << "seed " << seed << " fails at step " << f->step << ": " << f->what
                          << "(replay: SOLVANOR_WINDOW_SEARCH_SEED=" << seed << ")";
        }
        std::cout << "[search] seed " << seed << (failed > 0 ? " done, failures so far " + juce::String (failed) : juce::String (" passed")) << std::endl;
    }

    std::cout << "[search] actions:";
    for (const auto& [what, n] : tally)
        std::cout << " " << what << " " << n << ";";
    std::cout << std::endl;
}
