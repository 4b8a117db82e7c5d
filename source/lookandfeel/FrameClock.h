#pragma once

class DisplayFrameAttachment;

/** The time that animated views step by. Views never read wall time themselves: they take a clock (the process
    default unless told otherwise) and step in a DisplayFrameAttachment's callback, so a test can replace both the
    time and the frames with a hand-moved clock.

    The default clock is the high-resolution millisecond counter and lets its attachments tick on the display's
    frames. A clock that says followsDisplay() false keeps its attachments off the display: it drives them itself
    (it hears each attachment come and go).

    Message thread. */
class FrameClock
{
public:
    virtual ~FrameClock() = default;

    /** Milliseconds on a monotonic scale (only differences mean anything). */
    virtual double nowMs() const;

    /** Whether attachments on this clock tick on the display's frames. */
    virtual bool followsDisplay() const { return true; }

    /** The process default: juce::Time::getMillisecondCounterHiRes, frames from the display. */
    static FrameClock& getDefault();

protected:
    friend class DisplayFrameAttachment;

    /** An attachment that uses this clock was made or is going. */
    virtual void attachmentAdded (DisplayFrameAttachment&) {}
    virtual void attachmentRemoved (DisplayFrameAttachment&) {}
};
