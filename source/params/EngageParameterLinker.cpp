#include "EngageParameterLinker.h"

#include "ParamData.h"

#include <algorithm>

EngageParameterLinker::EngageParameterLinker (TdParamsManager& m, int left, int right)
    : StereoParameterLinker (m, left, right)
{
    manager.addNonAutomatableParamListener (this, ParamData::linkedEngage, TdParamsManager::callBackNow);
}

EngageParameterLinker::~EngageParameterLinker()
{
    manager.removeNonAutomatableParamListener (this, ParamData::linkedEngage);
}

bool EngageParameterLinker::mirrorsValuesFrom (AutomatableParamListener* source) const
{
    return source == nullptr || (source != this && source->getSourceKind() != SourceKind::host);
}

void EngageParameterLinker::paramValueChanged (AutomatableParamListener* source, int id, float value)
{
    if (id == ParamData::eqModeParamId)
    {
        setLinked (isStereoMode (value) || (bool) manager.getNonAutomatableParamValue (ParamData::linkedEngage));
        return;
    }

    if (! mirrorsValuesFrom (source))
        return;

    if (source != nullptr && source->getSourceKind() == SourceKind::hardware)
        mirrorTheUnitsValue (id, value);
    else
        mirrorValue (id, value);
}

void EngageParameterLinker::mirrorTheUnitsValue (int id, float value)
{
    if (id != leftId && id != rightId)
        return;

    for (auto& sequences : unitMirrorsOnTheirWay)
        sequences.erase (std::remove_if (sequences.begin(), sequences.end(),
                                         [this] (std::uint64_t s) { return ! isOnItsWay (s); }),
                         sequences.end());

    const auto side = id == leftId ? 0 : 1;
    auto& ontoThisSwitch = unitMirrorsOnTheirWay[side];

    // The values of one report are applied one after the other, before any mirror lands: a mirror of the unit's
    // other switch still on its way here means the report moved both. Each mirror would land over the other
    // switch, swap the pair, and the swap would go back over the unit's memory. What the report brings stands.
    if (! ontoThisSwitch.empty())
    {
        for (auto sequence : ontoThisSwitch)
            withdraw (sequence);

        ontoThisSwitch.clear();
        return;
    }

    if (const auto sequence = mirrorValue (id, value))
        unitMirrorsOnTheirWay[1 - side].push_back (*sequence);
}

void EngageParameterLinker::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id == ParamData::linkedEngage)
        setLinked (isStereoMode (manager.getParamValue (ParamData::eqModeParamId)) || (bool) value);
}
