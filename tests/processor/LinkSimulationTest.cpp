// The hardware link as one machine with its unit: the real plug-in instance (its parameter manager, commands, saves
// and loads, the link and the device bridge with its sync machine) against a simulated unit with two memories, its
// own memory button and knobs, searched at random on one thread with a hand-moved clock. Each step draws an action
// of the user or the host, or an event of the unit; a small model says what each memory of the unit may and must
// hold, and the link's rules are checked after every step and whenever the unit and the user leave the link alone for
// longer than its longest wait. A seed and an event count replay a run exactly: every draw comes from the seed's
// generator in a fixed order, and nothing runs on its own (the bridge's timer, the unit's reports and the message
// thread's turns are all steps of the run).
//
// Environment:
//   SOLVANOR_LINK_SIM_SEED=<n>     run only seed n
//   SOLVANOR_LINK_SIM_EVENTS=<n>   run n events of each seed instead of the build's count
//   SOLVANOR_LINK_SIM_SEEDS=<a>-<b> run seeds a to b (outside CI: long searches)
//   SOLVANOR_LINK_SIM_TRACE=1      print every event (=2: what the link and the unit did within each, too)
//   SOLVANOR_LINK_SIM_KEEP_GOING=1 let a run go on past a broken rule (to time whole runs of a faulty link)
//   SOLVANOR_LINK_SIM_SURVEY=1     report each failing seed's first broken rule without looking for a shorter prefix
#include "../hardware/ManualHwClock.h"
#include "../hardware/ModelFrames.h"
#include "sim/SimulatedHidBus.h"

#include <hardware/HidAutomatableParameter.h>
#include <hardware/HidMainFrame.h>
#include <hardware/HidNonAutomatableParameter.h>
#include <hardware/HidSettingsFrame.h>
#include <hardware/SolvaneHidCodecs.h>
#include <params/CommandIds.h>
#include <params/ParamData.h>
#include <params/TdDawParameter.h>
#include <processor/SolvanePluginInstance.h>
#include <support/MessageFixture.h>
#include <support/UniqueTempFolder.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Frame = std::array<juce::uint8, 64>;
constexpr int numFields = HidSettingsFrame::numReadSteps;

#if defined(__SANITIZE_ADDRESS__)
constexpr int eventsPerSeed = 25000;
constexpr std::uint32_t firstSeed = 1, numSeeds = 4;      // a tenth of the Release pass
#else
constexpr int eventsPerSeed = 25000;
constexpr std::uint32_t firstSeed = 1, numSeeds = 40;     // a million events
#endif

std::optional<long long> environmentNumber (const char* name)
{
    if (const auto* text = std::getenv (name))
        return std::atoll (text);

    return std::nullopt;
}

/** splitmix64: the same numbers on every machine. */
struct Draw
{
    std::uint64_t state;

    std::uint64_t next()
    {
        auto z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    int below (int n) { return (int) (next() % (std::uint64_t) n); }
    bool chance (int perThousand) { return below (1000) < perThousand; }
    float unit() { return (float) (next() >> 40) / (float) (1ull << 24); }
};

int fieldOf (const Frame& frame, int field) { return HidSettingsFrame::readOrder()[(size_t) field].field.read (frame.data()); }

int fieldIndexOfParam (int id)
{
    const auto& order = HidSettingsFrame::readOrder();

    for (size_t i = 0; i < order.size(); ++i)
        if (order[i].paramId == id)
            return (int) i;

    return -1;
}

std::string fieldName (int field)
{
    const auto id = HidSettingsFrame::readOrder()[(size_t) field].paramId;
    return id < 0 ? std::string ("SELECTED CHANNEL") : std::string (ParamData::paramName[(size_t) id]);
}

/** A small set of device values. */
struct Values
{
    std::vector<int> v;

    bool has (int x) const { return std::find (v.begin(), v.end(), x) != v.end(); }
    void add (int x) { if (! has (x)) v.push_back (x); }
    void only (int x) { v.assign (1, x); }
    bool isCertain() const { return v.size() == 1; }

    std::string text() const
    {
        std::string s = "{";
        for (size_t i = 0; i < v.size(); ++i)
            s += (i > 0 ? " " : "") + std::to_string (v[i]);
        return s + "}";
    }
};

//==============================================================================
/** The unit: its status report, two memories and the memory in view. It carries out a reply now, later (in order,
    as a busy unit does), or never; its knobs write the memory in view; one control takes no value above a limit (the
    unit keeps the limit). Every write into a memory is told to the model as it happens. */
class SimUnit
{
public:
    SimUnit()
    {
        main[1] = 0x04;
        main[2] = 0xd2;   // serial number 1234

        for (int k = 0; k < HidMainFrame::meterCount; ++k)
        {
            main[(size_t) HidMainFrame::meterByte (k)] = 0xfb;
            main[(size_t) HidMainFrame::meterByte (k) + 1] = 0x50;
        }

        memory[0][0] = 1;
        memory[1][0] = 2;
    }

    int inView() const { return main[51] & 1; }
    void show (int m) { main[51] = (juce::uint8) ((main[51] & 0xfe) | (m & 1)); }

    Frame report (bool status) const { return status ? main : memory[(size_t) inView()]; }

    void carryOutLater (const Frame& reply, juce::int64 at)
    {
        if (! late.empty())
            at = std::max (at, late.back().first);

        late.emplace_back (at, reply);
    }

    void carryOutDue (juce::int64 now)
    {
        while (! late.empty() && late.front().first <= now)
        {
            const auto reply = late.front().second;
            late.pop_front();
            carryOut (reply);
        }
    }

    void carryOut (const Frame& reply)
    {
        const auto type = reply[0] & 0x0f;

        if (type == 0)
        {
            if (missesSwitches == 0 || (reply[51] & 1) == inView())
                show (reply[51] & 1);
            else if (--missesSwitches, onMissedSwitch)
                onMissedSwitch();

            main[56] = reply[56];
            main[57] = reply[57];
            main[61] = reply[61];
            main[63] = (juce::uint8) ((main[63] & ~0x06) | (reply[63] & 0x06));
            return;
        }

        if (type != 1 && type != 2)
            return;

        const auto m = type - 1;
        auto next = reply;
        next[0] = (juce::uint8) type;
        limit (next);
        write (m, next);
    }

    /** A knob or switch on the unit: the memory in view takes the frame. */
    void write (int m, const Frame& next)
    {
        const auto before = memory[(size_t) m];
        memory[(size_t) m] = next;

        if (onWrite)
            onWrite (m, before, next);
    }

    void limit (Frame& frame) const
    {
        const auto& field = HidSettingsFrame::readOrder()[(size_t) limitedField].field;

        if (field.read (frame.data()) > limitValue)
            field.write (frame.data(), limitValue);
    }

    Frame main {};
    std::array<Frame, 2> memory {};
    std::deque<std::pair<juce::int64, Frame>> late;
    int missesSwitches = 0;
    std::function<void (int, const Frame&, const Frame&)> onWrite;
    std::function<void()> onMissedSwitch;

    // "EQ3 R gain" takes no step above this one
    const int limitedField = fieldIndexOfParam (ParamIds::eq3GainR);
    static constexpr int limitValue = 230;
};

//==============================================================================
/** Hears every write of the plug-in's model with its writer: the bridge's mirrors take the unit's values, every other
    writer puts a value the unit is to hold. */
class WriteWatch : public TdParamsManager::AutomatableParamListener,
                   public TdParamsManager::NonAutomatableParamListener
{
public:
    explicit WriteWatch (TdParamsManager& m) : manager (m)
    {
        for (int id = 0; id < HidSettingsFrame::numReportedParams; ++id)
            manager.addParamListener (this, id, TdParamsManager::registerOnly);

        manager.addNonAutomatableParamListener (this, ParamData::selectedChannel, TdParamsManager::registerOnly);
    }

    ~WriteWatch() override
    {
        for (int id = 0; id < HidSettingsFrame::numReportedParams; ++id)
            manager.removeParamListener (this, id);

        manager.removeNonAutomatableParamListener (this, ParamData::selectedChannel);
    }

    void paramValueChanged (AutomatableParamListener* source, int id, float) override
    {
        if (dynamic_cast<HidAutomatableParameter*> (source) == nullptr && onPut)
            onPut (fieldIndexOfParam (id), source != nullptr);
    }

    void nonAutomatableParamValueChanged (NonAutomatableParamListener* source, int id, const juce::var&) override
    {
        if (id == ParamData::selectedChannel && dynamic_cast<HidNonAutomatableParameter*> (source) == nullptr && onPut)
            onPut (fieldIndexOfParam (-1), source != nullptr);
    }

    void nonAutomatableParamValueChanged (int, juce::var) override {}

    std::function<void (int, bool)> onPut;   // the field of the settings report, and whether a follower put it

private:
    TdParamsManager& manager;
};

//==============================================================================
/** One run of one seed. */
class LinkSimulation
{
public:
    LinkSimulation (std::uint32_t seed, int events, int traceLevel)
        : draw { 0x5eed0000ull + seed }, numEvents (events), tracing (traceLevel > 0), tracingDetails (traceLevel > 1)
    {
        makeProjects();
        plugin = std::make_unique<SolvanePluginInstance> (clock);
        manager = plugin->solvaneParamsManager;
        quiet (*plugin);
        watch = std::make_unique<WriteWatch> (*manager);
        watch->onPut = [this] (int id, bool byFollower) { heardPut (id, byFollower); };
        unit.onWrite = [this] (int m, const Frame& before, const Frame& after) { unitWrote (m, before, after); };
        unit.onMissedSwitch = [this] { trace ("switch missed"); unitMisbehaved(); };

        // the unit's own settings: each memory a state of its own
        for (int m = 0; m < 2; ++m)
        {
            auto frame = projects[(size_t) draw.below ((int) projects.size())].frame;
            frame[0] = (juce::uint8) (m + 1);
            unit.limit (frame);
            unit.memory[(size_t) m] = frame;
            resetModel (m);
        }

        unit.show (draw.below (2));
    }

    ~LinkSimulation()
    {
        watch.reset();
        plugin.reset();
        folder.deleteRecursively();
    }

    /** Runs the events and a last quiet stretch; the first broken rule, or none. */
    std::optional<std::string> run()
    {
        for (event = 1; event <= numEvents && ! failure; ++event)
        {
            step();

            if (! failure)
                checkAfterStep();
        }

        event = numEvents + 1;

        if (! failure)
            quiesce();

        for (const auto& memory : unit.memory)
            trace (hex (memory));

        return failure;
    }

    int failedAt() const { return failedEvent; }
    juce::int64 hashOfRun() const { return (juce::int64) runHash; }

private:
    struct Project
    {
        juce::MemoryBlock state;
        Frame frame {};
        int memory = 0;
        juce::File file;
    };

    //==========================================================================
    void makeProjects()
    {
        // made by an instance of its own, as another session of the host would save them
        SolvanePluginInstance author (clock);
        quiet (author);
        auto& m = *author.solvaneParamsManager;

        for (int i = 0; i < 6; ++i)
        {
            for (int id = 0; id < HidSettingsFrame::numReportedParams; ++id)
                if (id != ParamData::eqModeParamId || draw.chance (300))
                    m.setParamValueInGesture (id, randomValue (m, id));

            m.setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, juce::var (i % 2));
            solvanor::test::pumpPending();

            Project p;
            author.getStateInformation (p.state);
            p.frame = bridge_test::settingsFrameOf (m, 1);
            p.memory = i % 2;
            p.file = folder.getChildFile ("project" + juce::String (i) + ".tdrp");
            projects.push_back (std::move (p));
        }

        folder.createDirectory();

        for (auto& p : projects)
            p.file.replaceWithData (p.state.getData(), p.state.getSize());

        solvanor::test::pumpPending();
    }

    float randomValue (TdParamsManager& m, int id)
    {
        auto* slot = m.getAutomatableParameter (id);

        if (auto* daw = dynamic_cast<TdDawParameter*> (slot->hostParameter))
            return daw->getSnappedRealValue (draw.unit());

        return slot->snapToLegalValue (draw.unit());
    }

    /** Nothing of the instance runs on its own: the link's attempts and the bridge's timer are the run's steps. */
    static void quiet (SolvanePluginInstance& p)
    {
        p.stopTimer();

        if (p.hidBridge != nullptr)
            timerOf (*p.hidBridge).stopTimer();
    }

    /** The bridge's own timer, which the run stops and steps by hand (the bridge keeps it to itself). */
    static juce::Timer& timerOf (SolvaneHidBridge& bridge) { return (juce::Timer&) bridge; }

    //==========================================================================
    /** An event of the run: part of its hash, printed when tracing. */
    void trace (const std::string& what)
    {
        for (auto c : what)
            runHash = (runHash ^ (std::uint64_t) (unsigned char) c) * 1099511628211ull;

        if (tracing)
            std::cout << "[" << event << " t=" << clock.nowMs() - startMs << "] " << what << "\n";
    }

    /** What the link and the unit did within an event: printed with SOLVANOR_LINK_SIM_TRACE=2. */
    template <typename Text>
    void detail (Text&& text)
    {
        if (tracingDetails)
            std::cout << "[" << event << " t=" << clock.nowMs() - startMs << "]   " << text() << "\n";
    }

    void fail (const std::string& rule, const std::string& detail)
    {
        if (failure || keepGoing)
            return;

        std::ostringstream s;
        s << "event " << event << " (t=" << clock.nowMs() - startMs << " ms): " << rule << ": " << detail;
        failure = s.str();
        failedEvent = event;
    }

    SolvaneHidBridge* bridge() const { return plugin->hidBridge.get(); }
    int pluginMemory() const { return (int) manager->getNonAutomatableParamValue (ParamData::hardwareAB); }
    Frame pluginFrame() const { return bridge_test::settingsFrameOf (*manager, 1); }

    void pump()
    {
        solvanor::test::pumpPending();
        plugin->stopTimer();   // a lost unit restarts the link's attempts: the run makes them
        noteCommandsCarriedOut();
    }

    void tick()
    {
        if (bridge() != nullptr)
            timerOf (*bridge()).timerCallback();
    }

    //==========================================================================
    // The model: what each memory may hold (values put there since the unit and the link were last at rest) and
    // what it must hold at rest.
    void resetModel (int m)
    {
        for (int f = 0; f < numFields; ++f)
        {
            const auto v = fieldOf (unit.memory[(size_t) m], f);
            allowed[(size_t) m][(size_t) f].only (v);
            expected[(size_t) m][(size_t) f].only (v);
        }
    }

    void allow (int m, int f, int v)
    {
        auto limited = v;

        if (f == unit.limitedField)
            limited = std::min (v, SimUnit::limitValue);

        allowed[(size_t) m][(size_t) f].add (limited);
    }

    /** A value that must stand in memory m. */
    void expect (int m, int f, int v)
    {
        detail ([&] { return std::string ("expect ") + "AB"[m] + " " + fieldName (f) + " = " + std::to_string (v); });
        allow (m, f, v);
        expected[(size_t) m][(size_t) f].only (f == unit.limitedField ? std::min (v, SimUnit::limitValue) : v);
    }

    /** A value memory m may end with, or not. */
    void mayHold (int m, int f, int v)
    {
        allow (m, f, v);
        expected[(size_t) m][(size_t) f].add (f == unit.limitedField ? std::min (v, SimUnit::limitValue) : v);
    }

    /** A value the plug-in puts into field f: where it belongs, and where the link may yet put it as it stands. */
    void heardPut (int f, bool byFollower)
    {
        // A load writes with no source; what follows an edit made before it (a stereo mirror) lands as it begins.
        if ((loading && ! byFollower) || ! connected)
            return;

        if (f < 0)
            return;

        const auto v = fieldOf (pluginFrame(), f);
        const auto m = switchingFrom.value_or (pluginMemory());
        putsSinceCommand.push_back (f);

        if (pluginSwitchPending)
            putsWhileSwitchPending.emplace_back (f, v);

        detail ([&] { return "put " + fieldName (f) + " = " + std::to_string (v) + " for " + "AB"[m]; });

        // Unsettled which memory it belongs to: the handshake may write the control set into the memory the unit
        // shows; a recall moves the plug-in to the captured memory; a switch on the unit not heard of yet.
        const bool ambiguous = ! handshakeDone || recallUnderWay() || (unit.inView() != m && ! pluginSwitchPending)
                               || unitSwitchUnheard;

        if (ambiguous)
        {
            mayHold (0, f, v);
            mayHold (1, f, v);
            return;
        }

        expect (m, f, v);
    }

    bool recallUnderWay() const
    {
        const auto state = bridge() != nullptr ? bridge()->getSyncState() : HidSyncStateMachine::waitMainFrame;
        return recallPending || state == HidSyncStateMachine::revertMainFrame || state == HidSyncStateMachine::revertSettingsFrame;
    }

    /** Rule: a value reaches a memory only when the plug-in or the unit's own knobs put it there for that memory. */
    void unitWrote (int m, const Frame& before, const Frame& after)
    {

        for (int f = 0; f < numFields; ++f)
        {
            const auto was = fieldOf (before, f);
            const auto now = fieldOf (after, f);

            if (was != now)
                detail ([&] { return std::string ("memory ") + "AB"[m] + " " + fieldName (f) + " " + std::to_string (was) + " -> " + std::to_string (now); });

            if (was != now && ! knobTurning && ! allowed[(size_t) m][(size_t) f].has (now))
            {
                std::ostringstream s;
                s << "memory " << "AB"[m] << " took " << fieldName (f) << " = " << now << " (was " << was
                  << "), which nothing put there (may hold " << allowed[(size_t) m][(size_t) f].text() << ")";

                if (allowed[(size_t) (1 - m)][(size_t) f].has (now))
                    return fail ("nothing of one memory goes into the other", s.str() + "; it was put for memory " + "AB"[1 - m]);

                return fail ("a value reached a memory that nobody put there", s.str());
            }
        }
    }

    //==========================================================================
    // Steps
    void step()
    {
        const auto r = draw.below (1000);

        if (r < 580)
            unitReports();
        else if (r < 620)
            wait();
        else if (r < 730)
            edit();
        else if (r < 750)
            hostWrite();
        else if (r < 775)
            chooseMemory();
        else if (r < 790)
            command (Ids::tdSolvane::revertHardwareSettings, "recall");
        else if (r < 805)
            command (Ids::tdSolvane::resetPreset, "reset");
        else if (r < 815)
            command (draw.chance (500) ? Ids::tdSolvane::undo : Ids::tdSolvane::redo, "undo/redo");
        else if (r < 817)
            load();
        else if (r < 819)
            save();
        else if (r < 867)
            turnKnob();
        else if (r < 880)
            pressMemoryButton();
        else if (r < 940)
            changeMood();
        else if (r < 993)
            pump();
        else if (r < 998)
            connectOrDisconnect();
        else
            quiesce();
    }

    void checkAfterStep()
    {
        if (recallGivenUp())
            trace ("recall given up");
    }

    bool recallGivenUp()
    {
        if (bridge() == nullptr || bridge()->getRecallsGivenUp() == recallsGivenUpSeen)
            return false;

        recallsGivenUpSeen = bridge()->getRecallsGivenUp();

        // The unit never took the captured frames: the memory keeps what it had, and what a busy unit still carries
        // out there late (replies sent before the recall, in order) lands after all.
        if (recalled)
        {
            for (int f = 0; f < numFields; ++f)
                mayHold (recalled->memory, f, fieldOf (recalled->before, f));

            loosenPending (recalled->memory);
        }

        return true;
    }

    /** The unit's next report, the link's answer, and what becomes of it. */
    void unitReports (int maxIntervalMs = 30)
    {
        clock.advance (1 + draw.below (maxIntervalMs));
        unit.carryOutDue (clock.nowMs());
        tick();

        const bool status = nextIsStatus;
        nextIsStatus = ! nextIsStatus;

        if (! connected)
            return;

        auto in = unit.report (status);
        const auto stateBefore = bridge()->getSyncState();
        Frame reply;
        reply.fill (0);
        auto* replyPointer = reinterpret_cast<char*> (reply.data());
        int replyLength = 0;
        bridge()->hidDeviceReceiveCallback (reinterpret_cast<char*> (in.data()), 64, replyPointer, replyLength);
        const auto stateAfter = bridge()->getSyncState();

        if (stateBefore == HidSyncStateMachine::waitSettingsFrame && ! status && stateAfter != stateBefore
            && stateAfter != HidSyncStateMachine::paused && stateAfter != HidSyncStateMachine::waitMainFrame)
        {
            captured = in;
            capturedMemory = (in[0] & 0x0f) - 1;
            detail ([&] { return "captured " + hex (in); });
        }

        if (stateAfter == HidSyncStateMachine::synchronised && ! handshakeDone)
        {
            // the handshake has written the plug-in's whole control set into its memory
            handshakeDone = true;
            const auto frame = pluginFrame();

            for (int f = 0; f < numFields; ++f)
                expect (pluginMemory(), f, fieldOf (frame, f));
        }

        detail ([&] { return "report " + std::to_string (in[0] & 0x0f) + " state " + std::to_string ((int) stateBefore) + "->"
                             + std::to_string ((int) stateAfter) + (replyLength > 0 ? " reply " + hex (reply) : ""); });

        if (replyLength > 0)
            answer (reply);

        if (draw.chance (800))
            pump();

        if (pluginSwitchPending && unit.inView() == pluginMemory())
            pluginSwitchPending = false;

        if (unitSwitchUnheard && unit.inView() == pluginMemory())
            unitSwitchUnheard = false;
    }

    void answer (const Frame& reply)
    {
        const auto r = draw.below (1000);

        if ((mood == Mood::lossy && r < 200) || (mood == Mood::deaf && r < 500))
        {
            trace ("reply not written");
            bridge()->hidReplyNotWritten();
            unitMisbehaved();
            return;
        }

        if ((mood == Mood::lossy && r < 350) || mood == Mood::deaf)
        {
            trace ("reply lost");
            unitMisbehaved();
            return;
        }

        if (mood == Mood::late || (mood == Mood::lossy && r < 500))
        {
            const auto delay = mood == Mood::late ? lateMs : draw.below (3001);

            if (delay >= HwValueExchange::echoPeriodMs)
                unitMisbehaved();

            unit.carryOutLater (reply, clock.nowMs() + delay);
            return;
        }

        // in order, after those it still holds
        if (! unit.late.empty())
            unit.carryOutLater (reply, clock.nowMs());
        else
            unit.carryOut (reply);
    }

    /** A unit that loses replies, or carries them out later than the link waits, may leave a memory as it is: the
        link gives up what it could not deliver. */
    void unitMisbehaved()
    {
        lossSeen = true;

        for (int m = 0; m < 2; ++m)
            for (int f = 0; f < numFields; ++f)
                mayHold (m, f, fieldOf (unit.memory[(size_t) m], f));
    }

    void wait()
    {
        const auto ms = 100 + draw.below (draw.chance (200) ? 3000 : 600);
        trace ("report late " + std::to_string (ms));
        clock.advance (ms);
        unit.carryOutDue (clock.nowMs());
        tick();
    }

    void edit()
    {
        if (draw.chance (100))
        {
            const auto channel = draw.below (2);
            trace ("select channel " + std::to_string (channel));
            manager->setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, juce::var (channel));
            return;
        }

        const auto id = draw.chance (30) ? ParamData::eqModeParamId : draw.below (HidSettingsFrame::numReportedParams);
        const auto value = randomValue (*manager, id);
        trace ("edit " + std::to_string (id) + " = " + std::to_string (value));
        manager->setParamValueInGesture (id, value);

        if (draw.chance (500))
            pump();
    }

    void hostWrite()
    {
        const auto id = draw.below (HidSettingsFrame::numReportedParams);
        auto* parameter = plugin->getParameters()[id];
        const auto value = draw.unit();
        trace ("host writes " + std::to_string (id) + " = " + std::to_string (value));
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (value);
        parameter->endChangeGesture();
        manager->hostWritesTurn();
    }

    void chooseMemory()
    {
        const auto m = 1 - pluginMemory();
        trace (std::string ("choose memory ") + "AB"[m]);

        // What follows an edit made before the switch (its stereo mirror, an auto-Q bandwidth) lands as the switch is
        // heard, and is part of that edit: it belongs to the memory left.
        switchingFrom = 1 - m;
        manager->setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, juce::var (m));
        switchingFrom.reset();

        // Chosen back before the unit ever showed the memory chosen: what was put meanwhile the plug-in still shows,
        // over the memory in view, and the memory it was put for, never shown, may keep what it holds. So too when the
        // unit's own button went there and back unheard: the link never saw the unit leave the memory in view.
        const bool buttonThereAndBack = unitSwitchUnheard && unitMemoryAtChoice == unit.inView();

        if (pluginSwitchPending || buttonThereAndBack)
            for (const auto& [f, v] : putsWhileSwitchPending)
            {
                mayHold (m, f, v);
                mayHold (1 - m, f, fieldOf (unit.memory[(size_t) (1 - m)], f));
            }

        putsWhileSwitchPending.clear();
        pluginSwitchPending = true;
        unitSwitchUnheard = false;
        unitMemoryAtChoice = unit.inView();

        // what was on its way to the memory left and is lost there with a unit that does not answer
        if (mood != Mood::good || lossSeen)
            loosenPending (1 - m);

        if (draw.chance (500))
            pump();
    }

    /** Where the memory may not hold what the model expects yet: it may keep what it holds. */
    void loosenPending (int m)
    {
        for (int f = 0; f < numFields; ++f)
            mayHold (m, f, fieldOf (unit.memory[(size_t) m], f));

        for (const auto& late : unit.late)
            if ((late.second[0] & 0x0f) == m + 1)
                for (int f = 0; f < numFields; ++f)
                    mayHold (m, f, fieldOf (late.second, f));
    }

    void command (const juce::Identifier& name, const std::string& what)
    {
        trace (what);

        if (name == Ids::tdSolvane::revertHardwareSettings)
        {
            recallPending = true;
            putsSinceCommand.clear();
        }

        if (name == Ids::tdSolvane::resetPreset && recallUnderWay())
            resetDuringRecallPending = true;

        plugin->sendCommand (std::make_unique<TdCommand> (name));

        if (draw.chance (700))
            pump();

        // a host that saves at once lands the recall in the plug-in
        if (name == Ids::tdSolvane::revertHardwareSettings && draw.chance (100))
            save();
    }

    void noteCommandsCarriedOut()
    {
        if (plugin->getNumQueuedCommands() > 0)
            return;

        noteRecallCarriedOut();
        noteResetDuringRecallCarriedOut();
    }

    /** A Reset pauses the recall under way and is made in the memory the plug-in shows. A recall of the other memory
        whose switch the plug-in has not taken yet ends there: the unit never gets its captured frames, and that
        memory keeps what it holds (as when the recall is given up). What it landed in the plug-in never goes into
        the memory shown. */
    void noteResetDuringRecallCarriedOut()
    {
        if (! std::exchange (resetDuringRecallPending, false))
            return;

        if (connected && recalled && recalled->memory != pluginMemory())
            for (int f = 0; f < numFields; ++f)
                mayHold (recalled->memory, f, fieldOf (recalled->before, f));
    }

    void noteRecallCarriedOut()
    {
        if (! recallPending)
            return;

        recallPending = false;

        if (! connected || ! captured)
            return;

        // The captured settings go back into the memory captured, and the plug-in shows them; what was put since the
        // recall was chosen lands over them.
        detail ([&] { return std::string ("recall carried out on memory ") + "AB"[capturedMemory] + (handshakeDone ? "" : " during the handshake"); });
        // What the edits before it still had on its way is replaced by the recall: never sent to the other memory.
        loosenPending (1 - capturedMemory);

        Recalled r;
        r.memory = capturedMemory;
        r.before = unit.memory[(size_t) capturedMemory];
        recalled = r;

        for (int f = 0; f < numFields; ++f)
        {
            const auto v = fieldOf (*captured, f);
            const bool putSince = std::find (putsSinceCommand.begin(), putsSinceCommand.end(), f) != putsSinceCommand.end();

            if (! handshakeDone || putSince)
                mayHold (capturedMemory, f, v);
            else
                expect (capturedMemory, f, v);

            if (capturedMemory != pluginMemory())
                allow (1 - capturedMemory, f, fieldOf (pluginFrame(), f));
        }

        pluginSwitchPending = capturedMemory != unit.inView();
    }

    void load()
    {
        const auto& p = projects[(size_t) draw.below ((int) projects.size())];
        const bool preset = draw.chance (300);
        trace (std::string ("load ") + (preset ? "preset" : "project") + " of memory " + "AB"[p.memory]);
        const auto before = pluginMemory();

        loading = true;

        if (preset)
            plugin->presetCommands.loadChosen (p.file);
        else
            plugin->setStateInformation (p.state.getData(), (int) p.state.getSize());

        loading = false;

        const auto now = pluginFrame();

        for (int f = 0; f < numFields; ++f)
            if (fieldOf (now, f) != fieldOf (p.frame, f))
                return fail ("a load lands whole in the plug-in", fieldName (f) + " is " + std::to_string (fieldOf (now, f))
                                                                      + " for the project's " + std::to_string (fieldOf (p.frame, f)));

        if (pluginMemory() != p.memory)
            return fail ("a load lands whole in the plug-in", "the plug-in is on the other memory");

        if (! connected)
            return;

        if (before != p.memory)
        {
            pluginSwitchPending = true;
            unitSwitchUnheard = false;

            if (mood != Mood::good || lossSeen)
                loosenPending (before);
        }

        for (int f = 0; f < numFields; ++f)
        {
            if (! handshakeDone || recallUnderWay())
            {
                mayHold (0, f, fieldOf (p.frame, f));
                mayHold (1, f, fieldOf (p.frame, f));
            }
            else
            {
                expect (p.memory, f, fieldOf (p.frame, f));
            }
        }
    }

    void save()
    {
        trace ("host saves");
        juce::MemoryBlock state;
        plugin->getStateInformation (state);
    }

    void turnKnob()
    {
        const auto m = unit.inView();
        auto frame = unit.memory[(size_t) m];
        const auto id = draw.below (HidSettingsFrame::numReportedParams);

        if (id == ParamData::eqModeParamId)
            return;

        const auto value = randomValue (*manager, id);
        SolvaneHidCodecs::getLambdaUpdateFrame (id) (reinterpret_cast<char*> (frame.data()),
                                                     SolvaneHidCodecs::getLambdaHidFloatToInt (id) (value));
        unit.limit (frame);
        const auto f = fieldIndexOfParam (id);
        const auto v = fieldOf (frame, f);
        trace ("knob " + std::to_string (id) + " = " + std::to_string (v));

        // The knob stands, unless the plug-in has a value of its own on its way there: whichever the unit takes last.
        const bool onItsWay = ! unit.late.empty() || ! connected || fieldOf (pluginFrame(), f) != fieldOf (unit.memory[(size_t) m], f)
                              || pluginMemory() != m || ! handshakeDone || recallUnderWay() || ! isSettled();

        if (onItsWay)
            mayHold (m, f, v);
        else
            expect (m, f, v);

        knobTurning = true;
        unit.write (m, frame);
        knobTurning = false;
    }

    bool isSettled() const
    {
        if (bridge() == nullptr)
            return true;

        for (int id = 0; id < HidSettingsFrame::numReportedParams; ++id)
            if (! bridge()->getHardwareParam (id).getExchange().hasNothingOnItsWay())
                return false;

        return bridge()->getSetting (SolvaneHidBridge::selectedChannelSetting).getExchange().hasNothingOnItsWay()
               && bridge()->getSetting (SolvaneHidBridge::hardwareABSetting).getExchange().hasNothingOnItsWay();
    }

    void pressMemoryButton()
    {
        const auto m = 1 - unit.inView();
        trace (std::string ("memory button ") + "AB"[m]);

        // what the plug-in had on its way to the memory left is dropped
        loosenPending (unit.inView());
        unit.show (m);
        pluginSwitchPending = false;
        unitSwitchUnheard = true;
    }

    enum class Mood { good, late, lossy, deaf };

    void changeMood()
    {
        const auto r = draw.below (20);
        mood = r < 11 ? Mood::good : r < 15 ? Mood::late : r < 18 ? Mood::lossy : Mood::deaf;
        lateMs = draw.below (3001);

        if (mood == Mood::lossy && draw.chance (200))
            unit.missesSwitches = 1;

        trace (std::string ("unit ") + (mood == Mood::good ? "answers" : mood == Mood::late ? "late " + std::to_string (lateMs)
                                        : mood == Mood::lossy ? "loses replies" : "takes no reply"));
    }

    void connectOrDisconnect()
    {
        if (connected)
        {
            trace ("disconnect");
            connected = false;
            bridge()->hidConnectionCallback (false);
            pump();

            // what was on its way may be lost with the unit
            loosenPending (0);
            loosenPending (1);
            return;
        }

        connect();
    }

    void connect()
    {
        trace (std::string ("connect, unit on ") + "AB"[unit.inView()]);
        plugin->hardwareLink.setBridge (plugin->hardwareLink.makeBridge());
        timerOf (*bridge()).stopTimer();
        bridge()->hidConnectionCallback (true);
        connected = true;
        handshakeDone = false;
        captured.reset();
        recalled.reset();
        recallsGivenUpSeen = 0;
        pluginSwitchPending = unit.inView() != pluginMemory();
        unitSwitchUnheard = false;
        pump();

        // The handshake writes the plug-in's whole control set into its memory (into the memory the unit shows when
        // it is late to switch).
        const auto frame = pluginFrame();

        for (int f = 0; f < numFields; ++f)
        {
            mayHold (0, f, fieldOf (frame, f));
            mayHold (1, f, fieldOf (frame, f));
        }
    }

    /** The unit answers, nobody acts, for longer than the longest wait: the link must come to rest, with the plug-in
        on the unit's memory in view showing it, both memories as the model says, and a save holding what it shows. */
    void quiesce()
    {
        trace ("quiet");

        if (! connected)
            connect();

        mood = Mood::good;
        unit.missesSwitches = 0;

        // the late replies are carried out; then the longest wait
        const auto start = clock.nowMs();
        const auto lastLate = unit.late.empty() ? start : unit.late.back().first;
        juce::int64 restSince = -1;

        while (clock.nowMs() - start < 20000)
        {
            unitReports (100);
            pump();
            checkAfterStep();   // a recall given up in the quiet stretch

            if (failure)
                return;

            const bool atRest = unit.late.empty() && bridge()->getSyncState() == HidSyncStateMachine::synchronised
                                && isSettled() && unit.inView() == pluginMemory() && ! recallPending
                                && unit.memory[(size_t) unit.inView()] == withType (pluginFrame(), unit.inView() + 1);

            if (! atRest)
            {
                restSince = -1;
                continue;
            }

            if (restSince < 0)
                restSince = clock.nowMs();

            if (clock.nowMs() - restSince > 2 * SolvaneHidBridge::maxSwitchWaitMs)
                break;
        }

        const auto waited = clock.nowMs() - std::max (start, lastLate);

        if (restSince < 0 || waited > 12000)
        {
            std::ostringstream s;
            s << "after " << waited << " ms of a unit that answers: state " << (int) bridge()->getSyncState()
              << (isSettled() ? "" : ", values on their way") << ", unit on " << "AB"[unit.inView()] << ", plug-in on "
              << "AB"[pluginMemory()];
            const auto shown = pluginFrame();

            for (int f = 0; f < numFields; ++f)
                if (fieldOf (shown, f) != fieldOf (unit.memory[(size_t) unit.inView()], f))
                {
                    s << "; " << fieldName (f) << " " << fieldOf (shown, f) << " in the plug-in, "
                      << fieldOf (unit.memory[(size_t) unit.inView()], f) << " on the unit";
                    break;
                }

            return fail ("the link comes to rest with the plug-in showing the unit", s.str());
        }

        for (int m = 0; m < 2; ++m)
            for (int f = 0; f < numFields; ++f)
            {
                const auto v = fieldOf (unit.memory[(size_t) m], f);

                if (! expected[(size_t) m][(size_t) f].has (v))
                {
                    std::ostringstream s;
                    s << "memory " << "AB"[m] << " holds " << fieldName (f) << " = " << v << " where "
                      << expected[(size_t) m][(size_t) f].text() << " was put last";
                    return fail ("at rest, each memory holds what was put there last", s.str());
                }
            }

        // the saved project holds what the plug-in shows
        juce::MemoryBlock state;
        plugin->getStateInformation (state);

        if (reader == nullptr)
        {
            reader = std::make_unique<SolvanePluginInstance> (clock);
            quiet (*reader);
        }

        reader->setStateInformation (state.getData(), (int) state.getSize());
        quiet (*reader);

        if (bridge_test::settingsFrameOf (*reader->solvaneParamsManager, 1) != pluginFrame()
            || (int) reader->solvaneParamsManager->getNonAutomatableParamValue (ParamData::hardwareAB) != pluginMemory())
            return fail ("a save holds what the plug-in shows", "the reopened project differs");

        resetModel (0);
        resetModel (1);
        lossSeen = false;
        recalled.reset();
        pluginSwitchPending = false;
        unitSwitchUnheard = false;
    }

    static std::string hex (const Frame& f)
    {
        return juce::String::toHexString (f.data(), 64, 0).toStdString();
    }

    static Frame withType (Frame f, int type)
    {
        f[0] = (juce::uint8) type;
        return f;
    }

    //==========================================================================
    Draw draw;
    const int numEvents;
    const bool tracing, tracingDetails;
    const bool keepGoing = std::getenv ("SOLVANOR_LINK_SIM_KEEP_GOING") != nullptr;
    int event = 0;
    std::optional<std::string> failure;
    int failedEvent = 0;
    std::uint64_t runHash = 14695981039346656037ull;

    ManualHwClock clock;
    const juce::int64 startMs = clock.nowMs();
    SimUnit unit;
    std::unique_ptr<SolvanePluginInstance> plugin;
    std::unique_ptr<SolvanePluginInstance> reader;
    SolvaneParamsManager* manager = nullptr;
    std::unique_ptr<WriteWatch> watch;
    const juce::File folder = uniqueTempFolder ("link-simulation");
    std::vector<Project> projects;

    std::array<std::array<Values, numFields>, 2> allowed, expected;

    bool connected = false;
    bool handshakeDone = false;
    bool nextIsStatus = true;
    bool loading = false;
    bool knobTurning = false;
    bool recallPending = false;
    bool resetDuringRecallPending = false;   // a Reset chosen while a recall was under way, not carried out yet
    bool pluginSwitchPending = false;
    std::optional<int> switchingFrom;   // the memory left while the plug-in's switch is being heard
    std::vector<std::pair<int, int>> putsWhileSwitchPending;   // field and value
    int unitMemoryAtChoice = 0;   // the memory the unit showed when the plug-in's last switch was chosen
    bool unitSwitchUnheard = false;
    bool lossSeen = false;
    std::vector<int> putsSinceCommand;
    std::optional<Frame> captured;
    int capturedMemory = 0;

    struct Recalled
    {
        int memory = 0;
        Frame before {};
    };
    std::optional<Recalled> recalled;
    juce::uint32 recallsGivenUpSeen = 0;

    Mood mood = Mood::good;
    int lateMs = 0;
};

//==============================================================================
class LinkSimulationTest : public solvanor::test::MessageFixture,
                           public ::testing::WithParamInterface<std::uint32_t>
{
protected:
    SimulatedHidBus bus;   // no unit on it: the simulation is the instance's only unit
    SimulatedHidBus::ScopedDefault useBus { bus };
};

int eventCount()
{
    return (int) environmentNumber ("SOLVANOR_LINK_SIM_EVENTS").value_or (eventsPerSeed);
}

int traceLevel()
{
    return (int) environmentNumber ("SOLVANOR_LINK_SIM_TRACE").value_or (0);
}

/** Runs a seed; on a failure, the shortest failing prefix found by event count. */
std::optional<std::string> runSeed (std::uint32_t seed, int events, juce::int64* hash = nullptr)
{
    std::optional<std::string> failure;
    int failedAt = 0;

    {
        LinkSimulation run (seed, events, traceLevel());
        failure = run.run();
        failedAt = run.failedAt();

        if (hash != nullptr)
            *hash = run.hashOfRun();
    }

    if (! failure || traceLevel() > 0 || std::getenv ("SOLVANOR_LINK_SIM_SURVEY") != nullptr)
        return failure;

    // Each prefix ends with the quiet stretch, so one may fail earlier than the event the whole run failed at.
    int lo = 0, hi = std::min (failedAt, events);
    std::string shortest = *failure;

    while (lo + 1 < hi)
    {
        const auto mid = (lo + hi) / 2;
        LinkSimulation prefix (seed, mid, 0);

        if (auto f = prefix.run())
        {
            hi = mid;
            shortest = *f;
        }
        else
        {
            lo = mid;
        }
    }

    std::ostringstream s;
    s << "seed " << seed << ", " << events << " events: " << *failure << "\n  shortest failing prefix found: "
      << "SOLVANOR_LINK_SIM_SEED=" << seed << " SOLVANOR_LINK_SIM_EVENTS=" << hi << ": " << shortest;
    return s.str();
}

TEST_P (LinkSimulationTest, KeepsBothMemoriesAndThePlugInInStep)
{
    const auto seed = GetParam();
    const auto started = std::chrono::steady_clock::now();
    juce::int64 hash = 0;
    const auto failure = runSeed (seed, eventCount(), &hash);
    const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();

    if (std::getenv ("SOLVANOR_LINK_SIM_SEED") != nullptr || std::getenv ("SOLVANOR_LINK_SIM_SEEDS") != nullptr)
        std::cout << "seed " << seed << ": " << eventCount() << " events, hash " << hash << ", " << seconds << " s"
                  << (failure ? ", FAILED" : "") << "\n";

    EXPECT_FALSE (failure.has_value()) << *failure;
}

// A seed replays its run: the same events, the same answers of the link, the same memories at the end.
TEST_F (LinkSimulationTest, ASeedReplaysItsRun)
{
    juce::int64 first = 0, second = 0;
    const auto a = runSeed (2301, 3000, &first);
    const auto b = runSeed (2301, 3000, &second);
    EXPECT_EQ (first, second);
    EXPECT_EQ (a, b);
}

std::vector<std::uint32_t> seeds()
{
    if (const auto one = environmentNumber ("SOLVANOR_LINK_SIM_SEED"))
        return { (std::uint32_t) *one };

    auto from = firstSeed, count = numSeeds;

    if (const auto* range = std::getenv ("SOLVANOR_LINK_SIM_SEEDS"))
    {
        const juce::String text (range);
        from = (std::uint32_t) text.upToFirstOccurrenceOf ("-", false, false).getLargeIntValue();
        count = (std::uint32_t) (text.fromFirstOccurrenceOf ("-", false, false).getLargeIntValue() - from + 1);
    }

    std::vector<std::uint32_t> all;

    for (std::uint32_t s = 0; s < count; ++s)
        all.push_back (from + s);

    return all;
}

INSTANTIATE_TEST_SUITE_P (Seeds, LinkSimulationTest, ::testing::ValuesIn (seeds()),
                          [] (const auto& info) { return "seed" + std::to_string (info.param); });
} // namespace
