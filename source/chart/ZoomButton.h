#pragma once

#include "lookandfeel/OwnPopupMenus.h"
#include "lookandfeel/TDPopupMenu_LAF.h"
#include "params/SolvaneParamsManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The small button at the chart's lower left corner that picks the chart's gain scale. It shows the current scale
    ("-15" or "-6"); a click opens a menu of the two scales, and the choice goes to "GRAPH SCALE" with no source, so
    every view of the scale (this button included) follows it. "PopupMenuOpened" is true while its menu is open.

    Its owner (the chart area) registers it for "GRAPH SCALE" with an immediate callback and removes it again
    before destroying it; the button registers nothing itself. The menu is shown inside the button's parent.

    Message thread only: clicks, the menu's result and the parameter callbacks all arrive there. */
class ZoomButton : public juce::Button,
                   public TdParamsManager::NonAutomatableParamListener
{
public:
    explicit ZoomButton (SolvaneParamsManager& params);

    /** Closes a menu still open and writes "PopupMenuOpened" = false for it, so views that stay drawn pressed
        while a menu is open do not wait for a result that never comes. */
    ~ZoomButton() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void resized() override;

    /** "GRAPH SCALE": 0 is the +-15 dB scale, anything else +-6 dB. Other ids are ignored. */
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    /** The click action: writes "PopupMenuOpened" = true and shows the scale menu. */
    void openZoomSelector();

    /** The menu's item ids. */
    enum MenuItem
    {
        narrowScaleItem = 1, // +-6 dB, "GRAPH SCALE" 1
        wideScaleItem = 2    // +-15 dB, "GRAPH SCALE" 0
    };

    int getZoomIndex() const noexcept { return zoomIndex; }
    const juce::String& getLabel() const noexcept { return label; }
    bool isMenuOpen() const noexcept { return menuOpen; }

    /** The menu of the last click, kept until the next click or the button's end; null before the first. */
    const juce::PopupMenu* getPopupMenu() const noexcept { return popupMenu.get(); }
    TDPopupMenu_LAF& getMenuLookAndFeel() noexcept { return menuLookAndFeel; }

    const juce::Path& getBackgroundPath() const noexcept { return backgroundPath; }
    const juce::Path& getLabelPath() const noexcept { return labelPath; }

    static inline const juce::Colour backgroundColour { 0xff211f23 };
    static inline const juce::Colour hoverBackgroundColour { 0xff39373b };

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void menuClosed (int result);
    void releasePopupMenu();

    std::unique_ptr<juce::PopupMenu> popupMenu;
    int zoomIndex = 0;
    juce::String label;
    SolvaneParamsManager& paramsManager;
    TDPopupMenu_LAF menuLookAndFeel;
    OwnPopupMenus menuWindows;   // after the look: its windows let go of it first
    juce::Path backgroundPath;
    juce::Path labelPath;
    bool isHovered = false;
    bool menuOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoomButton)
};
