#pragma once

#include "graph/FilterCircuits.h"
#include "graph/DigitalPartGraphNode.h"

/** The high-pass section's curve of one channel: a second-order circuit whose coefficients follow
    from the frequency step, the resonance and the resonant switch; 12 or 24 dB per octave.

    While its handle is dragged it draws from the drag record ([section, frequency, x]) and writes
    the snapped frequency with itself as the source. The handle sits on the 0 dB line at the
    frequency's whole pixel column.

    Listens only while its channel is the shown one (the channel switch drives it). Message
    thread only.
*/
class HpfPartGraphNode : public DigitalPartGraphNode
{
public:
    HpfPartGraphNode (SolvaneParamsManager& manager, int channel, juce::Colour colour, HandleFactory makeHandle = {});
    ~HpfPartGraphNode() override;

    void recallAllParams() override;
    void recalculateNodeHandle() override;

    int getStep() const noexcept { return step; }
    float getFrequency() const noexcept { return frequency; }
    float getResonanceTerm() const noexcept { return resonanceTerm; }
    bool isSteep() const noexcept { return steep; }
    bool isResonant() const noexcept { return resonant; }

private:
    void multiplyResponse (float* magnitudes, const float* omega, int n) const override;
    void sectionParamChanged (int id, float value) override;
    void applyDragRecord (const juce::Array<juce::var>& record) override;

    /** Takes a frequency to its step; false when the step is unchanged or the value unusable. */
    bool takeFrequency (float hertz);
    void updateCoefficients();

    const int frequencyId, resonanceId, resonantEnableId, slopeId;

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
