#pragma once

#include "graph/FilterCircuits.h"
#include "graph/DigitalPartGraphNode.h"
#include "params/TdParamsManager.h"

class SolvaneParamsManager;

/** The high-pass section's curve of one channel: a second-order circuit whose coefficients follow
    from the frequency step, the resonance and the resonant switch; 12 or 24 dB per octave.

    While its handle is dragged it draws from the drag record ([section, frequency, x]) and writes
    the snapped frequency with itself as the source. The handle sits on the 0 dB line at the
    frequency's whole pixel column.

    Listens only while its channel is the selected one (the channel switch drives it). Message
    thread only.
*/
class HpfPartGraphNode : public DigitalPartGraphNode,
                         public TdParamsManager::AutomatableParamListener,
                         public TdParamsManager::NonAutomatableParamListener
{
public:
    HpfPartGraphNode (SolvaneParamsManager& manager, int channel, juce::Colour colour, HandleFactory makeHandle = {});
    ~HpfPartGraphNode() override;

    void recallAllParams() override;
    void updateListenersImplementation (bool attach) override;
    void applyFilterToGraphData() override;
    void recalculateNodeHandle() override;

    void paramValueChanged (int id, float value) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    int getStep() const noexcept { return step; }
    float getFrequency() const noexcept { return frequency; }
    float getResonanceTerm() const noexcept { return resonanceTerm; }
    bool isSteep() const noexcept { return steep; }
    bool isResonant() const noexcept { return resonant; }

private:
    /** Takes a frequency to its step; false when the step is unchanged or the value unusable. */
    bool takeFrequency (float hertz);
    void updateCoefficients();

    SolvaneParamsManager& manager;
    const int channel;
    const int bypassId, frequencyId, resonanceId, resonantEnableId, slopeId, engageId;

    FilterCoefficients coefficients;
    bool resonant = false;
    bool steep = true;
    float frequency = -1.0f;
    float span = 511.0f;
    float resonanceTerm = -1.0f;
    int step = -1;
    float invertedResonance = -1.0f;
    juce::NormalisableRange<double> frequencyRange;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HpfPartGraphNode)
};
