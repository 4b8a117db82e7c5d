// Sizes the editor is given from outside (a host's frame through JUCE's wrappers, the standalone window's border)
// and the resize corner dragged to the screen's edge: the content fills the window, the corner stays on the screen.

#include "EditorOnDesktop.h"
#include "EditorSizeChecks.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <gtest/gtest.h>

// The standalone window builds its instance through the plug-in's entry point.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new SolvanePluginInstance();
}

namespace
{
using namespace solvanor::test;

class SizeFromOutside : public EditorOnDesktop
{
protected:
    /** A press on the resize corner, a drag in steps to `to` (window coordinates) and the release there. */
    void dragCornerTo (juce::Point<float> to)
    {
        const auto from = centreOf (editor->getResizeCorner());
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        mouse (*editor, from);
        mouse (*editor, from, left);

        for (int step = 1; step <= 8; ++step)
            mouse (*editor, from + (to - from) * ((float) step / 8.0f), left);

        mouse (*editor, to);
        pumpPending();
    }

    double scale() { return (double) manager.getNonAutomatableParamValue (ParamData::scaleFactor); }
};

enum class Path { vst3, lv2, unasked };

const char* nameOf (Path p)
{
    return p == Path::vst3 ? "VST3 (constrainer, then setBounds)" : p == Path::lv2 ? "LV2 (setBoundsConstrained)" : "setBounds unasked";
}
} // namespace

TEST_F (SizeFromOutside, AHostsSizeBecomesTheScaleAndTheContentFillsTheWindow)
{
    open();
    const juce::Point<int> sizes[] = { { 1600, 944 }, { 800, 472 }, { 1400, 738 } };

    for (const auto path : { Path::vst3, Path::lv2, Path::unasked })
    {
        for (const bool barOpen : { false, true })
        {
            for (const auto size : sizes)
            {
                SCOPED_TRACE (juce::String (nameOf (path)) + (barOpen ? ", bar open, " : ", bar closed, ") + size.toString());
                setNa (ParamData::scaleFactor, 1.25);
                setNa (ParamData::snapshotVisible, barOpen);
                pumpPending();
                ASSERT_EQ (editor->getHeight(), barOpen ? 850 : 738);
                EXPECT_DOUBLE_EQ (editor->getConstrainer()->getFixedAspectRatio(), barOpen ? 1000.0 / 680.0 : 1000.0 / 590.0);

                if (path == Path::vst3)
                    EditorSize::giveAsVst3Host (*editor, size.x, size.y);
                else if (path == Path::lv2)
                    EditorSize::giveAsLv2Host (*editor, size.x, size.y);
                else
                    EditorSize::giveUnasked (*editor, size.x, size.y);

                pumpPending();
                EXPECT_EQ (EditorSize::contentFillsWindow (*editor, manager), "");

                // Sizes of the window's shape are taken as they are.
                if (! barOpen && size.x != 1400)
                {
                    EXPECT_EQ (editor->getWidth(), size.x);
                    EXPECT_EQ (editor->getHeight(), size.y);
                    EXPECT_NEAR (scale(), size.x / 1000.0, 1.0e-6);
                }

                // Nothing the host gave is cut: the window is at most as large as given, but where a ratio-keeping
                // host stretched one side only (LV2 keeps the width and lets the height follow).
                if (path != Path::lv2)
                {
                    EXPECT_LE (editor->getWidth(), size.x + 1);
                    EXPECT_LE (editor->getHeight(), size.y + 1);
                }
            }
        }
    }
}

TEST_F (SizeFromOutside, ASizeBeyondTheLimitsIsTheNearestScaleInThem)
{
    open();

    for (const auto size : { juce::Point<int> { 3000, 1770 }, juce::Point<int> { 200, 118 } })
    {
        SCOPED_TRACE (size.toString());
        EditorSize::giveUnasked (*editor, size.x, size.y);
        pumpPending();
        EXPECT_EQ (EditorSize::contentFillsWindow (*editor, manager), "");
        EXPECT_NEAR (scale(), size.x > 1000 ? 2.0 : 0.5, 1.0e-6);
    }
}

TEST_F (SizeFromOutside, TheCornerDraggedToTheScreensBottomRightPixelKeepsTheWindowOnTheScreen)
{
    // 1920 x 1080: the test displays' size.
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    ASSERT_EQ (area, juce::Rectangle<int> (0, 0, 1920, 1080));

    for (const bool barOpen : { false, true })
    {
        SCOPED_TRACE (barOpen ? "bar open" : "bar closed");
        open();
        setNa (ParamData::scaleFactor, 1.25);
        setNa (ParamData::snapshotVisible, barOpen);
        pumpPending();
        ASSERT_EQ (editor->getScreenBounds(), juce::Rectangle<int> (0, 0, 1250, barOpen ? 850 : 738));

        dragCornerTo ({ 1919.0f, 1079.0f });

        EXPECT_EQ (EditorSize::cornerOnScreen (*editor), "");
        EXPECT_EQ (EditorSize::contentFillsWindow (*editor, manager), "");
        // As large as the screen allows: the window reaches the bottom edge, near the pointer.
        EXPECT_EQ (editor->getScreenBounds().getBottom(), 1080);
        EXPECT_NEAR (scale(), 1080.0 / (barOpen ? 680.0 : 590.0), 1.0e-4);

        // Back along the diagonal, the corner comes under the pointer again.
        dragCornerTo (centreOf (editor->getResizeCorner()) - juce::Point<float> (500.0f, barOpen ? 340.0f : 295.0f));
        EXPECT_NEAR (scale(), 1080.0 / (barOpen ? 680.0 : 590.0) - 0.5, 1.0e-3);
        EXPECT_EQ (EditorSize::contentFillsWindow (*editor, manager), "");
        editor.reset();
        pumpPending();
    }
}

TEST_F (SizeFromOutside, TheCornerOfAWindowLowOnTheScreenReachesOnlyTheBottomEdge)
{
    open();
    editor->setTopLeftPosition (300, 400);
    pumpPending();

    dragCornerTo (centreOf (editor->getResizeCorner()) + juce::Point<float> (1000.0f, 1000.0f));

    EXPECT_EQ (EditorSize::cornerOnScreen (*editor), "");
    EXPECT_EQ (editor->getScreenBounds().getBottom(), 1080);
    EXPECT_NEAR (scale(), 680.0 / 590.0, 1.0e-4);
}

namespace
{
/** The standalone app's window, as the app builds it (JUCE's own title bar and resizable border), on the test's
    simulated bus. */
class StandaloneBorder : public WindowFixture
{
protected:
    void TearDown() override
    {
        window.reset();
        pumpUntil ([] { return juce::ComponentPeer::getNumPeers() == 0; });
        pumpPending();
    }

    SolvaneAudioProcessorEditor& openWindow()
    {
        window = std::make_unique<juce::StandaloneFilterWindow> ("Solvanor", juce::Colours::black, nullptr, false);
        window->setTopLeftPosition (100, 50);
        window->setVisible (true);
        pumpPending();
        auto* e = dynamic_cast<SolvaneAudioProcessorEditor*> (window->getAudioProcessor()->getActiveEditor());
        EXPECT_NE (e, nullptr);
        return *e;
    }

    SolvaneParamsManager& manager() { return *dynamic_cast<SolvanePluginInstance&> (*window->getAudioProcessor()).solvaneParamsManager; }

    /** A press at `from` in the window (on its border or the editor), a drag by `by` and the release. */
    void dragInWindow (juce::Point<float> from, juce::Point<float> by)
    {
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        auto* peer = window->getPeer();
        const auto event = [&] (juce::Point<float> p, juce::ModifierKeys mods)
        {
            time += 25;
            juce::ModifierKeys::currentModifiers = mods;
            // The window moves as its left or top edge is dragged: positions stay in screen terms.
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p - window->getScreenPosition().toFloat(),
                                    mods, 0.0f, 0.0f, time);
        };

        const auto start = from + window->getScreenPosition().toFloat();
        event (start, {});
        event (start, left);

        for (int step = 1; step <= 6; ++step)
            event (start + by * ((float) step / 6.0f), left);

        event (start + by, {});
        pumpPending();
    }

    /** Empty while the editor sits whole in the window's content and fills it, below the muted-input notice. */
    juce::String editorFillsTheWindow (SolvaneAudioProcessorEditor& e)
    {
        auto* content = window->getContentComponent();
        const auto inContent = content->getLocalArea (&e, e.getLocalBounds());

        if (inContent.getRight() != content->getWidth() || inContent.getBottom() != content->getHeight() || inContent.getX() != 0)
            return "editor at " + inContent.toString() + " in content " + content->getLocalBounds().toString();

        return EditorSize::contentFillsWindow (e, manager());
    }

    SimulatedHidBus bus;
    SimulatedHidBus::ScopedDefault useBus { bus };
    std::unique_ptr<juce::StandaloneFilterWindow> window;
    juce::int64 time = 1000000;
};
} // namespace

TEST_F (StandaloneBorder, DraggedBordersBecomeTheScale)
{
    auto& editor = openWindow();
    manager().setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 1.0);
    pumpPending();
    ASSERT_EQ (editorFillsTheWindow (editor), "");
    ASSERT_EQ (editor.getWidth(), 1000);
    ASSERT_TRUE (window->isResizable());

    // The right border 300 px left, then the bottom border 200 px up.
    const auto w = (float) window->getWidth();
    dragInWindow ({ w - 2.0f, (float) window->getHeight() / 2.0f }, { -300.0f, 0.0f });
    EXPECT_EQ (editorFillsTheWindow (editor), "");
    EXPECT_NEAR ((double) manager().getNonAutomatableParamValue (ParamData::scaleFactor), 0.7, 0.01);

    dragInWindow ({ (float) window->getWidth() / 2.0f, (float) window->getHeight() - 2.0f }, { 0.0f, -200.0f });
    EXPECT_EQ (editorFillsTheWindow (editor), "");
    EXPECT_LT ((double) manager().getNonAutomatableParamValue (ParamData::scaleFactor), 0.7);

    // Aimed at the corner triangle, landed on the border just outside it: both edges, up and left.
    manager().setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 1.0);
    pumpPending();
    dragInWindow ({ (float) window->getWidth() - 2.0f, (float) window->getHeight() - 2.0f }, { -300.0f, -200.0f });
    EXPECT_EQ (editorFillsTheWindow (editor), "");

    // With the snapshot bar open the window keeps the taller shape.
    manager().setNonAutomatableParamValue (nullptr, ParamData::snapshotVisible, true);
    manager().setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 1.0);
    pumpPending();
    ASSERT_EQ (editor.getHeight(), 680);
    dragInWindow ({ (float) window->getWidth() - 2.0f, (float) window->getHeight() / 2.0f }, { 400.0f, 0.0f });
    EXPECT_EQ (editorFillsTheWindow (editor), "");
    EXPECT_NEAR ((double) manager().getNonAutomatableParamValue (ParamData::scaleFactor), 1.4, 0.01);
}

TEST_F (StandaloneBorder, TheCornerDraggedToTheScreensBottomRightPixelKeepsTheWholeWindowOnTheScreen)
{
    auto& editor = openWindow();

    for (const bool barOpen : { false, true })
    {
        SCOPED_TRACE (barOpen ? "bar open" : "bar closed");
        manager().setNonAutomatableParamValue (nullptr, ParamData::snapshotVisible, barOpen);
        manager().setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 1.25);
        pumpPending();

        // From the corner's centre (screen terms) to the screen's last pixel.
        const auto corner = editor.getResizeCorner().getScreenBounds().toFloat().getCentre() - window->getScreenPosition().toFloat();
        dragInWindow (corner, juce::Point<float> (1919.0f, 1079.0f) - (corner + window->getScreenPosition().toFloat()));

        EXPECT_EQ (EditorSize::cornerOnScreen (*window), "") << "the window's border included";
        EXPECT_EQ (editorFillsTheWindow (editor), "");
        EXPECT_GE (window->getScreenBounds().getBottom(), 1079) << "as large as the screen allows";
    }
}
