/*
 * Tests the rotary knob KRT_FFT_RotarySlider through KnobFixture, which supplies the knob, its
 * parent, a synthetic mouse, the list of notified values and the zoom-like and resolution-like
 * setups. The tests cover layout at the 75-pixel design size, scale labels and dots, the
 * inscribed-circle hit test, and drag speed with the fine modifier. They also cover alt-click
 * reset, jumps from scale dots and labels, wheel steps, the hover value label and typed entry.
 * Drags report inside the mouse event, while resets, wheel moves and dot jumps arrive only after
 * the message loop runs.
 */
#include "KnobFixture.h"

#include <support/LoopWatchdog.h>
#include <support/Pixels.h>

namespace solvanor::test
{
namespace
{
//==============================================================================
// Geometry and labels

TEST_F (KnobFixture, AtTheDesignSizeTheKnobAndItsLabelsSitWhereDrawn)
{
    // The resolution-like knob is placed at its design size of 75 pixels at 180,50.
    makeResolutionLike();

    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (180, 50, 75, 75));
    const auto& g = knob.getKnobLookAndFeel().getGeometry();
    EXPECT_FLOAT_EQ (g.margin, 10.0f);
    EXPECT_FLOAT_EQ (g.rim, 2.0f);
    EXPECT_FLOAT_EQ (g.capDiameter, 55.0f);
    EXPECT_FLOAT_EQ (g.dotCircleRadius(), 33.5f);
    EXPECT_EQ (knob.getKnobLookAndFeel().getCapImage().getBounds(), juce::Rectangle<int> (0, 0, 55, 55));

    // The seven labels run clockwise from lower left to lower right. The top one's left edge at
    // 197 plus half its 40-pixel width is 217, the knob centre (180 + 37.5) truncated to a whole
    // pixel.
    const juce::Point<int> topLefts[] = { { 163, 112 }, { 150, 78 }, { 167, 48 }, { 197, 35 },
                                          { 227, 48 }, { 244, 78 }, { 231, 112 } };
    ASSERT_EQ (knob.getNumScaleLabels(), 7);

    for (int i = 0; i < 7; ++i)
    {
        SCOPED_TRACE (i);
        auto* label = knob.getScaleLabel (i);
        EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (topLefts[i].x, topLefts[i].y, 40, 18));
        EXPECT_EQ (label->getParentComponent(), &parent);
        EXPECT_DOUBLE_EQ (label->value, 6.0 + i);
    }

    // The 115-pixel name box is centred over the knob at 160 + 57.5 = 217.5, in the 35 pixels
    // above its top.
    EXPECT_EQ (knob.getNameLabel().getBounds(), juce::Rectangle<int> (160, 15, 115, 20));
    EXPECT_EQ (knob.getNameLabel().getText(), "RESOLUTION");
}

TEST_F (KnobFixture, AShortNameKeepsTheBoxWidthAndTheValueLabelSitsBelow)
{
    make ("SPEED", { "slow", "fast" }, { 0.0, 1.0, 0.01 }, 0.75f, true);
    knob.setSliderBounds (320, 50, 75, 75);

    // A short name keeps the box at the knob's own 75-pixel width.
    EXPECT_EQ (knob.getNameLabel().getBounds(), juce::Rectangle<int> (320, 15, 75, 20));
    // The 93-pixel value label is centred at 310 + 46.5 = 356.5, which is also 320 + 37.5, and
    // starts at the knob's bottom edge (50 + 75 = 125).
    EXPECT_EQ (knob.getValueLabel().getBounds(), juce::Rectangle<int> (310, 125, 93, 24));
    EXPECT_EQ (knob.getValueLabel().getParentComponent(), &parent);
    EXPECT_FALSE (knob.getValueLabel().isVisible());
}

TEST_F (KnobFixture, AWideBoxGivesASquareKnobAtItsTopLeft)
{
    makeZoomLike();
    knob.setSliderBounds (100, 40, 100, 80);

    // The side is the smaller dimension, 80, and the value label starts at its bottom edge, 40 +
    // 80 = 120.
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (100, 40, 80, 80));
    EXPECT_EQ (knob.getValueLabel().getY(), 120);
}

TEST_F (KnobFixture, FineDotsOnlyForRangesFinerThanWholeSteps)
{
    // the third of the 39 fine dots, clear of the scale dots
    const auto& g = SveFftKnobGeometry::forSize (75);
    // The dial sweeps 1.5 pi starting from 1.25 pi; fine dot 3 sits 3/40 of the way along, and y
    // uses minus cosine because screen y grows downward.
    const float angle = juce::MathConstants<float>::pi * 1.25f + (3.0f / 40.0f) * juce::MathConstants<float>::pi * 1.5f;
    const int x = (int) std::floor (g.centre + std::sin (angle) * g.dotCircleRadius());
    const int y = (int) std::floor (g.centre - std::cos (angle) * g.dotCircleRadius());

    auto darkestAlphaAround = [&] (const juce::Image& image)
    {
        int alpha = 0;

        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                alpha = std::max (alpha, (int) colourAt (image, x + dx, y + dy).getAlpha());

        return alpha;
    };

    makeResolutionLike();
    // The resolution range moves in whole steps, so no fine dot is drawn there.
    EXPECT_EQ (darkestAlphaAround (knob.getKnobLookAndFeel().getScaleImage()), 0);

    KRT_FFT_RotarySlider fine;
    fine.defineSliderParams ("SPEED", { "slow", "fast" }, { 0.0, 1.0, 0.01 }, 0.75f, 0.1f, true);
    fine.setSliderBounds (0, 0, 75, 75);
    EXPECT_GT (darkestAlphaAround (fine.getKnobLookAndFeel().getScaleImage()), 0x40);
}

TEST_F (KnobFixture, ALoneScaleTextStandsForTheStartOfTheRange)
{
    make ("ZOOM", { "all" }, { -120.0, -30.0, 0.1 }, -90.0f, true);

    ASSERT_EQ (knob.getNumScaleLabels(), 1);
    EXPECT_DOUBLE_EQ (knob.getScaleLabel (0)->value, -120.0);
    // This is the same spot as the first of the seven labels, lower left.
    EXPECT_EQ (knob.getScaleLabel (0)->getBounds(), juce::Rectangle<int> (163, 112, 40, 18));
    ASSERT_EQ (knob.getKnobLookAndFeel().getScaleHitAreas().size(), 1u);
    EXPECT_TRUE (std::isfinite (scaleDotCentre (0).x));
}

TEST_F (KnobFixture, OnlyTheInscribedCircleAnswersTheMouse)
{
    makeZoomLike();
    // The circle is centred near 37,37 with radius 37.5: the point 37,2 lies just inside it, and
    // the corners 3,3 and 72,72 lie about 48 pixels away.
    EXPECT_TRUE (knob.hitTest (37, 37));
    EXPECT_TRUE (knob.hitTest (37, 2));
    EXPECT_FALSE (knob.hitTest (3, 3));
    EXPECT_FALSE (knob.hitTest (72, 72));
}

//==============================================================================
// Dragging

TEST_F (KnobFixture, DragSpeedsAre250PixelsForTheRangeAndATenthOfThatFine)
{
    struct Case { const char* name; juce::ModifierKeys mods; double expected; };
    // Each drag covers 125 pixels (from y 60 to y -65). At 250 pixels for the 90-unit range that
    // is 45 units, so -120 + 45 = -75; the fine drag goes a tenth as far, 4.5 units, giving
    // -115.5.
    const Case cases[] = {
        { "plain", {}, -75.0 },          // 125 px: half the range
        { "fine", shift, -115.5 },       // a tenth as far
        { "alt+shift drags plainly", alt.withFlags (juce::ModifierKeys::shiftModifier), -75.0 },
        { "ctrl is no reset", ctrl, -75.0 },
    };

    makeZoomLike();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        startAt (-120.0);
        mouse.down ({ 37.0f, 60.0f }, c.mods);
        mouse.drag ({ 37.0f, 0.0f }, c.mods);
        mouse.drag ({ 37.0f, -65.0f }, c.mods);

        // a drag reports inside the mouse event
        ASSERT_FALSE (notified.empty());
        // notified must already hold the drag's value before the mouse is released.
        EXPECT_NEAR (notified.back(), c.expected, 1e-9);
        mouse.up ({ 37.0f, -65.0f }, c.mods);
        EXPECT_NEAR (knob.getValue(), c.expected, 1e-9);
    }
}

TEST_F (KnobFixture, PressingOrReleasingTheFineModifierInMidDragDoesNotJump)
{
    makeZoomLike();
    startAt (-120.0);

    mouse.down ({ 37.0f, 60.0f });
    mouse.drag ({ 37.0f, 10.0f });
    // 50 pixels is 18 units. The fine 10 pixels give 0.36, which is snapped to the 0.1 step as
    // 0.4, and the next 10 pixels at full speed add 3.6, reaching -98.0.
    EXPECT_NEAR (knob.getValue(), -102.0, 1e-9); // 50 px

    // modifierKeysChanged is called directly, so the knob rebases the drag at this point instead
    // of rescaling the distance already covered.
    knob.modifierKeysChanged (shift);
    mouse.drag ({ 37.0f, 0.0f }, shift);
    EXPECT_NEAR (knob.getValue(), -101.6, 1e-9); // 10 px at a tenth

    knob.modifierKeysChanged ({});
    mouse.drag ({ 37.0f, -10.0f });
    EXPECT_NEAR (knob.getValue(), -98.0, 1e-9); // 10 px at full speed
    mouse.up ({ 37.0f, -10.0f });
}

TEST_F (KnobFixture, APressReleasedWithoutMovingSendsNothing)
{
    makeZoomLike();
    startAt (-60.0);

    mouse.click ({ 37.0f, 37.0f });
    pumpPending();

    EXPECT_TRUE (notified.empty());
    EXPECT_DOUBLE_EQ (knob.getValue(), -60.0);
}

TEST_F (KnobFixture, NoDragStartOrEndIsReported)
{
    makeZoomLike();
    startAt (-120.0);
    int dragNotifications = 0;
    knob.onDragStart = [&] { ++dragNotifications; };
    knob.onDragEnd = [&] { ++dragNotifications; };

    // The drag still reports values, but onDragStart and onDragEnd are never called.
    mouse.dragFromTo ({ 37.0f, 60.0f }, { 37.0f, 0.0f });
    pumpPending();

    EXPECT_FALSE (notified.empty());
    EXPECT_EQ (dragNotifications, 0);
}

//==============================================================================
// Reset and jumps

TEST_F (KnobFixture, AltClickRestoresTheDefaultAfterTheClick)
{
    makeZoomLike();
    startAt (-60.0);

    // The reset sets the value at the press, but its notification is only posted.
    mouse.down ({ 37.0f, 37.0f }, alt);
    EXPECT_DOUBLE_EQ (knob.getValue(), -90.0);
    EXPECT_TRUE (notified.empty()); // told asynchronously

    // the rest of that press does not drag
    mouse.drag ({ 37.0f, -40.0f }, alt);
    mouse.up ({ 37.0f, -40.0f }, alt);
    EXPECT_DOUBLE_EQ (knob.getValue(), -90.0);

    ASSERT_TRUE (pumpUntil ([this] { return ! notified.empty(); }));
    EXPECT_EQ (notified, std::vector<double> { -90.0 });
}

TEST_F (KnobFixture, APressOnAScaleDotJumpsToItsValueAndDoesNotDrag)
{
    makeZoomLike();
    startAt (-120.0);

    // Dot 2 stands for -60. Hovering it first sets the hovered index, which makes the press jump
    // instead of starting a drag.
    const auto dot = scaleDotCentre (2);
    mouse.move (dot);
    EXPECT_EQ (knob.getHoveredScaleIndex(), 2);

    mouse.down (dot);
    mouse.drag (dot.translated (0.0f, -50.0f));
    mouse.up (dot.translated (0.0f, -50.0f));

    EXPECT_NEAR (knob.getValue(), -60.0, 1e-9);
    ASSERT_TRUE (pumpUntil ([this] { return ! notified.empty(); }));
    ASSERT_EQ (notified.size(), 1u);
    EXPECT_NEAR (notified[0], -60.0, 1e-9);

    // off the dots the next press drags again
    mouse.move ({ 37.0f, 37.0f });
    EXPECT_EQ (knob.getHoveredScaleIndex(), -1);
}

TEST_F (KnobFixture, AClickOnAScaleLabelJumpsAtOnce)
{
    makeZoomLike();
    startAt (-120.0);

    SyntheticMouse onLabel (*knob.getScaleLabel (1));
    onLabel.click ({ 2.0f, 2.0f }); // a corner of the label, outside the knob

    // No pump is needed here: a click on a label reports at once.
    EXPECT_EQ (notified, std::vector<double> { -90.0 });
}

//==============================================================================
// Wheel

TEST_F (KnobFixture, AWheelNotchMovesAtLeastOneStep)
{
    makeResolutionLike();
    startAt (10.0);

    // A 0.01 delta would move far less than one whole step, but it still moves one full step.
    mouse.wheel ({ 37.0f, 37.0f }, 0.01f);
    EXPECT_DOUBLE_EQ (knob.getValue(), 11.0);
    EXPECT_TRUE (notified.empty()); // told asynchronously
    ASSERT_TRUE (pumpUntil ([this] { return notified.size() == 1; }));

    mouse.wheel ({ 37.0f, 37.0f }, -0.01f);
    EXPECT_DOUBLE_EQ (knob.getValue(), 10.0);
    ASSERT_TRUE (pumpUntil ([this] { return notified.size() == 2; }));
    EXPECT_EQ (notified, (std::vector<double> { 11.0, 10.0 }));
}

TEST_F (KnobFixture, AWheelEventWithTheSameTimeIsIgnored)
{
    makeZoomLike();
    startAt (-90.0);

    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.2f;
    // Both calls get the same event, with the same timestamp, so the second is ignored.
    const auto e = mouse.makeEvent ({ 37.0f, 37.0f }, {}, 1);

    knob.mouseWheelMove (e, wheel);
    const double once = knob.getValue();
    knob.mouseWheelMove (e, wheel);

    // Here a 0.2 delta moved 3 % of the 90-unit range, which is 2.7.
    EXPECT_NEAR (once, -90.0 + 0.03 * 90.0, 1e-9);
    EXPECT_DOUBLE_EQ (knob.getValue(), once);
}

TEST_F (KnobFixture, TheWheelStopsAtTheEndsAndGoesFineWithShift)
{
    makeZoomLike();

    startAt (-31.0);
    // A full 1.0 delta would move well past -30, so the value clamps at the top of the range.
    mouse.wheel ({ 37.0f, 37.0f }, 1.0f);
    EXPECT_DOUBLE_EQ (knob.getValue(), -30.0);

    startAt (-90.0);
    mouse.wheel ({ 37.0f, 37.0f }, 0.2f, shift);
    EXPECT_NEAR (knob.getValue(), -89.7, 1e-9); // 0.27 snapped to the step
}

//==============================================================================
// Value label and typing

TEST_F (KnobFixture, TheValueLabelShowsWhileThePointerIsOverTheKnob)
{
    makeZoomLike();
    auto& label = knob.getValueLabel();

    mouse.enter ({ 37.0f, 37.0f });
    EXPECT_TRUE (label.isVisible());
    mouse.exit ({ 90.0f, 37.0f });
    EXPECT_FALSE (label.isVisible());
}

TEST_F (KnobFixture, WithoutAValueLabelNothingShowsAndDoubleClickDoesNothing)
{
    // The resolution-like knob has no value label: it is never parented, shown or edited.
    makeResolutionLike();
    auto& label = knob.getValueLabel();

    mouse.enter ({ 37.0f, 37.0f });
    mouse.doubleClick ({ 37.0f, 37.0f });

    EXPECT_FALSE (label.isVisible());
    EXPECT_EQ (label.getParentComponent(), nullptr);
    EXPECT_FALSE (label.isBeingEdited());
}

TEST_F (KnobFixture, LettersTypedWithoutAConversionGiveZeroClampedAndShowTheValue)
{
    makeZoomLike();
    startAt (-90.0);

    // "abc" reads as 0, which clamps to the range top of -30.
    ASSERT_TRUE (typeIntoKnob (knob, "abc"));
    EXPECT_DOUBLE_EQ (knob.getValue(), -30.0);
    EXPECT_EQ (knob.getValueLabel().getText(), knob.getTextFromValue (-30.0));

    ASSERT_TRUE (pumpUntil ([this] { return ! notified.empty(); }));
    EXPECT_EQ (notified, std::vector<double> { -30.0 });
}

// Text that a knob without a conversion of its own reads as no number changes nothing, and the message loop comes
// back: a slider handed NaN posts its value again for ever.
TEST_F (KnobFixture, TextReadAsNoNumberWithoutAConversionChangesNothing)
{
    makeZoomLike();
    startAt (-90.0);

    {
        // The watchdog fails the test if the message loop never returns within its scope.
        const LoopWatchdog watchdog ("typing \"nan\" into a knob");
        ASSERT_TRUE (typeIntoKnob (knob, "nan"));
        // The predicate never holds, so the loop is pumped for the whole limit, giving any
        // reposting loop a chance to show.
        pumpUntil ([] { return false; }, 50);
    }

    EXPECT_DOUBLE_EQ (knob.getValue(), -90.0);
    EXPECT_EQ (knob.getValueLabel().getText(), knob.getTextFromValue (-90.0));
    EXPECT_TRUE (notified.empty());
}

TEST_F (KnobFixture, TypingTheCurrentValueChangesNothingAndRestoresTheText)
{
    makeZoomLike();
    startAt (-60.0);
    // valueChanged refreshes the label text to -60 before typing.
    knob.valueChanged();

    ASSERT_TRUE (typeIntoKnob (knob, "-60"));
    // Any posted notification would arrive during this flush; none is expected.
    pumpPending();

    EXPECT_DOUBLE_EQ (knob.getValue(), -60.0);
    EXPECT_EQ (knob.getValueLabel().getText(), knob.getTextFromValue (-60.0));
    EXPECT_TRUE (notified.empty());
}
} // namespace
} // namespace solvanor::test
