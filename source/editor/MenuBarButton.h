#pragma once

#include "MainMenuColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A button of the menu bar: an icon or a text in one colour that says its state (disabled, toggled on, normal);
    no hover look. While pressed its content shrinks by downShrink on each side. Subclasses say how their content
    fits a height.

    Message thread. */
class MenuBarButton : public juce::Button
{
public:
    MenuBarButton();
    ~MenuBarButton() override;

    /** Takes the on, normal and disabled colours; no repaint. */
    virtual void setColours (const MainMenuColours& colours);

    /** Fits the content to this height, centred. */
    virtual void setContentHeight (float height) = 0;

    /** The width the content needs at this height. */
    virtual int getContentWidthForHeight (float height) = 0;

    /** The colour the button paints in now. */
    juce::Colour getCurrentColour() const;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    std::function<void()> onMouseEnterFunc = [] {};
    std::function<void()> onMouseDownFunc = [] {};
    std::function<void()> onMouseUpFunc = [] {};
    std::function<void()> onMouseExitFunc = [] {};

    juce::uint32 normalColour = 0;
    juce::uint32 onColour = 0;
    juce::uint32 disabledColour = 0;
    float downShrink = 0.04f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuBarButton)
};
