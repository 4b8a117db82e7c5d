/*
 * Test scaffolding for the parameter model. ParamsTestProcessor builds a SolvaneParamsManager
 * around itself and adopts the host parameters the manager releases, so tests drive the model
 * through a real processor whose audio and program methods do nothing. RecordingListener and
 * RecordingNaListener append each callback to a public vector in arrival order, so a test can
 * check both content and sequence. FakeSource only reports the SourceKind it was built with.
 */
#pragma once

#include <params/SolvaneParamsManager.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace solvanor::test
{
/** A bare audio processor that builds the product's parameter model and owns its host parameters, as the plug-in's
    processor does. */
class ParamsTestProcessor : public juce::AudioProcessor
{
public:
    ParamsTestProcessor()
    {
        // The manager must exist before its host parameters can be released; each released pointer
        // goes to addParameter, after which the processor owns it.
        manager = std::make_unique<SolvaneParamsManager> (*this);

        for (auto& parameter : manager->releaseHostParameters())
            addParameter (parameter.release());
    }

    // The manager is destroyed in the body, so it is gone before the base processor deletes the
    // parameters that were added from it.
    ~ParamsTestProcessor() override { manager.reset(); }

    SolvaneParamsManager& getManager() { return *manager; }

    const juce::String getName() const override { return "test"; }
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

private:
    std::unique_ptr<SolvaneParamsManager> manager;
};

/** Records what an automatable listener hears, in order. */
class RecordingListener : public TdParamsManager::AutomatableParamListener
{
public:
    struct Event
    {
        enum Kind { value, gestureStart, gestureEnd } kind;
        int id;
        float v;

        // A value event also needs an equal v; gesture events are always recorded with v 0 and
        // compare by kind and id alone.
        bool operator== (const Event& o) const { return kind == o.kind && id == o.id && (kind != value || v == o.v); }
    };

    // Each override appends one event; the using declarations below keep the base class's other
    // overloads of these names visible, since an override would hide them.
    void paramValueChanged (int id, float value) override { events.push_back ({ Event::value, id, value }); }
    void paramGestureChanged (int id, bool starting) override
    {
        events.push_back ({ starting ? Event::gestureStart : Event::gestureEnd, id, 0.0f });
    }
    using TdParamsManager::AutomatableParamListener::paramValueChanged;
    using TdParamsManager::AutomatableParamListener::paramGestureChanged;

    // Counts value events for id only, ignoring gestures: value 3, gesture start 3, value 3 gives
    // 2.
    int countValues (int id) const
    {
        return (int) std::count_if (events.begin(), events.end(), [id] (auto& e) { return e.kind == Event::value && e.id == id; });
    }

    int countGestures (int id, bool starting) const
    {
        const auto kind = starting ? Event::gestureStart : Event::gestureEnd;
        return (int) std::count_if (events.begin(), events.end(), [id, kind] (auto& e) { return e.kind == kind && e.id == id; });
    }

    std::vector<Event> events;
};

/** Records what a non-automatable listener hears. */
class RecordingNaListener : public TdParamsManager::NonAutomatableParamListener
{
public:
    void nonAutomatableParamValueChanged (int id, juce::var value) override { events.push_back ({ id, value }); }

    std::vector<std::pair<int, juce::var>> events;
};

/** A source that counts as host automation or as the unit, for the source-kind rules. */
class FakeSource : public TdParamsManager::AutomatableParamListener
{
public:
    explicit FakeSource (SourceKind k) : kind (k) {}
    SourceKind getSourceKind() const noexcept override { return kind; }

private:
    SourceKind kind;
};
} // namespace solvanor::test
