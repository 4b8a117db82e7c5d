#include "SolvanePluginInstance.h"

#include "BoundedMessageThreadLock.h"
#include "SolvaneEditorFactory.h"
#include "SolvaneStateWriter.h"
#include "hardware/SolvaneHidManager.h"
#include "params/CommandIds.h"
#include "params/SavedStateReader.h"

#include <algorithm>

namespace
{
constexpr int connectionPeriodMs = 1000;

// The analyser layouts: the plug-in's input, then its output.
constexpr int inputLayout = 0;
constexpr int outputLayout = 1;
} // namespace

juce::AudioProcessor::BusesProperties SolvanePluginInstance::stereoInAndOut()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

SolvanePluginInstance::SolvanePluginInstance (const HwClock& hardwareClock)
    : TdPluginInstance (stereoInAndOut(), std::make_unique<SolvaneParamsManager> (*this)),
      CommandManager (*paramsManager),
      solvaneParamsManager (dynamic_cast<SolvaneParamsManager*> (paramsManager.get())),
      isConnectedBarrier (*paramsManager, ParamData::isConnected),
      hardwareLink (*solvaneParamsManager, *this, *this, isConnectedBarrier, hidManager, hidBridge, hardwareClock),
      presetCommands ([this] (juce::MemoryBlock& block) { getStateInformation (block); },
                      [this] (const void* data, int size)
                      {
                          // a file the user chose is a step of the undo history, as any edit; bytes the state
                          // reader refuses change nothing, and the user is told
                          return loadState (data, size, DorvelUndoManager::LoadOrigin::user);
                      }),
      dspEqManager (*paramsManager, *this),
      msMatrix (*paramsManager),
      hostThreadFallback ([this] (juce::MemoryBlock& block) { stateBytes.write (*solvaneParamsManager, block); },
                          [this] { return solvaneParamsManager->getChangeCount(); },
                          [this] (const juce::MemoryBlock& block, std::uint64_t sequence)
                          {
                              loadState (block.getData(), (int) block.getSize(), DorvelUndoManager::LoadOrigin::host,
                                         sequence);
                          },
                          [this] { landForTheRefresh(); })
{
    hidManager = SolvaneHidManager::addUser();

    addCommandListener (solvaneParamsManager);
    solvaneParamsManager->addFollower (&hostThreadFallback);

    // the audition's decisions follow the model from now on, so a prepare needs no message thread
    dspEqManager.addAllParamListeners();
    hostThreadFallback.settled();

    // A host may build the instance on a thread of its own while the message thread waits for it: nothing here
    // waits for the message thread, and what runs on it (the bridge's, the fallback's and the connection timers)
    // starts last, once the model is whole.
    hardwareLink.setBridge (hardwareLink.makeBridge());
    hostThreadFallback.start();
    startTimer (connectionPeriodMs);
}

SolvanePluginInstance::~SolvanePluginInstance()
{
    // A host may destroy the instance on a thread of its own holding a lock the message thread waits for: the
    // message thread is held for the teardown if it comes in time, else the teardown goes on without it, and what
    // the message thread would call stops first.
    lockMessageThreadForTeardown (hostThreadWaitLimitMs);
    stopTimer();
    hostThreadFallback.stop();
    analyserPreparation.cancel();
    solvaneParamsManager->removeFollower (&hostThreadFallback);

    // The bridge is disconnected and deleted first, so no unit reports to a processor being
    // taken apart; the last instance to go takes the connection manager and its thread with it.
    hardwareLink.dropBridge();
    SolvaneHidManager::removeUser();
    hidManager = nullptr;
    removeCommandListener (solvaneParamsManager);
}

void SolvanePluginInstance::landForTheRefresh()
{
    // Landed early, a recall would take the captured settings into the plug-in ahead of the unit's answer, and a
    // command would act ahead of its turn: what the user does meanwhile would meet a model they have not seen yet.
    auto limit = solvaneParamsManager->latestSequence();

    if (const auto command = getOldestToCarryOut(); command.has_value())
        limit = std::min (limit, *command - 1);

    if (const auto recall = hardwareLink.getRecallAwaitingTheUnit(); recall.has_value())
        limit = std::min (limit, *recall - 1);

    // as a save: the host hears of what landed on a later turn, not from inside the refresh
    const TdParamsManager::HostNoticeHold toldLater (*solvaneParamsManager);
    solvaneParamsManager->land (limit);
}

juce::StringArray SolvanePluginInstance::getAlternateDisplayNames() const
{
    return { "TD Solvanor", "TD Solvane", "TD SVe" };
}

//==============================================================================
void SolvanePluginInstance::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Hosts may prepare on a thread of their own while the message thread waits for them. The filters need no
    // message thread: the audition's decisions are kept current in them since construction, so they stand at them
    // once prepared (a host that prepares again during an audition must not hear what it silenced fade back out).
    const auto layout = getBusesLayout();
    const auto numInputs = layout.getMainInputChannels();
    const auto numOutputs = layout.getMainOutputChannels();
    msCapable = numInputs == 2 && numOutputs == 2;

    dspEqManager.getDspEq().prepare (sampleRate, maximumExpectedSamplesPerBlock, juce::jmin (numOutputs, 2),
                                     dspEqManager.getRoutingMode());
    msMatrix.prepare (sampleRate, maximumExpectedSamplesPerBlock);
    preparedBlockSize = maximumExpectedSamplesPerBlock;

    // The analyser belongs to the message thread: it is prepared there, waiting for it at most as a save does, or
    // on its next turn.
    analyserPreparation.request (sampleRate, maximumExpectedSamplesPerBlock, numInputs, numOutputs);
    const BoundedMessageThreadLock messageThreadLock (hostThreadWaitLimitMs);

    if (messageThreadLock.isLocked())
        analyserPreparation.prepareNow();
}

void SolvanePluginInstance::prepareAnalyser (double sampleRate, int blockSize, int numInputs, int numOutputs)
{
    const auto route = static_cast<int> (paramsManager->getNonAutomatableParamValue (ParamData::analyserIoRouteId));
    TdFftBufferSetLayout analyserLayout;
    analyserLayout.sampleRate = static_cast<std::int32_t> (sampleRate);
    analyserLayout.blockSize = blockSize;
    analyserLayout.appendLayout (true, numInputs, route == 0 || route == 2);
    analyserLayout.appendLayout (false, numOutputs, route == 1 || route == 2);

    fftProcessor.setBufferSetLayout (analyserLayout, sampleRate);
    fftProcessor.setFftSize (fftProcessor.getFftSize());
    fftProcessor.setOverlap (fftProcessor.getOverlap());
    fftProcessor.setWindowType (fftProcessor.getWindowType());
    fftProcessor.setRoutingMode (fftProcessor.getRoutingMode());
    fftProcessor.setThreadEnabled (fftProcessor.isThreadEnabled());
}

//==============================================================================
void SolvanePluginInstance::AnalyserPreparation::request (double sampleRate, int blockSize, int numInputs, int numOutputs)
{
    {
        const juce::ScopedLock hold (lock);
        requested = Request { sampleRate, blockSize, numInputs, numOutputs };
    }

    triggerAsyncUpdate();
}

void SolvanePluginInstance::AnalyserPreparation::prepareNow()
{
    std::optional<Request> taken;

    {
        const juce::ScopedLock hold (lock);
        taken = std::exchange (requested, std::nullopt);
    }

    if (taken.has_value())
        owner.prepareAnalyser (taken->sampleRate, taken->blockSize, taken->numInputs, taken->numOutputs);
}

void SolvanePluginInstance::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto numSamples = buffer.getNumSamples();

    // Output channels the input does not feed carry whatever the host left in them.
    for (auto channel = getTotalNumInputChannels(); channel < juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels()); ++channel)
        buffer.clear (channel, 0, numSamples);

    if (preparedBlockSize <= 0 || numSamples <= preparedBlockSize)
    {
        processChunk (buffer);
        return;
    }

    // A host block longer than prepared: every buffer here holds at most the prepared size.
    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        juce::AudioBuffer<float> chunk (buffer.getArrayOfWritePointers(), buffer.getNumChannels(),
                                        start, juce::jmin (preparedBlockSize, numSamples - start));
        processChunk (chunk);
    }
}

void SolvanePluginInstance::processChunk (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();

    // The analyser reads the block itself, as it arrives and as it leaves: no copy of its own.
    TdFftProcessor::BlockWriter analyserFeed (fftProcessor, numSamples);
    analyserFeed.writeLayout (inputLayout, &buffer);

    if (msCapable && numChannels > 1 && numSamples > 0)
        msMatrix.process (buffer);

    auto& dspEq = dspEqManager.getDspEq();

    for (int channel = 0; channel < juce::jmin (dspEq.getNumChannels(), numChannels); ++channel)
        dspEq.processChannel (buffer, channel);

    dspEq.processRouting (buffer, dspEqManager.getRoutingMode());

    analyserFeed.writeLayout (outputLayout, &buffer);
}

//==============================================================================
juce::AudioProcessorEditor* SolvanePluginInstance::createEditor()
{
    return createSolvaneEditor (*this, *solvaneParamsManager);
}

void SolvanePluginInstance::commandFallback (std::unique_ptr<TdCommand> command)
{
    const auto& name = command->getName();

    if (name == Ids::tdSolvane::resetPreset)
        hardwareLink.resetControls();
    else if (name == Ids::tdSolvane::revertHardwareSettings)
        hardwareLink.revertHardwareSettings();
    else if (name == Ids::tdSolvane::showDeviceSelector)
        return;   // opens nothing: an editor hears of the device question from the link
    else
        presetCommands.handle (*command);
}

bool SolvanePluginInstance::onlyOpensAWindow (const TdCommand& command) const
{
    const auto& name = command.getName();
    return name == Ids::tdSolvane::showDeviceSelector || name == PresetCommands::saveCommand
           || name == PresetCommands::loadCommand;
}

void SolvanePluginInstance::timerCallback()
{
    hardwareLink.attemptConnection();
}

//==============================================================================
void SolvanePluginInstance::getStateInformation (juce::MemoryBlock& destData)
{
    // Linux hosts save from a thread of their own; the model belongs to the message thread, which may itself be
    // waiting for the host meanwhile.
    const BoundedMessageThreadLock messageThreadLock (hostThreadWaitLimitMs);

    if (! messageThreadLock.isLocked())
    {
        hostThreadFallback.copyLastSettled (destData);
        return;
    }

    {
        // A saved project is what the user's actions so far leave: a restore handed over, the commands clicked, a
        // recall chosen, the host's writes, the stereo mirrors and auto-Q bandwidths of the last edit land first,
        // oldest first. The host is told of them once its save has returned: it may take a lock of its own, or mark
        // the project changed, when told.
        const TdParamsManager::HostNoticeHold toldLater (*solvaneParamsManager);
        solvaneParamsManager->land();
        stateBytes.write (*solvaneParamsManager, destData);
    }

    hostThreadFallback.settledAs (destData);
}

void SolvanePluginInstance::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    getStateInformation (destData);
}

void SolvanePluginInstance::setStateInformation (const void* data, int sizeInBytes)
{
    loadState (data, sizeInBytes, DorvelUndoManager::LoadOrigin::host);
}

bool SolvanePluginInstance::loadState (const void* data, int sizeInBytes, DorvelUndoManager::LoadOrigin origin,
                                       std::optional<std::uint64_t> handedOverAt)
{
    // The host's call takes its place on the clock when it is made, before it waits.
    const auto calledAt = handedOverAt.has_value() ? *handedOverAt : solvaneParamsManager->nextSequence();

    // As above: a host thread restores only while it holds the message thread, and hands the restore over to it
    // when it cannot have it in time.
    const BoundedMessageThreadLock messageThreadLock (hostThreadWaitLimitMs);

    if (! messageThreadLock.isLocked())
    {
        return hostThreadFallback.handOver (data, sizeInBytes, calledAt);
    }

    // A host's restore is the host's call, like a save: nothing lands inside it with a notice to the host, neither
    // what lands before the restore (one handed over before, the mirror of an edit) nor the restore itself. What
    // lands before it is told afterwards as it came; the restore's own values as changes (below).
    std::optional<TdParamsManager::HostNoticeHold> insideTheHostsCall;
    const auto hostsRestore = origin == DorvelUndoManager::LoadOrigin::host;

    if (hostsRestore)
        insideTheHostsCall.emplace (*solvaneParamsManager);

    // those handed over before land first, in their order, this one over them (one handed over itself lands none
    // handed over after it)
    if (! handedOverAt.has_value())
        solvaneParamsManager->land (calledAt - 1);

    // the recall the load sets off belongs to the host's call, and lands before what was started after it
    const TdParamsManager::LandingScope landingIt (*solvaneParamsManager, calledAt);

    // What was started before the load acts first, on what stood when it was started, and before the unit hears of
    // the load; the load then stands over it. Bytes the state reader refuses load nothing: the unit hears of no load,
    // so a memory switch waiting for edits on their way keeps waiting, and nothing is sent over what it holds.
    // A restore handed over lands only what was started before the host's call: what came after it stands over it.
    // A host's restore is the host's call, like a save: the host is told nothing from inside it, and afterwards
    // hears the values that changed as changes, without gestures. A preset the user loads is told as it lands.
    std::optional<TdParamsManager::HostNoticeHold> toldAfterTheRestore;

    const auto loaded = SavedStateReader::restore (*solvaneParamsManager, data, sizeInBytes, origin,
                                                   { [&]
                                                     {
                                                         if (hostsRestore)
                                                             toldAfterTheRestore.emplace (*solvaneParamsManager,
                                                                                          TdParamsManager::HostNoticeHold::Told::changedValues);
                                                         announceLoadToTheUnit();
                                                     },
                                                     [&]
                                                     {
                                                         sendLoadedStateToTheUnit();
                                                         toldAfterTheRestore.reset();
                                                     } },
                                                   handedOverAt);

    if (loaded)
        hostThreadFallback.settled();

    return loaded;
}

void SolvanePluginInstance::announceLoadToTheUnit()
{
    if (hidBridge != nullptr)
        hidBridge->loadBegins();
}

void SolvanePluginInstance::sendLoadedStateToTheUnit()
{
    if (hidBridge != nullptr)
        hidBridge->sendWholeControlSet();
}

void SolvanePluginInstance::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    setStateInformation (data, sizeInBytes);
}
