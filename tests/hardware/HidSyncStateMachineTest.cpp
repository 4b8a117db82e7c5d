#include "hardware/HidSyncStateMachine.h"

#include <gtest/gtest.h>

namespace
{
using Sync = HidSyncStateMachine;
using Step = Sync::Step;

/** The unit's and the plug-in's active memory as settings types. */
struct Memories
{
    int unit = 1;
    int plugin = 1;
};

/** Hands one report of this type to the machine as the bridge does. */
Step feed (Sync& sync, int type, Memories m = {})
{
    auto step = sync.onReport (type, m.unit, m.plugin);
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

TEST (SyncStateMachine, HandshakeWithMemoryBCapturesBButWritesTheControlSetToA)
{
    Sync sync;
    const Memories b { 2, 2 };
    run (sync, {
        { 0, R::nothing, C::mainFrame, S::noReply, V::none, Y::never, 0, Sync::waitSettingsFrame },
        ignored (1, Sync::waitSettingsFrame),
        { 2, R::nothing, C::settingsFrame, S::noReply, V::none, Y::never, 0, Sync::sendMainFrame },
        { 0, R::nothing, C::nothing, S::report, V::mainFrame, Y::always, 0, Sync::sendSettingsFrame },
        ignored (2, Sync::sendSettingsFrame),
        { 1, R::nothing, C::nothing, S::zeroed, V::settingsFrame, Y::always, 1, Sync::synchronised },
        ignored (1, Sync::synchronised),
        { 2, R::settingsFrame, C::nothing, S::report, V::settingsFrame, Y::ifAnyWritten, 2, Sync::synchronised },
    }, b);
}

void synchronise (Sync& sync)
{
    for (int type : { 0, 1, 0, 1 })
        feed (sync, type);

    ASSERT_EQ (sync.getState(), Sync::synchronised);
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
    sync.requestRevert();
    const Memories capturedB { 2, 1 };
    feed (sync, 0, capturedB);
    feed (sync, 0, capturedB);
    run (sync, {
        ignored (1, Sync::revertSettingsFrame),
        { 2, R::capturedSettingsFrame, C::nothing, S::capturedSettingsFrame, V::none, Y::always, 2, Sync::revertSettingsFrame },
    }, capturedB);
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

            const auto step = sync.onReport (type, 1, 1);
            (sync.*r.request)();
            EXPECT_FALSE (sync.commit (step)) << "the report is not acted on";
            EXPECT_EQ (sync.getState(), r.expected);
        }
    }
}

TEST (SyncStateMachine, RecallAskedForAgainMidwayStartsOver)
{
    Sync sync;
    sync.requestRevert();
    feed (sync, 0);
    ASSERT_EQ (sync.getRevertStep(), Sync::revertMainSent);

    const auto step = sync.onReport (0, 1, 1);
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
        [] (Sync& s) { s.requestPause(); },
        [] (Sync& s) { s.requestResend(); },
        [] (Sync& s) { s.requestResend(); feed (s, 0); },
        [] (Sync& s) { s.requestRevert(); },
        [] (Sync& s) { s.requestRevert(); feed (s, 0); feed (s, 0); },
    };

    for (size_t i = 0; i < reach.size(); ++i)
    {
        Sync sync;
        reach[i] (sync);
        SCOPED_TRACE ("state " + std::to_string (sync.getState()));
        sync.restart();
        EXPECT_EQ (sync.getState(), Sync::waitMainFrame);
        EXPECT_EQ (sync.getRevertStep(), Sync::revertIdle);
        EXPECT_EQ (feed (sync, 0).capture, Step::Capture::mainFrame);
    }
}
} // namespace
