/*
 * Keeps two radio buttons in step with two parameters. EQ MODE picks the texts and layout: 2 gives
 * LEFT/RIGHT, 1 gives MID/SIDE, and any other value leaves them as they are. "SELECTED CHANNEL"
 * picks which button is on. A click that turns a button on goes through buttonClickedInternal,
 * which writes the channel with this as the source only if it differs from the current one. Both
 * listeners are added in the constructor and removed in the destructor.
 */
#include "editor/ChannelSelector.h"

#include "params/ParamData.h"
#include "lookandfeel/SveLafHelpers.h"

#include <cmath>

namespace
{
constexpr int channelGroup = 109;
constexpr int selectedChannel = ParamData::selectedChannel;

void setTextIfChanged (juce::Button& button, const juce::String& text)
{
    // This skips the text change and repaint when nothing differs, since setChannelMode runs again
    // on each EQ MODE callback.
    if (button.getButtonText() != text)
    {
        button.setButtonText (text);
        button.repaint();
    }
}
} // namespace

ChannelSelector::ChannelSelector (SolvaneParamsManager& manager) : HeaderComponent ("CHANNEL", manager)
{
    firstButton.setRadioGroupId (channelGroup);
    secondButton.setRadioGroupId (channelGroup);

    // The radio group also calls onClick for the button it turns off.
    firstButton.onClick = [this]
    {
        if (firstButton.getToggleState())
            buttonClickedInternal (0.0);
    };
    secondButton.onClick = [this]
    {
        if (secondButton.getToggleState())
            buttonClickedInternal (1.0);
    };

    addAndMakeVisible (firstButton);
    addAndMakeVisible (secondButton);

    paramsManager.addNonAutomatableParamListener (this, selectedChannel, TdParamsManager::ListenerInitState (0));
    paramsManager.addParamListener (this, ParamData::eqModeParamId, TdParamsManager::ListenerInitState (0));
}

ChannelSelector::~ChannelSelector()
{
    paramsManager.removeNonAutomatableParamListener (this, selectedChannel);
    paramsManager.removeParamListener (this, ParamData::eqModeParamId);
}

void ChannelSelector::setChannelMode (ChMode mode)
{
    channelMode = mode;

    if (mode == midSide)
    {
        setTextIfChanged (firstButton, "MID");
        setTextIfChanged (secondButton, "SIDE");
    }
    else if (mode == leftRight)
    {
        setTextIfChanged (firstButton, "LEFT");
        setTextIfChanged (secondButton, "RIGHT");
    }

    // The layout is redone only once the component has a size; before that, the first resized
    // places the buttons.
    if (getWidth() >= 1 && getHeight() >= 1)
        resized();
}

void ChannelSelector::buttonClickedInternal (const juce::var& channel)
{
    // With no such parameter, current is -1, which matches neither 0.0 nor 1.0, so the click then
    // always writes.
    const auto current = paramsManager.getNumNonAutomatableParams() > selectedChannel ? paramsManager.getNonAutomatableParamValue (selectedChannel)
                                                                  : juce::var (-1);

    if (channel != current)
        paramsManager.setNonAutomatableParamValue (this, selectedChannel, channel);
}

void ChannelSelector::resized()
{
    HeaderComponent::resized();

    // The buttons fill the lower half: a height of 41 gives roundEven(20.5) = 20, so each button
    // sits at y 20 and is 20 high.
    const int y = SveLafHelpers::roundEven (getHeight() * 0.5);

    // For MID/SIDE, the buttons span 5 to 43 and 44 to 85; for LEFT/RIGHT, 1 to 40 and 41 to 89.
    if (channelMode == midSide)
    {
        firstButton.setBounds (5, y, 38, y);
        secondButton.setBounds (firstButton.getRight() + 1, y, 41, y);
    }
    else if (channelMode == leftRight)
    {
        firstButton.setBounds (1, y, 39, y);
        secondButton.setBounds (firstButton.getRight() + 1, y, 48, y);
    }
}

void ChannelSelector::paramValueChanged (int id, float value)
{
    if (id != ParamData::eqModeParamId)
        return;

    const int n = SveLafHelpers::roundEven (value);

    if (n == 2)
        setChannelMode (leftRight);
    else if (n == 1)
        setChannelMode (midSide);
}

void ChannelSelector::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id != selectedChannel)
        return;

    // The selector rounds halves to even: 0.5 is the first channel.
    const bool first = SveLafHelpers::roundEven ((double) value) == 0;
    // dontSendNotification keeps the parameter's own change from reaching onClick and being
    // written back.
    firstButton.setToggleState (first, juce::dontSendNotification);
    secondButton.setToggleState (! first, juce::dontSendNotification);
}
