/*
 * Header section base class that draws its name as a centred title in the upper half, unless the
 * name is empty.
 */
#include "HeaderComponent.h"

#include "lookandfeel/GuiColours.h"
#include "lookandfeel/Sve_GUI.h"

#include <cmath>

HeaderComponent::HeaderComponent (const juce::String& title, SolvaneParamsManager& manager)
    : paramsManager (manager), hasTitle (title.isNotEmpty())
{
    // The name holds the title that paint draws; hasTitle is fixed at construction.
    setName (title);
}

HeaderComponent::~HeaderComponent() = default;

void HeaderComponent::paint (juce::Graphics& g)
{
    if (! hasTitle)
        return;

    g.setFont (titleFont);
    g.setColour (GuiColours::selectedLabelColour);
    g.drawFittedText (getName(), titleArea, juce::Justification::centred, 1);
}

void HeaderComponent::resized()
{
    titleFont = Sve_GUI::td_latoFont().withHeight (16.25f);
    // For a height of 45, 22.5 rounds to 22, so the title area spans y 0 to 22.
    titleArea = { 0, 0, getWidth(), (int) std::nearbyint ((float) getHeight() * 0.5f) };
}
