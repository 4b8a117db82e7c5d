/*
 * Keeps the header's engage controls in step with the parameters and sends the user's clicks back.
 * Both power buttons share one square, and showChannel keeps one of them visible, chosen from EQ
 * MODE and the last "SELECTED CHANNEL" heard. A power click goes out as a begin/set/end gesture on
 * that button's engage id, and a link click as a non-automatable write. Incoming values set the
 * toggles with dontSendNotification, so they never fire onClick and write themselves back.
 */
#include "editor/EngageButton.h"

#include "lookandfeel/ShownChannel.h"
#include "params/ParamData.h"

#include <cmath>

namespace
{
constexpr int engageL = ParamData::engageLParamId;
constexpr int engageR = ParamData::engageRParamId;
constexpr int linkedEngage = ParamData::linkedEngage;
} // namespace

EngageButton::EngageButton (SolvaneParamsManager& manager)
    : HeaderComponent ({}, manager)
{
    addAndMakeVisible (leftPower);
    addAndMakeVisible (rightPower);
    addAndMakeVisible (link);

    // Each power button writes only its own channel's id; which of the two the user can reach is
    // left to showChannel.
    leftPower.onClick = [this] { sendEngage (engageL, leftPower.getToggleState()); };
    rightPower.onClick = [this] { sendEngage (engageR, rightPower.getToggleState()); };
    link.onClick = [this]
    {
        paramsManager.setNonAutomatableParamValue (this, linkedEngage, juce::var (link.getToggleState()));
    };

    paramsManager.addParamListener (this, engageL, TdParamsManager::ListenerInitState (0));
    paramsManager.addParamListener (this, engageR, TdParamsManager::ListenerInitState (0));
    paramsManager.addParamListener (this, ParamData::eqModeParamId, TdParamsManager::ListenerInitState (0));
    paramsManager.addNonAutomatableParamListener (this, ParamData::selectedChannel, TdParamsManager::ListenerInitState (0));
    paramsManager.addNonAutomatableParamListener (this, linkedEngage, TdParamsManager::ListenerInitState (0));
}

EngageButton::~EngageButton()
{
    paramsManager.removeParamListener (this, engageL);
    paramsManager.removeParamListener (this, engageR);
    paramsManager.removeParamListener (this, ParamData::eqModeParamId);
    paramsManager.removeNonAutomatableParamListener (this, ParamData::selectedChannel);
    paramsManager.removeNonAutomatableParamListener (this, linkedEngage);
}

void EngageButton::sendEngage (int id, bool engaged)
{
    paramsManager.beginParamGesture (this, id);
    paramsManager.setParamValue (this, id, engaged ? 1.0f : 0.0f);
    paramsManager.endParamGesture (this, id);
}

void EngageButton::resized()
{
    HeaderComponent::resized();

    const int w = getWidth();
    // Both buttons take the same square, inset by 5 px, so the visible one sits in the same place
    // whichever channel it is.
    leftPower.setBounds (5, 5, w - 10, w - 10);
    rightPower.setBounds (5, 5, w - 10, w - 10);

    // The link sits just under the square: its width is the square's side divided by 1.4375, its
    // height is half that, and it is indented by half its height. At w = 56 the side is 46, s = 32
    // and t = 16, giving bounds (13, 51, 32, 16).
    const int s = (int) std::nearbyint ((w - 10) / 1.4375);
    const int t = (int) std::nearbyint (s * 0.5);
    link.setBounds ((int) std::nearbyint (t * 0.5) + 5, w - 5, s, t);
}

void EngageButton::paramValueChanged (int id, float value)
{
    if (id == ParamData::eqModeParamId)
    {
        // A mode change can also change which channel's button is shown, so the choice is made
        // again here as well as when the selected channel changes.
        link.setVisible ((int) std::nearbyint (value) == 2);
        showChannel();
    }
    else if (id == engageL)
        leftPower.setToggleState (value > 0.0f, juce::dontSendNotification);
    else if (id == engageR)
        rightPower.setToggleState (value > 0.0f, juce::dontSendNotification);
}

void EngageButton::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id == linkedEngage)
    {
        link.setToggleState ((bool) value, juce::dontSendNotification);
        return;
    }

    if (id != ParamData::selectedChannel)
        return;

    // Kept so that a later EQ MODE change can choose the button again without reading the
    // parameter back.
    selected = (float) value;
    showChannel();
}

void EngageButton::showChannel()
{
    // Knobs and power buttons take the second channel from 0.5 on; stereo edits both channels through the left one.
    const auto right = ShownChannel::of (paramsManager, 0.5f > selected ? 0 : 1) != 0;
    leftPower.setVisible (! right);
    rightPower.setVisible (right);
}
