#pragma once

#include "MenuBarButton.h"

/** A menu bar button that shows a word in Lato Bold. With an alternative text, holding Alt while the pointer rests
    on the enabled button shows that text instead (what the click will do with Alt).

    Message thread. */
class MenuBarTextButton : public MenuBarButton
{
public:
    MenuBarTextButton();
    ~MenuBarTextButton() override;

    void setText (const juce::String& newText);
    void setAlternativeText (const juce::String& newText);

    const juce::String& getText() const noexcept { return text; }
    /** The text it shows now. */
    const juce::String& getShownText() const noexcept { return showAlternative ? alternativeText : text; }
    float getFontHeight() const noexcept { return font.getHeight(); }

    void setContentHeight (float height) override;
    int getContentWidthForHeight (float height) override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;
    void resized() override;

protected:
    void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override;

private:
    void updateAlternative (const juce::ModifierKeys& mods);

    juce::Font font;
    juce::String text;
    juce::String alternativeText;
    bool showAlternative = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuBarTextButton)
};
