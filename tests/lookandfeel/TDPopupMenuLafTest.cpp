/*
 * Checks TDPopupMenu_LAF: its fonts, item sizing, tick shape, background gradient, text buttons,
 * item icons and separator. Each drawing test paints into a blank image from blankImage and reads
 * the colour or alpha of chosen pixels, and maxAlphaIn gives the strongest alpha over an area.
 * Each test builds its own look-and-feel. itemCount is the only field set directly, and it changes
 * how far the background gradient reaches.
 */
#include "ImageCompare.h"

#include <lookandfeel/Sve_GUI.h>
#include <lookandfeel/TDPopupMenu_LAF.h>

#include <support/MessageFixture.h>

#include <cmath>

namespace
{
using PopupMenuLook = solvanor::test::MessageFixture;

TEST_F (PopupMenuLook, UsesLatoRegularAtSeventeenAndAHalf)
{
    TDPopupMenu_LAF lf;
    juce::TextButton button;

    // The text button font stays at 17.5 even for a 40-px button, the same as the popup menu font.
    for (const auto& font : { lf.getPopupMenuFont(), lf.getTextButtonFont (button, 40) })
    {
        EXPECT_FLOAT_EQ (font.getHeight(), 17.5f);
        EXPECT_EQ (font.getTypefacePtr()->getName(), "Lato");
        EXPECT_EQ (font.getTypefacePtr()->getStyle(), "Regular");
    }

    EXPECT_EQ (lf.getPopupMenuBorderSize(), 0);
}

TEST_F (PopupMenuLook, IdealItemSizes)
{
    TDPopupMenu_LAF lf;
    int w = 0, h = 0;

    // A separator is always 50 wide. It gets 2 px of height with a standard height of 25, and 10
    // px with none.
    lf.getIdealPopupMenuItemSize ({}, true, 25, w, h);
    EXPECT_EQ (w, 50);
    EXPECT_EQ (h, 2);

    lf.getIdealPopupMenuItemSize ({}, true, 0, w, h);
    EXPECT_EQ (w, 50);
    EXPECT_EQ (h, 10);

    const juce::String text ("Load preset from file...");
    const float textWidth = lf.getPopupMenuFont().getStringWidthFloat (text);

    // In every case the width added to the text is twice the item height: 46 for 23, 50 for 25 and
    // 26 for 13.
    lf.getIdealPopupMenuItemSize (text, false, 0, w, h);
    EXPECT_EQ (h, 23);
    EXPECT_EQ (w, (int) std::ceil (textWidth) + 46);

    // A standard height keeps the font when it fits (25 / 1.3 > 17.5) ...
    lf.getIdealPopupMenuItemSize (text, false, 25, w, h);
    EXPECT_EQ (h, 25);
    EXPECT_EQ (w, (int) std::ceil (textWidth) + 50);

    // ... and shrinks it when it does not.
    lf.getIdealPopupMenuItemSize (text, false, 13, w, h);
    EXPECT_EQ (h, 13);
    // Height 13 shrinks the font to 13 / 1.3 = 10, so the text width is measured at that height.
    EXPECT_EQ (w, (int) std::ceil (lf.getPopupMenuFont().withHeight (13.0f / 1.3f).getStringWidthFloat (text)) + 26);
}

TEST_F (PopupMenuLook, TickIsASmallDotCentredHalfTheItemHeightIn)
{
    TDPopupMenu_LAF lf;
    // For an item height of 30 the dot is 6.25 px square, centred at (15, 15).
    const auto bounds = lf.getTickShape (30.0f).getBounds();

    EXPECT_NEAR (bounds.getCentreX(), 15.0f, 1e-4f);
    EXPECT_NEAR (bounds.getCentreY(), 15.0f, 1e-4f);
    EXPECT_NEAR (bounds.getWidth(), 6.25f, 1e-4f);
    EXPECT_NEAR (bounds.getHeight(), 6.25f, 1e-4f);
}

TEST_F (PopupMenuLook, BackgroundIsADarkGradientInsideAHalfPixelFrame)
{
    TDPopupMenu_LAF lf;
    auto image = solvanor::test::blankImage (120, 90);
    {
        juce::Graphics g (image);
        lf.drawPopupMenuBackground (g, 120, 90);
    }

    // Only the middle third of a gradient from y = -90 to y = 180 is inside.
    const auto mid = juce::Colour (0xff181d24).interpolatedWith (juce::Colour (0xff0c0d10), (45.5f + 90.0f) / 270.0f);
    const auto centre = image.getPixelAt (60, 45);
    EXPECT_NEAR (centre.getRed(), mid.getRed(), 2);
    EXPECT_NEAR (centre.getGreen(), mid.getGreen(), 2);
    EXPECT_NEAR (centre.getBlue(), mid.getBlue(), 2);

    // Column 0 belongs to the frame. Its red must be more than 10 above the centre's and stay
    // below 0x44.
    const auto frame = image.getPixelAt (0, 45);
    EXPECT_GT (frame.getRed(), centre.getRed() + 10);
    EXPECT_LT (frame.getRed(), 0x44);
}

// The owner's item count decides how far the gradient reaches beyond the menu: a fifth of its height per item
// missing below five, none from five on.
TEST_F (PopupMenuLook, ShortMenusStretchTheGradientByTheirItemCount)
{
    struct Case { int items; float from; float to; };
    // With a 90-px menu, a fifth is 18 px per missing item. One item reaches 4 × 18 = 72 px beyond
    // each edge, and four items reach 18 px.
    const Case cases[] = { { 0, -90.0f, 180.0f }, { 1, -72.0f, 162.0f }, { 4, -18.0f, 108.0f }, { 5, 0.0f, 90.0f }, { 13, 0.0f, 90.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.items);
        TDPopupMenu_LAF lf;
        lf.itemCount = c.items;
        auto image = solvanor::test::blankImage (120, 90);
        {
            juce::Graphics g (image);
            lf.drawPopupMenuBackground (g, 120, 90);
        }

        // Pixel row 10 is sampled at y = 10.5. For four items that gives (10.5 + 18) / 126 ≈ 0.226
        // along the gradient.
        const auto expected = juce::Colour (0xff181d24).interpolatedWith (juce::Colour (0xff0c0d10), (10.5f - c.from) / (c.to - c.from));
        const auto pixel = image.getPixelAt (60, 10);
        EXPECT_NEAR (pixel.getRed(), expected.getRed(), 2);
        EXPECT_NEAR (pixel.getGreen(), expected.getGreen(), 2);
        EXPECT_NEAR (pixel.getBlue(), expected.getBlue(), 2);
    }
}

// Scans every pixel of the area. Used where a stroke's full strength matters more than where it
// lands.
int maxAlphaIn (const juce::Image& image, juce::Rectangle<int> area)
{
    int m = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            m = juce::jmax (m, (int) image.getPixelAt (x, y).getAlpha());
    return m;
}

TEST_F (PopupMenuLook, TextButtonsShowThePressedLookOfTheOppositeToggleState)
{
    TDPopupMenu_LAF lf;

    struct Case
    {
        bool toggled, highlighted, down;
        int fillAlpha, textAlpha;
    };

    // Each toggled case looks like the untoggled case with highlighted and down swapped. A toggled
    // highlighted button gets the untoggled pressed values 0x52 / 0xff, and a toggled pressed
    // button gets the untoggled highlighted values 0x47 / 0x80.
    for (const auto& c : { Case { false, false, true, 0x52, 0xff }, Case { true, false, true, 0x47, 0x80 },
                           Case { false, true, false, 0x47, 0x80 }, Case { true, true, false, 0x52, 0xff },
                           Case { false, false, false, 0x2e, 0x40 }, Case { true, false, false, 0x3d, 0xbf } })
    {
        SCOPED_TRACE (juce::String ((int) c.toggled) + juce::String ((int) c.highlighted) + juce::String ((int) c.down));

        // A row of capital I's gives solid vertical strokes, so some pixel reaches the text's full
        // alpha.
        juce::TextButton button ("IIIIIIII");
        button.setBounds (0, 0, 120, 40);
        button.setToggleState (c.toggled, juce::dontSendNotification);

        auto fill = solvanor::test::blankImage (120, 40);
        {
            juce::Graphics g (fill);
            lf.drawButtonBackground (g, button, juce::Colours::hotpink, c.highlighted, c.down);
        }
        EXPECT_EQ (fill.getPixelAt (60, 20).getAlpha(), c.fillAlpha);
        EXPECT_LT (fill.getPixelAt (0, 0).getAlpha(), c.fillAlpha / 4); // rounded corner

        auto text = solvanor::test::blankImage (120, 40);
        {
            juce::Graphics g (text);
            lf.drawButtonText (g, button, c.highlighted, c.down);
        }
        EXPECT_EQ (maxAlphaIn (text, text.getBounds()), c.textAlpha);
    }
}

TEST_F (PopupMenuLook, ItemIconIsDimmedUnlessHighlightedOrTicked)
{
    TDPopupMenu_LAF lf;
    juce::DrawablePath icon;
    juce::Path square;
    square.addRectangle (0.0f, 0.0f, 12.0f, 12.0f);
    icon.setPath (square);
    icon.setFill (juce::Colours::white);

    // Each call paints into a fresh image, so results from earlier calls cannot leak in.
    auto draw = [&] (bool highlighted, bool ticked, const juce::Drawable* withIcon) {
        auto image = solvanor::test::blankImage (200, 30);
        juce::Graphics g (image);
        lf.drawPopupMenuItem (g, { 0, 0, 200, 30 }, false, true, highlighted, ticked, false,
                              "IIIIIIII", {}, withIcon, nullptr);
        return image;
    };

    // An icon that is neither highlighted nor ticked drops to about 0x59 (89). The text to its
    // right, from x = 40, peaks at the same alpha.
    EXPECT_NEAR (draw (false, false, &icon).getPixelAt (12, 15).getAlpha(), 89, 2);
    EXPECT_EQ (maxAlphaIn (draw (false, false, &icon), { 40, 0, 160, 30 }), 0x59);
    EXPECT_EQ (draw (false, true, &icon).getPixelAt (12, 15).getAlpha(), 255);
    EXPECT_EQ (draw (true, false, &icon).getPixelAt (12, 15).getAlpha(), 255);

    // A ticked item without an icon shows the dot at (H/2, H/2); an unticked one does not.
    EXPECT_EQ (draw (false, true, nullptr).getPixelAt (15, 15).getAlpha(), 255);
    EXPECT_EQ (draw (false, false, nullptr).getPixelAt (15, 15).getAlpha(), 0);
}

TEST_F (PopupMenuLook, SeparatorIsAThinInsetLine)
{
    TDPopupMenu_LAF lf;
    auto image = solvanor::test::blankImage (100, 10);
    {
        juce::Graphics g (image);
        // Draws a separator in a 100 × 10 item.
        lf.drawPopupMenuItem (g, { 0, 0, 100, 10 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
    }

    // The line is one row thick at row 4 with alpha 0x26. It stops short of x = 17 and x = 82, so
    // it is inset on both sides.
    EXPECT_EQ (image.getPixelAt (50, 4).getAlpha(), 0x26);
    EXPECT_EQ (image.getPixelAt (50, 3).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (50, 5).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (17, 4).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (82, 4).getAlpha(), 0);
}
} // namespace
