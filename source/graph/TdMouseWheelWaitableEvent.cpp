#include "graph/TdMouseWheelWaitableEvent.h"

#include <algorithm>

TdMouseWheelWaitableEvent::TdMouseWheelWaitableEvent (int timeout) : timeoutMs (timeout) {}

TdMouseWheelWaitableEvent::~TdMouseWheelWaitableEvent()
{
    // The callbacks usually capture their owner: drop them before the timer can fire again.
    onWheelStart = nullptr;
    onWheelEnd = nullptr;
    stopTimer();
}

void TdMouseWheelWaitableEvent::registerWheelEvent()
{
    if (! onWheelStart)
        return;

    pendingTicks.exchange (2);

    if (isTimerRunning())
        return;

    onWheelStart();
    startTimer (std::max (timeoutMs / 2, 1));
}

void TdMouseWheelWaitableEvent::timerCallback()
{
    if (pendingTicks.fetch_sub (1) - 1 != 0)
        return;

    stopTimer();
    pendingTicks.exchange (-1);

    if (onWheelEnd)
        onWheelEnd();
}

void TdMouseWheelWaitableEvent::endWheelGesture()
{
    stopTimer();
    pendingTicks.exchange (-1);

    if (onWheelEnd)
        onWheelEnd();
}
