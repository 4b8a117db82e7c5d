/*
 * A header-row button that draws a downward equilateral triangle and shows the settings panel when
 * clicked. At paint time it uses the grey label colour if the bypass parameter rounds to nonzero,
 * and the section colour otherwise. It listens only to mouse-over-editor changes, so bypass and
 * menu state are picked up whenever the button repaints.
 */
#include "PopUpFilterSettingsButton.h"

#include "FilterSettingsPanel.h"
#include "lookandfeel/GuiColours.h"
#include "params/ParamData.h"
#include "params/SolvaneParamsManager.h"

#include <cmath>

PopUpFilterSettingsButton::PopUpFilterSettingsButton (FilterSettingsPanel& settingsPanel)
    : juce::Button ({}),
      panel (settingsPanel),
      paramsManager (settingsPanel.getParamsManager()),
      bypassId (ParamData::getBypassParamForFilter (settingsPanel.getSection()))
{
    paramsManager.addNonAutomatableParamListener (this, ParamData::mouseOverEditor, TdParamsManager::callBackNow);
    // A click only shows the panel.
    onClick = [this] { panel.setVisible (true); };
}

PopUpFilterSettingsButton::~PopUpFilterSettingsButton()
{
    paramsManager.removeNonAutomatableParamListener (this, ParamData::mouseOverEditor);
}

void PopUpFilterSettingsButton::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // The side is the width divided by 1.8, and t is the equilateral height s·√3/2. For w = 18: s
    // = 10, t ≈ 8.66, x0 = 4.
    const float s = w / 1.8f;
    const float t = std::sqrt (s * s - (s * 0.5f) * (s * 0.5f));
    const float x0 = (w - s) * 0.5f;
    const float y0 = (h - t) * 0.5f;

    triangle.clear();
    // The flat edge is on top and the apex points down, centred in the button.
    triangle.addTriangle (x0, y0, x0 + s, y0, x0 + s * 0.5f, y0 + t);
}

void PopUpFilterSettingsButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Rounded, so any value from 0.5 upward counts as bypassed.
    const bool bypassed = std::nearbyint (paramsManager.getParamValue (bypassId)) != 0.0f;
    const auto base = bypassed ? GuiColours::labelColour : colour;

    float fillAlpha = 0.0f;
    float triangleAlpha = 0.8f;

    // Tested before hover, so the pressed look wins while the press lasts or the menu is open.
    if (shouldDrawButtonAsDown || (bool) paramsManager.getNonAutomatableParamValue (ParamData::popupMenuOpened))
    {
        fillAlpha = 0.2f;
        triangleAlpha = 0.6f;
    }
    else if (shouldDrawButtonAsHighlighted)
    {
        fillAlpha = 0.3f;
        triangleAlpha = 1.0f;
    }

    if (fillAlpha > 0.0f)
    {
        g.setColour (base.withAlpha (fillAlpha));
        // The corner radius is a sixth of the shorter side.
        g.fillRoundedRectangle (getLocalBounds().toFloat(), (float) juce::jmin (getWidth(), getHeight()) / 6.0f);
    }

    g.setColour (base.withAlpha (triangleAlpha));
    g.fillPath (triangle);
}

void PopUpFilterSettingsButton::nonAutomatableParamValueChanged (int id, juce::var)
{
    // Repaints only; the bypass and menu state are read again in paintButton.
    if (id == ParamData::mouseOverEditor)
        repaint();
}
