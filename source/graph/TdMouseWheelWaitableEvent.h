#pragma once

#include "lookandfeel/DisplayFrameAttachment.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

/** Turns a burst of mouse-wheel events into one gesture with a start and an end.

    The owner calls registerWheelEvent for every wheel event it acts on. The first one of a burst
    calls onWheelStart and starts a timer ticking every half time-out; each further event re-arms
    two ticks, so the burst ends (onWheelEnd) between one and two half time-outs after its last
    event. endWheelGesture ends a burst early.

    Both callbacks start as callbacks that do nothing, not as empty ones: registerWheelEvent ignores
    everything while onWheelStart is empty, so clearing it switches the bracket off.

    Message thread only: registrations, the timer and the early end all run there.
*/
class TdMouseWheelWaitableEvent : private juce::Timer
{
public:
    explicit TdMouseWheelWaitableEvent (int timeoutMs);
    ~TdMouseWheelWaitableEvent() override;

    /** Called for every wheel event of a gesture. */
    void registerWheelEvent();

    /** Ends a running burst now: stops the timer and calls onWheelEnd. It calls onWheelEnd also
        when no burst runs, so owners that end bursts on other events ask isActive first.
    */
    void endWheelGesture();

    /** True from the event that starts a burst until its onWheelEnd. */
    bool isActive() const { return frames != nullptr ? ticking : isTimerRunning(); }

    int getTimeoutMs() const noexcept { return timeoutMs; }

    /** The time the ticks follow. By default the wall clock (this object's juce::Timer); a clock
        that does not follow the display (a test's hand-moved clock) drives them instead, one tick
        at most per frame of it, on the first frame at or after each half time-out, so a run that
        moves its clock by hand ends its bursts at the same points whatever the machine's pace. A
        running burst is ended first. The clock must outlive this object.
    */
    void setClock (FrameClock& clock);

    std::function<void()> onWheelStart = [] {};
    std::function<void()> onWheelEnd = [] {};

private:
    void timerCallback() override;
    void startTicking();
    void stopTicking();
    void frame (double nowMs);

    const int timeoutMs;
    std::atomic<int> pendingTicks { 0 };

    // ticks on a hand-moved clock (frames is null on the wall clock)
    std::unique_ptr<DisplayFrameAttachment> frames;
    FrameClock* clock = nullptr;
    bool ticking = false;
    double dueMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TdMouseWheelWaitableEvent)
};
