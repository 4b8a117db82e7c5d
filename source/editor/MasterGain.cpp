#include "editor/MasterGain.h"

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
    paramsManager.addNonAutomatableParamListener (this, ParamData::selectedChannel, TdParamsManager::ListenerInitState (0));
}

MasterGain::~MasterGain()
{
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
    const int y = (int) std::nearbyint ((h - 12) * 0.5);

    for (auto* slider : sliders)
        slider->setBounds (1, y, w - 2, h - y);
}

void MasterGain::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id != ParamData::selectedChannel)
        return;

    // Knobs take the second channel from 0.5 on.
    const auto s = (float) value;
    sliders[0]->setVisible (0.5f > s);
    sliders[1]->setVisible (! (0.5f > s));

    if (paramsManager.getNumParams() > ParamData::eqModeParamId
        && (int) std::nearbyint (paramsManager.getParamValue (ParamData::eqModeParamId)) != 0)
        return;

    sliders[0]->setVisible (true);
    sliders[1]->setVisible (false);
}
