/*
 * Tests the snapshot strip and the container that slides it in and out. Digits are read from
 * rendered pixels: fixed points in glyph units go through each button's glyph transform, a red
 * channel above a threshold marks a segment as lit, and the lit set is matched against a digit
 * table of its own. The strip tests cover button layout at the design size, button names and
 * single selection with callbacks. The slide tests move a ManualFrameClock in 10 ms frames and
 * count owner calls, checking the holds, the slides and their reversals.
 */
#include <editor/SnapshotGlyph.h>
#include <editor/TdSnapshotsAnimated.h>

#include <support/ManualFrameClock.h>
#include <support/MessageFixture.h>
#include <support/Pixels.h>
#include <support/SyntheticMouse.h>

#include <gmock/gmock.h>

using namespace solvanor::test;

namespace
{
using SnapshotStrip = MessageFixture;

// A point well inside each segment of the first cell, in glyph units.
struct SegmentPoint { char name; float x, y; };
// The second cell uses the same points shifted right by SnapshotGlyph::cellWidth().
const SegmentPoint segmentPoints[] = {
    { 'A', 14.0f, 8.3f },   // a1
    { 'B', 17.4f, 8.3f },   // a2
    { 'b', 18.6f, 11.0f },
    { 'c', 17.6f, 16.8f },
    { 'D', 15.6f, 19.8f },  // d1
    { 'E', 12.0f, 19.8f },  // d2
    { 'e', 10.4f, 16.8f },
    { 'f', 11.5f, 11.0f },
    { 'G', 12.8f, 14.0f },  // g1
    { 'H', 16.4f, 14.0f },  // g2
    { 'i', 15.2f, 11.6f },
    { 'l', 14.2f, 16.6f },
};

// Independently of the glyph's own tables: the segments each digit lights.
const char* const digitSegments[] = { "ABbcDEef", "AilDE", "ABbHGeED", "ABbHcDE", "fGHbc",
                                      "BAfGHcDE", "BAfeEDcHG", "ABbc", "ABbcDEefGH", "ABbcDEfGH" };

/** Which digits a button shows, read from its pixels: each segment is lit (red) or ghost (near black). */
std::string shownDigits (TdSnapshots::SnapshotNumber& button)
{
    // The image is rendered at 4x, so each point is multiplied by 4 after the glyph transform to
    // find its pixel.
    constexpr float scale = 4.0f;
    const auto image = render (button, scale);
    const auto transform = button.getGlyphTransform();
    std::string digits;

    for (int cell = 0; cell < 2; ++cell)
    {
        std::string lit;
        for (const auto& s : segmentPoints)
        {
            // The mapping goes from glyph units to button coordinates through the button's own
            // transform, then to image pixels.
            auto p = juce::Point<float> (s.x + (float) cell * SnapshotGlyph::cellWidth(), s.y).transformedBy (transform) * scale;
            // A red channel above 0x50 counts as lit; ghost segments, near black, stay below it.
            if (colourAt (image, (int) p.x, (int) p.y).getRed() > 0x50)
                lit += s.name;
        }

        // Stays '?' when the lit set matches no digit.
        char found = '?';
        for (int d = 0; d < 10; ++d)
        {
            std::string expected = digitSegments[d];
            // The comparison ignores order but needs equal length, so '0' (ABbcDEef) does not
            // match an '8', which also lights G and H.
            if (std::is_permutation (expected.begin(), expected.end(), lit.begin(), lit.end()))
                found = (char) ('0' + d);
        }
        digits += found;
    }

    return digits;
}
} // namespace

TEST_F (SnapshotStrip, ButtonsShowTwoDigitNumbersWithALeadingZero)
{
    TdSnapshots strip;
    strip.setBounds (0, 0, 1250, 112);

    // Buttons are indexed from 0, while names and the digits shown count from 1.
    for (auto [number, text] : { std::pair (7, "07"), std::pair (10, "10"), std::pair (32, "32"), std::pair (1, "01"),
                                 std::pair (28, "28"), std::pair (19, "19"), std::pair (25, "25"), std::pair (16, "16") })
    {
        SCOPED_TRACE (number);
        EXPECT_EQ (shownDigits (strip.getButton (number - 1)), text);
        EXPECT_EQ (strip.getButton (number - 1).getName(), "SnapButton_" + juce::String (number));
    }
}

TEST_F (SnapshotStrip, GhostShowsBothFullCellsWithTheirPoints)
{
    const auto ghost = SnapshotGlyph::ghost();
    int subPaths = 0;
    for (juce::Path::Iterator it (ghost); it.next();)
        subPaths += it.elementType == juce::Path::Iterator::startNewSubPath ? 1 : 0;

    // Only subpath starts are counted, one per separate outline in the ghost path.
    EXPECT_EQ (subPaths, 34);
    EXPECT_NEAR (SnapshotGlyph::cellWidth(), 10.4f, 0.05f);
    EXPECT_NEAR (ghost.getBounds().getWidth(), 2.0f * SnapshotGlyph::cellWidth(), 1e-3f);
}

TEST_F (SnapshotStrip, LaysOutTwoRowsOfSixteenAtTheDesignSize)
{
    TdSnapshots strip;
    strip.setBounds (0, 0, 1250, 112);

    // At 1250 x 112, sixteen 74-pixel buttons take 1184 pixels, leaving (1250 - 1184) / 2 = 33 on
    // the left. Two 49-pixel rows take 98, leaving (112 - 98) / 2 = 7 above.
    EXPECT_EQ (strip.getButton (0).getBounds(), juce::Rectangle<int> (33, 7, 74, 49));
    EXPECT_EQ (strip.getButton (15).getBounds(), juce::Rectangle<int> (33 + 15 * 74, 7, 74, 49));
    EXPECT_EQ (strip.getButton (16).getBounds(), juce::Rectangle<int> (33, 56, 74, 49));

    const auto area = strip.getButton (0).getGlyphArea();
    EXPECT_NEAR (area.getX(), 0.89f, 0.01f);
    EXPECT_NEAR (area.getY(), 5.44f, 0.01f);
    EXPECT_NEAR (area.getWidth(), 62.22f, 0.01f);
    EXPECT_NEAR (area.getHeight(), 37.33f, 0.01f);

    // The glyph is 0.767 of the plate high, centred on it.
    const auto glyph = SnapshotGlyph::ghost().getBounds().transformedBy (strip.getButton (0).getGlyphTransform());
    EXPECT_NEAR (glyph.getHeight(), 0.76666665f * area.getHeight(), 0.01f);
    EXPECT_NEAR (glyph.getCentreX(), area.getCentreX(), 0.01f);
    EXPECT_NEAR (glyph.getCentreY(), area.getCentreY(), 0.01f);

    // A wide strip is limited by its width instead.
    strip.setBounds (0, 0, 970, 200);
    // At 970 wide, sixteen buttons fit at 60 each (960), so the width rather than the height sets
    // their size.
    EXPECT_EQ (strip.getButton (0).getWidth(), 60);
}

TEST_F (SnapshotStrip, ClicksSelectOneButtonAndAReclickCallsBackAgain)
{
    TdSnapshots strip;
    strip.setBounds (0, 0, 1250, 112);
    strip.setVisible (true);
    std::vector<int> selected;
    strip.onSnapshotSelected = [&] (int i) { selected.push_back (i); };

    SyntheticMouse (strip.getButton (4)).click ({ 30, 20 });
    SyntheticMouse (strip.getButton (20)).click ({ 30, 20 });
    // Clicking the button that is already selected still calls back.
    SyntheticMouse (strip.getButton (20)).click ({ 30, 20 });

    EXPECT_THAT (selected, ::testing::ElementsAre (4, 20, 20));
    EXPECT_FALSE (strip.getButton (4).getToggleState());
    EXPECT_TRUE (strip.getButton (20).getToggleState());

    // The owner selects from outside without a call back.
    strip.getButton (7).setToggleState (true, juce::dontSendNotification);
    // Selecting button 7 from outside deselects button 20 without calling back, so the count of
    // callbacks stays at 3.
    EXPECT_FALSE (strip.getButton (20).getToggleState());
    EXPECT_EQ (selected.size(), 3u);

    // Selected bright red, the others at 40 % brightness.
    EXPECT_EQ (strip.getButton (7).getLitColour(), juce::Colour (0xfff32426));
    // An unselected button keeps the hue of the selected red at 40 % brightness.
    EXPECT_NEAR (strip.getButton (8).getLitColour().getBrightness(), 0.4f, 0.01f);
    EXPECT_NEAR (strip.getButton (8).getLitColour().getHue(), juce::Colour (0xfff32426).getHue(), 0.01f);
}

namespace
{
/** The sliding container at the editor's size for the strip, on a hand-moved clock, counting its owner's calls. */
class SnapshotSlide : public MessageFixture
{
protected:
    SnapshotSlide()
    {
        container.setBounds (0, 0, 1250, 112);
        container.onOpenStateChange = [this] { ++ownerCalls; };
        // Starting closed without animation may call the owner, so the count is zeroed afterwards.
        container.setShouldBeOpened (false, false);
        ownerCalls = 0;
    }

    int stripY() { return container.getSnapshots().getY(); }
    bool stripShown() { return container.getSnapshots().isVisible(); }

    /** Moves the clock in 10 ms frames. */
    void frames (int ms)
    {
        // Counts up in whole frames, so an ms that is not a multiple of 10 advances one more
        // frame.
        for (int t = 0; t < ms; t += 10)
            clock.advance (10);
    }

    // The clock is declared before the container so that it exists when the container is built
    // with it.
    ManualFrameClock clock;
    TdSnapshotsAnimated container { clock };
    int ownerCalls = 0;
};
} // namespace

TEST_F (SnapshotSlide, ImmediateChangesPlaceTheStripAndTellTheOwner)
{
    EXPECT_EQ (container.getState(), TdSnapshotsAnimated::closed);
    // When closed, the strip sits one full height above the container.
    EXPECT_EQ (stripY(), -112);
    EXPECT_FALSE (stripShown());

    container.setShouldBeOpened (true, false);
    EXPECT_EQ (container.getState(), TdSnapshotsAnimated::open);
    EXPECT_EQ (container.getSnapshots().getBounds(), juce::Rectangle<int> (0, 0, 1250, 112));
    EXPECT_TRUE (stripShown());
    EXPECT_EQ (ownerCalls, 1);
}

TEST_F (SnapshotSlide, OpeningGrowsTheOwnerHoldsThenSlides)
{
    container.setShouldBeOpened (true, true);
    EXPECT_EQ (ownerCalls, 1) << "the owner grows first";
    EXPECT_TRUE (stripShown());
    EXPECT_EQ (container.getState(), TdSnapshotsAnimated::opening);

    // The opening takes 200 ms of hold and then a 350 ms slide: 200 + 10 + 170 + 160 + 10 = 550.
    frames (200);
    EXPECT_EQ (stripY(), -112) << "200 ms hold";
    frames (10);
    EXPECT_GT (stripY(), -112) << "then the slide";
    frames (170);
    EXPECT_GT (stripY(), -20) << "fast start, slow end";
    frames (160);
    EXPECT_EQ (container.getState(), TdSnapshotsAnimated::opening);
    frames (10);
    EXPECT_EQ (container.getState(), TdSnapshotsAnimated::open) << "350 ms after the hold";
    EXPECT_EQ (stripY(), 0);
    EXPECT_EQ (ownerCalls, 1);
}

TEST_F (SnapshotSlide, ClosingSlidesHoldsThenShrinksTheOwner)
{
    container.setShouldBeOpened (true, false);
    ownerCalls = 0;

    container.setShouldBeOpened (false, true);
    EXPECT_EQ (container.getState(), TdSnapshotsAnimated::closing);
    // The closing takes a 350 ms slide and then a 100 ms hold; the owner is called only after the
    // hold.
    frames (340);
    EXPECT_TRUE (container.isSliding());
    frames (10);
    EXPECT_EQ (stripY(), -112);
    EXPECT_TRUE (container.isHolding()) << "350 ms slide, then the hold";
    EXPECT_TRUE (stripShown());
    frames (90);
    EXPECT_EQ (ownerCalls, 0);
    frames (10);
    EXPECT_EQ (ownerCalls, 1) << "100 ms hold, then the owner shrinks";
    EXPECT_FALSE (stripShown());
    EXPECT_EQ (container.getState(), TdSnapshotsAnimated::closed);
}

TEST_F (SnapshotSlide, OpeningWhileTheCloseSlidesReversesInTheTimeLeft)
{
    container.setShouldBeOpened (true, false);
    container.setShouldBeOpened (false, true);
    frames (150);
    const auto d = -stripY();
    ASSERT_GT (d, 0);
    ASSERT_LT (d, 112);

    container.setShouldBeOpened (true, true);
    EXPECT_EQ (container.getState(), TdSnapshotsAnimated::opening);
    // Reversing costs the share of 350 ms left to travel; for example, d = 56 gives 175 ms, or 17
    // frames. Checking one frame before and one frame after allows for the rounding.
    const auto remaining = (int) std::nearbyint (350.0 * (1.0 - d / 112.0));
    const auto steps = remaining / 10;

    frames (steps * 10 - 10);
    EXPECT_EQ (container.getState(), TdSnapshotsAnimated::opening);
    frames (20);
    EXPECT_EQ (container.getState(), TdSnapshotsAnimated::open);
    EXPECT_EQ (stripY(), 0);
}

TEST_F (SnapshotSlide, ClosingWhileTheOpenSlidesReversesInTheTimeLeft)
{
    container.setShouldBeOpened (true, true);
    frames (300);
    const auto d = -stripY();
    ASSERT_GT (d, 0);

    container.setShouldBeOpened (false, true);
    EXPECT_EQ (container.getState(), TdSnapshotsAnimated::closing);
    // Here the time back is proportional to the distance already slid, d.
    const auto remaining = (int) std::nearbyint (350.0 * d / 112.0);

    frames ((remaining / 10) * 10 - 10);
    EXPECT_TRUE (container.isSliding());
    frames (20);
    EXPECT_EQ (stripY(), -112);
    EXPECT_TRUE (container.isHolding());
    frames (100);
    EXPECT_EQ (container.getState(), TdSnapshotsAnimated::closed);
}

TEST_F (SnapshotSlide, HoldsAnswerNewRequestsWithoutASlide)
{
    // A close during the opening hold hides the strip at once.
    container.setShouldBeOpened (true, true);
    frames (100);
    container.setShouldBeOpened (false, true);
    // A close during the opening hold ends at once, so the owner is called twice: once to grow and
    // once to shrink.
    EXPECT_EQ (container.getState(), TdSnapshotsAnimated::closed);
    EXPECT_FALSE (stripShown());
    EXPECT_EQ (ownerCalls, 2);
    EXPECT_FALSE (container.isSliding());

    // An open during the closing hold restarts the opening hold; the owner never shrank.
    container.setShouldBeOpened (true, false);
    container.setShouldBeOpened (false, true);
    // 400 ms is past the 350 ms slide but inside the 100 ms hold.
    frames (400);
    ASSERT_TRUE (container.isHolding());
    ownerCalls = 0;
    // The new open restarts the full 200 ms hold without calling the owner; 200 + 360 covers the
    // hold and the slide.
    container.setShouldBeOpened (true, true);
    EXPECT_EQ (container.getState(), TdSnapshotsAnimated::opening);
    EXPECT_EQ (ownerCalls, 0);
    frames (200);
    EXPECT_EQ (stripY(), -112);
    frames (360);
    EXPECT_EQ (container.getState(), TdSnapshotsAnimated::open);
}

// Asking again for an opening during its hold must not stop it: the strip would stay shown, off its place, forever.
TEST_F (SnapshotSlide, ARepeatedOpenDuringTheHoldStillSlidesIn)
{
    container.setShouldBeOpened (true, true);
    frames (100);
    container.setShouldBeOpened (true, true);
    // 100 + 460 = 560 passes the 550 ms that the first opening needs.
    frames (460);
    EXPECT_EQ (container.getState(), TdSnapshotsAnimated::open);
    EXPECT_EQ (stripY(), 0);
    EXPECT_EQ (ownerCalls, 1);
}

// The strip has an animator of its own: the desktop's, which every component shares, does not move it.
TEST_F (SnapshotSlide, OtherComponentsAnimationsDoNotReachTheStrip)
{
    container.setShouldBeOpened (true, true);
    frames (100);
    // A change message from the desktop's shared animator must leave the strip in its hold at
    // -112.
    juce::Desktop::getInstance().getAnimator().sendChangeMessage();
    pumpPending();
    EXPECT_EQ (container.getState(), TdSnapshotsAnimated::opening);
    EXPECT_EQ (stripY(), -112);
}
