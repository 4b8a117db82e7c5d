#include "TD_ComponentBoundsConstrainer.h"

void TD_ComponentBoundsConstrainer::applyBoundsToComponent (juce::Component& component, juce::Rectangle<int> bounds)
{
    if (auto* positioner = component.getPositioner())
        positioner->applyNewBounds (bounds);
    else
        component.setBounds (bounds);
}
