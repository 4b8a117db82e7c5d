#pragma once

#include "FrameClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The one way an animated view hears display frames: it owns one of these and does its frame step in the
    callback, with the time it is given (never its own reading of wall time).

    With a clock that follows the display (the default), frames come from a juce::VBlankAttachment on the component,
    which ticks only while the component is on screen. With a clock that does not (a test's hand-moved clock), no
    VBlank is made: the clock ticks the attachment, or anyone may call tick() directly.

    Message thread. The component must outlive the attachment (make it a member of the component). */
class DisplayFrameAttachment
{
public:
    /** Called once per frame with the clock's time in milliseconds. */
    using Callback = std::function<void (double nowMs)>;

    DisplayFrameAttachment (juce::Component& component, Callback callback, FrameClock& clock = FrameClock::getDefault());

    /** For an owner that is no component (a chart handle's hold timer): with no component there are no display
        frames to follow, so only a clock that drives its attachments (followsDisplay() false) ticks it. Owners take
        one only with such a clock and keep their own timer otherwise. */
    DisplayFrameAttachment (Callback callback, FrameClock& clock);
    ~DisplayFrameAttachment();

    /** One frame step at the given time. */
    void tick (double nowMs);

    /** One frame step at the clock's time. */
    void tick() { tick (clock.nowMs()); }

    FrameClock& getClock() const noexcept { return clock; }

    /** Whether frames come from the display (a VBlank attachment exists). */
    bool isOnDisplayFrames() const noexcept { return vblank != nullptr; }

private:
    FrameClock& clock;
    Callback callback;
    std::unique_ptr<juce::VBlankAttachment> vblank;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DisplayFrameAttachment)
};
