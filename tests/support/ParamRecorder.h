#pragma once

#include <params/TdParamsManager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace solvanor::test
{
/** Logs, in the order listeners hear them, every gesture begin and end, automatable write and non-automatable write
    of a parameter manager, with the id, the value and the writer of each. It listens to every id with the
    source-taking callbacks, so it hears writes whose source is any other listener too; it is never a source
    itself. Gestures are logged as listeners hear them: the first begin and the last end of nested gestures.

    Register it after the views under test and before acting: it stays registered until it is destroyed.
    Message thread. */
class ParamRecorder
{
public:
    struct Event
    {
        enum class Kind
        {
            begin,             // automatable gesture begins
            end,               // automatable gesture ends
            set,               // automatable write
            setNonAutomatable  // non-automatable write
        };

        Kind kind;
        int id;
        juce::var value;         // float for set, the written var for setNonAutomatable, void for gestures
        const void* source;      // the writing listener (either kind), or null
        char sourceKind = ' ';   // the writer's kind: 'h' host, 'u' the unit, 'q' auto-Q, 'l' linker, 'o' other, ' ' none

        bool isAutomatable() const noexcept { return kind != Kind::setNonAutomatable; }

        /** "begin 4", "end 4", "set 4 1.25", "na 4 1.25"; "@x" marks a non-null source. */
        std::string toString() const;
    };

    explicit ParamRecorder (TdParamsManager& manager);
    ~ParamRecorder();

    const std::vector<Event>& events() const noexcept { return log; }
    void clear() { log.clear(); }

    /** The events on one automatable id (gestures and writes), or on one non-automatable id. */
    std::vector<Event> automatable (int id) const;
    std::vector<Event> nonAutomatable (int id) const;

    /** Event::toString of a list, for readable comparisons: EXPECT_THAT (lines (r.automatable (4)), ElementsAre (...)). */
    static std::vector<std::string> lines (const std::vector<Event>& events);
    std::vector<std::string> lines() const { return lines (log); }

    /** The values written to an automatable or non-automatable id, in order. */
    std::vector<float> valuesWritten (int id) const;
    std::vector<juce::var> nonAutomatableValuesWritten (int id) const;

    /** Whether the events on automatable id are exactly one gesture: begin, one or more writes, end. When values is
        not empty the writes must be those values (within 1e-6); when source is given every event must carry it. */
    ::testing::AssertionResult isOneGesture (int id, const std::vector<float>& values = {}) const;
    ::testing::AssertionResult isOneGestureFrom (const void* source, int id, const std::vector<float>& values = {}) const;

    /** Whether nothing was logged at all. */
    ::testing::AssertionResult isEmpty() const;

    /** A source pointer as the recorder logs it, from any listener-derived object. */
    static const void* sourceOf (const TdParamsManager::AutomatableParamListener* l) noexcept { return l; }
    static const void* sourceOf (const TdParamsManager::NonAutomatableParamListener* l) noexcept { return l; }

private:
    ::testing::AssertionResult checkGesture (const void* const* source, int id, const std::vector<float>& values) const;

    class AutomatableTap : public TdParamsManager::AutomatableParamListener
    {
    public:
        explicit AutomatableTap (ParamRecorder& r) : recorder (r) {}
        void paramValueChanged (AutomatableParamListener* source, int id, float value) override;
        void paramGestureChanged (AutomatableParamListener* source, int id, bool starting) override;

    private:
        ParamRecorder& recorder;
    };

    class NonAutomatableTap : public TdParamsManager::NonAutomatableParamListener
    {
    public:
        explicit NonAutomatableTap (ParamRecorder& r) : recorder (r) {}
        void nonAutomatableParamValueChanged (NonAutomatableParamListener* source, int id, const juce::var& value) override;
        void nonAutomatableParamValueChanged (int, juce::var) override {}

    private:
        ParamRecorder& recorder;
    };

    TdParamsManager& manager;
    AutomatableTap automatableTap { *this };
    NonAutomatableTap nonAutomatableTap { *this };
    std::vector<Event> log;
};

/** Gtest prints events readably. */
void PrintTo (const ParamRecorder::Event& e, std::ostream* os);
} // namespace solvanor::test
