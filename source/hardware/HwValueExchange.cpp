#include "HwValueExchange.h"

HwValueExchange::HwValueExchange (const HwClock& c) noexcept
    : clock (c)
{
}

void HwValueExchange::markToSend (int deviceValue) noexcept
{
    if (deviceValue == none)
        return;

    // The value before the flag: the HID thread reads the value after taking the flag. The count
    // after the flag: a unit value stamped with the new count was taken after the flag was up,
    // which offerDeviceValue refuses, so any value taken earlier carries an older count.
    markedMemory.store (memoryForMarks.load());
    valueToSend.store (deviceValue);
    needsSend.store (true);
    marks.store (marks.load() + 1);
}

void HwValueExchange::markRecalled (int deviceValue) noexcept
{
    markToSend (deviceValue);

    // The memory recalled, not necessarily the one the plug-in shows now: dropRecalled keeps it there.
    markedMemory.store (none);

    // Nothing was marked since the recall, so nothing since a switch chosen after it: the switch waits for this value
    // as for an edit made before it, which goes to the memory in view.
    if (switchSinceRecall.load())
        marksAtSwitch.store (marks.load());

    marksAtLanding.store (marks.load());
}

bool HwValueExchange::dropRecalled() noexcept
{
    if (marks.load() != marksAtLanding.load() || hasNothingOnItsWay())
        return false;

    dropForOtherMemory();
    return true;
}

std::optional<int> HwValueExchange::getValueToApplyIfCurrent() const noexcept
{
    const auto s = hidValueToApply.load();

    if (marksOf (s) != marks.load())
        return std::nullopt;

    return valueOf (s);
}

bool HwValueExchange::serviceEchoTimer (juce::int64 nowMs) noexcept
{
    auto deadline = echoDeadline.load();

    if (deadline == stopped || nowMs < deadline)
        return false;

    auto sent = sentValue.load();

    if (sent == none || sent == lastReported.load())
    {
        // Confirmed. Only if the HID thread has not sent again meanwhile (it would have moved the
        // deadline); a value waiting to be sent keeps waiting.
        auto taken = lastHidValue.load();
        echoTimerConfirms();

        // The unit holds it from now on, so a report of the value it held before is a change again
        // (a recall, its knob turned back). Unless the HID thread has taken a newer value meanwhile.
        if (echoDeadline.compare_exchange_strong (deadline, stopped) && sent != none
            && sentValue.compare_exchange_strong (sent, none))
        {
            lastHidValue.compare_exchange_strong (taken, sent);

            // A report of another value that came in while this decided was refused (the echo still awaited, or the
            // unit's earlier value as no change), and an identical report is not offered again: the unit does not
            // hold the value. It goes out again, as it would had the report come first. Marked, so a value the HID
            // thread takes from here on is stale, and the two meet on the plug-in's value.
            if (lastReported.load() != sent && ! needsSend.load() && valueToSend.load() == sent)
                markToSend (sent);
        }

        return false;
    }

    // Not echoed: send the same value again, unless a newer one is already on its way (then
    // valueToSend differs from what was sent, or is waiting already). A newer value held back (a
    // memory switch it waits for) does not keep this one waiting, nor carried in replies, for good.
    const bool newer = valueToSend.load() != sent;
    const bool resendWaits = needsSend.load() && ! newer;

    if (! resendWaits && nowMs - echoWaitSince.load() >= maxEchoWaitMs)
        return endEchoWait (deadline, sent);

    if (! newer)
        needsSend.store (true);

    echoDeadline.compare_exchange_strong (deadline, nowMs + echoPeriodMs);
    return false;
}

bool HwValueExchange::endEchoWait (juce::int64 deadline, int sent) noexcept
{
    // Unless the HID thread has sent again or taken the echo meanwhile (it moves the deadline first).
    if (! echoDeadline.compare_exchange_strong (deadline, stopped) || ! sentValue.compare_exchange_strong (sent, none))
        return false;

    sentInReply.store (false);
    const auto reported = lastReported.load();
    lastHidValue.store (reported);

    // A newer value of the plug-in's waits to be sent: it wins over the unit's, as in offerDeviceValue.
    if (reported == none || needsSend.load())
        return false;

    hidValueToApply.store (stamped (reported, marks.load()));
    return true;
}

bool HwValueExchange::offerDeviceValue (int deviceValue) noexcept
{
    lastReported.store (deviceValue);

    if (deviceValue == lastHidValue.load())
        return false;

    auto sent = sentValue.load();

    if (sent == none)
    {
        // A value of the plug-in's that waits to be sent wins: taking the unit's value now would
        // set the model to it while the reply sets the unit to the plug-in's, and the two would
        // stay apart. The count before the flag (markToSend raises them the other way round).
        const auto marked = marks.load();

        if (needsSend.load())
            return false;

        lastHidValue.store (deviceValue);
        hidValueToApply.store (stamped (deviceValue, marked));
        return true;
    }

    if (deviceValue == sent)
    {
        echoDeadline.store (stopped);
        lastHidValue.store (deviceValue);
        sentValue.compare_exchange_strong (sent, none);
    }

    // Any other value while an echo is awaited is the unit's old state: ignored.
    return false;
}

bool HwValueExchange::writeIfPending (char* report, const HwFrameWriter& writer) noexcept
{
    if (needsSend.load())
    {
        sendLatest (report, &writer);
        return true;
    }

    writeAwaited (report, writer);
    return false;
}

void HwValueExchange::writeAwaited (char* report, const HwFrameWriter& writer) noexcept
{
    // Still on its way to the unit: the unit's report this reply starts from holds the old value.
    // Confirmed meanwhile by the echo timer, it is what the unit reported anyway.
    const auto awaited = sentValue.load();

    if (awaited != none && sentInReply.load())
        writer (report, awaited);
}

int HwValueExchange::getValueForMemoryInView() const noexcept
{
    if (! isMarkedSinceMemorySwitch())
        return hasNothingOnItsWay() ? none : valueToSend.load();

    const auto awaited = sentValue.load();
    return sentInReply.load() ? awaited : none;
}

bool HwValueExchange::drainIfPending() noexcept
{
    if (! needsSend.load())
        return false;

    sendLatest (nullptr, nullptr);
    return true;
}

void HwValueExchange::settleForRecall() noexcept
{
    const auto recall = marksAtRecall.load();

    if (marks.load() != recall || hasNothingOnItsWay())
        return;

    echoDeadline.store (stopped);
    sentInReply.store (false);
    sentValue.store (none);
    needsSend.store (false);
    lastHidValue.store (none);

    // Marked while this ran: an edit after the recall, which goes after it.
    if (marks.load() != recall)
        needsSend.store (true);
}

void HwValueExchange::sendLandedWithRecall() noexcept
{
    const auto marked = marks.load();
    const auto landed = valueToSend.load();

    if (marked != marksAtLanding.load() || hasNothingOnItsWay())
        return;

    echoDeadline.store (stopped);
    sentInReply.store (false);
    sentValue.store (none);
    needsSend.store (false);
    lastHidValue.store (landed);

    // Marked while this ran: an edit after the recall, which goes after it.
    if (marks.load() != marked)
        needsSend.store (true);
}

void HwValueExchange::dropForOtherMemory() noexcept
{
    // markToSend writes the value, then the flag, then the count: a mark that overlaps this shows in one of the
    // three once the flag is down, and raises it again.
    const auto marked = marks.load();
    const auto value = valueToSend.load();

    if (hasNothingOnItsWay())
        return;

    echoDeadline.store (stopped);
    sentInReply.store (false);
    sentValue.store (none);
    needsSend.store (false);
    lastHidValue.store (none);

    if (marks.load() != marked || valueToSend.load() != value)
        needsSend.store (true);
}

void HwValueExchange::leaveSentBehind() noexcept
{
    const auto sent = sentValue.load();

    if (sent == none || ! sentInReply.load())
        return;

    // Waiting again with no mark since it went out: the echo timer's resend of the same value.
    const auto resend = marks.load() == marksAtSend.load() && valueToSend.load() == sent;

    echoDeadline.store (stopped);
    sentInReply.store (false);
    sentValue.store (none);
    lastHidValue.store (none);

    if (resend)
    {
        needsSend.store (false);

        // Marked while this ran: an edit after the switch, which goes to the unit.
        if (marks.load() != marksAtSend.load())
            needsSend.store (true);
    }
}

void HwValueExchange::replyNotWritten() noexcept
{
    // Only a value replies carry: a drained one never went out and waits for the echo timer. A newer value marked
    // meanwhile waits already.
    const auto sent = sentValue.load();

    if (sent != none && sentInReply.load() && valueToSend.load() == sent)
        needsSend.store (true);
}

void HwValueExchange::forceWrite (char* report, const HwFrameWriter& writer) noexcept
{
    sendLatest (report, &writer);
}

void HwValueExchange::sendLatest (char* report, const HwFrameWriter* writer) noexcept
{
    // The echo wait starts before the flag drops, so the value is never seen as neither waiting
    // nor sent. A value marked while this runs raises the flag again: it goes with the next reply.
    const auto value = valueToSend.load();
    write (report, writer, value);
    needsSend.store (false);

    if (valueToSend.load() != value)
        needsSend.store (true);
}

void HwValueExchange::write (char* report, const HwFrameWriter* writer, int deviceValue) noexcept
{
    if (deviceValue == none)
        return;

    marksAtSend.store (marks.load());

    if (writer != nullptr)
        (*writer) (report, deviceValue);

    // The deadline before the value: an echo timer that sees the new value sees its new deadline.
    // A drained value awaits its echo like a sent one, but replies carry it only once it is sent.
    const auto now = clock.nowMs();

    if (sentValue.load() != deviceValue)
        echoWaitSince.store (now);

    echoDeadline.store (now + echoPeriodMs);
    sentInReply.store (writer != nullptr);
    sentValue.store (deviceValue);
}
