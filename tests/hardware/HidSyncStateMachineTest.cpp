#include "hardware/HidSyncStateMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
using Sync = HidSyncStateMachine;
using Step = Sync::Step;

/** As settings types: the memory the unit had active when captured, the plug-in's active memory, and the memory the
    unit shows now (0: the captured one); with the link's clock. */
struct Memories
{
    int unit = 1;
    int plugin = 1;
    int shown = 0;
    juce::int64 nowMs = 0;
    bool holdsCaptured = true;  // a settings report holds the captured settings (a unit that carried out the recall)
};

Sync::Report reportOf (int type, Memories m = {})
{
    Sync::Report r;
    r.type = type;
    r.unitSettingsType = m.unit;
    r.pluginSettingsType = m.plugin;
    r.shownSettingsType = m.shown != 0 ? m.shown : m.unit;
    r.nowMs = m.nowMs;
    r.holdsCapturedSettings = m.holdsCaptured;
    return r;
}

/** Hands one report of this type to the machine as the bridge does. */
Step feed (Sync& sync, int type, Memories m = {})
{
    auto step = sync.onReport (reportOf (type, m));
    EXPECT_TRUE (sync.commit (step));
    return step;
}

struct Expect
{
    int type;
    Step::Read read;
    Step::Capture capture;
    Step::Source source;
    Step::Values values;
    Step::Reply reply;
    int replyType;
    Sync::SyncState after;
};

void run (Sync& sync, std::initializer_list<Expect> sequence, Memories m = {})
{
    int index = 0;

    for (const auto& e : sequence)
    {
        SCOPED_TRACE ("report " + std::to_string (index++) + " of type " + std::to_string (e.type));
        const auto step = feed (sync, e.type, m);
        EXPECT_EQ (step.read, e.read);
        EXPECT_EQ (step.capture, e.capture);
        EXPECT_EQ (step.source, e.source);
        EXPECT_EQ (step.values, e.values);
        EXPECT_EQ (step.reply, e.reply);

        if (step.reply != Step::Reply::never)
        {
            EXPECT_EQ (step.replyType, e.replyType);
        }

        EXPECT_EQ (sync.getState(), e.after);
    }
}

using R = Step::Read;
using C = Step::Capture;
using S = Step::Source;
using V = Step::Values;
using Y = Step::Reply;

const Expect ignored (int type, Sync::SyncState state)
{
    return { type, R::nothing, C::nothing, S::noReply, V::none, Y::never, 0, state };
}

TEST (SyncStateMachine, HandshakeWithMemoryACapturesThenWritesThePluginsValues)
{
    Sync sync;
    run (sync, {
        ignored (2, Sync::waitMainFrame),
        ignored (1, Sync::waitMainFrame),
        { 0, R::nothing, C::mainFrame, S::noReply, V::none, Y::never, 0, Sync::waitSettingsFrame },
        ignored (2, Sync::waitSettingsFrame),
        { 1, R::nothing, C::settingsFrame, S::noReply, V::none, Y::never, 0, Sync::sendMainFrame },
        { 0, R::nothing, C::nothing, S::report, V::mainFrame, Y::always, 0, Sync::sendSettingsFrame },
        ignored (2, Sync::sendSettingsFrame),
        { 1, R::nothing, C::nothing, S::zeroed, V::settingsFrame, Y::always, 1, Sync::synchronised },
        { 0, R::mainFrame, C::nothing, S::report, V::mainFrame, Y::ifAnyWritten, 0, Sync::synchronised },
        { 1, R::settingsFrame, C::nothing, S::report, V::settingsFrame, Y::ifAnyWritten, 1, Sync::synchronised },
        ignored (2, Sync::synchronised),
        ignored (3, Sync::synchronised),
    });
}

TEST (SyncStateMachine, HandshakeWithMemoryBCapturesBAndWritesTheControlSetToThePluginsMemory)
{
    // The main-frame reply has switched the unit to the plug-in's memory B: it sends only type 2.
    Sync sync;
    const Memories b { 2, 2 };
    run (sync, {
        { 0, R::nothing, C::mainFrame, S::noReply, V::none, Y::never, 0, Sync::waitSettingsFrame },
        ignored (1, Sync::waitSettingsFrame),
        { 2, R::nothing, C::settingsFrame, S::noReply, V::none, Y::never, 0, Sync::sendMainFrame },
        { 0, R::nothing, C::nothing, S::report, V::mainFrame, Y::always, 0, Sync::sendSettingsFrame },
        { 2, R::nothing, C::nothing, S::zeroed, V::settingsFrame, Y::always, 2, Sync::synchronised },
        ignored (1, Sync::synchronised),
        { 2, R::settingsFrame, C::nothing, S::report, V::settingsFrame, Y::ifAnyWritten, 2, Sync::synchronised },
    }, b);
}

TEST (SyncStateMachine, ControlSetAnswersMemoryAOrThePluginsMemoryAndNothingElse)
{
    const struct
    {
        Memories memories;
        int ignoredType;  // 0 when no settings type is ignored
        int answeredType;
    } cases[] = {
        { { 1, 1 }, 2, 1 },
        { { 2, 1 }, 2, 1 },  // the plug-in's memory A
        { { 1, 2 }, 0, 1 },  // memory A before the unit has switched to B
        { { 1, 2 }, 0, 2 },  // memory B once it has
        { { 2, 2 }, 0, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("unit " + std::to_string (c.memories.unit) + ", plug-in " + std::to_string (c.memories.plugin)
                      + ", answering " + std::to_string (c.answeredType));
        Sync sync;
        feed (sync, 0, c.memories);
        feed (sync, c.memories.unit, c.memories);
        feed (sync, 0, c.memories);
        ASSERT_EQ (sync.getState(), Sync::sendSettingsFrame);
        EXPECT_FALSE (sync.hasWrittenControlSet());

        if (c.ignoredType != 0)
            run (sync, { ignored (c.ignoredType, Sync::sendSettingsFrame) }, c.memories);

        run (sync, { { c.answeredType, R::nothing, C::nothing, S::zeroed, V::settingsFrame, Y::always, c.answeredType,
                       Sync::synchronised } }, c.memories);
        EXPECT_TRUE (sync.hasWrittenControlSet());
    }
}

void synchronise (Sync& sync)
{
    for (int type : { 0, 1, 0, 1 })
        feed (sync, type);

    ASSERT_EQ (sync.getState(), Sync::synchronised);
}

// A load's switch goes with the first main frame answered with the plug-in's own main-frame values: that frame ends the
// load, and no other does.
TEST (SyncStateMachine, ALoadEndsWithTheFirstMainFrameAnsweredWithThePluginsValues)
{
    const auto recallWithItsMainFrameSent = [] (Sync& s)
    {
        synchronise (s);
        s.requestRevert();
        feed (s, 0);
    };

    const struct
    {
        const char* name;
        std::function<void (Sync&)> into;
        bool marked;       // the load's control set is marked
        bool switchWaits;
        bool ends;
    } cases[] = {
        { "synchronised", synchronise, true, false, true },
        { "synchronised, the control set not marked yet", synchronise, false, false, false },
        { "synchronised, the switch waiting", synchronise, true, true, false },
        { "resend", [] (Sync& s) { synchronise (s); s.requestResend(); }, true, false, true },
        { "paused", [] (Sync& s) { synchronise (s); s.requestPause(); }, true, false, false },
        { "recall, nothing sent", [] (Sync& s) { synchronise (s); s.requestRevert(); }, true, false, false },
        { "recall, its main frame sent", recallWithItsMainFrameSent, true, false, false },
        { "handshake, capturing", [] (Sync&) {}, true, false, false },
        { "handshake, its main-frame reply", [] (Sync& s) { feed (s, 0); feed (s, 1); }, true, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Sync sync;
        c.into (sync);
        sync.loadBegins();

        if (c.marked)
            sync.loadMarked();

        auto report = reportOf (0);
        report.switchWaits = c.switchWaits;
        ASSERT_TRUE (sync.commit (sync.onReport (report)));
        EXPECT_EQ (sync.isLoadOnItsWay(), ! c.ends);
    }
}

// Another memory chosen while a load waits for its switch ends the load without it, once its control set is marked:
// before that, the switch heard is the load's own.
TEST (SyncStateMachine, ALoadsSwitchIsReplacedOnlyOnceItsControlSetIsMarked)
{
    Sync sync;
    synchronise (sync);
    EXPECT_FALSE (sync.loadSwitchReplaced()) << "no load";

    sync.loadBegins();
    EXPECT_FALSE (sync.loadSwitchReplaced()) << "the load's own switch";
    EXPECT_TRUE (sync.isLoadOnItsWay());

    sync.loadMarked();
    EXPECT_TRUE (sync.loadSwitchReplaced());
    EXPECT_FALSE (sync.isLoadOnItsWay());
    EXPECT_FALSE (sync.loadSwitchReplaced()) << "ended already";
}

// A wait beside the exchange begins with the first report that finds what it waits for standing, goes on for less than
// the longest wait, and then is given up; gone before that, it is over. Either way, the next standing report begins a
// new one. The two waits keep their own clocks.
TEST (SyncStateMachine, AWaitBesideTheExchangeEndsWithinTheLongestWait)
{
    using W = Sync::Wait;
    using B = Sync::Beside;

    const struct
    {
        B which;
        bool waiting;
        juce::int64 atMs;
        W expected;
    } steps[] = {
        { B::memorySwitch, true, 0, W::goesOn },
        { B::keptApart, true, 1000, W::goesOn },
        { B::memorySwitch, true, Sync::maxWaitMs - 1, W::goesOn },
        { B::memorySwitch, true, Sync::maxWaitMs, W::givenUp },
        { B::memorySwitch, true, Sync::maxWaitMs + 1, W::goesOn },                  // a new wait
        { B::keptApart, true, 1000 + Sync::maxWaitMs - 1, W::goesOn },
        { B::keptApart, false, 1000 + Sync::maxWaitMs - 1, W::over },
        { B::keptApart, true, 1000 + Sync::maxWaitMs, W::goesOn },                  // a new wait
        { B::memorySwitch, true, 2 * Sync::maxWaitMs, W::goesOn },
        { B::memorySwitch, true, 2 * Sync::maxWaitMs + 1, W::givenUp },
    };

    Sync sync;
    int index = 0;

    for (const auto& s : steps)
    {
        SCOPED_TRACE ("step " + std::to_string (index++));
        EXPECT_EQ (sync.waitBeside (s.which, s.waiting, s.atMs), s.expected);
    }

    // Ended by the unit: the next report begins a new wait.
    Sync fresh;
    EXPECT_EQ (fresh.waitBeside (B::keptApart, true, 0), W::goesOn);
    fresh.endWaitBeside (B::keptApart);
    EXPECT_EQ (fresh.waitBeside (B::keptApart, true, Sync::maxWaitMs), W::goesOn);
}

TEST (SyncStateMachine, PauseIgnoresEverythingUntilTheResendSequence)
{
    Sync sync;
    synchronise (sync);
    sync.requestPause();
    run (sync, { ignored (0, Sync::paused), ignored (1, Sync::paused), ignored (2, Sync::paused) });

    sync.requestResend();
    run (sync, {
        ignored (1, Sync::resendMainFrame),
        { 0, R::nothing, C::nothing, S::report, V::mainFrame, Y::always, 0, Sync::resendSettingsFrame },
        ignored (2, Sync::resendSettingsFrame),
        { 1, R::nothing, C::nothing, S::report, V::settingsFrame, Y::ifAnyWritten, 1, Sync::synchronised },
    });
}

TEST (SyncStateMachine, ResendAnswersTheMemoryThePluginHoldsActive)
{
    Sync sync;
    synchronise (sync);
    sync.requestResend();
    const Memories pluginOnB { 1, 2 };
    feed (sync, 0, pluginOnB);
    run (sync, {
        ignored (1, Sync::resendSettingsFrame),
        { 2, R::nothing, C::nothing, S::report, V::settingsFrame, Y::ifAnyWritten, 2, Sync::synchronised },
    }, pluginOnB);
}

// A memory switch marked after the resend's main-frame reply went out (the other memory chosen right after a reset):
// the unit stays on its memory and sends no report of the plug-in's, so a main frame is answered with what waits
// there, the switch; the resend then goes to the memory the plug-in holds active, as ever.
TEST (SyncStateMachine, ResendSendsAMemorySwitchMarkedAfterItsMainFrameReply)
{
    Sync sync;
    synchronise (sync);
    sync.requestResend();
    feed (sync, 0);
    const Memories pluginNowOnB { 1, 2 };
    run (sync, {
        ignored (1, Sync::resendSettingsFrame),
        { 0, R::nothing, C::nothing, S::report, V::mainFrame, Y::ifAnyWritten, 0, Sync::resendSettingsFrame },
        { 2, R::nothing, C::nothing, S::report, V::settingsFrame, Y::ifAnyWritten, 2, Sync::synchronised },
    }, pluginNowOnB);
}

TEST (SyncStateMachine, RecallSendsTheCapturedFramesBackAndReadsThem)
{
    Sync sync;
    synchronise (sync);
    sync.requestRevert();
    EXPECT_EQ (sync.getRevertStep(), Sync::revertMainToSend);
    run (sync, {
        ignored (1, Sync::revertMainFrame),
        { 0, R::capturedMainFrame, C::nothing, S::capturedMainFrame, V::none, Y::always, 0, Sync::revertMainFrame },
    });
    EXPECT_EQ (sync.getRevertStep(), Sync::revertMainSent);
    run (sync, { { 0, R::nothing, C::nothing, S::noReply, V::none, Y::never, 0, Sync::revertSettingsFrame } });
    EXPECT_EQ (sync.getRevertStep(), Sync::revertSettingsToSend);
    run (sync, {
        ignored (0, Sync::revertSettingsFrame),
        { 1, R::capturedSettingsFrame, C::nothing, S::capturedSettingsFrame, V::none, Y::always, 1, Sync::revertSettingsFrame },
    });
    EXPECT_EQ (sync.getRevertStep(), Sync::revertSettingsSent);
    run (sync, { { 1, R::nothing, C::nothing, S::noReply, V::none, Y::never, 0, Sync::synchronised } });
    EXPECT_EQ (sync.getRevertStep(), Sync::revertIdle);
}

TEST (SyncStateMachine, RecallAnswersTheMemoryTheUnitHadWhenCaptured)
{
    Sync sync;
    const Memories capturedB { 2, 1 };

    for (int type : { 0, 2, 0, 1 })
        feed (sync, type, capturedB);

    ASSERT_EQ (sync.getState(), Sync::synchronised);
    sync.requestRevert();
    feed (sync, 0, capturedB);
    feed (sync, 0, capturedB);
    run (sync, {
        ignored (1, Sync::revertSettingsFrame),
        { 2, R::capturedSettingsFrame, C::nothing, S::capturedSettingsFrame, V::none, Y::always, 2, Sync::revertSettingsFrame },
    }, capturedB);
}

// The unit's own button takes it to memory B after the resend's main-frame reply: no report of the plug-in's memory
// comes, and after the longest wait the steady exchange goes on, reading the memory the unit shows.
TEST (SyncStateMachine, ResendWhoseMemoryTheUnitLeftEndsWithinTheLongestWait)
{
    constexpr juce::int64 startMs = 100000;
    Sync sync;
    synchronise (sync);
    sync.requestResend();
    const auto at = [] (juce::int64 ms) { return Memories { 1, 1, 2, startMs + ms }; };
    run (sync, { { 0, R::nothing, C::nothing, S::report, V::mainFrame, Y::always, 0, Sync::resendSettingsFrame } }, at (0));
    run (sync, {
        ignored (2, Sync::resendSettingsFrame),
        { 0, R::nothing, C::nothing, S::report, V::mainFrame, Y::ifAnyWritten, 0, Sync::resendSettingsFrame },
    }, at (Sync::maxWaitMs - 1));
    run (sync, { { 2, R::nothing, C::nothing, S::noReply, V::none, Y::never, 0, Sync::synchronised } }, at (Sync::maxWaitMs));
    run (sync, { { 0, R::mainFrame, C::nothing, S::report, V::mainFrame, Y::ifAnyWritten, 0, Sync::synchronised } },
         at (Sync::maxWaitMs + 10));
}

/** One report at a time on the link's clock, and what the machine makes of it. */
struct Timed
{
    juce::int64 atMs;  // after the recall was asked for
    int type;
    int shown;         // the memory the unit shows, as a settings type
    R read;
    S source;
    Sync::SyncState after;
    Sync::RevertStep stepAfter;
    bool holdsCaptured = true;  // a settings report holds the captured settings
};

/** A recall asked for on a machine synchronised with a unit captured on memory A while the plug-in holds B, then the
    reports one by one. */
void runRecall (const std::vector<Timed>& reports)
{
    constexpr juce::int64 askedAtMs = 100000;
    Sync sync;
    synchronise (sync);
    sync.requestRevert();

    for (const auto& t : reports)
    {
        SCOPED_TRACE ("type " + std::to_string (t.type) + " at " + std::to_string (t.atMs) + " ms");
        const auto step = feed (sync, t.type, { 1, 2, t.shown, askedAtMs + t.atMs, t.holdsCaptured });
        EXPECT_EQ (step.read, t.read);
        EXPECT_EQ (step.source, t.source);
        EXPECT_EQ (step.reply, t.source == S::noReply ? Y::never : t.source == S::report ? Y::ifAnyWritten : Y::always);
        EXPECT_EQ (sync.getState(), t.after);
        EXPECT_EQ (sync.getRevertStep(), t.stepAfter);
    }
}

/** A recall on a unit captured on memory A: whatever the unit does, each of its waits ends within the longest wait.
    The clock does not start at zero, so a wait measured from anything but its own start shows. */
TEST (SyncStateMachine, RecallAsksForItsSwitchAgainAndEndsWithinTheLongestWait)
{
    constexpr int a = 1, b = 2;
    constexpr auto ask = Sync::askAgainMs;
    constexpr auto longest = Sync::maxWaitMs;
    constexpr auto main = Sync::revertMainFrame;
    constexpr auto settings = Sync::revertSettingsFrame;

    const struct
    {
        const char* name;
        std::vector<Timed> reports;
    } cases[] = {
        { "the switch missed for good: asked again, then given up",
          { { 0, 0, b, R::capturedMainFrame, S::capturedMainFrame, main, Sync::revertMainSent },
            { 10, 0, b, R::nothing, S::noReply, main, Sync::revertMainSent },
            { 20, b, b, R::nothing, S::noReply, main, Sync::revertMainSent },
            { ask, 0, b, R::nothing, S::capturedMainFrame, main, Sync::revertMainSent },
            { ask + 10, 0, b, R::nothing, S::noReply, main, Sync::revertMainSent },
            { longest - 1, b, b, R::nothing, S::noReply, main, Sync::revertMainSent },
            { longest, b, b, R::nothing, S::noReply, Sync::synchronised, Sync::revertIdle } } },
        { "the switch missed once: the second ask takes",
          { { 0, 0, b, R::capturedMainFrame, S::capturedMainFrame, main, Sync::revertMainSent },
            { ask, 0, b, R::nothing, S::capturedMainFrame, main, Sync::revertMainSent },
            { ask + 10, 0, a, R::nothing, S::noReply, settings, Sync::revertSettingsToSend },
            { ask + 20, a, a, R::capturedSettingsFrame, S::capturedSettingsFrame, settings, Sync::revertSettingsSent },
            { ask + 30, a, a, R::nothing, S::noReply, Sync::synchronised, Sync::revertIdle } } },
        { "the unit's button between the two replies: the switch is asked again at once",
          { { 0, 0, b, R::capturedMainFrame, S::capturedMainFrame, main, Sync::revertMainSent },
            { 10, 0, a, R::nothing, S::noReply, settings, Sync::revertSettingsToSend },
            { 20, 0, b, R::nothing, S::capturedMainFrame, main, Sync::revertMainSent },
            { 30, b, b, R::nothing, S::noReply, main, Sync::revertMainSent },
            { 40, 0, a, R::nothing, S::noReply, settings, Sync::revertSettingsToSend },
            { 50, a, a, R::capturedSettingsFrame, S::capturedSettingsFrame, settings, Sync::revertSettingsSent },
            { 60, a, a, R::nothing, S::noReply, Sync::synchronised, Sync::revertIdle } } },
        { "the unit's button again, its memory's settings report not coming: given up",
          { { 0, 0, b, R::capturedMainFrame, S::capturedMainFrame, main, Sync::revertMainSent },
            { 10, 0, a, R::nothing, S::noReply, settings, Sync::revertSettingsToSend },
            { 20, 0, b, R::nothing, S::capturedMainFrame, main, Sync::revertMainSent },
            { 30, 0, a, R::nothing, S::noReply, settings, Sync::revertSettingsToSend },
            { longest + 29, b, b, R::nothing, S::noReply, settings, Sync::revertSettingsToSend },
            { longest + 30, b, b, R::nothing, S::noReply, Sync::synchronised, Sync::revertIdle } } },
        { "the switch taken late: its memory's settings report shows it",
          { { 0, 0, b, R::capturedMainFrame, S::capturedMainFrame, main, Sync::revertMainSent },
            { ask, 0, b, R::nothing, S::capturedMainFrame, main, Sync::revertMainSent },
            { longest + 10, a, a, R::nothing, S::noReply, settings, Sync::revertSettingsToSend },
            { longest + 20, 0, a, R::nothing, S::noReply, settings, Sync::revertSettingsToSend },
            { longest + 30, a, a, R::capturedSettingsFrame, S::capturedSettingsFrame, settings, Sync::revertSettingsSent },
            { longest + 40, a, a, R::nothing, S::noReply, Sync::synchronised, Sync::revertIdle } } },
        { "the unit's button after the captured settings went out: done",
          { { 0, 0, a, R::capturedMainFrame, S::capturedMainFrame, main, Sync::revertMainSent },
            { 10, 0, a, R::nothing, S::noReply, settings, Sync::revertSettingsToSend },
            { 20, a, a, R::capturedSettingsFrame, S::capturedSettingsFrame, settings, Sync::revertSettingsSent },
            { 30, 0, b, R::nothing, S::noReply, Sync::synchronised, Sync::revertIdle } } },
        { "no report of the captured memory after its settings went out: given up",
          { { 0, 0, a, R::capturedMainFrame, S::capturedMainFrame, main, Sync::revertMainSent },
            { 10, 0, a, R::nothing, S::noReply, settings, Sync::revertSettingsToSend },
            { 20, a, a, R::capturedSettingsFrame, S::capturedSettingsFrame, settings, Sync::revertSettingsSent },
            { longest + 19, 0, a, R::nothing, S::noReply, settings, Sync::revertSettingsSent },
            { longest + 20, 0, a, R::nothing, S::noReply, Sync::synchronised, Sync::revertIdle } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        runRecall (c.reports);
    }
}

/** A recall on a unit captured on memory A, some of whose replies cannot be written (the bridge says so straight
    after the reply): a captured frame the unit never saw goes again with the next report of its kind, without being
    read into the plug-in again, and within the recall's wait; a recall whose frames never got through is given up
    and says so. */
TEST (SyncStateMachine, RecallSendsAgainWhatTheUnitNeverGotAndSaysWhenItGivesUp)
{
    constexpr int a = 1, b = 2;
    constexpr auto longest = Sync::maxWaitMs;
    constexpr auto main = Sync::revertMainFrame;
    constexpr auto settings = Sync::revertSettingsFrame;

    struct Lossy
    {
        juce::int64 atMs;
        int type;
        int shown;
        bool notWritten;   // the reply to this report could not be written
        R read;
        S source;
        Sync::SyncState after;
        Sync::RevertStep stepAfter;
        bool givesUp = false;
    };

    const struct
    {
        const char* name;
        std::vector<Lossy> reports;
    } cases[] = {
        { "the captured main frame lost while the unit shows its memory: it goes again before the settings",
          { { 0, 0, a, true, R::capturedMainFrame, S::capturedMainFrame, main, Sync::revertMainLost },
            { 10, a, a, false, R::nothing, S::noReply, main, Sync::revertMainLost },
            { 20, 0, a, false, R::nothing, S::capturedMainFrame, main, Sync::revertMainSent },
            { 30, 0, a, false, R::nothing, S::noReply, settings, Sync::revertSettingsToSend },
            { 40, a, a, false, R::capturedSettingsFrame, S::capturedSettingsFrame, settings, Sync::revertSettingsSent },
            { 50, a, a, false, R::nothing, S::noReply, Sync::synchronised, Sync::revertIdle } } },
        { "the switch lost: it goes again with the next main frame, not a second later",
          { { 0, 0, b, true, R::capturedMainFrame, S::capturedMainFrame, main, Sync::revertMainLost },
            { 10, 0, b, false, R::nothing, S::capturedMainFrame, main, Sync::revertMainSent },
            { 20, 0, a, false, R::nothing, S::noReply, settings, Sync::revertSettingsToSend },
            { 30, a, a, false, R::capturedSettingsFrame, S::capturedSettingsFrame, settings, Sync::revertSettingsSent },
            { 40, a, a, false, R::nothing, S::noReply, Sync::synchronised, Sync::revertIdle } } },
        { "the captured settings lost twice: they go again, read once",
          { { 0, 0, a, false, R::capturedMainFrame, S::capturedMainFrame, main, Sync::revertMainSent },
            { 10, 0, a, false, R::nothing, S::noReply, settings, Sync::revertSettingsToSend },
            { 20, a, a, true, R::capturedSettingsFrame, S::capturedSettingsFrame, settings, Sync::revertSettingsLost },
            { 30, 0, a, false, R::nothing, S::noReply, settings, Sync::revertSettingsLost },
            { 40, a, a, true, R::nothing, S::capturedSettingsFrame, settings, Sync::revertSettingsLost },
            { 50, a, a, false, R::nothing, S::capturedSettingsFrame, settings, Sync::revertSettingsSent },
            { 60, a, a, false, R::nothing, S::noReply, Sync::synchronised, Sync::revertIdle } } },
        { "the captured settings lost, then the unit's button: the switch is asked again",
          { { 0, 0, a, false, R::capturedMainFrame, S::capturedMainFrame, main, Sync::revertMainSent },
            { 10, 0, a, false, R::nothing, S::noReply, settings, Sync::revertSettingsToSend },
            { 20, a, a, true, R::capturedSettingsFrame, S::capturedSettingsFrame, settings, Sync::revertSettingsLost },
            { 30, 0, b, false, R::nothing, S::capturedMainFrame, main, Sync::revertMainSent } } },
        { "every captured settings reply lost: given up at the longest wait",
          { { 0, 0, a, false, R::capturedMainFrame, S::capturedMainFrame, main, Sync::revertMainSent },
            { 10, 0, a, false, R::nothing, S::noReply, settings, Sync::revertSettingsToSend },
            { 20, a, a, true, R::capturedSettingsFrame, S::capturedSettingsFrame, settings, Sync::revertSettingsLost },
            { longest + 19, a, a, true, R::nothing, S::capturedSettingsFrame, settings, Sync::revertSettingsLost },
            { longest + 20, a, a, false, R::nothing, S::noReply, Sync::synchronised, Sync::revertIdle, true } } },
        { "every main frame lost: given up at the longest wait",
          { { 0, 0, a, true, R::capturedMainFrame, S::capturedMainFrame, main, Sync::revertMainLost },
            { longest - 1, 0, a, true, R::nothing, S::capturedMainFrame, main, Sync::revertMainLost },
            { longest, a, a, false, R::nothing, S::noReply, Sync::synchronised, Sync::revertIdle, true } } },
        { "the switch missed for good: given up",
          { { 0, 0, b, false, R::capturedMainFrame, S::capturedMainFrame, main, Sync::revertMainSent },
            { longest, b, b, false, R::nothing, S::noReply, Sync::synchronised, Sync::revertIdle, true } } },
        { "the captured settings written, no report after them: done, not given up",
          { { 0, 0, a, false, R::capturedMainFrame, S::capturedMainFrame, main, Sync::revertMainSent },
            { 10, 0, a, false, R::nothing, S::noReply, settings, Sync::revertSettingsToSend },
            { 20, a, a, false, R::capturedSettingsFrame, S::capturedSettingsFrame, settings, Sync::revertSettingsSent },
            { longest + 20, 0, a, false, R::nothing, S::noReply, Sync::synchronised, Sync::revertIdle } } },
    };

    constexpr juce::int64 askedAtMs = 100000;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Sync sync;
        synchronise (sync);
        sync.requestRevert();
        juce::uint32 givenUp = 0;

        for (const auto& t : c.reports)
        {
            SCOPED_TRACE ("type " + std::to_string (t.type) + " at " + std::to_string (t.atMs) + " ms");
            const auto step = feed (sync, t.type, { a, b, t.shown, askedAtMs + t.atMs });

            if (t.notWritten)
                sync.recallReplyNotWritten();

            EXPECT_EQ (step.read, t.read);
            EXPECT_EQ (step.source, t.source);
            EXPECT_EQ (step.givesUpRecall, t.givesUp);
            givenUp += t.givesUp ? 1 : 0;
            EXPECT_EQ (sync.getRecallsGivenUp(), givenUp) << "counted";
            EXPECT_EQ (sync.getState(), t.after);
            EXPECT_EQ (sync.getRevertStep(), t.stepAfter);
        }
    }
}

/** A recall on a unit captured on memory A that carries out replies later than it reports: after the captured
    settings went out, its reports of memory A still hold the settings before the recall. None of them is read or
    answered (a reply is built from the report it answers, so an answer would take the recall back) until one holds
    the captured settings, or the longest wait from when they went out ends. */
TEST (SyncStateMachine, RecallWaitsForAUnitSlowerThanItsReportsToHoldTheCapturedSettings)
{
    constexpr int a = 1;
    constexpr auto longest = Sync::maxWaitMs;
    constexpr auto settings = Sync::revertSettingsFrame;
    constexpr bool old = false, captured = true;

    const auto untilSettingsSent = [] (std::vector<Timed> rest)
    {
        std::vector<Timed> reports {
            { 0, 0, a, R::capturedMainFrame, S::capturedMainFrame, Sync::revertMainFrame, Sync::revertMainSent },
            { 10, 0, a, R::nothing, S::noReply, settings, Sync::revertSettingsToSend },
            { 20, a, a, R::capturedSettingsFrame, S::capturedSettingsFrame, settings, Sync::revertSettingsSent, old },
        };
        reports.insert (reports.end(), rest.begin(), rest.end());
        return reports;
    };

    const struct
    {
        const char* name;
        std::vector<Timed> reports;
    } cases[] = {
        { "the old settings reported, then the captured ones",
          untilSettingsSent ({ { 30, a, a, R::nothing, S::noReply, settings, Sync::revertSettingsSent, old },
                               { 40, 0, a, R::nothing, S::noReply, settings, Sync::revertSettingsSent },
                               { 1500, a, a, R::nothing, S::noReply, settings, Sync::revertSettingsSent, old },
                               { 1510, a, a, R::nothing, S::noReply, Sync::synchronised, Sync::revertIdle, captured },
                               { 1520, 0, a, R::mainFrame, S::report, Sync::synchronised, Sync::revertIdle } }) },
        { "never the captured ones (a knob turned on the unit meanwhile): the exchange goes on after the longest wait",
          untilSettingsSent ({ { longest + 19, a, a, R::nothing, S::noReply, settings, Sync::revertSettingsSent, old },
                               { longest + 20, a, a, R::nothing, S::noReply, Sync::synchronised, Sync::revertIdle, old },
                               { longest + 30, 0, a, R::mainFrame, S::report, Sync::synchronised, Sync::revertIdle } }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        runRecall (c.reports);
    }
}

// A request that came in since the reply was built decides: a reply not written then changes nothing.
TEST (SyncStateMachine, AReplyNotWrittenAfterARequestLeavesTheRequest)
{
    Sync sync;
    synchronise (sync);
    sync.requestRevert();
    feed (sync, 0, { 1, 2, 1, 0 });
    ASSERT_EQ (sync.getRevertStep(), Sync::revertMainSent);

    sync.requestRevert();
    sync.recallReplyNotWritten();
    EXPECT_EQ (sync.getState(), Sync::revertMainFrame);
    EXPECT_EQ (sync.getRevertStep(), Sync::revertMainToSend);
}

// The unit's own button between the capture's two reports: the settings frame that comes is that of the memory the
// last main frame shows, which is captured in place of the first.
TEST (SyncStateMachine, CaptureFollowsTheUnitsMemoryBetweenItsTwoReports)
{
    Sync sync;
    run (sync, { { 0, R::nothing, C::mainFrame, S::noReply, V::none, Y::never, 0, Sync::waitSettingsFrame } }, { 1, 1 });

    // The unit's button: memory B's report while the captured main frame shows A, then B's main frame.
    run (sync, {
        ignored (2, Sync::waitSettingsFrame),
        { 0, R::nothing, C::mainFrame, S::noReply, V::none, Y::never, 0, Sync::waitSettingsFrame },
    }, { 1, 1, 2 });

    // Captured in its place: B is the captured memory now.
    run (sync, {
        ignored (1, Sync::waitSettingsFrame),
        { 2, R::nothing, C::settingsFrame, S::noReply, V::none, Y::never, 0, Sync::sendMainFrame },
    }, { 2, 1, 2 });
}

// The handshake's switch to the plug-in's memory A, missed by a unit on B: main frames carry it again as its echo
// timer marks it again, and after the longest wait the control set goes to the memory the unit shows.
TEST (SyncStateMachine, HandshakeWhoseSwitchIsMissedWritesTheControlSetWithinTheLongestWait)
{
    constexpr juce::int64 startMs = 100000;
    Sync sync;
    const auto at = [] (juce::int64 ms) { return Memories { 2, 1, 2, startMs + ms }; };
    feed (sync, 0, at (-20));
    feed (sync, 2, at (-10));
    run (sync, { { 0, R::nothing, C::nothing, S::report, V::mainFrame, Y::always, 0, Sync::sendSettingsFrame } }, at (0));
    run (sync, { ignored (2, Sync::sendSettingsFrame) }, at (10));
    run (sync, { { 0, R::nothing, C::nothing, S::report, V::mainFrame, Y::ifAnyWritten, 0, Sync::sendSettingsFrame } },
         at (HwValueExchange::echoPeriodMs));
    run (sync, { ignored (2, Sync::sendSettingsFrame) }, at (Sync::maxWaitMs - 1));
    EXPECT_FALSE (sync.hasWrittenControlSet());
    run (sync, {
        ignored (5, Sync::sendSettingsFrame),  // a report of no memory is answered with nothing, however late
        { 2, R::nothing, C::nothing, S::zeroed, V::settingsFrame, Y::always, 2, Sync::synchronised },
    }, at (Sync::maxWaitMs));
    EXPECT_TRUE (sync.hasWrittenControlSet());
}

TEST (SyncStateMachine, RequestMadeWhileAReportIsHandledIsNeverLost)
{
    const struct
    {
        const char* name;
        void (Sync::*request)();
        Sync::SyncState expected;
    } requests[] = {
        { "pause", &Sync::requestPause, Sync::paused },
        { "resend", &Sync::requestResend, Sync::resendMainFrame },
        { "recall", &Sync::requestRevert, Sync::revertMainFrame },
        { "loss", &Sync::restart, Sync::waitMainFrame },
    };

    for (const auto& r : requests)
    {
        for (int type : { 0, 1 })
        {
            SCOPED_TRACE (std::string (r.name) + " during a report of type " + std::to_string (type));
            Sync sync;
            synchronise (sync);

            const auto step = sync.onReport (reportOf (type));
            (sync.*r.request)();
            EXPECT_FALSE (sync.commit (step)) << "the report is not acted on";
            EXPECT_EQ (sync.getState(), r.expected);
        }
    }
}

TEST (SyncStateMachine, RecallAskedForAgainMidwayStartsOver)
{
    Sync sync;
    synchronise (sync);
    sync.requestRevert();
    feed (sync, 0);
    ASSERT_EQ (sync.getRevertStep(), Sync::revertMainSent);

    const auto step = sync.onReport (reportOf (0));
    sync.requestRevert();
    EXPECT_FALSE (sync.commit (step));
    EXPECT_EQ (sync.getState(), Sync::revertMainFrame);
    EXPECT_EQ (sync.getRevertStep(), Sync::revertMainToSend);
}

TEST (SyncStateMachine, LossInEveryStateReturnsToWaitingForTheMainFrame)
{
    const std::vector<std::function<void (Sync&)>> reach = {
        [] (Sync&) {},
        [] (Sync& s) { feed (s, 0); },
        [] (Sync& s) { feed (s, 0); feed (s, 1); },
        [] (Sync& s) { feed (s, 0); feed (s, 1); feed (s, 0); },
        [] (Sync& s) { synchronise (s); },
        [] (Sync& s) { synchronise (s); s.requestPause(); },
        [] (Sync& s) { synchronise (s); s.requestResend(); },
        [] (Sync& s) { synchronise (s); s.requestResend(); feed (s, 0); },
        [] (Sync& s) { synchronise (s); s.requestRevert(); },
        [] (Sync& s) { synchronise (s); s.requestRevert(); feed (s, 0); feed (s, 0); },
    };

    for (size_t i = 0; i < reach.size(); ++i)
    {
        Sync sync;
        reach[i] (sync);
        SCOPED_TRACE ("state " + std::to_string (sync.getState()));
        sync.restart();
        EXPECT_EQ (sync.getState(), Sync::waitMainFrame);
        EXPECT_EQ (sync.getRevertStep(), Sync::revertIdle);
        EXPECT_FALSE (sync.hasCaptured()) << "the next attachment captures again";
        EXPECT_FALSE (sync.hasWrittenControlSet());
        EXPECT_EQ (feed (sync, 0).capture, Step::Capture::mainFrame);
    }
}

/** The handshake reports that bring a fresh machine to each of its steps (unit and plug-in on A). */
const struct HandshakeStep
{
    const char* name;
    std::vector<int> reports;
    Sync::SyncState state;
    bool captured;
} handshakeSteps[] = {
    { "before the first report", {}, Sync::waitMainFrame, false },
    { "main frame captured", { 0 }, Sync::waitSettingsFrame, false },
    { "both frames captured", { 0, 1 }, Sync::sendMainFrame, true },
    { "main-frame settings written", { 0, 1, 0 }, Sync::sendSettingsFrame, true },
};

TEST (SyncStateMachine, ResetDuringTheHandshakeGoesOnWithItCaptureFirst)
{
    for (const auto& h : handshakeSteps)
    {
        SCOPED_TRACE (h.name);
        Sync sync;

        for (int type : h.reports)
            feed (sync, type);

        ASSERT_EQ (sync.getState(), h.state);
        sync.requestPause();
        run (sync, { ignored (0, Sync::paused), ignored (1, Sync::paused) });

        // Nothing of the capture is skipped: it starts again if incomplete, then the plug-in's
        // main-frame settings and whole control set go out as in any handshake.
        sync.requestResend();
        EXPECT_EQ (sync.getState(), h.captured ? Sync::sendMainFrame : Sync::waitMainFrame);

        if (! h.captured)
            run (sync, {
                { 0, R::nothing, C::mainFrame, S::noReply, V::none, Y::never, 0, Sync::waitSettingsFrame },
                { 1, R::nothing, C::settingsFrame, S::noReply, V::none, Y::never, 0, Sync::sendMainFrame },
            });

        run (sync, {
            { 0, R::nothing, C::nothing, S::report, V::mainFrame, Y::always, 0, Sync::sendSettingsFrame },
            { 1, R::nothing, C::nothing, S::zeroed, V::settingsFrame, Y::always, 1, Sync::synchronised },
        });
        EXPECT_TRUE (sync.hasCaptured());
        EXPECT_TRUE (sync.hasWrittenControlSet());

        // Once the control set has gone out, a reset resends only what waits.
        sync.requestPause();
        sync.requestResend();
        EXPECT_EQ (sync.getState(), Sync::resendMainFrame);
    }
}

TEST (SyncStateMachine, RecallWithNothingCapturedSendsNothing)
{
    for (const auto& h : handshakeSteps)
    {
        SCOPED_TRACE (h.name);
        Sync sync;

        for (int type : h.reports)
            feed (sync, type);

        sync.requestRevert();

        if (! h.captured)
        {
            // The handshake goes on as if nothing had been asked.
            EXPECT_EQ (sync.getState(), h.state);
            EXPECT_EQ (sync.getRevertStep(), Sync::revertIdle);
            continue;
        }

        run (sync, {
            { 0, R::capturedMainFrame, C::nothing, S::capturedMainFrame, V::none, Y::always, 0, Sync::revertMainFrame },
            { 0, R::nothing, C::nothing, S::noReply, V::none, Y::never, 0, Sync::revertSettingsFrame },
            { 1, R::capturedSettingsFrame, C::nothing, S::capturedSettingsFrame, V::none, Y::always, 1, Sync::revertSettingsFrame },
        });
    }

    // Nor after the unit was lost, until it is captured again.
    Sync sync;
    synchronise (sync);
    sync.restart();
    sync.requestRevert();
    EXPECT_EQ (sync.getState(), Sync::waitMainFrame);
}
} // namespace
