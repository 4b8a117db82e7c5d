#include "EngageParameterLinker.h"

#include "ParamData.h"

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

    if (mirrorsValuesFrom (source))
        mirrorValue (id, value);
}

void EngageParameterLinker::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id == ParamData::linkedEngage)
        setLinked (isStereoMode (manager.getParamValue (ParamData::eqModeParamId)) || (bool) value);
}
