#pragma once

#include "StereoParameterLinker.h"

/** Links the two ENGAGE switches in stereo mode and, outside it, while "LINKED ENGAGE" is on. Changes made on the
    unit are mirrored too; only host automation is not. Message thread only. */
class EngageParameterLinker : public StereoParameterLinker,
                              public TdParamsManager::NonAutomatableParamListener
{
public:
    EngageParameterLinker (TdParamsManager& manager, int leftId, int rightId);
    ~EngageParameterLinker() override;

    void paramValueChanged (AutomatableParamListener* source, int id, float value) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;
    using StereoParameterLinker::paramValueChanged;

protected:
    bool mirrorsValuesFrom (AutomatableParamListener* source) const override;
};
