#include "graph/DigitalPartGraphNode.h"

void DigitalPartGraphNode::setGraphSize (int w, int h, bool recursive)
{
    SVE_GraphPartNode::setGraphSize (w, h, recursive);
    rebuildColumnGrid();
    recalculatePath();
}

void DigitalPartGraphNode::setChartFrequencyRange_Impl (juce::Range<float> range, bool recursive)
{
    SVE_GraphPartNode::setChartFrequencyRange_Impl (range, recursive);

    if (width > 0 && (int) curve.size() == width)
    {
        rebuildColumnGrid();
        recalculatePath();
    }
}
