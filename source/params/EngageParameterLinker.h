#pragma once

#include "StereoParameterLinker.h"

#include <vector>

/** Links the two ENGAGE switches in stereo mode and, outside it, while "LINKED ENGAGE" is on. Changes made on the
    unit are mirrored too; only host automation is not. A report of the unit that moves both switches stands as the
    unit sent it. Message thread only. */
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

private:
    /** Mirrors a switch the unit moved, unless the mirror of the unit's other switch is still on its way to it. */
    void mirrorTheUnitsValue (int id, float value);

    // the sequence numbers of the mirrors of the unit's switches on their way to the left (right) switch
    std::vector<std::uint64_t> unitMirrorsOnTheirWay[2];
};
