/*
 * Chain-link toggle whose icon is built in resized from two rounded brackets and a bar, each
 * stroked into an outline and then filled in the header's button colour for its state.
 */
#include "editor/HeaderLinkButton.h"

#include "lookandfeel/HeaderColours.h"

HeaderLinkButton::HeaderLinkButton()
{
    setClickingTogglesState (true);
}

HeaderLinkButton::~HeaderLinkButton() = default;

void HeaderLinkButton::resized()
{
    // x0 is the icon's left edge, 13.75 units left of the centre; cy is the vertical middle.
    const float x0 = (float) getWidth() * 0.5f - 13.75f;
    const float cy = (float) getHeight() * 0.5f;

    // Each bracket is a C shape: its arms run from the open x to the closed x with rounded
    // corners, and their ends turn back toward the middle, leaving a gap.
    const auto bracket = [cy] (float open, float closed)
    {
        juce::Path p;
        p.startNewSubPath (open, cy - 2.0625f);
        p.lineTo (open, cy - 3.4375f);
        p.lineTo (closed, cy - 3.4375f);
        p.lineTo (closed, cy + 3.4375f);
        p.lineTo (open, cy + 3.4375f);
        p.lineTo (open, cy + 2.0625f);
        return p.createPathWithRoundedCorners (2.75f);
    };

    juce::Path bar;
    bar.startNewSubPath (x0 + 8.25f, cy);
    bar.lineTo (x0 + 19.25f, cy);

    // The strokes become outlines, so paintButton only needs fillPath.
    const juce::PathStrokeType stroke (1.85625f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    icon.clear();

    for (const auto& part : { bracket (x0 + 11.0f, x0 + 1.375f), bracket (x0 + 16.5f, x0 + 26.125f), bar })
    {
        juce::Path outline;
        stroke.createStrokedPath (outline, part);
        icon.addPath (outline);
    }
}

void HeaderLinkButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    HeaderColours::setButtonColour (this, g, isHighlighted, isDown);

    // The icon stays empty until the first resize.
    if (! icon.isEmpty())
        g.fillPath (icon);
}
