#pragma once

#include "TdGradientMask.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A transparent overlay that fades what lies under it towards its enabled edges: at each edge a
    solid band of the edge colour, then a linear fade (see TdGradientMask). It takes no mouse clicks,
    neither itself nor its children. Every resize rebuilds the gradients; an owner that changes
    fades or margins without resizing calls mask.updateGradients() itself. Message thread only. */
class TdGradientMaskComponent : public juce::Component
{
public:
    TdGradientMaskComponent();
    ~TdGradientMaskComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    TdGradientMask mask;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TdGradientMaskComponent)
};
