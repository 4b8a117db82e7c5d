/*
 * Builds the editor's default look-and-feel. One typeface, loaded from embedded font data in the
 * constructor, answers every font lookup. The constructor's colour IDs set the text-button and
 * alert-window greys. Text buttons, however, are drawn from GuiColours rather than from those IDs.
 */
#include "TindralLookAndFeel.h"

#include "GuiColours.h"

#include <FontBinaryData.h>

TindralLookAndFeel::TindralLookAndFeel()
    : typeface (juce::Typeface::createSystemTypefaceFor (FontBinaryData::LatoBold_ttf,
                                                         (size_t) FontBinaryData::LatoBold_ttfSize))
{
    setColour (juce::TextButton::buttonColourId, juce::Colour (0xff404040));
    setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff404040));
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xffa0a0a0));
    setColour (juce::TextButton::textColourOnId, juce::Colour (0xffa0a0a0));
    setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0xff404040));
    setColour (juce::AlertWindow::outlineColourId, juce::Colours::black);
    setColour (juce::AlertWindow::textColourId, juce::Colour (0xffa0a0a0));
}

TindralLookAndFeel::~TindralLookAndFeel() = default;

juce::Typeface::Ptr TindralLookAndFeel::getTypefaceForFont (const juce::Font&)
{
    return typeface;
}

void TindralLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Later checks override earlier ones, so hover beats press and press beats toggle: a
    // toggled-on button under the mouse gets mouseOverColour.
    auto colour = GuiColours::elementColour;

    if (button.getToggleState())
        colour = GuiColours::selectedElementColour;

    if (shouldDrawButtonAsDown)
        colour = GuiColours::selectedElementColour;

    if (shouldDrawButtonAsHighlighted)
        colour = GuiColours::mouseOverColour;

    // fillAll covers the clip region, so the button is a square-cornered rectangle.
    g.fillAll (colour);
}

void TindralLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Resizes the context's current font: a 20-high button gets 14, drawn in Lato Bold through
    // getTypefaceForFont.
    g.setFont ((float) button.getHeight() * 0.7f);

    // Any of toggle, press or hover switches the text to selectedLabelColour.
    const bool selected = button.getToggleState() || shouldDrawButtonAsDown || shouldDrawButtonAsHighlighted;
    g.setColour (selected ? GuiColours::selectedLabelColour : GuiColours::labelColour);

    g.drawFittedText (button.getButtonText(), 0, 0, button.getWidth(), button.getHeight(),
                      juce::Justification::centred, 1);
}

int TindralLookAndFeel::getAlertWindowButtonHeight()
{
    return 22;
}
