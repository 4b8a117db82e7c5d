// Sizes the editor is given from outside (a host's frame through JUCE's wrappers, the standalone window's border)
// and the resize corner dragged to the screen's edge: the content fills the window, the corner stays on the screen.

#include "EditorOnDesktop.h"
#include "EditorSizeChecks.h"
#include "StandaloneOnDesktop.h"

#include <lookandfeel/GuiColours.h>

#include <gtest/gtest.h>

#include <cstdlib>

// The standalone window builds its instance through the plug-in's entry point.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new SolvanePluginInstance();
}

namespace
{
using namespace solvanor::test;

enum class Path { vst3, lv2, unasked };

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

    /** A Ctrl-click on the resize corner (back to 100 %). */
    void ctrlClickTheCorner()
    {
        const auto at = centreOf (editor->getResizeCorner());
        const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);
        mouse (*editor, at, ctrl);
        mouse (*editor, at, ctrl.withFlags (juce::ModifierKeys::leftButtonModifier));
        mouse (*editor, at, ctrl);
        pumpPending();
    }

    // The scale chosen (saved with the state) and the scale the content is drawn at.
    double scale() { return (double) manager.getNonAutomatableParamValue (ParamData::scaleFactor); }
    double shown() { return (double) editor->getShownScale(); }

    void give (Path path, juce::Point<int> size);
};

const char* nameOf (Path p)
{
    return p == Path::vst3 ? "VST3 (constrainer, then setBounds)" : p == Path::lv2 ? "LV2 (setBoundsConstrained)" : "setBounds unasked";
}

void SizeFromOutside::give (Path path, juce::Point<int> size)
{
    if (path == Path::vst3)
        EditorSize::giveAsVst3Host (*editor, size.x, size.y);
    else if (path == Path::lv2)
        EditorSize::giveAsLv2Host (*editor, size.x, size.y);
    else
        EditorSize::giveUnasked (*editor, size.x, size.y);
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

                give (path, size);

                pumpPending();
                EXPECT_EQ (EditorSize::contentFillsWindow (*editor, manager), "");

                // Sizes of the window's shape are taken as they are.
                if (! barOpen && size.x != 1400)
                {
                    EXPECT_EQ (editor->getWidth(), size.x);
                    EXPECT_EQ (editor->getHeight(), size.y);
                    EXPECT_NEAR (scale(), size.x / 1000.0, 1.0e-6);
                }

                // Nothing the host gave is cut: the window is at most as large as given, whichever way it came.
                EXPECT_LE (editor->getWidth(), size.x + 1);
                EXPECT_LE (editor->getHeight(), size.y + 1);
            }
        }
    }
}

TEST_F (SizeFromOutside, ASizeBeyondTheLimitsOrTheScreenIsTheNearestScaleInThem)
{
    open();

    // 3000 x 1770 is beyond both the largest scale and the 1920 x 1080 screen: the screen's height bounds it.
    for (const auto size : { juce::Point<int> { 3000, 1770 }, juce::Point<int> { 200, 118 } })
    {
        for (const auto path : { Path::vst3, Path::lv2, Path::unasked })
        {
            SCOPED_TRACE (juce::String (nameOf (path)) + ", " + size.toString());
            setNa (ParamData::scaleFactor, 1.25);
            pumpPending();
            give (path, size);
            pumpPending();
            EXPECT_EQ (EditorSize::contentFillsWindow (*editor, manager), "");
            EXPECT_EQ (EditorSize::cornerOnScreen (*editor), "");
            EXPECT_NEAR (scale(), size.x > 1000 ? 1080.0 / 590.0 : 0.5, 1.0e-3);
        }
    }
}

namespace
{
struct HostCase
{
    const char* name;
    Path path;
    bool barOpen;
    // The size the host gives the frame for the editor's size now.
    juce::Point<int> (*hostWants) (juce::Rectangle<int> editorSize);
};

// Fractional display scales: the frame's width or height lands on an odd pixel.
juce::Point<int> oddWidth (juce::Rectangle<int> r) { return { r.getWidth() | 1, r.getHeight() }; }
juce::Point<int> oddHeight (juce::Rectangle<int> r) { return { r.getWidth(), r.getHeight() | 1 }; }
// A size of the window's shape, rounded by the host a pixel away from the scale's own rounding.
juce::Point<int> shapeRounded (juce::Rectangle<int>) { return { 1483, 874 }; }
// A maximised plug-in window (1920 x 1061 by the window manager) and a wider LV2 frame, whatever the editor answers.
juce::Point<int> maximised (juce::Rectangle<int>) { return { 1920, 1061 }; }
juce::Point<int> widerFrame (juce::Rectangle<int>) { return { 1800, 919 }; }
juce::Point<int> tallerFrame (juce::Rectangle<int>) { return { 1250, 1000 }; }

std::ostream& operator<< (std::ostream& o, const HostCase& c)
{
    return o << c.name << ", " << nameOf (c.path) << (c.barOpen ? ", bar open" : ", bar closed");
}

class HostExchange : public SizeFromOutside, public ::testing::WithParamInterface<HostCase>
{
protected:
    /** The host and the editor in turns, as a plug-in window's frame and its editor: the host gives the frame the
        size it wants for the editor's size now, the editor takes it and the message loop runs (the editor's answer
        comes after the call). Ends when the host wants what the editor has; the number of sizes the host gave, at
        most 100. */
    int exchange()
    {
        int given = 0;

        while (given < 100)
        {
            const auto wants = GetParam().hostWants (editor->getBounds());

            if (wants == juce::Point<int> (editor->getWidth(), editor->getHeight()))
                break;

            give (GetParam().path, wants);
            ++given;
            pumpPending();
        }

        return given;
    }
};
} // namespace

TEST_P (HostExchange, SettlesAtOnceAndLeavesTheContentWholeInTheHostsSize)
{
    const auto& c = GetParam();
    open();
    setNa (ParamData::snapshotVisible, c.barOpen);
    setNa (ParamData::scaleFactor, 1.2);
    pumpPending();
    const auto baseH = c.barOpen ? 680.0 : 590.0;
    ASSERT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1200, (int) std::lround (1.2 * baseH)));

    const auto given = exchange();
    const auto wanted = c.hostWants (editor->getBounds());

    // The largest scale whose content fits in the host's size, on the screen; nothing cut.
    const auto fit = juce::jmin (wanted.x / 1000.0, wanted.y / baseH, 1080.0 / baseH);

    // A pixel's rounding is taken as it is; a size the host keeps is answered once, and then kept.
    const auto offShape = std::abs (std::lround (1000.0 * fit) - wanted.x) > 2 || std::abs (std::lround (baseH * fit) - wanted.y) > 2;
    EXPECT_LE (given, offShape ? 2 : 1) << "sizes the host gave before the two agreed";
    EXPECT_EQ (wanted, juce::Point<int> (editor->getWidth(), editor->getHeight()));
    EXPECT_NEAR (scale(), fit, 2.0e-3);

    const auto inEditor = [this] (juce::Component& part) { return editor->getLocalArea (&part, part.getLocalBounds()); };
    for (auto* part : { (juce::Component*) &editor->getMainMenu(), (juce::Component*) &editor->getMainView() })
    {
        const auto r = inEditor (*part);
        EXPECT_TRUE (editor->getLocalBounds().expanded (1).contains (r)) << r.toString() << " in " << editor->getLocalBounds().toString();
    }

    // The content reaches the window's edge on one side at least.
    const auto content = inEditor (editor->getMainView()).getUnion (inEditor (editor->getMainMenu()));
    EXPECT_TRUE (std::abs (content.getRight() - editor->getWidth()) <= 2 || std::abs (content.getBottom() - editor->getHeight()) <= 2)
        << "content " << content.toString() << " in " << editor->getLocalBounds().toString();
    EXPECT_EQ (editor->getResizeCorner().getBounds().getBottomRight(), editor->getLocalBounds().getBottomRight());

    // Where the content leaves room (a band beside or below it, clear of the corner), the editor's own colour.
    const auto corner = editor->getResizeCorner().getHeight();
    const auto right = editor->getLocalBounds().withLeft (content.getRight() + 1).withTrimmedBottom (corner + 2);
    const auto below = editor->getLocalBounds().withTop (content.getBottom() + 1).withTrimmedRight (corner + 2);
    for (const auto band : { right, below })
    {
        if (band.getWidth() <= 4 || band.getHeight() <= 4)
            continue;

        const auto image = editor->createComponentSnapshot (band, true, 1.0f);
        for (const auto at : { juce::Point<int> (1, 1), juce::Point<int> (band.getWidth() / 2, band.getHeight() / 2) })
            EXPECT_EQ (image.getPixelAt (at.x, at.y).toString(), GuiColours::backgroundColour.toString())
                << "band " << band.toString() << " at " << at.toString();
    }
}

INSTANTIATE_TEST_SUITE_P (
    Hosts, HostExchange,
    ::testing::Values (HostCase { "rounds the width to an odd pixel", Path::unasked, false, oddWidth },
                       HostCase { "rounds the width to an odd pixel", Path::lv2, false, oddWidth },
                       HostCase { "rounds the height to an odd pixel", Path::unasked, false, oddHeight },
                       HostCase { "rounds the height to an odd pixel", Path::lv2, true, oddHeight },
                       HostCase { "rounds the width to an odd pixel", Path::unasked, true, oddWidth },
                       HostCase { "rounds a size of the shape by a pixel", Path::unasked, false, shapeRounded },
                       HostCase { "rounds a size of the shape by a pixel", Path::lv2, false, shapeRounded },
                       HostCase { "keeps a maximised window", Path::unasked, false, maximised },
                       HostCase { "keeps a maximised window", Path::lv2, false, maximised },
                       HostCase { "keeps a maximised window", Path::unasked, true, maximised },
                       HostCase { "keeps a wider frame", Path::lv2, false, widerFrame },
                       HostCase { "keeps a wider frame", Path::unasked, true, widerFrame },
                       HostCase { "keeps a taller frame", Path::lv2, false, tallerFrame }));

// A window manager maximising a window resizes it first and moves it after: the size arrives where the window was,
// low on the screen, and the screen's room there holds the scale down. The move to the top then leaves room for the
// scale the size fits, which the editor takes; the size itself, kept by the host, stays.
TEST_F (SizeFromOutside, AKeptSizeGivenLowOnTheScreenTakesTheScaleItFitsOnceTheWindowMovesUp)
{
    for (const auto path : { Path::unasked, Path::lv2 })
    {
        SCOPED_TRACE (nameOf (path));
        open();
        setNa (ParamData::scaleFactor, 1.0);
        editor->setTopLeftPosition (0, 200);
        pumpPending();

        // The maximised size, given and kept: one answer, then the same size again.
        for (int i = 0; i < 2; ++i)
        {
            give (path, { 1920, 1061 });
            pumpPending();
        }

        ASSERT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 200, 1920, 1061));
        EXPECT_NEAR (scale(), (1080.0 - 200.0) / 590.0, 2.0e-3) << "the screen below the window's place bounds it";

        editor->setTopLeftPosition (0, 0);
        pumpPending();
        EXPECT_NEAR (scale(), 1061.0 / 590.0, 2.0e-3) << "the size's own fit, once the window is at the top";
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1920, 1061)) << "the host's size stays";

        // Moved down again by its user, the window keeps its scale.
        editor->setTopLeftPosition (0, 100);
        pumpPending();
        EXPECT_NEAR (scale(), 1061.0 / 590.0, 2.0e-3);
        editor.reset();
        pumpPending();
    }
}

TEST_F (SizeFromOutside, TheSnapshotBarOpenedAtTheLargestScaleKeepsTheWindowOnTheScreen)
{
    for (const bool byTheUser : { true, false })
    {
        SCOPED_TRACE (byTheUser ? "the menu bar's snapshot label clicked" : "SNAPSHOT VISIBLE written by the host");
        setNa (ParamData::snapshotVisible, false);
        open();
        editor->setTopLeftPosition (0, 0);
        pumpPending();

        // The corner at the screen's last pixel: the largest scale with the bar closed.
        dragCornerTo ({ 1919.0f, 1079.0f });
        ASSERT_EQ (editor->getScreenBounds().getBottom(), 1080);

        if (byTheUser)
        {
            click (editor->getMainMenu().getSnapshotLabel());
            for (int frame = 0; frame < 120 && editor->getSnapshotsPanel().getState() != TdSnapshotsAnimated::open; ++frame)
            {
                clock.advance (1000.0 / 60.0);
                pumpPending();
            }
        }
        else
        {
            setNa (ParamData::snapshotVisible, true);
        }

        pumpPending();
        ASSERT_EQ (editor->getSnapshotsPanel().getState(), TdSnapshotsAnimated::open);
        EXPECT_EQ (EditorSize::cornerOnScreen (*editor), "");
        EXPECT_EQ (EditorSize::contentFillsWindow (*editor, manager), "");
        EXPECT_NEAR (shown(), 1080.0 / 680.0, 2.0e-3) << "as large as the screen allows with the bar";
        EXPECT_NEAR (scale(), 1080.0 / 590.0, 1.0e-3) << "the scale chosen stays";

        // The bar's right end is the window's: not a pixel of it beyond.
        EXPECT_LE (editor->getLocalArea (&editor->getSnapshotsPanel(), editor->getSnapshotsPanel().getLocalBounds().toFloat()).getRight(),
                   (float) editor->getWidth());

        // Closed again, the window is as large as before it opened.
        if (byTheUser)
        {
            click (editor->getMainMenu().getSnapshotLabel());
            for (int frame = 0; frame < 120 && editor->getSnapshotsPanel().getState() != TdSnapshotsAnimated::closed; ++frame)
            {
                clock.advance (1000.0 / 60.0);
                pumpPending();
            }
        }
        else
        {
            setNa (ParamData::snapshotVisible, false);
        }

        pumpPending();
        ASSERT_EQ (editor->getSnapshotsPanel().getState(), TdSnapshotsAnimated::closed);
        EXPECT_EQ (editor->getScreenBounds(), juce::Rectangle<int> (0, 0, 1831, 1080)) << "back to the size chosen";
        EXPECT_EQ (EditorSize::contentFillsWindow (*editor, manager), "");
        editor.reset();
        pumpPending();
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

// A host restoring a project (or "Load preset from file...") saved at 200 % while the editor is open on a 1920 x 1080
// screen: the window ends on the screen, the content as large as fits, and the state keeps the 200 % it was saved with.
TEST_F (SizeFromOutside, AStateSavedAt200PercentLoadedWhileOpenKeepsTheWindowOnTheScreen)
{
    for (const bool barOpen : { false, true })
    {
        SCOPED_TRACE (barOpen ? "bar open" : "bar closed");
        juce::MemoryBlock saved;
        {
            SolvanePluginInstance other;
            other.solvaneParamsManager->setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 2.0);
            other.solvaneParamsManager->setNonAutomatableParamValue (nullptr, ParamData::snapshotVisible, barOpen);
            other.getStateInformation (saved);
        }

        setNa (ParamData::scaleFactor, 1.25);
        setNa (ParamData::snapshotVisible, false);
        open();
        pumpPending();

        instance.setStateInformation (saved.getData(), (int) saved.getSize());
        pumpPending();

        EXPECT_EQ (EditorSize::cornerOnScreen (*editor), "");
        EXPECT_EQ (EditorSize::contentFillsWindow (*editor, manager), "");
        EXPECT_EQ (editor->getScreenBounds().getBottom(), 1080) << "as large as the screen holds";

        // Saved again, the state holds the scale it was loaded with, not the screen's.
        juce::MemoryBlock again;
        instance.getStateInformation (again);
        SolvanePluginInstance reopened;
        reopened.setStateInformation (again.getData(), (int) again.getSize());
        EXPECT_DOUBLE_EQ ((double) reopened.solvaneParamsManager->getNonAutomatableParamValue (ParamData::scaleFactor), 2.0);
        editor.reset();
        pumpPending();
    }
}

// The window's corner dragged to the screen's edge, then Ctrl-clicked back to 100 %: the editor's own size lands at
// once. A host that later gives the window exactly the size it had at the edge gets it taken, not answered.
TEST_F (SizeFromOutside, AHostsSizeEqualToTheWindowsSizeBeforeACtrlClickIsTaken)
{
    for (const auto path : { Path::vst3, Path::lv2, Path::unasked })
    {
        SCOPED_TRACE (nameOf (path));
        open();
        setNa (ParamData::scaleFactor, 1.25);
        pumpPending();
        dragCornerTo ({ 1919.0f, 1079.0f });
        const auto atTheEdge = editor->getBounds();
        ASSERT_EQ (atTheEdge, juce::Rectangle<int> (0, 0, 1831, 1080));

        ctrlClickTheCorner();
        ASSERT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1000, 590));

        struct Answers : juce::ComponentListener
        {
            void componentMovedOrResized (juce::Component& c, bool, bool wasResized) override
            {
                if (wasResized && ! hostSizing)
                    sizes << " " << c.getWidth() << "x" << c.getHeight();
            }

            bool hostSizing = false;
            juce::String sizes;
        } answers;

        editor->addComponentListener (&answers);
        answers.hostSizing = true;
        give (path, atTheEdge.getBottomRight());
        answers.hostSizing = false;
        pumpPending();
        editor->removeComponentListener (&answers);

        EXPECT_EQ (answers.sizes, "") << "the editor answered the host's size";
        EXPECT_EQ (editor->getBounds(), atTheEdge);
        EXPECT_NEAR (scale(), 1080.0 / 590.0, 1.0e-3);
        EXPECT_EQ (EditorSize::contentFillsWindow (*editor, manager), "");
        editor.reset();
        pumpPending();
    }
}


namespace
{
// As JUCE's LV2 wrapper makes its processor: the type is set for the next instance, which is built right after.
struct LoadedAsLv2
{
    LoadedAsLv2()
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_LV2;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_LV2);
    }

    ~LoadedAsLv2() { juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined; }
};

/** The editor in JUCE's LV2 wrapper in a suil host (jalv, Ardour): the host's frame arrives through
    setBoundsConstrained, and a size the editor takes by itself outside that call is passed on as ui:resize, which
    the host keeps as the smallest its frame may be while the frame keeps its own size. */
class SizeFromAnLv2Host : private LoadedAsLv2, public SizeFromOutside, private juce::ComponentListener
{
protected:
    SizeFromAnLv2Host() { juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined); }

    void openWatched()
    {
        ASSERT_EQ (instance.wrapperType, juce::AudioProcessor::wrapperType_LV2);
        open();
        editor->addComponentListener (this);
        askedOfHost.clear();
        hostsSmallest = editor->getBounds().getBottomRight();
    }

    /** The user sizes the host's window: its frame gives the editor w x h and the message loop runs; an answer
        becomes the host's smallest size, and the host gives its frame again, grown to that smallest size where it
        was smaller, as suil and GTK do. The frame the host ends with. */
    juce::Point<int> frame (juce::Point<int> size)
    {
        const auto asked = askedOfHost.size();
        give (size);

        if (askedOfHost.size() == asked)
            return size;

        hostsSmallest = askedOfHost.getLast();
        const juce::Point<int> kept { juce::jmax (size.x, hostsSmallest.x), juce::jmax (size.y, hostsSmallest.y) };
        give (kept);
        return kept;
    }

    // The sizes passed on to the host as ui:resize, in order, and the smallest the host's frame may now be.
    juce::Array<juce::Point<int>> askedOfHost;
    juce::Point<int> hostsSmallest;

private:
    void give (juce::Point<int> size)
    {
        {
            const juce::ScopedValueSetter<bool> inCall (hostCalling, true);
            EditorSize::giveAsLv2Host (*editor, size.x, size.y);
        }

        pumpPending();
    }

    void componentMovedOrResized (juce::Component& c, bool, bool wasResized) override
    {
        if (wasResized && ! hostCalling)
            askedOfHost.add ({ c.getWidth(), c.getHeight() });
    }

    bool hostCalling = false;
};
} // namespace

// jalv's window made wider, maximised, restored, then made smaller than the editor opened: an answer would become the
// host's smallest size, the window could not shrink back, and a window restored from maximising would keep the
// maximised height, below the screen. The frame keeps its size and the content the scale that fits in it.
TEST_F (SizeFromAnLv2Host, TheHostsSmallestFrameNeverGrowsThroughAFrameTheUserGave)
{
    const juce::Point<int> frames[] = { { 1800, 910 }, { 1920, 1061 }, { 1800, 910 }, { 1250, 738 },
                                        { 1000, 700 }, { 1250, 850 }, { 1400, 738 }, { 400, 236 } };

    for (const bool barOpen : { false, true })
    {
        SCOPED_TRACE (barOpen ? "bar open" : "bar closed");
        setNa (ParamData::snapshotVisible, barOpen);
        setNa (ParamData::scaleFactor, 1.25);
        openWatched();
        ASSERT_EQ (hostsSmallest, juce::Point<int> (1250, barOpen ? 850 : 738));
        const auto baseH = barOpen ? 680.0 : 590.0;

        for (const auto size : frames)
        {
            SCOPED_TRACE (size.toString());
            const auto smallestBefore = hostsSmallest;
            const auto asked = askedOfHost.size();
            const auto kept = frame (size);

            EXPECT_LE (hostsSmallest.x, smallestBefore.x) << "the host's smallest frame grew to " << hostsSmallest.toString();
            EXPECT_LE (hostsSmallest.y, smallestBefore.y) << "the host's smallest frame grew to " << hostsSmallest.toString();

            // Only a frame too small for the smallest scale is answered, once: any other answer would leave the frame
            // where it is, beside a band of the host's colour.
            const auto tooSmall = size.x < 500 || size.y < (barOpen ? 340 : 295);
            EXPECT_EQ (askedOfHost.size(), asked + (tooSmall ? 1 : 0));

            // A frame larger than the scale chosen shows it, and never raises it: the host keeps its frame at least
            // as large as the editor asked, so a scale that followed the frame could never go back down.
            const auto fit = juce::jlimit (0.5, juce::jmin (1.25, 1080.0 / baseH), juce::jmin (size.x / 1000.0, size.y / baseH));
            EXPECT_NEAR (shown(), fit, 2.0e-3);
            EXPECT_NEAR (scale(), 1.25, 1.0e-6) << "a frame is no scale chosen";

            // The frame the host keeps stays the editor's size, to within the constrainer's rounding of its shape.
            EXPECT_EQ (editor->getPosition(), juce::Point<int>());
            EXPECT_LE (std::abs (editor->getWidth() - kept.x), 1) << editor->getWidth();
            EXPECT_LE (std::abs (editor->getHeight() - kept.y), 1) << editor->getHeight();

            // The content whole inside the frame, and the corner in the frame's corner where the user finds it.
            const auto inEditor = [this] (juce::Component& part) { return editor->getLocalArea (&part, part.getLocalBounds()); };
            for (auto* part : { (juce::Component*) &editor->getMainMenu(), (juce::Component*) &editor->getMainView() })
                EXPECT_TRUE (editor->getLocalBounds().expanded (1).contains (inEditor (*part))) << inEditor (*part).toString();

            EXPECT_EQ (editor->getResizeCorner().getBounds().getBottomRight(), editor->getLocalBounds().getBottomRight());
        }

        editor.reset();
        pumpPending();
    }
}

// jalv: the corner grows the editor, and the host its frame to the size the editor asked, which it keeps as the
// frame's smallest. A Ctrl-click on the corner then shows the content at 100 % in the frame the host keeps (the
// frame's smallest now 100 %'s, so the user can drag it smaller), not the grown size again.
TEST_F (SizeFromAnLv2Host, ACtrlClickOnTheCornerAfterItGrewTheFrameShowsOneHundredPercent)
{
    setNa (ParamData::scaleFactor, 1.25);
    openWatched();

    dragCornerTo (centreOf (editor->getResizeCorner()) + juce::Point<float> (161.0f, 95.0f));
    ASSERT_FALSE (askedOfHost.isEmpty());
    const auto grown = askedOfHost.getLast();
    ASSERT_GT (grown.x, 1350);
    hostsSmallest = grown;
    frame (grown);

    ctrlClickTheCorner();
    ASSERT_EQ (askedOfHost.getLast(), juce::Point<int> (1000, 590)) << "the editor tells the host its size";
    hostsSmallest = askedOfHost.getLast();

    // The host's frame keeps its grown size, and gives it to the editor again.
    frame (grown);
    EXPECT_NEAR (scale(), 1.0, 1.0e-6);
    EXPECT_NEAR (shown(), 1.0, 1.0e-6) << "the content at 100 %";
    EXPECT_EQ (hostsSmallest, juce::Point<int> (1000, 590)) << "the frame may be made smaller";
    const auto view = editor->getLocalArea (&editor->getMainView(), editor->getMainView().getLocalBounds());
    EXPECT_EQ (view.getRight(), 1000);
    EXPECT_EQ (editor->getResizeCorner().getBounds().getBottomRight(), editor->getLocalBounds().getBottomRight());

    // The user drags the frame down to the content.
    frame ({ 1000, 590 });
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1000, 590));
    EXPECT_EQ (EditorSize::contentFillsWindow (*editor, manager), "");
}

// jalv's window made larger than the screen: the frame keeps its size, and the corner stands in the corner of what the
// screen shows of it, where a drag up and left makes the content smaller and a Ctrl-click takes it to 100 %.
TEST_F (SizeFromAnLv2Host, AFrameLargerThanTheScreenKeepsTheCornerWhereTheUserCanDragIt)
{
    setNa (ParamData::scaleFactor, 1.25);
    openWatched();
    const auto screen = juce::Desktop::getInstance().getDisplays().getDisplayForRect (editor->getScreenBounds())->userArea;
    const auto onScreen = [&] { return screen.contains (editor->getResizeCorner().getScreenBounds()); };

    frame ({ 2400, 1400 });
    ASSERT_EQ (editor->getWidth(), 2400) << "the host's frame is kept";
    EXPECT_TRUE (onScreen()) << editor->getResizeCorner().getScreenBounds().toString() << " on " << screen.toString();
    EXPECT_NEAR (shown(), 1.25, 1.0e-6);

    // the corner grown to the screen's edge: the content at the largest scale the screen holds
    dragCornerTo (centreOf (editor->getResizeCorner()) + juce::Point<float> (400.0f, 400.0f));
    const auto largest = shown();
    EXPECT_GT (largest, 1.7);
    EXPECT_TRUE (onScreen()) << editor->getResizeCorner().getScreenBounds().toString();

    // and back up-left: smaller again
    dragCornerTo (centreOf (editor->getResizeCorner()) - juce::Point<float> (500.0f, 295.0f));
    EXPECT_LT (scale(), largest - 0.4);
    EXPECT_NEAR (shown(), scale(), 2.0e-3);
    EXPECT_TRUE (onScreen()) << editor->getResizeCorner().getScreenBounds().toString();

    ctrlClickTheCorner();
    EXPECT_NEAR (scale(), 1.0, 1.0e-6);
    EXPECT_NEAR (shown(), 1.0, 1.0e-6);
}

// The corner of a frame larger than the content (jalv maximised, a frame larger than the screen, one only wider, one
// grown before a Ctrl-click took the content to 100 %): a drag moves the scale chosen by what the pointer moved from
// the content's corner, a pixel's wobble by a pixel's worth, and the host is asked for no more than that scale's size.
// A press without a move changes nothing.
TEST_F (SizeFromAnLv2Host, TheCornerMovesTheScaleByWhatThePointerMoved)
{
    // The scale a pixel right moves: the window's corner along its shape.
    const auto perPixel = 1000.0 / (1000.0 * 1000.0 + 590.0 * 590.0);

    struct Case
    {
        const char* name;
        juce::Point<int> frame;
        double chosen;
        juce::Point<float> by;
        double expected;
    };

    const Case cases[] = {
        { "maximised, a pixel's wobble", { 1920, 1061 }, 1.25, { 1.0f, 0.0f }, 1.25 + perPixel },
        { "larger than the screen, a pixel's wobble", { 2400, 1400 }, 1.25, { 1.0f, 0.0f }, 1.25 + perPixel },
        { "only wider, a pixel's wobble", { 1800, 738 }, 1.25, { 1.0f, 0.0f }, 1.25 + perPixel },
        { "maximised, a press without a move", { 1920, 1061 }, 1.25, {}, 1.25 },
        { "grown, at 100 %, 600 px left", { 1600, 900 }, 1.0, { -600.0f, 0.0f }, 1.0 - 600.0 * perPixel },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setNa (ParamData::scaleFactor, c.chosen);
        openWatched();
        frame (c.frame);
        ASSERT_NEAR (shown(), c.chosen, 1.0e-6);
        const auto asked = askedOfHost.size();

        dragCornerTo (centreOf (editor->getResizeCorner()) + c.by);
        EXPECT_NEAR (scale(), c.expected, 1.0e-3);
        EXPECT_NEAR (shown(), scale(), 2.0e-3);

        if (c.by.isOrigin())
        {
            EXPECT_EQ (askedOfHost.size(), asked) << "the host asked for " << askedOfHost.getLast().toString();
        }
        else if (askedOfHost.size() > asked)
        {
            EXPECT_LE (std::abs (askedOfHost.getLast().x - (int) std::lround (1000.0 * c.expected)), 1)
                << "the host asked for " << askedOfHost.getLast().toString();
        }

        editor.reset();
        pumpPending();
    }
}

TEST_F (SizeFromAnLv2Host, AFrameTooSmallForTheSmallestScaleIsAnsweredOnceWithThatScalesSize)
{
    setNa (ParamData::scaleFactor, 1.25);
    openWatched();

    frame ({ 400, 236 });
    ASSERT_EQ (askedOfHost.size(), 1);
    EXPECT_EQ (askedOfHost[0], juce::Point<int> (500, 295)) << "the host must grow its frame to show the content whole";
    EXPECT_NEAR (shown(), 0.5, 1.0e-6);

    // The host grows its frame to what was asked: nothing more to say.
    frame (askedOfHost[0]);
    EXPECT_EQ (askedOfHost.size(), 1);
    EXPECT_EQ (EditorSize::contentFillsWindow (*editor, manager), "");
}

namespace
{
class StandaloneBorder : public StandaloneOnDesktop
{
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

// The window manager marks the standalone window maximised down and gives it the screen's height, then takes the mark
// off without moving or resizing the window (it had those bounds before): JUCE hears nothing of the window, the
// editor hears the mark go and answers at the scale chosen. No window manager here, so that nothing else moves: the
// mark is set on the window as a window manager sets it (xprop), the size given to the window from outside the editor.
TEST_F (StandaloneBorder, TheMaximisedMarkTakenOffWithoutAMoveIsAnsweredAtTheScaleChosen)
{
    auto& editor = openWindow();
    manager().setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 1.0);
    pumpPending();
    ASSERT_TRUE (pumpUntil ([&] { return editor.getWidth() == 1000 && editorFillsTheWindow (editor).isEmpty(); }));

    const auto id = juce::String ((juce::int64) (juce::pointer_sized_uint) window->getPeer()->getNativeHandle());
    const auto run = [] (const juce::String& line) { return std::system ((line + " >/dev/null 2>&1").toRawUTF8()); };

    ASSERT_EQ (run ("xprop -id " + id + " -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_MAXIMIZED_VERT"), 0);
    window->setBounds (window->getBounds().withHeight (1000));

    // Held down: the size kept, the content whole in it.
    ASSERT_TRUE (pumpUntil ([&] { return window->getHeight() == 1000 && editor.getHeight() > 800; }))
        << "window " << window->getBounds().toString() << " editor " << editor.getBounds().toString();
    pumpPending();
    const auto kept = editor.getBounds();
    ASSERT_GT (kept.getHeight(), 800) << "no answer while the window is held";
    EXPECT_EQ (kept.getWidth(), 1000);

    // The mark taken off: the window's bounds stay, the editor answers.
    ASSERT_EQ (run ("xprop -id " + id + " -remove _NET_WM_STATE"), 0);
    EXPECT_TRUE (pumpUntil ([&] { return editor.getHeight() == 590 && editorFillsTheWindow (editor).isEmpty(); }))
        << "kept " << kept.toString() << ", now " << editor.getBounds().toString() << " " << editorFillsTheWindow (editor);
    EXPECT_DOUBLE_EQ ((double) manager().getNonAutomatableParamValue (ParamData::scaleFactor), 1.0);
}
