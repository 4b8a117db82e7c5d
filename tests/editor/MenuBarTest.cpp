/*
 * Tests the TdMainMenu bar on its own at 1250 x 31, on a ManualFrameClock so timed behaviour moves
 * only when a test calls advance. The fixture records every value the bar passes to
 * onSnapshotChange in `changes`. Tests drive the bar through SyntheticMouse presses, hovers and
 * modifier changes, then check bounds, texts, colours and rendered pixels. Together they cover
 * layout, clamping of the snapshot stepper, button colour states, the pressed shrink, Alt
 * alternative text, the USB indicator's blinking and how shapes fit a content height.
 */
#include <editor/MenuBarGlyphs.h>
#include <editor/TdMainMenu.h>

#include <support/ManualFrameClock.h>
#include <support/MessageFixture.h>
#include <support/Pixels.h>
#include <support/SyntheticMouse.h>

#include <gmock/gmock.h>

using namespace solvanor::test;

namespace
{
// The expected results of getCurrentColour: idle grey, connected blue, toggled red and the
// disabled grey.
const juce::Colour grey { 0xffb3b6bd };
const juce::Colour blue { 0xff0092ff };
const juce::Colour red { 0xffd63232 };
const juce::Colour disabledGrey { 0xff51565f };

/** The bare menu bar at its design size, on a hand-moved clock. */
class MenuBar : public MessageFixture
{
protected:
    MenuBar()
    {
        bar.setBounds (0, 0, 1250, 31);
        bar.setVisible (true);
        // Keeps each reported number in order, so tests can tell setSnapNo, which must not call
        // back, from arrow clicks, which must.
        bar.onSnapshotChange = [this] (int n) { changes.push_back (n); };
    }

    // These static_casts rely on the bar holding a MenuBarUsbButton and a MenuBarTextButton at
    // these indices.
    MenuBarUsbButton& usb() { return static_cast<MenuBarUsbButton&> (bar.getToolbarButton (TdMainMenu::usbButtonIndex)); }
    MenuBarTextButton& paste() { return static_cast<MenuBarTextButton&> (bar.getToolbarButton (TdMainMenu::pasteButtonIndex)); }

    ManualFrameClock clock;
    // Declared after the clock, so the bar is built with a live clock and is destroyed before it.
    TdMainMenu bar { clock };
    std::vector<int> changes;
};
} // namespace

TEST_F (MenuBar, LaysOutTheToolbarAndStepperAtTheDesignSize)
{
    const auto labelW = bar.getSnapshotLabel().getContentWidthForHeight (18.6f);
    const auto copyW = bar.getToolbarButton (TdMainMenu::copyButtonIndex).getContentWidthForHeight (18.6f);
    const auto pasteW = paste().getContentWidthForHeight (18.6f);
    const auto resetW = bar.getToolbarButton (TdMainMenu::resetButtonIndex).getContentWidthForHeight (18.6f);
    // The undo button's left edge is half of the width left after subtracting the fixed terms and
    // the measured text widths; with labelW 80, copyW 42, pasteW 45 and resetW 45 it is (1250 -
    // 490) / 2 = 380, and integer division drops any half pixel.
    const auto x1 = (1250 - 62 - (labelW + 25 + 12) - 93 - 36 - (copyW + 50 + pasteW + resetW)) / 2;

    EXPECT_EQ (bar.getToolbarButton (TdMainMenu::menuButtonIndex).getBounds(), juce::Rectangle<int> (0, 0, 31, 31));
    EXPECT_EQ (bar.getToolbarButton (TdMainMenu::undoButtonIndex).getBounds(), juce::Rectangle<int> (x1, 0, 31, 31));
    EXPECT_EQ (bar.getToolbarButton (TdMainMenu::redoButtonIndex).getX(), x1 + 31);
    // The label starts 25 past the end of undo and redo (x1 + 62) and is 12 wider than its text.
    EXPECT_EQ (bar.getSnapshotLabel().getBounds(), juce::Rectangle<int> (x1 + 62 + 25, 0, labelW + 12, 31));
    EXPECT_EQ (bar.getPreviousButton().getX(), bar.getSnapshotLabel().getRight());
    EXPECT_EQ (bar.getSnapshotNumber().getX(), bar.getPreviousButton().getRight());
    EXPECT_EQ (bar.getNextButton().getX(), bar.getSnapshotNumber().getRight());
    EXPECT_EQ (bar.getToolbarButton (TdMainMenu::copyButtonIndex).getBounds(),
               juce::Rectangle<int> (bar.getNextButton().getRight() + 25, 0, copyW + 12, 31));
    EXPECT_EQ (paste().getX(), bar.getToolbarButton (TdMainMenu::copyButtonIndex).getRight());
    EXPECT_EQ (bar.getToolbarButton (TdMainMenu::resetButtonIndex).getX(), paste().getRight());
    // The USB button sits at a fixed x, whatever the text widths are.
    EXPECT_EQ (usb().getBounds(), juce::Rectangle<int> (1212, 0, 31, 31));

    // "Copy" is as wide as the text in Lato Bold at 18.6, rounded up (Debian's Lato differs a little).
    EXPECT_NEAR (copyW, 42, 4);
    EXPECT_NEAR (bar.getSnapshotNumber().getFontHeight(), 18.6f, 1e-4f);

    // Icons are fitted to their content height, centred in their button.
    const auto menuIcon = static_cast<MenuBarShapeButton&> (bar.getToolbarButton (TdMainMenu::menuButtonIndex)).getShape().getBounds();
    // The icon's longer side is 70 % of the 31-pixel button, about 21.7, and its centre is 15.5,
    // the middle of 31.
    EXPECT_NEAR (juce::jmax (menuIcon.getHeight(), menuIcon.getWidth()), 0.7f * 31.0f, 0.01f);
    EXPECT_NEAR (menuIcon.getCentreX(), 15.5f, 0.01f);
    EXPECT_NEAR (menuIcon.getCentreY(), 15.5f, 0.01f);
}

TEST_F (MenuBar, SetSnapNoClampsAndDoesNotCallBack)
{
    // setSnapNo takes a zero-based number and shows it one-based, clamped to 1..32: 30 shows "31",
    // -5 shows "1" and 40 shows "32".
    const std::pair<int, const char*> cases[] = { { 0, "1" }, { 30, "31" }, { 31, "32" }, { -5, "1" }, { 40, "32" } };

    for (auto [n, text] : cases)
    {
        SCOPED_TRACE (n);
        bar.setSnapNo (n);
        EXPECT_EQ (bar.getSnapshotNumber().getText(), text);
    }

    EXPECT_TRUE (changes.empty());
}

TEST_F (MenuBar, ArrowsStepClampAtTheEndsAndAlwaysCallBack)
{
    // Previous from 0 stays at "1" but still reports 0; two nexts report 1 and 2; at 31 next stays
    // at "32" yet reports 31; previous then reports 30.
    SyntheticMouse previous (bar.getPreviousButton());
    SyntheticMouse next (bar.getNextButton());

    previous.click ({ 15, 15 });
    EXPECT_EQ (bar.getSnapshotNumber().getText(), "1");
    next.click ({ 15, 15 });
    next.click ({ 15, 15 });
    EXPECT_EQ (bar.getSnapshotNumber().getText(), "3");

    bar.setSnapNo (31);
    next.click ({ 15, 15 });
    EXPECT_EQ (bar.getSnapshotNumber().getText(), "32");
    previous.click ({ 15, 15 });

    // setSnapNo (31) reported nothing, so only the five clicks appear here.
    EXPECT_THAT (changes, ::testing::ElementsAre (0, 1, 2, 31, 30));
}

TEST_F (MenuBar, SnapshotLabelClickCallsItsOwner)
{
    int clicks = 0;
    bar.onSnapshotLabelClick = [&] { ++clicks; };
    SyntheticMouse (bar.getSnapshotLabel()).click ({ 10, 10 });
    EXPECT_EQ (clicks, 1);
}

TEST_F (MenuBar, ButtonsShowTheirStateInOneColourWithoutAHoverLook)
{
    auto& undo = bar.getToolbarButton (TdMainMenu::undoButtonIndex);
    EXPECT_EQ (undo.getCurrentColour(), grey);

    // Hovering keeps the idle grey.
    SyntheticMouse (undo).enter ({ 15, 15 });
    EXPECT_EQ (undo.getCurrentColour(), grey) << "no hover look";

    undo.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (undo.getCurrentColour(), red);

    // Only the parent bar is disabled, yet the button takes the disabled look.
    bar.setEnabled (false);
    EXPECT_EQ (undo.getCurrentColour(), disabledGrey) << "a disabled parent disables the look";

    // The rendered bar must show the disabled grey (more than 50 pixels within 3) and no idle grey
    // at all.
    const auto image = render (bar);
    EXPECT_GT (countPixelsNear (image, disabledGrey, 3), 50);
    EXPECT_EQ (countPixelsNear (image, grey, 3), 0);
}

TEST_F (MenuBar, PressedContentShrinksByFourPercentOnEachSide)
{
    auto& copy = static_cast<MenuBarTextButton&> (bar.getToolbarButton (TdMainMenu::copyButtonIndex));
    auto& menuButton = bar.getToolbarButton (TdMainMenu::menuButtonIndex);

    // Measures the horizontal span of non-transparent pixels within 60 of the colour, across all
    // rows.
    const auto widthOf = [] (const juce::Image& image, juce::Colour colour)
    {
        int left = image.getWidth(), right = -1;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0 && coloursNear (colourAt (image, x, y), colour, 60))
                    left = juce::jmin (left, x), right = juce::jmax (right, x);
        return right - left + 1;
    };

    // Text at 96 % of its height; a shape 4 % smaller on each side.
    const std::pair<juce::Component*, double> cases[] = { { &copy, 0.96 }, { &menuButton, 0.92 } };

    for (auto [button, ratio] : cases)
    {
        const auto normal = widthOf (render (*button, 4.0f), grey);
        SyntheticMouse mouse (*button);
        mouse.down ({ 5, 5 });
        const auto pressed = widthOf (render (*button, 4.0f), grey);
        mouse.up ({ 5, 5 });
        // Text shrinks to 96 % of its width; a shape losing 4 % on each side keeps 1 - 2 x 0.04 =
        // 0.92, with 0.015 of slack for pixel rounding.
        EXPECT_NEAR ((double) pressed / normal, ratio, 0.015);
    }
}

TEST_F (MenuBar, AltShowsTheAlternativeTextOnlyOnAnEnabledButtonThatHasOne)
{
    // Only paste gets an alternative text; copy, tested below, has none.
    paste().setAlternativeText ("To all");
    const auto alt = juce::ModifierKeys (juce::ModifierKeys::altModifier);

    SyntheticMouse (paste()).enter ({ 5, 5 }, alt);
    EXPECT_EQ (paste().getShownText(), "To all");
    // Modifier changes while hovering switch the text both ways; leaving with Alt still held
    // brings back "Paste", so the text follows hover as well as Alt.
    paste().modifierKeysChanged ({});
    EXPECT_EQ (paste().getShownText(), "Paste");
    paste().modifierKeysChanged (alt);
    EXPECT_EQ (paste().getShownText(), "To all");
    SyntheticMouse (paste()).exit ({ 5, 5 }, alt);
    EXPECT_EQ (paste().getShownText(), "Paste");

    // A disabled button ignores Alt even when hovered.
    paste().setEnabled (false);
    SyntheticMouse (paste()).enter ({ 5, 5 }, alt);
    EXPECT_EQ (paste().getShownText(), "Paste") << "disabled";

    auto& copy = static_cast<MenuBarTextButton&> (bar.getToolbarButton (TdMainMenu::copyButtonIndex));
    SyntheticMouse (copy).enter ({ 5, 5 }, alt);
    EXPECT_EQ (copy.getShownText(), "Copy") << "no alternative text";
}

TEST_F (MenuBar, UsbIndicatorIsGreyAloneBlinksWhileUnitsAreListedAndIsBlueWhenConnected)
{
    auto& b = usb();
    EXPECT_EQ (b.getCurrentColour(), grey);
    EXPECT_FALSE (b.isBlinking());

    // Blinking starts grey and flips every 500: still grey at 499, blue at 500.
    b.setDevicesPresent (true);
    EXPECT_EQ (b.getCurrentColour(), grey) << "the blink starts grey";
    clock.advance (499);
    EXPECT_EQ (b.getCurrentColour(), grey);
    clock.advance (1);
    EXPECT_EQ (b.getCurrentColour(), blue);
    clock.advance (400);
    // Reporting devices again at 900 does not restart the phase, so the flip back to grey still
    // comes at 1000.
    b.setDevicesPresent (true);   // the same news: the blink keeps its rhythm
    clock.advance (100);
    EXPECT_EQ (b.getCurrentColour(), grey);
    // At 2600 the phase is 2600 / 500 = 5, an odd phase, so blue; three phases passed in one
    // frame.
    clock.advance (1600);         // a late frame catches up: 3 more phases
    EXPECT_EQ (b.getCurrentColour(), blue);

    // Connecting stops the blink and holds blue, whatever the clock does.
    b.setConnected (true);
    EXPECT_EQ (b.getCurrentColour(), blue);
    EXPECT_FALSE (b.isBlinking());
    clock.advance (500);
    EXPECT_EQ (b.getCurrentColour(), blue) << "steady while connected";

    // Losing the connection while units are still present goes back to grey and blinking.
    b.setConnected (false);
    EXPECT_EQ (b.getCurrentColour(), grey);
    EXPECT_TRUE (b.isBlinking());

    b.setDevicesPresent (false);
    clock.advance (500);
    EXPECT_EQ (b.getCurrentColour(), grey);
    // With no devices the button stops blinking and detaches from the clock.
    EXPECT_EQ (clock.getNumAttachments(), 0) << "no frames while it does not blink";
}

TEST_F (MenuBar, ShapesFitAContentHeightAndKeepItWhenReplaced)
{
    MenuBarShapeButton b;
    b.setBounds (0, 0, 40, 31);
    // Without a shape the content width is 0.
    EXPECT_EQ (b.getContentWidthForHeight (10.0f), 0) << "no shape yet";

    b.setShape (MenuBarGlyphs::nextArrow());   // 8 x 10 in its own units
    // The 8 x 10 arrow scaled to height 20 is twice its size, so 16 wide.
    EXPECT_EQ (b.getContentWidthForHeight (20.0f), 16);
    b.setContentHeight (12.4f);
    EXPECT_NEAR (b.getShape().getBounds().getHeight(), 12.4f, 1e-3f);
    // Centred in the 40-wide bounds, so its centre x is 20.
    EXPECT_NEAR (b.getShape().getBounds().getCentreX(), 20.0f, 1e-3f);

    b.setShape (MenuBarGlyphs::previousArrow());
    // A replacement shape takes the last content height, not its own size.
    EXPECT_NEAR (b.getShape().getBounds().getHeight(), 12.4f, 1e-3f);
}
