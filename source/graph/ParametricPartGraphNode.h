#pragma once

#include "graph/ParametricSets.h"
#include "graph/DigitalPartGraphNode.h"

/** The curve of one parametric band (EQ1..EQ4) of one channel: a bell, or with its shelf switch
    on EQ1's low shelf or EQ4's high shelf (Q 0.707, the bandwidth then has no effect).

    While its handle is dragged it draws the unsnapped values of the drag record
    ([section, frequency, gain, bandwidth]) and writes gain, bandwidth and frequency, in that order,
    with itself as the source. The handle sits at the frequency's whole pixel column and at the
    gain's (fractional) y.

    Listens only while its channel is the shown one. Message thread only.
*/
class ParametricPartGraphNode : public DigitalPartGraphNode
{
public:
    ParametricPartGraphNode (SolvaneParamsManager& manager, int channel, juce::Colour colour,
                             ParamData::ParametricEqNo band, HandleFactory makeHandle = {});
    ~ParametricPartGraphNode() override;

    void recallAllParams() override;
    void recalculateNodeHandle() override;

    float getFrequency() const noexcept { return frequency; }
    float getGain() const noexcept { return gain; }
    float getBandwidth() const noexcept { return bandwidth; }
    bool isShelfOn() const noexcept { return shelfOn; }

    /** The section bit of a band and channel (noFilter for a band outside 0..3). */
    static ParamData::FilterHandleId sectionFor (int band, int channel) noexcept;

private:
    void multiplyResponse (float* magnitudes, const float* omega, int n) const override;
    void sectionParamChanged (int id, float value) override;
    void applyDragRecord (const juce::Array<juce::var>& record) override;
    void rebuildSets();

    const int band;
    const int gainId, frequencyId, bandwidthId, shelfId, autoQId;

    BellSet bell;
    LowShelfSet lowShelf;
    HighShelfSet highShelf;
    float frequency = -1.0f, gain = -1.0f, bandwidth = -1.0f;
    bool shelfOn = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParametricPartGraphNode)
};
