/*
 * Pins every colour constant of `GuiColours`, `HeaderColours` and `Sve_GUI` to an exact ARGB
 * value, alpha included. It also checks that each `Sve_GUI` font accessor yields a real typeface
 * of the expected family and style, with glyphs. Colours are checked through `expectColours` and
 * the `NAMED` macro, so a failing entry reports its qualified name rather than an index. The font
 * tests run under `MessageFixture`.
 */
#include <lookandfeel/GuiColours.h>
#include <lookandfeel/HeaderColours.h>
#include <lookandfeel/Sve_GUI.h>

#include <support/MessageFixture.h>

namespace
{
// `colour` is the constant as the code sees it, `argb` is the value it must equal, and `name`
// labels a failure.
struct NamedColour
{
    const char* name;
    juce::Colour colour;
    juce::uint32 argb;
};

// Each mismatch is reported separately with its name, and the loop continues, so one run lists
// every changed colour.
void expectColours (std::initializer_list<NamedColour> colours)
{
    for (const auto& c : colours)
        EXPECT_EQ (c.colour.getARGB(), c.argb) << c.name;
}

// Stringizing plus literal concatenation turns `(GuiColours, labelColour, …)` into the label
// `"GuiColours::labelColour"`, while `ns::name` reads the real constant.
#define NAMED(ns, name, argb) NamedColour { #ns "::" #name, ns::name, argb }

TEST (Palette, GuiColoursHoldTheirValues)
{
    // The partly transparent entries, such as `buttonOnColour` at `0x33`, are overlays; their
    // alpha byte matters as much as the colour.
    expectColours ({ NAMED (GuiColours, headerBackgroundColour, 0xff292a30),
                     NAMED (GuiColours, backgroundColour, 0xff181419),
                     NAMED (GuiColours, labelColour, 0xffa0a0a0),
                     NAMED (GuiColours, selectedLabelColour, 0xffa0a0a0),
                     NAMED (GuiColours, elementColour, 0xff333333),
                     NAMED (GuiColours, buttonOnColour, 0x33ffffff),
                     NAMED (GuiColours, mouseOverColour, 0x20ffffff),
                     NAMED (GuiColours, mouseDownColour, 0x16ffffff),
                     NAMED (GuiColours, selectedElementColour, 0xff1a1a1a),
                     NAMED (GuiColours, filterHpfColour, 0xffff0005),
                     NAMED (GuiColours, filterEq1Colour, 0xffd56f0b),
                     NAMED (GuiColours, filterEq2Colour, 0xffdee00c),
                     NAMED (GuiColours, filterEq3Colour, 0xff51ff47),
                     NAMED (GuiColours, filterEq4Colour, 0xff24f6b1),
                     NAMED (GuiColours, filterLpfColour, 0xff4ebeff),
                     NAMED (GuiColours, filterPasColour, 0xffaa65f5),
                     NAMED (GuiColours, monitoRullerColour, 0x80a0a0a0) });
}

TEST (Palette, HeaderColoursHoldTheirValues)
{
    // `buttonOffColour` has alpha 0 and so is fully transparent. `textColour`'s RGB is the
    // `a0a0a0` that the header opacity test expects in its rows.
    expectColours ({ NAMED (HeaderColours, logoColour, 0xffa0a0a0),
                     NAMED (HeaderColours, buttonOnColour, 0x1affffff),
                     NAMED (HeaderColours, buttonOffColour, 0x00ffffff),
                     NAMED (HeaderColours, mouseOverColour, 0x20ffffff),
                     NAMED (HeaderColours, mouseDownColour, 0x16ffffff),
                     NAMED (HeaderColours, textColour, 0xffa0a0a0),
                     NAMED (HeaderColours, selectedLabelColour, 0xffa0a0a0) });
}

TEST (Palette, SveGuiColoursHoldTheirValues)
{
    // Several values match `GuiColours` (backgrounds, `elementColour`, the `filterEq`, `Lpf`,
    // `Hpf` and `Pas` colours), but `selectedLabelColour` is `e8e8e8` here against `a0a0a0` there.
    // Each set is pinned on its own, so changing one never silently changes the other.
    expectColours ({ NAMED (Sve_GUI, analBackgroundColour, 0xff0f0a0f),
                     NAMED (Sve_GUI, analRulerFontColour, 0xff757575),
                     NAMED (Sve_GUI, menuBarFontColour, 0xffb2b5be),
                     NAMED (Sve_GUI, chartLabelColour, 0xffe8e8e8),
                     NAMED (Sve_GUI, labelColour, 0xffa0a0a0),
                     NAMED (Sve_GUI, headerBackgroundColour, 0xff292a30),
                     NAMED (Sve_GUI, backgroundColour, 0xff181419),
                     NAMED (Sve_GUI, selectedLabelColour, 0xffe8e8e8),
                     NAMED (Sve_GUI, elementColour, 0xff333333),
                     NAMED (Sve_GUI, mouseOverElementColour, 0x20ffffff),
                     NAMED (Sve_GUI, mouseDownElementColour, 0x16ffffff),
                     NAMED (Sve_GUI, selectedElementColour, 0xff1a1a1a),
                     NAMED (Sve_GUI, mouseOverColour, 0x20ffffff),
                     NAMED (Sve_GUI, logoColour, 0xfff5f6f7),
                     NAMED (Sve_GUI, realDiodeLightColour, 0xffe01515),
                     NAMED (Sve_GUI, flatDiodeLightColour, 0xffd91f1f),
                     NAMED (Sve_GUI, chartMainNodeColour, 0xffbddaff),
                     NAMED (Sve_GUI, filterLoBColour, 0xffffca3a),
                     NAMED (Sve_GUI, filterLoCColour, 0xff8ac926),
                     NAMED (Sve_GUI, filterHiBColour, 0xff1982c4),
                     NAMED (Sve_GUI, filterHicColour, 0xff6a4c93),
                     NAMED (Sve_GUI, filterLpfColour, 0xff4ebeff),
                     NAMED (Sve_GUI, filterHpfColour, 0xffff0005),
                     NAMED (Sve_GUI, filterPasColour, 0xffaa65f5),
                     NAMED (Sve_GUI, filterEq1Colour, 0xffd56f0b),
                     NAMED (Sve_GUI, filterEq2Colour, 0xffdee00c),
                     NAMED (Sve_GUI, filterEq3Colour, 0xff51ff47),
                     NAMED (Sve_GUI, filterEq4Colour, 0xff24f6b1) });
}

using Fonts = solvanor::test::MessageFixture;

// A font whose file failed to load has no family and no glyphs: that must fail here, not skip.
TEST_F (Fonts, EachFontComesFromItsEmbeddedFile)
{
    // Pairs a font from an accessor with the family and style its embedded file should report.
    struct Expected
    {
        juce::Font font;
        const char* family;
        const char* style;
    };

    // The `calibri` accessors are expected to report the Carlito family, and `td_latoBoltFont` is
    // expected to be Lato Bold.
    const Expected fonts[] = {
        { Sve_GUI::td_calibriFont(), "Carlito", "Regular" },
        { Sve_GUI::td_calibriFontBold(), "Carlito", "Bold" },
        { Sve_GUI::td_calibriFontItalic(), "Carlito", "Italic" },
        { Sve_GUI::td_calibriFontItalicBold(), "Carlito", "Bold Italic" },
        { Sve_GUI::td_latoFont(), "Lato", "Regular" },
        { Sve_GUI::td_latoBoltFont(), "Lato", "Bold" },
        { Sve_GUI::td_latoItalicFont(), "Lato", "Italic" },
        { Sve_GUI::td_latoItalicBoldFont(), "Lato", "Bold Italic" },
    };

    for (const auto& f : fonts)
    {
        SCOPED_TRACE (juce::String (f.family) + " " + f.style);

        auto typeface = f.font.getTypefacePtr();
        // Returns from the whole test on a null typeface, since the lines below dereference it.
        // The remaining fonts are then left unchecked.
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), f.family);
        EXPECT_EQ (typeface->getStyle(), f.style);
        // Every accessor is expected to come at height 14, unscaled, with no extra kerning and no
        // underline.
        EXPECT_EQ (f.font.getHeight(), 14.0f);
        EXPECT_EQ (f.font.getHorizontalScale(), 1.0f);
        EXPECT_EQ (f.font.getExtraKerningFactor(), 0.0f);
        EXPECT_FALSE (f.font.isUnderlined());

        // Laying out "A" and turning it into a path exercises the glyph data itself, not just the
        // name table.
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (f.font, "A", 0.0f, 0.0f);
        juce::Path outline;
        glyphs.createPath (outline);
        EXPECT_FALSE (outline.isEmpty());
        // A width over 20 for "Solvanor" at height 14 is a second check that the glyphs have real
        // advances.
        EXPECT_GT (f.font.getStringWidthFloat ("Solvanor"), 20.0f);
    }
}

// Comparing typeface pointers checks that repeated calls reuse one typeface object, while a
// different style gives a different one.
TEST_F (Fonts, AreSharedWithinTheProcess)
{
    EXPECT_EQ (Sve_GUI::td_latoFont().getTypefacePtr(), Sve_GUI::td_latoFont().getTypefacePtr());
    EXPECT_NE (Sve_GUI::td_latoFont().getTypefacePtr(), Sve_GUI::td_latoBoltFont().getTypefacePtr());
}
} // namespace
