#pragma once

#include "FilterParamsBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SolvaneParamsManager;

/** The strip of filter boxes under the chart: seven boxes per channel in fixed columns (high-pass,
    EQ1 to EQ4, passive, low-pass), of which the shown channel's seven are shown: the selected
    channel's in M/S and DUAL, the left one's in stereo (ShownChannel), whichever of EQ MODE and
    "SELECTED CHANNEL" is written last.

    Message thread only. */
class ParamsPanelView final : public juce::Component,
                              private TdParamsManager::AutomatableParamListener,
                              private TdParamsManager::NonAutomatableParamListener
{
public:
    explicit ParamsPanelView (SolvaneParamsManager& paramsManager);
    ~ParamsPanelView() override;

    /** Left boxes 0 to 6 and right boxes 0 to 6, in column order. */
    FilterParamsBox* getBox (bool rightChannel, int column) const noexcept
    {
        return rightChannel ? rightBoxes[column] : leftBoxes[column];
    }

    /** The design-space column of a box: x and width (the panel is 1250 wide). */
    static juce::Range<int> getColumn (int column) noexcept;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void paramValueChanged (int id, float value) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;
    void showChannel();

    SolvaneParamsManager& paramsManager;
    bool leftSelected = true; // "SELECTED CHANNEL" as last heard
    juce::OwnedArray<FilterParamsBox> leftBoxes;
    juce::OwnedArray<FilterParamsBox> rightBoxes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamsPanelView)
};
