#pragma once

#include <juce_graphics/juce_graphics.h>

/** The editor's palette: backgrounds, button states, the accent colour of each filter section and
    the level-meter ruler. Constants, one copy per process; read them on the message thread. */
namespace GuiColours
{
inline const juce::Colour headerBackgroundColour { 0xff292a30 };
inline const juce::Colour backgroundColour { 0xff181419 };
inline const juce::Colour labelColour { 0xffa0a0a0 };
inline const juce::Colour selectedLabelColour { 0xffa0a0a0 };
inline const juce::Colour elementColour = juce::Colour (0xff404040).withMultipliedBrightness (0.8f);
inline const juce::Colour buttonOnColour { 0x33ffffff };
inline const juce::Colour mouseOverColour { 0x20ffffff };
inline const juce::Colour mouseDownColour { 0x16ffffff };
inline const juce::Colour selectedElementColour = juce::Colour (0xff404040).withMultipliedBrightness (0.4f);
inline const juce::Colour filterHpfColour { 0xffff0005 };
inline const juce::Colour filterEq1Colour { 0xffd56f0b };
inline const juce::Colour filterEq2Colour { 0xffdee00c };
inline const juce::Colour filterEq3Colour { 0xff51ff47 };
inline const juce::Colour filterEq4Colour { 0xff24f6b1 };
inline const juce::Colour filterLpfColour { 0xff4ebeff };
inline const juce::Colour filterPasColour { 0xffaa65f5 };
inline const juce::Colour monitoRullerColour { 0x80a0a0a0 };
} // namespace GuiColours
