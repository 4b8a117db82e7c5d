#include "graph/LpfPartGraphNode.h"

#include "graph/SectionBits.h"
#include "params/SolvaneParamsManager.h"

#include <cmath>

namespace
{
constexpr int sharedIds[] { ParamData::selectedChannel, ParamData::mouseOverEditor, ParamData::mouseOverFilter,
                            ParamData::mouseDragFilter };
} // namespace

LpfPartGraphNode::LpfPartGraphNode (SolvaneParamsManager& m, int ch, juce::Colour c, HandleFactory factory)
    : DigitalPartGraphNode (ch == 0 ? ParamData::lpfL : ParamData::lpfR, c, std::move (factory)),
      manager (m),
      channel (ch),
      bypassId (ch == 0 ? 11 : 12),
      frequencyId (ch == 0 ? 13 : 14),
      engageId (ch == 0 ? ParamData::engageLParamId : ParamData::engageRParamId),
      frequencyRange (SolvaneParamsManager::getRangeForParam (frequencyId))
{
    coefficients = makeLowPassCoefficients (lpfPosition (step));
    defineHandle();
}

LpfPartGraphNode::~LpfPartGraphNode()
{
    updateListenersImplementation (false);
}

//==============================================================================
void LpfPartGraphNode::applyFilterToGraphData()
{
    const auto n = (int) curve.size();
    std::fill (curve.begin(), curve.end(), 1.0f);

    if (gridUsable)
    {
        const auto c = coefficients;
        auto* v = curve.data();
        const auto* w = omega.data();
        for (int i = 0; i < n; ++i)
            v[i] *= lowPassMagnitude (c, w[i]);
    }

    convertCurveToDecibels (curve.data(), n);
}

void LpfPartGraphNode::recalculateNodeHandle()
{
    placeHandleAt (frequency, 0.0f);
}

//==============================================================================
void LpfPartGraphNode::recallAllParams()
{
    channelEngaged = SectionBits::isOn (manager.getParamValue (engageId));
    bypassed = SectionBits::isOn (manager.getParamValue (bypassId));

    const auto hertz = manager.getParamValue (frequencyId);
    if (std::isfinite (hertz))
    {
        frequency = hertz;
        step = lpfStepForFrequency (hertz);
    }

    coefficients = makeLowPassCoefficients (lpfPosition (step));
    updateEngaged();
    recalculatePath();

    if (handle != nullptr)
        handle->recallPositionForAllParams (frequency, 0.0f, 0.0f);
}

void LpfPartGraphNode::paramValueChanged (int id, float value)
{
    if (id == engageId)
    {
        channelEngaged = SectionBits::isOn (value);
        updateEngaged();
        return;
    }

    if (id == bypassId)
    {
        if (selectedChannel != channel)
            return;
        const auto b = SectionBits::isOn (value);
        if (b == bypassed)
            return;
        bypassed = b;
        updateEngaged();
        return;
    }

    if (id == frequencyId)
    {
        if (! std::isfinite (value))
            return;
        const auto newStep = lpfStepForFrequency (value);
        if (newStep == step)
            return;
        step = newStep;
        frequency = (float) ParamData::lpf_kHzArray[(size_t) step] * 1000.0f;
        coefficients = makeLowPassCoefficients (lpfPosition (step));
        recalculatePath();
        if (handle != nullptr)
            handle->setHandleFreq (value);
    }
}

void LpfPartGraphNode::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (applySharedNonAutomatable (id, value) || id != ParamData::handleXyqDrag)
        return;

    const auto* record = value.getArray();
    if (record == nullptr || record->size() != 2 || SectionBits::toInt ((*record)[0], 0) != (int) section)
        return;

    const auto f = (float) (double) (*record)[1];
    if (! std::isfinite (f))
        return;

    // The one step lookup decides the step; the node writes that step's frequency, so what is
    // drawn during the drag is what is stored (the manager's own snap may settle a tie the
    // other way). The handle follows the unsnapped frequency.
    const auto newStep = lpfStepForFrequency (f);
    if (newStep == step)
        return;

    frequency = f;
    step = newStep;
    coefficients = makeLowPassCoefficients (lpfPosition (step));
    manager.setParamValue (this, frequencyId, (float) ParamData::lpf_kHzArray[(size_t) step] * 1000.0f);
    if (handle != nullptr)
        handle->setHandleFreq (f);
    recalculatePath();
}

//==============================================================================
void LpfPartGraphNode::updateListenersImplementation (bool attach)
{
    const auto shown = manager.getNumNonAutomatableParams() >= 2
                         ? SectionBits::toInt (manager.getNonAutomatableParamValue (ParamData::selectedChannel), -1)
                         : -1;

    if (attach && shown == channel)
    {
        for (auto id : { engageId, bypassId, frequencyId })
            manager.addParamListener (this, id, TdParamsManager::callBackNow);
        manager.addNonAutomatableParamListener (this, ParamData::handleXyqDrag, TdParamsManager::registerOnly);
        for (auto id : sharedIds)
            manager.addNonAutomatableParamListener (this, id, TdParamsManager::callBackNow);
        if (handle != nullptr)
            handle->updateListeners (true);
        return;
    }

    for (auto id : { engageId, bypassId, frequencyId })
        manager.removeParamListener (this, id);
    manager.removeNonAutomatableParamListener (this, ParamData::handleXyqDrag);
    for (auto id : sharedIds)
        manager.removeNonAutomatableParamListener (this, id);
    if (handle != nullptr)
        handle->updateListeners (false);
}
