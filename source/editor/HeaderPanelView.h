#pragma once

#include "editor/ChannelMode.h"
#include "editor/ChannelSelector.h"
#include "editor/EngageButton.h"
#include "editor/FocusComponent.h"
#include "editor/MasterGain.h"
#include "editor/PluginSignature.h"
#include "params/SolvaneParamsManager.h"

#include <memory>

/** The strip across the top of the main view: engage, channel mode, channel, focus, the
    signature in the middle and the output level on the right, over a dark vertical gradient.

    It shows the channel and focus sections only outside stereo (EQ MODE rounding to non-zero),
    and the edition line of the signature for units with serial numbers 1000 to 1049.

    Message thread only. */
class HeaderPanelView : public juce::Component,
                        private TdParamsManager::AutomatableParamListener,
                        private TdParamsManager::NonAutomatableParamListener
{
public:
    explicit HeaderPanelView (SolvaneParamsManager& manager);
    ~HeaderPanelView() override;

    EngageButton& getEngage() noexcept { return *engage; }
    MasterGain& getOutput() noexcept { return *output; }
    ChannelMode& getChannelMode() noexcept { return *channelMode; }
    ChannelSelector& getChannelSelector() noexcept { return *channel; }
    FocusComponent& getFocus() noexcept { return *focus; }
    PluginSignature& getSignature() noexcept { return *signature; }

    /** Whether a unit's serial number belongs to the special edition. */
    static bool isCalverinEdition (juce::int64 serialNumber) noexcept;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void paramValueChanged (int id, float value) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    SolvaneParamsManager& params;
    std::unique_ptr<EngageButton> engage;
    std::unique_ptr<MasterGain> output;
    std::unique_ptr<ChannelMode> channelMode;
    std::unique_ptr<ChannelSelector> channel;
    std::unique_ptr<FocusComponent> focus;
    std::unique_ptr<PluginSignature> signature;
    juce::ColourGradient background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderPanelView)
};
