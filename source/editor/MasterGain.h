#pragma once

#include "editor/HeaderComponent.h"
#include "editor/HeaderMasterSlider.h"
#include "params/SolvaneParamsManager.h"

/** The header's "OUTPUT" section: one output level knob per channel, of which the selected
    channel's is shown in M/S and DUAL and the left one always in stereo. The choice follows
    "SELECTED CHANNEL"; a change of EQ MODE alone waits for the next one.

    Message thread only. */
class MasterGain : public HeaderComponent,
                   private TdParamsManager::NonAutomatableParamListener
{
public:
    explicit MasterGain (SolvaneParamsManager& manager);
    ~MasterGain() override;

    HeaderMasterSlider& getSlider (int channel) noexcept { return *sliders[channel]; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    juce::OwnedArray<HeaderMasterSlider> sliders;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterGain)
};
