/*
 * Tests the resize corner of a 1000 x 590 editor by pressing, dragging and clicking it with
 * SyntheticMouse and checking what the recorder saw afterwards. The fixture sizes the corner at
 * the editor's lower right, sets its aspect ratio and size limits from a base height, and then
 * clears the recorder so that each test sees only its own writes. The tests check which
 * scaleFactor and analyserSettingsWindowOpen values the corner writes and that each write names
 * the corner as its source. They also cover its hit region, its triangle painted while
 * mouseOverEditor is true, a plain resize when no base size is set, and silence once its target is
 * destroyed.
 */
#include <editor/SVe_ResizingCorner.h>

#include <params/ParamData.h>

#include <support/GuiFixtures.h>
#include <support/Pixels.h>
#include <support/SyntheticMouse.h>

#include <gmock/gmock.h>

using namespace solvanor::test;

namespace
{
/** A 1000 x 590 editor stand-in with its 14 x 14 corner, sized as the editor sizes it. */
class ResizingCorner : public ParamsGuiFixture
{
protected:
    ResizingCorner()
    {
        editor.setBounds (0, 0, 1000, 590);
        corner.setBounds (986, 576, 14, 14);
        limitTo (590);
        // Clearing here drops any writes made while the fixture was set up, so the recorder holds
        // only the test's own writes.
        recorder.clear();
    }

    void limitTo (int baseHeight)
    {
        // The ratio is 1000 / baseHeight and the limits are half and double the base size, rounded
        // to whole pixels. For 591 that gives 296 and 1182 high, so the scales come out near 0.5
        // and 2.0 but not exactly.
        corner.setFixedAspectRatio (1000.0 / baseHeight);
        corner.setSizeAndLimits (1000, baseHeight, 500, (int) std::nearbyint (0.5 * baseHeight), 2000,
                                 (int) std::nearbyint (2.0 * baseHeight));
    }

    // The source pointer the recorder stores for writes made by this corner, to compare against
    // each recorded event.
    const void* cornerSource() { return ParamRecorder::sourceOf (&corner); }

    std::vector<juce::var> scaleWrites() { return recorder.nonAutomatableValuesWritten (ParamData::scaleFactor); }

    juce::Component editor;
    // The corner is given the editor as its target and writes its values through the fixture's
    // manager.
    SVe_ResizingCorner corner { &editor, manager };
    SyntheticMouse mouse { corner };
};
} // namespace

TEST_F (ResizingCorner, TheEditorsLimitsGiveScalesFromHalfToDouble)
{
    // 591 is odd, so its half and double heights must be rounded; the 0.002 tolerance allows for
    // that.
    for (const auto baseHeight : { 590, 680, 591 })
    {
        SCOPED_TRACE (baseHeight);
        limitTo (baseHeight);
        EXPECT_NEAR (corner.getMinScale(), 0.5f, 0.002f);
        EXPECT_NEAR (corner.getMaxScale(), 2.0f, 0.002f);
        EXPECT_EQ (corner.getConstrainer().getMinimumWidth(), 500);
        EXPECT_EQ (corner.getConstrainer().getMaximumWidth(), 2000);
        EXPECT_DOUBLE_EQ (corner.getConstrainer().getFixedAspectRatio(), 1000.0 / baseHeight);
    }

    // A negative ratio reads back as 0.
    corner.setFixedAspectRatio (-3.0);
    EXPECT_EQ (corner.getConstrainer().getFixedAspectRatio(), 0.0);
}

TEST_F (ResizingCorner, ADragScalesToTheWindowWhoseCornerComesNearestThePointer)
{
    // From 1.0 chosen: s = 1 + (dx * 1000 + dy * 590) / (1000^2 + 590^2). A drag back to the press writes nothing.
    struct Case
    {
        float dx, dy;
        double scale;
    };

    const Case cases[] = {
        { 500.0f, 295.0f, 1.5 },        // along the window's diagonal: the corner stays under the pointer
        { -200.0f, -118.0f, 0.8 },
        { 590.0f, -1000.0f, 1.0 },      // across the diagonal: no nearer size
        { 250.0f, 0.0f, 1.185446 },     // sideways only: the corner ends nearest the pointer, not under it
        { 0.0f, 295.0f, 1.129108 },     // down only
        { 5000.0f, 5000.0f, 2.0 },      // the limits (a window not on the screen has no screen to keep to)
        { -5000.0f, -5000.0f, 0.5 },
        { 0.0f, 0.0f, 0.0 },
        { 0.4f, 0.4f, 0.0 },            // whole pixels
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.dx) + ", " + juce::String (c.dy));
        // Each case starts from scale 1.0. The null source and the clear that follows keep this
        // reset write out of the checked writes.
        manager.setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 1.0);
        recorder.clear();

        // The press is at (7, 7), the middle of the 14 x 14 corner. For the sideways case, s = 1 +
        // 250 * 1000 / (1000² + 590²) = 1 + 250000 / 1348100 ≈ 1.185446.
        mouse.dragFromTo ({ 7, 7 }, { 7 + c.dx, 7 + c.dy });

        const auto writes = scaleWrites();

        // A scale of 0.0 marks the cases that must write nothing.
        if (c.scale == 0.0)
        {
            EXPECT_TRUE (writes.empty()) << "a press that did not move";
            continue;
        }

        ASSERT_FALSE (writes.empty());
        EXPECT_TRUE (writes.back().isDouble());
        EXPECT_NEAR ((double) writes.back(), c.scale, 1.0e-5);

        // Every recorded event is checked, not only the scale writes: all must come from the
        // corner and be non-automatable.
        for (auto& e : recorder.events())
        {
            EXPECT_EQ (e.source, cornerSource());
            EXPECT_FALSE (e.isAutomatable());
        }
    }

    EXPECT_EQ (editor.getWidth(), 1000) << "the corner never resizes the editor itself";
}

TEST_F (ResizingCorner, ACommandClickResetsToOneEvenWhenAlreadyOne)
{
    manager.setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 1.0);
    recorder.clear();

    mouse.click ({ 10, 10 }, juce::ModifierKeys::commandModifier);

    // Exactly one line is recorded, although the scale was already 1.0, so the reset writes even
    // an unchanged value.
    ASSERT_THAT (ParamRecorder::lines (recorder.events()), ::testing::SizeIs (1));
    EXPECT_EQ (recorder.events()[0].source, cornerSource());
    EXPECT_EQ (scaleWrites(), std::vector<juce::var> { 1.0 });
}

TEST_F (ResizingCorner, ADragThatContinuesAResetClickScalesNothingUntilThePlainPress)
{
    // The drags after a command press, including one without the modifier, stay part of the reset
    // gesture and scale nothing.
    mouse.down ({ 10, 10 }, juce::ModifierKeys::commandModifier);
    mouse.drag ({ 200, 10 }, juce::ModifierKeys::commandModifier);
    mouse.drag ({ 300, 10 });
    mouse.up ({ 300, 10 });

    EXPECT_EQ (scaleWrites(), std::vector<juce::var> { 1.0 }) << "only the reset";

    recorder.clear();
    // A drag of (100, 59) gives s = 1 + (100 * 1000 + 59 * 590) / 1348100 = 1 + 134810 / 1348100 =
    // 1.1.
    mouse.dragFromTo ({ 10, 10 }, { 110, 69 });
    ASSERT_FALSE (scaleWrites().empty());
    EXPECT_NEAR ((double) scaleWrites().back(), 1.1, 1.0e-6);
}

TEST_F (ResizingCorner, ADragWithoutAPressScalesNothing)
{
    mouse.drag ({ 300, 10 });
    EXPECT_TRUE (recorder.isEmpty());
}

TEST_F (ResizingCorner, APressClosesTheAnalyserSettingsWindow)
{
    for (const bool drag : { false, true })
    {
        SCOPED_TRACE (drag);
        manager.setNonAutomatableParamValue (nullptr, ParamData::analyserSettingsWindowOpen, true);
        recorder.clear();

        // A click and a drag must each write false exactly once.
        if (drag)
            mouse.dragFromTo ({ 10, 10 }, { 60, 10 });
        else
            mouse.click ({ 10, 10 });

        const auto closes = recorder.nonAutomatable (ParamData::analyserSettingsWindowOpen);
        ASSERT_EQ (closes.size(), 1u);
        EXPECT_EQ (closes[0].value, juce::var (false));
        EXPECT_EQ (closes[0].source, cornerSource());
    }

    recorder.clear();
    // The window was closed by the loop, so a further press writes nothing for it.
    mouse.click ({ 10, 10 });
    EXPECT_TRUE (recorder.nonAutomatable (ParamData::analyserSettingsWindowOpen).empty()) << "already closed";
}

TEST_F (ResizingCorner, TheHitRegionIsTheLowerRightTriangleWidenedByAQuarter)
{
    // on 14 x 14: y >= 14 - x - 3
    const std::tuple<int, int, bool> points[] = {
        { 0, 0, false },  { 0, 10, false }, { 0, 11, true },  { 3, 7, false }, { 3, 8, true }, { 7, 3, false },
        { 7, 4, true },   { 11, 0, true },  { 10, 0, false }, { 13, 13, true }, { 13, 0, true },
    };

    for (auto [x, y, hit] : points)
        EXPECT_EQ (corner.hitTest (x, y), hit) << x << "," << y;

    // a press above the widened diagonal reaches the component below
    juce::Component below;
    editor.setVisible (true);
    // The corner is added after the full-size component, so it lies on top and receives only the
    // presses that its hit test accepts.
    editor.addAndMakeVisible (below);
    below.setBounds (editor.getLocalBounds());
    editor.addAndMakeVisible (corner);
    // Editor point (987, 577) is corner point (1, 1), above the diagonal, so it falls through to
    // the component below. Point (999, 589) is (13, 13), inside the triangle.
    EXPECT_EQ (editor.getComponentAt (987, 577), &below);
    EXPECT_EQ (editor.getComponentAt (999, 589), &corner);
    editor.removeAllChildren();

    // With zero width the corner accepts no point.
    corner.setSize (0, 14);
    EXPECT_FALSE (corner.hitTest (0, 13));
}

TEST_F (ResizingCorner, TheTriangleShowsOnlyWhileTheMouseIsOverTheEditor)
{
    const juce::Colour triangle { 0xffe8e8e8 };

    manager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverEditor, true);
    // This corner is built after mouseOverEditor was already true, and it must stay hidden until
    // the value is written again.
    SVe_ResizingCorner late (&editor, manager);
    late.setSize (14, 14);
    EXPECT_FALSE (late.isTriangleShown()) << "hidden until the value next changes";
    EXPECT_TRUE (isTransparent (render (late), late.getLocalBounds()));

    // Writing the same true value again is enough to show the triangle.
    manager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverEditor, true);
    auto image = render (late);
    // The lower right pixel (12, 12) carries the triangle's colour, while the upper left (1, 1)
    // stays transparent.
    EXPECT_TRUE (pixelNear (image, 12, 12, triangle));
    EXPECT_TRUE (pixelNear (image, 1, 1, juce::Colours::transparentBlack));

    manager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverEditor, false);
    EXPECT_TRUE (isTransparent (render (late), late.getLocalBounds()));
}

TEST_F (ResizingCorner, WithoutABaseSizeADragMovesTheBottomRightEdges)
{
    // No setSizeAndLimits is called here, so a drag resizes the editor directly and keeps its top
    // left at (20, 30).
    SVe_ResizingCorner plain (&editor, manager);
    plain.setSize (14, 14);
    plain.getConstrainer().setSizeLimits (100, 100, 1100, 1100);
    editor.setBounds (20, 30, 1000, 590);
    SyntheticMouse m (plain);

    m.dragFromTo ({ 7, 7 }, { 57, 7 - 40 });
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (20, 30, 1050, 550));

    // The drag asks for 1500 x -1410, and the constrainer's limits clamp it to 1100 x 100.
    m.dragFromTo ({ 7, 7 }, { 507, 7 - 2000 });
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (20, 30, 1100, 100));
    EXPECT_TRUE (recorder.nonAutomatable (ParamData::scaleFactor).empty());
}

TEST_F (ResizingCorner, DoesNothingOnceItsTargetIsGone)
{
    auto target = std::make_unique<juce::Component>();
    target->setSize (1000, 590);
    SVe_ResizingCorner orphan (target.get(), manager);
    orphan.setSizeAndLimits (1000, 590, 500, 295, 2000, 1180);
    orphan.setSize (14, 14);
    manager.setNonAutomatableParamValue (nullptr, ParamData::analyserSettingsWindowOpen, true);
    // The target is destroyed before the drag and the click, so neither a scale write nor the
    // window's close may be recorded.
    target.reset();
    recorder.clear();

    SyntheticMouse m (orphan);
    m.dragFromTo ({ 7, 7 }, { 100, 7 });
    m.click ({ 7, 7 }, juce::ModifierKeys::commandModifier);
    EXPECT_TRUE (recorder.isEmpty());
}
