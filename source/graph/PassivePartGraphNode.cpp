/*
 * Draws one passive control group's curve from a private passive-network model in which only that
 * group's knob, frequency and, for the high boost, bandwidth are set. Parameter callbacks clamp or
 * filter the incoming value, push it into the model through applyKnob, applyFrequency or
 * applyBandwidth, rebuild the path and move the handle. Drag records are written back to the
 * manager with this node as the source, and are then drawn from what was written. Listeners are
 * attached only while the node's channel is the shown one. Detaching them happens before the model
 * is cleared on destruction.
 */
#include "graph/PassivePartGraphNode.h"

#include "graph/SectionBits.h"
#include "lookandfeel/ShownChannel.h"
#include "lookandfeel/Sve_GUI.h"
#include "params/SolvaneParamsManager.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
// Non-automatable ids this node listens to on every attach; applySharedNonAutomatable gets the
// first look at each one.
constexpr int sharedIds[] { ParamData::selectedChannel, ParamData::mouseOverEditor, ParamData::mouseOverFilter,
                            ParamData::mouseDragFilter };

using Group = PassivePartGraphNode::Group;

ParamData::FilterHandleId sectionOf (Group g, int channel) noexcept
{
    const int left[] { ParamData::loBoostL, ParamData::loCutL, ParamData::hiBoostL, ParamData::hiCutL };
    // The left-channel bit for channel 0; for any other channel the same bit is shifted up by 10.
    return (ParamData::FilterHandleId) (left[(int) g] << (channel == 0 ? 0 : 10));
}

int knobIdOf (Group g, int channel) noexcept
{
    const int left[] { ParamIds::pulLoBoostL, ParamIds::pulLoCutL, ParamIds::pulHiBoostL, ParamIds::pulHiCutL };
    return ParamIds::onChannel (left[(int) g], channel);
}

int frequencyIdOf (Group g, int channel) noexcept
{
    // The low boost and the low cut read the same frequency parameter, so they always move
    // together.
    const int left[] { ParamIds::pulLoFrequencyL, ParamIds::pulLoFrequencyL, ParamIds::pulHiBoostFrequencyL,
                       ParamIds::pulHiCutFrequencyL };
    return ParamIds::onChannel (left[(int) g], channel);
}

int partnerOf (Group g, int channel) noexcept
{
    // Only the two low groups have a partner, the one they share a frequency with; 0 means none,
    // which the drag handler treats as "no partner".
    if (g == Group::loBoost)
        return sectionOf (Group::loCut, channel);
    if (g == Group::loCut)
        return sectionOf (Group::loBoost, channel);
    return 0;
}

float knobValue (float value) noexcept
{
    // Holds a knob or bandwidth value to 0..10, so a drag that overshoots to 11.3 reaches the
    // model as 10. Callers reject non-finite values first.
    return std::clamp (value, 0.0f, 10.0f);
}

/** Where the line through a and b meets the vertical at x (a's y when the segment is vertical). */
float yOnLineAt (juce::Point<float> a, juce::Point<float> b, float x) noexcept
{
    if (b.x == a.x)
        return a.y;
    // Example: a = (3, 40), b = (4, 50), x = 3.5 gives 45. With x = 5 the segment is extended past
    // b and gives 60.
    return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}
} // namespace

// bandwidthId is -1 for every group but the high boost, and that -1 is what the later code tests
// to skip bandwidth work.
PassivePartGraphNode::PassivePartGraphNode (SolvaneParamsManager& m, int ch, Group g, HandleFactory factory)
    : SVE_GraphPartNode (sectionOf (g, ch), Sve_GUI::filterPasColour, std::move (factory)),
      manager (m),
      channel (ch),
      group (g),
      engageId (ch == 0 ? ParamData::engageLParamId : ParamData::engageRParamId),
      bypassId (ParamIds::onChannel (ParamIds::pulBypassL, ch)),
      knobId (knobIdOf (g, ch)),
      frequencyId (frequencyIdOf (g, ch)),
      bandwidthId (g == Group::hiBoost ? ParamIds::onChannel (ParamIds::pulHiBoostBandwidthL, ch) : -1),
      partnerBit (partnerOf (g, ch)),
      frequencyRange (SolvaneParamsManager::getRangeForParam (frequencyId)),
      knobRange (SolvaneParamsManager::getRangeForParam (knobId))
{
    updateGraphAlphaColour();
}

PassivePartGraphNode::~PassivePartGraphNode()
{
    // Listeners are removed before the model is cleared, so no callback can reach a model that has
    // just been emptied.
    updateListenersImplementation (false);
    freePultec (knobs.model);
}

void PassivePartGraphNode::setGraphSize (int w, int h, bool recursive)
{
    // A new size needs a new column grid first; recallAllParams then reloads every value and
    // rebuilds the path at that size.
    SVE_GraphPartNode::setGraphSize (w, h, recursive);
    rebuildColumnGrid();
    recallAllParams();
}

void PassivePartGraphNode::setChartFrequencyRange_Impl (juce::Range<float> range, bool recursive)
{
    SVE_GraphPartNode::setChartFrequencyRange_Impl (range, recursive);

    // An empty curve means no size has been set yet, so there is no grid to rebuild; setGraphSize
    // will do it later.
    if (! curve.empty())
    {
        rebuildColumnGrid();
        recalculatePath();
    }
}

//==============================================================================
void PassivePartGraphNode::applyKnob (float value)
{
    // Only this node's own group is set, which is why its curve shows that group alone.
    switch (group)
    {
        case Group::loBoost: knobs.setLoBoostGain (value); break;
        case Group::loCut: knobs.setLoCutGain (value); break;
        case Group::hiBoost: knobs.setHiBoostGain (value); break;
        case Group::hiCut: knobs.setHiCutGain (value); break;
    }
}

void PassivePartGraphNode::applyFrequency (float hertz)
{
    // A frequency the model cannot take (0 or below, not finite) leaves the last one in place.
    if (! (hertz > 0.0f && std::isfinite (hertz)))
        return;

    switch (group)
    {
        case Group::loBoost:
        case Group::loCut: knobs.setLoFreq (hertz); break;
        case Group::hiBoost: knobs.setHiBoostFreq (hertz); break;
        case Group::hiCut: knobs.setHiCutFreq (hertz); break;
    }
}

void PassivePartGraphNode::applyBandwidth (float value)
{
    // Only the high-boost node calls this, because bandwidthId is set only for that group.
    if (std::isfinite (value))
        knobs.setHiBoostBandwidth (value);
}

float PassivePartGraphNode::groupFrequency() const noexcept
{
    switch (group)
    {
        case Group::loBoost:
        case Group::loCut: return knobs.loFreq;
        case Group::hiBoost: return knobs.hiBoostFreq;
        case Group::hiCut: return knobs.hiCutFreq;
    }
    // Reached only for a Group value outside the four listed.
    return knobs.loFreq;
}

//==============================================================================
void PassivePartGraphNode::applyFilterToGraphData()
{
    const auto n = (int) curve.size();
    // The model multiplies into the curve, so it has to start at unity. Without a usable grid it
    // stays all ones before the conversion.
    std::fill (curve.begin(), curve.end(), 1.0f);

    if (gridUsable)
        applyPultecToGraphData (grid, knobs.model);

    convertCurveToDecibels (curve.data(), n);
}

juce::Point<float> PassivePartGraphNode::getPointOnCurveForFreq (float const& hertz) const
{
    // Both the pixel array and the width bound the usable columns.
    const auto n = std::min ((int) pixelY.size(), width);
    if (n <= 0)
        return {};

    const auto x = columnForFrequency (hertz);
    if (n == 1)
        return { x, pixelY[0] };

    // The clamp keeps a whole segment i..i+1 inside the array. Example: with n = 10, x = 4.6 uses
    // columns 4 and 5, while x = 12 or x = -3 extends the segment 8..9 or 0..1.
    const auto i = std::clamp ((int) std::floor (x), 0, n - 2);
    const juce::Point<float> a { (float) i, pixelY[(size_t) i] };
    const juce::Point<float> b { (float) (i + 1), pixelY[(size_t) i + 1] };
    return { x, yOnLineAt (a, b, x) };
}

void PassivePartGraphNode::recalculateNodeHandle()
{
    // pixelY holds the new curve in pixels when this runs.
    handlePosition = getPointOnCurveForFreq (groupFrequency());
}

//==============================================================================
void PassivePartGraphNode::recallAllParams()
{
    // Engage and bypass are both read before updateEngaged, so it decides from a consistent pair.
    channelEngaged = SectionBits::isOn (manager.getParamValue (engageId));
    bypassed = SectionBits::isOn (manager.getParamValue (bypassId));
    updateEngaged();

    // Stored as the manager holds them. Unlike paramValueChanged, no clamping or snapping is
    // applied here.
    lastKnob = manager.getParamValue (knobId);
    lastFrequency = manager.getParamValue (frequencyId);
    applyKnob (lastKnob);
    if (bandwidthId >= 0)
    {
        lastBandwidth = manager.getParamValue (bandwidthId);
        applyBandwidth (lastBandwidth);
    }
    // The frequency goes in after the knob and the bandwidth. The path is rebuilt once, after all
    // three.
    applyFrequency (lastFrequency);
    recalculatePath();

    // Groups without a bandwidth pass 0 for it.
    if (handle != nullptr)
        handle->recallPositionForAllParams (lastFrequency, lastKnob, bandwidthId >= 0 ? lastBandwidth : 0.0f);
}

void PassivePartGraphNode::paramValueChanged (int id, float value)
{
    // Engage is handled before the selected-channel test. Every other id is ignored unless
    // selectedChannel equals this node's channel.
    if (id == engageId)
    {
        channelEngaged = SectionBits::isOn (value);
        updateEngaged();
        return;
    }

    if (selectedChannel != channel)
        return;

    if (id == bypassId)
    {
        const auto b = SectionBits::isOn (value);
        // An unchanged bypass state skips updateEngaged.
        if (b == bypassed)
            return;
        bypassed = b;
        updateEngaged();
    }
    else if (id == knobId)
    {
        if (! std::isfinite (value))
            return;
        // Only the low-boost knob is snapped to its range's legal values before the clamp.
        // Comparing after the clamp drops repeats: 11 and then 12 both become 10, so the second
        // one does nothing.
        const auto k = group == Group::loBoost ? knobValue ((float) knobRange.snapToLegalValue (value)) : knobValue (value);
        if (k == lastKnob)
            return;
        lastKnob = k;
        applyKnob (k);
        recalculatePath();
        if (handle != nullptr)
            handle->setHandleGain (k);
    }
    else if (id == bandwidthId && bandwidthId >= 0)
    {
        if (! std::isfinite (value))
            return;
        const auto bw = knobValue (value);
        if (bw == lastBandwidth)
            return;
        lastBandwidth = bw;
        applyBandwidth (bw);
        recalculatePath();
        if (handle != nullptr)
            handle->setHandleCurv (bw);
    }
    else if (id == frequencyId)
    {
        // Repeats, non-positive and non-finite frequencies are dropped before anything is stored,
        // so lastFrequency never holds such a value from here.
        if (value == lastFrequency || ! (value > 0.0f && std::isfinite (value)))
            return;
        lastFrequency = value;
        applyFrequency (value);
        recalculatePath();
        if (handle != nullptr)
            handle->setHandleFreq (value);
    }
}

void PassivePartGraphNode::nonAutomatableParamValueChanged (int id, juce::var value)
{
    // Nothing more happens once applySharedNonAutomatable returns true, or when the id is not the
    // drag record.
    if (applySharedNonAutomatable (manager, id, value) || id != ParamData::handleXyqDrag)
        return;

    const auto* record = value.getArray();
    if (record == nullptr)
        return;

    // The record is [section, frequency, knob] plus a bandwidth for the high boost. A record of
    // any other length is ignored.
    const auto expected = group == Group::hiBoost ? 4 : 3;
    if (record->size() != expected)
        return;

    // A section that cannot be read becomes 0. Because the frequency is checked before the section
    // test, a bad frequency also stops the partner path.
    const auto bit = SectionBits::toInt ((*record)[0], 0);
    const auto f = (float) (double) (*record)[1];
    if (! (f > 0.0f && std::isfinite (f)))
        return;

    if (bit == (int) section)
    {
        const auto k = (float) (double) (*record)[2];
        // Groups without a bandwidth carry lastBandwidth through, so the finite check below is
        // decided by k alone.
        const auto bw = group == Group::hiBoost ? (float) (double) (*record)[3] : lastBandwidth;
        if (! std::isfinite (k) || ! std::isfinite (bw))
            return;

        // Decided before any is written: the first write may land what was started before it (a snapshot's
        // recall), and a value the record only carried as it stood would then go back over what landed.
        const auto writesFrequency = manager.wouldChange (frequencyId, f);
        const auto writesKnob = manager.wouldChange (knobId, k);
        const auto writesBandwidth = group == Group::hiBoost && manager.wouldChange (bandwidthId, bw);
        // Snapshot of the three held values, taken before and after the writes to see whether
        // anything else changed one of them.
        const auto held = [this]
        {
            return std::array<float, 3> { manager.getParamValue (frequencyId), manager.getParamValue (knobId),
                                          bandwidthId >= 0 ? manager.getParamValue (bandwidthId) : 0.0f };
        };
        const auto before = held();

        {
            const ParameterBurst burst (*this);
            // Values the manager already holds are not written again.
            const auto write = [this] (bool writes, int id, float value)
            {
                if (writes)
                    manager.setParamValue (this, id, value);
            };

            // The low groups write the frequency first; the high groups write the knob first, and
            // the high boost writes its bandwidth last.
            switch (group)
            {
                case Group::loBoost:
                case Group::loCut:
                    write (writesFrequency, frequencyId, f);
                    write (writesKnob, knobId, k);
                    break;
                case Group::hiBoost:
                    write (writesKnob, knobId, k);
                    write (writesFrequency, frequencyId, f);
                    write (writesBandwidth, bandwidthId, bw);
                    break;
                case Group::hiCut:
                    write (writesKnob, knobId, k);
                    write (writesFrequency, frequencyId, f);
                    break;
            }
        }

        // The record is drawn as it came (between the steps the model holds), but for a value it did not write that
        // something landed on meanwhile: that one has been heard as the model holds it.
        const auto after = held();
        // Example: the record's knob is 4 and the manager already holds 4, so writesKnob is false.
        // If the first write lands a recall that moves the held knob to 7, after[1] differs from
        // before[1], and lastKnob keeps the 7 that paramValueChanged already applied.
        if (writesFrequency || after[0] == before[0])
        {
            lastFrequency = f;
            applyFrequency (f);
        }
        if (writesKnob || after[1] == before[1])
        {
            lastKnob = k;
            applyKnob (k); // the model holds knobs to 0..10
        }
        if (group == Group::hiBoost && (writesBandwidth || after[2] == before[2]))
        {
            lastBandwidth = bw;
            applyBandwidth (bw);
        }

        // One path rebuild covers all three values, and the handle is then moved to what was
        // finally kept.
        recalculatePath();
        if (handle != nullptr)
        {
            handle->setHandleGain (lastKnob);
            handle->setHandleFreq (lastFrequency);
            if (group == Group::hiBoost)
                handle->setHandleCurv (lastBandwidth);
        }
        return;
    }

    if (partnerBit != 0 && bit == partnerBit)
    {
        // A partner's drag moves only the shared frequency; this node's knob is not touched. The
        // partner's unsnapped value is snapped to this range's legal value before it is drawn.
        lastFrequency = (float) frequencyRange.snapToLegalValue (f);
        applyFrequency (lastFrequency);
        recalculatePath();
        if (handle != nullptr)
            handle->setHandleFreq (lastFrequency);
    }
}

//==============================================================================
void PassivePartGraphNode::updateListenersImplementation (bool attach)
{
    // The selected index is read only if the manager has that many non-automatable params;
    // otherwise -1 goes to ShownChannel::of.
    const auto shown = ShownChannel::of (manager, manager.getNumNonAutomatableParams() > ParamData::selectedChannel
                                                      ? SectionBits::toInt (manager.getNonAutomatableParamValue (ParamData::selectedChannel), -1)
                                                      : -1);

    // A call with attach true on a channel that is not shown falls through and detaches
    // everything.
    if (attach && shown == channel)
    {
        // The ranges are refreshed on each attach, because the snapping in paramValueChanged and
        // in the partner path depends on them.
        frequencyRange = SolvaneParamsManager::getRangeForParam (frequencyId);
        knobRange = SolvaneParamsManager::getRangeForParam (knobId);

        manager.addParamListener (this, engageId, TdParamsManager::callBackNow);
        for (auto nid : sharedIds)
            manager.addNonAutomatableParamListener (this, nid, TdParamsManager::callBackNow);
        for (auto pid : { bypassId, knobId, frequencyId })
            manager.addParamListener (this, pid, TdParamsManager::callBackNow);
        if (bandwidthId >= 0)
            manager.addParamListener (this, bandwidthId, TdParamsManager::callBackNow);
        // The drag record is registered with registerOnly, while every other id here uses
        // callBackNow.
        manager.addNonAutomatableParamListener (this, ParamData::handleXyqDrag, TdParamsManager::registerOnly);
        if (handle != nullptr)
            handle->updateListeners (true);
        return;
    }

    // Unlike attaching, detaching always includes the engage listener and the handle.
    for (auto pid : { engageId, bypassId, knobId, frequencyId })
        manager.removeParamListener (this, pid);
    if (bandwidthId >= 0)
        manager.removeParamListener (this, bandwidthId);
    for (auto nid : sharedIds)
        manager.removeNonAutomatableParamListener (this, nid);
    manager.removeNonAutomatableParamListener (this, ParamData::handleXyqDrag);
    if (handle != nullptr)
        handle->updateListeners (false);
}
