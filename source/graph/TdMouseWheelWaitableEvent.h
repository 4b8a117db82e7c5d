#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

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
    bool isActive() const { return isTimerRunning(); }

    int getTimeoutMs() const noexcept { return timeoutMs; }

    std::function<void()> onWheelStart = [] {};
    std::function<void()> onWheelEnd = [] {};

private:
    void timerCallback() override;

    const int timeoutMs;
    std::atomic<int> pendingTicks { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TdMouseWheelWaitableEvent)
};
