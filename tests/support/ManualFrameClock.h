#pragma once

#include <lookandfeel/DisplayFrameAttachment.h>

#include <algorithm>
#include <vector>

namespace solvanor::test
{
/** A frame clock that tests move by hand. Attachments made on it never tick on the display (with or without a
    window); advance() moves the time and gives each of them one frame, in the order they were made.

    Message thread. It must outlive the attachments made on it. */
class ManualFrameClock : public FrameClock
{
public:
    explicit ManualFrameClock (double startMs = 1000.0) : time (startMs) {}

    double nowMs() const override { return time; }
    bool followsDisplay() const override { return false; }

    /** Moves the time without a frame. */
    void setNowMs (double ms) { time = ms; }

    /** Moves the time on by ms, then ticks every attachment once. */
    void advance (double ms)
    {
        time += ms;
        tickAll();
    }

    /** `frames` frames of frameMs each (60 Hz by default). */
    void advanceFrames (int frames, double frameMs = 1000.0 / 60.0)
    {
        for (int i = 0; i < frames; ++i)
            advance (frameMs);
    }

    /** One frame for every attachment at the current time. An attachment removed meanwhile is skipped. */
    void tickAll()
    {
        const auto current = attachments;

        for (auto* a : current)
            if (std::find (attachments.begin(), attachments.end(), a) != attachments.end())
                a->tick (time);
    }

    int getNumAttachments() const noexcept { return (int) attachments.size(); }

protected:
    void attachmentAdded (DisplayFrameAttachment& a) override { attachments.push_back (&a); }

    void attachmentRemoved (DisplayFrameAttachment& a) override
    {
        attachments.erase (std::remove (attachments.begin(), attachments.end(), &a), attachments.end());
    }

private:
    double time;
    std::vector<DisplayFrameAttachment*> attachments;
};
} // namespace solvanor::test
