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

    const auto moveTo = [&] (int state, int revert) { step.to = withState (w, state, revert); };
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
                moveTo (sendMainFrame, revertIdle);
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
            // The unit takes a whole control set only into memory A.
            if (type == 1)
            {
                replyWith (Source::zeroed, Values::settingsFrame, Reply::always, 1);
                moveTo (synchronised, revertIdle);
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

void HidSyncStateMachine::request (SyncState state, RevertStep step) noexcept
{
    auto w = word.load();

    for (;;)
    {
        const auto counter = (w & 0xffff0000u) + 0x10000u;
        const auto next = counter | ((juce::uint32) step << 8) | (juce::uint32) state;

        if (word.compare_exchange_weak (w, next))
            return;
    }
}
