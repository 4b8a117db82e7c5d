#pragma once

#include <juce_graphics/juce_graphics.h>

/** The chart's and the panels' palette, and the product's font set.

    Colours are constants, one copy per process. The fonts are made from the embedded font files
    the first time one of them is asked for and then shared by every caller in the process, until
    JUCE shuts down. Each is 14 high with the family and style of its file; take sized variants of
    it (withHeight and the like). Message thread only. */
namespace Sve_GUI
{
inline const juce::Colour analBackgroundColour { 0xff0f0a0f };
inline const juce::Colour analRulerFontColour { 0xff757575 };
inline const juce::Colour menuBarFontColour { 0xffb2b5be };
inline const juce::Colour chartLabelColour { 0xffe8e8e8 };
inline const juce::Colour labelColour { 0xffa0a0a0 };
inline const juce::Colour headerBackgroundColour { 0xff292a30 };
inline const juce::Colour backgroundColour { 0xff181419 };
inline const juce::Colour selectedLabelColour { 0xffe8e8e8 };
inline const juce::Colour elementColour = juce::Colour (0xff404040).withMultipliedBrightness (0.8f);
inline const juce::Colour mouseOverElementColour { 0x20ffffff };
inline const juce::Colour mouseDownElementColour { 0x16ffffff };
inline const juce::Colour selectedElementColour = juce::Colour (0xff404040).withMultipliedBrightness (0.4f);
inline const juce::Colour mouseOverColour { 0x20ffffff };
inline const juce::Colour logoColour { 0xfff5f6f7 };
inline const juce::Colour realDiodeLightColour { 0xffe01515 };
inline const juce::Colour flatDiodeLightColour { 0xffd91f1f };
inline const juce::Colour chartMainNodeColour { 0xffbddaff };
inline const juce::Colour filterLoBColour { 0xffffca3a };
inline const juce::Colour filterLoCColour { 0xff8ac926 };
inline const juce::Colour filterHiBColour { 0xff1982c4 };
inline const juce::Colour filterHicColour { 0xff6a4c93 };
inline const juce::Colour filterLpfColour { 0xff4ebeff };
inline const juce::Colour filterHpfColour { 0xffff0005 };
inline const juce::Colour filterPasColour { 0xffaa65f5 };
inline const juce::Colour filterEq1Colour { 0xffd56f0b };
inline const juce::Colour filterEq2Colour { 0xffdee00c };
inline const juce::Colour filterEq3Colour { 0xff51ff47 };
inline const juce::Colour filterEq4Colour { 0xff24f6b1 };

// Calibri's faces come from Carlito, its metric-compatible free equivalent.
juce::Font td_calibriFont();
juce::Font td_calibriFontBold();
juce::Font td_calibriFontItalic();
juce::Font td_calibriFontItalicBold();
juce::Font td_latoFont();
juce::Font td_latoBoltFont();
juce::Font td_latoItalicFont();
juce::Font td_latoItalicBoldFont();
} // namespace Sve_GUI
