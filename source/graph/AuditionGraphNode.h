#pragma once

#include "graph/GraphColouredNode.h"
#include "lookandfeel/DisplayFrameAttachment.h"
#include "params/TdParamsManager.h"

#include <atomic>
#include <memory>

class SolvaneParamsManager;

/** The overlay's colour: the removed part of the spectrum is darkened with it. */
inline const juce::Colour auditionFilterColour { 0xff020202 };

/** Shows on the chart what a running filter audition removes: the shaded parts of the spectrum
    and a 2-pixel edge at each limit of the band that is heard. Fades in and out over 250 ms,
    moves its edges with the auditioned section's drag records, hides itself when faded out and
    never takes mouse clicks.

    One per channel, outside the curve tree. Only the overlay of the shown channel (ShownChannel,
    from EQ MODE and "SELECTED CHANNEL") listens to the audition (and brings itself up to date on
    a resize); the other is hidden.

    Message thread only.
*/
class AuditionGraphNode : public GraphColouredNode,
                          public juce::Component,
                          public TdParamsManager::AutomatableParamListener,
                          public TdParamsManager::NonAutomatableParamListener
{
public:
    /** The clock gives the fades their time and frames (the display's by default). */
    AuditionGraphNode (SolvaneParamsManager& manager, int channel, FrameClock& clock = FrameClock::getDefault());
    ~AuditionGraphNode() override;

    void setChartFrequencyRange_Impl (juce::Range<float> range, bool recursive) override;
    void setGraphSize (int width, int height, bool recursive) override;
    void recalculatePath() override;
    void recallAllParams() override;
    void paintGraph (juce::Graphics& g) override;
    void updateListenersImplementation (bool attach) override;
    void performAnimation (double elapsedMs) override;
    void onAnimationEnd() override;
    void updateGraphAlphaColour() override;
    void applyFilterToGraphData() override {}
    void recalculateNodeHandle() override {}

    void paramValueChanged (int id, float value) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Makes the component visible and (re)starts the 250 ms count; the running frames stay. */
    void startAnimation();

    int getAuditionId() const noexcept { return auditionId.load(); }
    float getEdgeOffset() const noexcept { return edgeOffset; }
    bool isAnimating() const noexcept { return frames != nullptr; }

    /** The bell's half-width in pixels for a bandwidth at a chart width. */
    static float bellHalfWidth (float width, float bandwidth) noexcept;

private:
    /** Places the edges of an audition from the channel's current parameters. */
    void placeFromParams (int audition, int channelOfValue);
    void takeDragRecord (const juce::var& value);
    void onFrame (double now);
    float edgePixel (float hertz) const noexcept;
    float readParam (int id) const noexcept;
    float readSnapped (int id) const;
    void followShownChannel (int shownChannel);

    SolvaneParamsManager& manager;
    const int channel;
    int selectedChannel = 0; // the channel shown, as of the last EQ MODE or "SELECTED CHANNEL" heard
    float lowFrequency = -1.0f, highFrequency = -1.0f;
    bool lowEdgeOn = false, highEdgeOn = false;
    bool shown = false;
    std::atomic<int> auditionId { 0 };
    FrameClock& clock;
    std::unique_ptr<DisplayFrameAttachment> frames;
    double lastFrameTime = 0.0;
    double elapsed = 0.0;
    float edgeOffset = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AuditionGraphNode)
};
