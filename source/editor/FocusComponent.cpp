/*
 * Header section without a title, holding one toggle for the channelFocus value. A click writes 1
 * or 0; values that arrive from the manager set the toggle without firing its click.
 */
#include "editor/FocusComponent.h"

#include "params/ParamData.h"

#include <cmath>

// An empty title, so HeaderComponent draws nothing and the button gets the lower half.
FocusComponent::FocusComponent (SolvaneParamsManager& manager) : HeaderComponent ({}, manager)
{
    addAndMakeVisible (focusButton);
    focusButton.onClick = [this]
    {
        paramsManager.setNonAutomatableParamValue (this, ParamData::channelFocus, juce::var (focusButton.getToggleState() ? 1 : 0));
        repaint();
    };

    resized();
    paramsManager.addNonAutomatableParamListener (this, ParamData::channelFocus, TdParamsManager::ListenerInitState (0));
}

FocusComponent::~FocusComponent()
{
    paramsManager.removeNonAutomatableParamListener (this, ParamData::channelFocus);
}

void FocusComponent::resized()
{
    HeaderComponent::resized();

    // For a height of 30 the button spans y 15 to 30; for a height of 25, 12.5 rounds to 12.
    const int y = (int) std::nearbyint (getHeight() * 0.5);
    focusButton.setBounds (1, y, getWidth() - 2, y);
}

void FocusComponent::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id != ParamData::channelFocus)
        return;

    // Any value above zero turns the toggle on, and no notification is sent, so nothing is written
    // back.
    focusButton.setToggleState ((float) value > 0.0f, juce::dontSendNotification);
    repaint();
}
