#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the popup menus of the main menu and of the chart's zoom button, and of text
    buttons given this look-and-feel: a dark vertical gradient behind the items, grey Lato text at
    17.5, a small dot as the tick mark, thin grey separators and no menu border. Everything else is
    LookAndFeel_V4. Each owner (main menu, zoom button) holds its own instance. Message thread only. */
class TDPopupMenu_LAF : public juce::LookAndFeel_V4
{
public:
    TDPopupMenu_LAF();
    ~TDPopupMenu_LAF() override;

    /** A circle 6.25 across, centred at (height / 2, height / 2). */
    juce::Path getTickShape (float height) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height,
                                             const juce::PopupMenu::Options&) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    void drawPopupMenuItemWithOptions (juce::Graphics&, const juce::Rectangle<int>& area, bool isHighlighted,
                                       const juce::PopupMenu::Item&, const juce::PopupMenu::Options&) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    void preparePopupMenuWindow (juce::Component&) override;
    int getPopupMenuBorderSize() override;

    /** The number of items (separators aside) of the menu being shown, set by its owner before showing it and reset
        to 0 when it closes. Menus of fewer than five items stretch the background gradient, so short menus do not
        look lighter than long ones. */
    int itemCount = 0;

private:
    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TDPopupMenu_LAF)
};
