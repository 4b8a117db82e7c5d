/*
 * Tests for the plugin editor window, run against a real plugin instance with its parameter
 * manager and a recorder that logs each parameter write. The window's size follows two
 * non-automatable parameters, the scale factor and the snapshot bar's visibility, from a base of
 * 1000 x 590 (680 with the bar open). The main menu, snapshot panel and main view are laid out at
 * 125 % and drawn through a transform of scale / 1.25. Other tests cover the mouse-over flag, the
 * snapshot parameter's buttons, the bar's slide on a manual frame clock, and how listeners,
 * analyser threads and the shared look-and-feel are released when an editor closes.
 */
#include "editor/ChannelMode.h"
#include "editor/HeaderPanelView.h"
#include "editor/SolvaneAudioProcessorEditor.h"
#include "editor/SolvaneView.h"
#include "lookandfeel/GuiColours.h"
#include "params/ParamData.h"

#include <gmock/gmock.h>

#include <algorithm>

#include <support/ManualFrameClock.h>
#include <support/Pixels.h>
#include <support/PluginGuiFixture.h>
#include <support/SyntheticMouse.h>

namespace
{
using namespace solvanor::test;
using Rect = juce::Rectangle<int>;

// Fixture helpers: they open an editor that the test owns, write non-automatable parameters as an
// outside source (a null source), and map a child's bounds into editor coordinates.
class EditorWindow : public PluginGuiFixture
{
protected:
    // createEditor hands back a raw pointer, and the unique_ptr takes ownership of it. If the cast
    // fails, the expectation records the failure and a null pointer is returned.
    std::unique_ptr<SolvaneAudioProcessorEditor> open (SolvanePluginInstance& p)
    {
        auto* editor = dynamic_cast<SolvaneAudioProcessorEditor*> (p.createEditor());
        EXPECT_NE (editor, nullptr);
        return std::unique_ptr<SolvaneAudioProcessorEditor> (editor);
    }

    std::unique_ptr<SolvaneAudioProcessorEditor> open() { return open (instance); }

    // The null source makes the editor react to these writes as if a host or a state had made
    // them, not as its own writes.
    void setNa (int id, juce::var v) { manager.setNonAutomatableParamValue (nullptr, id, v); }

    static Rect inEditor (SolvaneAudioProcessorEditor& e, juce::Component& c)
    {
        // This goes through getLocalArea, so transforms on the parents are included. A child drawn
        // at 1.6x shows here at its on-screen size, not at its layout size.
        return e.getLocalArea (&c, c.getLocalBounds().toFloat()).toNearestInt();
    }
};

struct SizeCase
{
    double scale;
    bool barOpen;
    int width, height;
};

TEST_F (EditorWindow, SizeFollowsScaleAndSnapshotBar)
{
    // Height is 590 × scale, rounded, plus 112 × scale / 1.25 while the bar is open. For example,
    // 1.25 open gives 737.5 + 112, rounded to 850, and 2.0 open gives 1180 + 179.2, rounded to
    // 1360. Width is 1000 × scale.
    const SizeCase cases[] = { { 1.25, false, 1250, 738 }, { 1.25, true, 1250, 850 }, { 0.5, false, 500, 295 },
                               { 2.0, false, 2000, 1180 }, { 1.0, false, 1000, 590 }, { 2.0, true, 2000, 1360 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.scale) + (c.barOpen ? " open" : " closed"));
        setNa (ParamData::scaleFactor, c.scale);
        setNa (ParamData::snapshotVisible, c.barOpen);

        // built in that state, and reaching it from the default state while open
        auto editor = open();
        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_EQ (editor->getHeight(), c.height);
        // Content keeps its 125 % layout, so scale 2.0 draws it through a 1.6x transform and scale
        // 0.5 through 0.4x.
        EXPECT_EQ (editor->getMainView().getTransform(), juce::AffineTransform::scale ((float) c.scale / 1.25f));

        // The same target state is also reached by parameter changes on a live editor, which
        // checks the resize path as well as the constructor.
        setNa (ParamData::scaleFactor, 1.25);
        setNa (ParamData::snapshotVisible, false);
        setNa (ParamData::scaleFactor, c.scale);
        setNa (ParamData::snapshotVisible, c.barOpen);
        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_EQ (editor->getHeight(), c.height);
    }
}

// A scale outside 50..200 % (a host or a state writing it): the window keeps its size at 125 %, and the content is
// drawn at that scale only as far as the window holds it, never past the window.
TEST_F (EditorWindow, ScaleOutsideTheRangeKeepsTheSizeAndDrawsTheContentInsideIt)
{
    auto editor = open();

    // Each pair is the scale written and the scale the content is then drawn at. At 2.5 the
    // content would overflow the 1250-pixel window, so it stays at 1.25 (transform 1). At 0.3 it
    // fits and is drawn at 0.3.
    for (const auto& [s, drawn] : { std::pair { 2.5f, 1.25f }, std::pair { 0.3f, 0.3f } })
    {
        SCOPED_TRACE (s);
        // Resetting to 1.25 first makes every out-of-range write a real change from a valid state.
        setNa (ParamData::scaleFactor, 1.25);
        setNa (ParamData::scaleFactor, s);
        EXPECT_EQ (editor->getBounds().getWidth(), 1250);
        EXPECT_EQ (editor->getBounds().getHeight(), 738);

        for (auto* c : { (juce::Component*) &editor->getMainMenu(), (juce::Component*) &editor->getSnapshotsPanel(),
                         (juce::Component*) &editor->getMainView() })
        {
            EXPECT_EQ (c->getTransform(), juce::AffineTransform::scale (drawn / 1.25f));
            // The tolerance absorbs float rounding of the transformed right edge.
            EXPECT_LE (inEditor (*editor, *c).getRight(), 1250.0f + 1.0e-3f);
        }
    }
}

TEST_F (EditorWindow, AHostWidthOffTheWindowsShapeBecomesTheScaleThatFitsAndTheWindowThatScalesSize)
{
    auto editor = open();
    // 1400 x 738 is wider than the 1000:590 shape. Height is the side that decides: scale = 738 /
    // 590 ≈ 1.2508.
    editor->setSize (1400, 738);

    // the content at once as large as fits, the window its size once the host's call has returned
    const auto s = 738.0 / 590.0;
    EXPECT_NEAR ((double) manager.getNonAutomatableParamValue (ParamData::scaleFactor), s, 1.0e-6);
    EXPECT_EQ (editor->getMainView().getTransform(), juce::AffineTransform::scale ((float) s / 1.25f));
    // The width is corrected only after pending messages run: round(1000 × 1.2508) = 1251, not the
    // 1400 the host asked for.
    pumpPending();
    EXPECT_EQ (editor->getWidth(), 1251);
    EXPECT_EQ (editor->getHeight(), 738);
    EXPECT_EQ (inEditor (*editor, editor->getMainView()).getRight(), 1251);
    // The corner stays 18 pixels square at this scale and sits in the window's bottom-right
    // corner.
    EXPECT_EQ (editor->getResizeCorner().getBounds(), Rect (1251 - 18, 738 - 18, 18, 18));
}

TEST_F (EditorWindow, CornerIsReconfiguredOnlyWhenTheBaseHeightChanges)
{
    auto editor = open();
    auto& constrainer = editor->getResizeCorner().getConstrainer();
    // The aspect ratio is width over the base height. Minimum and maximum height are that base
    // height at 0.5 and 2.0: 295 and 1180, or 340 and 1360 with the bar open.
    EXPECT_DOUBLE_EQ (constrainer.getFixedAspectRatio(), 1000.0 / 590.0);
    EXPECT_EQ (constrainer.getMinimumHeight(), 295);
    EXPECT_EQ (constrainer.getMaximumHeight(), 1180);

    setNa (ParamData::snapshotVisible, true);
    EXPECT_DOUBLE_EQ (constrainer.getFixedAspectRatio(), 1000.0 / 680.0);
    EXPECT_EQ (constrainer.getMinimumHeight(), 340);
    EXPECT_EQ (constrainer.getMaximumHeight(), 1360);

    // a new scale with the same base height leaves the corner's configuration alone
    editor->getResizeCorner().setFixedAspectRatio (1.0);
    setNa (ParamData::scaleFactor, 1.0);
    EXPECT_DOUBLE_EQ (constrainer.getFixedAspectRatio(), 1.0);

    setNa (ParamData::snapshotVisible, false);
    EXPECT_DOUBLE_EQ (constrainer.getFixedAspectRatio(), 1000.0 / 590.0);
}

TEST_F (EditorWindow, SnapshotBarAndWhatIsInItAreParameter85ForTheHost)
{
    auto editor = open();
    juce::Component inside;
    // A child added later still maps to the snapshot parameter, so the lookup walks up the parent
    // chain rather than matching only the panel itself.
    editor->getSnapshotsPanel().addChildComponent (inside);

    EXPECT_EQ (editor->getControlParameterIndex (editor->getSnapshotsPanel()), ParamData::snapshotParamId);
    EXPECT_EQ (editor->getControlParameterIndex (inside), ParamData::snapshotParamId);
    EXPECT_EQ (editor->getControlParameterIndex (editor->getMainView()), -1);
    EXPECT_EQ (editor->getControlParameterIndex (editor->getMainMenu()), -1);
    EXPECT_EQ (editor->getControlParameterIndex (*editor), -1);
    // Removed by hand because inside lives on the stack, while the panel is still alive.
    editor->getSnapshotsPanel().removeChildComponent (&inside);
}

TEST_F (EditorWindow, OpenSnapshotBarMovesTheMainViewDown)
{
    auto editor = open();
    setNa (ParamData::snapshotVisible, true);
    EXPECT_TRUE (editor->getSnapshotsPanel().isVisible());
    // At 1.25 the bar is 112 high, placed just under the 31-pixel menu. The main view starts at 31
    // + 112 = 143, and the window grows to 850.
    EXPECT_EQ (editor->getSnapshotsPanel().getBounds(), Rect (0, 31, 1250, 112));
    EXPECT_EQ (editor->getMainView().getBounds(), Rect (0, 143, 1250, 706));
    EXPECT_EQ (editor->getResizeCorner().getBounds(), Rect (1232, 832, 18, 18));

    setNa (ParamData::snapshotVisible, false);
    EXPECT_FALSE (editor->getSnapshotsPanel().isVisible());
    // Closing moves the view back under the menu without changing its size.
    EXPECT_EQ (editor->getMainView().getBounds(), Rect (0, 31, 1250, 706));
}

TEST_F (EditorWindow, MouseOverEditorHoldsAcrossChildrenAndWhileTheZoomMenuIsOpen)
{
    auto editor = open();
    editor->setVisible (true);
    auto& menu = editor->getMainMenu();
    auto& view = editor->getMainView().getHeaderPanel();

    // Each mouse event reaches the child first and then the editor, the way a listener registered
    // on a child would hear it.
    SyntheticMouse overMenu (menu);
    overMenu.alsoDeliverTo (*editor);
    SyntheticMouse overView (view);
    overView.alsoDeliverTo (*editor);

    recorder.clear();
    overMenu.enter ({ 600, 10 });
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::mouseOverEditor), juce::var (true));
    ASSERT_EQ (recorder.nonAutomatable (ParamData::mouseOverEditor).size(), 1u);
    // The flag is written once with a null source, so listeners in the editor itself also hear it.
    EXPECT_EQ (recorder.nonAutomatable (ParamData::mouseOverEditor)[0].source, nullptr);

    // onto the header: still inside the editor
    overMenu.exit ({ 600, 40 });
    overView.enter ({ 600, 5 });
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::mouseOverEditor), juce::var (true));
    // Moving from the menu to the header keeps the flag true and adds no second write.
    EXPECT_EQ (recorder.nonAutomatable (ParamData::mouseOverEditor).size(), 1u);

    // out of the window while the chart's zoom menu holds the mouse
    setNa (ParamData::popupMenuOpened, true);
    // The exit point lies outside the window. With popupMenuOpened true the flag must stay set
    // anyway.
    overView.exit ({ 600, -500 });
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::mouseOverEditor), juce::var (true));

    setNa (ParamData::popupMenuOpened, false);
    overView.exit ({ 600, -500 });
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::mouseOverEditor), juce::var (false));

    overView.enter ({ 600, 5 });
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::mouseOverEditor), juce::var (true));
    // Destroying the editor while the pointer is over it clears the flag.
    editor.reset();
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::mouseOverEditor), juce::var (false));
}

TEST_F (EditorWindow, LayoutAtTheDefaultScale)
{
    auto editor = open();
    auto& e = *editor;
    auto& view = e.getMainView();
    EXPECT_EQ (Rect (0, 0, 1250, 738), e.getLocalBounds());
    // At 1.25 the heights are menu 31, header 100, chart 441 and params 165, stacked from y 0. The
    // params panel ends at 737, inside the 738-pixel window.
    EXPECT_EQ (inEditor (e, e.getMainMenu()), Rect (0, 0, 1250, 31));
    EXPECT_EQ (inEditor (e, e.getMainMenu().getUsbButton()), Rect (1212, 0, 31, 31));
    EXPECT_EQ (inEditor (e, view.getHeaderPanel()), Rect (0, 31, 1250, 100));
    EXPECT_EQ (inEditor (e, view.getChartPanel()), Rect (0, 131, 1250, 441));
    EXPECT_EQ (inEditor (e, view.getChartPanel().getChartPanel()), Rect (120, 146, 1038, 379));
    EXPECT_EQ (inEditor (e, view.getChartPanel().getAnalyserView()), Rect (120, 146, 1038, 379));
    EXPECT_EQ (inEditor (e, view.getParamsPanel()), Rect (0, 572, 1250, 165));

    // Column x positions step by 139. Column 5 is 415 wide, so 696 + 415 + 1 = 1112 is where
    // column 6 starts.
    const int xs[] = { 1, 140, 279, 418, 557, 696, 1112 };
    for (int column = 0; column < 7; ++column)
    {
        auto& box = *view.getParamsPanel().getBox (false, column);
        const auto r = inEditor (e, box);
        EXPECT_EQ (r.getX(), xs[column]) << column;
        EXPECT_EQ (r.getY(), 573) << column;
        EXPECT_EQ (r.getHeight(), 163) << column;
    }
    EXPECT_EQ (inEditor (e, *view.getParamsPanel().getBox (false, 5)).getWidth(), 415);
    EXPECT_EQ (e.getResizeCorner().getBounds(), Rect (1232, 720, 18, 18));
    // The corner is kept on top so the views laid out after it never cover it.
    EXPECT_TRUE (e.getResizeCorner().isAlwaysOnTop());
}

TEST_F (EditorWindow, LayoutAtScaleOne)
{
    setNa (ParamData::scaleFactor, 1.0);
    auto editor = open();
    EXPECT_EQ (editor->getLocalBounds(), Rect (0, 0, 1000, 590));
    // The corner scales with the window: 18 at 1.25 becomes 14 at 1.0, and it is 14 pixels from
    // each edge.
    EXPECT_EQ (editor->getResizeCorner().getBounds(), Rect (986, 576, 14, 14));
    EXPECT_EQ (inEditor (*editor, editor->getMainView().getParamsPanel()), Rect (0, 458, 1000, 132));
}

// "STEREO", "M/S" and "DUAL" stand apart at every scale the editor takes, whichever mode is on: between each two of
// them at least two whole columns of display pixels that neither text touches.
TEST_F (EditorWindow, ChannelModeTextsStandApartAtEveryScale)
{
    // Covers every scale the corner allows, with steps close together at the small end.
    for (const auto scale : { 0.5, 0.55, 0.6, 0.65, 0.7, 0.75, 0.8, 0.9, 1.0, 1.25, 1.5, 1.75, 2.0 })
    {
        SCOPED_TRACE (scale);
        setNa (ParamData::scaleFactor, scale);
        auto editor = open();
        auto& mode = editor->getMainView().getHeaderPanel().getChannelMode();
        const auto area = inEditor (*editor, mode);

        for (int on = 0; on < 3; ++on)
        {
            SCOPED_TRACE (on);
            // Mode values 0, 1 and 2 each switch on one of the three buttons. pumpPending lets the
            // asynchronous repaint and state update land before the snapshot is taken.
            manager.setParamValue (nullptr, ParamData::eqModeParamId, (float) on);
            pumpPending();

            // The texts' ink: what changes when the three buttons are hidden.
            const auto shown = editor->createComponentSnapshot (area, true, 1.0f);
            for (int i = 0; i < 3; ++i)
                mode.getButton (i).setVisible (false);
            const auto bare = editor->createComponentSnapshot (area, true, 1.0f);
            for (int i = 0; i < 3; ++i)
                mode.getButton (i).setVisible (true);

            // A column counts as inked if any pixel in it differs by more than 3 in a channel
            // between the two snapshots.
            const auto inked = [&] (int x)
            {
                for (int y = 0; y < shown.getHeight(); ++y)
                    if (! coloursNear (colourAt (shown, x, y), colourAt (bare, x, y), 3))
                        return true;
                return false;
            };

            for (int i = 0; i < 2; ++i)
            {
                // from the middle of one text's box to the middle of the next one's
                const auto from = inEditor (*editor, mode.getButton (i)).getCentreX() - area.getX();
                const auto to = inEditor (*editor, mode.getButton (i + 1)).getCentreX() - area.getX();
                int run = 0, longest = 0;
                for (int x = from; x < to; ++x)
                {
                    // The run resets on each inked column, so longest is the widest gap of clean
                    // columns between the two centres.
                    run = inked (x) ? 0 : run + 1;
                    longest = std::max (longest, run);
                }
                EXPECT_GE (longest, 2) << mode.getButton (i).getButtonText() << " and " << mode.getButton (i + 1).getButtonText();
            }
        }

        editor.reset();
    }
}

TEST_F (EditorWindow, OpeningAndClosingWithTwoInstancesLeavesNothingBehind)
{
    // A second plugin instance with its own manager, to check that closing one editor leaves the
    // other one's threads and look intact.
    SolvanePluginInstance other;
    auto& otherManager = *other.solvaneParamsManager;

    // One count per automatable parameter and one per non-automatable parameter, in id order.
    // Equal vectors mean every listener added was removed again.
    const auto countListeners = [] (TdParamsManager& m)
    {
        std::vector<int> counts;
        for (int id = 0; id < m.getNumParams(); ++id)
            counts.push_back (m.getAutomatableParameter (id)->listeners.size());
        for (int id = 0; id < m.getNumNonAutomatableParams(); ++id)
            counts.push_back (m.getNumNonAutomatableListeners (id));
        return counts;
    };

    const auto before = countListeners (manager);
    const auto otherBefore = countListeners (otherManager);
    // Counts the users of the shared look-and-feel, so the end of the test can check that the
    // editors release their share.
    const auto usersBefore = SharedTindralLookAndFeel::getNumUsers();

    auto otherEditor = open (other);

    // Taken after the other editor is open, so the loop checks that each of this instance's
    // editors removes the connection-list listener it adds.
    const auto unitListListeners = instance.hidManager->connectionListListeners.size();

    for (int i = 0; i < 100; ++i)
    {
        auto editor = open();
        // An open editor must have registered something, otherwise the equality after reset would
        // prove nothing.
        ASSERT_NE (countListeners (manager), before);
        editor.reset();
        ASSERT_EQ (countListeners (manager), before) << i;
        ASSERT_EQ (instance.hidManager->connectionListListeners.size(), unitListListeners) << i;

        // the closed editor's analyser stopped its thread; the other's still runs
        ASSERT_FALSE (instance.fftProcessor.isAnalysisThreadRunning()) << i;
        ASSERT_TRUE (other.fftProcessor.isAnalysisThreadRunning()) << i;

        // the other instance's editor keeps the product's look, down to its deepest children
        ASSERT_NE (dynamic_cast<TindralLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr) << i;
        ASSERT_NE (dynamic_cast<TindralLookAndFeel*> (&otherEditor->getMainView().getParamsPanel().getBox (false, 0)->getLookAndFeel()),
                   nullptr) << i;
    }

    otherEditor.reset();
    // After both editors close, the other manager's listeners and the shared look's user count are
    // back to where they were before.
    EXPECT_EQ (countListeners (otherManager), otherBefore);
    EXPECT_EQ (SharedTindralLookAndFeel::getNumUsers(), usersBefore);
}

TEST_F (EditorWindow, ClosingTheLastEditorLetsTheLooksTypefaceGo)
{
    // a host opens and closes the window many times in a session: each look-and-feel made on opening must go whole
    ASSERT_EQ (SharedTindralLookAndFeel::getNumUsers(), 0);

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);
        juce::Typeface::Ptr face;
        {
            auto editor = open();
            // Rendering makes the look load its typeface, so there is something to leak.
            render (*editor);
            face = juce::LookAndFeel::getDefaultLookAndFeel().getTypefaceForFont (juce::Font (12.0f));
            ASSERT_NE (dynamic_cast<TindralLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
        }

        ASSERT_NE (face, nullptr);
        // A count of 1 means only the local face pointer still holds the typeface, so the
        // look-and-feel released its reference when the editor closed.
        EXPECT_EQ (face->getReferenceCount(), 1) << "something outlives the editor with the look's typeface";
    }
}

TEST_F (EditorWindow, PaintsTheBackgroundBehindTheViews)
{
    auto editor = open();
    auto image = render (*editor);
    // under the chart's grid, between the meter columns, the main view shows through
    EXPECT_TRUE (pixelNear (image, 600, 560, GuiColours::backgroundColour, 0));
}

TEST_F (EditorWindow, SnapshotParameterLightsItsButtonClampedToTheStrip)
{
    auto editor = open();
    auto& strip = editor->getSnapshotsPanel().getSnapshots();
    EXPECT_TRUE (strip.getButton (0).getToggleState()) << "the current snapshot at construction";

    // Values are truncated and then clamped to the strip: 31.7 lights button 31, 12.9 lights 12,
    // -3 lights 0, and 40 lights 31.
    const std::pair<float, int> cases[] = { { 4.0f, 4 }, { 31.7f, 31 }, { -3.0f, 0 }, { 40.0f, 31 }, { 12.9f, 12 } };
    for (auto [value, index] : cases)
    {
        SCOPED_TRACE (value);
        // the model keeps its own range: the editor hears the raw value as a host would send it
        editor->paramValueChanged (ParamData::snapshotParamId, value);
        // Exactly one button is lit each time: the one at the expected index.
        for (int i = 0; i < TdSnapshots::numButtons; ++i)
            EXPECT_EQ (strip.getButton (i).getToggleState(), i == index) << i;
    }

    // other ids are ignored
    editor->paramValueChanged (3, 7.0f);
    // The last case left button 12 lit, and a change of id 3 does not touch the strip.
    EXPECT_TRUE (strip.getButton (12).getToggleState());
}

TEST_F (EditorWindow, ClickingASnapshotButtonWritesItInOneGestureEvenWhenAlreadySelected)
{
    setNa (ParamData::snapshotVisible, true);
    auto editor = open();
    editor->setVisible (true);
    auto& strip = editor->getSnapshotsPanel().getSnapshots();

    // Button 6 twice in a row checks a click on the already selected snapshot. Button 0 then moves
    // the selection away from 6 again.
    for (auto [index, again] : { std::pair (6, false), std::pair (6, true), std::pair (0, false) })
    {
        SCOPED_TRACE (index);
        recorder.clear();
        auto& button = strip.getButton (index);
        SyntheticMouse (button).click (button.getLocalBounds().getCentre().toFloat());

        // the model passes an unchanged value on to nobody: the host still sees the user's gesture
        if (again)
            EXPECT_THAT (ParamRecorder::lines (recorder.automatable (ParamData::snapshotParamId)),
                         ::testing::ElementsAre ("begin 85", "end 85"));
        else
            EXPECT_TRUE (recorder.isOneGestureFrom (nullptr, ParamData::snapshotParamId, { (float) index }));

        EXPECT_EQ (manager.getParamValue (ParamData::snapshotParamId), (float) index);
        EXPECT_TRUE (button.getToggleState());
        // Runs the recall that the click queued, so it does not spill into the next case.
        pumpPending();  // the snapshot's recall
    }

    EXPECT_EQ (editor->getControlParameterIndex (strip.getButton (17)), ParamData::snapshotParamId);
}

TEST_F (EditorWindow, SnapshotLabelSlidesTheBarOpenAndShutOnTheFrameClock)
{
    ManualFrameClock clock;
    // Built with a manual frame clock, so the test drives each animation step explicitly.
    SolvaneAudioProcessorEditor editor (instance, manager, clock);
    editor.setVisible (true);
    auto& panel = editor.getSnapshotsPanel();
    auto& label = editor.getMainMenu().getSnapshotLabel();
    SyntheticMouse mouse (label);

    recorder.clear();
    mouse.click (label.getLocalBounds().getCentre().toFloat());

    // written by the editor itself, so its own handler does not jump the bar open without the slide
    const auto writes = recorder.nonAutomatable (ParamData::snapshotVisible);
    ASSERT_EQ (writes.size(), 1u);
    EXPECT_EQ (writes[0].value, juce::var (true));
    // A non-null source marks the write as the editor's own, which it ignores in its listener. The
    // animation is not skipped.
    EXPECT_NE (writes[0].source, nullptr);

    // the window grows first, then the strip holds and slides in
    EXPECT_EQ (panel.getState(), TdSnapshotsAnimated::opening);
    EXPECT_EQ (editor.getHeight(), 850);
    EXPECT_EQ (editor.getMainView().getY(), 143);
    EXPECT_TRUE (panel.isVisible());
    // The strip starts one bar-height above its panel, hidden, before it slides down.
    EXPECT_EQ (panel.getSnapshots().getY(), -112);
    // Traced on the clock: holding at 199 ms, sliding at 201, between -112 and 0 at 376, and fully
    // open by 576.
    clock.advance (199);
    EXPECT_TRUE (panel.isHolding());
    clock.advance (2);
    EXPECT_TRUE (panel.isSliding());
    clock.advance (175);
    EXPECT_GT (panel.getSnapshots().getY(), -112);
    EXPECT_LT (panel.getSnapshots().getY(), 0);
    clock.advance (200);
    EXPECT_EQ (panel.getState(), TdSnapshotsAnimated::open);
    EXPECT_EQ (panel.getSnapshots().getY(), 0);
    EXPECT_EQ (editor.getResizeCorner().getConstrainer().getFixedAspectRatio(), 1000.0 / 680.0);

    // closing slides out first; the window shrinks only after the slide and its hold
    recorder.clear();
    mouse.click (label.getLocalBounds().getCentre().toFloat());
    ASSERT_EQ (recorder.nonAutomatable (ParamData::snapshotVisible).size(), 1u);
    // The close comes from the same source as the open, so it is animated too.
    EXPECT_EQ (recorder.nonAutomatable (ParamData::snapshotVisible)[0].source, writes[0].source);
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::snapshotVisible), juce::var (false));
    EXPECT_EQ (panel.getState(), TdSnapshotsAnimated::closing);
    // At 351 ms the window is still 850 high and the panel holds. By 452 ms the bar is closed and
    // the window is back to 738.
    clock.advance (351);
    EXPECT_EQ (editor.getHeight(), 850);
    EXPECT_TRUE (panel.isHolding());
    clock.advance (101);
    EXPECT_EQ (panel.getState(), TdSnapshotsAnimated::closed);
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (editor.getHeight(), 738);
    EXPECT_EQ (editor.getMainView().getY(), 31);
    EXPECT_EQ (editor.getResizeCorner().getConstrainer().getFixedAspectRatio(), 1000.0 / 590.0);
}

TEST_F (EditorWindow, SnapshotVisibleFromElsewhereAppliesAtOnce)
{
    ManualFrameClock clock;
    SolvaneAudioProcessorEditor editor (instance, manager, clock);
    // Written with a null source, so the change takes effect at once without a slide. The clock is
    // never advanced.
    setNa (ParamData::snapshotVisible, true);
    EXPECT_EQ (editor.getSnapshotsPanel().getState(), TdSnapshotsAnimated::open);
    EXPECT_EQ (editor.getSnapshotsPanel().getSnapshots().getY(), 0);
    EXPECT_EQ (editor.getHeight(), 850);

    setNa (ParamData::snapshotVisible, false);
    EXPECT_EQ (editor.getSnapshotsPanel().getState(), TdSnapshotsAnimated::closed);
    EXPECT_FALSE (editor.getSnapshotsPanel().isVisible());
    EXPECT_EQ (editor.getHeight(), 738);
}

TEST_F (EditorWindow, LayoutWithTheSnapshotBarOpenMovesEverythingBelowTheMenu112Down)
{
    setNa (ParamData::snapshotVisible, true);
    auto editor = open();
    auto& e = *editor;
    auto& view = e.getMainView();
    EXPECT_EQ (e.getLocalBounds(), Rect (0, 0, 1250, 850));
    EXPECT_EQ (inEditor (e, e.getMainMenu()), Rect (0, 0, 1250, 31));
    EXPECT_EQ (inEditor (e, e.getMainMenu().getUsbButton()), Rect (1212, 0, 31, 31));
    // The main view's whole column moves down by the bar's 112: header 31 → 143, chart 131 → 243,
    // params 572 → 684.
    EXPECT_EQ (inEditor (e, e.getSnapshotsPanel()), Rect (0, 31, 1250, 112));
    EXPECT_EQ (inEditor (e, view.getHeaderPanel()), Rect (0, 143, 1250, 100));
    EXPECT_EQ (inEditor (e, view.getChartPanel()), Rect (0, 243, 1250, 441));
    EXPECT_EQ (inEditor (e, view.getChartPanel().getChartPanel()), Rect (120, 258, 1038, 379));
    EXPECT_EQ (inEditor (e, view.getParamsPanel()), Rect (0, 684, 1250, 165));
    // The first box sits one pixel inside the params panel on each side: 138 x 163.
    EXPECT_EQ (inEditor (e, *view.getParamsPanel().getBox (false, 0)), Rect (1, 685, 138, 163));
}

TEST_F (EditorWindow, MouseOverEditorIsJudgedInTheEditorsOwnCoordinates)
{
    // A host places the editor at an offset in its window: the pointer is tested against the editor's own area,
    // not against its bounds in the host's component (which would miss the top-left strip and count a strip
    // right of the editor as inside).
    auto editor = open();
    editor->setTopLeftPosition (100, 50);
    editor->setVisible (true);
    auto& menu = editor->getMainMenu();
    SyntheticMouse overMenu (menu);
    overMenu.alsoDeliverTo (*editor);

    // Points are given in the menu's coordinates. The editor's offset of (100, 50) must not change
    // the result.
    overMenu.enter ({ 20, 10 });
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::mouseOverEditor), juce::var (true));

    // x 1300 is past the editor's 1250 width, so the pointer has left the editor.
    overMenu.exit ({ 1300, 10 });
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::mouseOverEditor), juce::var (false));
}
} // namespace
