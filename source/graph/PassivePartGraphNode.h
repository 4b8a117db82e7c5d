#pragma once

#include "graph/PultecStructCPP.h"
#include "graph/SVE_GraphPartNode.h"
#include "params/TdParamsManager.h"

class SolvaneParamsManager;

/** The curve of one control group of a channel's passive section (low boost, low cut, high boost or
    high cut). The node owns a whole passive model in which only its own group's controls are set,
    so the curve shows that group alone; the channel curve shows how they combine.

    Knobs run 0..10 and reach the model held to that range (a drag may overshoot); the low-boost
    knob is snapped to its 0.1 steps. The handle sits on the drawn curve at the group's frequency.

    While its handle is dragged the node draws the unsnapped values of the drag record and writes
    them with itself as the source, in its group's order; the low boost and low cut share their
    frequency, so each also follows the other's records.

    Listens only while its channel is the shown one. Message thread only.
*/
class PassivePartGraphNode : public SVE_GraphPartNode,
                             public TdParamsManager::AutomatableParamListener,
                             public TdParamsManager::NonAutomatableParamListener
{
public:
    enum class Group
    {
        loBoost,
        loCut,
        hiBoost,
        hiCut
    };

    ~PassivePartGraphNode() override;

    void setChartFrequencyRange_Impl (juce::Range<float> range, bool recursive) override;
    void setGraphSize (int width, int height, bool recursive) override;
    void recallAllParams() override;
    void updateListenersImplementation (bool attach) override;
    void applyFilterToGraphData() override;
    void recalculateNodeHandle() override;

    void paramValueChanged (int id, float value) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    /** The point of the drawn curve (in pixels) at a frequency's whole column: where a vertical
        line there meets the curve's polyline, the end segments extended beyond the chart.
    */
    juce::Point<float> getPointOnCurveForFreq (float const& hertz) const;

    const PultecStructCPP& getModel() const noexcept { return knobs; }
    float getKnob() const noexcept { return lastKnob; }
    float getFrequency() const noexcept { return lastFrequency; }
    float getBandwidth() const noexcept { return lastBandwidth; }

protected:
    PassivePartGraphNode (SolvaneParamsManager& manager, int channel, Group group, HandleFactory makeHandle);

private:
    void applyKnob (float value);
    void applyFrequency (float hertz);
    void applyBandwidth (float value);
    float groupFrequency() const noexcept;

    SolvaneParamsManager& manager;
    const int channel;
    const Group group;
    const int engageId, bypassId, knobId, frequencyId, bandwidthId;
    const int partnerBit;

    PultecStructCPP knobs;
    juce::NormalisableRange<double> frequencyRange, knobRange;
    float lastKnob = -1.0f, lastFrequency = -1.0f, lastBandwidth = -1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PassivePartGraphNode)
};
