#include "chart/FilterEngageButton.h"

#include "lookandfeel/Sve_GUI.h"

FilterEngageButton::FilterEngageButton()
{
    setInterceptsMouseClicks (false, false);
}

FilterEngageButton::~FilterEngageButton() = default;

void FilterEngageButton::mouseDrag (const juce::MouseEvent& e)
{
    // juce::Button asks isMouseOver(), which is always false here: the chart surface lies over the
    // button and hands it the events. Without this a press that moved by a pixel would not click.
    const auto over = getLocalBounds().toFloat().contains (e.position);
    const auto canPress = isEnabled() && isVisible() && ! isCurrentlyBlockedByAnotherModalComponent();
    setState (over && canPress ? buttonDown : buttonNormal);
}

void FilterEngageButton::resized()
{
    iconPath.clear();
    const auto c = (float) getWidth() * 0.5f;
    const auto r = c - 5.0f;

    juce::Path arc;
    arc.addCentredArc (c, c, r, r, 0.0f, juce::MathConstants<float>::pi * 0.25f, juce::MathConstants<float>::pi * 1.75f, true);
    juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (iconPath, arc);
    iconPath.addRectangle (c - 1.0f, c - r - 3.0f, 2.0f, 7.0f);
}

juce::Colour FilterEngageButton::fillColour (bool highlighted, bool down) const
{
    const auto grey = Sve_GUI::labelColour.withAlpha ((juce::uint8) 0xb2);

    if (getToggleState())
        return down ? grey : highlighted ? colour.withAlpha ((juce::uint8) 0xaa) : colour;

    return down ? colour : highlighted ? Sve_GUI::labelColour : grey;
}

void FilterEngageButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    if (iconPath.isEmpty() || g.getClipBounds().isEmpty())
        return;

    g.setColour (fillColour (highlighted, down));
    g.fillPath (iconPath);
}
