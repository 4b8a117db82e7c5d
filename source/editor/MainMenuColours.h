#pragma once

#include <juce_core/juce_core.h>

/** The menu bar's colours, one ARGB word each, in the order the bar reads them. The defaults are the bar's own
    palette. Plain data; any thread. */
struct MainMenuColours
{
    juce::uint32 backgroundTopColour = 0xff252629;
    juce::uint32 backgroundBottomColour = 0xff252629;
    juce::uint32 spareColour = 0x00000000;
    juce::uint32 buttonOnColour = 0xffd63232;
    juce::uint32 buttonColour = 0xffb3b6bd;
    juce::uint32 buttonDisabledColour = 0xff51565f;
    juce::uint32 deviceActiveColour = 0xff0092ff;
};
