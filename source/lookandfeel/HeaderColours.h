#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Colours of the editor's header bar, and the one opacity rule of its text and icon buttons.
    Constants, one copy per process; read them and call the functions on the message thread. */
namespace HeaderColours
{
inline const juce::Colour logoColour { 0xffa0a0a0 };
inline const juce::Colour buttonOnColour { 0x1affffff };
inline const juce::Colour buttonOffColour { 0x00ffffff };
inline const juce::Colour mouseOverColour { 0x20ffffff };
inline const juce::Colour mouseDownColour { 0x16ffffff };
inline const juce::Colour textColour { 0xffa0a0a0 };
inline const juce::Colour selectedLabelColour { 0xffa0a0a0 };

/** The opacity of a header button's text or icon: a radio-group member that is on, or being pressed, is opaque; one
    that is off shows 0.55 while hovered, else 0.30. A stand-alone toggle that is on is opaque and dims to 0.55 while
    pressed; one that is off is opaque while pressed, 0.55 while hovered, else 0.30. */
float getButtonOpacity (bool inRadioGroup, bool isOn, bool isHighlighted, bool isDown) noexcept;

/** An opacity as a colour byte: 0 at or below 0, 0xFF at or above 1, else a x 255 rounded half to even (0.30 is
    0x4C). */
juce::uint8 opacityToAlphaByte (float a) noexcept;

/** Sets g's colour for drawing the button's text or icon: textColour at the button's opacity (its toggle state and
    radio group, and the two flags JUCE passes to paintButton). */
void setButtonColour (juce::Button* button, juce::Graphics& g, const bool& isHighlighted, const bool& isDown);
} // namespace HeaderColours
