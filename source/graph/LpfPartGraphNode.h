#pragma once

#include "graph/FilterCircuits.h"
#include "graph/DigitalPartGraphNode.h"

/** The low-pass section's curve of one channel, drawn in whole frequency steps.

    While its handle is dragged it draws from the drag record ([section, frequency]) at the step the
    manager will store, and writes the unsnapped frequency with itself as the source (the manager
    snaps it by the same lookup). The handle sits on the 0 dB line at the frequency's whole pixel
    column.

    Listens only while its channel is the shown one. Message thread only.
*/
class LpfPartGraphNode : public DigitalPartGraphNode
{
public:
    LpfPartGraphNode (SolvaneParamsManager& manager, int channel, juce::Colour colour, HandleFactory makeHandle = {});
    ~LpfPartGraphNode() override;

    void recallAllParams() override;
    void recalculateNodeHandle() override;

    int getStep() const noexcept { return step; }
    float getFrequency() const noexcept { return frequency; }

private:
    void multiplyResponse (float* magnitudes, const float* omega, int n) const override;
    void sectionParamChanged (int id, float value) override;
    void applyDragRecord (const juce::Array<juce::var>& record) override;

    const int frequencyId;

    FilterCoefficients coefficients;
    float frequency = -1.0f;
    int step = -1;
    juce::NormalisableRange<double> frequencyRange;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LpfPartGraphNode)
};
