#pragma once

#include "HostThreadFallback.h"
#include "PresetCommands.h"
#include "SVE_DspEqManager.h"
#include "SVE_MsMatrix.h"
#include "SolvaneHardwareLink.h"
#include "SolvaneStateWriter.h"
#include "TdPluginInstance.h"
#include "analyser/TdFftProcessor.h"
#include "params/CommandManager.h"
#include "params/SolvaneParamsManager.h"
#include "params/ThreadBarierNonAutomatableParameter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class SolvaneHidManager;

/** The plug-in instance the host creates: the root of the model. It builds the parameter manager
    with every host-visible and internal parameter, the stereo buses, the audition objects and the
    analyser engine, and takes them down in a fixed order so that no thread, timer or queued
    command reaches an object that is gone.

    The audio side is a pass-through: during a filter audition it band-limits the block (mid/side
    matrix, audition filters, routing), and it hands a copy of the block as it arrives and as it
    leaves to the analyser.

    Once a second, while the user wants a unit, it tries to connect its device bridge to one
    (SolvaneHardwareLink), which tells an open editor of a device question and keeps it for the
    next; commands no listener takes (reset, recall, preset files) end in its command fallback.

    Threads: createEditor, the timer and the command fallback on the message thread; construction,
    destruction, prepareToPlay and the state calls on the message thread or any host thread
    (construction needs no message thread: what runs on it starts last; destruction, the state calls
    and prepareToPlay take the message manager lock, destruction for the teardown, the state calls
    for the model, prepareToPlay only for the analyser, each waiting for it at most
    hostThreadWaitLimitMs); processBlock on the host's audio thread.
*/
class SolvanePluginInstance final : public TdPluginInstance,
                                    public juce::Timer,
                                    public CommandManager
{
public:
    /** The clock times the hardware link's echoes and gestures; tests hand in one they move. */
    explicit SolvanePluginInstance (const HwClock& hardwareClock = HwClock::system());
    ~SolvanePluginInstance() override;

    juce::StringArray getAlternateDisplayNames() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using TdPluginInstance::processBlock;

    /** The whole state (every snapshot and the persisted settings) as bytes, and its restore;
        preset files hold the same bytes. A save first lands what was started before it (commands
        clicked, a recall chosen, host writes, stereo mirrors and auto-Q bandwidths), as a load does;
        the host hears of the values that landed only after its save has returned, on a later turn of
        the message thread. Hosts may call these on a thread of their own: they then take the message
        manager lock, as the model belongs to the message thread, but wait for it at most
        hostThreadWaitLimitMs: a save then returns the state as last settled on the message thread, a
        restore lands on a later turn of the message thread (HostThreadFallback). */
    void getStateInformation (juce::MemoryBlock& destData) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    /** How long a host's thread waits for the message thread in a save or restore. */
    static constexpr int hostThreadWaitLimitMs = 4000;

    /** The state a save from a host's thread returns when the message thread does not come in time. Any thread. */
    void getLastSettledState (juce::MemoryBlock& destData) const { hostThreadFallback.copyLastSettled (destData); }

    /** What the once-a-second refresh of that state does, now. Message thread. */
    void refreshLastSettledState() { hostThreadFallback.refresh(); }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    void commandFallback (std::unique_ptr<TdCommand> command) override;

    /** The device selector and the preset files' choosers: left for their own turn by a save or load. */
    bool onlyOpensAWindow (const TdCommand& command) const override;
    void timerCallback() override;

    //==============================================================================
    // Members other parts of the program reach directly.
    SolvaneParamsManager* solvaneParamsManager = nullptr;     ///< the typed manager; not owned
    SolvaneHidManager* hidManager = nullptr;                  ///< the shared connection manager; not owned
    std::unique_ptr<SolvaneHidBridge> hidBridge;              ///< the device bridge; null only while the instance is taken down
    ThreadBarierNonAutomatableParameter isConnectedBarrier;   ///< "IS CONNECTED", settable from the HID thread
    SolvaneHardwareLink hardwareLink;                         ///< connects the bridge, resets and recalls the unit's settings
    PresetCommands presetCommands;                            ///< "Save hidden preset", "Load hidden preset"
    SVE_DspEqManager dspEqManager;
    SVE_MsMatrix<float> msMatrix;
    TdFftProcessor fftProcessor { 2048, 5, 2, 44100.0 };
    bool msCapable = false;                                   ///< two inputs and two outputs: mid/side can run

private:
    static BusesProperties stereoInAndOut();
    void processChunk (juce::AudioBuffer<float>& buffer) noexcept;

    /** A host's restore or the user's preset file, on any thread (it takes the message manager lock, or hands
        the restore over to the message thread when it cannot have it in time, and returns true unless its bytes are
        refused at once): the state
        reader's one load (what was started before it lands, the state is read once and loaded), announced to the
        unit before and sent to it whole after. Bytes the state reader refuses change nothing, and false is
        returned. */
    bool loadState (const void* data, int sizeInBytes, DorvelUndoManager::LoadOrigin origin,
                    std::optional<std::uint64_t> handedOverAt = std::nullopt);

    /** Before a load, message thread: a memory switch the load brings goes to the unit at once. */
    void announceLoadToTheUnit();

    /** After a load, message thread: the unit takes the loaded controls whole. */
    void sendLoadedStateToTheUnit();

    /** The refresh of the state kept for a host's thread, message thread: what follows the edits made (a mirror, an
        auto-Q bandwidth) and the host's writes land first, oldest first, as a save would land them. A command clicked
        and a recall awaiting the unit keep their own turns: the refresh is nobody's action, so it lands what was
        started before the oldest of them and nothing after it. */
    void landForTheRefresh();

    // Set by prepareToPlay; longer host blocks are processed in chunks of this size.
    int preparedBlockSize = 0;

    /** Message thread: the analyser's layout for the rate, block size and channels prepared. */
    void prepareAnalyser (double sampleRate, int blockSize, int numInputs, int numOutputs);

    /** The analyser's part of the last prepare, carried out on the message thread: at once when the preparing thread
        has it, else on its next turn. request: any thread; prepareNow: message thread, or a thread that holds it. */
    class AnalyserPreparation : private juce::AsyncUpdater
    {
    public:
        explicit AnalyserPreparation (SolvanePluginInstance& o) : owner (o) {}
        ~AnalyserPreparation() override { cancelPendingUpdate(); }

        void request (double sampleRate, int blockSize, int numInputs, int numOutputs);
        void prepareNow();
        void cancel() { cancelPendingUpdate(); }

    private:
        struct Request
        {
            double sampleRate;
            int blockSize, numInputs, numOutputs;
        };

        void handleAsyncUpdate() override { prepareNow(); }

        SolvanePluginInstance& owner;
        juce::CriticalSection lock;
        std::optional<Request> requested;   // under lock
    };

    AnalyserPreparation analyserPreparation { *this };

    // the bytes of the last save, given again while the model holds the same
    SolvaneStateWriter::Cache stateBytes;

    // last, so that its timer and turns end first
    HostThreadFallback hostThreadFallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SolvanePluginInstance)
};
