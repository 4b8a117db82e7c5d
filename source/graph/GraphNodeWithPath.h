#pragma once

#include "graph/GraphNode.h"
#include "lookandfeel/CachedPathFill.h"

/** A graph node that draws a curve: one value in dB per pixel column, turned into pixels by one
    gain transform (column stays x; y = (gmax - dB) * height / (gmax - gmin)).

    The transform is only recomputed while the height and the gain span are positive; otherwise it
    keeps its last value (identity at first). Message thread only.
*/
class GraphNodeWithPath : public GraphNode
{
public:
    GraphNodeWithPath();

    /** Stores the size, reserves room in both paths for about 3.2 coordinates per column and
        recomputes the transform. Rebuilds nothing: the concrete nodes size their buffers and
        rebuild in their own override.
    */
    void setGraphSize (int width, int height, bool recursive) override;

    const juce::AffineTransform& getGainTransform() const noexcept { return gainTransform; }
    const juce::Path& getFillPath() const noexcept { return fillPath; }
    const juce::Path& getLinePath() const noexcept { return linePath; }

    /** The x of a frequency on the chart's logarithmic axis (x = 0 at the range's start, the
        width at its end). Frequencies of 0 or below, or not finite, and an unusable range give 0,
        so a node that has never heard its frequency (-1) sits at the left edge.
    */
    float frequencyToX (float hertz) const noexcept;

    /** The y of a gain in dB through the gain transform. */
    float gainToY (float decibels) const noexcept;

    /** gainToY of n values at once, in one loop the compiler can vectorise. */
    void gainsToY (const float* decibels, float* y, int n) const noexcept;

protected:
    void storeChartGainRange (juce::Range<float> range, bool recursive) override;

    /** New transform from the height and the gain range, when both are usable. */
    bool updateGainTransform();

    /** Fill fillPath or linePath with g's colour; their scan conversion is kept between paints,
        which repeat far more often than the curves change. */
    void paintFillPath (juce::Graphics& g) { fillCache.fill (g, fillPath, getGraphArea()); }
    void paintLinePath (juce::Graphics& g) { lineCache.fill (g, linePath, getGraphArea()); }

    juce::Path fillPath;
    juce::Path linePath;
    juce::AffineTransform gainTransform;

private:
    CachedPathFill fillCache, lineCache;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphNodeWithPath)
};
