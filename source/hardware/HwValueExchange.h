#pragma once

#include "HwClock.h"

#include <atomic>
#include <functional>
#include <limits>
#include <optional>

/** Writes a device value into its own field of a 64-byte report, leaving every other bit alone. */
using HwFrameWriter = std::function<void (char* report, int deviceValue)>;

//==============================================================================
/** The send, echo and resend cycle of one value of the unit.

    Towards the unit: the message thread marks a device value to be sent; the HID thread writes it
    into the next reply, after which it awaits the unit's echo. Until the unit reports it back,
    every reply that other values ask for carries it too, and the echo timer marks it again every
    second, so a lost or ignored reply is repeated; a value never echoed gives way to the unit's after
    maxEchoWaitMs.

    Towards the plug-in: the HID thread offers every device value it reads from a report. A new
    value is taken only while the plug-in has nothing of its own on the way (neither waiting to be
    sent nor awaiting its echo), so the two sides never swap values; the owner then applies it on
    the message thread. A value taken is stamped with the count of the plug-in's values marked so
    far; if the plug-in marked a newer value before the owner could apply it, it is stale and is
    not applied (the plug-in's value goes to the unit instead, and the two sides meet there).

    Device value -1 means "nothing to send" (the snapshot selector and the meters never send).

    Threads: markToSend, markRecalled, serviceEchoTimer, drainIfPending, recallRequested, isMarkedSinceRecall and
    the values to apply on the message thread; offerDeviceValue, writeIfPending, settleForRecall,
    sendLandedWithRecall, dropForOtherMemory, dropRecalled, leaveSentBehind, replyNotWritten and forceWrite on the HID thread (or on the message thread
    while the bridge builds no replies).
    Every field crossing the two is one atomic word; the echo timer is a deadline that both threads
    move by compare-and-swap. Nothing here locks or allocates. */
class HwValueExchange
{
public:
    static constexpr int none = -1;
    static constexpr int echoPeriodMs = 1000;

    /** The longest a value waits for its echo, sent again every echoPeriodMs: a unit that clamps or refuses it
        never echoes it. After that the unit's value stands, and the plug-in takes it. Longer than every other wait
        of the link, and than a unit that carries out replies seconds late needs. */
    static constexpr int maxEchoWaitMs = 4 * echoPeriodMs;

    explicit HwValueExchange (const HwClock& clock = HwClock::system()) noexcept;
    virtual ~HwValueExchange() = default;

    //==============================================================================
    /** Message thread: the plug-in's value changed; its device form goes out with the next reply. */
    void markToSend (int deviceValue) noexcept;

    /** Message thread: the device value that offerDeviceValue last asked to apply. */
    int getValueToApply() const noexcept { return valueOf (hidValueToApply.load()); }

    /** Message thread: the device value to apply, or nothing if the plug-in has marked a value
        of its own since the unit's value was taken. */
    std::optional<int> getValueToApplyIfCurrent() const noexcept;

    /** Message thread: runs the echo timer if it is due at nowMs. A value the unit's last report
        holds is confirmed (a newer value waiting to be sent stays waiting); an unconfirmed one is
        marked again, until it has waited maxEchoWaitMs since it first went out: then the wait ends,
        and the unit's last reported value is to be applied as taken from the unit (returns true). A
        newer value waiting to be sent ends it all the same, but wins over the unit's value.
        A value equal to the unit's earlier one has no echo that tells it apart, but
        a report of anything else since (another memory switched in, a knob turned) shows that
        the unit does not hold it; so does one that the HID thread handles while the timer confirms,
        which sends the value again. */
    bool serviceEchoTimer (juce::int64 nowMs) noexcept;

    //==============================================================================
    /** HID thread: a device value read from the unit. Returns true when the plug-in is to take it
        (the owner posts it to the message thread); the echo of the value awaited confirms it. */
    bool offerDeviceValue (int deviceValue) noexcept;

    /** HID thread: writes the waiting value, if any, into the reply being built and starts waiting
        for its echo. Returns whether it wrote it: only a waiting value asks for a reply.

        Otherwise a value sent earlier and still awaiting its echo goes into the reply too, as the
        plug-in holds it. A reply starts from the unit's last report, which does not hold a value
        the unit has not taken yet; carried back in its old form, it would undo the new value on
        the unit, and once the new value's echo had confirmed it, the old one would come back as a
        turn of the unit's knob. */
    bool writeIfPending (char* report, const HwFrameWriter& writer) noexcept;

    /** Message thread, while the bridge builds no replies: the waiting value, if any, is taken as
        sent without going anywhere (it awaits its echo, and the echo timer sends it again), but
        replies do not carry it until then. Returns whether a value was waiting. */
    bool drainIfPending() noexcept;

    /** Message thread, as a recall of the unit's captured settings is asked for: what is on its way now belongs
        before the recall, which replaces it. */
    void recallRequested() noexcept
    {
        switchSinceRecall.store (false);
        marksAtRecall.store (marks.load());
    }

    /** Message thread: the recall's value lands in the plug-in (nothing marked since the recall was asked for) and
        goes to the unit as markToSend does. It belongs to the memory recalled: a memory switch chosen after the recall
        does not take it to the memory switched to. */
    void markRecalled (int deviceValue) noexcept;

    /** HID thread: a report of a memory other than the one recalled. The recall's value landed by markRecalled, still
        on its way with nothing marked since, is the recalled memory's: it is dropped as dropForOtherMemory does, and
        the unit's value is taken. Returns whether it was. */
    bool dropRecalled() noexcept;

    /** Message thread: the plug-in has marked a value since the last recall was asked for (an edit after it). */
    bool isMarkedSinceRecall() const noexcept { return marks.load() != marksAtRecall.load(); }

    /** Message thread, as the plug-in's memory switch is chosen: what is marked from now on belongs to the memory
        switched to. */
    void memorySwitchChosen() noexcept
    {
        marksAtSwitch.store (marks.load());
        switchSinceRecall.store (true);
    }

    /** Message thread: the memory the plug-in shows from now on; the values marked after this belong to it. */
    void marksGoTo (int memory) noexcept { memoryForMarks.store (memory); }

    /** HID thread: the value just written belongs to no one memory (the handshake writes the whole control set
        into the memory the unit shows, whichever the plug-in showed as it was marked); a value marked since keeps
        its own. */
    void wentToEitherMemory() noexcept
    {
        if (marks.load() == marksAtSend.load())
            markedMemory.store (none);
    }

    /** Any thread: the memory the plug-in showed when the value on its way was last marked; none if not known. */
    int getMarkedMemory() const noexcept { return markedMemory.load(); }

    /** Any thread: the plug-in has marked a value since its last memory switch was chosen. */
    bool isMarkedSinceMemorySwitch() const noexcept { return marks.load() != marksAtSwitch.load(); }

    /** Any thread, while a memory switch waits: the device value on its way to the memory in view, or none. That is
        the last value marked before the switch was chosen while it waits to be sent or awaits its echo; of a value
        marked since, which belongs to the memory switched to, only an earlier one a reply carried there and whose
        echo is awaited. */
    int getValueForMemoryInView() const noexcept;

    /** HID thread, while a memory switch waits for what is on its way to the memory in view: a reply to that memory
        carries the value awaiting its echo there, as writeIfPending does, but not a value marked since the switch
        was chosen, which waits for the memory switched to. */
    void writeAwaited (char* report, const HwFrameWriter& writer) noexcept;

    /** HID thread, before the recalled value is offered: a value marked before recallRequested, waiting to be sent
        or awaiting its echo, is dropped, so no echo wait sends it after the recall and the recalled value is taken,
        whatever the unit held before. A value marked since is an edit after the recall and goes after it. */
    void settleForRecall() noexcept;

    /** HID thread, as the recall's captured settings are read and go back to the unit: the recall's value landed by
        markRecalled ahead of this read, with nothing marked since, goes with them, as the captured value it is. It no
        longer waits to be sent nor awaits an echo of its own, which the unit's reports (the same bytes before and after
        it went out) would never show, and the unit is taken to hold it, as when the HID thread takes the recall first. */
    void sendLandedWithRecall() noexcept;

    /** HID thread: the unit has switched to its other memory by itself. What the plug-in has on its way, waiting to
        be sent or awaiting its echo, was meant for the memory left and is dropped, so none of it goes into the memory
        switched to, and that memory's value is taken whatever the unit held before. A value marked while this runs
        is an edit after the switch and goes to the unit. */
    void dropForOtherMemory() noexcept;

    /** HID thread: the plug-in's memory switch goes out now, without waiting for this value: what went to the memory
        left in a reply and awaits its echo there stays that memory's. Its echo is awaited no longer and it is not sent
        again (the echo timer's resend of it included), so it never lands in the memory switched to, whose value is
        taken. A value marked since it went out goes to the memory switched to. */
    void leaveSentBehind() noexcept;

    /** HID thread: the reply this value last went out in, or was carried in while it awaits its echo, could not be
        written to the unit. It goes with the next reply, rather than once the echo timer finds it unechoed. */
    void replyNotWritten() noexcept;

    /** HID thread: as writeIfPending, but writes the last value marked whether or not it waits. */
    void forceWrite (char* report, const HwFrameWriter& writer) noexcept;

    //==============================================================================
    /** Any thread: what the exchange holds, for owners and tests. */
    bool isWaitingToSend() const noexcept { return needsSend.load(); }
    bool isAwaitingEcho() const noexcept { return sentValue.load() != none; }
    bool isEchoTimerRunning() const noexcept { return echoDeadline.load() != stopped; }

    /** Any thread: nothing waits to be sent and nothing awaits its echo. Reads the flag before the
        echo wait, the reverse of the order in which the HID thread moves a value from one to the
        other, so a value being written is never missed. */
    bool hasNothingOnItsWay() const noexcept { return ! needsSend.load() && sentValue.load() == none; }
    int getValueToSend() const noexcept { return valueToSend.load(); }
    int getSentValue() const noexcept { return sentValue.load(); }
    int getLastHidValue() const noexcept { return lastHidValue.load(); }

    /** Any thread: how many values the plug-in has marked; a resend of the same value (the echo timer's, a reply
        not written) leaves it. */
    juce::uint32 getMarkCount() const noexcept { return marks.load(); }

protected:
    /** Message thread, inside serviceEchoTimer: the echo timer has read what the unit reported and decided that it
        confirms the value sent, and has not yet swapped. Does nothing; a seam where tests let the HID thread's
        report land in between. */
    virtual void echoTimerConfirms() noexcept {}

private:
    static constexpr juce::int64 stopped = std::numeric_limits<juce::int64>::max();

    /** A device value taken from the unit with the plug-in's mark count at that moment, in one
        word so the message thread never sees one without the other. */
    static juce::uint64 stamped (int deviceValue, juce::uint32 marks) noexcept
    {
        return ((juce::uint64) marks << 32) | (juce::uint32) deviceValue;
    }

    static int valueOf (juce::uint64 s) noexcept { return (int) (juce::uint32) (s & 0xffffffffu); }
    static juce::uint32 marksOf (juce::uint64 s) noexcept { return (juce::uint32) (s >> 32); }

    /** Message thread: the echo of sent, due at deadline, is waited for no longer; returns whether the unit's last
        reported value is to be applied. */
    bool endEchoWait (juce::int64 deadline, int sent) noexcept;

    void sendLatest (char* report, const HwFrameWriter* writer) noexcept;
    void write (char* report, const HwFrameWriter* writer, int deviceValue) noexcept;

    const HwClock& clock;

    // Shared by the HID thread and the message thread, one atomic word each.
    std::atomic<juce::uint32> marksAtSwitch { 0 };  // marks when the plug-in's last memory switch was chosen
    std::atomic<int> lastHidValue { none };     // last value taken from the unit or confirmed by its echo
    std::atomic<int> lastReported { none };     // last value the unit reported, taken or not
    std::atomic<juce::uint64> hidValueToApply { stamped (none, 0) };  // taken from the unit, stamped
    std::atomic<juce::uint32> marks { 0 };      // values the plug-in has marked; message thread writes
    std::atomic<int> valueToSend { none };      // the plug-in's value in device form
    std::atomic<juce::uint32> marksAtSend { 0 };  // marks when sentValue last went out
    std::atomic<int> sentValue { none };        // written into a reply, awaiting its echo
    std::atomic<bool> sentInReply { false };    // sentValue went out (not drained): replies carry it
    std::atomic<bool> needsSend { false };      // valueToSend goes into the next reply
    std::atomic<juce::int64> echoDeadline { stopped };
    std::atomic<juce::int64> echoWaitSince { 0 };  // when sentValue first went out
    std::atomic<juce::uint32> marksAtRecall { 0 };  // marks when the last recall was asked for
    std::atomic<bool> switchSinceRecall { false };  // a memory switch chosen since the last recall was asked for
    std::atomic<juce::uint32> marksAtLanding { ~0u };  // marks when a recall's value last landed
    std::atomic<int> memoryForMarks { none };  // the plug-in's memory for what is marked from now on
    std::atomic<int> markedMemory { none };    // the plug-in's memory when the last value was marked

    static_assert (std::atomic<juce::uint64>::is_always_lock_free && std::atomic<juce::int64>::is_always_lock_free,
                   "the HID thread takes no lock");

    JUCE_DECLARE_NON_COPYABLE (HwValueExchange)
};
