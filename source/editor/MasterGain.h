#pragma once

#include "editor/HeaderComponent.h"
#include "editor/HeaderMasterSlider.h"
#include "params/SolvaneParamsManager.h"

/** The header's "OUTPUT" section: one output level knob per channel, of which the selected
    channel's is shown in M/S and DUAL and the left one always in stereo (ShownChannel). The
    choice follows both "SELECTED CHANNEL" and EQ MODE, whichever is written last.

    Message thread only. */
class MasterGain : public HeaderComponent,
                   private TdParamsManager::AutomatableParamListener,
                   private TdParamsManager::NonAutomatableParamListener
{
public:
    explicit MasterGain (SolvaneParamsManager& manager);
    ~MasterGain() override;

    HeaderMasterSlider& getSlider (int channel) noexcept { return *sliders[channel]; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void paramValueChanged (int id, float value) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;
    void showChannel();

    juce::OwnedArray<HeaderMasterSlider> sliders;
    float selected = 0.0f; // "SELECTED CHANNEL" as last heard

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterGain)
};
