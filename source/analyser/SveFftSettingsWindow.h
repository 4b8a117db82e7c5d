#pragma once

#include "SveFftSettingsComponent.h"

#include <functional>
#include <memory>

/** The floating "TD vKRT Analyser Settings" window: always on top, a native title bar with a close
    button only, a fixed size, and the settings content.

    It deletes itself when the user closes it (close button or Escape without modifiers), after
    calling onCloseButtonClick, so create it with new and hold it only through a
    juce::Component::SafePointer. Typical opener:

        auto* window = new SveFftSettingsWindow (params);
        window->onCloseButtonClick = [this] { ... };
        window->showCentredOn (editor);

    Message thread only; it needs a display. */
class SveFftSettingsWindow : public juce::DocumentWindow
{
public:
    explicit SveFftSettingsWindow (SolvaneParamsManager& paramsManager);
    ~SveFftSettingsWindow() override;

    /** Centres the window on the component (on the screen when it is null) at the size
        "SCALE FACTOR" gives now (720 x 200 times the scale), shows it and keeps it on top. The
        window keeps that size when the scale changes later. */
    void showCentredOn (juce::Component* centreOn);

    /** The window's size at a GUI scale. */
    static juce::Rectangle<int> sizeForScale (float scale);

    /** Calls onCloseButtonClick, then deletes the window. */
    void closeButtonPressed() override;

    /** Escape with none of Shift, Ctrl, Alt and Command closes the window; every other key travels on. */
    bool keyPressed (const juce::KeyPress&) override;

    SveFftSettingsComponent& getSettingsComponent() noexcept { return settingsComponent; }

    /** Called when the user closes the window, just before it deletes itself. */
    std::function<void()> onCloseButtonClick = [] {};

private:
    SolvaneParamsManager& params;
    SveFftSettingsComponent settingsComponent;

    // Shows the controls' tooltips: a window of its own on the desktop, so a long text is never cut at this window's
    // edge, showing only the tips of this window's controls (another instance's settings window has its own).
    std::unique_ptr<juce::TooltipWindow> tooltips;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SveFftSettingsWindow)
};
