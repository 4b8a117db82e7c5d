#pragma once

#include "editor/HeaderComponent.h"
#include "editor/HeaderLinkButton.h"
#include "editor/HeaderPowerButton.h"
#include "params/SolvaneParamsManager.h"

/** The header's engage section: the power button of the shown channel ("ENGAGE L" or "ENGAGE R")
    and, in DUAL mode only, the toggle that links the two channels' engage switches.

    In stereo the left button is always the one shown; in M/S and DUAL the button of the selected
    channel (ShownChannel), whichever of EQ MODE and "SELECTED CHANNEL" is written last. A power
    click is one host gesture on its engage parameter.

    Message thread only. */
class EngageButton : public HeaderComponent,
                     private TdParamsManager::NonAutomatableParamListener,
                     private TdParamsManager::AutomatableParamListener
{
public:
    explicit EngageButton (SolvaneParamsManager& manager);
    ~EngageButton() override;

    HeaderPowerButton& getPowerButton (int channel) noexcept { return channel == 0 ? leftPower : rightPower; }
    HeaderLinkButton& getLinkButton() noexcept { return link; }

    void resized() override;

private:
    void paramValueChanged (int id, float value) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    void sendEngage (int id, bool engaged);
    void showChannel();

    HeaderPowerButton leftPower;
    HeaderPowerButton rightPower;
    HeaderLinkButton link;
    float selected = 0.0f; // "SELECTED CHANNEL" as last heard

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EngageButton)
};
