/*
 * Puts the settings component in a fixed-size, always-on-top document window with a native title
 * bar and its own tooltip window. showCentredOn sizes the window from the scale-factor parameter
 * at the moment it is shown. A click on the close button or Escape without modifiers calls
 * onCloseButtonClick and then deletes the window. The tooltip window answers only for components
 * inside this window.
 */
#include "SveFftSettingsWindow.h"

#include <lookandfeel/TypingOnlyFocus.h>
#include <params/ParamData.h>
#include <params/ValueTexts.h>

namespace
{
/** Tips for the controls inside one window only: two settings windows (two instances) each have one, and the tip
    under the pointer must show once. */
class SettingsWindowTips final : public juce::TooltipWindow
{
public:
    // A null parent puts the tooltip window on the desktop; tips appear after 700 ms.
    explicit SettingsWindowTips (juce::Component& w) : juce::TooltipWindow (nullptr, 700), window (w) {}

    juce::String getTipFor (juce::Component& c) override
    {
        // Components outside this window get an empty tip, so another instance's tooltip window
        // shows nothing for them.
        return window.isParentOf (&c) ? juce::TooltipWindow::getTipFor (c) : juce::String();
    }

private:
    juce::Component& window;
};
} // namespace

SveFftSettingsWindow::SveFftSettingsWindow (SolvaneParamsManager& paramsManager)
    : juce::DocumentWindow ("TD vKRT Analyser Settings", juce::Colour (0xff36383d),
                            juce::DocumentWindow::closeButton, true),
      params (paramsManager),
      settingsComponent (paramsManager)
{
    setUsingNativeTitleBar (true);
    setResizable (false, false);
    // The component is a member, so the window must not own it; the second argument sizes the
    // window to the content.
    setContentNonOwned (&settingsComponent, true);
    setAlwaysOnTop (true);

    // Its buttons and knobs leave Return and space alone; the window keeps the keys, for Escape.
    TypingOnlyFocus::applyTo (*this);

    tooltips = std::make_unique<SettingsWindowTips> (*this);
}

SveFftSettingsWindow::~SveFftSettingsWindow()
{
    // The tooltip window goes first, and the content is detached before the member component is
    // destroyed after this body.
    tooltips.reset();
    clearContentComponent();
}

juce::Rectangle<int> SveFftSettingsWindow::sizeForScale (float scale)
{
    // Rounding half to even: a scale of 1.25 gives exactly 900 x 250.
    return { (int) ValueTexts::roundHalfToEven (720.0f * scale), (int) ValueTexts::roundHalfToEven (200.0f * scale) };
}

void SveFftSettingsWindow::showCentredOn (juce::Component* centreOn)
{
    const auto size = sizeForScale ((float) (double) params.getNonAutomatableParamValue (ParamData::scaleFactor));
    centreAroundComponent (centreOn, size.getWidth(), size.getHeight());
    setVisible (true);
    // Always-on-top is set again after the window becomes visible.
    setAlwaysOnTop (true);
}

void SveFftSettingsWindow::closeButtonPressed()
{
    if (onCloseButtonClick)
        onCloseButtonClick();

    // This must be the last statement; the callback runs while the window still exists.
    delete this;
}

bool SveFftSettingsWindow::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const bool anyModifier = mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown();

    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! anyModifier)
    {
        closeButtonPressed();
        return true;
    }

    // Returning false passes every other key on to the usual key handling.
    return false;
}
