/*
 * Maps chart values to pixels for curve nodes: a frequency goes to x on a logarithmic axis over
 * the chart frequency range, and a gain in dB goes to y through an affine transform. The transform
 * is rebuilt whenever the gain range or the size is stored. Both paths use non-zero winding and
 * get room reserved on each accepted resize.
 */
#include "graph/GraphNodeWithPath.h"

#include <cmath>

GraphNodeWithPath::GraphNodeWithPath()
{
    fillPath.setUsingNonZeroWinding (true);
    linePath.setUsingNonZeroWinding (true);
}

bool GraphNodeWithPath::updateGainTransform()
{
    const auto span = chartGainRange.getEnd() - chartGainRange.getStart();

    // Written so that a span or height that is not a number also keeps the last transform.
    if (! (height > 0 && span > 0.0f && std::isfinite (span)))
        return false;

    // With height 300 and a range of -15..15 dB, s is 10 and t is 150, so 15 dB lands on y 0, 0 dB
    // on 150 and -15 dB on 300.
    const auto s = (float) height / span;
    const auto t = chartGainRange.getEnd() / span * (float) height;
    gainTransform = juce::AffineTransform (1.0f, 0.0f, 0.0f, 0.0f, -s, t);
    return true;
}

void GraphNodeWithPath::storeChartGainRange (juce::Range<float> range, bool recursive)
{
    GraphNode::storeChartGainRange (range, recursive);
    updateGainTransform();
}

void GraphNodeWithPath::setGraphSize (int w, int h, bool recursive)
{
    GraphNode::setGraphSize (w, h, recursive);

    if (updateGainTransform())
    {
        // Space is reserved only when the transform was accepted; a width of 500 reserves 1600
        // elements in each path.
        const auto extra = juce::roundToInt ((float) width * 3.2f);
        fillPath.preallocateSpace (extra);
        linePath.preallocateSpace (extra);
    }
}

float GraphNodeWithPath::frequencyToX (float hertz) const noexcept
{
    const auto lo = chartFrequencyRange.getStart();
    const auto hi = chartFrequencyRange.getEnd();

    if (! (hertz > 0.0f && lo > 0.0f && hi > lo) || ! std::isfinite (hertz) || ! std::isfinite (hi))
        return 0.0f;

    // For a range of 20..20000 Hz and width 600, 200 Hz gives 600 * (log 200 - log 20) / 3 = 200.
    return (float) width * (std::log10 (hertz) - std::log10 (lo)) / (std::log10 (hi) - std::log10 (lo));
}

float GraphNodeWithPath::gainToY (float decibels) const noexcept
{
    float x = 0.0f, y = decibels;
    gainTransform.transformPoint (x, y);
    return y;
}

void GraphNodeWithPath::gainsToY (const float* decibels, float* y, int n) const noexcept
{
    // Exactly what transformPoint does with x = 0.
    const auto m10 = gainTransform.mat10, m11 = gainTransform.mat11, m12 = gainTransform.mat12;
    for (int i = 0; i < n; ++i)
        y[i] = m10 * 0.0f + m11 * decibels[i] + m12;
}
