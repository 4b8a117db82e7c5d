#include "graph/ParametricPartGraphNode.h"

#include "graph/SectionBits.h"
#include "params/SolvaneParamsManager.h"

#include <array>
#include <cmath>

namespace
{
// A band outside 0..3 has ids outside the table, which the manager ignores.
constexpr int noId = ParamData::numAutomatableParams;

bool validBand (int band) noexcept
{
    return band >= ParamData::eq1 && band <= ParamData::eq4;
}

/** One of a band's controls (ParamIds::eqGain, ...) on one channel; noId for a band outside 0..3. */
int bandId (int band, int channel, int (*control) (int band, int channel)) noexcept
{
    return validBand (band) ? control (band, channel) : noId;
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
    : DigitalPartGraphNode (m, ch, bandId (b, ch, ParamIds::eqBypass), 4, sectionFor (b, ch), c, std::move (factory)),
      band (b),
      gainId (bandId (b, ch, ParamIds::eqGain)),
      frequencyId (bandId (b, ch, ParamIds::eqFrequency)),
      bandwidthId (bandId (b, ch, ParamIds::eqBandwidth)),
      shelfId (ParamIds::eqShelfEnable (b, ch)),
      autoQId (ParamIds::eqAutoQ (b, ch))
{
    if (validBand (band) && shelfId >= 0)
        listenTo ({ engageId, bypassId, frequencyId, gainId, bandwidthId, shelfId });
    else if (validBand (band))
        listenTo ({ engageId, bypassId, frequencyId, gainId, bandwidthId });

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
void ParametricPartGraphNode::multiplyResponse (float* v, const float* w, int n) const
{
    if (! (frequency > 0.0f && std::isfinite (frequency)))
        return;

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

void ParametricPartGraphNode::recalculateNodeHandle()
{
    placeHandleAt (frequency, gain);
}

//==============================================================================
void ParametricPartGraphNode::recallAllParams()
{
    recallEngageAndBypass();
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

void ParametricPartGraphNode::sectionParamChanged (int id, float value)
{
    if (id == frequencyId)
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

void ParametricPartGraphNode::applyDragRecord (const juce::Array<juce::var>& record)
{
    const auto f = (float) (double) record[1];
    const auto g = (float) (double) record[2];
    const auto q = (float) (double) record[3];
    if (! (f > 0.0f && std::isfinite (f) && std::isfinite (g) && std::isfinite (q)))
        return;

    // The record carries the values the handle or a value box shows, which it does not change: each is written only
    // when it changes the model's, decided before any is written. The first write may land what was started before
    // it (a snapshot's recall), and with auto-Q on the gain's write sets the bandwidth by its rule: a value only
    // carried as it stood would then go back over what landed.
    const auto writesGain = manager.wouldChange (gainId, g);
    const auto writesBandwidth = manager.wouldChange (bandwidthId, q);
    const auto writesFrequency = manager.wouldChange (frequencyId, f);
    const auto held = [this]
    {
        return std::array<float, 3> { manager.getParamValue (frequencyId), manager.getParamValue (gainId),
                                      manager.getParamValue (bandwidthId) };
    };
    const auto before = held();

    {
        const ParameterBurst burst (*this);
        if (writesGain)
            manager.setParamValue (this, gainId, g);
        if (writesBandwidth)
            manager.setParamValue (this, bandwidthId, q);
        if (writesFrequency)
            manager.setParamValue (this, frequencyId, f);
    }

    // The record is drawn as it came, but for a value it did not write that something landed on meanwhile: that one
    // has been heard as the model holds it.
    const auto after = held();
    if (writesFrequency || after[0] == before[0])
        frequency = f;
    if (writesGain || after[1] == before[1])
        gain = g;
    if (writesBandwidth || after[2] == before[2])
        bandwidth = q;
    rebuildSets();

    if (handle != nullptr)
    {
        handle->setHandleGain (gain);
        handle->setHandleFreq (frequency);
        handle->setHandleCurv (bandwidth);
    }

    recalculatePath();
}
