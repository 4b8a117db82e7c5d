#include "params/CommandIds.h"
#include "params/ParamIds.h"
#include "params/TdDawParameter.h"
#include "processor/PresetCommands.h"
#include "processor/SolvanePluginInstance.h"
#include "support/HostThread.h"
#include "support/MessageFixture.h"

#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace solvanor::test;

namespace
{
constexpr int eq1L = ParamIds::eq1GainL, eq1R = ParamIds::eq1GainR;
constexpr int snapshotId = ParamData::snapshotParamId;

/** A plug-in instance in STEREO: snapshot 0 on show with EQ1 gain +1 dB on both channels, snapshot 1 holding +6 dB.
    Each kind of thing that is started and lands later is started here, left on its way. */
class OnItsWay : public MessageFixture
{
public:
    enum class Kind
    {
        command,     // Reset clicked: both channels to 0 dB on its turn
        hostWrite,   // the host's automation thread writes EQ1 gain L +3 dB
        follower,    // the user sets EQ1 gain R -2 dB: its mirror onto L comes a turn later
        recall       // the user switches to snapshot 1: its +6 dB come a turn later
    };

    OnItsWay()
    {
        manager().getUndoManager().setClock ([this] { return undoNow; });
        edit (snapshotId, 1.0f);
        edit (eq1L, 6.0f);
        edit (snapshotId, 0.0f);
        edit (eq1L, 1.0f);
        pumpPending();
    }

    ~OnItsWay() override
    {
        manager().getUndoManager().setClock ([last = undoNow] { return last; });
    }

    SolvaneParamsManager& manager() { return *instance.solvaneParamsManager; }
    float value (int id) { return manager().getParamValue (id); }
    float row (int n, int id) { return manager().getPreset().snapshots[(size_t) n][(size_t) id]; }

    void edit (int id, float v)
    {
        undoNow += 1000;
        manager().setParamValueInGesture (id, v);
        pumpPending();
        pumpPending();
    }

    void start (Kind kind)
    {
        undoNow += 1000;

        switch (kind)
        {
            case Kind::command:
                instance.sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::resetPreset));
                break;

            case Kind::hostWrite:
                hostWrite (eq1L, 3.0f);
                break;

            case Kind::follower:
                manager().setParamValueInGesture (eq1R, -2.0f);
                break;

            case Kind::recall:
                manager().setParamValueInGesture (snapshotId, 1.0f);
                break;
        }
    }

    /** A write from the host's own thread, which waits for the message thread's turn. */
    void hostWrite (int id, float realValue)
    {
        auto* parameter = dynamic_cast<TdDawParameter*> (manager().getHostParameter (id));
        const auto position = (float) parameter->getRange().convertTo0to1 (realValue);
        std::thread ([parameter, position] { parameter->setValue (position); }).join();
    }

    SolvanePluginInstance instance;
    juce::uint32 undoNow = 100000;
};

const char* nameOf (OnItsWay::Kind k)
{
    switch (k)
    {
        case OnItsWay::Kind::command:   return "Reset";
        case OnItsWay::Kind::hostWrite: return "HostWrite";
        case OnItsWay::Kind::follower:  return "Mirror";
        case OnItsWay::Kind::recall:    return "SnapshotRecall";
    }

    return "";
}

/** What the model holds once both have landed in their order: EQ1 gain L and R on show, the snapshot on show, and
    row 0 (the one on show before a switch). */
struct Landed
{
    float left, right;
    int snapshot;
    float row0Left, row0Right;

    bool operator== (const Landed& o) const
    {
        return left == o.left && right == o.right && snapshot == o.snapshot && row0Left == o.row0Left
               && row0Right == o.row0Right;
    }
};

std::ostream& operator<< (std::ostream& os, const Landed& l)
{
    return os << "L " << l.left << " R " << l.right << " snapshot " << l.snapshot << " row 0 L " << l.row0Left
              << " R " << l.row0Right;
}

struct OrderCase
{
    OnItsWay::Kind first, second;
    Landed landed;
};

void PrintTo (const OrderCase& c, std::ostream* os) { *os << nameOf (c.first) << " then " << nameOf (c.second); }

using K = OnItsWay::Kind;

// Each pair of kinds started in either order: the later one lands over the earlier, in the snapshot it was started in.
const OrderCase orderCases[] = {
    { K::command,   K::hostWrite, {  3,  0, 0,  3,  0 } },
    { K::hostWrite, K::command,   {  0,  0, 0,  0,  0 } },
    { K::command,   K::follower,  { -2, -2, 0, -2, -2 } },
    { K::follower,  K::command,   {  0,  0, 0,  0,  0 } },
    { K::hostWrite, K::follower,  { -2, -2, 0, -2, -2 } },
    { K::follower,  K::hostWrite, {  3, -2, 0,  3, -2 } },
    { K::recall,    K::hostWrite, {  3,  6, 1,  1,  1 } },
    { K::hostWrite, K::recall,    {  6,  6, 1,  3,  1 } },
    { K::recall,    K::command,   {  0,  0, 1,  1,  1 } },
    { K::command,   K::recall,    {  6,  6, 1,  0,  0 } },
    { K::recall,    K::follower,  { -2, -2, 1,  1,  1 } },
    { K::follower,  K::recall,    {  6,  6, 1, -2, -2 } },
};

/** The actions that read or replace the model, each right after the second start, before anything has had its turn. */
enum class Action { saveOnTheMessageThread, saveFromAHostThread, copy, loadOfTheStateBefore };

const char* nameOf (Action a)
{
    switch (a)
    {
        case Action::saveOnTheMessageThread: return "SaveOnTheMessageThread";
        case Action::saveFromAHostThread:    return "SaveFromAHostThread";
        case Action::copy:                   return "Copy";
        case Action::loadOfTheStateBefore:   return "LoadOfTheStateBefore";
    }

    return "";
}

class LandingOrder : public OnItsWay,
                     public ::testing::WithParamInterface<std::tuple<OrderCase, Action>>
{
public:
    Landed shown() { return { value (eq1L), value (eq1R), manager().getCurrentSnapshotNumber(), row (0, eq1L), row (0, eq1R) }; }
};

// The action finds what was started before it landed oldest first, whatever its kind; the project saved holds it
// (read back into a fresh instance), a copy holds it, and nothing lands later over what the action read. A load
// stands over all of it, and its undo gives back what they left.
TEST_P (LandingOrder, WhatWasStartedLandsOldestFirstBeforeTheAction)
{
    const auto& [c, action] = GetParam();
    juce::MemoryBlock before;
    instance.getStateInformation (before);

    start (c.first);
    start (c.second);

    juce::MemoryBlock saved;

    switch (action)
    {
        case Action::saveOnTheMessageThread:
            instance.getStateInformation (saved);
            break;

        case Action::saveFromAHostThread:
        {
            HostThread host ([&] { instance.getStateInformation (saved); });
            ASSERT_TRUE (host.start());
            ASSERT_TRUE (host.finish());
            break;
        }

        case Action::copy:
            manager().copy();
            EXPECT_EQ (manager().getPreset().clipboard[(size_t) eq1L], c.landed.left) << "copied";
            EXPECT_EQ (manager().getPreset().clipboard[(size_t) eq1R], c.landed.right) << "copied";
            break;

        case Action::loadOfTheStateBefore:
            undoNow += 1000;
            instance.setStateInformation (before.getData(), (int) before.getSize());
            break;
    }

    for (int i = 0; i < 4; ++i)
        pumpPending();

    EXPECT_EQ (instance.getNumQueuedCommands(), 0);

    if (action == Action::loadOfTheStateBefore)
    {
        EXPECT_EQ (shown(), (Landed { 1, 1, 0, 1, 1 })) << "the load stands";
        undoNow += 1000;
        manager().undo();
        EXPECT_EQ (shown(), c.landed) << "undoing the load";
        return;
    }

    EXPECT_EQ (shown(), c.landed) << "nothing landed later over what the action read";

    if (saved.getSize() > 0)
    {
        SolvanePluginInstance reopened;
        reopened.setStateInformation (saved.getData(), (int) saved.getSize());
        auto& m = *reopened.solvaneParamsManager;
        const Landed project { m.getParamValue (eq1L), m.getParamValue (eq1R), m.getCurrentSnapshotNumber(),
                               m.getPreset().snapshots[0][(size_t) eq1L], m.getPreset().snapshots[0][(size_t) eq1R] };
        EXPECT_EQ (project, c.landed) << "the project reopened";
    }
}

INSTANTIATE_TEST_SUITE_P (Pairs, LandingOrder,
                          ::testing::Combine (::testing::ValuesIn (orderCases),
                                              ::testing::Values (Action::saveOnTheMessageThread, Action::saveFromAHostThread,
                                                                 Action::copy, Action::loadOfTheStateBefore)),
                          [] (const auto& info)
                          {
                              const auto& c = std::get<0> (info.param);
                              return std::string (nameOf (c.first)) + "Then" + nameOf (c.second) + "Then"
                                     + nameOf (std::get<1> (info.param));
                          });

/** The door's kind of what each start leaves on its way. */
TdParamsManager::Kind doorKindOf (OnItsWay::Kind k)
{
    switch (k)
    {
        case OnItsWay::Kind::command:   return TdParamsManager::Kind::command;
        case OnItsWay::Kind::hostWrite: return TdParamsManager::Kind::hostWrite;
        case OnItsWay::Kind::follower:  return TdParamsManager::Kind::follower;
        case OnItsWay::Kind::recall:    return TdParamsManager::Kind::recall;
    }

    return TdParamsManager::Kind::follower;
}

class DoorWaitingForAKind : public OnItsWay,
                            public ::testing::WithParamInterface<OrderCase>
{
public:
    Landed shown() { return { value (eq1L), value (eq1R), manager().getCurrentSnapshotNumber(), row (0, eq1L), row (0, eq1R) }; }
};

// A pass of the door that waits for one kind (an edit waits for the commands clicked before it, not for a mirror of
// another control) lands what was started before it of any kind first, and nothing started after it: waiting for the
// first kind leaves the second on its way; waiting for the second lands both in their order, as their turns would.
TEST_P (DoorWaitingForAKind, LandsWhatCameBeforeItOfAnyKindAndNothingAfter)
{
    const auto& c = GetParam();
    start (c.first);
    start (c.second);

    ASSERT_TRUE (manager().land (std::nullopt, { doorKindOf (c.first) }));
    EXPECT_FALSE (manager().hasOnItsWay ({ doorKindOf (c.first) }));
    EXPECT_TRUE (manager().hasOnItsWay ({ doorKindOf (c.second) })) << "started after what the door waited for";

    ASSERT_TRUE (manager().land (std::nullopt, { doorKindOf (c.second) }));
    EXPECT_FALSE (manager().hasOnItsWay (TdParamsManager::Kinds::all()));
    EXPECT_EQ (shown(), c.landed);

    pumpPending();
    EXPECT_EQ (shown(), c.landed) << "nothing lands later over them";
}

INSTANTIATE_TEST_SUITE_P (Pairs, DoorWaitingForAKind, ::testing::ValuesIn (orderCases),
                          [] (const auto& info) { return std::string (nameOf (info.param.first)) + "Then" + nameOf (info.param.second); });
} // namespace

namespace
{
/** A host as the plug-in's processor listener: on each parameter change it may call back into the plug-in. */
struct CallingBackHost : public juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
    {
        if (onChange && ! std::exchange (inside, true))
        {
            onChange();
            inside = false;
        }
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::function<void()> onChange;
    bool inside = false;
};

/** Takes the commands that only open a window (so none opens here) and logs on which thread each was carried out. */
struct WindowCommandLog : public CommandListener
{
    bool commandListenerCallback (TdCommand* command) override
    {
        const auto& name = command->getName();

        if (name != PresetCommands::loadCommand && name != PresetCommands::saveCommand
            && name != Ids::tdSolvane::showDeviceSelector)
            return false;

        const auto onTheMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        entries.push_back (name.toString() + (onTheMessageThread ? "" : " on the host's thread"));
        return true;
    }

    std::vector<juce::String> entries;
};

class HostThreadWithAWriteWaiting : public OnItsWay,
                                    public ::testing::WithParamInterface<int>
{
};

// "Load preset..." picked while a host write waits, then the host's thread saves, restores, or writes a parameter while
// it holds the message thread: the write lands, and the file chooser still opens on the message thread, on its turn.
TEST_P (HostThreadWithAWriteWaiting, AWindowOnlyCommandKeepsItsTurnOnTheMessageThread)
{
    const auto call = GetParam();
    juce::MemoryBlock project;
    instance.getStateInformation (project);

    WindowCommandLog log;
    instance.addCommandListener (&log);
    juce::MemoryBlock saved;
    HostThread host ([&]
    {
        if (call == 0)
            instance.getStateInformation (saved);
        else if (call == 1)
            instance.setStateInformation (project.getData(), (int) project.getSize());
        else
        {
            const juce::MessageManagerLock lock;
            auto* parameter = dynamic_cast<TdDawParameter*> (manager().getHostParameter (ParamIds::eq2GainL));
            parameter->setValue ((float) parameter->getRange().convertTo0to1 (5.0));
        }
    });

    // the host's thread asks first; the writes and the click come before its turn
    ASSERT_TRUE (host.start());
    hostWrite (eq1L, 3.0f);
    instance.sendCommand (std::make_unique<TdCommand> (PresetCommands::loadCommand));
    hostWrite (eq1R, 4.0f);
    ASSERT_TRUE (host.finish());
    pumpPending();
    pumpPending();

    EXPECT_EQ (log.entries, (std::vector<juce::String> { PresetCommands::loadCommand.toString() }));
    EXPECT_EQ (instance.getNumQueuedCommands(), 0);

    if (call == 0)
    {
        SolvanePluginInstance reopened;
        reopened.setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (reopened.solvaneParamsManager->getParamValue (eq1L), 3.0f) << "the project holds the writes";
        EXPECT_EQ (reopened.solvaneParamsManager->getParamValue (eq1R), 4.0f);
    }

    instance.removeCommandListener (&log);
}

INSTANTIATE_TEST_SUITE_P (Calls, HostThreadWithAWriteWaiting, ::testing::Values (0, 1, 2),
                          [] (const auto& info)
                          {
                              return std::string (info.param == 0 ? "Save" : info.param == 1 ? "Restore" : "ParameterWrite");
                          });
} // namespace

namespace
{
class HostSavingInItsCallback : public OnItsWay
{
};

// A host that saves from inside its parameter callback while a snapshot's recall lands, Paste clicked right after the
// switch: the paste is carried out on its own turn, after the recall, and is a step of its own; the switch another.
TEST_F (HostSavingInItsCallback, ACommandClickedAfterASwitchLandsAfterItsRecall)
{
    manager().copy();   // +1 dB on both channels
    CallingBackHost host;
    juce::MemoryBlock saved;
    host.onChange = [&] { instance.getStateInformation (saved); };
    instance.addListener (&host);

    undoNow += 1000;
    manager().setParamValueInGesture (snapshotId, 1.0f);
    undoNow += 1000;   // clicked a second later, in the same batch
    instance.sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::paste));

    for (int i = 0; i < 4; ++i)
        pumpPending();

    instance.removeListener (&host);
    EXPECT_EQ (instance.getNumQueuedCommands(), 0);
    EXPECT_EQ (manager().getCurrentSnapshotNumber(), 1);
    EXPECT_EQ (value (eq1L), 1.0f) << "pasted";
    EXPECT_EQ (value (eq1R), 1.0f) << "pasted";

    undoNow += 1000;
    manager().undo();
    EXPECT_EQ (manager().getCurrentSnapshotNumber(), 1) << "the paste undone alone";
    EXPECT_EQ (value (eq1L), 6.0f);
    EXPECT_EQ (value (eq1R), 6.0f);
    EXPECT_EQ (value (ParamData::eqModeParamId), 0.0f) << "STEREO";

    undoNow += 1000;
    manager().undo();
    EXPECT_EQ (manager().getCurrentSnapshotNumber(), 0) << "then the switch";
    EXPECT_EQ (value (eq1L), 1.0f);
    EXPECT_EQ (value (eq1R), 1.0f);
}
} // namespace
