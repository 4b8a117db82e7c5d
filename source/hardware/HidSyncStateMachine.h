#pragma once

#include "HwValueExchange.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

/** The device bridge's synchronisation state: what it does with each report of the unit.

    After attachment the bridge captures the unit's main frame and the settings frame of its
    active memory, then answers one main frame and one memory-A settings frame with the plug-in's
    values, and from then on exchanges changes both ways. The message thread steps in to pause the
    exchange around a reset, to resend what the reset changed, and to send the captured frames back
    (a recall).

    The capture always completes first: a resend asked for before the unit's frames were captured
    resumes the handshake at the capture, one asked for before the whole control set went out
    resumes it at the main-frame write, and a recall with nothing captured is not started.

    No wait for the unit lasts for ever: a unit can miss a reply, or its own memory button can
    take it away from the memory a reply switched it to. A main frame that comes while the
    settings frame of the captured memory is awaited is captured in its place, so the capture
    follows the unit's memory. The handshake's switch to the plug-in's memory is asked again as
    its echo timer sends it again, and after maxWaitMs the control set goes to the memory the unit
    shows. A reset's resend waits at most maxWaitMs for the plug-in's memory after its main-frame
    reply, then goes on as the steady exchange, which reads the memory the unit shows. A recall asks for its switch again every askAgainMs while the unit shows another memory,
    and at once when the unit leaves the memory before the captured settings went out; each of its
    waits (for the switch, the captured memory's settings report, the report after the captured
    settings) gives up after maxWaitMs, as the recall is given up when the unit goes away: the
    exchange goes on. A captured frame whose reply could not be written goes again with the next
    report of its kind, within the same wait. After the captured settings went out, a report of
    that memory still holding other settings comes from a unit that carries out replies later than
    it reports: it is not the unit's own, and the exchange waits (within maxWaitMs) for one holding
    the captured settings before reading or answering that memory again.

    A load the plug-in carries out is followed here too: begun, then its control set marked, it ends
    with the first main frame answered with the plug-in's own values, which carries its memory switch.

    State, recall step, the progress of the handshake and a request counter live in one atomic
    word. A request of the message thread replaces the word outright; the HID thread decides from
    the word it read and moves on only by compare-and-swap from exactly that word, so a request
    made while it handles a report is never overwritten, and a report that raced with a request is
    not acted on.

    Threads: onReport and commit on the HID thread; the requests on any thread (the message thread,
    and the HID thread when the unit goes away). */
class HidSyncStateMachine
{
public:
    enum SyncState
    {
        waitMainFrame = 0,        ///< waiting for the first main frame after attachment or loss
        waitSettingsFrame = 1,    ///< waiting for the first settings frame of the unit's active memory
        sendMainFrame = 3,        ///< the next main frame is answered with the plug-in's main-frame values
        sendSettingsFrame = 4,    ///< the next settings frame of memory A or of the plug-in's memory is
                                  ///< answered with every control
        synchronised = 5,         ///< steady two-way exchange
        paused = 6,               ///< every report is ignored
        resendMainFrame = 7,      ///< after a reset: the next main frame carries what waits
        resendSettingsFrame = 8,  ///< after a reset: the next active settings frame carries what waits (a main
                                  ///< frame meanwhile carries a memory switch that waits)
        revertMainFrame = 9,      ///< recall: the captured main frame is sent back
        revertSettingsFrame = 10  ///< recall: the captured settings frame is sent back
    };

    /** Progress of a recall. */
    enum RevertStep
    {
        revertIdle = 0,
        revertMainToSend = 1,
        revertMainSent = 2,
        revertSettingsToSend = 3,
        revertSettingsSent = 4,
        revertMainLost = 5,       ///< the captured main frame's reply could not be written: it goes again
        revertSettingsLost = 6    ///< the captured settings reply could not be written: it goes again
    };

    /** What the bridge does with one report. */
    struct Step
    {
        /** Which frame the bridge offers to the parameters, through which reader. */
        enum class Read { nothing, mainFrame, settingsFrame, capturedMainFrame, capturedSettingsFrame };

        /** Which frame the report is kept as. */
        enum class Capture { nothing, mainFrame, settingsFrame };

        /** What the reply is built from. */
        enum class Source { noReply, report, zeroed, capturedMainFrame, capturedSettingsFrame };

        /** Which parameters write their waiting values into the reply. */
        enum class Values { none, mainFrame, settingsFrame };

        /** When the reply goes out. */
        enum class Reply { never, always, ifAnyWritten };

        Read read = Read::nothing;
        Capture capture = Capture::nothing;
        Source source = Source::noReply;
        Values values = Values::none;
        Reply reply = Reply::never;
        int replyType = 0;

        juce::uint32 from = 0, to = 0;

        juce::int64 nowMs = 0;
        bool startsWait = false;   ///< a new wait for the unit begins now (maxWaitMs runs from here)
        bool asksSwitch = false;   ///< the recall's switch goes out now (askAgainMs runs from here)
        bool givesUpRecall = false; ///< the recall ends without the unit having been given the captured frames
        bool endsLoad = false;     ///< a main frame answered with the plug-in's values: it carries a load's switch

        /** The report changes nothing, not even the state. */
        bool isIgnored() const noexcept
        {
            return from == to && read == Read::nothing && capture == Capture::nothing && reply == Reply::never;
        }
    };

    /** What the bridge knows as a report comes in. Settings types: 1 memory A, 2 memory B. */
    struct Report
    {
        int type = 0;                ///< the low four bits of byte 0
        int unitSettingsType = 1;    ///< of the memory the unit had active when it was captured
        int pluginSettingsType = 1;  ///< of the memory the plug-in holds active
        int shownSettingsType = 1;   ///< of the memory the unit's last main frame shows (this one's, for a main frame)
        juce::int64 nowMs = 0;       ///< the link's clock

        /** A settings report of the captured memory holding every value of the captured settings frame: a unit
            slower than its reports carried out the recall's settings. */
        bool holdsCapturedSettings = false;

        /** The plug-in's memory switch waits for values on their way to the memory in view: a main-frame reply does
            not carry it. */
        bool switchWaits = false;
    };

    /** How often a recall asks again for a switch the unit has not shown; a switch's reply
        lost on its way is sent again as often. */
    static constexpr int askAgainMs = HwValueExchange::echoPeriodMs;

    /** The longest the link waits for the unit to show a memory it was switched to: long enough
        for one switch sent again. */
    static constexpr int maxWaitMs = 2 * HwValueExchange::echoPeriodMs;

    /** The link's waits beside the exchange: the plug-in's memory switch waiting for values on their way to the
        memory in view, and values kept apart at a load waiting for that memory. */
    enum class Beside { memorySwitch, keptApart };

    /** What such a wait does with the report in hand. */
    enum class Wait { over, goesOn, givenUp };

    /** HID thread: whether the wait given goes on at nowMs while what it waits for stands (waiting). It begins at the
        first report that finds it standing and is given up once it has lasted maxWaitMs; it is over when what it
        waited for has gone. Given up or over, the next report that finds it standing begins it again. */
    Wait waitBeside (Beside which, bool waiting, juce::int64 nowMs) noexcept;

    /** HID thread: the wait given is over, ended by the unit (it took what was waited for). */
    void endWaitBeside (Beside which) noexcept { besideSinceMs[(size_t) which] = -1; }

    /** HID thread: what to do with a report. */
    Step onReport (const Report& report) const noexcept;

    /** HID thread: moves to the step's state unless a request came in since onReport read it.
        Returns false when the step is void and must not be acted on. */
    bool commit (const Step& step) noexcept;

    /** HID thread, straight after a recall's reply (a captured frame) could not be written: the unit
        never saw it, so it goes again with the next report of its kind rather than the recall taking
        the next report as done. The recall's wait runs on from when it began. */
    void recallReplyNotWritten() noexcept;

    //==============================================================================
    /** Any thread: the exchange stops; every report is ignored. */
    void requestPause() noexcept { request (Request::pause); }

    /** Any thread: the next main frame and active settings frame carry what waits to be sent.
        Before the handshake has written the whole control set, it goes on with the handshake
        instead (from the capture if that is not complete), so the unit still gets every value. */
    void requestResend() noexcept { request (Request::resend); }

    /** Any thread: the captured frames go back to the unit and into the plug-in. Does nothing
        while the unit's frames have not been captured: there is nothing to send back. */
    void requestRevert() noexcept { request (Request::revert); }

    /** Any thread: the unit is gone or detached; the next attachment captures again. */
    void restart() noexcept { request (Request::restart); }

    /** Message thread: a load begins. Until it ends, its memory switch waits for nothing. */
    void loadBegins() noexcept { load.store (loadUnderWay); }

    /** Message thread: the load's control set is marked. The load ends with the first main frame answered with the
        plug-in's own main-frame values (Step::endsLoad), which carries its switch: not with one a recall answers
        with its captured frame, one the handshake or a pause leaves unanswered, or one answered while the switch
        waits. */
    void loadMarked() noexcept { load.store (loadControlSetMarked); }

    /** Message thread: the plug-in's memory chosen again after the load's control set was marked and before its switch
        went out: the load ends without its switch. Returns whether one did. */
    bool loadSwitchReplaced() noexcept
    {
        int marked = loadControlSetMarked;
        return load.compare_exchange_strong (marked, noLoad);
    }

    /** Any thread: a load has begun and not ended. */
    bool isLoadOnItsWay() const noexcept { return load.load() != noLoad; }

    /** Any thread: recalls that ended without the unit having taken the captured frames (every wait for it given
        up); the exchange went on from what the unit holds. */
    juce::uint32 getRecallsGivenUp() const noexcept { return recallsGivenUp.load(); }

    /** Any thread. */
    SyncState getState() const noexcept { return stateOf (word.load()); }
    RevertStep getRevertStep() const noexcept { return stepOf (word.load()); }

    /** Any thread: the unit's main frame and settings frame have been captured. */
    bool hasCaptured() const noexcept { return (word.load() & capturedFlag) != 0; }

    /** Any thread: the handshake has written the plug-in's whole control set to the unit, or a recall has ended it
        (both sides go on from what the unit holds). */
    bool hasWrittenControlSet() const noexcept { return (word.load() & controlSetWrittenFlag) != 0; }

private:
    enum class Request { pause, resend, revert, restart };

    static constexpr juce::uint32 stateMask = 0xffu;
    static constexpr juce::uint32 stepMask = 0xf00u;
    static constexpr juce::uint32 capturedFlag = 0x1000u;
    static constexpr juce::uint32 controlSetWrittenFlag = 0x2000u;
    static constexpr juce::uint32 flagsMask = capturedFlag | controlSetWrittenFlag;
    static constexpr juce::uint32 counterMask = 0xffff0000u;
    static constexpr juce::uint32 counterStep = 0x10000u;

    static SyncState stateOf (juce::uint32 w) noexcept { return (SyncState) (w & stateMask); }
    static RevertStep stepOf (juce::uint32 w) noexcept { return (RevertStep) ((w & stepMask) >> 8); }

    /** w moved to another state and recall step, keeping its counter and flags, adding newFlags. */
    static juce::uint32 withState (juce::uint32 w, int state, int step, juce::uint32 newFlags = 0) noexcept
    {
        return (w & (counterMask | flagsMask)) | newFlags | ((juce::uint32) step << 8) | (juce::uint32) state;
    }

    void request (Request r) noexcept;

    // State, recall step, handshake progress and a request counter that makes every request a
    // new word.
    std::atomic<juce::uint32> word { 0 };

    // A load: begun and marked on the message thread, ended by a committed step on the HID thread.
    enum LoadState { noLoad, loadUnderWay, loadControlSetMarked };
    std::atomic<int> load { noLoad };

    std::atomic<juce::uint32> recallsGivenUp { 0 };  // committed steps that gave a recall up; HID thread writes

    // HID thread only: when the wait for the unit began, and when the recall last asked for its
    // switch. Only states that a committed step leads into read them, after that step set them.
    juce::int64 waitSinceMs = 0;
    juce::int64 switchAskedMs = 0;

    // HID thread only: when each wait beside the exchange began; -1 while it does not wait.
    std::array<juce::int64, 2> besideSinceMs { -1, -1 };
};
