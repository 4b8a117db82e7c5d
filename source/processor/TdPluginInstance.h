#pragma once

#include "BoundedMessageThreadLock.h"
#include "params/TdParamsManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** The reusable plug-in base: an audio processor that owns its parameter manager, hands the
    manager's host parameters to the host in id order (so a host index equals an automatable id)
    and answers the host's fixed questions: name, MIDI, one program with an empty name, no tail.

    Threads: constructed and destroyed on the message thread or on a host's thread (see
    lockMessageThreadForTeardown); the host's questions come from any host thread.
*/
class TdPluginInstance : public juce::AudioProcessor
{
public:
    /** Takes ownership of the finished manager and registers its host parameters with the host. */
    TdPluginInstance (const BusesProperties& buses, std::unique_ptr<TdParamsManager> manager);

    /** Deletes the parameter manager; the host parameters go last, with the audio-processor base. */
    ~TdPluginInstance() override;

    const juce::String getName() const override { return "Solvanor"; }

    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return false; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock&) override {}
    void getCurrentProgramStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
    void setCurrentProgramStateInformation (const void*, int) override {}

protected:
    /** Holds the message thread for the whole teardown when the host destroys the instance on a
        thread of its own: from the derived destructor until the manager is gone. It waits for it at
        most timeoutMs: the host may destroy the instance holding a lock of its own that the message
        thread waits for, and then the teardown goes on without it (the derived destructor silences
        what the message thread would call first). */
    void lockMessageThreadForTeardown (int timeoutMs);

    std::unique_ptr<TdParamsManager> paramsManager;

private:
    std::unique_ptr<BoundedMessageThreadLock> teardownLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TdPluginInstance)
};
