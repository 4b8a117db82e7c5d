/*
 * Draws a rounded text switch from two paths rebuilt on each resize. bodyPath fills the whole
 * bounds, and ringPath is a stroked outline lying inside the body's edge. paintButton chooses the
 * enabled or disabled look; both draw the text through paintText at a given alpha.
 */
#include "SveFftTextButton.h"

void SveFftTextButton::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // Thickness and corner scale with the height: h = 40 gives a thickness of 1 and a corner of 6.
    const float thickness = 0.025f * h;
    const float corner = 0.15f * h;

    bodyPath.clear();
    ringPath.clear();

    bodyPath.addRoundedRectangle (0.0f, 0.0f, w, h, corner);

    // The ring lies inside the body's edge: its centre line is half a thickness in.
    juce::Path outline;
    outline.addRoundedRectangle (thickness / 2.0f, thickness / 2.0f, w - thickness, h - thickness,
                                 corner - thickness / 2.0f);
    juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (ringPath, outline, {}, 1.0f);
}

void SveFftTextButton::paintButton (juce::Graphics& g, bool, bool)
{
    if (isEnabled())
        paintEnabled (g);
    else
        paintDisabled (g);
}

void SveFftTextButton::paintEnabled (juce::Graphics& g)
{
    const bool on = getToggleState();
    g.setColour (fillColour);
    g.fillPath (ringPath);

    if (on)
        g.fillPath (bodyPath);

    // Text is fully opaque when on and dimmed when off.
    paintText (g, on ? (juce::uint8) 0xff : (juce::uint8) 0x66);
}

void SveFftTextButton::paintDisabled (juce::Graphics& g)
{
    g.setColour (juce::Colour (0x0dffffff));
    g.fillPath (ringPath);
    paintText (g, 0x33);
}

void SveFftTextButton::paintText (juce::Graphics& g, juce::uint8 alpha)
{
    g.setColour (textColour.withAlpha (alpha));
    // The font is 60% of the button's height, and drawFittedText keeps the text to one line,
    // shrinking it if needed.
    g.setFont (g.getCurrentFont().withHeight (0.6f * (float) getHeight()));
    g.drawFittedText (getButtonText(), 0, 0, getWidth(), getHeight(), juce::Justification::centred, 1);
}
