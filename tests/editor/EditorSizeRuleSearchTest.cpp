// The size rule searched with random sequences of window events, without a display: a simulated desktop (a window
// manager with its own queue of requests, the X server's notices on their way to the app, the user's drags and
// clicks) feeds the rule as the editor does, in any interleaving, and after each burst settles the window must be on
// the screen, the content whole and filling it, and the chosen scale what the user last chose.
//
// SOLVANOR_SIZE_SEARCH_SEED=<n> replays one seed and prints every step; SOLVANOR_SIZE_SEARCH_SEEDS=<n> and
// SOLVANOR_SIZE_SEARCH_STEPS=<n> run longer searches. A failure is cut to its shortest failing prefix.

#include <editor/EditorSizeRule.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace
{
using Size = juce::Point<int>;
using Rect = juce::Rectangle<int>;
using Rule = EditorSizeRule;

const Rect screenArea { 0, 0, 1920, 1080 };

// The standalone window's own frame around the editor: title bar with the options button, and its border.
constexpr int frameLeft = 4, frameTop = 60, frameRight = 4, frameBottom = 4;

Rect frameAround (Rect content)
{
    return { content.getX() - frameLeft, content.getY() - frameTop, content.getWidth() + frameLeft + frameRight,
             content.getHeight() + frameTop + frameBottom };
}

Rect contentIn (Rect frame)
{
    return { frame.getX() + frameLeft, frame.getY() + frameTop, frame.getWidth() - frameLeft - frameRight,
             frame.getHeight() - frameTop - frameBottom };
}

float limited (float s)
{
    return juce::jlimit (Rule::minScale, Rule::maxScale, s);
}

/** The largest scale whose window, its frame included, stays in the screen's area where the frame stands (as the
    corner measures it). */
float roomAt (Rect frame, int baseHeight)
{
    const auto content = contentIn (frame);
    const auto right = screenArea.getRight() - frameRight;
    const auto bottom = screenArea.getBottom() - frameBottom;
    const auto left = juce::jmax (content.getX(), screenArea.getX() + frameLeft);
    const auto top = juce::jmax (content.getY(), screenArea.getY() + frameTop);
    return limited (juce::jmin ((float) (right - left) / (float) Rule::baseWidth, (float) (bottom - top) / (float) baseHeight));
}

// What happens, drawn in advance so that a prefix of the steps replays exactly.
enum class Act
{
    maximise, restore, fullscreenOn, fullscreenOff, maximiseVertically, resizeByWm, moveByWm,
    borderDrag, cornerDrag, cornerWobble, ctrlClick, snapshotBar, stateLoaded
};

const char* nameOf (Act a)
{
    switch (a)
    {
        case Act::maximise: return "maximise";
        case Act::restore: return "restore";
        case Act::fullscreenOn: return "fullscreen on";
        case Act::fullscreenOff: return "fullscreen off";
        case Act::maximiseVertically: return "maximise vertically";
        case Act::resizeByWm: return "resized by the window manager";
        case Act::moveByWm: return "moved by the window manager";
        case Act::borderDrag: return "border dragged";
        case Act::cornerDrag: return "corner dragged";
        case Act::cornerWobble: return "corner wobbled";
        case Act::ctrlClick: return "Ctrl-click on the corner";
        case Act::snapshotBar: return "snapshot bar";
        case Act::stateLoaded: return "state loaded";
    }
    return "?";
}

struct Action
{
    Act act = Act::maximise;
    int a = 0, b = 0;   // sizes, travels, positions
    float scale = 1.0f; // a state's scale
    bool flag = false;  // a state's bar; a border drag's edge (right or bottom)
    std::vector<int> deliveries; // after it, before the next action: 0 the window manager's turn, 1 the app's
};

struct WindowStep
{
    std::vector<Action> burst; // acts in quick succession, then everything settles
};

std::string describe (const Action& a)
{
    std::ostringstream o;
    o << nameOf (a.act);
    switch (a.act)
    {
        case Act::resizeByWm:
        case Act::moveByWm: o << " (" << a.a << ", " << a.b << " per mille of the room)"; break;
        case Act::borderDrag: o << (a.flag ? " (bottom) by " : " (right) by ") << a.a; break;
        case Act::cornerDrag:
        case Act::cornerWobble: o << " by " << a.a << ", " << a.b; break;
        case Act::stateLoaded: o << " at " << a.scale << (a.flag ? " bar open" : " bar closed"); break;
        default: break;
    }
    o << " [";
    for (auto d : a.deliveries)
        o << (d == 0 ? 'w' : 'a');
    o << "]";
    return o.str();
}

/** The desktop with the window, its window manager (openbox's ways: a request to a maximised or fullscreen window is
    refused with the size it has; a restore gives back the normal geometry, which only the window's granted requests
    and the window manager's own resizes change) and the editor, fed to the rule as the editor feeds it. */
class Desktop
{
public:
    Desktop()
    {
        chosen = expectedChosen = 1.0f;
        content = { 100 + frameLeft, 50 + frameTop, 1000, 590 };
        normal = frameAround (content);
        frame = normal;
        sizeItself();
        settle();
    }

    /** Runs one action and its deliveries; false with a reason when the queues never empty. */
    void run (const Action& a)
    {
        switch (a.act)
        {
            case Act::maximise: maxH = maxV = true; wmPlace(); break;
            case Act::restore: maxH = maxV = false; wmPlace(); break;
            case Act::fullscreenOn: full = true; wmPlace(); break;
            case Act::fullscreenOff: full = false; wmPlace(); break;
            case Act::maximiseVertically: maxV = true; wmPlace(); break;
            case Act::resizeByWm:
                // a and b pick within what stays on the screen from where the window stands (per thousand)
                if (! held())
                {
                    normal.setWidth (300 + a.a * juce::jmax (0, screenArea.getRight() - normal.getX() - 300) / 1000);
                    if (! maxV)
                        normal.setHeight (200 + a.b * juce::jmax (0, screenArea.getBottom() - normal.getY() - 200) / 1000);
                    wmPlace();
                }
                break;
            case Act::moveByWm:
                if (! held())
                {
                    normal.setPosition (a.a * juce::jmax (0, screenArea.getWidth() - normal.getWidth()) / 1000,
                                        a.b * juce::jmax (0, screenArea.getHeight() - normal.getHeight()) / 1000);
                    wmPlace();
                }
                break;
            case Act::borderDrag: borderDrag (a); break;
            case Act::cornerDrag:
            case Act::cornerWobble: cornerDrag (a); break;
            case Act::ctrlClick: choose (1.0f); break;
            case Act::snapshotBar: baseHeight = baseHeight == 590 ? 680 : 590; sizeItself(); break;
            case Act::stateLoaded:
                baseHeight = a.flag ? 680 : 590;
                sizeItself();
                choose (a.scale);
                break;
        }

        for (auto d : a.deliveries)
            deliverOne (d);
    }

    /** Delivers everything on its way; a reason when it never ends. */
    std::string settle()
    {
        for (int i = 0; i < 400; ++i)
        {
            if (toWm.empty() && toApp.empty())
                return {};
            deliverOne (toWm.empty() ? 1 : toApp.empty() ? 0 : i % 2);
        }
        return "the window and the window manager never settle";
    }

    /** Empty while every promise holds. */
    std::string check() const
    {
        std::ostringstream wrong;
        const auto room = roomAt (frame, baseHeight);
        const auto drawn = Rule::sizeFor (shown, baseHeight);
        const auto refused = chosen < Rule::minScale || chosen > Rule::maxScale;

        // Off the screen only where the screen holds the smallest scale at all.
        const auto unclampedRoom = juce::jmin ((float) (screenArea.getRight() - frame.getX() - frameLeft - frameRight) / (float) Rule::baseWidth,
                                               (float) (screenArea.getBottom() - frame.getY() - frameTop - frameBottom) / (float) baseHeight);
        if (! screenArea.contains (frame) && unclampedRoom >= Rule::minScale)
            wrong << "window " << frame.toString() << " off the screen; ";

        if (contentIn (frame).getWidth() != content.getWidth() || contentIn (frame).getHeight() != content.getHeight())
            wrong << "editor " << content.toString() << " not the window's " << contentIn (frame).toString() << "; ";

        if ((float) Rule::baseWidth * shown > (float) content.getWidth() + 1.0e-3f
            || (float) baseHeight * shown > (float) content.getHeight() + 1.0e-3f
            || (refused ? shown > Rule::maxScale : (shown < Rule::minScale || shown > Rule::maxScale)))
            wrong << "content at " << shown << " (" << drawn.x << " x " << drawn.y << ") cut in " << content.getWidth() << " x "
                  << content.getHeight() << "; ";

        if (refused)
        {
            // A scale the window refuses: only never drawn past the window.
        }
        else if (maxV && ! full && unclampedRoom < Rule::minScale)
        {
            // Maximised down and moved right past the screen's room (the window manager keeps a tenth of it on the
            // screen): as for a normal window there, a move never lowers the scale, and the smallest scale the room
            // is clamped to would not fit there either. The content whole at the largest scale the window holds, not
            // above the chosen one.
            const Size whole { content.getWidth(), content.getHeight() };
            const auto fit = limited (Rule::fitOf (whole, baseHeight));
            if (std::abs (shown - fit) > 2.0e-3f || shown > limited (chosen) + 2.0e-3f)
                wrong << "window maximised down " << whole.x << " x " << whole.y << " where no scale fits shows " << shown
                      << ", fits " << fit << ", chosen " << chosen << "; ";
        }
        else if (full || maxV)
        {
            // The window manager holds the window's size (or its height): the content whole at the largest scale the
            // window holds.
            const auto fit = limited (juce::jmin (Rule::fitOf ({ content.getWidth(), content.getHeight() }, baseHeight), room));
            if (std::abs (shown - fit) > 2.0e-3f)
                wrong << "held window " << content.getWidth() << " x " << content.getHeight() << " shows " << shown << ", fits " << fit << "; ";
        }
        else if (unclampedRoom < Rule::minScale)
        {
            // Where the screen holds no scale at all (moved down or right past it), the window keeps a scale's size,
            // not above the chosen one (a move never lowers the scale), the content filling it.
            const Size whole { content.getWidth(), content.getHeight() };
            if (! Rule::near (whole, Rule::sizeFor (shown, baseHeight)) || shown > limited (chosen) + 2.0e-3f)
                wrong << "window " << whole.x << " x " << whole.y << " where no scale fits shows " << shown << ", chosen " << chosen << "; ";
        }
        else
        {
            // The window is the editor's: the largest scale not above the chosen one that the screen holds there. A
            // size within a rounding of that scale's is the scale's (the rule keeps it), the content filling it.
            const Size whole { content.getWidth(), content.getHeight() };
            const auto size = Rule::ownSize (chosen, room, baseHeight);
            const auto fills = limited (juce::jmin (Rule::fitOf (whole, baseHeight), room));
            if (! Rule::near (whole, size) || std::abs (shown - fills) > 2.0e-3f)
                wrong << "window " << whole.x << " x " << whole.y << " at " << shown << ", chosen " << chosen << " wants " << size.x
                      << " x " << size.y << " at " << Rule::ownScale (chosen, room, baseHeight) << "; ";
        }

        if (std::abs (chosen - expectedChosen) > 1.0e-4f)
            wrong << "chosen " << chosen << ", the user chose " << expectedChosen << "; ";

        return wrong.str();
    }

    std::string state() const
    {
        std::ostringstream o;
        o << "window " << frame.toString() << (full ? " fullscreen" : "") << (maxH ? " maxH" : "") << (maxV ? " maxV" : "")
          << ", editor " << content.getWidth() << " x " << content.getHeight() << " at " << shown << ", chosen " << chosen
          << ", bar " << (baseHeight == 680 ? "open" : "closed") << ", last answered " << lastAnswered.x << " x " << lastAnswered.y << ", given " << givenSize.x << " x " << givenSize.y;
        return o.str();
    }

private:
    struct Configure { Rect frame; };
    struct Request { Size content; juce::Point<int> at; }; // the content's size and where the app has it
    struct Answer {};
    struct DragTo { Size content; bool horizontal; };
    struct StateNotice {}; // the window's _NET_WM_STATE changed
    using ToApp = std::variant<Configure, Answer, DragTo, StateNotice>;

    bool held() const { return full || (maxH && maxV); }

    // The window manager puts the frame where its state says and tells the app.
    void wmPlace()
    {
        auto f = normal;
        if (full)
            f = screenArea;
        else
        {
            if (maxH)
                f = f.withX (screenArea.getX()).withWidth (screenArea.getWidth());
            if (maxV)
                f = f.withY (screenArea.getY()).withHeight (screenArea.getHeight());
        }
        frame = f;
        toApp.push_back (Configure { f });

        // openbox marks the window's new state after placing it: the property's notice follows the bounds'.
        const Rule::WindowState now { maxH, maxV, full };
        if (now != announced)
        {
            announced = now;
            toApp.push_back (StateNotice {});
        }
    }

    void wmHandle (const Request& r)
    {
        // openbox grants a size and a position where its state leaves that side free; a refused request still gets a
        // notice. JUCE asks for the position too, where the app last had the window: a request asked before a move
        // or a restore and granted after it puts the window back there. A window whose own request grows it past the
        // screen on a side whose opposite edge stays is moved back on: openbox is rude on such an edge.
        if (! held())
        {
            const auto asked = frameAround (Rect (r.at.x, r.at.y, r.content.x, r.content.y));
            const auto stationaryLeft = asked.getX() == frame.getX();
            const auto stationaryTop = asked.getY() == frame.getY();
            normal.setX (asked.getX());
            normal.setWidth (asked.getWidth());
            if (stationaryLeft && asked.getRight() > frame.getRight() && normal.getRight() > screenArea.getRight())
                normal.setX (screenArea.getX() + juce::jmax (0, screenArea.getWidth() - normal.getWidth()));
            if (! maxV)
            {
                normal.setY (asked.getY());
                normal.setHeight (asked.getHeight());
                if (stationaryTop && asked.getBottom() > frame.getBottom() && normal.getBottom() > screenArea.getBottom())
                    normal.setY (screenArea.getY() + juce::jmax (0, screenArea.getHeight() - normal.getHeight()));
            }
        }
        wmPlace();
    }

    void deliverOne (int which)
    {
        if (which == 0 && ! toWm.empty())
        {
            const auto r = toWm.front();
            toWm.pop_front();
            wmHandle (r);
            if (tracing)
                std::cout << "      wm: asked " << r.content.x << " x " << r.content.y << ", frame " << frame.toString() << "\n";
        }
        else if (which == 1 && ! toApp.empty())
        {
            const auto m = toApp.front();
            toApp.pop_front();
            if (auto* c = std::get_if<Configure> (&m))
                appConfigure (c->frame);
            else if (std::holds_alternative<Answer> (m))
                appAnswer();
            else if (std::holds_alternative<StateNotice> (m))
                windowEvent (Rule::WindowEvent::stateChanged);
            else
                appDragTo (std::get<DragTo> (m));
            if (tracing)
                std::cout << "      app: " << (m.index() == 0 ? "notice " + std::get<Configure> (m).frame.toString().toStdString()
                                                : m.index() == 1 ? std::string ("answer")
                                                : m.index() == 2 ? std::string ("border drag") : std::string ("state"))
                          << ": " << state() << "\n";
        }
    }

public:
    bool tracing = false; // every delivery printed (a replay)

private:

    // The editor's side: what JUCE hands it and what it keeps.

    // The window's bounds as the app knows them: the last notice's, or its own size since.
    Rect appFrame() const { return frameAround (content); }

    // What the window manager says of the window when the app reads it: its state as it is now.
    Rule::WindowState windowState() const
    {
        return { maxH, maxV, full };
    }

    Rule::Decision decideFor (Size size) const
    {
        return Rule::decide (givenFor (size));
    }

    Rule::Given givenFor (Size size) const
    {
        Rule::Given g;
        g.size = size;
        g.baseHeight = baseHeight;
        g.chosen = chosen;
        g.screenRoom = roomAt (appFrame(), baseHeight);
        g.format = Rule::Format::standalone;
        g.window = windowState();
        g.lastAnswered = lastAnswered;
        g.answeredIn = lastAnsweredIn;
        return g;
    }

    void take (const Rule::Decision& d, Size size)
    {
        givenSize = size;
        chosen = d.chosen;
        shown = d.shown;
        if (d.answer)
        {
            answerFor = size;
            answerIn = d.answeredIn;
            answerSize = *d.answer;
            answerShown = d.answerShown;
            if (! answerQueued)
            {
                answerQueued = true;
                toApp.push_back (Answer {});
            }
        }
        else
            answerFor = {};
    }

    void resizeEditor (Size s)
    {
        content.setSize (s.x, s.y);
        toWm.push_back (Request { s, content.getPosition() });
    }

    void appConfigure (Rect f)
    {
        const auto c = contentIn (f);
        const auto moved = c.getPosition() != content.getPosition();
        const auto resized = c.getWidth() != content.getWidth() || c.getHeight() != content.getHeight();
        content = c;

        if (resized)
        {
            // An answer ends with the size it answered.
            const auto d = decideFor ({ c.getWidth(), c.getHeight() });
            lastAnswered = d.answered;
            lastAnsweredIn = d.answeredIn;
            take (d, { c.getWidth(), c.getHeight() });
        }

        if (moved)
            windowEvent (Rule::WindowEvent::moved);
    }

    void windowEvent (Rule::WindowEvent event)
    {
        const auto g = givenFor (givenSize);

        switch (Rule::afterWindowEvent (event, shown, g))
        {
            case Rule::Follow::ownSize: sizeItself(); break;
            case Rule::Follow::decision:
            {
                const auto d = Rule::decide (g);
                if (event == Rule::WindowEvent::stateChanged)
                {
                    lastAnswered = d.answered;
                    lastAnsweredIn = d.answeredIn;
                }
                take (d, givenSize);
                break;
            }
            case Rule::Follow::keep: break;
        }
    }

    void appAnswer()
    {
        answerQueued = false;
        const auto forSize = std::exchange (answerFor, {});
        if (forSize.isOrigin() || forSize != Size { content.getWidth(), content.getHeight() })
            return;

        lastAnswered = forSize;
        lastAnsweredIn = answerIn;
        givenSize = answerSize;
        resizeEditor (answerSize);
        shown = answerShown;
    }

    void appDragTo (const DragTo& drag)
    {
        // The border's own drag: the scale of the content size the pointer left along the axis dragged, within the
        // room beyond the edges that stay, chosen by the user; the window takes that scale's size.
        choose (Rule::borderDragScale (drag.content, baseHeight, drag.horizontal, ! drag.horizontal, roomAt (appFrame(), baseHeight)));
    }

    void sizeItself()
    {
        // A scale the window refuses leaves its size, drawn as far as the size holds; an answer on its way (decided
        // for the other bar) is done with.
        if (chosen < Rule::minScale || chosen > Rule::maxScale)
        {
            givenSize = lastAnswered = answerFor = {};
            shown = Rule::refusedScaleDrawn (chosen, { content.getWidth(), content.getHeight() }, baseHeight);
            return;
        }

        givenSize = lastAnswered = answerFor = {};
        const auto room = roomAt (appFrame(), baseHeight);
        const auto size = Rule::ownSize (chosen, room, baseHeight);
        if (size != Size { content.getWidth(), content.getHeight() })
            resizeEditor (size);
        shown = Rule::ownScale (chosen, room, baseHeight);
    }

    void choose (float s)
    {
        chosen = expectedChosen = s;
        sizeItself();
    }

    void borderDrag (const Action& a)
    {
        // JUCE's border: the size the pointer reaches from where the drag started, along one edge.
        for (int i = 1; i <= 3; ++i)
        {
            const auto by = a.a * i / 3;
            auto w = content.getWidth(), h = content.getHeight();
            if (a.flag)
                h = juce::jmax (1, h + by);
            else
                w = juce::jmax (1, w + by);
            toApp.push_back (DragTo { { w, h }, ! a.flag });
        }
    }

    void cornerDrag (const Action& a)
    {
        // From the chosen scale as far as the screen holds it (the content's own corner), by the pointer's travel; a
        // press without a move chooses nothing.
        const auto room = roomAt (appFrame(), baseHeight);
        if (a.a != 0 || a.b != 0)
            choose (Rule::cornerDragScale (juce::jlimit (Rule::minScale, juce::jmax (Rule::minScale, room), chosen), { a.a, a.b }, baseHeight, room));
    }

    // the window manager's
    Rect frame, normal;
    bool maxH = false, maxV = false, full = false;
    Rule::WindowState announced;
    std::deque<Request> toWm;

    // the app's
    std::deque<ToApp> toApp;
    Rect content;
    int baseHeight = 590;
    float chosen = 1.0f, shown = 0.0f;
    Size givenSize, lastAnswered, answerFor, answerSize;
    Rule::WindowState lastAnsweredIn, answerIn;
    float answerShown = 0.0f;
    bool answerQueued = false;

    // the user's
    float expectedChosen = 1.0f;
};

Act followUp (Act a)
{
    switch (a)
    {
        case Act::maximise:
        case Act::maximiseVertically: return Act::restore;
        case Act::fullscreenOn: return Act::fullscreenOff;
        case Act::restore: return Act::maximise;
        case Act::fullscreenOff:
        case Act::resizeByWm:
        case Act::stateLoaded: return Act::fullscreenOn;
        default: return Act::resizeByWm;
    }
}

std::vector<WindowStep> drawSteps (unsigned seed, int count)
{
    std::mt19937 rng (seed);
    const auto pick = [&rng] (int lo, int hi) { return std::uniform_int_distribution<int> (lo, hi) (rng); };
    const float stateScales[] = { 0.3f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.5f };
    std::vector<WindowStep> steps;

    for (int i = 0; i < count; ++i)
    {
        WindowStep step;
        const auto burst = pick (0, 1) == 0 ? pick (2, 3) : 1;
        for (int j = 0; j < burst; ++j)
        {
            // In a burst, often what undoes the last act at once, or fullscreen right after a resize of the window
            // manager's own.
            Action a;
            a.act = (Act) pick (0, (int) Act::stateLoaded);
            if (! step.burst.empty() && pick (0, 1) == 0)
                a.act = followUp (step.burst.back().act);
            switch (a.act)
            {
                case Act::resizeByWm:
                case Act::moveByWm: a.a = pick (0, 1000); a.b = pick (0, 1000); break;
                case Act::borderDrag: a.a = pick (-600, 900); a.flag = pick (0, 1) == 1; break;
                case Act::cornerDrag: a.a = pick (-500, 800); a.b = pick (-300, 500); break;
                case Act::cornerWobble: a.a = pick (-1, 1); a.b = pick (-1, 1); break;
                case Act::stateLoaded: a.scale = stateScales[pick (0, 8)]; a.flag = pick (0, 1) == 1; break;
                default: break;
            }
            const auto n = pick (0, 6);
            for (int k = 0; k < n; ++k)
                a.deliveries.push_back (pick (0, 1));
            step.burst.push_back (a);
        }
        steps.push_back (step);
    }
    return steps;
}

/** The first step after which a promise fails (-1: none) and what failed. */
std::pair<int, std::string> runSteps (const std::vector<WindowStep>& steps, bool trace)
{
    Desktop d;
    d.tracing = trace;
    for (int i = 0; i < (int) steps.size(); ++i)
    {
        for (const auto& a : steps[(size_t) i].burst)
        {
            d.run (a);
            if (trace)
                std::cout << "  step " << i + 1 << ": " << describe (a) << "\n";
        }

        auto wrong = d.settle();
        if (wrong.empty())
            wrong = d.check();
        if (trace)
            std::cout << "    " << d.state() << "\n";
        if (! wrong.empty())
            return { i, wrong + " (" + d.state() + ")" };
    }
    return { -1, {} };
}

int fromEnvironment (const char* name, int otherwise)
{
    const auto* v = std::getenv (name);
    return v != nullptr && *v != '\0' ? std::atoi (v) : otherwise;
}
} // namespace

TEST (EditorSizeRuleSearch, RandomWindowEventsLeaveTheContentWholeFillingTheWindowAtTheScaleChosen)
{
    const auto stepsPerSeed = fromEnvironment ("SOLVANOR_SIZE_SEARCH_STEPS", 40);
    const auto replay = fromEnvironment ("SOLVANOR_SIZE_SEARCH_SEED", -1);
    const auto first = replay >= 0 ? replay : 1;
    const auto count = replay >= 0 ? 1 : fromEnvironment ("SOLVANOR_SIZE_SEARCH_SEEDS", 2000);
    const auto maxReported = fromEnvironment ("SOLVANOR_SIZE_SEARCH_FAILURES", 3);
    int failed = 0;

    for (int seed = first; seed < first + count; ++seed)
    {
        const auto steps = drawSteps ((unsigned) seed, stepsPerSeed);
        const auto [at, wrong] = runSteps (steps, replay >= 0);
        if (at < 0)
            continue;

        // Cut to the shortest failing prefix: the steps up to where it failed, then fewer from the front.
        std::vector<WindowStep> shortest (steps.begin(), steps.begin() + at + 1);
        for (size_t drop = 0; drop + 1 < shortest.size();)
        {
            auto shorter = shortest;
            shorter.erase (shorter.begin() + (long) drop);
            if (runSteps (shorter, false).first >= 0)
                shortest = shorter;
            else
                ++drop;
        }

        std::ostringstream o;
        o << "seed " << seed << " fails at step " << at + 1 << ": " << wrong << "\n  shortest failing sequence:\n";
        for (const auto& s : shortest)
            for (const auto& a : s.burst)
                o << "    " << describe (a) << "\n";
        o << "  then: " << runSteps (shortest, false).second;
        ADD_FAILURE() << o.str() << "\n  (replay: SOLVANOR_SIZE_SEARCH_SEED=" << seed << ")";

        if (++failed >= maxReported)
            break;
    }
}

// Seeds beyond the test command's range that found faults, kept as sequences that must stay whole: a restore to the
// bounds the window had maximised (825, 56223), a request asked before a move or a restore and granted after it (7057,
// 11582), an answer decided before a change of the window's state and sent after it (264873), an answer outliving
// a change of state, the same size given again after it (591615, 612899, 817223), and a window maximised down moved
// right past the screen's room, its scale kept (47153, 88188).
TEST (EditorSizeRuleSearch, SeedsThatFoundFaultsPass)
{
    const auto stepsPerSeed = fromEnvironment ("SOLVANOR_SIZE_SEARCH_STEPS", 40);

    for (const auto seed : { 825u, 7057u, 11582u, 47153u, 56223u, 88188u, 264873u, 591615u, 612899u, 817223u })
    {
        const auto [at, wrong] = runSteps (drawSteps (seed, stepsPerSeed), false);
        EXPECT_LT (at, 0) << "seed " << seed << " fails at step " << at + 1 << ": " << wrong
                          << "\n  (replay: SOLVANOR_SIZE_SEARCH_SEED=" << seed << ")";
    }
}
