#include "SolvaneHidBridge.h"

#include "HidMainFrame.h"
#include "HidSettingsFrame.h"
#include "SolvaneHidCodecs.h"
#include "params/ParamData.h"

#include <cstring>
#include <utility>

namespace
{
/** The non-automatable id of each Setting, in the order they are built. */
constexpr std::array<int, SolvaneHidBridge::numSettings> settingIds {
    ParamData::hardwareAB,     ParamData::selectedChannel, ParamData::levelMeterType,
    ParamData::levelMeterPhTime, ParamData::channelFocus,  ParamData::graphScale,
    ParamData::linkedEngage,
};

/** The settings a main-frame reply carries, in the order they write. */
constexpr std::array<SolvaneHidBridge::Setting, 6> mainFrameSettings {
    SolvaneHidBridge::hardwareABSetting,       SolvaneHidBridge::levelMeterTypeSetting,
    SolvaneHidBridge::levelMeterPhTimeSetting, SolvaneHidBridge::channelFocusSetting,
    SolvaneHidBridge::graphScaleSetting,       SolvaneHidBridge::linkedEngageSetting,
};

constexpr int numHardwareParams = ParamData::numAutomatableParams;
constexpr int numReportedParams = HidSettingsFrame::numReportedParams;
constexpr int firstMeterId = ParamData::inLvlPeakL;
constexpr int numMeters = HidMainFrame::meterCount;
constexpr double meterFloorDb = -120.0;

const juce::uint8* bytes (const char* p) noexcept { return reinterpret_cast<const juce::uint8*> (p); }
} // namespace

//==============================================================================
SolvaneHidBridge::SolvaneHidBridge (TdParamsManager& m, HidBridgeOwner& o, const HwClock& c)
    : manager (m), owner (o), clock (c)
{
    const auto memoryShown = (int) manager.getNonAutomatableParamValue (ParamData::hardwareAB);

    for (int id = 0; id < numHardwareParams; ++id)
    {
        auto* param = hardwareParams.add (new HidAutomatableParameter (manager, id,
                                                                      SolvaneHidCodecs::getLambdaHidIntToFloat (id),
                                                                      SolvaneHidCodecs::getLambdaHidFloatToInt (id),
                                                                      SolvaneHidCodecs::getLambdaUpdateFrame (id), clock));
        manager.addParamListener (param, id, TdParamsManager::registerOnly);
        param->marksGoTo (memoryShown);
        param->paramInit (manager.getParamValue (id));
    }

    isConnectedSetter = std::make_unique<ThreadBarierNonAutomatableParameter> (manager, ParamData::isConnected);

    // Heard before the memory's own mirror, which registers after it.
    manager.addNonAutomatableParamListener (this, ParamData::hardwareAB, TdParamsManager::registerOnly);

    for (size_t s = 0; s < settings.size(); ++s)
    {
        const auto id = settingIds[s];
        settings[s] = std::make_unique<HidNonAutomatableParameter> (manager, id,
                                                                    SolvaneHidCodecs::getNonAutomatableLambdaHidIntToVar (id),
                                                                    SolvaneHidCodecs::getNonAutomatableLambdaHidVarToInt (id),
                                                                    SolvaneHidCodecs::getNonAutomatableLambdaUpdateFrame (id), clock);
        settings[s]->marksGoTo (memoryShown);
        settings[s]->markToSend (manager.getNonAutomatableParamValue (id));
        manager.addNonAutomatableParamListener (settings[s].get(), id, TdParamsManager::callBackNow);
    }

    for (int k = 0; k < numMeters; ++k)
    {
        const auto id = firstMeterId + k;
        auto* meter = meterParams.add (new HidNonAutomatableParameter (manager, id,
                                                                      SolvaneHidCodecs::getNonAutomatableLambdaHidIntToVar (id),
                                                                      SolvaneHidCodecs::getNonAutomatableLambdaHidVarToInt (id),
                                                                      SolvaneHidCodecs::getNonAutomatableLambdaUpdateFrame (id), clock));
        manager.addNonAutomatableParamListener (meter, id, TdParamsManager::callBackNow);
    }

    startTimer (timerIntervalMs);
}

SolvaneHidBridge::~SolvaneHidBridge()
{
    stopTimer();

    for (auto* param : hardwareParams)
        manager.removeParamListener (param, param->getParamId());

    manager.removeNonAutomatableParamListener (this, ParamData::hardwareAB);

    for (auto& setting : settings)
        manager.removeNonAutomatableParamListener (setting.get(), setting->getParamId());

    for (auto* meter : meterParams)
    {
        manager.removeNonAutomatableParamListener (meter, meter->getParamId());
        manager.setNonAutomatableParamValue (nullptr, meter->getParamId(), juce::var (meterFloorDb));
    }

    meterParams.clear();

    for (auto& setting : settings)
        setting.reset();

    isConnectedSetter.reset();
    hardwareParams.clear();
}

//==============================================================================
void SolvaneHidBridge::hidDeviceReceiveCallback (char* report, int length, char*& reply, int& replyLength)
{
    using Step = HidSyncStateMachine::Step;

    // The transport hands over only whole reports; anything shorter is not one of the unit's.
    if (report == nullptr || length < HidReport::size)
        return;

    lastReplyValues = Step::Values::none;
    lastReplyRecalls = false;
    const auto* in = bytes (report);
    const auto type = HidReport::getType (in);

    const auto memoryBefore = reportedMemory.load();

    if (type == HidReport::mainFrame)
        reportedMemory = HidMainFrame::hardwareAB.read (in) != 0 ? 1 : 0;

    // What a recall landed in the plug-in goes only to the memory recalled: a report of the other one drops it, and
    // the plug-in takes what the unit holds there. Not while the plug-in shows the memory recalled (a Reset during the
    // recall made there, its switch on its way): replies carry it to that memory alone.
    const bool pluginOnRecalledMemory = HidReport::settingsTypeForMemory (settings[hardwareABSetting]->getValueAsInt()) == unitSettingsType();

    if ((type == HidReport::settingsMemoryA || type == HidReport::settingsMemoryB) && type != unitSettingsType() && sync.hasCaptured()
        && ! pluginOnRecalledMemory)
    {
        bool dropped = false;

        forEachSettingsValue ([&] (auto& param) { dropped = param.dropRecalled() || dropped; });

        if (dropped)
            lastSettingsFrame.fill (0);
    }

    // The unit on the other memory while the plug-in's own switch there has not gone out, and none sent there earlier
    // awaits its echo (chosen again since): its own button. A load's switch is excluded: what is on its way then is
    // the load's, for the memory switched to.
    const bool unitsOwnSwitch = reportedMemory.load() != memoryBefore && ! sync.isLoadOnItsWay()
                                && switchIsNewAwayFrom (memoryBefore)
                                && settings[hardwareABSetting]->getExchange().getSentValue() != reportedMemory.load();

    // The unit's own button takes it off the memory a recall was captured from: what the recall landed in the plug-in,
    // on its way to the unit, belongs to that memory and never goes into the other.
    const auto stateBefore = sync.getState();
    const bool leavesRecalledMemory = type == HidReport::mainFrame && reportedMemory.load() != memoryBefore
                                      && HidReport::settingsTypeForMemory (memoryBefore) == unitSettingsType()
                                      && (stateBefore == HidSyncStateMachine::revertMainFrame
                                          || stateBefore == HidSyncStateMachine::revertSettingsFrame);

    if (memorySwitchGivenUp.exchange (false) && exchangesWith (reportedMemory.load()))
        unitSwitchedMemory();

    switchWaiting = switchWaits();
    HidSyncStateMachine::Report arrived;
    arrived.type = type;
    arrived.unitSettingsType = unitSettingsType();
    arrived.pluginSettingsType = pluginSettingsType();
    arrived.shownSettingsType = HidReport::settingsTypeForMemory (reportedMemory.load());
    arrived.nowMs = clock.nowMs();
    arrived.holdsCapturedSettings = type == arrived.unitSettingsType && holdsCapturedSettings (in);
    arrived.switchWaits = switchWaiting;
    const auto step = sync.onReport (arrived);

    if (step.isIgnored())
        return;

    // Published before the commit makes it the capture, so a recall the message thread lands reads it whole.
    if (step.capture == Step::Capture::settingsFrame)
    {
        for (size_t word = 0; word < publishedSettingsCapture.size(); ++word)
        {
            juce::uint64 w = 0;
            std::memcpy (&w, in + word * 8, 8);
            publishedSettingsCapture[word].store (w);
        }
    }

    // A request of the message thread that came in meanwhile wins: the report is not acted on.
    if (! sync.commit (step))
        return;

    switch (step.capture)
    {
        case Step::Capture::mainFrame: std::memcpy (capturedMainFrame.data(), in, HidReport::size); break;
        case Step::Capture::settingsFrame: std::memcpy (capturedSettingsFrame.data(), in, HidReport::size); break;
        case Step::Capture::nothing: break;
    }

    // The values kept apart at a load go to the memory in view on their own, before anything of the load (in place of
    // a reset's resend, which they hold).
    if (step.values == Step::Values::settingsFrame && switchWaiting && owedMemory.load() == reportedMemory.load()
        && type == HidReport::settingsTypeForMemory (reportedMemory.load()))
    {
        answerWithOwedValues (in, reply, replyLength);
        return;
    }

    switch (step.read)
    {
        case Step::Read::mainFrame:
        {
            // Before any settings report of the memory switched to is read or answered. The plug-in does not take the
            // unit's memory while its own switch there waits, but what was on its way to the memory left is dropped
            // all the same. So is what was on its way to the memory the plug-in showed when it takes the unit's other
            // one instead (a switch there that the unit never carried out, given up): none of it goes into this one.
            const auto memoryShown = settings[hardwareABSetting]->getValueAsInt();

            if ((readMainFrame (in) && (reportedMemory.load() != memoryBefore || reportedMemory.load() != memoryShown))
                || unitsOwnSwitch)
                unitSwitchedMemory();

            break;
        }
        case Step::Read::settingsFrame: readSettingsFrame (in); break;
        case Step::Read::capturedMainFrame:
        {
            // The recall takes the plug-in off the memory it showed to the captured one: the settings on their way to
            // the memory left are replaced now, not only once the captured settings are read, so none of them goes
            // into the captured memory if the recall ends before that (a reset's pause takes over).
            const auto memoryShown = settings[hardwareABSetting]->getValueAsInt();
            const auto capturedMemory = HidMainFrame::hardwareAB.read (capturedMainFrame.data()) != 0 ? 1 : 0;
            settleForRecall (true);

            if (memoryShown != capturedMemory)
                settleForRecall (false);

            readMainFrame (capturedMainFrame.data());
            break;
        }
        case Step::Read::capturedSettingsFrame:
            settleForRecall (false);

            // What the message thread landed of the recall ahead of this read goes back to the unit with it.
            for (auto* param : hardwareParams)
                param->sendLandedWithRecall();

            readSettingsFrame (capturedSettingsFrame.data());
            recallReads.fetch_add (1);   // after the values taken were posted
            break;
        case Step::Read::nothing: break;
    }

    if (leavesRecalledMemory)
        unitSwitchedMemory();

    Frame frame {};

    switch (step.source)
    {
        case Step::Source::noReply: return;
        case Step::Source::report: std::memcpy (frame.data(), in, HidReport::size); break;
        case Step::Source::zeroed: break;
        case Step::Source::capturedMainFrame: frame = capturedMainFrame; break;
        case Step::Source::capturedSettingsFrame: frame = capturedSettingsFrame; break;
    }

    auto* out = reinterpret_cast<char*> (frame.data());
    bool wrote = false;

    switch (step.values)
    {
        case Step::Values::mainFrame: wrote = writeMainFrameValues (out); break;
        case Step::Values::settingsFrame: wrote = writeSettingsValues (out); break;
        case Step::Values::none: break;
    }

    // The handshake writes the whole control set into the memory the unit shows, whichever the plug-in showed as it
    // was marked, and the plug-in's memory after a switch: it is of no one memory.
    if (step.values == Step::Values::settingsFrame && stateBefore == HidSyncStateMachine::sendSettingsFrame)
        forEachSettingsValue ([] (auto& param) { param.wentToEitherMemory(); });

    if (step.reply == Step::Reply::never || (step.reply == Step::Reply::ifAnyWritten && ! wrote))
        return;

    HidReport::setType (frame.data(), step.replyType);
    std::memcpy (reply, frame.data(), HidReport::size);
    replyLength = HidReport::size;
    lastReplyValues = step.values;
    lastReplyRecalls = step.source == Step::Source::capturedMainFrame || step.source == Step::Source::capturedSettingsFrame;
}

void SolvaneHidBridge::hidReplyNotWritten()
{
    // Every value the reply carried (those written now and those still awaiting their echo) goes again with the next
    // reply of its kind. The values kept apart at a load answer every report until the unit holds them anyway.
    const auto resend = [] (auto& param) { param.replyNotWritten(); };

    switch (lastReplyValues)
    {
        case HidSyncStateMachine::Step::Values::mainFrame: forEachMainFrameValue (resend); break;
        case HidSyncStateMachine::Step::Values::settingsFrame: forEachSettingsValue (resend); break;
        case HidSyncStateMachine::Step::Values::none: break;
    }

    lastReplyValues = HidSyncStateMachine::Step::Values::none;

    if (std::exchange (lastReplyRecalls, false))
        sync.recallReplyNotWritten();
}

void SolvaneHidBridge::hidConnectionCallback (bool connected)
{
    isConnectedSetter->setValue (juce::var (connected));

    if (! connected)
    {
        sync.restart();
        owner.hidBridgeLostUnit (*this);
    }
}

void SolvaneHidBridge::readHidMainFrame (const char* frame, int)
{
    readMainFrame (bytes (frame));
}

void SolvaneHidBridge::readHidSettingsFrame (const char* frame, int)
{
    readSettingsFrame (bytes (frame));
}

bool SolvaneHidBridge::readMainFrame (const juce::uint8* frame)
{
    const auto memoryTaken = settings[hardwareABSetting]->checkAndSendHidChanges (HidMainFrame::hardwareAB.read (frame));

    for (int k = 0; k < numMeters; ++k)
        meterParams.getUnchecked (k)->checkAndSendHidChanges (HidMainFrame::readMeterWord (frame, k));

    settings[levelMeterTypeSetting]->checkAndSendHidChanges (HidMainFrame::levelMeterType.read (frame));
    settings[levelMeterPhTimeSetting]->checkAndSendHidChanges (HidMainFrame::levelMeterPhTime.read (frame));
    settings[channelFocusSetting]->checkAndSendHidChanges (HidMainFrame::channelFocus.read (frame));
    settings[graphScaleSetting]->checkAndSendHidChanges (HidMainFrame::graphScale.read (frame));
    settings[linkedEngageSetting]->checkAndSendHidChanges (HidMainFrame::linkedEngage.read (frame));
    return memoryTaken;
}

void SolvaneHidBridge::readSettingsFrame (const juce::uint8* frame)
{
    // While nothing moves on the unit, every report is the last one again.
    if (std::memcmp (frame, lastSettingsFrame.data(), HidReport::size) == 0)
        return;

    for (const auto& field : HidSettingsFrame::readOrder())
    {
        const auto d = field.field.read (frame);

        if (field.paramId < 0)
            settings[selectedChannelSetting]->checkAndSendHidChanges (d);
        else
            hardwareParams.getUnchecked (field.paramId)->checkAndSendHidChanges (d);
    }

    std::memcpy (lastSettingsFrame.data(), frame, HidReport::size);
}

template <typename Visit>
void SolvaneHidBridge::forEachMainFrameValue (Visit&& visit)
{
    for (auto s : mainFrameSettings)
        visit (*settings[(size_t) s]);
}

template <typename Visit>
void SolvaneHidBridge::forEachSettingsValue (Visit&& visit)
{
    for (int id = 0; id < numReportedParams; ++id)
        visit (*hardwareParams.getUnchecked (id));

    visit (*settings[selectedChannelSetting]);
}

bool SolvaneHidBridge::writeMainFrameValues (char* frame)
{
    bool wrote = false;

    for (auto s : mainFrameSettings)
    {
        auto& setting = *settings[(size_t) s];

        if (s != hardwareABSetting)
        {
            wrote = setting.shouldUpdate (frame) || wrote;
        }
        else if (! switchWaiting)
        {
            // Counted before the write: a switch marked while it is written is taken as new, and may wait.
            const auto marks = (juce::int64) setting.getExchange().getMarkCount();
            const bool leavesMemoryInView = switchIsNewAwayFrom (reportedMemory.load());

            if (setting.shouldUpdate (frame))
            {
                switchOutAtMarks.store (marks);
                wrote = true;

                // Out without waiting for what went to the memory in view (a reset's resend or a load let it out):
                // that stays there, and none of it is sent again into the memory switched to. Nor is what was marked
                // for it while it showed and has not gone out yet (an edit made there while a reset's resend for the
                // other memory was under way).
                if (leavesMemoryInView)
                {
                    forEachSettingsValue ([] (auto& param) { param.leaveSentBehind(); });
                    dropMarkedForMemoryLeft (reportedMemory.load());
                }
            }
        }
    }

    return wrote;
}

bool SolvaneHidBridge::writeSettingsValues (char* frame)
{
    bool wrote = false;

    forEachSettingsValue ([&] (auto& param)
    {
        // While the switch waits, what was marked after it was chosen waits for the memory switched to.
        if (switchWaiting && param.getExchange().isMarkedSinceMemorySwitch())
            param.writeAwaited (frame);
        else
            wrote = param.shouldUpdate (frame) || wrote;
    });

    return wrote;
}

//==============================================================================
void SolvaneHidBridge::pauseExchange()
{
    resetMemory = (int) manager.getNonAutomatableParamValue (ParamData::hardwareAB);

    // A recall that has sent its switch to the captured memory, which the unit does not show yet, asks for it again
    // while it lasts; the pause ends it. The plug-in shows that memory and the reset is made there.
    const auto state = sync.getState();
    const auto step = sync.getRevertStep();
    const auto captured = HidReport::settingsTypeForMemory (resetMemory.load()) == unitSettingsType();
    recallSwitchOwed = captured && reportedMemory.load() != resetMemory.load()
                       && ((state == HidSyncStateMachine::revertMainFrame
                            && (step == HidSyncStateMachine::revertMainSent || step == HidSyncStateMachine::revertMainLost))
                           || state == HidSyncStateMachine::revertSettingsFrame);
    sync.requestPause();
}

void SolvaneHidBridge::resendPendingValues()
{
    // The switch the recall no longer asks for goes with the resend's main frame, after the drain, so the resend reaches
    // the memory it was made in.
    if (std::exchange (recallSwitchOwed, false))
        settings[hardwareABSetting]->markToSend (juce::var (resetMemory.load()));

    sync.requestResend();
}

void SolvaneHidBridge::drainPendingSends()
{
    // Before the handshake has written the whole control set, what waits is that control set:
    // the resend goes on with the handshake, which sends all of it.
    if (! isConnected() || ! sync.hasWrittenControlSet())
        return;

    const auto drain = [] (auto& param) { param.drainIfPending(); };
    forEachMainFrameValue (drain);
    forEachSettingsValue (drain);
}

void SolvaneHidBridge::loadBegins() noexcept
{
    // A load still on its way: what it marked goes with its switch, to its memory, and this one replaces it there.
    const auto loadOnItsWay = sync.isLoadOnItsWay();
    sync.loadBegins();

    const auto inView = reportedMemory.load();

    if (loadOnItsWay || owedMemory.load() >= 0 || ! exchangesWith (inView) || ! switchIsNewAwayFrom (inView))
        return;

    // Only what is on its way to the memory in view: a value marked since the switch was chosen is the memory switched
    // to's, and the load replaces it there.
    bool any = false;
    size_t index = 0;
    forEachSettingsValue ([&] (auto& param)
    {
        const auto owed = param.getExchange().getValueForMemoryInView();
        owedValues[index++].store (owed);
        any = any || owed != HwValueExchange::none;
    });

    if (any)
        owedMemory.store (inView);
}

void SolvaneHidBridge::sendWholeControlSet()
{
    for (int id = 0; id < numHardwareParams; ++id)
        hardwareParams.getUnchecked (id)->paramInit (manager.getParamValue (id));

    settings[selectedChannelSetting]->markToSend (manager.getNonAutomatableParamValue (ParamData::selectedChannel));
    loadMemory.store ((int) manager.getNonAutomatableParamValue (ParamData::hardwareAB));
    sync.loadMarked();
}

void SolvaneHidBridge::revertHardwareSettings()
{
    // What follows the last edit (its stereo mirror, an auto-Q bandwidth) is part of it: marked now, it is replaced by
    // the recall with the edit, rather than landing a turn later over the recalled settings.
    manager.land (std::nullopt, { TdParamsManager::Kind::follower, TdParamsManager::Kind::recall });

    const auto note = [] (auto& param) { param.recallRequested(); };
    forEachMainFrameValue (note);
    forEachSettingsValue (note);

    // Before the handshake has written the whole control set the unit gets the plug-in's values after the recall
    // (settleForRecall): there is nothing of the unit's to land ahead of it.
    recallToLand = sync.hasCaptured() && sync.hasWrittenControlSet();
    readsAtRecall = recallReads.load();
    sync.requestRevert();
}

void SolvaneHidBridge::landRecallNow()
{
    followRecallOnItsWay();

    if (! std::exchange (recallToLand, false))
        return;

    Frame captured {};

    for (size_t word = 0; word < publishedSettingsCapture.size(); ++word)
    {
        const auto w = publishedSettingsCapture[word].load();
        std::memcpy (captured.data() + word * 8, &w, 8);
    }

    // The HID thread, reading the recall meanwhile, takes the same values; the switch's values are marked after
    // them and go to the unit after the recall. The selected channel is the unit's too: a Reset that lands the recall
    // resets the channel the unit had selected.
    for (const auto& field : HidSettingsFrame::readOrder())
    {
        const auto deviceValue = field.field.read (captured.data());

        if (field.paramId >= 0)
            hardwareParams.getUnchecked (field.paramId)->landRecalledValue (deviceValue);
        else
            settings[selectedChannelSetting]->landRecalledValue (deviceValue);
    }
}

void SolvaneHidBridge::followRecallOnItsWay()
{
    if (! recallToLand)
        return;

    if (recallReads.load() != readsAtRecall)
    {
        // Read: what the plug-in took from it is posted, and lands now rather than after a switch.
        recallToLand = false;

        for (auto* param : hardwareParams)
            param->applyTakenValueNow();

        return;
    }

    const auto state = sync.getState();

    if (state != HidSyncStateMachine::revertMainFrame && state != HidSyncStateMachine::revertSettingsFrame)
        recallToLand = false;
}

void SolvaneHidBridge::settleForRecall (bool mainFrameValues)
{
    // Before the handshake has written the whole control set, what waits is that control set: the plug-in's values go
    // to the unit after a recall made then, as they would have without it.
    if (! sync.hasWrittenControlSet())
        return;

    const auto settle = [] (auto& param) { param.settleForRecall(); };

    if (mainFrameValues)
    {
        forEachMainFrameValue (settle);
    }
    else
    {
        forEachSettingsValue (settle);

        // Every field is offered, even where the unit's last report held the captured frame already: the values
        // settled here take the captured ones.
        lastSettingsFrame.fill (0);
    }
}

bool SolvaneHidBridge::isConnected() const
{
    return manager.getNonAutomatableParamValue (isConnectedSetter->getParamId()) == juce::var (true);
}

void SolvaneHidBridge::serviceTimers (juce::int64 nowMs)
{
    for (auto* param : hardwareParams)
        param->serviceTimers (nowMs);

    const auto& memorySwitch = settings[hardwareABSetting]->getExchange();
    const auto awaited = memorySwitch.getSentValue();

    for (auto& setting : settings)
        setting->serviceTimers (nowMs);

    // The switch's echo awaited for longer than the longest wait: the unit's memory stands and the plug-in takes it, as
    // it would a switch of the unit's own. What is on its way was meant for the memory never shown.
    const auto held = memorySwitch.getLastHidValue();

    if (awaited != HwValueExchange::none && ! memorySwitch.isAwaitingEcho() && (held == 0 || held == 1) && held != awaited)
        memorySwitchGivenUp.store (true);
}

void SolvaneHidBridge::timerCallback()
{
    followRecallOnItsWay();
    serviceTimers (clock.nowMs());
}

void SolvaneHidBridge::nonAutomatableParamValueChanged (int, juce::var value)
{
    // What follows an edit made before the switch (its stereo mirror, an auto-Q bandwidth) is part of it: it is
    // marked now, so the switch waits for it too, rather than landing a turn later in the memory switched to. What is
    // marked after it belongs to the memory switched to.
    manager.land (std::nullopt, { TdParamsManager::Kind::follower, TdParamsManager::Kind::recall });
    const auto chosen = (int) value;
    forEachSettingsValue ([chosen] (auto& param)
    {
        param.memorySwitchChosen();
        param.marksGoTo (chosen);
    });

    // A load's control set belongs to the load's memory (the one the plug-in leaves now, its mirror not told yet): a
    // memory chosen before the load's switch went out does not take it. Chosen back before the HID thread settled it,
    // the load goes on with its switch.
    auto left = loadMemoryLeft.load();

    if (left >= 0 && left == chosen && loadMemoryLeft.compare_exchange_strong (left, -1))
        sync.loadMarked();
    else if (sync.loadSwitchReplaced())
        loadMemoryLeft.store (settings[hardwareABSetting]->getValueAsInt());
}

int SolvaneHidBridge::unitSettingsType() const noexcept
{
    return HidReport::settingsTypeForMemory (HidMainFrame::hardwareAB.read (capturedMainFrame.data()) != 0 ? 1 : 0);
}

bool SolvaneHidBridge::holdsCapturedSettings (const juce::uint8* report) const noexcept
{
    for (const auto& field : HidSettingsFrame::readOrder())
        if (field.field.read (report) != field.field.read (capturedSettingsFrame.data()))
            return false;

    return true;
}

int SolvaneHidBridge::pluginSettingsType() const noexcept
{
    const auto memory = switchWaiting ? reportedMemory.load() : settings[hardwareABSetting]->getValueAsInt();
    return memory == 0 || memory == 1 ? HidReport::settingsTypeForMemory (memory) : -1;
}

bool SolvaneHidBridge::exchangesWith (int memory) const noexcept
{
    // The handshake and a recall switch memories as they always have. A reset's resend, like an edit, belongs to the
    // memory it was made in: a switch chosen after it waits while that memory is in view. A reset made after the
    // switch was chosen belongs to the memory switched to, and goes there after the switch.
    const auto state = sync.getState();
    const bool resending = state == HidSyncStateMachine::resendMainFrame
                           || state == HidSyncStateMachine::resendSettingsFrame;
    return state == HidSyncStateMachine::synchronised || (resending && resetMemory.load() == memory);
}

bool SolvaneHidBridge::switchIsNewAwayFrom (int memoryInView) const noexcept
{
    const auto& memorySwitch = settings[hardwareABSetting]->getExchange();
    return memorySwitch.isWaitingToSend() && memorySwitch.getValueToSend() != memoryInView
           && (juce::int64) memorySwitch.getMarkCount() != switchOutAtMarks.load();
}

bool SolvaneHidBridge::owedValuesWait()
{
    const auto owed = owedMemory.load();

    if (owed < 0)
        return false;

    const bool stands = owed == reportedMemory.load() && exchangesWith (owed);

    if (sync.waitBeside (HidSyncStateMachine::Beside::keptApart, stands, clock.nowMs()) == HidSyncStateMachine::Wait::goesOn)
        return true;

    // Given up: the unit left that memory by itself, a reset or a recall took over, or the unit never took them.
    owedMemory.store (-1);
    return false;
}

void SolvaneHidBridge::answerWithOwedValues (const juce::uint8* report, char* reply, int& replyLength)
{
    Frame frame {};
    std::memcpy (frame.data(), report, HidReport::size);
    auto* out = reinterpret_cast<char*> (frame.data());
    size_t index = 0;

    forEachSettingsValue ([&] (auto& param)
    {
        const auto owed = owedValues[index++].load();

        if (owed != HwValueExchange::none)
            param.writeDeviceValue (out, owed);
    });

    if (std::memcmp (frame.data(), report, HidReport::size) == 0)
    {
        // The unit holds them: the switch and the load go out with the next main frame.
        sync.endWaitBeside (HidSyncStateMachine::Beside::keptApart);
        owedMemory.store (-1);
        return;
    }

    std::memcpy (reply, frame.data(), HidReport::size);
    replyLength = HidReport::size;
}

void SolvaneHidBridge::unitSwitchedMemory()
{
    // What was marked since the plug-in chose the memory the unit now shows, its switch there still waiting to go out,
    // was made for that memory: it goes there.
    const auto& memorySwitch = settings[hardwareABSetting]->getExchange();
    const bool toMemoryChosen = memorySwitch.isWaitingToSend() && memorySwitch.getValueToSend() == reportedMemory.load();

    forEachSettingsValue ([&] (auto& param)
    {
        if (! (toMemoryChosen && param.getExchange().isMarkedSinceMemorySwitch()))
            param.dropForOtherMemory();
    });

    // Every field of the memory in view is offered, even where its last report came before the drop.
    lastSettingsFrame.fill (0);
}

void SolvaneHidBridge::dropMarkedForMemoryLeft (int memoryLeft)
{
    // The handshake and a recall write whole frames of their own; a load marks its control set for the memory
    // switched to.
    const auto state = sync.getState();

    if (state != HidSyncStateMachine::synchronised && state != HidSyncStateMachine::resendMainFrame
        && state != HidSyncStateMachine::resendSettingsFrame)
        return;

    bool dropped = false;

    forEachSettingsValue ([&] (auto& param)
    {
        const auto& exchange = param.getExchange();

        if (! exchange.isWaitingToSend() || exchange.getMarkedMemory() != memoryLeft || exchange.isMarkedSinceMemorySwitch())
            return;

        param.dropForOtherMemory();
        dropped = true;
    });

    // Every field of the memory switched to is offered: the plug-in takes what the unit holds there.
    if (dropped)
        lastSettingsFrame.fill (0);
}

bool SolvaneHidBridge::switchIsToMemoryInViewFromOther (int memoryInView) const noexcept
{
    // The memory the link last knew the plug-in and the unit on: the one its switch went out for, or the last it took.
    const auto& memorySwitch = settings[hardwareABSetting]->getExchange();
    const auto known = memorySwitch.isAwaitingEcho() ? memorySwitch.getSentValue() : memorySwitch.getLastHidValue();
    return memorySwitch.isWaitingToSend() && memorySwitch.getValueToSend() == memoryInView
           && (known == 0 || known == 1) && known != memoryInView
           && (juce::int64) memorySwitch.getMarkCount() != switchOutAtMarks.load();
}

void SolvaneHidBridge::settleLoadLeftBehind()
{
    auto left = loadMemoryLeft.load();

    if (left < 0)
        return;

    // The handshake writes the whole control set into the plug-in's memory anyway; a recall or a pause settles it later.
    const auto state = sync.getState();
    const bool handshake = state == HidSyncStateMachine::waitMainFrame || state == HidSyncStateMachine::waitSettingsFrame
                           || state == HidSyncStateMachine::sendMainFrame || state == HidSyncStateMachine::sendSettingsFrame;
    const bool exchanging = state == HidSyncStateMachine::synchronised || state == HidSyncStateMachine::resendMainFrame
                            || state == HidSyncStateMachine::resendSettingsFrame;

    if (! handshake && ! exchanging)
        return;

    if (exchanging && ! (left == reportedMemory.load() && exchangesWith (left)))
    {
        // Marked before the memory chosen: the load's, for a memory the unit does not show.
        forEachSettingsValue ([] (auto& param)
        {
            if (! param.getExchange().isMarkedSinceMemorySwitch())
                param.dropForOtherMemory();
        });

        // Every field of the memory in view is offered again: the plug-in takes what the unit holds there.
        lastSettingsFrame.fill (0);
    }

    loadMemoryLeft.compare_exchange_strong (left, -1);
}

bool SolvaneHidBridge::switchWaits()
{
    settleLoadLeftBehind();

    // The memory in view chosen while the link knew the plug-in on the other one, which the unit does not show (the
    // plug-in's switch there never carried out, or the unit's own button back not heard of yet): what was marked for
    // that memory never reached it, and none of it goes into this one. What was marked since the memory in view was
    // chosen belongs here (a load's control set, marked after its switch, among it).
    const auto state = sync.getState();
    const bool exchanging = state == HidSyncStateMachine::synchronised || state == HidSyncStateMachine::resendMainFrame
                            || state == HidSyncStateMachine::resendSettingsFrame;

    // So was a load's control set for the other memory when the memory in view is chosen again before the load's
    // switch went out: that memory never showed, and none of it goes into this one.
    const auto& memorySwitch = settings[hardwareABSetting]->getExchange();
    const bool loadChosenAway = sync.isLoadOnItsWay() && loadMemory.load() != reportedMemory.load()
                                && memorySwitch.isWaitingToSend() && memorySwitch.getValueToSend() == reportedMemory.load()
                                && (juce::int64) memorySwitch.getMarkCount() != switchOutAtMarks.load();

    if (exchanging && (switchIsToMemoryInViewFromOther (reportedMemory.load()) || loadChosenAway))
    {
        forEachSettingsValue ([] (auto& param)
        {
            if (! param.getExchange().isMarkedSinceMemorySwitch())
                param.dropForOtherMemory();
        });

        // Every field of the memory in view is offered again: the plug-in takes what the unit holds there.
        lastSettingsFrame.fill (0);
    }

    // Values kept apart at a load go first; the load stays under way, so its switch does not wait for its own values.
    if (owedValuesWait())
        return true;

    // A load's switch goes out at once, with the main frame that ends the load.
    const auto loaded = sync.isLoadOnItsWay();

    bool waits = ! loaded && exchangesWith (reportedMemory.load()) && switchIsNewAwayFrom (reportedMemory.load());

    if (waits)
    {
        // Of a value marked since the switch was chosen, only what went out before it still goes to the memory in view.
        bool onItsWay = false;
        forEachSettingsValue ([&] (auto& param)
        {
            const auto& exchange = param.getExchange();
            const bool toMemoryInView = exchange.isMarkedSinceMemorySwitch() ? exchange.isAwaitingEcho() : ! exchange.hasNothingOnItsWay();
            onItsWay = onItsWay || toMemoryInView;
        });
        waits = onItsWay;
    }

    const auto wait = sync.waitBeside (HidSyncStateMachine::Beside::memorySwitch, waits, clock.nowMs());

    if (wait != HidSyncStateMachine::Wait::givenUp)
        return wait == HidSyncStateMachine::Wait::goesOn;

    // Given up: the switch goes out now. What is still on its way belongs to the memory left (the unit may yet take
    // it there, late); sent again after the switch, it would land in the memory switched to. What was marked since
    // the switch was chosen goes there.
    forEachSettingsValue ([] (auto& param)
    {
        if (! param.getExchange().isMarkedSinceMemorySwitch())
            param.dropForOtherMemory();
    });
    return false;
}
