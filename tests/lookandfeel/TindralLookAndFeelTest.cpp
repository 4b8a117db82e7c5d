/*
 * Checks the product look and feel under a message fixture. It covers the flat button background
 * chosen for each toggle, hover and press combination, the button text font, and the Lato Bold
 * face that fonts get while a shared holder lives. It also covers fixed colour ids, the alert
 * button height, and how SharedTindralLookAndFeel holders install and remove the shared default.
 * Several tests first assert that no earlier test left that default installed.
 */
#include "ImageCompare.h"

#include <lookandfeel/GuiColours.h>
#include <lookandfeel/SharedTindralLookAndFeel.h>

#include <support/MessageFixture.h>

namespace
{
using TindralLook = solvanor::test::MessageFixture;

// Filled under each painted background so that a translucent colour blends onto known pixels; the
// hover expectation below is this colour overlaid with mouseOverColour.
const juce::Colour base { 0xff102030 };

bool defaultIsTindral()
{
    return dynamic_cast<TindralLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()) != nullptr;
}

// Paints one button background into a 40 by 20 image filled with base and returns the centre
// pixel. The colour argument is hotpink while every expected colour comes from GuiColours, so a
// passing test shows the drawn colour does not follow the argument.
juce::Colour backgroundFor (TindralLookAndFeel& lf, bool toggled, bool highlighted, bool down)
{
    juce::TextButton button ("B");
    button.setBounds (0, 0, 40, 20);
    button.setToggleState (toggled, juce::dontSendNotification);

    auto image = solvanor::test::blankImage (40, 20);
    juce::Graphics g (image);
    g.fillAll (base);
    lf.drawButtonBackground (g, button, juce::Colours::hotpink, highlighted, down);
    return image.getPixelAt (20, 10);
}

TEST_F (TindralLook, ButtonBackgroundIsFlatWithHoverWinningOverPressedAndToggled)
{
    TindralLookAndFeel lf;
    const auto hover = base.overlaidWith (GuiColours::mouseOverColour);

    struct Case
    {
        bool toggled, highlighted, down;
        juce::Colour expected;
    };

    // Pressed or toggled gives the selected colour, neither gives the element colour, and
    // highlighted gives the hover colour whatever the other two flags are.
    for (const auto& c : { Case { false, false, false, GuiColours::elementColour },
                           Case { true, false, false, GuiColours::selectedElementColour },
                           Case { false, false, true, GuiColours::selectedElementColour },
                           Case { true, false, true, GuiColours::selectedElementColour },
                           Case { false, true, false, hover },
                           Case { true, true, false, hover },
                           Case { true, true, true, hover } })
    {
        SCOPED_TRACE (juce::String ((int) c.toggled) + juce::String ((int) c.highlighted) + juce::String ((int) c.down));
        const auto got = backgroundFor (lf, c.toggled, c.highlighted, c.down);
        EXPECT_NEAR (got.getRed(), c.expected.getRed(), 1);
        EXPECT_NEAR (got.getGreen(), c.expected.getGreen(), 1);
        EXPECT_NEAR (got.getBlue(), c.expected.getBlue(), 1);
    }
}

TEST_F (TindralLook, ButtonTextIsSevenTenthsOfTheButtonHeightInLatoBold)
{
    SharedTindralLookAndFeel shared;

    juce::TextButton button ("Undo");
    button.setBounds (0, 0, 90, 30);

    auto image = solvanor::test::blankImage (90, 30);
    juce::Graphics g (image);
    shared.get().drawButtonText (g, button, false, false);

    const auto font = g.getCurrentFont();
    // The button is 30 pixels tall, so seven tenths gives a 21.0 font height.
    EXPECT_FLOAT_EQ (font.getHeight(), 21.0f);
    EXPECT_EQ (font.getTypefacePtr()->getName(), "Lato");
    EXPECT_EQ (font.getTypefacePtr()->getStyle(), "Bold");

    // Drawn in the label grey somewhere in the middle of the button.
    int inked = 0;
    // Counts pixels with nonzero alpha along row 15, the button's middle row; more than five means
    // text was drawn across it.
    for (int x = 0; x < 90; ++x)
        inked += image.getPixelAt (x, 15).getAlpha() > 0 ? 1 : 0;
    EXPECT_GT (inked, 5);
}

TEST_F (TindralLook, EveryFontWithoutItsOwnTypefaceDrawsInLatoBold)
{
    SharedTindralLookAndFeel shared;

    // A default font, the sans-serif font by name in plain style, and a named serif in italic:
    // each must still resolve to Lato Bold while a holder lives.
    for (const auto& font : { juce::Font (12.0f),
                              juce::Font (juce::Font::getDefaultSansSerifFontName(), 17.0f, juce::Font::plain),
                              juce::Font ("DejaVu Serif", 9.0f, juce::Font::italic) })
    {
        auto typeface = font.getTypefacePtr();
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), "Lato");
        EXPECT_EQ (typeface->getStyle(), "Bold");
    }
}

/** "Hg" in a font, black on clear. */
juce::Image textIn (const juce::Font& font)
{
    auto image = solvanor::test::blankImage (40, 20);
    juce::Graphics g (image);
    g.setColour (juce::Colours::black);
    g.setFont (font);
    g.drawSingleLineText ("Hg", 2, 16);
    return image;
}

TEST_F (TindralLook, FontsResolvedBeforeTheLookWasInstalledTakeItsFaceAfterwards)
{
    // A view (or JUCE itself) resolved the default face while the system's look was in place.
    ASSERT_FALSE (defaultIsTindral());
    const auto systemFace = juce::Font (13.0f).getTypefacePtr();
    ASSERT_NE (systemFace, nullptr);
    ASSERT_NE (systemFace->getName(), "Lato") << "the system face is not the product's";

    {
        SharedTindralLookAndFeel shared;
        const juce::Font plain (13.0f);
        EXPECT_EQ (plain.getTypefacePtr()->getName(), "Lato");
        EXPECT_EQ (plain.getTypefacePtr()->getStyle(), "Bold");

        // A font made directly from the typeface the look returns, so drawing it and drawing the
        // plain font must give identical pixels.
        const juce::Font lato (juce::Font (shared.get().getTypefaceForFont (plain)).withHeight (13.0f));
        EXPECT_EQ (solvanor::test::maxPixelDifference (textIn (plain), textIn (lato)), 0) << "drawn in Lato Bold";
        // Must differ from text in the system face resolved before installation, so the plain font
        // did not keep that earlier face.
        EXPECT_GT (solvanor::test::maxPixelDifference (textIn (plain), textIn (juce::Font (systemFace).withHeight (13.0f))), 0);
    }

    EXPECT_NE (juce::Font (13.0f).getTypefacePtr()->getName(), "Lato") << "the system face once the look is gone";
}

TEST_F (TindralLook, SetsButtonAndAlertColoursAndAlertButtonHeight)
{
    TindralLookAndFeel lf;

    EXPECT_EQ (lf.getAlertWindowButtonHeight(), 22);
    EXPECT_EQ (lf.findColour (juce::TextButton::buttonColourId).getARGB(), 0xff404040u);
    EXPECT_EQ (lf.findColour (juce::TextButton::buttonOnColourId).getARGB(), 0xff404040u);
    EXPECT_EQ (lf.findColour (juce::TextButton::textColourOffId).getARGB(), 0xffa0a0a0u);
    EXPECT_EQ (lf.findColour (juce::TextButton::textColourOnId).getARGB(), 0xffa0a0a0u);
    EXPECT_EQ (lf.findColour (juce::AlertWindow::backgroundColourId).getARGB(), 0xff404040u);
    EXPECT_EQ (lf.findColour (juce::AlertWindow::outlineColourId).getARGB(), 0xff000000u);
    EXPECT_EQ (lf.findColour (juce::AlertWindow::textColourId).getARGB(), 0xffa0a0a0u);
}

TEST_F (TindralLook, SharedDefaultStaysInstalledUntilTheLastEditorCloses)
{
    ASSERT_FALSE (defaultIsTindral());

    auto first = std::make_unique<SharedTindralLookAndFeel>();
    auto second = std::make_unique<SharedTindralLookAndFeel>();
    auto* shared = &first->get();

    EXPECT_EQ (&second->get(), shared);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared);
    EXPECT_EQ (SharedTindralLookAndFeel::getNumUsers(), 2);

    // One editor closes: the other keeps the product's look.
    juce::TextButton stillOpen;
    // stillOpen was created while the shared look was installed; after the first holder goes it
    // must still use that look.
    first.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared);
    EXPECT_EQ (&stillOpen.getLookAndFeel(), shared);

    second.reset();
    EXPECT_FALSE (defaultIsTindral());
    EXPECT_EQ (SharedTindralLookAndFeel::getNumUsers(), 0);

    // A later editor installs a fresh one.
    SharedTindralLookAndFeel third;
    // Once the count has reached zero, a new holder installs a new default, and that default is
    // the one it hands out.
    EXPECT_TRUE (defaultIsTindral());
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &third.get());
}

TEST_F (TindralLook, LastHolderLeavesADefaultInstalledByOthersAlone)
{
    juce::LookAndFeel_V4 other;
    {
        SharedTindralLookAndFeel shared;
        // Another look replaces the default while the holder lives; on destruction the holder must
        // leave it in place.
        juce::LookAndFeel::setDefaultLookAndFeel (&other);
    }
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &other);
    // Clears the default before other, a local, is destroyed, so no later test starts with it
    // installed.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
} // namespace
