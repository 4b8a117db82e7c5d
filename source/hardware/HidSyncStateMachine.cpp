#include "HidSyncStateMachine.h"

HidSyncStateMachine::Step HidSyncStateMachine::onReport (int type, int unitSettingsType,
                                                         int pluginSettingsType) const noexcept
{
    using Read = Step::Read;
    using Source = Step::Source;
    using Values = Step::Values;
    using Reply = Step::Reply;

    Step step;
    const auto w = word.load();
    step.from = step.to = w;

    const auto moveTo = [&] (int state, int revert, juce::uint32 flags = 0) { step.to = withState (w, state, revert, flags); };
    const auto replyWith = [&] (Source source, Values values, Reply reply, int replyType)
    {
        step.source = source;
        step.values = values;
        step.reply = reply;
        step.replyType = replyType;
    };

    const bool mainFrame = type == 0;
    const bool unitSettings = type == unitSettingsType;
    const bool pluginSettings = type == pluginSettingsType;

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
            break;

        case sendMainFrame:
            if (mainFrame)
            {
                replyWith (Source::report, Values::mainFrame, Reply::always, 0);
                moveTo (sendSettingsFrame, revertIdle);
            }
            break;

        case sendSettingsFrame:
            // The unit sends only its active memory's reports: after the main-frame reply has
            // switched it to the plug-in's memory, that memory's report is the one that comes.
            if (type == 1 || pluginSettings)
            {
                replyWith (Source::zeroed, Values::settingsFrame, Reply::always, type);
                moveTo (synchronised, revertIdle, controlSetWrittenFlag);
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
            }
            break;

        case resendSettingsFrame:
            if (pluginSettings)
            {
                replyWith (Source::report, Values::settingsFrame, Reply::ifAnyWritten, type);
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
            if (mainFrame)
            {
                if (stepOf (w) == revertMainToSend)
                {
                    step.read = Read::capturedMainFrame;
                    replyWith (Source::capturedMainFrame, Values::none, Reply::always, 0);
                    moveTo (revertMainFrame, revertMainSent);
                }
                else
                {
                    moveTo (revertSettingsFrame, revertSettingsToSend);
                }
            }
            break;

        case revertSettingsFrame:
            if (unitSettings)
            {
                if (stepOf (w) == revertSettingsToSend)
                {
                    step.read = Read::capturedSettingsFrame;
                    replyWith (Source::capturedSettingsFrame, Values::none, Reply::always, type);
                    moveTo (revertSettingsFrame, revertSettingsSent);
                }
                else
                {
                    moveTo (synchronised, revertIdle);
                }
            }
            break;

        case paused:
        default:
            break;
    }

    return step;
}

bool HidSyncStateMachine::commit (const Step& step) noexcept
{
    auto expected = step.from;
    return word.compare_exchange_strong (expected, step.to);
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
