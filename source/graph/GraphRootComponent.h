#pragma once

#include "graph/GraphNode.h"
#include "lookandfeel/DisplayFrameAttachment.h"
#include "params/TdParamsManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ChannelSwitchGraphNode;

/** The top of the response chart's curve tree and the one node that is a component.

    It lies over the chart surface (taking no clicks itself), paints the tree, hands its size to
    every node, turns "GRAPH SCALE" into the chart gain range (0: -15..15 dB, else -6..6 dB) and
    drives every node's fades with a 250 ms animation on display frames: "ENGAGE L", "ENGAGE R",
    "MOUSE OVER EDITOR", "MOUSE OVER FILTER" and "MOUSE DRAG FILTER" (re)start it. A trigger while
    it runs only resets the elapsed time; the frame on which 250 ms have elapsed snaps every alpha
    to its target and stops the frames.

    Its registrations with the parameter manager are made and removed by its owner (the chart
    surface): "MOUSE OVER EDITOR", "MOUSE OVER FILTER", "MOUSE DRAG FILTER" and "GRAPH SCALE"
    called back at once, then ENGAGE L and R without a call.
    Showing the root attaches the channel switch to EQ MODE and "SELECTED CHANNEL"; hiding it detaches it.

    Message thread only.
*/
class GraphRootComponent : public GraphNode,
                           public juce::Component,
                           public TdParamsManager::AutomatableParamListener,
                           public TdParamsManager::NonAutomatableParamListener
{
public:
    /** The clock gives the animation its time and frames (the display's by default). */
    explicit GraphRootComponent (FrameClock& clock = FrameClock::getDefault());
    ~GraphRootComponent() override;

    /** Adds the child; a channel switch is remembered as the root's switch. */
    void addNode (std::unique_ptr<GraphNode> child) override;

    /** Every redraw request of the tree ends here: repaints the component. */
    void childGraphChanged (GraphNode* child) override;

    void recalculatePath() override {}
    void paintGraph (juce::Graphics& g) override;

    void visibilityChanged() override;
    void resized() override;
    void paint (juce::Graphics& g) override;

    void paramValueChanged (int id, float value) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    /** Starts the 250 ms animation, or lets a running one last 250 ms from now. */
    void startAnimation();

    bool isAnimating() const noexcept { return animating; }
    double getAnimationElapsedMs() const noexcept { return animationElapsed; }
    ChannelSwitchGraphNode* getChannelSwitch() const noexcept { return channelSwitch; }

    static constexpr double animationMs = 250.0;

private:
    void onFrame (double nowMs);
    void stopFramesLater();

    ChannelSwitchGraphNode* channelSwitch = nullptr;
    FrameClock& clock;
    std::unique_ptr<DisplayFrameAttachment> frames;
    double lastFrameTime = 0.0;
    double animationElapsed = 0.0;
    bool animating = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphRootComponent)
};
