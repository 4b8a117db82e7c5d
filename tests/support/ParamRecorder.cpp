/*
 * Records every parameter event a TdParamsManager tells its listeners into one ordered log, then
 * filters and checks that log for tests. The constructor registers two taps, one per listener
 * kind, on every id, and the destructor removes them. Each tap callback appends an Event holding
 * the source pointer and, for automatable events, a one-letter kind for that source. The queries
 * copy the log filtered by id and by kind. checkGesture reads such a copy to check the begin,
 * writes, end shape, with an optional value list and source.
 */
#include "ParamRecorder.h"

#include <cmath>

namespace solvanor::test
{
std::string ParamRecorder::Event::toString() const
{
    juce::String s;

    switch (kind)
    {
        case Kind::begin: s << "begin " << id; break;
        case Kind::end: s << "end " << id; break;
        // The stored var is cast to float before printing, so a write of 5.0f reads "set 4 5".
        case Kind::set: s << "set " << id << " " << juce::String ((float) value); break;
        case Kind::setNonAutomatable: s << "na " << id << " " << value.toString(); break;
    }

    // The source pointer is printed in hex, so events from different writers can be told apart in
    // failure output; a null source adds nothing.
    if (source != nullptr)
        s << " @" << juce::String::toHexString ((juce::pointer_sized_int) source);

    return s.toStdString();
}

void PrintTo (const ParamRecorder::Event& e, std::ostream* os)
{
    *os << e.toString();
}

ParamRecorder::ParamRecorder (TdParamsManager& m) : manager (m)
{
    // Every automatable id from 0 up to getNumParams is heard, so writes to ids the test never
    // names still land in the log.
    for (int id = 0; id < manager.getNumParams(); ++id)
        manager.addParamListener (&automatableTap, id, TdParamsManager::registerOnly);

    for (int id = 0; id < manager.getNumNonAutomatableParams(); ++id)
        manager.addNonAutomatableParamListener (&nonAutomatableTap, id, TdParamsManager::registerOnly);
}

ParamRecorder::~ParamRecorder()
{
    // The same id ranges are unregistered here, so no manager listener is left pointing at a
    // destroyed tap.
    for (int id = 0; id < manager.getNumParams(); ++id)
        manager.removeParamListener (&automatableTap, id);

    for (int id = 0; id < manager.getNumNonAutomatableParams(); ++id)
        manager.removeNonAutomatableParamListener (&nonAutomatableTap, id);
}

namespace
{
// Turns the source's kind into the letter stored in Event::sourceKind: a null source gives ' ',
// and other, like any value not listed, falls through to 'o'.
char kindOf (const TdParamsManager::AutomatableParamListener* source)
{
    using Kind = TdParamsManager::AutomatableParamListener::SourceKind;

    if (source == nullptr)
        return ' ';

    switch (source->getSourceKind())
    {
        case Kind::host: return 'h';
        case Kind::hardware: return 'u';
        case Kind::autoQ: return 'q';
        case Kind::linker: return 'l';
        case Kind::other: break;
    }

    return 'o';
}
} // namespace

void ParamRecorder::AutomatableTap::paramValueChanged (AutomatableParamListener* source, int id, float value)
{
    recorder.log.push_back ({ Event::Kind::set, id, value, source, kindOf (source) });
}

void ParamRecorder::AutomatableTap::paramGestureChanged (AutomatableParamListener* source, int id, bool starting)
{
    // Gesture events carry an empty var as their value.
    recorder.log.push_back ({ starting ? Event::Kind::begin : Event::Kind::end, id, {}, source, kindOf (source) });
}

void ParamRecorder::NonAutomatableTap::nonAutomatableParamValueChanged (NonAutomatableParamListener* source, int id,
                                                                        const juce::var& value)
{
    // clone gives the log its own copy of an array or object value, so later changes to the
    // writer's var do not alter what was logged; sourceKind keeps its default ' ' for these
    // events.
    recorder.log.push_back ({ Event::Kind::setNonAutomatable, id, value.clone(), source });
}

// Copies the matching events in log order; begins and ends count as automatable, so they are
// included here.
std::vector<ParamRecorder::Event> ParamRecorder::automatable (int id) const
{
    std::vector<Event> out;

    for (auto& e : log)
        if (e.isAutomatable() && e.id == id)
            out.push_back (e);

    return out;
}

std::vector<ParamRecorder::Event> ParamRecorder::nonAutomatable (int id) const
{
    std::vector<Event> out;

    for (auto& e : log)
        if (! e.isAutomatable() && e.id == id)
            out.push_back (e);

    return out;
}

std::vector<std::string> ParamRecorder::lines (const std::vector<Event>& events)
{
    std::vector<std::string> out;

    for (auto& e : events)
        out.push_back (e.toString());

    return out;
}

// Only set events are taken, so begin, set 2, set 3, end gives {2, 3}.
std::vector<float> ParamRecorder::valuesWritten (int id) const
{
    std::vector<float> out;

    for (auto& e : automatable (id))
        if (e.kind == Event::Kind::set)
            out.push_back ((float) e.value);

    return out;
}

// Every non-automatable event is a write, so no kind filter is needed here.
std::vector<juce::var> ParamRecorder::nonAutomatableValuesWritten (int id) const
{
    std::vector<juce::var> out;

    for (auto& e : nonAutomatable (id))
        out.push_back (e.value);

    return out;
}

::testing::AssertionResult ParamRecorder::isOneGesture (int id, const std::vector<float>& values) const
{
    // A null pointer-to-source means the source is not checked at all.
    return checkGesture (nullptr, id, values);
}

::testing::AssertionResult ParamRecorder::isOneGestureFrom (const void* source, int id, const std::vector<float>& values) const
{
    // The address of source is passed rather than source itself, so isOneGestureFrom (nullptr,
    // ...) still demands that every event carry a null source, unlike isOneGesture.
    return checkGesture (&source, id, values);
}

::testing::AssertionResult ParamRecorder::checkGesture (const void* const* source, int id, const std::vector<float>& values) const
{
    const auto events = automatable (id);

    auto fail = [&] (const std::string& why)
    {
        auto r = ::testing::AssertionFailure() << "id " << id << ": " << why << "; heard:";

        for (auto& e : events)
            r << " [" << e.toString() << "]";

        return r;
    };

    // At least three events are needed (begin, one write, end); a begin and a set with no end yet
    // fail here.
    if (events.size() < 3 || events.front().kind != Event::Kind::begin || events.back().kind != Event::Kind::end)
        return fail ("not begin, writes, end");

    std::vector<float> written;

    // Everything between the first and last event must be a write; a nested begin or end found
    // here fails.
    for (size_t i = 1; i + 1 < events.size(); ++i)
    {
        if (events[i].kind != Event::Kind::set)
            return fail ("a gesture event inside the gesture");

        written.push_back ((float) events[i].value);
    }

    // The begin and end events must carry the source as well, not only the writes.
    if (source != nullptr)
        for (auto& e : events)
            if (e.source != *source)
                return fail ("an event from another source");

    if (! values.empty())
    {
        // The lengths must match first, so expecting {2} against written {2, 3} fails; each value
        // may then differ by at most 1e-6.
        bool same = values.size() == written.size();

        for (size_t i = 0; same && i < values.size(); ++i)
            same = std::abs (values[i] - written[i]) <= 1.0e-6f;

        if (! same)
            return fail ("other values written");
    }

    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ParamRecorder::isEmpty() const
{
    if (log.empty())
        return ::testing::AssertionSuccess();

    // On failure, every logged event is listed, not only the events of one id.
    auto r = ::testing::AssertionFailure() << "heard:";

    for (auto& e : log)
        r << " [" << e.toString() << "]";

    return r;
}
} // namespace solvanor::test
