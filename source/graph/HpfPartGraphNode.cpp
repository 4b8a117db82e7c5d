#include "graph/HpfPartGraphNode.h"

#include "graph/SectionBits.h"
#include "params/SolvaneParamsManager.h"

#include <cmath>

namespace
{
constexpr int sharedIds[] { ParamData::selectedChannel, ParamData::mouseOverEditor, ParamData::mouseOverFilter,
                            ParamData::mouseDragFilter };
} // namespace

HpfPartGraphNode::HpfPartGraphNode (SolvaneParamsManager& m, int ch, juce::Colour c, HandleFactory factory)
    : DigitalPartGraphNode (ch == 0 ? ParamData::hpfL : ParamData::hpfR, c, std::move (factory)),
      manager (m),
      channel (ch),
      bypassId (ch == 0 ? 5 : 6),
      frequencyId (ch == 0 ? 7 : 8),
      resonanceId (ch == 0 ? 9 : 10),
      resonantEnableId (ch == 0 ? 67 : 68),
      slopeId (ch == 0 ? 65 : 66),
      engageId (ch == 0 ? ParamData::engageLParamId : ParamData::engageRParamId),
      frequencyRange (SolvaneParamsManager::getRangeForParam (frequencyId))
{
    updateCoefficients();
    defineHandle();
}

HpfPartGraphNode::~HpfPartGraphNode()
{
    updateListenersImplementation (false);
}

void HpfPartGraphNode::updateCoefficients()
{
    span = hpfSpan (step);
    coefficients = makeHighPassCoefficients (span, resonanceTerm, resonant);
}

bool HpfPartGraphNode::takeFrequency (float hertz)
{
    if (! std::isfinite (hertz))
        return false;

    // The one step lookup (nearest entry, ties upward) decides both what is drawn and what is
    // written, so the two always agree.
    const auto newStep = hpfStepForFrequency (hertz);
    if (newStep == step)
        return false;

    step = newStep;
    frequency = (float) ParamData::hpf_HzArray[(size_t) step];
    resonanceTerm = invertedResonance + hpfResonanceBoost (step);
    updateCoefficients();
    return true;
}

//==============================================================================
void HpfPartGraphNode::applyFilterToGraphData()
{
    const auto n = (int) curve.size();
    std::fill (curve.begin(), curve.end(), 1.0f);

    if (gridUsable)
    {
        const auto c = coefficients;
        auto* v = curve.data();
        const auto* w = omega.data();

        if (steep)
            for (int i = 0; i < n; ++i)
            {
                const auto m = highPassMagnitude (c, w[i]);
                v[i] *= m * m;
            }
        else
            for (int i = 0; i < n; ++i)
                v[i] *= highPassMagnitude (c, w[i]);
    }

    convertCurveToDecibels (curve.data(), n);
}

void HpfPartGraphNode::recalculateNodeHandle()
{
    placeHandleAt (frequency, 0.0f);
}

//==============================================================================
void HpfPartGraphNode::recallAllParams()
{
    channelEngaged = SectionBits::isOn (manager.getParamValue (engageId));
    bypassed = SectionBits::isOn (manager.getParamValue (bypassId));

    const auto hertz = manager.getParamValue (frequencyId);
    const auto resonance = manager.getParamValue (resonanceId);
    invertedResonance = std::isfinite (resonance) ? 100.0f - std::nearbyint (resonance) : 100.0f;
    resonant = SectionBits::isOn (manager.getParamValue (resonantEnableId));
    steep = SectionBits::isOn (manager.getParamValue (slopeId));

    if (std::isfinite (hertz))
    {
        step = hpfStepForFrequency (hertz);
        frequency = hertz;
    }

    resonanceTerm = invertedResonance + hpfResonanceBoost (step);
    updateCoefficients();
    updateEngaged();
    recalculatePath();

    if (handle != nullptr)
        handle->recallPositionForAllParams (frequency, 0.0f, resonanceTerm);
}

void HpfPartGraphNode::paramValueChanged (int id, float value)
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
        if (takeFrequency (value))
        {
            recalculatePath();
            if (handle != nullptr)
                handle->setHandleFreq (frequency);
        }
        return;
    }

    if (id == resonanceId)
    {
        if (! std::isfinite (value))
            return;
        invertedResonance = 100.0f - std::nearbyint (value);
        const auto t = invertedResonance + hpfResonanceBoost (step);
        if (t == resonanceTerm)
            return;
        resonanceTerm = t;
        updateCoefficients();
        recalculatePath();
        return;
    }

    if (id == slopeId)
    {
        // The handle is not told: its curvature value is the resonant switch, not the slope.
        const auto s = SectionBits::isOn (value);
        if (s == steep)
            return;
        steep = s;
        recalculatePath();
        return;
    }

    if (id == resonantEnableId)
    {
        resonant = SectionBits::isOn (value);
        updateCoefficients();
        recalculatePath();
        if (handle != nullptr)
            handle->setHandleCurv (value);
    }
}

void HpfPartGraphNode::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (applySharedNonAutomatable (id, value) || id != ParamData::handleXyqDrag)
        return;

    const auto* record = value.getArray();
    if (record == nullptr || record->size() != 3 || SectionBits::toInt ((*record)[0], 0) != (int) section)
        return;

    if (! takeFrequency ((float) (double) (*record)[1]))
        return;

    manager.setParamValue (this, frequencyId, frequency);
    recalculatePath();
    if (handle != nullptr)
        handle->setHandleFreq (frequency);
}

//==============================================================================
void HpfPartGraphNode::updateListenersImplementation (bool attach)
{
    const auto shown = manager.getNumNonAutomatableParams() >= 2
                         ? SectionBits::toInt (manager.getNonAutomatableParamValue (ParamData::selectedChannel), -1)
                         : -1;

    if (attach && shown == channel)
    {
        manager.addParamListener (this, engageId, TdParamsManager::callBackNow);
        for (auto id : { bypassId, frequencyId, resonanceId, resonantEnableId, slopeId })
            manager.addParamListener (this, id, TdParamsManager::callBackNow);
        manager.addNonAutomatableParamListener (this, ParamData::handleXyqDrag, TdParamsManager::registerOnly);
        for (auto id : sharedIds)
            manager.addNonAutomatableParamListener (this, id, TdParamsManager::callBackNow);
        if (handle != nullptr)
            handle->updateListeners (true);
        return;
    }

    for (auto id : { engageId, bypassId, frequencyId, resonanceId, resonantEnableId, slopeId })
        manager.removeParamListener (this, id);
    manager.removeNonAutomatableParamListener (this, ParamData::handleXyqDrag);
    for (auto id : sharedIds)
        manager.removeNonAutomatableParamListener (this, id);
    if (handle != nullptr)
        handle->updateListeners (false);
}
