#pragma once

#include "graph/TdMouseWheelWaitableEvent.h"
#include "lookandfeel/DisplayFrameAttachment.h"
#include "params/ParamData.h"
#include "params/TdParamsManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ChartPanel;
class SolvaneParamsManager;

/** The draggable marker of one section of one channel on the response chart, as the curve nodes,
    the chart surface and the value boxes see it.

    A handle is not a component: its section's curve node owns it, sizes it, hands it the chart's
    ranges and animation ticks and calls paintHandle while the curve tree paints; the chart surface
    hands it the mouse events of the hovered section. The section classes place it (the pure
    operations) and turn drags, wheel turns and double-clicks into parameter changes.

    This base keeps what every section shares: the chart geometry, the display state with its
    three fading alphas, the hold timer with the filter audition it starts, the bypass flag, and
    the slot for the section's value box. The value box itself is a chart component; the section
    classes build it and hand it over with setValueBox.

    Listening: the constructor registers for the section's bypass id and "SNAPSHOT" (called back at
    once); the destructor removes both. Non-automatable ids are the section classes' business
    (updateListeners).

    Message thread only: created, called, timed and destroyed there.
*/
class ChartHandle : public TdParamsManager::NonAutomatableParamListener,
                    private juce::Timer,
                    public TdParamsManager::AutomatableParamListener
{
public:
    /** The panel is only kept for the section classes (null for a handle built without a chart,
        as in tests); the manager and the panel's wheel bracket are handed in by whoever knows the
        panel, since this library sits below the chart.
    */
    ChartHandle (ChartPanel* panel,
                 SolvaneParamsManager& manager,
                 TdMouseWheelWaitableEvent* panelWheelBracket,
                 ParamData::FilterHandleId section,
                 int channel,
                 juce::Colour colour);

    ~ChartHandle() override;

    //==============================================================================
    // Notifications and chart geometry, from the curve node and the parameter bus.

    /** 9 MOUSE OVER EDITOR, 10 MOUSE OVER FILTER, 11 MOUSE DRAG FILTER, 12 MOUSE OVER CHART:
        the display flags and the value box's visibility.
    */
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    /** Stores the range and re-places the handle when both ranges and the size are usable. */
    virtual void setChartGainRange (juce::Range<float> range);
    virtual void setChartFreqRange (juce::Range<float> range);

    /** Attaches or detaches the section's own listeners; nothing here. */
    virtual void updateListeners (bool attach);

    /** Advances the three alphas by the elapsed milliseconds, never past their targets. */
    virtual void performAnimation (double elapsedMs);

    /** Snaps every alpha to its target (held to 0..1) and stops the fades. */
    virtual void onAnimationEnd();

    //==============================================================================
    // Values handed in by the section's curve node; the section classes decide what they move.

    virtual void setHandleFreq (float const& hertz) = 0;
    virtual void setHandleGain (float const& gain) = 0;
    virtual void setHandleCurv (float const& curvature) = 0;
    virtual void recallPositionForAllParams (float const& hertz, float const& gain, float const& curvature) = 0;

    /** Ends a press or a wheel burst on the section; nothing here. */
    virtual void onDragEndCallback();

    /** The handle's look at a size in pixels. */
    virtual void setDefaultSize (float width, float height) = 0;

    /** Follows the section's bypass parameter. */
    void paramValueChanged (int id, float value) override;

    //==============================================================================
    // Mouse, from the chart surface.

    virtual void performDragging (juce::Point<float> const& position, juce::MouseEvent const& e) = 0;
    virtual void updateHandlePosition() = 0;
    virtual void performDragStart (juce::MouseEvent const& e);
    virtual void performDragEnd (juce::MouseEvent const& e);
    virtual void doubleClicked (juce::MouseEvent const& e);

    /** On a value-box field: registered with the panel's wheel bracket and handed to the field.
        Elsewhere: marks the event as one on the handle itself.
    */
    virtual void wheelMoved (juce::MouseEvent const& e, juce::MouseWheelDetails const& wheel);

    /** Background disc, the section's image, and the ring while it shows. */
    virtual void paintHandle (juce::Graphics& g);

    /** The default size at a scale. */
    virtual void defaultResizeImpl (float scale) = 0;

    //==============================================================================
    /** Stores the chart size, sets the inner area, sizes the value box and re-places the handle
        when both ranges are usable and the size is positive.
    */
    void setChartSize (int width, int height);

    /** Recomputes the display state from the four flags; a new state starts 250 ms fades. */
    void updateGraphAlphaColour();

    /** Writes the section's audition id into its channel's audition id (both in stereo mode) when
        "AUDITING OPTION" is on.
    */
    void startFilterAudition (ParamData::AuditionFilterId audition);

    /** Writes "no audition" into both channels' audition ids. */
    void stopFilterAudition();

    /** The hold timer (200 ms after a press), also for the value boxes, which cannot reach the
        private timer base. Like a juce::Timer it fires every period until stopped; its callback is
        timerCallback.
    */
    void startHoldTimer (int periodMs);
    void stopHoldTimer();
    bool isHoldTimerRunning() const;

    /** The time of the hold timer. On the default clock it is the handle's juce::Timer; a clock
        that does not follow the display (a test's hand-moved clock) drives it instead, firing on
        the first of its ticks at or after the period. A running hold timer is stopped. The clock
        must outlive the handle.
    */
    void setClock (FrameClock& clock);

    /** Takes the section's value box (a chart component with numTextFields value fields). */
    void setValueBox (std::unique_ptr<juce::Component> box, int numTextFields);
    juce::Component* getValueBox() const noexcept { return valueBox.get(); }
    int getNumValueBoxFields() const noexcept { return valueBoxFields; }

    //==============================================================================
    /** The display state of a handle or section curve from the four flags: 0 hidden, 1 engaged
        under an editor-hovering mouse, 2 dragged, 3 hovered, 4 not engaged, 5 dragged while not
        engaged, 6 hovered while not engaged, 7 engaged with the mouse away.
    */
    static int displayState (bool mouseOverEditor, bool engaged, bool dragged, bool hovered) noexcept;

    //==============================================================================
    // Shared with the curve node, the chart surface and the value boxes.

    juce::Path backgroundPath, outerRingPath, innerRingPath;
    juce::AffineTransform handleTransform;
    juce::Rectangle<float> bounds;
    float valueBoxGap = 0.0f;

    SolvaneParamsManager& manager;
    ChartPanel* const chartPanel;
    const ParamData::FilterHandleId section;
    const int bypassId;
    const int channel;
    juce::Image handleImage;

    int frequencyId = -1, gainId = -1, curvatureId = -1, sectionBypassId = -1;
    float frequency = -1.0f, gain = -1.0f, curvature = -1.0f;

    juce::Range<float> chartGainRange { -20.0f, 20.0f };
    juce::Range<float> chartFreqRange { 10.0f, 5000.0f };
    juce::Range<double> gainLimits { -20.0, 20.0 };
    juce::Range<double> freqLimits { 10.0, 5000.0 };
    int chartWidth = 0, chartHeight = 0;
    juce::Point<int> chartOrigin { 10, 10 };
    int innerWidth = 100, innerHeight = 100;
    juce::Point<float> hitOffset;

    const juce::Colour colour;
    float ringAlpha = 0.0f, imageAlpha = 0.0f, backgroundAlpha = 0.0f;
    float ringTarget = 0.0f, imageTarget = 0.0f, backgroundTarget = 0.0f;
    float ringRate = 0.0f, imageRate = 0.0f, backgroundRate = 0.0f;

    juce::int64 lastWheelEventTime = 0;
    const float scale = 1.25f;
    juce::Point<float> mouseDownPosition;
    juce::Rectangle<float> dragStartBounds;

    int alphaState = 0;
    bool dragged = false;
    bool engaged = false; // written by the section's curve node, which then calls updateGraphAlphaColour
    bool hovered = false;
    bool mouseOverEditor = false;
    bool bypassed = true;
    bool dragInProgress = false; // set by the section classes, cleared by the chart surface on release
    bool wheelOnHandle = false;  // set by wheelMoved, cleared by the chart surface after each event

    /** The section's own drag start opened its frequency and gain gestures; its drag end closes
        exactly those.
    */
    bool gesturesOpen = false;

    /** A wheel burst on the handle itself holds a gesture open on the curvature id from its first
        event; the end routine that follows the burst (or the release of a press made during it)
        closes it.
    */
    bool wheelGestureOpen = false;

    /** Passive sections: the frequency last handed to setHandleFreq or recallPositionForAllParams
        (-1 before the first). A frequency of 0 or below never reaches a position.
    */
    float lastFrequency = -1.0f;

    std::unique_ptr<TdMouseWheelWaitableEvent> handleWheelBracket; // sections that wheel on the handle
    TdMouseWheelWaitableEvent* panelWheelBracket = nullptr;
    juce::Component* componentUnderMouse = nullptr; // a value-box field or button, set by the chart surface
    juce::Point<int> lastMousePoint;

protected:
    /** The hold timer's tick; the section classes start their audition here. */
    void timerCallback() override {}

private:
    bool canPlace() const noexcept;

    void holdFrame (double nowMs);

    std::unique_ptr<juce::Component> valueBox;
    int valueBoxFields = 0;

    FrameClock* clock = &FrameClock::getDefault();
    std::unique_ptr<DisplayFrameAttachment> holdFrames; // only on a clock that drives its attachments
    bool holdRunning = false;
    double holdPeriodMs = 0.0, holdDueMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChartHandle)
};
