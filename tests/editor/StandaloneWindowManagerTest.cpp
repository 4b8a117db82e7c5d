// The standalone app's window under a window manager (openbox): its maximise and resizes come from outside the
// process, through the X server, as a user's do. The editor in it fits whole, on the screen, and settles.

#include "EditorSizeChecks.h"
#include "StandaloneUnderOpenbox.h"

#include <lookandfeel/GuiColours.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <typeinfo>

#include <unistd.h>

namespace
{
using namespace solvanor::test;

class StandaloneUnderWindowManager : public StandaloneUnderOpenbox
{
protected:
    /** Opens the window and waits until the window manager manages it. */
    SolvaneAudioProcessorEditor& openWindow()
    {
        auto& editor = StandaloneOnDesktop::openWindow();
        EXPECT_TRUE (waitUntilManaged()) << "the window manager never took the window";
        return editor;
    }

    /** wmctrl or xdotool with the window's X id after the command, e.g. "wmctrl -i -b add,maximized_vert -r". */
    void windowManager (const juce::String& command, const juce::String& after = {})
    {
        const auto line = command + " " + windowId() + " " + after + " >/dev/null 2>&1";
        ASSERT_EQ (std::system (line.toRawUTF8()), 0) << line;
    }

    /** Empty while the editor's content lies whole inside the window's content (nothing cut), at the largest scale
        that fits there, and the window inside the screen. */
    juce::String editorWholeInTheWindow (SolvaneAudioProcessorEditor& e)
    {
        auto* content = window->getContentComponent();
        const auto menu = content->getLocalArea (&e.getMainMenu(), e.getMainMenu().getLocalBounds());
        const auto view = content->getLocalArea (&e.getMainView(), e.getMainView().getLocalBounds());
        const auto shown = menu.getUnion (view);
        const auto room = content->getLocalBounds().withTrimmedTop (e.getY());
        juce::String wrong;

        if (! content->getLocalBounds().expanded (1).contains (shown))
            wrong << "content " << shown.toString() << " cut in " << content->getLocalBounds().toString() << "; ";

        const auto fit = juce::jmin (room.getWidth() / 1000.0, room.getHeight() / (e.getSnapshotsPanel().isVisible() ? 680.0 : 590.0));
        const auto s = (double) e.getShownScale();
        if (std::abs (s - fit) > 3.0e-3)
            wrong << "scale " << s << " in a room " << room.toString() << " that fits " << fit << "; ";

        if (! juce::Rectangle<int> (0, 0, 1920, 1080).contains (window->getScreenBounds()))
            wrong << "window " << window->getScreenBounds().toString() << " off the screen; ";

        return wrong;
    }

    /** True while the editor takes the window's content below the muted-input notice, whole. */
    bool editorTakesTheRoom (SolvaneAudioProcessorEditor& e)
    {
        auto* content = window->getContentComponent();
        const auto area = content->getLocalArea (&e, e.getLocalBounds());
        return area == content->getLocalBounds().withTrimmedTop (area.getY());
    }

    /** Holds the window manager still while in scope: what the window asks of it waits, as on a busy desktop. */
    struct WindowManagerHeld
    {
        explicit WindowManagerHeld (pid_t p) : pid (p)
        {
            if (pid > 0)
                ::kill (pid, SIGSTOP);
        }
        ~WindowManagerHeld() { release(); }
        void release()
        {
            if (pid > 0)
                ::kill (std::exchange (pid, 0), SIGCONT);
        }

        pid_t pid;
    };

    /** The real pointer, through the X server as a user's (xdotool): moved to p on the screen, and JUCE has had it. */
    void pointerTo (juce::Point<int> p)
    {
        const auto line = "xdotool mousemove " + juce::String (p.x) + " " + juce::String (p.y);
        ASSERT_EQ (std::system (line.toRawUTF8()), 0) << line;
        ASSERT_TRUE (pumpUntil ([p] { return juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt() == p; }, 10000))
            << "the pointer never came to " << p.toString() << ", JUCE has it at "
            << juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().toString();
    }

    /** The real pointer's left button pressed or released, and JUCE has had it. Known from the pointer's own press
        and drag state: the window manager's grab of a press sends crossing events whose state (no button yet) JUCE
        takes into its current modifiers, so those may not show the button while it is down. */
    void pointerButton (bool down)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto pressedBefore = source.getLastMouseDownTime();
        ASSERT_EQ (std::system (down ? "xdotool mousedown 1" : "xdotool mouseup 1"), 0);
        ASSERT_TRUE (pumpUntil ([&] { return down ? source.getLastMouseDownTime() != pressedBefore : ! source.isDragging(); }, 20000))
            << (down ? "the press" : "the release") << " never came; " << pointerState();
    }

    /** Where the X server and JUCE have the pointer, for a failure's message. */
    juce::String pointerState()
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        juce::ChildProcess x;
        const auto xSays = x.start ("xdotool getmouselocation") ? x.readAllProcessOutput().trim() : juce::String ("?");
        auto* under = source.getComponentUnderMouse();
        return "X: " + xSays + " (the window 0x" + juce::String::toHexString ((juce::pointer_sized_int) window->getPeer()->getNativeHandle())
               + " at " + window->getScreenBounds().toString() + "); JUCE: at " + source.getScreenPosition().toString()
               + (source.isDragging() ? ", a button down" : ", no button down") + ", over "
               + (under == nullptr ? juce::String ("nothing") : under->getName() + " " + typeid (*under).name())
               + (window->getPeer()->isFocused() ? ", focused" : ", not focused");
    }

    /** The real pointer pressed at `from` (screen), then moved by `by` in steps and held there. The window manager
        takes the press first (a click focuses and raises): hold it back only after the press. */
    void press (juce::Point<int> from)
    {
        pointerTo (from);
        pointerButton (true);
    }

    void dragBy (juce::Point<int> from, juce::Point<int> by)
    {
        for (int step = 1; step <= 6; ++step)
            pointerTo (from + by * step / 6);
    }

    /** Counts the editor's size changes at least minWidth wide (all are listed). */
    struct Resizes : juce::ComponentListener
    {
        explicit Resizes (int minWidthToCount = 0, int minHeightToCount = 0) : minWidth (minWidthToCount), minHeight (minHeightToCount) {}

        void componentMovedOrResized (juce::Component& c, bool, bool wasResized) override
        {
            if (! wasResized)
                return;

            if (c.getWidth() >= minWidth && c.getHeight() >= minHeight)
                ++count;

            if (++listed <= 12)
                sizes << " " << c.getWidth() << "x" << c.getHeight();
        }

        const int minWidth, minHeight;
        int count = 0, listed = 0;
        juce::String sizes;
    };
};
} // namespace

TEST_F (StandaloneUnderWindowManager, MaximisedTheEditorFitsWholeAndSettles)
{
    auto& editor = openWindow();
    manager().setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 1.0);
    pumpPending();

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE ("maximise " + juce::String (round + 1));
        // On a loaded machine JUCE now and then reports the window at its 128 px resize limit for a moment while
        // the window manager maximises it, and the editor follows that down and back up: a passing size of JUCE's,
        // not an exchange with the window manager, whose sizes are all near the screen's width.
        Resizes resizes (1200);
        editor.addComponentListener (&resizes);
        windowManager ("wmctrl -i -b add,maximized_vert,maximized_horz -r");

        // Settled: the editor takes the window's whole content (its one answer refused, or taken) and the content
        // fits whole in it, at the largest scale that does.
        const auto settled = [&]
        {
            return window->getHeight() >= 1070 && editorWholeInTheWindow (editor).isEmpty() && editorTakesTheRoom (editor);
        };
        EXPECT_TRUE (pumpUntil (settled, 20000)) << editorWholeInTheWindow (editor) << " window " << window->getBounds().toString();

        // What more comes meanwhile (an exchange of sizes without end would go on), then settled again.
        pumpUntil ([] { return false; }, 2000);
        EXPECT_TRUE (pumpUntil (settled, 20000)) << editorWholeInTheWindow (editor) << " window " << window->getBounds().toString();
        editor.removeComponentListener (&resizes);

        // The window manager's size, the editor's one answer, and the window manager's size again.
        EXPECT_LE (resizes.count, 4) << "the editor's sizes after the maximise:" << resizes.sizes;

        // A maximised window is no scale chosen: closed now, the app would reopen at 100 %.
        EXPECT_DOUBLE_EQ ((double) manager().getNonAutomatableParamValue (ParamData::scaleFactor), 1.0);

        // The band beside the content is the editor's, in its colour, not the window's black.
        EXPECT_TRUE (editorTakesTheRoom (editor));
        const auto band = editor.getLocalBounds().withLeft (editor.getMainView().getBoundsInParent().getRight() + 4).withTrimmedBottom (40);
        if (band.getWidth() > 4)
        {
            EXPECT_EQ (editor.createComponentSnapshot (band, true, 1.0f).getPixelAt (band.getWidth() / 2, band.getHeight() / 2).toString(),
                       GuiColours::backgroundColour.toString());
        }

        // JUCE's X11 window drops its backing image after three seconds without a paint, and its next paint sends
        // the window's bounds to the server again as JUCE last knew them. A paint that falls between the window
        // manager's restore and JUCE reading it would ask for the maximised size once more, which the window manager,
        // done maximising, grants: the window stays as large as the screen, and JUCE, reading the geometry after that,
        // tells the editor of no change. That is JUCE's, not the editor's; a paint just before keeps it out of the test.
        window->repaint();
        pumpUntil ([] { return false; }, 200);

        windowManager ("wmctrl -i -b remove,maximized_vert,maximized_horz -r");
        pumpUntil ([&] { return window->getWidth() < 1900 && editorFillsTheWindow (editor).isEmpty(); }, 20000);
        EXPECT_EQ (editorFillsTheWindow (editor), "") << "back from maximised";
    }
}

// Maximise and restore in quick succession (a double-click on the title bar twice, a tiling key pressed twice): the
// restore is the window's last size. An answer to the maximised size, landing with the window manager after the
// restore, would leave the window screen-sized and no longer maximised, the content at the maximised scale.
TEST_F (StandaloneUnderWindowManager, MaximisedAndRestoredAtOnceTheWindowIsBackAtItsSize)
{
    auto& editor = openWindow();
    manager().setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 1.0);
    pumpPending();
    ASSERT_TRUE (pumpUntil ([&] { return editorFillsTheWindow (editor).isEmpty() && editor.getWidth() == 1000; }, 20000))
        << editorFillsTheWindow (editor);
    const auto before = window->getBounds().getWidth();

    for (int round = 1; round <= 3; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));
        window->repaint();
        pumpUntil ([] { return false; }, 200);

        // Restored as soon as the editor has the maximised size, before anything else the editor may send.
        windowManager ("wmctrl -i -b add,maximized_vert,maximized_horz -r");
        ASSERT_TRUE (pumpUntil ([&] { return editor.getWidth() > 1500; }, 20000)) << "never maximised";

        // On a loaded machine the maximise can take longer than the three seconds after which JUCE's X11 window drops
        // its backing image; its next paint then sends the window's bounds again as JUCE knows them. Falling between
        // the restore and JUCE reading it, that paint asks for the maximised size once more, which the window manager,
        // done maximising, grants: the window stays screen-sized, unmaximised, and JUCE, reading no change, tells the
        // editor nothing. The paint is made now, while the window is still maximised.
        window->getPeer()->performAnyPendingRepaintsNow();
        windowManager ("wmctrl -i -b remove,maximized_vert,maximized_horz -r");

        const auto restored = [&] { return window->getWidth() == before && editorFillsTheWindow (editor).isEmpty(); };
        EXPECT_TRUE (pumpUntil (restored, 20000)) << "window " << window->getScreenBounds().toString() << " "
                                                  << editorFillsTheWindow (editor);

        // Nothing more comes after it.
        pumpUntil ([] { return false; }, 1000);
        EXPECT_TRUE (restored()) << "window " << window->getScreenBounds().toString() << " " << editorFillsTheWindow (editor);
        EXPECT_NEAR ((double) editor.getShownScale(), 1.0, 1.0e-6);
        EXPECT_DOUBLE_EQ ((double) manager().getNonAutomatableParamValue (ParamData::scaleFactor), 1.0);
    }
}

// Fullscreen on and off at 100 %, opened at 125 %: the window manager may hand back the size the window had when it
// opened; the window comes back at the scale chosen, which no size of the window manager's changes.
TEST_F (StandaloneUnderWindowManager, FullscreenOnAndOffComesBackAtTheScaleChosen)
{
    auto& editor = openWindow();
    ASSERT_TRUE (pumpUntil ([&] { return editorFillsTheWindow (editor).isEmpty() && editor.getWidth() == 1250; }, 20000));
    manager().setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 1.0);
    pumpPending();

    for (int round = 1; round <= 3; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));
        window->repaint();
        pumpUntil ([] { return false; }, 200);

        windowManager ("wmctrl -i -b add,fullscreen -r");
        EXPECT_TRUE (pumpUntil ([&] { return window->getWidth() == 1920 && editorWholeInTheWindow (editor).isEmpty(); }, 20000))
            << "window " << window->getScreenBounds().toString() << " " << editorWholeInTheWindow (editor);

        windowManager ("wmctrl -i -b remove,fullscreen -r");
        const auto back = [&] { return editor.getWidth() == 1000 && editorFillsTheWindow (editor).isEmpty(); };
        EXPECT_TRUE (pumpUntil (back, 20000)) << "window " << window->getScreenBounds().toString() << " editor "
                                              << editor.getBounds().toString() << " " << editorFillsTheWindow (editor);
        pumpUntil ([] { return false; }, 1000);
        EXPECT_TRUE (back()) << "editor " << editor.getBounds().toString();
        EXPECT_DOUBLE_EQ ((double) manager().getNonAutomatableParamValue (ParamData::scaleFactor), 1.0);
    }
}

TEST_F (StandaloneUnderWindowManager, AWiderWindowKeepsTheEditorsShapeOnTheScreen)
{
    auto& editor = openWindow();

    for (const bool barOpen : { false, true })
    {
        SCOPED_TRACE (barOpen ? "bar open" : "bar closed");
        manager().setNonAutomatableParamValue (nullptr, ParamData::snapshotVisible, barOpen);
        manager().setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 1.0);
        pumpPending();
        pumpUntil ([&] { return editorFillsTheWindow (editor).isEmpty(); });

        // As the window manager's resize makes it: 1800 wide, as high as it was.
        windowManager ("xdotool windowsize", "1800 " + juce::String (window->getHeight()));
        const auto settled = pumpUntil ([&] { return editorFillsTheWindow (editor).isEmpty() && EditorSize::cornerOnScreen (*window).isEmpty()
                                                     && window->getWidth() < 1800; }, 20000);
        EXPECT_TRUE (settled) << editorFillsTheWindow (editor) << EditorSize::cornerOnScreen (*window) << " window "
                              << window->getScreenBounds().toString();
        EXPECT_LE (window->getScreenBounds().getBottom(), 1080);
    }
}

TEST_F (StandaloneUnderWindowManager, TheRightBorderDraggedWideKeepsTheWindowOnTheScreen)
{
    auto& editor = openWindow();
    manager().setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 1.0);
    pumpPending();
    pumpUntil ([&] { return editorFillsTheWindow (editor).isEmpty(); });

    const auto w = (float) window->getWidth();
    dragInWindow ({ w - 2.0f, (float) window->getHeight() / 2.0f }, { 1900.0f - w, 0.0f });
    pumpUntil ([&] { return EditorSize::cornerOnScreen (*window).isEmpty() && editorFillsTheWindow (editor).isEmpty(); }, 5000);

    EXPECT_EQ (EditorSize::cornerOnScreen (*window), "");
    EXPECT_EQ (editorFillsTheWindow (editor), "");
    EXPECT_GE (window->getScreenBounds().getBottom(), 1070) << "as large as the screen allows";
}

// The window's bottom border dragged to the screen's edge, seven times over (seen once in seven: the window stayed
// 132 px short of where the pointer was released, and the scale saved was that of the size the pointer reached). The
// window ends as far as the screen allows, the content fills it, and the scale saved is the scale shown.
TEST_F (StandaloneUnderWindowManager, TheBottomBorderDraggedToTheScreensEdgeEndsThereAndSavesWhatIsShown)
{
    auto& editor = openWindow();

    for (int round = 0; round < 7; ++round)
    {
        SCOPED_TRACE ("drag " + juce::String (round + 1));
        manager().setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 1.0);
        pumpPending();
        ASSERT_TRUE (pumpUntil ([&] { return window->getWidth() < 1100 && editorFillsTheWindow (editor).isEmpty(); }, 20000));

        const auto bottom = (float) window->getScreenBounds().getBottom();
        dragInWindow ({ (float) window->getWidth() / 2.0f, (float) window->getHeight() - 2.0f }, { 0.0f, 1079.0f - bottom });

        const auto settled = [&]
        {
            return window->getScreenBounds().getBottom() >= 1070 && EditorSize::cornerOnScreen (*window).isEmpty()
                   && editorFillsTheWindow (editor).isEmpty();
        };
        EXPECT_TRUE (pumpUntil (settled, 10000)) << window->getScreenBounds().toString() << " " << editorFillsTheWindow (editor);

        // what more comes meanwhile, then still there
        pumpUntil ([] { return false; }, 500);
        EXPECT_TRUE (settled()) << window->getScreenBounds().toString() << " " << editorFillsTheWindow (editor);
        EXPECT_NEAR ((double) manager().getNonAutomatableParamValue (ParamData::scaleFactor), (double) editor.getShownScale(), 3.0e-3)
            << "the scale saved is the scale shown";
    }
}

TEST_F (StandaloneUnderWindowManager, TheSnapshotBarOpenedAtTheLargestScaleKeepsTheWindowOnTheScreen)
{
    auto& editor = openWindow();
    manager().setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 1.25);
    pumpPending();
    pumpUntil ([&] { return editorFillsTheWindow (editor).isEmpty(); });

    // The corner to the screen's last pixel: the largest scale there.
    const auto corner = editor.getResizeCorner().getScreenBounds().toFloat().getCentre() - window->getScreenPosition().toFloat();
    dragInWindow (corner, juce::Point<float> (1919.0f, 1079.0f) - (corner + window->getScreenPosition().toFloat()));
    pumpUntil ([&] { return editorFillsTheWindow (editor).isEmpty(); });
    ASSERT_GE (window->getScreenBounds().getBottom(), 1070);

    // The user opens the bar from the menu bar.
    const auto label = editor.getMainMenu().getSnapshotLabel().getScreenBounds().toFloat().getCentre() - window->getScreenPosition().toFloat();
    dragInWindow (label, {});
    pumpUntil ([&] { return editor.getSnapshotsPanel().getState() == TdSnapshotsAnimated::open; });
    pumpUntil ([&] { return editorFillsTheWindow (editor).isEmpty() && EditorSize::cornerOnScreen (*window).isEmpty(); }, 5000);

    ASSERT_EQ (editor.getSnapshotsPanel().getState(), TdSnapshotsAnimated::open);
    EXPECT_EQ (EditorSize::cornerOnScreen (*window), "") << "the window's border included";
    EXPECT_EQ (editorFillsTheWindow (editor), "");
    EXPECT_GE (window->getScreenBounds().getBottom(), 1070) << "as large as the screen allows";
}

// On a busy desktop the window manager grants a resize some time after the window asked, and a configure notice it
// sent before (a move's, a resize's) can come in between: JUCE reads the window's size back on it, still the old
// one. The bar opened then still ends with the window grown to the bar, at the scale it had.
TEST_F (StandaloneUnderWindowManager, TheBarOpenedWhileTheWindowManagerIsBusyGrowsTheWindow)
{
    const auto wm = windowManagerProcess();
    ASSERT_GT (wm, 0) << "no openbox beside the test";

    for (int round = 1;; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));
        auto& editor = openWindow();
        manager().setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 1.25);
        pumpPending();
        ASSERT_TRUE (pumpUntil ([&] { return editorFillsTheWindow (editor).isEmpty() && editor.getHeight() == 738; }, 20000))
            << editorFillsTheWindow (editor);

        // Sizes under 200 px wide are not counted: see below.
        Resizes resizes (200);
        editor.addComponentListener (&resizes);
        WindowManagerHeld held (wm);

        manager().setNonAutomatableParamValue (nullptr, ParamData::snapshotVisible, true);
        pumpPending();
        ASSERT_EQ (editor.getHeight(), 850) << "the editor asks for the bar's height";

        sendConfigureNotice (window->getPeer()->getNativeHandle());
        const auto readBack = pumpUntil ([&] { return resizes.sizes.contains ("1250x738"); }, 5000);
        held.release();

        // JUCE's X11 peer, painting after it dropped its image (three seconds without a paint, on a busy machine),
        // now and then reads the window's geometry as a default of its own (128 px) for a moment. Read then, the old
        // size never came back and the round is void; another one is run.
        if (resizes.listed > resizes.count && round < 3)
        {
            editor.removeComponentListener (&resizes);
            window.reset();
            pumpUntil ([] { return juce::ComponentPeer::getNumPeers() == 0; });
            continue;
        }

        EXPECT_TRUE (readBack) << "JUCE reads the window's size back before the window manager grants the ask; sizes"
                               << resizes.sizes;

        const auto settled = [&] { return editorFillsTheWindow (editor).isEmpty() && editor.getHeight() == 850; };
        EXPECT_TRUE (pumpUntil (settled, 20000)) << editorFillsTheWindow (editor) << " editor " << editor.getBounds().toString();
        pumpUntil ([] { return false; }, 1000);
        editor.removeComponentListener (&resizes);

        EXPECT_EQ (editor.getBounds().getWidth(), 1250) << "the editor's sizes:" << resizes.sizes;
        EXPECT_EQ (editor.getBounds().getHeight(), 850);
        EXPECT_NEAR ((double) manager().getNonAutomatableParamValue (ParamData::scaleFactor), 1.25, 1.0e-4);
        EXPECT_EQ (editorFillsTheWindow (editor), "");
        break;
    }
}

// A session saved at 200 % reopened on a 1920 x 1080 screen: the window opens wholly on the screen, at the largest
// scale that fits where it opens, its bottom at the screen's.
TEST_F (StandaloneUnderWindowManager, ARestoredScaleTooLargeForTheScreenOpensAtTheLargestThatFits)
{
    for (const bool barOpen : { false, true })
    {
        SCOPED_TRACE (barOpen ? "bar open" : "bar closed");
        {
            SolvanePluginInstance saved;
            saved.solvaneParamsManager->setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 2.0);
            saved.solvaneParamsManager->setNonAutomatableParamValue (nullptr, ParamData::snapshotVisible, barOpen);
            stateToRestore.reset();
            saved.getStateInformation (stateToRestore);
        }

        auto& editor = openWindow();
        const auto onScreen = [&] { return juce::Rectangle<int> (0, 0, 1920, 1080).contains (window->getScreenBounds())
                                           && editorFillsTheWindow (editor).isEmpty(); };
        EXPECT_TRUE (pumpUntil (onScreen, 20000)) << "window " << window->getScreenBounds().toString() << " "
                                                  << editorFillsTheWindow (editor);
        EXPECT_EQ (EditorSize::cornerOnScreen (*window), "");
        EXPECT_EQ ((bool) manager().getNonAutomatableParamValue (ParamData::snapshotVisible), barOpen);
        EXPECT_GE (window->getScreenBounds().getBottom(), 1076) << "as large as fits, scale "
                                                                << (double) manager().getNonAutomatableParamValue (ParamData::scaleFactor);
        window.reset();
        pumpUntil ([] { return juce::ComponentPeer::getNumPeers() == 0; });
    }
}

// On a busy desktop the window manager grants a size some time after the window asked it, and a configure notice read
// meanwhile gives the window its old size back while the user still holds the button. Only the user's own drag of
// the corner or the border chooses a scale: each ends at the scale it reached, and a window manager's resize while
// the user holds the title bar (after a border drag, the button up since) chooses nothing.
TEST_F (StandaloneUnderWindowManager, ASizeGivenWhileTheUserHoldsTheButtonChoosesNothing)
{
    const auto wm = windowManagerProcess();
    ASSERT_GT (wm, 0) << "no openbox beside the test";
    auto& editor = openWindow();
    const auto scale = [this] { return (double) manager().getNonAutomatableParamValue (ParamData::scaleFactor); };
    const auto at = [this] (float x, float y) { return window->getScreenPosition() + juce::Point<float> (x, y).roundToInt(); };

    enum class Held { corner, bottomBorder, titleBar };
    struct Case
    {
        const char* name;
        Held held;
        double expected;
    };

    for (const auto& c : { Case { "the corner dragged to 120 %", Held::corner, 1.2 },
                           Case { "the bottom border dragged to 120 %", Held::bottomBorder, 1.2 },
                           Case { "the title bar held while the window manager resizes", Held::titleBar, 1.1 } })
    {
        SCOPED_TRACE (c.name);
        manager().setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 1.0);
        pumpPending();
        ASSERT_TRUE (pumpUntil ([&] { return editor.getWidth() == 1000 && editorFillsTheWindow (editor).isEmpty(); }, 20000));

        if (c.held == Held::titleBar)
        {
            // A border drag first, its button released: the window's right border to 110 %.
            const auto border = at ((float) window->getWidth() - 2.0f, (float) window->getHeight() / 2.0f);
            press (border);
            dragBy (border, { 100, 0 });
            pointerButton (false);
            ASSERT_TRUE (pumpUntil ([&] { return editor.getWidth() == 1100 && editorFillsTheWindow (editor).isEmpty(); }, 20000))
                << "editor " << editor.getBounds().toString();
            ASSERT_NEAR (scale(), 1.1, 1.0e-3);

            press (at ((float) window->getWidth() / 2.0f, 10.0f));
            windowManager ("xdotool windowsize", "1700 900");
            EXPECT_TRUE (pumpUntil ([&] { return editor.getWidth() > 1600; }, 20000)) << "the window manager's size never came";
            pumpUntil ([] { return false; }, 300);
        }
        else
        {
            const auto from = c.held == Held::corner ? editor.getResizeCorner().getScreenBounds().getCentre()
                                                     : at ((float) window->getWidth() / 2.0f, (float) window->getHeight() - 2.0f);
            press (from);
            WindowManagerHeld held (wm);
            dragBy (from, c.held == Held::corner ? juce::Point<int> (200, 118) : juce::Point<int> (0, 118));

            // The window manager has granted nothing yet: its notice reads the old size back, the button still down.
            sendConfigureNotice (window->getPeer()->getNativeHandle());
            EXPECT_TRUE (pumpUntil ([&] { return editor.getWidth() == 1000; }, 5000)) << "never read back";
            pumpPending();

            // Released before the window manager comes back to it.
            pointerButton (false);
            held.release();
        }

        if (juce::Desktop::getInstance().getMainMouseSource().isDragging())
            pointerButton (false);

        const auto settled = [&]
        {
            return std::abs (editor.getWidth() - (int) std::lround (1000.0 * c.expected)) <= 2 && editorFillsTheWindow (editor).isEmpty();
        };
        EXPECT_TRUE (pumpUntil (settled, 20000)) << "editor " << editor.getBounds().toString() << " " << editorFillsTheWindow (editor);
        pumpUntil ([] { return false; }, 500);
        EXPECT_TRUE (settled()) << "editor " << editor.getBounds().toString() << " " << editorFillsTheWindow (editor);
        EXPECT_NEAR (scale(), c.expected, 1.0e-2) << "the scale saved";
    }
}

// Maximised at 100 %, the content shown larger: a pixel's wobble on the resize corner (a press, a move of one pixel,
// the release) moves the scale chosen by that pixel, not to the maximised window's, and restored the window is back
// at the scale chosen.
TEST_F (StandaloneUnderWindowManager, APixelsWobbleOnTheCornerOfTheMaximisedWindowKeepsTheScaleChosen)
{
    auto& editor = openWindow();
    manager().setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 1.0);
    pumpPending();
    ASSERT_TRUE (pumpUntil ([&] { return editor.getWidth() == 1000 && editorFillsTheWindow (editor).isEmpty(); }, 20000));

    windowManager ("wmctrl -i -b add,maximized_vert,maximized_horz -r");
    ASSERT_TRUE (pumpUntil ([&] { return window->getHeight() >= 1070 && editorWholeInTheWindow (editor).isEmpty(); }, 20000))
        << editorWholeInTheWindow (editor);
    ASSERT_GT (editor.getShownScale(), 1.5f);

    const auto corner = editor.getResizeCorner().getScreenBounds().getCentre();
    press (corner);
    dragBy (corner, { 1, 0 });
    pointerButton (false);
    pumpUntil ([] { return false; }, 500);
    const auto chosen = (double) manager().getNonAutomatableParamValue (ParamData::scaleFactor);
    EXPECT_NEAR (chosen, 1.0, 2.0e-3) << "a pixel's move";

    window->repaint();
    pumpUntil ([] { return false; }, 200);
    windowManager ("wmctrl -i -b remove,maximized_vert,maximized_horz -r");
    const auto back = [&] { return window->getWidth() < 1900 && editorFillsTheWindow (editor).isEmpty(); };
    EXPECT_TRUE (pumpUntil (back, 20000)) << "window " << window->getScreenBounds().toString() << " " << editorFillsTheWindow (editor);
    EXPECT_NEAR (editor.getWidth(), 1000.0 * chosen, 2.0) << "editor " << editor.getBounds().toString();
}

// The window manager sizes the window and the editor answers, but fullscreen reaches the window manager before the
// answer: fullscreen off gives the window manager's size back, which is a size of a new episode, answered again, and
// the window ends at the scale chosen (not kept as if the answer to it had been refused).
TEST_F (StandaloneUnderWindowManager, ASizeGivenBackAfterFullscreenIsAnsweredAgain)
{
    const auto wm = windowManagerProcess();
    ASSERT_GT (wm, 0) << "no openbox beside the test";
    auto& editor = openWindow();
    manager().setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 1.0);
    pumpPending();
    ASSERT_TRUE (pumpUntil ([&] { return editor.getWidth() == 1000 && editorFillsTheWindow (editor).isEmpty(); }, 20000));

    // Asked again while the window manager drops it (it may, just after the window's own resize).
    for (int ask = 0; ask < 5 && editor.getWidth() >= 700; ++ask)
    {
        windowManager ("xdotool windowsize", "607 924");
        pumpUntil ([&] { return editor.getWidth() < 700; }, 4000);
    }

    ASSERT_LT (editor.getWidth(), 700) << "the window manager's size never came: window " << window->getScreenBounds().toString();

    {
        // The answer goes out after the fullscreen reached the window manager.
        WindowManagerHeld held (wm);
        windowManager ("wmctrl -i -b add,fullscreen -r");
        EXPECT_TRUE (pumpUntil ([&] { return editor.getWidth() == 1000; }, 5000)) << "no answer";
        pumpPending();
    }

    EXPECT_TRUE (pumpUntil ([&] { return window->getWidth() == 1920 && editorWholeInTheWindow (editor).isEmpty(); }, 20000))
        << "window " << window->getScreenBounds().toString() << " " << editorWholeInTheWindow (editor);
    window->repaint();
    pumpUntil ([] { return false; }, 400);

    windowManager ("wmctrl -i -b remove,fullscreen -r");
    const auto back = [&] { return editor.getWidth() == 1000 && editorFillsTheWindow (editor).isEmpty(); };
    EXPECT_TRUE (pumpUntil (back, 20000)) << "window " << window->getScreenBounds().toString() << " editor "
                                          << editor.getBounds().toString() << " " << editorFillsTheWindow (editor);
    pumpUntil ([] { return false; }, 1000);
    EXPECT_TRUE (back()) << "editor " << editor.getBounds().toString() << " shown " << editor.getShownScale();
    EXPECT_DOUBLE_EQ ((double) manager().getNonAutomatableParamValue (ParamData::scaleFactor), 1.0);
}

// The window manager sizes the window edge to edge of the screen, one way or both, without maximising it (a tiling
// key, a restore or fullscreen off that leaves the screen's size): the window is the editor's, answered at the scale
// chosen. Only the window manager's own word (maximised, fullscreen) keeps a size it gives, never the window's bounds.
TEST_F (StandaloneUnderWindowManager, AWindowEdgeToEdgeNeitherMaximisedNorFullscreenComesBackToTheScaleChosen)
{
    struct EdgeToEdge
    {
        const char* name;
        const char* geometry;  // wmctrl's gravity, x, y, width, height
        int minWidth, minHeight;
    };

    const EdgeToEdge sizes[] = {
        { "as large as the screen", "0,0,0,1920,1080", 1900, 1000 },
        { "as high as the screen", "0,400,0,1108,1080", 0, 1000 },
        { "as wide as the screen", "0,0,300,1920,600", 1900, 0 },
    };

    auto& editor = openWindow();
    manager().setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 1.1);
    pumpPending();
    ASSERT_TRUE (pumpUntil ([&] { return editor.getWidth() == 1100 && editorFillsTheWindow (editor).isEmpty(); }, 20000))
        << "editor " << editor.getBounds().toString() << " " << editorFillsTheWindow (editor);

    for (const auto& size : sizes)
    {
        SCOPED_TRACE (size.name);
        window->repaint();
        pumpUntil ([] { return false; }, 200);

        // The window manager's size reached the editor (asked again while the window manager drops it, as it may just
        // after the window's own resize).
        Resizes given (size.minWidth, size.minHeight);
        editor.addComponentListener (&given);

        for (int ask = 0; ask < 5 && given.count == 0; ++ask)
        {
            windowManager ("wmctrl -i -r", juce::String ("-e ") + size.geometry);
            pumpUntil ([&] { return given.count > 0; }, 4000);
        }

        EXPECT_GT (given.count, 0) << "the window manager's size never came: window " << window->getScreenBounds().toString();

        const auto back = [&] { return editor.getWidth() == 1100 && editorFillsTheWindow (editor).isEmpty(); };
        EXPECT_TRUE (pumpUntil (back, 20000)) << "window " << window->getScreenBounds().toString() << " editor "
                                              << editor.getBounds().toString() << " shown " << editor.getShownScale();
        pumpUntil ([] { return false; }, 1000);
        editor.removeComponentListener (&given);
        EXPECT_TRUE (back()) << "window " << window->getScreenBounds().toString() << " shown " << editor.getShownScale()
                             << "; the editor's sizes:" << given.sizes;
        EXPECT_NEAR ((double) manager().getNonAutomatableParamValue (ParamData::scaleFactor), 1.1, 1.0e-6);
    }
}

// Maximised, then fullscreen: the window manager holds the window's size, the content whole at the largest scale that
// fits in it, and the scale chosen stays the one saved; the app closed so and opened again opens at the scale chosen.
TEST_F (StandaloneUnderWindowManager, MaximisedOrFullscreenTheSizeIsKeptAndTheScaleChosenIsWhatIsSaved)
{
    struct Held
    {
        const char* name;
        const char* on;
    };

    const Held helds[] = {
        { "maximised", "wmctrl -i -b add,maximized_vert,maximized_horz -r" },
        { "fullscreen", "wmctrl -i -b add,fullscreen -r" },
    };

    for (const auto& held : helds)
    {
        SCOPED_TRACE (held.name);
        auto& editor = openWindow();
        manager().setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 1.1);
        pumpPending();
        ASSERT_TRUE (pumpUntil ([&] { return editor.getWidth() == 1100 && editorFillsTheWindow (editor).isEmpty(); }, 20000))
            << "editor " << editor.getBounds().toString() << " " << editorFillsTheWindow (editor);
        window->repaint();
        pumpUntil ([] { return false; }, 200);

        windowManager (held.on);
        const auto kept = [&] { return window->getHeight() >= 1070 && window->getWidth() == 1920 && editorWholeInTheWindow (editor).isEmpty(); };
        EXPECT_TRUE (pumpUntil (kept, 20000)) << "window " << window->getScreenBounds().toString() << " " << editorWholeInTheWindow (editor);
        pumpUntil ([] { return false; }, 1000);
        EXPECT_TRUE (kept()) << "window " << window->getScreenBounds().toString() << " " << editorWholeInTheWindow (editor);
        EXPECT_GT (editor.getShownScale(), 1.7f);
        EXPECT_NEAR ((double) manager().getNonAutomatableParamValue (ParamData::scaleFactor), 1.1, 1.0e-6);

        // Closed as it is: the state the app keeps, opened again in a fresh window.
        stateToRestore.reset();
        window->getAudioProcessor()->getStateInformation (stateToRestore);
        window.reset();
        ASSERT_TRUE (pumpUntil ([] { return juce::ComponentPeer::getNumPeers() == 0; }, 20000));

        auto& reopened = openWindow();
        const auto atChosen = [&] { return reopened.getWidth() == 1100 && editorFillsTheWindow (reopened).isEmpty(); };
        EXPECT_TRUE (pumpUntil (atChosen, 20000)) << "reopened: editor " << reopened.getBounds().toString() << " "
                                                  << editorFillsTheWindow (reopened);
        EXPECT_NEAR ((double) manager().getNonAutomatableParamValue (ParamData::scaleFactor), 1.1, 1.0e-6);
        stateToRestore.reset();
        window.reset();
        ASSERT_TRUE (pumpUntil ([] { return juce::ComponentPeer::getNumPeers() == 0; }, 20000));
    }
}

// Pictures of the screen (by hand: SOLVANOR_PICTURES=<folder>): restored, maximised, restored again, fullscreen, a state
// at 200 % loaded over the open window.
TEST_F (StandaloneUnderWindowManager, DISABLED_Pictures)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("SOLVANOR_PICTURES", "/tmp");
    auto& editor = openWindow();
    manager().setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 1.0);
    pumpPending();
    const auto shoot = [&] (const char* name)
    {
        pumpUntil ([] { return false; }, 1500);
        window->repaint();
        pumpUntil ([] { return false; }, 500);
        const auto line = "import -window root " + folder + "/" + name + ".png";
        EXPECT_EQ (std::system (line.toRawUTF8()), 0);
        std::cout << name << ": window " << window->getScreenBounds().toString() << " editor " << editor.getBounds().toString()
                  << " shown " << editor.getShownScale() << " chosen "
                  << (double) manager().getNonAutomatableParamValue (ParamData::scaleFactor) << " " << editorWholeInTheWindow (editor) << std::endl;
    };
    shoot ("restored");
    windowManager ("wmctrl -i -b add,maximized_vert,maximized_horz -r");
    shoot ("maximised");
    windowManager ("wmctrl -i -b remove,maximized_vert,maximized_horz -r");
    shoot ("restored-after-maximise");
    windowManager ("wmctrl -i -b add,fullscreen -r");
    shoot ("fullscreen");
    windowManager ("wmctrl -i -b remove,fullscreen -r");
    shoot ("restored-after-fullscreen");
    {
        SolvanePluginInstance saved;
        saved.solvaneParamsManager->setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 2.0);
        juce::MemoryBlock state;
        saved.getStateInformation (state);
        window->getAudioProcessor()->setStateInformation (state.getData(), (int) state.getSize());
    }
    shoot ("state-at-200");
    manager().setNonAutomatableParamValue (nullptr, ParamData::snapshotVisible, true);
    shoot ("state-at-200-bar-open");
}
