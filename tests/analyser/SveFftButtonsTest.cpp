/*
 * Renders the analyser's text, route and main buttons into images and reads their pixels to check
 * drawing, and drives them with a synthetic mouse to check toggling. The text button's fill and
 * text alpha follow its toggle state while it is enabled, and fade to one look while disabled. A
 * route button draws the same disabled as enabled. The main button builds images at twice its
 * height and lights its lamp while it is on or pressed.
 */
#include <analyser/SveFftInputFftButton.h>
#include <analyser/SveFftMainButton.h>
#include <analyser/SveFftTextButton.h>

#include <support/MessageFixture.h>
#include <support/Pixels.h>
#include <support/SyntheticMouse.h>

namespace solvanor::test
{
namespace
{
// Takes the highest alpha over every pixel, which in these tests is the text's; an empty image
// gives 0.
int maxAlpha (const juce::Image& image)
{
    int alpha = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            alpha = std::max (alpha, (int) colourAt (image, x, y).getAlpha());

    return alpha;
}

using SveFftButtons = MessageFixture;

//==============================================================================
TEST_F (SveFftButtons, TextButtonLooksFollowToggleStateAndEnablement)
{
    struct Case
    {
        const char* name;
        bool on;
        bool enabled;
        juce::Colour inside;  // a point inside, clear of the text
        int textAlpha;        // the strongest alpha drawn: the text's
    };

    // Enabled, on adds a faint white fill (alpha 0x26) and full-alpha text, and off leaves the
    // inside clear with text at 0x66. Disabled, both states draw the same: a clear inside and text
    // at 0x33.
    const Case cases[] = {
        { "off", false, true, juce::Colours::transparentBlack, 0x66 },
        { "on", true, true, juce::Colour (0x26ffffff), 0xff },
        { "disabled off", false, false, juce::Colours::transparentBlack, 0x33 },
        { "disabled on", true, false, juce::Colours::transparentBlack, 0x33 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SveFftTextButton button;
        button.setButtonText ("Freeze");
        button.setBounds (0, 0, 60, 20);
        button.setVisible (true);
        button.setToggleState (c.on, juce::dontSendNotification);
        button.setEnabled (c.enabled);

        const auto image = render (button);
        // (2, 10) lies at the left edge, halfway down, away from the centred caption.
        EXPECT_TRUE (pixelNear (image, 2, 10, c.inside));
        // A tolerance of 2 allows for antialiasing and rounding of the text's edges.
        EXPECT_NEAR (maxAlpha (image), c.textAlpha, 2);
    }
}

TEST_F (SveFftButtons, TheRingLiesInsideTheEdge)
{
    SveFftTextButton button;
    button.setBounds (0, 0, 60, 20);
    button.setVisible (true);

    // At 4x the 60 x 20 button becomes 240 x 80 and x 120 is its middle; the half-pixel ring
    // covers rows 0 and 1, and row 3 is already inside the clear area.
    const auto image = render (button, 4.0f); // the ring is half a pixel: look at it magnified
    EXPECT_TRUE (pixelNear (image, 120, 0, juce::Colour (0x26ffffff), 3));
    EXPECT_TRUE (pixelNear (image, 120, 1, juce::Colour (0x26ffffff), 3));
    EXPECT_TRUE (pixelNear (image, 120, 3, juce::Colours::transparentBlack, 3));
}

TEST_F (SveFftButtons, ARouteButtonLooksEnabledWhenDisabled)
{
    for (bool on : { false, true })
    {
        SCOPED_TRACE (on);
        SveFftInputFftButton enabled, disabled;

        for (auto* b : { &enabled, &disabled })
        {
            b->setButtonText ("Input");
            b->setBounds (0, 0, 46, 20);
            b->setVisible (true);
            b->setToggleState (on, juce::dontSendNotification);
        }

        disabled.setEnabled (false);
        const auto a = render (enabled);
        const auto b = render (disabled);

        // Both images come from identical bounds, so they have the same size and can be compared
        // pixel for pixel.
        int differing = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

        EXPECT_EQ (differing, 0);
    }
}

TEST_F (SveFftButtons, EveryClickFlipsTheToggleState)
{
    SveFftTextButton button;
    button.setBounds (0, 0, 60, 20);
    button.setVisible (true);
    std::vector<bool> clicks;
    // onClick runs after the toggle, so it records the new state: the first click gives true and
    // the second false.
    button.onClick = [&] { clicks.push_back (button.getToggleState()); };

    SyntheticMouse mouse (button);
    mouse.click ({ 30.0f, 10.0f });
    mouse.click ({ 30.0f, 10.0f });

    EXPECT_EQ (clicks, (std::vector<bool> { true, false }));
}

//==============================================================================
TEST_F (SveFftButtons, MainButtonPartsStayCentredOnWholePixels)
{
    // Expected whole-pixel diameters of each part for a given button height.
    struct Case { int height; int button, shadow, outer, middle, cap, well; };
    const Case cases[] = {
        { 40, 72, 74, 70, 58, 46, 22 },
        { 70, 126, 128, 122, 100, 82, 40 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.height);
        // Diameters are asked for the image size, twice the height; for height 40 that is 80 px,
        // and an even button of 72 leaves 4 px on each side, so the centre stays on a whole pixel.
        const auto d = SveFftMainButton::diametersFor (2 * c.height);
        EXPECT_EQ (d.button, c.button);
        EXPECT_EQ (d.shadow, c.shadow);
        EXPECT_EQ (d.outer, c.outer);
        EXPECT_EQ (d.middle, c.middle);
        EXPECT_EQ (d.cap, c.cap);
        EXPECT_EQ (d.well, c.well);
    }
}

TEST_F (SveFftButtons, MainButtonImagesAreTwiceItsHeight)
{
    SveFftMainButton button;
    // No image exists until the button has a size.
    EXPECT_FALSE (button.getBodyImage().isValid());

    button.setBounds (0, 0, 70, 70);
    // A 70 x 70 button gives 140 x 140 images, twice its height, for the body, lamp and shade
    // alike.
    EXPECT_EQ (button.getBodyImage().getBounds(), juce::Rectangle<int> (0, 0, 140, 140));
    EXPECT_EQ (button.getLampImage().getBounds(), juce::Rectangle<int> (0, 0, 140, 140));
    EXPECT_EQ (button.getShadeImage().getBounds(), juce::Rectangle<int> (0, 0, 140, 140));
}

TEST_F (SveFftButtons, TheLampLightsWhileOnAndWhilePressed)
{
    SveFftMainButton button;
    button.setBounds (0, 0, 70, 70);
    button.setVisible (true);
    SyntheticMouse mouse (button);

    // The lamp counts as lit when the centre pixel is strongly red with little green.
    auto lampIsLit = [&]
    {
        const auto centre = colourAt (render (button), 35, 35);
        return centre.getRed() > 0xc0 && centre.getGreen() < 0x60;
    };

    EXPECT_FALSE (lampIsLit());

    // pressed while off: lit before the click toggles anything
    mouse.down ({ 35.0f, 35.0f });
    // Pressing alone lights the lamp; the toggle changes only when a click completes.
    EXPECT_TRUE (lampIsLit());
    EXPECT_FALSE (button.getToggleState());

    // released outside: still off and dark
    mouse.drag ({ 200.0f, 35.0f });
    // Releasing outside the button is no click, so the state stays off and the lamp goes dark
    // again.
    mouse.up ({ 200.0f, 35.0f });
    EXPECT_FALSE (button.getToggleState());
    EXPECT_FALSE (lampIsLit());

    // A full click inside turns it on, and the lamp stays lit after release.
    mouse.click ({ 35.0f, 35.0f });
    EXPECT_TRUE (button.getToggleState());
    EXPECT_TRUE (lampIsLit());
}

TEST_F (SveFftButtons, PressingDarkensTheCapEdgeMoreThanTheOnState)
{
    SveFftMainButton button;
    button.setBounds (0, 0, 70, 70);
    button.setVisible (true);
    button.setToggleState (true, juce::dontSendNotification);

    // a point on the cap near its upper edge, where the shade shows
    const auto onColour = colourAt (render (button), 35, 17);

    SyntheticMouse mouse (button);
    mouse.down ({ 35.0f, 35.0f });
    // The same point is sampled while pressed in the on state; pressing must darken it further
    // than being on already does.
    const auto pressedColour = colourAt (render (button), 35, 17);

    EXPECT_LT (pressedColour.getBrightness(), onColour.getBrightness());
}
} // namespace
} // namespace solvanor::test
