#pragma once

#include <juce_graphics/juce_graphics.h>

/** Colours of the editor's header bar. Constants, one copy per process; read them on the message
    thread. */
namespace HeaderColours
{
inline const juce::Colour logoColour { 0xffa0a0a0 };
inline const juce::Colour buttonOnColour { 0x1affffff };
inline const juce::Colour buttonOffColour { 0x00ffffff };
inline const juce::Colour mouseOverColour { 0x20ffffff };
inline const juce::Colour mouseDownColour { 0x16ffffff };
inline const juce::Colour textColour { 0xffa0a0a0 };
inline const juce::Colour selectedLabelColour { 0xffa0a0a0 };
} // namespace HeaderColours
