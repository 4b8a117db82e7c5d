/*
 * Builds the output section's two level knobs (left, then right), lays them over each other in the
 * same place and shows just one. Both listener callbacks end in showChannel. It reads the last
 * "SELECTED CHANNEL" value kept in selected and the current EQ mode through ShownChannel, so
 * whichever of the two parameters changes last decides which knob is visible.
 */
#include "editor/MasterGain.h"

#include "lookandfeel/ShownChannel.h"
#include "params/ParamData.h"

#include <cmath>

MasterGain::MasterGain (SolvaneParamsManager& manager) : HeaderComponent ("OUTPUT", manager)
{
    sliders.add (new HeaderMasterSlider (manager, ParamIds::outLevelL));
    sliders.add (new HeaderMasterSlider (manager, ParamIds::outLevelR));

    for (auto* slider : sliders)
        addAndMakeVisible (slider);

    resized();
    repaint();
    // The listeners are added only after both knobs exist, since showChannel indexes sliders[0]
    // and sliders[1].
    paramsManager.addNonAutomatableParamListener (this, ParamData::selectedChannel, TdParamsManager::ListenerInitState (0));
    paramsManager.addParamListener (this, ParamData::eqModeParamId, TdParamsManager::registerOnly);
}

MasterGain::~MasterGain()
{
    paramsManager.removeParamListener (this, ParamData::eqModeParamId);
    paramsManager.removeNonAutomatableParamListener (this, ParamData::selectedChannel);
}

void MasterGain::paint (juce::Graphics& g)
{
    HeaderComponent::paint (g);
}

void MasterGain::resized()
{
    HeaderComponent::resized();

    const int w = getWidth(), h = getHeight();
    // y centres a 12-pixel band: for h = 40, y = (40 - 12) * 0.5 = 14, and each knob runs from 14
    // down to the bottom, 26 pixels tall.
    const int y = (int) std::nearbyint ((h - 12) * 0.5);

    for (auto* slider : sliders)
        slider->setBounds (1, y, w - 2, h - y);
}

void MasterGain::paramValueChanged (int id, float)
{
    if (id == ParamData::eqModeParamId)
        showChannel();
}

void MasterGain::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id != ParamData::selectedChannel)
        return;

    selected = (float) value;
    showChannel();
}

void MasterGain::showChannel()
{
    // Knobs take the second channel from 0.5 on.
    const auto right = ShownChannel::of (paramsManager, 0.5f > selected ? 0 : 1) != 0;
    // A nonzero result shows the right knob and hides the left, so exactly one of the two is
    // visible at a time.
    sliders[0]->setVisible (! right);
    sliders[1]->setVisible (right);
}
