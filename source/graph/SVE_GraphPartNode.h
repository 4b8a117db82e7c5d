#pragma once

#include "graph/ChartHandle.h"
#include "graph/GraphColouredNode.h"
#include "graph/GraphData.h"

#include <functional>
#include <memory>

/** Base of every section curve node (high-pass, low-pass, the parametric bands, the passive
    sections): one section of one channel, with its draggable handle.

    The handle is made by defineHandle, which the section node calls in its constructor, so a
    handle exists whenever the node is in the tree; by default it is what the node's handle factory
    makes. Range, size and animation changes reach the
    handle after the node's own behaviour; the channel node paints the handles after every curve
    (paintHandle). recalculateNodeHandle writes the handle position point in chart pixels; the
    handle reads it.

    A section node supplies:
    - its constructor: colour and section bit to this base, then defineHandle();
    - defineHandle (when not from the factory): setHandle with the section's handle;
    - setGraphSize: this base's first (it sizes the handle), then the curve buffer sized to the
      width, its own grid, and recallAllParams;
    - recallAllParams: re-read its parameters and recalculatePath (once);
    - updateListenersImplementation: attach or detach its own listeners (the channel switch drives
      it, after the channel node's);
    - applyFilterToGraphData: width dB values into the curve buffer (magnitudeToDecibels keeps
      them finite);
    - recalculateNodeHandle: handlePosition from the new curve (frequencyToX and gainToY guard
      unknown frequencies);
    - on every change of engaged, hovered, dragged or editorHovered: updateGraphAlphaColour here
      and on the handle.

    Message thread only.
*/
class SVE_GraphPartNode : public GraphColouredNode
{
public:
    /** Builds a section's handle for its node. The handle classes live with the chart, above this
        library, so the chart hands each node the maker of its handle; a node built without one
        (tests, tools) has no handle.
    */
    using HandleFactory = std::function<std::unique_ptr<ChartHandle> (SVE_GraphPartNode& node)>;

    SVE_GraphPartNode (ParamData::FilterHandleId section, juce::Colour colour, HandleFactory makeHandle = {});
    ~SVE_GraphPartNode() override;

    /** Makes the section's handle (setHandle): the factory's, none without a factory. The handle
        sets its own ids, ranges and wheel bracket when it is built.
    */
    virtual void defineHandle();

    void setChartFrequencyRange_Impl (juce::Range<float> range, bool recursive) override;
    void setGraphSize (int width, int height, bool recursive) override;
    void paintGraph (juce::Graphics& g) override;
    void paintHandle (juce::Graphics& g) override;
    void performAnimation (double elapsedMs) override;
    void onAnimationEnd() override;

    ParamData::FilterHandleId getSection() const noexcept { return section; }
    ChartHandle* getHandle() const noexcept { return handle.get(); }

    /** Where the handle sits, in chart pixels. */
    juce::Point<float> handlePosition;

protected:
    void storeChartGainRange (juce::Range<float> range, bool recursive) override;

    /** Brackets the parameter writes of one drag record (see GraphNode::beginParameterBurst). */
    struct ParameterBurst
    {
        explicit ParameterBurst (GraphNode& n) : node (n) { node.beginParameterBurst(); }
        ~ParameterBurst() { node.endParameterBurst(); }
        GraphNode& node;
        JUCE_DECLARE_NON_COPYABLE (ParameterBurst)
    };

    /** Replaces (and deletes) any handle the node held. */
    void setHandle (std::unique_ptr<ChartHandle> newHandle);

    /** Sizes the curve and the angular frequencies to the width and fills the column grid from the
        chart's frequency range truncated to whole hertz; a range below 1 Hz or upside down leaves
        the grid unusable (the section then draws flat).
    */
    void rebuildColumnGrid();

    /** The whole pixel column of a frequency (ties to even); unusable frequencies give 0. */
    float columnForFrequency (float hertz) const noexcept;

    /** engaged := the channel's ENGAGE is on and the section is not bypassed; the curve's and the
        handle's display states follow. The hardware passes a section only when both hold.
    */
    void updateEngaged();

    /** "SELECTED CHANNEL" (stored as the channel it shows, ShownChannel, under the manager's EQ
        MODE), "MOUSE OVER EDITOR", "MOUSE OVER FILTER" and "MOUSE DRAG FILTER": stores the flag and
        updates the display state. False for any other id.
    */
    bool applySharedNonAutomatable (const TdParamsManager& manager, int id, const juce::var& value);

    const ParamData::FilterHandleId section;
    std::unique_ptr<ChartHandle> handle;

    std::vector<float> omega;
    GraphData grid;
    bool gridUsable = false;

    int selectedChannel = 0; // the channel shown, as of the last "SELECTED CHANNEL" heard
    bool channelEngaged = false;
    bool bypassed = true;

private:
    HandleFactory makeHandle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SVE_GraphPartNode)
};
