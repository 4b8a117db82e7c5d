#pragma once

#include "editor/HeaderButton.h"
#include "editor/HeaderComponent.h"
#include "params/SolvaneParamsManager.h"

/** The header's "CHANNEL" section: which channel the editor shows and edits ("SELECTED
    CHANNEL"), "LEFT"/"RIGHT" in DUAL and "MID"/"SIDE" in M/S. In stereo it keeps the texts of the
    last other mode (the panel hides it then). A click writes only a change.

    Message thread only. */
class ChannelSelector : public HeaderComponent,
                        private TdParamsManager::NonAutomatableParamListener,
                        private TdParamsManager::AutomatableParamListener
{
public:
    enum ChMode
    {
        leftRight = 0,
        midSide = 1
    };

    explicit ChannelSelector (SolvaneParamsManager& manager);
    ~ChannelSelector() override;

    void setChannelMode (ChMode mode);
    ChMode getChannelMode() const noexcept { return channelMode; }

    /** Publishes a channel choice (0.0 first, 1.0 second) unless it is already the selected one. */
    void buttonClickedInternal (const juce::var& channel);

    HeaderButton& getButton (int channel) noexcept { return channel == 0 ? firstButton : secondButton; }

    void resized() override;

private:
    void paramValueChanged (int id, float value) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    ChMode channelMode = leftRight;
    HeaderButton firstButton { {} };
    HeaderButton secondButton { {} };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelSelector)
};
