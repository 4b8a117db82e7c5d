#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The base of the analyser settings' switches: a button that flips its toggle state on every
    click and reports through the stock juce::Button machinery. Subclasses paint it. Message thread
    only. */
class SveFftButton : public juce::Button
{
public:
    SveFftButton();
    ~SveFftButton() override = default;

protected:
    /** The border ring, and the inside while on. */
    juce::Colour fillColour { 0x26ffffff };

    /** The text; its alpha is replaced when painting. */
    juce::Colour textColour { 0xffb3b6bd };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SveFftButton)
};
