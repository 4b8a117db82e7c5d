// A search of the orders in which what is started reaches the model. Each seed draws a sequence of actions (edits, knob
// drags, host writes made on the message thread or waiting from a host's thread, the host's write pump, turns of the
// message thread, menu-bar commands and presses, snapshot switches, channel modes, saves and restores, on the message
// thread, handed over or timed out) and plays it on one plug-in instance. A small reference model applies the same
// actions at once, in the order they were made, with what follows them (stereo mirrors, auto-Q bandwidths, a switch's
// recall, a return to stereo's copy). Every saved state must hold what the reference held at the save, and the host
// is told nothing from inside its save or restore; whenever
// nothing is on its way, the model and the host's read-back must hold what the reference holds.
//
// Everything runs on the test's thread, which is the message thread. A host's thread is a thread that makes its one
// call while the test's thread waits for it, so each run is the same on any machine: a write from it takes its number
// and waits, as it does; a save or restore that cannot have the message thread gives up at once, as it does once its
// time has passed. JUCE's timers never fire: the run makes their turns itself (the host's write pump).
//
// Environment (as the editor's random-input test):
//   SOLVANOR_RANDOM_SEED=<n>      run only seed n and print its summary line (two runs of a seed print the same line)
//   SOLVANOR_RANDOM_SEEDS=<a>-<b> run seeds a to b (a long run), and print how many steps per second it made
//   SOLVANOR_RANDOM_ACTIONS=<n>   n actions per seed instead of the build's count (the first n of each seed's run)
//   SOLVANOR_RANDOM_TRACE=1       print every action as it is made, with a hash of the model after it
//   SOLVANOR_RANDOM_SURVEY=1      list every failing seed with its step and what it found, without shortening
//   SOLVANOR_RANDOM_LEAVE_OUT=<kind>,...  draw no action of these kinds (a hunt for one fault past another)
// A failing seed prints the step that failed, the replay's environment and the shortest failing sequence it finds
// (its prefix up to the failure, then without each action that the failure does not need).
#include "params/AutoQSetter.h"
#include "params/CommandIds.h"
#include "params/ParamData.h"
#include "params/ParamIds.h"
#include "params/ParamRanges.h"
#include "params/SavedStateReader.h"
#include "params/TdDawParameter.h"
#include "params/ValueTexts.h"
#include "processor/BoundedMessageThreadLock.h"
#include "processor/SolvanePluginInstance.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace juce
{
// JUCE's own loop step (Linux): dispatches one pending message; with true it returns false at once when none waits.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
#if defined(__SANITIZE_ADDRESS__)
constexpr std::uint32_t ciSeeds = 15;
#else
constexpr std::uint32_t ciSeeds = 150;
#endif
constexpr int ciActions = 60;
constexpr int numIds = ParamData::numAutomatableParams;
constexpr int snapshotId = ParamData::snapshotParamId;
constexpr int eqModeId = ParamData::eqModeParamId;

//==============================================================================
/** Keeps JUCE's timers from firing. The timer thread is created with the first timer and started by a message it
    posts to itself; created while no message manager exists, that message cannot be posted and the thread never
    starts. Constructed before the message manager, ended after it. */
struct TimersHeld
{
    TimersHeld()
    {
        struct Nothing final : juce::Timer
        {
            void timerCallback() override {}
        } nothing;

        wasPossible = juce::MessageManager::getInstanceWithoutCreating() == nullptr;
        nothing.startTimer (1000);
        nothing.stopTimer();
    }

    bool wasPossible = false;
};

/** A call made on a host's own thread while the message thread waits for it. With messageThreadBusy, a save or
    restore in it cannot have the message thread (it gives up at once, as it does once its time has passed). */
void onAHostThread (const std::function<void()>& call, bool messageThreadBusy = false)
{
    BoundedMessageThreadLock::setGiveUpAtOnce (messageThreadBusy);
    std::thread (call).join();
    BoundedMessageThreadLock::setGiveUpAtOnce (false);
}

bool isStereo (float mode) { return ValueTexts::roundHalfToEven (mode) == 0; }

int partnerOf (int id)
{
    for (size_t k = 0; k < leftChannelParamIds.size(); ++k)
    {
        if (leftChannelParamIds[k] == id) return rightChannelParamIds[k];
        if (rightChannelParamIds[k] == id) return leftChannelParamIds[k];
    }

    return -1;
}

//==============================================================================
/** What the model should hold: the values on show, the snapshot table, the snapshot on show and the clipboard. */
struct Holdings
{
    std::array<float, numIds> values {};
    DorvelPreset::SnapshotTable rows {};
    int snapshot = 0;
};

/** The reference: each action applied at once, with what follows it, in the order the actions were made. */
class Reference
{
public:
    enum class Writer { edit, host, linker, autoQ, bulk };

    explicit Reference (const std::function<float (int, float)>& snapToLegal) : snap (snapToLegal) {}

    Holdings now;
    Holdings fallback;   // what a save that cannot have the message thread returns: the state as last settled
    std::array<float, numIds> clipboard {};
    bool clipboardFilled = false;

    void write (int id, float value, Writer writer)
    {
        const auto snapped = snap (id, value);

        // a return to stereo first copies the selected channel (the left) onto the other
        if (id == eqModeId && isStereo (snapped) && ! isStereo (now.values[(size_t) eqModeId]))
            for (size_t k = 0; k < leftChannelParamIds.size(); ++k)
                write (rightChannelParamIds[k], now.values[(size_t) leftChannelParamIds[k]], Writer::bulk);

        if (snapped == now.values[(size_t) id])
            return;

        if (id == snapshotId)
        {
            switchTo ((int) snapped);
            return;
        }

        now.values[(size_t) id] = snapped;
        now.rows[(size_t) now.snapshot][(size_t) id] = snapped;
        follow (id, snapped, writer);
    }

    void copy()
    {
        clipboard = now.values;
        clipboardFilled = true;
    }

    void paste()
    {
        if (! clipboardFilled)
            return;

        for (int id = 0; id < snapshotId; ++id)
            write (id, clipboard[(size_t) id], Writer::bulk);
    }

    void reset()
    {
        const auto stereo = isStereo (now.values[(size_t) eqModeId]);

        for (size_t k = 0; k < leftChannelParamIds.size(); ++k)
        {
            write (leftChannelParamIds[k], getDefaultParamValue (leftChannelParamIds[k]), Writer::bulk);

            if (stereo)
                write (rightChannelParamIds[k], getDefaultParamValue (rightChannelParamIds[k]), Writer::bulk);
        }
    }

private:
    void switchTo (int n)
    {
        now.values[(size_t) snapshotId] = (float) n;

        for (auto& row : now.rows)
            row[(size_t) snapshotId] = (float) n;

        now.snapshot = n;

        // the recall brings the row, the live channel mode kept
        auto& row = now.rows[(size_t) n];
        row[(size_t) eqModeId] = (float) ValueTexts::roundHalfToEven (now.values[(size_t) eqModeId]);

        for (int id = ParamIds::engageL; id < snapshotId; ++id)
            write (id, row[(size_t) id], Writer::bulk);
    }

    void follow (int id, float value, Writer writer)
    {
        if (writer == Writer::bulk)
            return;

        // a stereo mirror of an edit (not of the host's writes, the auto-Q rules' or another mirror)
        if (writer == Writer::edit && isStereo (now.values[(size_t) eqModeId]))
            if (const auto other = partnerOf (id); other >= 0)
                write (other, value, Writer::linker);

        for (int band = 0; band < 4; ++band)
        {
            for (int channel = 0; channel < 2; ++channel)
            {
                const auto gain = ParamIds::eqGain (band, channel), autoQ = ParamIds::eqAutoQ (band, channel);
                const auto on = now.values[(size_t) autoQ] >= 0.5f;
                const auto bandwidth = ParamIds::eqBandwidth (band, channel);

                if (id == gain && on && writer != Writer::host && writer != Writer::autoQ)
                    write (bandwidth, AutoQSetter::bandwidthForGain (value), Writer::autoQ);

                if (id == autoQ && on)
                    write (bandwidth, AutoQSetter::bandwidthForGain (now.values[(size_t) gain]), Writer::autoQ);
            }
        }
    }

    std::function<float (int, float)> snap;
};

/** The reference as the actions made so far leave it. Writes the host makes to one id collapse into its latest
    while none has landed (the host parameter holds one value): the latest takes the place of those before it, which
    are taken out of the log, and the reference is made again from the rest. */
class ReferenceLog
{
public:
    explicit ReferenceLog (const Reference& start) : base (start), current (start) {}

    const Reference& get() const noexcept { return current; }

    /** Applies an action's part in the reference; its place in the log. */
    size_t record (std::function<void (Reference&)> action)
    {
        action (current);
        log.push_back ({ true, std::move (action) });
        return log.size() - 1;
    }

    void takeOut (size_t index)
    {
        log[index].first = false;
        current = base;

        for (auto& [kept, action] : log)
            if (kept)
                action (current);
    }

private:
    Reference base, current;
    std::vector<std::pair<bool, std::function<void (Reference&)>>> log;
};

//==============================================================================
struct Action
{
    enum Kind
    {
        edit,               // a typed value or a click: a gesture with one write
        dragBegin,          // a knob grabbed
        dragMove,           // the knob held moves
        dragEnd,            // the knob let go
        hostWriteNow,       // the host writes on the message thread (or holding it)
        hostWriteWaiting,   // the host writes from a thread of its own: the write waits for the message thread
        hostWritePump,      // the host write pump's turn
        messageTurn,        // one message of the message thread
        allTurns,           // the message thread runs until nothing waits
        command,            // a menu-bar command clicked: Copy, Paste or Reset
        menuPress,          // a press on the menu bar (what was started before lands), then its command
        snapshotSwitch,     // the menu bar's snapshot switch
        channelMode,        // STEREO, M-S or DUAL
        save,               // the host saves on the message thread
        saveTimedOut,       // the host saves from its thread while the message thread is busy: the last settled state
        restore,            // the host restores a state saved before (or refused bytes) on the message thread
        restoreHandedOver,  // the same from a host thread while the message thread is busy: handed over
        numKinds
    };

    Kind kind;
    int id = 0;      // which of the edited ids
    int level = 0;   // which of a few values
    int which = 0;   // which command, snapshot or saved state
};

// The ids the actions write: EQ1's gain, bandwidth and auto-Q on both channels and EQ2's gain on the left.
constexpr int editedIds[] = { ParamIds::eq1GainL, ParamIds::eq1GainR, ParamIds::eq1BandwidthL, ParamIds::eq1BandwidthR,
                              ParamIds::eq1AutoQL, ParamIds::eq1AutoQR, ParamIds::eq2GainL };
constexpr int numEditedIds = (int) std::size (editedIds);
constexpr int numLevels = 5;
constexpr int numSwitchedSnapshots = 3;

const juce::Identifier& commandOf (int which)
{
    static const juce::Identifier* const names[] = { &Ids::tdSolvane::copy, &Ids::tdSolvane::paste, &Ids::tdSolvane::resetPreset };
    return *names[which % 3];
}

/** The real value of one of a few levels of an id: a switch is off or on, the rest spread over the range. */
float levelValue (int id, int level)
{
    if (id == ParamIds::eq1AutoQL || id == ParamIds::eq1AutoQR)
        return (float) (level % 2);

    const auto range = ParamRanges::getRangeForParam (id);
    return (float) ParamRanges::snapToLegalValue (range, range.convertFrom0to1 ((double) level / (numLevels - 1)));
}

// which: 11 for refused bytes, else the state saved that many saves before the last (counted round)
std::string restored (int which)
{
    return which == 11 ? "refused bytes" : "the state saved " + std::to_string (which) + " saves before the last";
}

std::string describe (const Action& a)
{
    const auto id = std::string (ParamData::paramName[(size_t) editedIds[a.id]]);
    const auto level = juce::String (levelValue (editedIds[a.id], a.level)).toStdString();

    switch (a.kind)
    {
        case Action::edit:              return "edit " + id + " to " + level;
        case Action::dragBegin:         return "drag begins on " + id;
        case Action::dragMove:          return "drag moves to level " + std::to_string (a.level);
        case Action::dragEnd:           return "drag ends";
        case Action::hostWriteNow:      return "host writes " + id + " " + level + " on the message thread";
        case Action::hostWriteWaiting:  return "host writes " + id + " " + level + " from its thread (waits)";
        case Action::hostWritePump:     return "host write pump's turn";
        case Action::messageTurn:       return "one message-thread turn";
        case Action::allTurns:          return "message thread runs until idle";
        case Action::command:           return "command " + commandOf (a.which).toString().toStdString() + " clicked";
        case Action::menuPress:         return "menu-bar press, then " + commandOf (a.which).toString().toStdString();
        case Action::snapshotSwitch:    return "snapshot switch to " + std::to_string (a.which % numSwitchedSnapshots);
        case Action::channelMode:       return std::string ("channel mode ") + (a.which % 3 == 0 ? "STEREO" : a.which % 3 == 1 ? "M-S" : "DUAL");
        case Action::save:              return "host saves on the message thread";
        case Action::saveTimedOut:      return "host saves from its thread, message thread busy (timed out)";
        case Action::restore:           return "host restores " + restored (a.which) + " on the message thread";
        case Action::restoreHandedOver: return "host restores " + restored (a.which) + " from its thread, handed over";
        case Action::numKinds:          break;
    }

    return "?";
}

const char* const kindNames[] = { "edit", "dragBegin", "dragMove", "dragEnd", "hostWriteNow", "hostWriteWaiting",
                                  "hostWritePump", "messageTurn", "allTurns", "command", "menuPress", "snapshotSwitch",
                                  "channelMode", "save", "saveTimedOut", "restore", "restoreHandedOver" };
static_assert (std::size (kindNames) == Action::numKinds);

std::vector<Action> drawActions (std::uint32_t seed, int count)
{
    // weights of the kinds, in the order of Action::Kind
    std::vector<double> weights { 14, 3, 5, 3, 6, 12, 4, 8, 6, 5, 3, 5, 4, 6, 3, 3, 3 };

    // SOLVANOR_RANDOM_LEAVE_OUT=<kind>,<kind>...: a hunt for one fault leaves out what would find another first
    if (const auto* leftOut = std::getenv ("SOLVANOR_RANDOM_LEAVE_OUT"))
        for (const auto& name : juce::StringArray::fromTokens (leftOut, ",", {}))
            for (size_t k = 0; k < weights.size(); ++k)
                if (name.trim() == kindNames[k])
                    weights[k] = 0;

    std::mt19937 random (seed);
    std::discrete_distribution<int> kind (weights.begin(), weights.end());
    std::vector<Action> actions;

    for (int i = 0; i < count; ++i)
    {
        Action a { (Action::Kind) kind (random) };
        a.id = std::uniform_int_distribution<int> (0, numEditedIds - 1) (random);
        a.level = std::uniform_int_distribution<int> (0, numLevels - 1) (random);
        a.which = std::uniform_int_distribution<int> (0, 11) (random);
        actions.push_back (a);
    }

    return actions;
}

//==============================================================================
/** The host's side of the plug-in's calls: what it is told while it saves or restores, which must be nothing (a host
    may take a lock of its own, or mark its project changed, when told). */
struct HostListening final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { hear ("a change of", index); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { hear ("a gesture begin on", index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { hear ("a gesture end on", index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void hear (const char* what, int index)
    {
        if (const auto* call = inside.load(); call != nullptr && toldInside.empty())
            toldInside = std::string ("the host was told ") + what + " " + ParamData::paramName[(size_t) index]
                         + " from inside its " + call;
    }

    std::atomic<const char*> inside { nullptr };   // the host's call under way ("save", "restore"), or null
    std::string toldInside;                        // read once the call has returned
};

//==============================================================================
/** One run of a sequence of actions on a fresh instance, checked after every step. */
class SequenceRun
{
public:
    SequenceRun (SolvanePluginInstance& readerInstance, bool traceSteps)
        : reader (readerInstance), trace (traceSteps),
          reference (startOf (manager()))
    {
        pumpAll();
        manager().getUndoManager().setClock ([this] { return undoNow; });
        pendingHostWrite.fill (-1);
        instance.addListener (&host);

        juce::MemoryBlock initial;
        instance.getStateInformation (initial);
        saved.push_back ({ initial, reference.get().now });
    }

    ~SequenceRun()
    {
        instance.removeListener (&host);
        manager().getUndoManager().setClock ([last = undoNow] { return last; });
    }

    /** Plays the actions; the index of the first that left the model unsound, with what was found, or none. */
    std::optional<std::pair<int, std::string>> play (const std::vector<Action>& actions)
    {
        for (size_t i = 0; i < actions.size(); ++i)
        {
            undoNow += 1000;
            auto failure = step (actions[i]);

            if (! failure.has_value() && isQuiet())
                failure = compareModel ("the model");

            if (trace)
                std::cout << "  step " << i << ": " << describe (actions[i]) << "  [model " << hashOfModel() << "]" << std::endl;

            if (failure.has_value())
                return std::pair { (int) i, *failure };
        }

        // at the end everything lands
        endDrag();
        manager().hostWritesTurn();
        pumpAll();
        handOverMayWait = false;

        if (auto failure = compareModel ("the model once everything landed"))
            return std::pair { (int) actions.size(), *failure };

        return std::nullopt;
    }

    /** A hash of every value, row and the snapshot on show: two runs of a seed give the same. */
    std::string hashOfModel()
    {
        const auto h = holdingsOf (manager());
        juce::MemoryOutputStream out;
        out.write (h.values.data(), sizeof (h.values));
        out.write (h.rows.data(), sizeof (h.rows));
        out.writeInt (h.snapshot);
        return juce::String::toHexString (out.getMemoryBlock().toBase64Encoding().hashCode64()).toStdString();
    }

private:
    SolvaneParamsManager& manager() { return *instance.solvaneParamsManager; }

    static void pumpAll()
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
    }

    static Reference startOf (SolvaneParamsManager& m)
    {
        Reference start ([&m] (int id, float v) { return m.getAutomatableParameter (id)->snapToLegalValue (v); });
        start.now = holdingsOf (m);
        start.fallback = start.now;
        return start;
    }

    static Holdings holdingsOf (SolvaneParamsManager& m)
    {
        Holdings h;

        for (int id = 0; id < numIds; ++id)
            h.values[(size_t) id] = m.getParamValue (id);

        h.rows = m.getPreset().snapshots;
        h.snapshot = m.getCurrentSnapshotNumber();
        return h;
    }

    TdDawParameter& hostParameter (int id) { return *dynamic_cast<TdDawParameter*> (manager().getHostParameter (id)); }

    float positionOf (int id, float realValue)
    {
        const auto& range = hostParameter (id).getRange();
        const auto snapped = ParamRanges::snapToLegalValue (range, (double) realValue);
        return juce::jlimit (0.0f, 1.0f, (float) range.convertTo0to1 (juce::jlimit (range.start, range.end, snapped)));
    }

    bool isQuiet()
    {
        return instance.getNumQueuedCommands() == 0
            && manager().getOldestPendingHostWrite (std::numeric_limits<std::uint64_t>::max()).first == nullptr
            && ! manager().hasOnItsWay (TdParamsManager::Kinds::all()) && ! handOverMayWait;
    }

    static std::optional<std::string> compare (const Holdings& found, const Holdings& expected, const std::string& where)
    {
        std::ostringstream out;

        if (found.snapshot != expected.snapshot)
            out << where << ": snapshot " << found.snapshot << ", expected " << expected.snapshot;

        for (int id = 0; id < numIds && out.tellp() == 0; ++id)
            if (! (found.values[(size_t) id] == expected.values[(size_t) id]))
                out << where << ": " << ParamData::paramName[(size_t) id] << " is " << found.values[(size_t) id]
                    << ", expected " << expected.values[(size_t) id];

        for (int k = 0; k < ParamData::numSnapshots && out.tellp() == 0; ++k)
            for (int id = 0; id < numIds && out.tellp() == 0; ++id)
                if (! (found.rows[(size_t) k][(size_t) id] == expected.rows[(size_t) k][(size_t) id]))
                    out << where << ": snapshot row " << k << " holds " << ParamData::paramName[(size_t) id] << " "
                        << found.rows[(size_t) k][(size_t) id] << ", expected " << expected.rows[(size_t) k][(size_t) id];

        if (out.tellp() == 0)
            return std::nullopt;

        return out.str();
    }

    std::optional<std::string> compareModel (const std::string& where)
    {
        if (auto failure = compare (holdingsOf (manager()), reference.get().now, where))
            return failure;

        for (int id = 0; id < numIds; ++id)
        {
            const auto readBack = hostParameter (id).getValue();
            const auto expected = positionOf (id, reference.get().now.values[(size_t) id]);

            if (! (readBack == expected))
            {
                std::ostringstream out;
                out << "the host's read-back of " << ParamData::paramName[(size_t) id] << " is " << readBack
                    << " (the value " << hostParameter (id).getSnappedRealValue (readBack) << "), expected " << expected
                    << " (the value " << reference.get().now.values[(size_t) id] << ")";
                return out.str();
            }
        }

        return std::nullopt;
    }

    /** A saved state reopened (in an instance of its own) against what it should hold. */
    std::optional<std::string> compareSaved (const juce::MemoryBlock& state, const Holdings& expected, const std::string& where)
    {
        // the instance's own load, without the unit to tell nor the last settled state to keep
        SavedStateReader::restore (*reader.solvaneParamsManager, state.getData(), (int) state.getSize(),
                                   DorvelUndoManager::LoadOrigin::host);
        reader.solvaneParamsManager->land();
        return compare (holdingsOf (*reader.solvaneParamsManager), expected, where);
    }

    void endDrag()
    {
        if (dragId >= 0)
            manager().endParamGesture (nullptr, std::exchange (dragId, -1));
    }

    void edit (int id, float value)
    {
        reference.record ([id, value] (Reference& r) { r.write (id, value, Reference::Writer::edit); });
    }

    void hostWrite (int id, float value, bool fromItsThread)
    {
        auto& parameter = hostParameter (id);
        const auto position = positionOf (id, value);

        const auto replacesOneWaiting = parameter.hasPendingHostWrite() && pendingHostWrite[(size_t) id] >= 0;

        if (fromItsThread)
            onAHostThread ([&] { parameter.setValue (position); });
        else
            parameter.setValue (position);

        if (replacesOneWaiting)
            reference.takeOut ((size_t) pendingHostWrite[(size_t) id]);

        const auto index = reference.record ([id, value] (Reference& r) { r.write (id, value, Reference::Writer::host); });
        pendingHostWrite[(size_t) id] = fromItsThread ? (int) index : -1;
    }

    void carryOut (const juce::Identifier& command)
    {
        if (command == Ids::tdSolvane::copy) reference.record ([] (Reference& r) { r.copy(); });
        else if (command == Ids::tdSolvane::paste) reference.record ([] (Reference& r) { r.paste(); });
        else reference.record ([] (Reference& r) { r.reset(); });
    }

    const std::pair<juce::MemoryBlock, Holdings>* savedState (int which)
    {
        // now and then refused bytes
        if (which == 11)
            return nullptr;

        return &saved[saved.size() - 1 - (size_t) which % saved.size()];
    }

    std::optional<std::string> step (const Action& a)
    {
        const auto id = editedIds[a.id];

        switch (a.kind)
        {
            case Action::edit:
                manager().setParamValueInGesture (id, levelValue (id, a.level));
                edit (id, levelValue (id, a.level));
                break;

            case Action::dragBegin:
                if (dragId < 0)
                    manager().beginParamGesture (nullptr, dragId = id);
                break;

            case Action::dragMove:
                if (dragId >= 0)
                {
                    manager().setParamValue (nullptr, dragId, levelValue (dragId, a.level));
                    edit (dragId, levelValue (dragId, a.level));
                }
                break;

            case Action::dragEnd:
                endDrag();
                break;

            case Action::hostWriteNow:
            case Action::hostWriteWaiting:
                hostWrite (id, levelValue (id, a.level), a.kind == Action::hostWriteWaiting);
                break;

            case Action::hostWritePump:
                manager().hostWritesTurn();
                break;

            case Action::messageTurn:
                juce::dispatchNextMessageOnSystemQueue (true);
                break;

            case Action::allTurns:
                pumpAll();
                handOverMayWait = false;
                break;

            case Action::menuPress:
                manager().land();
                [[fallthrough]];

            case Action::command:
                instance.sendCommand (std::make_unique<TdCommand> (commandOf (a.which)));
                carryOut (commandOf (a.which));
                break;

            case Action::snapshotSwitch:
                manager().setParamValueInGesture (snapshotId, (float) (a.which % numSwitchedSnapshots));
                edit (snapshotId, (float) (a.which % numSwitchedSnapshots));
                break;

            case Action::channelMode:
                manager().setParamValueInGesture (eqModeId, (float) (a.which % 3));
                edit (eqModeId, (float) (a.which % 3));
                break;

            case Action::save:
            {
                juce::MemoryBlock state;
                host.inside = "save";
                instance.getStateInformation (state);
                host.inside = nullptr;
                handOverMayWait = false;

                if (! host.toldInside.empty())
                    return host.toldInside;

                saved.push_back ({ state, reference.get().now });
                reference.record ([] (Reference& r) { r.fallback = r.now; });

                // what was started before the save has landed: the model and the host's read-back hold it too
                if (auto failure = compareSaved (state, reference.get().now, "the state saved"))
                    return failure;

                return compareModel ("the model after a save");
            }

            case Action::saveTimedOut:
            {
                juce::MemoryBlock state;
                host.inside = "save";
                onAHostThread ([&] { instance.getStateInformation (state); }, true);
                host.inside = nullptr;

                if (! host.toldInside.empty())
                    return host.toldInside;

                return compareSaved (state, reference.get().fallback, "the state saved when the save timed out (the last settled)");
            }

            case Action::restore:
            case Action::restoreHandedOver:
            {
                const auto* state = savedState (a.which);
                static const char junk[] = "no saved state of ours";
                const void* data = state != nullptr ? state->first.getData() : junk;
                const auto size = state != nullptr ? (int) state->first.getSize() : (int) sizeof (junk);

                host.inside = "restore";

                if (a.kind == Action::restore)
                {
                    instance.setStateInformation (data, size);
                    handOverMayWait = false;
                }
                else
                {
                    onAHostThread ([&] { instance.setStateInformation (data, size); }, true);
                    handOverMayWait = true;
                }

                host.inside = nullptr;

                if (! host.toldInside.empty())
                    return host.toldInside;

                // refused bytes change nothing; a state stands as it was saved, and is the last settled
                if (state != nullptr)
                {
                    endDrag();
                    reference.record ([holdings = state->second] (Reference& r) { r.now = r.fallback = holdings; });
                }

                break;
            }

            case Action::numKinds:
                break;
        }

        return std::nullopt;
    }

    SolvanePluginInstance instance;
    HostListening host;
    SolvanePluginInstance& reader;
    const bool trace;
    ReferenceLog reference;
    std::array<int, numIds> pendingHostWrite {};                // the log's host write that may still wait, by id
    std::vector<std::pair<juce::MemoryBlock, Holdings>> saved;  // every state saved, with what it should hold
    int dragId = -1;
    bool handOverMayWait = false;                               // a restore handed over may not have landed yet
    juce::uint32 undoNow = 100000;
};

//==============================================================================
std::optional<std::uint32_t> chosenSeed()
{
    if (const auto* chosen = std::getenv ("SOLVANOR_RANDOM_SEED"))
        return (std::uint32_t) std::strtoul (chosen, nullptr, 10);

    return std::nullopt;
}

std::pair<std::uint32_t, std::uint32_t> seedRange()
{
    if (const auto seed = chosenSeed())
        return { *seed, *seed };

    if (const auto* chosen = std::getenv ("SOLVANOR_RANDOM_SEEDS"))
    {
        const auto text = juce::String (chosen);
        return { (std::uint32_t) text.upToFirstOccurrenceOf ("-", false, false).getLargeIntValue(),
                 (std::uint32_t) text.fromFirstOccurrenceOf ("-", false, false).getLargeIntValue() };
    }

    return { 1, ciSeeds };
}

int actionCount()
{
    if (const auto* chosen = std::getenv ("SOLVANOR_RANDOM_ACTIONS"))
        return std::max (1, std::atoi (chosen));

    return ciActions;
}

class DoorOrderSearch : public ::testing::Test
{
protected:
    std::optional<std::pair<int, std::string>> play (const std::vector<Action>& actions, bool hash = false)
    {
        SequenceRun run (reader, hash && std::getenv ("SOLVANOR_RANDOM_TRACE") != nullptr);
        auto result = run.play (actions);

        if (hash || chosenSeed().has_value())
            lastHash = run.hashOfModel();

        return result;
    }

    /** The failing sequence made shorter: its prefix up to the failure, then without each action it does not need. */
    std::vector<Action> shorten (std::vector<Action> actions)
    {
        for (size_t i = actions.size(); i-- > 0;)
        {
            auto without = actions;
            without.erase (without.begin() + (std::ptrdiff_t) i);

            if (auto failure = play (without); failure.has_value())
            {
                without.resize ((size_t) failure->first + 1 <= without.size() ? (size_t) failure->first + 1 : without.size());
                actions = without;
                i = std::min (i, actions.size());
            }
        }

        return actions;
    }

    TimersHeld timersHeld;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    SolvanePluginInstance reader;
    std::string lastHash;
};

// Random sequences of everything that lands on the model, from every side, land as if each had landed when it was made.
TEST_F (DoorOrderSearch, EveryOrderLandsAsTheClockHasIt)
{
    ASSERT_TRUE (timersHeld.wasPossible) << "the timers must be held before JUCE starts";

    // a timer due at once, which must never fire: no run may depend on when the machine gets to a timer
    struct Witness final : juce::Timer
    {
        void timerCallback() override { ++fired; }
        int fired = 0;
    } witness;
    witness.startTimer (1);

    const auto [first, last] = seedRange();
    const auto count = actionCount();
    const auto trace = std::getenv ("SOLVANOR_RANDOM_TRACE") != nullptr;
    const auto started = std::chrono::steady_clock::now();
    int failures = 0;
    long steps = 0;
    double runSeconds = 0;

    const auto survey = std::getenv ("SOLVANOR_RANDOM_SURVEY") != nullptr;

    // shortening a failure replays its prefix once for each action in it: the test command shortens one
    const auto failuresShortened = std::getenv ("SOLVANOR_RANDOM_SEEDS") != nullptr ? 3 : 1;

    for (auto seed = first; seed <= last && (survey || failures < failuresShortened); ++seed)
    {
        const auto actions = drawActions (seed, count);
        const auto runStarted = std::chrono::steady_clock::now();
        const auto failure = play (actions, trace);
        runSeconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - runStarted).count();
        steps += failure.has_value() ? failure->first + 1 : (long) actions.size();

        if (chosenSeed().has_value())
            std::cout << "seed " << seed << ": " << count << " actions, model " << lastHash
                      << (failure.has_value() ? ", failed at step " + std::to_string (failure->first) : ", sound") << std::endl;

        if (! failure.has_value())
            continue;

        ++failures;
        const auto [at, what] = *failure;

        if (survey)
        {
            std::cout << "seed " << seed << " failed at step " << at << ": " << what << std::endl;
            continue;
        }

        std::vector<Action> prefix (actions.begin(), actions.begin() + std::min ((int) actions.size(), at + 1));
        const auto shortest = shorten (prefix);
        std::ostringstream out;
        out << "seed " << seed << " failed at step " << at << ": " << what << "\n  replay: SOLVANOR_RANDOM_SEED=" << seed
            << " SOLVANOR_RANDOM_ACTIONS=" << (at + 1) << " SOLVANOR_RANDOM_TRACE=1\n  shortest failing sequence found ("
            << shortest.size() << " of " << prefix.size() << " actions):\n";

        for (const auto& a : shortest)
            out << "    " << describe (a) << "\n";

        if (const auto again = play (shortest))
            out << "  which finds: " << again->second << "\n";

        ADD_FAILURE() << out.str();
    }

    const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();

    if (survey)
    {
        EXPECT_EQ (failures, 0);
    }

    // a seed replays: its first run again leaves the same model
    {
        const auto actions = drawActions (first, count);
        play (actions, true);
        const auto firstHash = lastHash;
        play (actions, true);
        EXPECT_EQ (lastHash, firstHash) << "two runs of seed " << first << " left different models";
    }

    witness.stopTimer();
    EXPECT_EQ (witness.fired, 0) << "a timer fired during the runs";

    if (std::getenv ("SOLVANOR_RANDOM_SEEDS") != nullptr)
        std::cout << "seeds " << first << "-" << last << ": " << steps << " steps in " << runSeconds << " s of runs ("
                  << seconds << " s with the shortening of failures), " << (double) steps / runSeconds << " steps/s"
                  << std::endl;
}
} // namespace
