/*
 * Brackets bursts of wheel events with a start and an end by counting down ticks. Each event sets
 * two pending ticks, and each tick takes one away, whether it comes from the wall-clock timer or
 * from a hand-moved clock's frames. The tick that reaches zero ends the burst.
 */
#include "graph/TdMouseWheelWaitableEvent.h"

#include <algorithm>

TdMouseWheelWaitableEvent::TdMouseWheelWaitableEvent (int timeout) : timeoutMs (timeout) {}

TdMouseWheelWaitableEvent::~TdMouseWheelWaitableEvent()
{
    // The callbacks usually capture their owner: drop them before the timer can fire again.
    onWheelStart = nullptr;
    onWheelEnd = nullptr;
    stopTicking();
    // The frame callback captures this, so it is dropped before the object goes.
    frames.reset();
}

void TdMouseWheelWaitableEvent::setClock (FrameClock& c)
{
    if (isActive())
        endWheelGesture();

    clock = &c;
    frames.reset();

    if (! clock->followsDisplay())
        frames = std::make_unique<DisplayFrameAttachment> ([this] (double now) { frame (now); }, *clock);
}

void TdMouseWheelWaitableEvent::registerWheelEvent()
{
    if (! onWheelStart)
        return;

    // With a 100 ms half time-out, an event at 0 ends at 200; another event at 150 re-arms to 2
    // and moves the end to 300.
    pendingTicks.exchange (2);

    if (isActive())
        return;

    onWheelStart();
    startTicking();
}

void TdMouseWheelWaitableEvent::startTicking()
{
    const auto halfTimeout = std::max (timeoutMs / 2, 1);

    if (frames == nullptr)
    {
        startTimer (halfTimeout);
        return;
    }

    ticking = true;
    dueMs = clock->nowMs() + halfTimeout;
}

void TdMouseWheelWaitableEvent::stopTicking()
{
    stopTimer();
    ticking = false;
}

void TdMouseWheelWaitableEvent::frame (double nowMs)
{
    if (! ticking || nowMs < dueMs)
        return;

    // A late frame does not catch up: with due at 100 and a frame at 250 there is one tick and a
    // new due of 250.
    dueMs = std::max (dueMs + std::max (timeoutMs / 2, 1), nowMs);
    timerCallback();
}

void TdMouseWheelWaitableEvent::timerCallback()
{
    if (pendingTicks.fetch_sub (1) - 1 != 0)
        return;

    stopTicking();
    pendingTicks.exchange (-1);

    if (onWheelEnd)
        onWheelEnd();
}

void TdMouseWheelWaitableEvent::endWheelGesture()
{
    stopTicking();
    pendingTicks.exchange (-1);

    if (onWheelEnd)
        onWheelEnd();
}
