#pragma once

#include "graph/GraphNodeWithPath.h"

#include <vector>

/** A section curve: a filled area between the curve and 0 dB and a thin line, in one colour whose
    alphas follow the section's display state.

    The display state comes from four flags (mouse over the editor, engaged, dragged, hovered; see
    ChartHandle::displayState); each state has a fill and a line alpha, reached by 250 ms linear
    fades that the root's animation drives.

    Subclasses fill the curve buffer with dB values (applyFilterToGraphData, width values) and place
    their handle on it (recalculateNodeHandle); recalculatePath does the rest. Message thread only.
*/
class GraphColouredNode : public GraphNodeWithPath
{
public:
    explicit GraphColouredNode (juce::Colour colour);

    /** Fills the curve buffer, builds the fill path and the line's stroke outline in pixels, places
        the handle and tells the parent. Nothing happens while the buffer is empty.
    */
    void recalculatePath() override;

    /** Children first, then the fill and the line with their current alphas. */
    void paintGraph (juce::Graphics& g) override;

    /** Own alphas first, then the children. */
    void performAnimation (double elapsedMs) override;
    void onAnimationEnd() override;

    /** Recomputes the display state from the flags; a new state sets new targets and rates and
        tells the parent (so the root repaints).
    */
    virtual void updateGraphAlphaColour();

    /** Fills the curve buffer with the section's response in dB, one value per column. */
    virtual void applyFilterToGraphData() = 0;

    /** Places the section's handle position point on the new curve. */
    virtual void recalculateNodeHandle() = 0;

    /** Fill and line alpha targets of a display state (0..7). */
    struct AlphaTargets
    {
        float fill, line;
    };
    static AlphaTargets alphaTargetsForState (int state) noexcept;

    int getAlphaState() const noexcept { return alphaState; }
    float getFillAlpha() const noexcept { return fillAlpha; }
    float getLineAlpha() const noexcept { return lineAlpha; }
    float getFillTarget() const noexcept { return fillTarget; }
    float getLineTarget() const noexcept { return lineTarget; }
    const std::vector<float>& getCurve() const noexcept { return curve; }
    juce::Colour getColour() const noexcept { return colour; }

    bool engaged = false;
    bool hovered = false;
    bool editorHovered = false;
    bool dragged = false;

protected:
    int alphaState = 0;
    std::vector<float> curve;
    std::vector<float> pixelY, strokeScratch; // kept from one rebuild to the next: no allocation
    juce::Colour colour;
    float fillAlpha = 0.0f, lineAlpha = 0.0f;
    float fillRate = 0.0f, lineRate = 0.0f;
    float fillTarget = 0.0f, lineTarget = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphColouredNode)
};
