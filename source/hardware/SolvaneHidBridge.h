#pragma once

#include "HidAutomatableParameter.h"
#include "HidBridgeOwner.h"
#include "HidDevice.h"
#include "HidNonAutomatableParameter.h"
#include "HidReport.h"
#include "HidSettingsFrame.h"
#include "HidSyncStateMachine.h"
#include "params/ThreadBarierNonAutomatableParameter.h"

#include <array>

/** Makes the plug-in the front panel of one connected unit.

    It listens to one HID device and turns each 64-byte input report into offers of device values
    to its parameter mirrors (one per automatable id, seven for the settings the unit stores,
    sixteen for the unit's meters), and the values they have waiting into at most one reply. When
    attached it first captures the unit's own settings, then writes the plug-in's values over them,
    and from then on keeps both sides in step (HidSyncStateMachine). A reset of the controls pauses
    the exchange and then resends what changed; a recall sends the captured settings back to the
    unit and into the plug-in.

    A memory switch asked for while values of the settings frame are still on their way to the
    unit (an edit committed by the very click that selects the other memory, or the resend of a
    reset made just before) waits: those values go to the memory in view and the switch follows
    once the unit holds them, so they never land in the memory switched to. Once the switch has gone
    out, what is marked after it belongs to the memory switched to: a resend of the switch (its reply
    not written, or the unit slow to carry it out) waits for nothing. A load's control set
    goes with its switch instead; what was on its way to the memory in view when the load began
    goes there first, and the switch and the load follow once the unit holds it.

    A switch made on the unit itself drops what the plug-in has on its way to the memory left,
    waiting to be sent or awaiting its echo: the memory switched to keeps what it holds, and the
    plug-in takes it, also while the plug-in's own switch to that memory still waits to go out; what
    was made for that memory since it was chosen goes there.

    Threads: built, deleted and driven by the command fallback on the message thread, where its
    timer also runs the parameters' echo and gesture timers; the report and connection callbacks
    come on the HID thread (the connection callback also on the message thread, from the connection
    manager). It takes no lock and allocates nothing on the HID thread. The connection manager must
    have detached it before it is deleted. */
class SolvaneHidBridge : public HidDevice::Listener,
                         private TdParamsManager::NonAutomatableParamListener,
                         private juce::Timer
{
public:
    using SyncState = HidSyncStateMachine::SyncState;

    /** How often the parameters' echo and gesture timers are looked at. */
    static constexpr int timerIntervalMs = 10;

    /** The longest a memory switch waits for the values on their way to the memory in view: a
        unit that never echoes, or a value that changes all the time, does not keep it forever.
        Long enough for one resend of a lost reply. */
    static constexpr int maxSwitchWaitMs = HidSyncStateMachine::maxWaitMs;

    /** The seven non-automatable settings the unit stores, in the order they are built. */
    enum Setting
    {
        hardwareABSetting,
        selectedChannelSetting,
        levelMeterTypeSetting,
        levelMeterPhTimeSetting,
        channelFocusSetting,
        graphScaleSetting,
        linkedEngageSetting,
        numSettings
    };

    SolvaneHidBridge (TdParamsManager& manager, HidBridgeOwner& owner, const HwClock& clock = HwClock::system());

    /** Detaches every mirror from the manager and drops the meters to -120 dB. */
    ~SolvaneHidBridge() override;

    //==============================================================================
    /** HID thread: one input report; a reply, if any, is 64 bytes written into the buffer reply
        points to. */
    void hidDeviceReceiveCallback (char* report, int length, char*& reply, int& replyLength) override;

    /** HID thread: the reply just built could not be written; the values it carried go with the next one. */
    void hidReplyNotWritten() override;

    /** HID thread (or the message thread when the connection manager takes the unit back). */
    void hidConnectionCallback (bool connected) override;

    /** HID thread: offer the fields of a main frame or a settings frame to their mirrors. */
    void readHidMainFrame (const char* frame, int length);
    void readHidSettingsFrame (const char* frame, int length);

    //==============================================================================
    /** Message thread: the reset of the controls. Pause, then drain what waits (only while
        connected and once the handshake has written the whole control set; nothing reaches the
        unit), reset, then resend what the reset changed. The resend belongs to the memory the
        plug-in holds at the pause. */
    void pauseExchange();
    void drainPendingSends();
    void resendPendingValues();

    /** Message thread, before a load writes the model: a memory switch the load brings does not wait for the values
        the load replaces; they go with the switch to the memory switched to. Values on their way to the memory in view
        while a switch away from it waits (an edit made there before the switch was chosen, a reset's resend) were
        taken before the load: they are kept apart here and go to that memory first, the switch and the load's control
        set after them. */
    void loadBegins() noexcept;

    /** Message thread, after a load: the whole control set and the selected channel go to the unit's active memory,
        as at attachment. A load that switches the unit to its other memory would otherwise send only what it changed,
        and take back from that memory every control it left as it was. Until the unit echoes them, what that memory
        reports is not taken. The next main frame answered with the plug-in's values ends the load begun by loadBegins. */
    void sendWholeControlSet();

    /** Message thread: sends the settings captured at attachment back to the unit and the plug-in;
        nothing while they have not been captured yet. The recall comes after the edits made before
        it: what they still have on its way is replaced by the captured settings, never sent after
        them. */
    void revertHardwareSettings();

    /** Message thread, before a snapshot switch: a recall asked for and not yet in the plug-in lands now, in the row
        on show, as the unit's answer would (the unit's settings belong to the snapshot the recall was chosen on). The
        unit still gets the captured settings, and the values the switch brings after them. Nothing when no recall
        is on its way, or the one asked for was given up (a reset, the unit lost). */
    void landRecallNow();

    /** Message thread: "IS CONNECTED" as the model holds it. */
    bool isConnected() const;

    /** Any thread: recalls that ended without the unit having taken the captured frames (every wait for it
        given up); the exchange went on from what the unit holds. */
    juce::uint32 getRecallsGivenUp() const noexcept { return sync.getRecallsGivenUp(); }

    SyncState getSyncState() const noexcept { return sync.getState(); }
    HidSyncStateMachine::RevertStep getRevertStep() const noexcept { return sync.getRevertStep(); }

    /** Message thread: runs the mirrors' echo and gesture timers due at nowMs (the bridge's timer
        does this every few milliseconds). */
    void serviceTimers (juce::int64 nowMs);

    HidAutomatableParameter& getHardwareParam (int id) const { return *hardwareParams.getUnchecked (id); }
    HidNonAutomatableParameter& getSetting (Setting s) const { return *settings[(size_t) s]; }
    HidNonAutomatableParameter& getMeter (int index) const { return *meterParams.getUnchecked (index); }

private:
    using Frame = std::array<juce::uint8, HidReport::size>;

    void timerCallback() override;

    /** Message thread: the plug-in's memory changes. Called before the memory's mirror marks it to be sent. */
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    /** Returns whether the plug-in takes the unit's memory from it (a switch of the unit's own, not an echo). */
    bool readMainFrame (const juce::uint8* frame);
    void readSettingsFrame (const juce::uint8* frame);

    /** Message thread: the recall asked for was read by the HID thread, or given up, since it was asked for. */
    void followRecallOnItsWay();

    /** HID thread, as a recall reads the captured main frame or settings frame: what the edits before the recall have
        on its way is replaced by the captured values (HwValueExchange::settleForRecall). */
    void settleForRecall (bool mainFrameValues);

    bool writeMainFrameValues (char* frame);
    bool writeSettingsValues (char* frame);

    /** Calls visit on the mirror of every value a main-frame or a settings reply carries, in the
        order they write. */
    template <typename Visit>
    void forEachMainFrameValue (Visit&& visit);
    template <typename Visit>
    void forEachSettingsValue (Visit&& visit);

    /** The settings type of the memory the unit had active when it was captured. HID thread. */
    int unitSettingsType() const noexcept;

    /** The settings type of the memory whose reports the exchange reads and answers: the one the
        plug-in holds active, or the unit's while a switch away from it waits; -1 if none. HID thread. */
    int pluginSettingsType() const noexcept;

    /** HID thread: whether a settings report holds every value of the captured settings frame. */
    bool holdsCapturedSettings (const juce::uint8* report) const noexcept;

    /** HID thread, before a report is acted on: whether the plug-in's switch to its memory waits
        for values on their way to the memory the unit has in view. */
    bool switchWaits();

    /** Any thread: whether what is on its way to this memory goes there now: the exchange is synchronised, or resends a
        reset made while the plug-in held it. Only then does a switch away from it wait, or a load keep values apart. */
    bool exchangesWith (int memory) const noexcept;

    /** Any thread: the plug-in's memory switch away from the memory given waits to go out for the first time. Once it
        has gone out, what is marked after it belongs to the memory switched to; a resend of it (its reply not
        written, the unit slow to carry it out) is no new switch and waits for nothing. */
    bool switchIsNewAwayFrom (int memoryInView) const noexcept;

    /** Any thread: the plug-in chose the memory given, the one in view, while the link knew it on the other memory (its
        switch there went out unanswered, or the unit's own button away from there is not heard of yet). Once the
        switch has gone out, this no longer holds. */
    bool switchIsToMemoryInViewFromOther (int memoryInView) const noexcept;

    /** HID thread: whether values kept apart by loadBegins still wait for the memory in view (and with them the
        switch and the load); gives them up once the unit has left that memory or after maxSwitchWaitMs. */
    bool owedValuesWait();

    /** HID thread, while the exchange goes on: the control set of a load whose switch a memory chosen later replaced
        goes to the load's memory only while the unit shows it (the switch chosen waits for it, as for an edit made
        there); otherwise it is dropped, so none of it goes into the other memory. */
    void settleLoadLeftBehind();

    /** HID thread: a settings report of the memory the values kept apart by loadBegins belong to. Answered with those
        values alone while the report does not hold them all; once it does, they are done. */
    void answerWithOwedValues (const juce::uint8* report, char* reply, int& replyLength);

    /** HID thread: the unit switched memories by itself (its main frame shows the other memory, and it is no echo of
        the plug-in's switch): what the settings values have on their way belonged to the memory left. */
    void unitSwitchedMemory();

    /** HID thread, as the plug-in's switch goes out without having waited for what is on its way to the memory left:
        what was marked for that memory before the switch was chosen and waits to be sent is dropped. */
    void dropMarkedForMemoryLeft (int memoryLeft);

    TdParamsManager& manager;
    HidBridgeOwner& owner;
    const HwClock& clock;

    // Mirrors, shared with the HID thread through their atomics.
    juce::OwnedArray<HidAutomatableParameter> hardwareParams;
    std::unique_ptr<ThreadBarierNonAutomatableParameter> isConnectedSetter;
    std::array<std::unique_ptr<HidNonAutomatableParameter>, numSettings> settings;
    juce::OwnedArray<HidNonAutomatableParameter> meterParams;

    // Written by both threads (requests on the message thread, steps on the HID thread).
    HidSyncStateMachine sync;
    std::atomic<int> resetMemory { -1 };  // the plug-in's memory when the last reset paused the exchange

    // The captured settings frame, for a recall that lands from the message thread: written by the HID thread
    // before the capture is committed, read on the message thread once it has been.
    std::array<std::atomic<juce::uint64>, HidReport::size / 8> publishedSettingsCapture {};
    std::atomic<juce::uint32> recallReads { 0 };   // captured settings frames a recall has read; HID thread writes

    // Message thread: a recall asked for whose settings the plug-in has not taken yet, and the reads counted then.
    bool recallToLand = false;
    bool recallSwitchOwed = false;   // a reset paused a recall whose switch the unit had not shown
    juce::uint32 readsAtRecall = 0;

    // HID thread only.
    Frame capturedMainFrame {};
    Frame capturedSettingsFrame {};
    Frame lastSettingsFrame {};
    std::atomic<int> reportedMemory { 0 };   // the memory in view in the unit's last main frame; HID thread writes

    // Values on their way to the memory in view when a load began during a switch's wait, in the order of
    // forEachSettingsValue (HwValueExchange::none for those with nothing on their way), and that memory; -1 when
    // none. The message thread writes them only while the memory is -1 and then sets it; the HID thread sets it
    // back once they are done.
    std::array<std::atomic<int>, (size_t) HidSettingsFrame::numReadSteps> owedValues {};
    std::atomic<int> owedMemory { -1 };
    // The memory of a load whose control set was marked and whose switch a memory chosen later replaced before it went
    // out; -1 when none. The message thread sets it (and takes it back when the load's memory is chosen again); the
    // HID thread settles it.
    std::atomic<int> loadMemoryLeft { -1 };
    // The plug-in's memory switch gave up waiting for its echo and takes the unit's memory; the message thread sets it,
    // the HID thread drops what was on its way at its next report.
    std::atomic<bool> memorySwitchGivenUp { false };
    // The switch's mark count when a reply last carried it out; written by the HID thread. -1 before any.
    std::atomic<juce::int64> switchOutAtMarks { -1 };
    std::atomic<int> loadMemory { -1 };      // the plug-in's memory when the last load marked its control set
    bool switchWaiting = false;              // for the report being acted on
    HidSyncStateMachine::Step::Values lastReplyValues = HidSyncStateMachine::Step::Values::none;  // of its reply
    bool lastReplyRecalls = false;           // its reply carried a captured frame

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SolvaneHidBridge)
};
