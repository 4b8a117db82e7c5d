#include "HidSyncStateMachine.h"

HidSyncStateMachine::Step HidSyncStateMachine::onReport (const Report& report) const noexcept
{
    using Read = Step::Read;
    using Source = Step::Source;
    using Values = Step::Values;
    using Reply = Step::Reply;

    Step step;
    const auto w = word.load();
    step.from = step.to = w;
    step.nowMs = report.nowMs;

    const auto moveTo = [&] (int state, int revert, juce::uint32 flags = 0) { step.to = withState (w, state, revert, flags); };
    const auto replyWith = [&] (Source source, Values values, Reply reply, int replyType)
    {
        step.source = source;
        step.values = values;
        step.reply = reply;
        step.replyType = replyType;
    };

    const auto type = report.type;
    const bool mainFrame = type == 0;
    const bool unitSettings = type == report.unitSettingsType;
    const bool pluginSettings = type == report.pluginSettingsType;
    const bool showsCapturedMemory = report.shownSettingsType == report.unitSettingsType;
    const bool waitedLongest = report.nowMs - waitSinceMs >= maxWaitMs;

    // The recall's switch back to the captured memory goes out (again).
    const auto askForRecallSwitch = [&]
    {
        replyWith (Source::capturedMainFrame, Values::none, Reply::always, 0);
        step.asksSwitch = true;
        moveTo (revertMainFrame, revertMainSent);
    };

    // A recall ends the handshake if it came first: both sides go on from what the unit holds, so replies build on
    // its reports from now on, never on a zeroed frame.
    const auto endRecall = [&] { moveTo (synchronised, revertIdle, controlSetWrittenFlag); };

    // The unit never got the captured frames: the exchange goes on and reads what it holds.
    const auto giveUpRecall = [&]
    {
        endRecall();
        step.givesUpRecall = true;
    };

    switch (stateOf (w))
    {
        case waitMainFrame:
            if (mainFrame)
            {
                step.capture = Step::Capture::mainFrame;
                moveTo (waitSettingsFrame, revertIdle);
            }
            break;

        case waitSettingsFrame:
            if (unitSettings)
            {
                step.capture = Step::Capture::settingsFrame;
                moveTo (sendMainFrame, revertIdle, capturedFlag);
            }
            else if (mainFrame)
            {
                // The unit may have switched memories since the last one: its settings frame follows
                // this main frame.
                step.capture = Step::Capture::mainFrame;
            }
            break;

        case sendMainFrame:
            if (mainFrame)
            {
                replyWith (Source::report, Values::mainFrame, Reply::always, 0);
                moveTo (sendSettingsFrame, revertIdle);
                step.startsWait = true;
            }
            break;

        case sendSettingsFrame:
            // The unit sends only its active memory's reports: after the main-frame reply has
            // switched it to the plug-in's memory, that memory's report is the one that comes. A
            // unit that missed the switch gets it again as the echo timer sends it again, and
            // after the longest wait the control set goes to the memory it shows.
            if (type == 1 || pluginSettings || (type == report.shownSettingsType && waitedLongest))
            {
                replyWith (Source::zeroed, Values::settingsFrame, Reply::always, type);
                moveTo (synchronised, revertIdle, controlSetWrittenFlag);
            }
            else if (mainFrame)
            {
                replyWith (Source::report, Values::mainFrame, Reply::ifAnyWritten, 0);
            }
            break;

        case synchronised:
            if (mainFrame)
            {
                step.read = Read::mainFrame;
                replyWith (Source::report, Values::mainFrame, Reply::ifAnyWritten, 0);
            }
            else if (pluginSettings)
            {
                step.read = Read::settingsFrame;
                replyWith (Source::report, Values::settingsFrame, Reply::ifAnyWritten, type);
            }
            break;

        case resendMainFrame:
            if (mainFrame)
            {
                replyWith (Source::report, Values::mainFrame, Reply::always, 0);
                moveTo (resendSettingsFrame, revertIdle);
                step.startsWait = true;
            }
            break;

        case resendSettingsFrame:
            if (pluginSettings)
            {
                replyWith (Source::report, Values::settingsFrame, Reply::ifAnyWritten, type);
                moveTo (synchronised, revertIdle);
            }
            else if (waitedLongest)
            {
                // The unit stays on another memory (its own button after the main-frame reply): the exchange reads
                // it again, and what waits goes as it does there.
                moveTo (synchronised, revertIdle);
            }
            else if (mainFrame)
            {
                // The other memory chosen after the main-frame reply went out: the unit stays where it is and
                // reports none of the plug-in's memory until the switch, waiting here, reaches it.
                replyWith (Source::report, Values::mainFrame, Reply::ifAnyWritten, 0);
            }
            break;

        case revertMainFrame:
            if (stepOf (w) == revertMainToSend)
            {
                if (mainFrame)
                {
                    step.read = Read::capturedMainFrame;
                    askForRecallSwitch();
                    step.startsWait = true;
                }
            }
            else if (stepOf (w) == revertMainLost)
            {
                // The unit may show the captured memory already, but the rest of the captured main frame never
                // reached it: only the main frame sent again moves the recall on.
                if (waitedLongest)
                    giveUpRecall();
                else if (mainFrame)
                    askForRecallSwitch();
            }
            else if ((mainFrame && showsCapturedMemory) || unitSettings)
            {
                moveTo (revertSettingsFrame, revertSettingsToSend);
                step.startsWait = true;
            }
            else if (waitedLongest)
            {
                giveUpRecall();
            }
            else if (mainFrame && report.nowMs - switchAskedMs >= askAgainMs)
            {
                askForRecallSwitch();
            }
            break;

        case revertSettingsFrame:
            if (unitSettings && stepOf (w) == revertSettingsLost && ! waitedLongest)
            {
                // Read into the plug-in already: only the unit still needs them.
                replyWith (Source::capturedSettingsFrame, Values::none, Reply::always, type);
                moveTo (revertSettingsFrame, revertSettingsSent);
            }
            else if (unitSettings && stepOf (w) != revertSettingsLost)
            {
                if (stepOf (w) == revertSettingsToSend)
                {
                    step.read = Read::capturedSettingsFrame;
                    replyWith (Source::capturedSettingsFrame, Values::none, Reply::always, type);
                    moveTo (revertSettingsFrame, revertSettingsSent);
                    step.startsWait = true;
                }
                else if (report.holdsCapturedSettings || waitedLongest)
                {
                    endRecall();
                }

                // Otherwise the unit has not carried out the captured settings yet: the steady exchange would read its
                // old settings as its own and answer them with replies built on them, undoing the recall.
            }
            else if (mainFrame && ! showsCapturedMemory && stepOf (w) == revertSettingsSent)
            {
                // Done: the unit holds the captured settings and has left that memory since.
                endRecall();
            }
            else if (waitedLongest)
            {
                if (stepOf (w) == revertSettingsSent)
                    endRecall();
                else
                    giveUpRecall();
            }
            else if (mainFrame && ! showsCapturedMemory)
            {
                // Taken away (the unit's own button) before the captured settings went out.
                askForRecallSwitch();
            }
            break;

        case paused:
        default:
            break;
    }

    step.endsLoad = step.values == Values::mainFrame && ! report.switchWaits;
    return step;
}

HidSyncStateMachine::Wait HidSyncStateMachine::waitBeside (Beside which, bool waiting, juce::int64 nowMs) noexcept
{
    auto& since = besideSinceMs[(size_t) which];

    if (! waiting)
    {
        since = -1;
        return Wait::over;
    }

    if (since < 0)
        since = nowMs;

    if (nowMs - since < maxWaitMs)
        return Wait::goesOn;

    since = -1;
    return Wait::givenUp;
}

bool HidSyncStateMachine::commit (const Step& step) noexcept
{
    auto expected = step.from;

    if (! word.compare_exchange_strong (expected, step.to))
        return false;

    if (step.startsWait)
        waitSinceMs = step.nowMs;

    if (step.asksSwitch)
        switchAskedMs = step.nowMs;

    if (step.givesUpRecall)
        recallsGivenUp.fetch_add (1);

    if (step.endsLoad)
    {
        int marked = loadControlSetMarked;
        load.compare_exchange_strong (marked, noLoad);
    }

    return true;
}

void HidSyncStateMachine::recallReplyNotWritten() noexcept
{
    auto w = word.load();
    const auto state = stateOf (w);
    const auto step = stepOf (w);

    // Anything else means a request came in since the reply was built: that request decides.
    if (state == revertMainFrame && step == revertMainSent)
        word.compare_exchange_strong (w, withState (w, revertMainFrame, revertMainLost));
    else if (state == revertSettingsFrame && step == revertSettingsSent)
        word.compare_exchange_strong (w, withState (w, revertSettingsFrame, revertSettingsLost));
}

void HidSyncStateMachine::request (Request r) noexcept
{
    auto w = word.load();

    for (;;)
    {
        const auto counter = (w & counterMask) + counterStep;
        const auto captured = (w & capturedFlag) != 0;
        const auto written = (w & controlSetWrittenFlag) != 0;
        juce::uint32 next = 0;

        switch (r)
        {
            case Request::pause:
                next = withState (counter | (w & flagsMask), paused, revertIdle);
                break;

            case Request::resend:
                next = withState (counter | (w & flagsMask),
                                  ! captured ? waitMainFrame : ! written ? sendMainFrame : resendMainFrame,
                                  revertIdle);
                break;

            case Request::revert:
                if (! captured)
                    return;

                next = withState (counter | (w & flagsMask), revertMainFrame, revertMainToSend);
                break;

            case Request::restart:
                next = withState (counter, waitMainFrame, revertIdle);
                break;
        }

        if (word.compare_exchange_weak (w, next))
            return;
    }
}
