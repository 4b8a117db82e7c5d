#include "graph/DigitalPartGraphNode.h"

#include "graph/ChartHandle.h"

#include <cmath>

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

void DigitalPartGraphNode::placeHandleAt (float hertz, float decibels)
{
    const auto y = gainToY (decibels);
    handlePosition = { columnForFrequency (hertz), std::isfinite (y) ? y : gainToY (0.0f) };

    if (handle != nullptr)
        handle->updateHandlePosition();
}
