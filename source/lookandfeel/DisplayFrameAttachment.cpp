/*
 * Links an owner's frame callback to a clock. The clock gives the time, and ticks come either from
 * a VBlank attachment on the component or from the clock itself. Each attachment reports itself to
 * its clock when it is made and when it is destroyed.
 */
#include "DisplayFrameAttachment.h"

double FrameClock::nowMs() const
{
    return juce::Time::getMillisecondCounterHiRes();
}

FrameClock& FrameClock::getDefault()
{
    static FrameClock clock;
    return clock;
}

DisplayFrameAttachment::DisplayFrameAttachment (juce::Component& component, Callback cb, FrameClock& c)
    : clock (c), callback (std::move (cb))
{
    if (clock.followsDisplay())
        vblank = std::make_unique<juce::VBlankAttachment> (&component, [this] { tick(); });

    clock.attachmentAdded (*this);
}

DisplayFrameAttachment::DisplayFrameAttachment (Callback cb, FrameClock& c)
    : clock (c), callback (std::move (cb))
{
    jassert (! clock.followsDisplay()); // nothing would ever tick it
    clock.attachmentAdded (*this);
}

DisplayFrameAttachment::~DisplayFrameAttachment()
{
    clock.attachmentRemoved (*this);
}

void DisplayFrameAttachment::tick (double nowMs)
{
    // An empty callback makes a tick do nothing.
    if (callback != nullptr)
        callback (nowMs);
}
