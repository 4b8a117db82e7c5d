#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

/** A node of the response chart's curve tree.

    Every curve of the chart is drawn by one node. Ranges and sizes travel down the tree from the
    root; a node that has rebuilt its curve tells its parent (childGraphChanged) and the request
    travels up to the root, which repaints. Painting, animation ticks and the attaching and
    detaching of parameter listeners travel down.

    For subclasses: override recalculatePath to rebuild the node's own curve and paintGraph to draw
    it; recallAllParams re-reads the node's parameters (and rebuilds); updateListenersImplementation
    attaches or detaches the node's own listeners (children are reached by updateListeners);
    refreshCurves is how a range change asks a subtree to rebuild each of its curves once.

    Parents own their children and delete them, the last one first. Message thread only.
*/
class GraphNode
{
public:
    GraphNode() = default;
    virtual ~GraphNode();

    /** Takes ownership of the child and appends it; an empty pointer is ignored. */
    virtual void addNode (std::unique_ptr<GraphNode> child);

    /** Stores the gain range (dB at the bottom and top of the chart) in this node and, when
        recursive, in the whole subtree; then rebuilds every curve of the subtree once.
    */
    virtual void setChartGainRange_Impl (juce::Range<float> range, bool recursive);

    /** Stores the frequency range (Hz at the left and right edge) in this node and, when
        recursive, in the subtree. Nodes with a frequency grid rebuild it.
    */
    virtual void setChartFrequencyRange_Impl (juce::Range<float> range, bool recursive);

    /** Stores the chart size in pixels in this node and, when recursive, in the subtree. */
    virtual void setGraphSize (int width, int height, bool recursive);

    /** A child has rebuilt its curve or changed its look; passed up to the root. */
    virtual void childGraphChanged (GraphNode* child);

    /** Rebuilds the node's own curve and paths. */
    virtual void recalculatePath() = 0;

    /** Re-reads the node's parameters and rebuilds; nothing here. */
    virtual void recallAllParams();

    virtual void paintGraph (juce::Graphics& g) = 0;

    /** Paints the handles of the node; nothing here. */
    virtual void paintHandle (juce::Graphics& g);

    /** Attaches or detaches the node's own parameter listeners; nothing here. */
    virtual void updateListenersImplementation (bool attach);

    /** One animation frame, milliseconds since the previous one; passed to every child. */
    virtual void performAnimation (double elapsedMs);

    /** The animation ended; passed to every child. */
    virtual void onAnimationEnd();

    /** A child is about to write several of its parameters in a row (one drag record): a node
        whose curve follows those parameters may rebuild once at the end instead of once per
        write. Passed up to the root; calls nest and are paired.
    */
    virtual void beginParameterBurst();
    virtual void endParameterBurst();

    /** The node's own listeners, then those of every child, attach or detach. */
    void updateListeners (bool attach);

    GraphNode* getParent() const noexcept { return parent; }
    int getNumChildren() const noexcept { return children.size(); }
    GraphNode* getChild (int index) const noexcept { return children[index]; }

    juce::Range<float> getChartGainRange() const noexcept { return chartGainRange; }
    juce::Range<float> getChartFrequencyRange() const noexcept { return chartFrequencyRange; }
    int getGraphWidth() const noexcept { return width; }
    int getGraphHeight() const noexcept { return height; }
    juce::Rectangle<int> getGraphArea() const noexcept { return { width, height }; }

protected:
    /** Stores the gain range here (and in the subtree when recursive) without rebuilding any
        curve. Nodes that derive something from the range (a transform, a handle) extend it.
    */
    virtual void storeChartGainRange (juce::Range<float> range, bool recursive);

    /** Brings every curve of the subtree up to date once after a range change: the children's
        (when recursive), then this node's recallAllParams. Nodes whose recallAllParams already
        covers their children override it to avoid rebuilding those twice.
    */
    virtual void refreshCurves (bool recursive);

    GraphNode* parent = nullptr;
    juce::OwnedArray<GraphNode> children;
    juce::Range<float> chartGainRange { 0.0f, 0.0f };
    juce::Range<float> chartFrequencyRange { 10.0f, 5000.0f };
    int width = 0;
    int height = 0;
    const float lineScale = 1.25f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphNode)
};
