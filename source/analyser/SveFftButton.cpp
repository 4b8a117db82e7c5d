/*
 * Names the switch and makes every click flip its toggle state.
 */
#include "SveFftButton.h"

SveFftButton::SveFftButton() : juce::Button ("button")
{
    setClickingTogglesState (true);
}
