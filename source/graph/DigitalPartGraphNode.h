#pragma once

#include "graph/SVE_GraphPartNode.h"

/** Base of the digital section nodes (high-pass, low-pass, parametric bands), whose curves are
    computed per pixel column: a new chart size rebuilds the column grid and redraws, and so does a
    new frequency range once the curve has the chart's width.

    Message thread only.
*/
class DigitalPartGraphNode : public SVE_GraphPartNode
{
public:
    using SVE_GraphPartNode::SVE_GraphPartNode;

    void setChartFrequencyRange_Impl (juce::Range<float> range, bool recursive) override;
    void setGraphSize (int width, int height, bool recursive) override;

protected:
    /** Puts the handle position point at a frequency and gain (0 dB when the gain gives no
        finite row) and moves the handle there: a resize moves the point without a new value. */
    void placeHandleAt (float hertz, float decibels);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DigitalPartGraphNode)
};
