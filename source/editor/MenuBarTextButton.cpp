/*
 * Keeps the word and its font, whose height setContentHeight sets directly, and while Alt is held
 * over the enabled button shows the alternative text instead. The choice is recomputed on entering
 * and on every modifier change, and dropped on exit, so leaving the button always brings back the
 * main text.
 */
#include "MenuBarTextButton.h"

#include "lookandfeel/Sve_GUI.h"

MenuBarTextButton::MenuBarTextButton()
    : font (Sve_GUI::td_latoBoltFont().withHeight (juce::Font().getHeight()))
{
}

MenuBarTextButton::~MenuBarTextButton() = default;

void MenuBarTextButton::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void MenuBarTextButton::setAlternativeText (const juce::String& newText)
{
    alternativeText = newText;
    repaint();
}

void MenuBarTextButton::setContentHeight (float h)
{
    font.setHeight (h);
    repaint();
}

int MenuBarTextButton::getContentWidthForHeight (float h)
{
    // Measures the main text only, rounded up so it is not clipped; a wider alternative text is
    // left to drawFittedText to squeeze.
    return (int) std::ceil (font.withHeight (h).getStringWidthFloat (text));
}

void MenuBarTextButton::mouseEnter (const juce::MouseEvent& e)
{
    MenuBarButton::mouseEnter (e);
    updateAlternative (e.mods);
}

void MenuBarTextButton::mouseExit (const juce::MouseEvent& e)
{
    MenuBarButton::mouseExit (e);
    showAlternative = false;
    repaint();
}

void MenuBarTextButton::modifierKeysChanged (const juce::ModifierKeys& mods)
{
    updateAlternative (mods);
}

void MenuBarTextButton::updateAlternative (const juce::ModifierKeys& mods)
{
    // An empty alternative text or a disabled button keeps the main text even with Alt held.
    showAlternative = mods.isAltDown() && alternativeText.isNotEmpty() && isEnabled();
    repaint();
}

void MenuBarTextButton::resized()
{
    repaint();
}

void MenuBarTextButton::paintButton (juce::Graphics& g, bool, bool isDown)
{
    g.setColour (getCurrentColour());
    // Pressed, the text is drawn smaller by downShrink: a 15-pixel font with 0.04 becomes 14.4
    // pixels.
    g.setFont (isDown ? font.withHeight ((1.0f - downShrink) * font.getHeight()) : font);
    // One line at most, so a word too long for the bounds is squeezed or shortened rather than
    // wrapped.
    g.drawFittedText (getShownText(), getLocalBounds(), juce::Justification::centred, 1);
}
