#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The least audio processor that a parameter manager can be built for. */
class StubProcessor final : public juce::AudioProcessor
{
public:
    const juce::String getName() const override { return "stub"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

#include <params/SolvaneParamsManager.h>

/** The product's model on a stub processor that owns its host parameters, as a plug-in's does. */
struct StubModel
{
    StubModel()
    {
        for (auto& parameter : manager.releaseHostParameters())
            processor.addParameter (parameter.release());
    }

    StubProcessor processor;
    SolvaneParamsManager manager { processor };
};
