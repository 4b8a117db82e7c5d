/*
 * Holds what every menu bar button shares: three ARGB colours, of which getCurrentColour picks one
 * by enabled and toggle state, and four mouse hooks that default to empty lambdas so they can be
 * called without a null check.
 */
#include "MenuBarButton.h"

MenuBarButton::MenuBarButton() : juce::Button ("MenuBarButton") {}

MenuBarButton::~MenuBarButton() = default;

void MenuBarButton::setColours (const MainMenuColours& c)
{
    onColour = c.buttonOnColour;
    normalColour = c.buttonColour;
    disabledColour = c.buttonDisabledColour;
}

juce::Colour MenuBarButton::getCurrentColour() const
{
    // Disabled wins over the toggle state: a disabled button that is toggled on still paints in
    // disabledColour.
    if (! isEnabled())
        return juce::Colour (disabledColour);

    return juce::Colour (getToggleState() ? onColour : normalColour);
}

void MenuBarButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    onMouseEnterFunc();
}

void MenuBarButton::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);
    onMouseExitFunc();
}

void MenuBarButton::mouseDown (const juce::MouseEvent& e)
{
    // The press hook runs before the base class handles the press, while the other three hooks run
    // after it.
    onMouseDownFunc();
    juce::Button::mouseDown (e);
}

void MenuBarButton::mouseUp (const juce::MouseEvent& e)
{
    juce::Button::mouseUp (e);
    onMouseUpFunc();
}
