#include "graph/ParametricPartGraphNode.h"

#include "graph/SectionBits.h"
#include "params/SolvaneParamsManager.h"

#include <cmath>

namespace
{
constexpr int sharedIds[] { ParamData::selectedChannel, ParamData::mouseOverEditor, ParamData::mouseOverFilter,
                            ParamData::mouseDragFilter };
constexpr int noId = 86;

bool validBand (int band) noexcept
{
    return band >= 0 && band <= 3;
}

/** The band's left-channel id: bypass 15 + 8 band, frequency +2, gain +4, bandwidth +6. */
int bandId (int band, int channel, int offset) noexcept
{
    return validBand (band) ? 15 + 8 * band + offset + (channel == 0 ? 0 : 1) : noId;
}

int shelfIdFor (int band, int channel) noexcept
{
    if (band == 0)
        return channel == 0 ? 72 : 73;
    if (band == 3)
        return channel == 0 ? 83 : 84;
    return -1;
}

int autoQIdFor (int band, int channel) noexcept
{
    constexpr int left[] { 70, 75, 78, 81 };
    return validBand (band) ? left[band] + (channel == 0 ? 0 : 1) : -1;
}

/** Unchanged, with NaN never equal. */
bool same (float a, float b) noexcept
{
    return a == b;
}
} // namespace

ParamData::FilterHandleId ParametricPartGraphNode::sectionFor (int band, int channel) noexcept
{
    if (! validBand (band))
        return ParamData::noFilter;
    return (ParamData::FilterHandleId) ((int) ParamData::eq1L << band << (channel == 0 ? 0 : 10));
}

ParametricPartGraphNode::ParametricPartGraphNode (SolvaneParamsManager& m, int ch, juce::Colour c,
                                                  ParamData::ParametricEqNo b, HandleFactory factory)
    : DigitalPartGraphNode (sectionFor (b, ch), c, std::move (factory)),
      manager (m),
      band (b),
      channel (ch),
      bypassId (bandId (b, ch, 0)),
      gainId (bandId (b, ch, 4)),
      frequencyId (bandId (b, ch, 2)),
      bandwidthId (bandId (b, ch, 6)),
      shelfId (shelfIdFor (b, ch)),
      autoQId (autoQIdFor (b, ch)),
      engageId (ch == 0 ? ParamData::engageLParamId : ParamData::engageRParamId)
{
    rebuildSets();
    defineHandle();
}

ParametricPartGraphNode::~ParametricPartGraphNode()
{
    updateListenersImplementation (false);
}

void ParametricPartGraphNode::rebuildSets()
{
    setParametricValues (bell, frequency, gain, bandwidth);
    if (band == 0)
        setLoShelfValues (lowShelf, frequency, gain);
    else if (band == 3)
        setHiShelfValues (highShelf, frequency, gain);
}

//==============================================================================
void ParametricPartGraphNode::applyFilterToGraphData()
{
    const auto n = (int) curve.size();
    std::fill (curve.begin(), curve.end(), 1.0f);

    if (gridUsable && frequency > 0.0f && std::isfinite (frequency))
    {
        auto* v = curve.data();
        const auto* w = omega.data();

        if (shelfOn && band == 0)
        {
            const auto s = lowShelf;
            for (int i = 0; i < n; ++i)
                v[i] *= lowShelfMagnitude (s, w[i]);
        }
        else if (shelfOn && band == 3)
        {
            const auto s = highShelf;
            for (int i = 0; i < n; ++i)
                v[i] *= highShelfMagnitude (s, w[i]);
        }
        else
        {
            const auto s = bell;
            for (int i = 0; i < n; ++i)
                v[i] *= bellMagnitude (s, w[i]);
        }
    }

    convertCurveToDecibels (curve.data(), n);
}

void ParametricPartGraphNode::recalculateNodeHandle()
{
    placeHandleAt (frequency, gain);
}

//==============================================================================
void ParametricPartGraphNode::recallAllParams()
{
    channelEngaged = SectionBits::isOn (manager.getParamValue (engageId));
    bypassed = SectionBits::isOn (manager.getParamValue (bypassId));
    frequency = manager.getParamValue (frequencyId);
    gain = manager.getParamValue (gainId);
    bandwidth = manager.getParamValue (bandwidthId);
    if (shelfId >= 0)
        shelfOn = SectionBits::isOn (manager.getParamValue (shelfId));

    // The shelf sets too: a band recalled while hidden would otherwise keep a stale shelf.
    rebuildSets();
    updateEngaged();
    recalculatePath();

    if (handle != nullptr)
        handle->recallPositionForAllParams (frequency, gain, bandwidth);
}

void ParametricPartGraphNode::paramValueChanged (int id, float value)
{
    if (! validBand (band))
        return;

    if (id == engageId)
    {
        channelEngaged = SectionBits::isOn (value);
        updateEngaged();
    }
    else if (id == bypassId)
    {
        if (selectedChannel != channel)
            return;
        const auto b = SectionBits::isOn (value);
        if (b == bypassed)
            return;
        bypassed = b;
        updateEngaged();
    }
    else if (id == frequencyId)
    {
        if (same (value, frequency))
            return;
        frequency = value;
        rebuildSets();
        recalculatePath();
        if (handle != nullptr)
            handle->setHandleFreq (frequency);
    }
    else if (id == gainId)
    {
        if (same (value, gain))
            return;
        gain = value;
        rebuildSets();
        recalculatePath();
        if (handle != nullptr)
            handle->setHandleGain (gain);
    }
    else if (id == bandwidthId)
    {
        if (same (value, bandwidth))
            return;
        bandwidth = value;
        setParametricValues (bell, frequency, gain, bandwidth);
        recalculatePath();
        if (handle != nullptr)
            handle->setHandleCurv (bandwidth);
    }
    else if (id == shelfId && shelfId >= 0)
    {
        const auto on = SectionBits::isOn (value);
        if (on == shelfOn)
            return;
        shelfOn = on;
        recalculatePath();
    }
}

void ParametricPartGraphNode::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (applySharedNonAutomatable (id, value) || id != ParamData::handleXyqDrag)
        return;

    const auto* record = value.getArray();
    if (record == nullptr || record->size() != 4 || SectionBits::toInt ((*record)[0], 0) != (int) section)
        return;

    const auto f = (float) (double) (*record)[1];
    const auto g = (float) (double) (*record)[2];
    const auto q = (float) (double) (*record)[3];
    if (! (f > 0.0f && std::isfinite (f) && std::isfinite (g) && std::isfinite (q)))
        return;

    frequency = f;
    gain = g;
    bandwidth = q;
    rebuildSets();

    {
        const ParameterBurst burst (*this);
        manager.setParamValue (this, gainId, gain);
        manager.setParamValue (this, bandwidthId, bandwidth);
        manager.setParamValue (this, frequencyId, frequency);
    }

    if (handle != nullptr)
    {
        handle->setHandleGain (gain);
        handle->setHandleFreq (frequency);
        handle->setHandleCurv (bandwidth);
    }

    recalculatePath();
}

//==============================================================================
void ParametricPartGraphNode::updateListenersImplementation (bool attach)
{
    const auto shown = manager.getNumNonAutomatableParams() >= 2
                         ? SectionBits::toInt (manager.getNonAutomatableParamValue (ParamData::selectedChannel), -1)
                         : -1;
    const bool hearsParams = validBand (band);

    if (attach && shown == channel)
    {
        if (hearsParams)
        {
            for (auto pid : { engageId, bypassId, frequencyId, gainId, bandwidthId })
                manager.addParamListener (this, pid, TdParamsManager::callBackNow);
            if (shelfId >= 0)
                manager.addParamListener (this, shelfId, TdParamsManager::callBackNow);
        }
        for (auto nid : sharedIds)
            manager.addNonAutomatableParamListener (this, nid, TdParamsManager::callBackNow);
        manager.addNonAutomatableParamListener (this, ParamData::handleXyqDrag, TdParamsManager::registerOnly);
        if (handle != nullptr)
            handle->updateListeners (true);
        return;
    }

    if (hearsParams)
    {
        for (auto pid : { engageId, bypassId, frequencyId, gainId, bandwidthId })
            manager.removeParamListener (this, pid);
        if (shelfId >= 0)
            manager.removeParamListener (this, shelfId);
    }
    for (auto nid : sharedIds)
        manager.removeNonAutomatableParamListener (this, nid);
    manager.removeNonAutomatableParamListener (this, ParamData::handleXyqDrag);
    if (handle != nullptr)
        handle->updateListeners (false);
}
