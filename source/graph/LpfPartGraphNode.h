#pragma once

#include "graph/FilterCircuits.h"
#include "graph/DigitalPartGraphNode.h"
#include "params/TdParamsManager.h"

class SolvaneParamsManager;

/** The low-pass section's curve of one channel, drawn in whole frequency steps.

    While its handle is dragged it draws from the drag record ([section, frequency]) at the step the
    manager will store, and writes the unsnapped frequency with itself as the source (the manager
    snaps it by the same lookup). The handle sits on the 0 dB line at the frequency's whole pixel
    column.

    Listens only while its channel is the selected one. Message thread only.
*/
class LpfPartGraphNode : public DigitalPartGraphNode,
                         public TdParamsManager::AutomatableParamListener,
                         public TdParamsManager::NonAutomatableParamListener
{
public:
    LpfPartGraphNode (SolvaneParamsManager& manager, int channel, juce::Colour colour, HandleFactory makeHandle = {});
    ~LpfPartGraphNode() override;

    void recallAllParams() override;
    void updateListenersImplementation (bool attach) override;
    void applyFilterToGraphData() override;
    void recalculateNodeHandle() override;

    void paramValueChanged (int id, float value) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    int getStep() const noexcept { return step; }
    float getFrequency() const noexcept { return frequency; }

private:
    SolvaneParamsManager& manager;
    const int channel;
    const int bypassId, frequencyId, engageId;

    FilterCoefficients coefficients;
    float frequency = -1.0f;
    int step = -1;
    juce::NormalisableRange<double> frequencyRange;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LpfPartGraphNode)
};
