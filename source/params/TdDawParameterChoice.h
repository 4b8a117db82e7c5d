#pragma once

#include "TdDawParameter.h"

/** A host parameter with named choices (the snapshot selector): choice k sits at position k / (choices - 1).
    Threads as TdDawParameter. */
class TdDawParameterChoice : public TdDawParameter
{
public:
    TdDawParameterChoice (TdParamsManager& manager, int id, const juce::String& name, const juce::String& parameterID,
                          const juce::StringArray& choices, int defaultIndex, const juce::String& label = {},
                          Category category = genericParameter);

    const juce::StringArray& getChoices() const noexcept { return choices; }

    int getNumSteps() const override { return choices.size(); }
    bool isDiscrete() const override { return true; }
    juce::String getText (float position, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

private:
    const juce::StringArray choices;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TdDawParameterChoice)
};
