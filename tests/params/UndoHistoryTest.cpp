#include "ProductModelFixture.h"
#include "StateFixtures.h"

#include <params/AutoQSetter.h>
#include <params/CommandIds.h>
#include <params/CommandManager.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

using namespace solvanor::test;
using Event = RecordingListener::Event;
using UndoHistory = ProductModel;
using Clipboard = ProductModel;
namespace cmd = Ids::tdSolvane;

namespace
{
bool flag (const TdParamsManager& m, int id) { return (bool) m.getNonAutomatableParamValue (id); }
} // namespace

TEST_F (UndoHistory, AGestureAfterAQuietPeriodMakesAStep)
{
    waitPastMergeWindow();
    edit (19, 3.0f);
    EXPECT_TRUE (flag (manager, ParamData::canUndo));
    EXPECT_FALSE (flag (manager, ParamData::canRedo));

    send (cmd::undo);
    EXPECT_EQ (manager.getParamValue (19), 0.0f);
    EXPECT_FALSE (flag (manager, ParamData::canUndo));
    EXPECT_TRUE (flag (manager, ParamData::canRedo));

    send (cmd::redo);
    EXPECT_EQ (manager.getParamValue (19), 3.0f);
}

TEST_F (UndoHistory, EditsWithinTheMergeWindowFormOneStep)
{
    manager.setParamValue (nullptr, 0, 2.0f);   // no stereo linking in the way
    waitPastMergeWindow();
    edit (19, 3.0f);
    now += 300;
    edit (21, 2.8f);

    // two overlapping gestures of one handle drag
    waitPastMergeWindow();
    manager.beginParamGesture (nullptr, 17);
    manager.beginParamGesture (nullptr, 19);
    now += 2000;
    manager.setParamValue (nullptr, 17, 200.0f);
    manager.setParamValue (nullptr, 19, 6.0f);
    manager.endParamGesture (nullptr, 17);
    manager.endParamGesture (nullptr, 19);

    send (cmd::undo);
    EXPECT_EQ (manager.getParamValue (17), 132.0f);
    EXPECT_EQ (manager.getParamValue (19), 3.0f);

    send (cmd::undo);
    EXPECT_EQ (manager.getParamValue (19), 0.0f);
    EXPECT_EQ (manager.getParamValue (21), 1.6f);
    EXPECT_FALSE (flag (manager, ParamData::canUndo));
}

// A gesture that ends while the history is suspended (an undo, a load or a quiet recall under way) is not heard
// by it; the steps after it still begin and end as the gestures really are.
TEST_F (UndoHistory, AGestureEndedWhileTheHistoryWasSuspendedLeavesNoStepOpen)
{
    manager.setParamValue (nullptr, 0, 2.0f);   // no stereo linking in the way
    auto& history = manager.getUndoManager();

    waitPastMergeWindow();
    manager.beginParamGesture (nullptr, 19);
    manager.setParamValue (nullptr, 19, 3.0f);
    history.setSuspended (true);
    manager.endParamGesture (nullptr, 19);
    history.setSuspended (false);

    waitPastMergeWindow();
    edit (27, 2.0f);
    waitPastMergeWindow();
    edit (27, 2.0f);   // a gesture that changes nothing leaves no step

    EXPECT_EQ (history.getNumEntries(), 3);
    send (cmd::undo);
    EXPECT_EQ (manager.getParamValue (27), 0.0f);
    EXPECT_EQ (manager.getParamValue (19), 3.0f);
    send (cmd::undo);
    EXPECT_EQ (manager.getParamValue (19), 0.0f);
}

TEST_F (UndoHistory, ANewStepDropsTheRedoBranch)
{
    waitPastMergeWindow();
    edit (19, 3.0f);
    send (cmd::undo);
    EXPECT_TRUE (flag (manager, ParamData::canRedo));

    waitPastMergeWindow();
    edit (27, 2.0f);
    EXPECT_FALSE (flag (manager, ParamData::canRedo));
    send (cmd::redo);
    EXPECT_EQ (manager.getParamValue (19), 0.0f);
}

TEST_F (UndoHistory, HoldsAtMostThirtyTwoSteps)
{
    manager.setParamValue (nullptr, 0, 2.0f);

    for (int step = 1; step <= 40; ++step)
    {
        waitPastMergeWindow();
        edit (19, (float) step * 0.1f);
    }

    EXPECT_EQ (manager.getUndoManager().getNumEntries(), 33);

    for (int i = 0; i < 32; ++i)
        send (cmd::undo);

    EXPECT_FLOAT_EQ (manager.getParamValue (19), 0.8f);
    EXPECT_FALSE (flag (manager, ParamData::canUndo));
    send (cmd::undo);
    EXPECT_FLOAT_EQ (manager.getParamValue (19), 0.8f);
}

TEST_F (UndoHistory, CommandsWithNothingToDoAreStillAccepted)
{
    RecordingNaListener flags;
    manager.addNonAutomatableParamListener (&flags, ParamData::canUndo, TdParamsManager::registerOnly);
    RecordingListener values;
    manager.addParamListener (&values, 19, TdParamsManager::registerOnly);

    for (auto& c : { cmd::undo, cmd::redo, cmd::paste, cmd::pasteToAll })
        send (c);

    EXPECT_TRUE (flags.events.empty());
    EXPECT_TRUE (values.events.empty());

    TdCommand other (cmd::resetPreset);
    EXPECT_FALSE (manager.commandListenerCallback (&other));
}

TEST_F (UndoHistory, UndoSetsOnlyTheChangedIdsEachInItsOwnGesture)
{
    manager.setParamValue (nullptr, 0, 2.0f);
    waitPastMergeWindow();
    manager.beginParamGesture (nullptr, 27);
    manager.setParamValue (nullptr, 27, 2.0f);
    manager.setParamValue (nullptr, 19, 1.0f);
    manager.endParamGesture (nullptr, 27);

    RecordingListener listener;
    for (int id = 0; id < 86; ++id)
        manager.addParamListener (&listener, id, TdParamsManager::registerOnly);

    send (cmd::undo);

    // the history's first entry holds the EQ3 and EQ4 frequency defaults as they stand (2000 and 7000 Hz, no steps),
    // so those ids get a gesture whose write snaps back to the live value and announces nothing
    auto& events = listener.events;
    events.erase (std::remove_if (events.begin(), events.end(), [] (auto& e) { return e.id == 33 || e.id == 34 || e.id == 41 || e.id == 42; }),
                  events.end());
    EXPECT_EQ (listener.events, (std::vector<Event> { { Event::gestureStart, 19, 0 }, { Event::value, 19, 0.0f },
                                                      { Event::gestureEnd, 19, 0 }, { Event::gestureStart, 27, 0 },
                                                      { Event::value, 27, 0.0f }, { Event::gestureEnd, 27, 0 } }));
}

TEST_F (UndoHistory, UndoFlagsAreWrittenAtEveryGestureStartAndEnd)
{
    RecordingNaListener flags;
    manager.addNonAutomatableParamListener (&flags, ParamData::canUndo, TdParamsManager::registerOnly);
    manager.addNonAutomatableParamListener (&flags, ParamData::canRedo, TdParamsManager::registerOnly);

    manager.beginParamGesture (nullptr, 19);
    manager.endParamGesture (nullptr, 19);
    EXPECT_EQ (flags.events.size(), 4u);
}

TEST_F (UndoHistory, UndoAndRedoWorkInStereoModeWithAutoQ)
{
    manager.setParamValue (nullptr, 75, 1.0f);   // auto-Q of EQ2 L
    manager.setParamValue (nullptr, 76, 1.0f);
    settle();

    waitPastMergeWindow();
    edit (27, 6.0f);   // the linker mirrors it to EQ2 R, auto-Q follows on both sides
    settle();
    ASSERT_EQ (manager.getParamValue (28), 6.0f);
    ASSERT_FLOAT_EQ (manager.getParamValue (29), 1.9f);
    ASSERT_FLOAT_EQ (manager.getParamValue (30), 1.9f);

    waitPastMergeWindow();
    send (cmd::undo);
    settle();
    EXPECT_EQ (manager.getParamValue (27), 0.0f);
    EXPECT_EQ (manager.getParamValue (28), 0.0f);
    EXPECT_FLOAT_EQ (manager.getParamValue (29), 0.1f);
    EXPECT_TRUE (flag (manager, ParamData::canRedo));

    waitPastMergeWindow();
    send (cmd::redo);
    settle();
    EXPECT_EQ (manager.getParamValue (27), 6.0f);
    EXPECT_EQ (manager.getParamValue (28), 6.0f);
    EXPECT_FLOAT_EQ (manager.getParamValue (29), 1.9f);
    EXPECT_FLOAT_EQ (manager.getParamValue (30), 1.9f);
}

// An edit made within the merge window after a switch joins the switch's step; its undo takes the edit back
// from the row the switch brought too, which then holds what it held before, out of sight as in sight.
TEST_F (UndoHistory, UndoOfASwitchGivesBackTheRowItBroughtWithoutTheEditThatJoinedIt)
{
    manager.setParamValue (nullptr, 0, 2.0f);
    waitPastMergeWindow();
    edit (19, 3.0f);                 // snapshot 0 holds X

    waitPastMergeWindow();
    edit (85, 1.0f);                 // switch to snapshot 1 ...
    settle();
    edit (19, -4.0f);                // ... and set Y, in the same step

    waitPastMergeWindow();
    send (cmd::undo);
    settle();
    EXPECT_EQ (manager.getCurrentSnapshotNumber(), 0);
    EXPECT_EQ (manager.getParamValue (19), 3.0f);
    EXPECT_EQ (row (1, 19), 0.0f);
    EXPECT_EQ (row (0, 19), 3.0f);

    waitPastMergeWindow();
    send (cmd::redo);                // the recall of the undo opened no step of its own
    settle();
    EXPECT_EQ (manager.getCurrentSnapshotNumber(), 1);
    EXPECT_EQ (manager.getParamValue (19), -4.0f);
    EXPECT_EQ (row (1, 19), -4.0f);

    send (cmd::undo);                // and again, after the redo
    settle();
    EXPECT_EQ (manager.getParamValue (19), 3.0f);
    EXPECT_EQ (row (1, 19), 0.0f);
}

// A switch of snapshot without a gesture (host automation) is recorded as a step of its own: undo
// returns to the row that was left, with its own values, and leaves the other row alone.
TEST_F (UndoHistory, AHostSnapshotSwitchIsAStepOfItsOwn)
{
    FakeSource host (TdParamsManager::AutomatableParamListener::SourceKind::host);
    manager.setParamValue (nullptr, 0, 2.0f);
    waitPastMergeWindow();
    edit (19, 5.0f);                             // snapshot 0 holds 5

    waitPastMergeWindow();
    manager.setParamValue (&host, 85, 1.0f);     // the host selects snapshot 1
    settle();
    ASSERT_EQ (manager.getParamValue (19), 0.0f);

    waitPastMergeWindow();
    send (cmd::undo);
    settle();
    EXPECT_EQ (manager.getCurrentSnapshotNumber(), 0);
    EXPECT_EQ (manager.getParamValue (19), 5.0f);
    EXPECT_EQ (row (0, 19), 5.0f);
    EXPECT_EQ (row (1, 19), 0.0f);

    send (cmd::undo);                            // then the edit itself
    settle();
    EXPECT_EQ (manager.getCurrentSnapshotNumber(), 0);
    EXPECT_EQ (manager.getParamValue (19), 0.0f);
}

// Undo into another snapshot restores the values the step began with, also where the target row
// has changed since (here by "pasteToAll"), and the recall that follows leaves the entry alone.
TEST_F (UndoHistory, UndoIntoAnotherSnapshotRestoresTheEntrysValuesNotTheRows)
{
    manager.setParamValue (nullptr, 0, 2.0f);
    waitPastMergeWindow();
    edit (85, 1.0f);
    settle();

    auto& preset = manager.getPreset();
    for (int id = 0; id < 86; ++id)
        preset.clipboard[(size_t) id] = manager.getParamValue (id);
    preset.clipboard[19] = 7.0f;
    preset.clipboardFilled = true;

    waitPastMergeWindow();
    send (cmd::pasteToAll);                      // every row holds 7
    settle();
    ASSERT_EQ (row (0, 19), 7.0f);

    waitPastMergeWindow();
    send (cmd::undo);                            // snapshot 1 before the paste
    settle();
    EXPECT_EQ (manager.getCurrentSnapshotNumber(), 1);
    EXPECT_EQ (manager.getParamValue (19), 0.0f);

    send (cmd::undo);                            // snapshot 0 before the switch
    settle();
    EXPECT_EQ (manager.getCurrentSnapshotNumber(), 0);
    EXPECT_EQ (manager.getParamValue (19), 0.0f);
    EXPECT_EQ (row (0, 19), 0.0f);
    EXPECT_EQ (manager.getUndoManager().getLiveEntry()[19], 0.0f);

    send (cmd::redo);
    settle();
    EXPECT_EQ (manager.getCurrentSnapshotNumber(), 1);
    EXPECT_EQ (manager.getParamValue (19), 0.0f);
    EXPECT_EQ (row (0, 19), 0.0f);
}

// Gestures that end with every value where it was: a press and release on a value row or handle (the handle writes
// the values it already holds), the two clicks of a double-click that opens a text field, a drag out and back.
struct UnchangingGesture
{
    const char* name;
    std::function<void (SolvaneParamsManager&, juce::uint32& clockMs)> act;
    bool changesOnTheWay = false;   // Undo and Redo may show the edit while it lasts
};

void PrintTo (const UnchangingGesture& g, std::ostream* os) { *os << g.name; }

class UndoHistoryWithNothingChanged : public ProductModel,
                                      public ::testing::WithParamInterface<UnchangingGesture>
{
protected:
    /** After two separate edits and one undo: one step to undo, one to redo. */
    void editTwiceAndUndo()
    {
        manager.setParamValue (nullptr, 0, 2.0f);   // no stereo linking in the way
        waitPastMergeWindow();
        edit (19, 3.0f);
        waitPastMergeWindow();
        edit (19, 5.0f);
        send (cmd::undo);
        ASSERT_EQ (manager.getParamValue (19), 3.0f);
    }

    void act()
    {
        waitPastMergeWindow();
        GetParam().act (manager, now);
    }
};

TEST_P (UndoHistoryWithNothingChanged, LeavesTheHistoryAndItsFlagsAsTheyWere)
{
    editTwiceAndUndo();
    auto& history = manager.getUndoManager();
    const auto entries = history.getNumEntries();
    const auto index = history.getCurrentIndex();

    RecordingNaListener flags;
    manager.addNonAutomatableParamListener (&flags, ParamData::canUndo, TdParamsManager::registerOnly);
    manager.addNonAutomatableParamListener (&flags, ParamData::canRedo, TdParamsManager::registerOnly);

    act();

    EXPECT_EQ (history.getNumEntries(), entries);
    EXPECT_EQ (history.getCurrentIndex(), index);
    EXPECT_TRUE (flag (manager, ParamData::canUndo));
    EXPECT_TRUE (flag (manager, ParamData::canRedo));

    if (! GetParam().changesOnTheWay)
    {
        for (const auto& [id, value] : flags.events)
        {
            EXPECT_TRUE ((bool) value) << "the menu bar greyed out " << (id == ParamData::canUndo ? "Undo" : "Redo");
        }
    }

    send (cmd::redo);
    EXPECT_EQ (manager.getParamValue (19), 5.0f);
    send (cmd::undo);
    send (cmd::undo);
    EXPECT_EQ (manager.getParamValue (19), 0.0f) << "each undo takes back an edit";
    EXPECT_FALSE (flag (manager, ParamData::canUndo));
}

// The oldest entry that a new step pushes out at the length limit comes back too.
TEST_P (UndoHistoryWithNothingChanged, KeepsTheOldestStepAtTheLengthLimit)
{
    manager.setParamValue (nullptr, 0, 2.0f);

    for (int step = 1; step <= 40; ++step)
    {
        waitPastMergeWindow();
        edit (19, (float) step * 0.1f);
    }

    act();

    ASSERT_EQ (manager.getUndoManager().getNumEntries(), DorvelUndoManager::maximumEntries);
    for (int i = 0; i < 32; ++i)
        send (cmd::undo);
    EXPECT_FLOAT_EQ (manager.getParamValue (19), 0.8f);
}

// A step begun by a gesture that changed nothing is still there for an edit that follows within the merge window:
// that edit is a step of its own, not part of the edit before it.
TEST_P (UndoHistoryWithNothingChanged, AnEditJustAfterItIsAStepOfItsOwn)
{
    manager.setParamValue (nullptr, 0, 2.0f);
    waitPastMergeWindow();
    edit (19, 3.0f);

    act();
    now += 300;
    edit (27, 2.0f);

    send (cmd::undo);
    EXPECT_EQ (manager.getParamValue (27), 0.0f);
    EXPECT_EQ (manager.getParamValue (19), 3.0f);
    EXPECT_TRUE (flag (manager, ParamData::canRedo));

    send (cmd::undo);
    EXPECT_EQ (manager.getParamValue (19), 0.0f);
    EXPECT_FALSE (flag (manager, ParamData::canUndo));
}

// A paste to all snapshots that changed only rows not on show is a step: a click after its undo brings its redo back
// with the rows it pasted, and at the length limit the step out of the oldest entry comes back with its rows.
TEST_P (UndoHistoryWithNothingChanged, KeepsTheRowsOfAPasteToAllSnapshots)
{
    manager.setParamValue (nullptr, 0, 2.0f);
    waitPastMergeWindow();
    edit (85, 1.0f);
    settle();
    edit (17, 300.0f);
    waitPastMergeWindow();
    edit (85, 0.0f);
    settle();
    send (cmd::copy);

    waitPastMergeWindow();
    send (cmd::pasteToAll);   // on the copied snapshot: only row 1 changes
    ASSERT_EQ (row (1, 17), 132.0f);

    send (cmd::undo);
    ASSERT_EQ (row (1, 17), 300.0f);
    act();
    send (cmd::redo);
    EXPECT_EQ (row (1, 17), 132.0f) << "the redo of the paste pastes again";

    // the paste becomes the oldest step of a full history
    for (int step = 1; step <= DorvelUndoManager::maximumEntries - 2; ++step)
    {
        waitPastMergeWindow();
        edit (19, (float) step * 0.1f);
    }

    act();

    ASSERT_EQ (manager.getUndoManager().getNumEntries(), DorvelUndoManager::maximumEntries);
    for (int i = 0; i < DorvelUndoManager::maximumEntries - 1; ++i)
        send (cmd::undo);
    EXPECT_FALSE (flag (manager, ParamData::canUndo));
    EXPECT_EQ (manager.getParamValue (19), 0.0f);
    EXPECT_EQ (row (1, 17), 300.0f) << "the undo of the oldest step gives the rows back";
}

INSTANTIATE_TEST_SUITE_P (
    Gestures, UndoHistoryWithNothingChanged,
    ::testing::Values (
        UnchangingGesture { "PressAndRelease", [] (SolvaneParamsManager& m, juce::uint32&)
        {
            m.beginParamGesture (nullptr, 19);
            m.endParamGesture (nullptr, 19);
        } },
        UnchangingGesture { "HandleClickWritingItsOwnValues", [] (SolvaneParamsManager& m, juce::uint32&)
        {
            m.beginParamGesture (nullptr, 17);
            m.beginParamGesture (nullptr, 19);
            m.setParamValue (nullptr, 17, m.getParamValue (17));
            m.setParamValue (nullptr, 19, m.getParamValue (19));
            m.endParamGesture (nullptr, 17);
            m.endParamGesture (nullptr, 19);
        } },
        UnchangingGesture { "DoubleClickOpeningATextField", [] (SolvaneParamsManager& m, juce::uint32& now)
        {
            for (int click = 0; click < 2; ++click)
            {
                m.beginParamGesture (nullptr, 21);
                now += 80;
                m.endParamGesture (nullptr, 21);
                now += 120;
            }
        } },
        UnchangingGesture { "DragOutAndBack", [] (SolvaneParamsManager& m, juce::uint32&)
        {
            const auto start = m.getParamValue (19);
            m.beginParamGesture (nullptr, 19);
            m.setParamValue (nullptr, 19, start + 2.0f);
            m.setParamValue (nullptr, 19, start);
            m.endParamGesture (nullptr, 19);
        }, true }),
    [] (const auto& info) { return std::string (info.param.name); });

// An edit soon after an undo (within the merge window of the gesture before) is a new step: redo is gone and cannot
// write over it, and undo takes it back to the state that undo reached.
TEST_F (UndoHistory, AnEditJustAfterAnUndoIsAStepOfItsOwn)
{
    manager.setParamValue (nullptr, 0, 2.0f);
    waitPastMergeWindow();
    edit (19, 3.0f);
    waitPastMergeWindow();
    edit (19, 5.0f);

    now += 100;
    send (cmd::undo);
    now += 100;
    edit (27, 2.0f);

    EXPECT_FALSE (flag (manager, ParamData::canRedo));
    send (cmd::undo);
    EXPECT_EQ (manager.getParamValue (27), 0.0f);
    EXPECT_EQ (manager.getParamValue (19), 3.0f);
}

// A change with no gesture open (the host, or a view writing outside a gesture) that takes the values back to those
// before the last step leaves no step that changes nothing.
TEST_F (UndoHistory, AChangeWithoutAGestureThatEmptiesTheLastStepDropsIt)
{
    FakeSource host (TdParamsManager::AutomatableParamListener::SourceKind::host);
    manager.setParamValue (nullptr, 0, 2.0f);
    waitPastMergeWindow();
    edit (19, 3.0f);
    waitPastMergeWindow();
    edit (27, 2.0f);

    manager.setParamValue (&host, 27, 0.0f);

    EXPECT_EQ (manager.getUndoManager().getNumEntries(), 2);
    send (cmd::undo);
    EXPECT_EQ (manager.getParamValue (19), 0.0f) << "the one undo takes the edit before back";
    EXPECT_FALSE (flag (manager, ParamData::canUndo));
}

// After an undo, a change with no gesture open (the engage button of a chart value box, mirrored to the other
// channel by the stereo link) that takes the values on to those redo would bring leaves no redo step that changes
// nothing: the step it emptied goes, and the one before it stays.
TEST_F (UndoHistory, AChangeWithoutAGestureThatEmptiesTheRedoStepDropsIt)
{
    FakeSource valueBox (TdParamsManager::AutomatableParamListener::SourceKind::other);
    waitPastMergeWindow();
    edit (19, 3.0f);
    settle();
    waitPastMergeWindow();
    edit (47, 0.0f);                                 // the passive sections engaged, both channels
    settle();
    ASSERT_EQ (manager.getParamValue (48), 0.0f);

    send (cmd::undo);
    settle();
    ASSERT_EQ (manager.getParamValue (48), 1.0f);
    waitPastMergeWindow();
    manager.setParamValue (&valueBox, 47, 0.0f);     // engaged again, outside any gesture
    settle();
    ASSERT_EQ (manager.getParamValue (48), 0.0f);

    auto& history = manager.getUndoManager();
    EXPECT_EQ (history.getNumEntries(), 2);
    for (int i = 0; i + 1 < history.getNumEntries(); ++i)
        EXPECT_NE (history.getEntry (i), history.getEntry (i + 1)) << "step " << i + 1 << " changes nothing";
    EXPECT_FALSE (flag (manager, ParamData::canRedo));

    send (cmd::undo);
    settle();
    EXPECT_EQ (manager.getParamValue (19), 0.0f) << "the one undo takes the edit before back, with the change";
    EXPECT_EQ (manager.getParamValue (47), 1.0f);
    EXPECT_EQ (manager.getParamValue (48), 1.0f);
    EXPECT_FALSE (flag (manager, ParamData::canUndo));
}

// A value that changes with no gesture open (host automation) makes no step, even just after a click that began one.
TEST_F (UndoHistory, AChangeWithoutAGestureMakesNoStepAfterAClickThatChangedNothing)
{
    manager.setParamValue (nullptr, 0, 2.0f);
    waitPastMergeWindow();
    edit (19, 3.0f);
    send (cmd::undo);

    waitPastMergeWindow();
    manager.beginParamGesture (nullptr, 27);
    manager.endParamGesture (nullptr, 27);
    FakeSource host (TdParamsManager::AutomatableParamListener::SourceKind::host);
    manager.setParamValue (&host, 27, 2.0f);

    EXPECT_TRUE (flag (manager, ParamData::canRedo));
    EXPECT_EQ (manager.getUndoManager().getNumEntries(), 2);
}

// An Undo clicked waits in the queue for its turn; a write that changes nothing comes before it (a curve node writing
// the values its handle's record holds as they stand, when a wheel burst on the handle runs out). That write is no
// edit, so it neither carries the undo out ahead of its turn nor lands its value over the one the undo gave back:
// the undo lands on its turn, and nothing reaches the host outside a gesture.
TEST_F (UndoHistory, AWriteThatChangesNothingLeavesAQueuedUndoToItsTurn)
{
    constexpr int gain = 28;
    edit (gain, -6.0f);
    waitPastMergeWindow();
    edit (gain, 7.0f);

    CommandManager queue { manager };
    queue.addCommandListener (&manager);

    RecordingListener listener;
    manager.addParamListener (&listener, gain, TdParamsManager::registerOnly);

    queue.sendCommand (std::make_unique<TdCommand> (cmd::undo));
    FakeSource curveNode (TdParamsManager::AutomatableParamListener::SourceKind::other);
    manager.setParamValue (&curveNode, gain, 7.0f);

    EXPECT_EQ (queue.getNumQueuedCommands(), 1) << "the undo waits for its turn";
    settle();

    EXPECT_EQ (manager.getParamValue (gain), -6.0f);
    EXPECT_EQ (listener.events, (std::vector<Event> { { Event::gestureStart, gain, 0 }, { Event::value, gain, -6.0f },
                                                      { Event::gestureEnd, gain, 0 } }));
}

//==============================================================================
// A paste to all snapshots in the history: its step carries the rows it overwrote, not only the values on show.
class PasteToAllHistory : public ProductModel
{
protected:
    /** Dual mono (no linking). EQ1 L frequency is 132 Hz in snapshot 1, 300 Hz in snapshot 2 and 400 Hz in
        snapshot 3, each set in a step of its own; then snapshot 1 is on show and copied. */
    void setUpRows()
    {
        manager.setParamValue (nullptr, 0, 2.0f);

        for (auto [snapshot, hz] : { std::pair { 1, 300.0f }, std::pair { 2, 400.0f } })
        {
            switchTo (snapshot);
            waitPastMergeWindow();
            edit (17, hz);
            ASSERT_EQ (manager.getParamValue (17), hz);
        }

        switchTo (0);
        send (cmd::copy);
    }

    void switchTo (int snapshot)
    {
        waitPastMergeWindow();
        edit (85, (float) snapshot);
        settle();
    }

    std::array<float, 4> firstRows (int id) const { return { row (0, id), row (1, id), row (2, id), row (3, id) }; }

    // The values on show, the table and every entry of the history up to the live one.
    struct State
    {
        DorvelPreset::ValueSet live {};
        DorvelPreset::SnapshotTable table {};
        std::vector<DorvelPreset::ValueSet> entries;
    };

    State state()
    {
        State s;
        auto& history = manager.getUndoManager();

        for (int id = 0; id < 86; ++id)
            s.live[(size_t) id] = manager.getParamValue (id);

        // as the manager reads the rows: an undone snapshot switch may store a default unsnapped (2000 Hz for 1998)
        s.table = manager.getPreset().snapshots;

        for (auto& row : s.table)
            for (int id = 0; id < 86; ++id)
                row[(size_t) id] = manager.getAutomatableParameter (id)->snapToLegalValue (row[(size_t) id]);

        for (int i = 0; i <= history.getCurrentIndex(); ++i)
            s.entries.push_back (history.getEntry (i));

        return s;
    }

    void expectState (const State& expected, const char* when)
    {
        const auto current = state();
        EXPECT_EQ (current.live, expected.live) << when;
        EXPECT_TRUE (current.table == expected.table)
            << when << ": rows 1-4 of EQ1 L " << ::testing::PrintToString (firstRows (17));
        EXPECT_TRUE (current.entries == expected.entries) << when << ": the history differs";
    }
};

// The faulty sequence: copied on snapshot 1, pasted to all on snapshot 2, undone.
TEST_F (PasteToAllHistory, UndoGivesBackEveryRowAndRedoPastesAgain)
{
    setUpRows();
    switchTo (1);
    const auto before = state();

    waitPastMergeWindow();
    send (cmd::pasteToAll);
    settle();
    ASSERT_EQ (firstRows (17), (std::array<float, 4> { 132.0f, 132.0f, 132.0f, 132.0f }));
    const auto pasted = state();
    EXPECT_EQ (pasted.entries.size(), before.entries.size() + 1);

    send (cmd::undo);
    settle();
    EXPECT_EQ (firstRows (17), (std::array<float, 4> { 132.0f, 300.0f, 400.0f, 132.0f }));
    expectState (before, "after the undo");
    EXPECT_TRUE (flag (manager, ParamData::canRedo));

    send (cmd::redo);
    settle();
    expectState (pasted, "after the redo");

    send (cmd::undo);
    settle();
    expectState (before, "after the second undo");

    // the steps before it are as they were: back to snapshot 1, then to snapshot 3 with its own value
    send (cmd::undo);
    settle();
    EXPECT_EQ (manager.getCurrentSnapshotNumber(), 0);
    EXPECT_EQ (manager.getParamValue (17), 132.0f);
    send (cmd::undo);
    settle();
    EXPECT_EQ (manager.getCurrentSnapshotNumber(), 2);
    EXPECT_EQ (manager.getParamValue (17), 400.0f);
    EXPECT_EQ (firstRows (17), (std::array<float, 4> { 132.0f, 300.0f, 400.0f, 132.0f }));
}

// A state loaded after the paste (the same values on show, other rows 2 and 3) is a step of its own that carries the
// rows it replaced: undo takes back the load, then the paste; redo gives back the pasted rows, then the loaded ones.
TEST_F (PasteToAllHistory, ALoadAfterItIsAStepOfItsOwn)
{
    setUpRows();
    switchTo (1);
    waitPastMergeWindow();
    send (cmd::pasteToAll);
    settle();
    const auto pasted = state();

    auto rows = manager.getPreset().snapshots;
    rows[2][17] = 300.0f;
    rows[3][17] = 400.0f;
    waitPastMergeWindow();
    const auto bytes = StateFixtures::toBytes (StateFixtures::tree ("SOLVANE_1_3_0", 32, [&] (int row, int id) {
        return juce::var (id == 85 ? 1.0 : (double) rows[(size_t) row][(size_t) id]);
    }));
    manager.setStateInformation (bytes.getData(), (int) bytes.getSize());
    settle();
    ASSERT_EQ (firstRows (17), (std::array<float, 4> { 132.0f, 132.0f, 300.0f, 400.0f }));
    const auto loaded = state();
    EXPECT_EQ (loaded.entries.size(), pasted.entries.size() + 1);

    send (cmd::undo);   // the load
    settle();
    expectState (pasted, "after undoing the load");

    send (cmd::undo);   // the paste
    settle();
    EXPECT_EQ (firstRows (17), (std::array<float, 4> { 132.0f, 300.0f, 400.0f, 132.0f }));

    send (cmd::redo);
    send (cmd::redo);
    settle();
    expectState (loaded, "after both redos");

    send (cmd::undo);
    settle();
    expectState (pasted, "after undoing the load again");
}

// A row that changes outside the history after the paste (the recall of a snapshot switch gives the row it brings
// the live channel mode) comes back with the redo: it gives back the rows its undo took away, not those of the paste.
TEST_F (PasteToAllHistory, RedoGivesBackTheRowsItsUndoFound)
{
    setUpRows();
    switchTo (1);
    waitPastMergeWindow();
    send (cmd::pasteToAll);
    settle();

    waitPastMergeWindow();
    edit (0, 1.0f);
    switchTo (2);
    send (cmd::undo);   // the switch
    send (cmd::undo);   // mid/side
    settle();
    ASSERT_EQ (manager.getParamValue (0), 2.0f);
    ASSERT_EQ (row (2, 0), 2.0f) << "the row left holds the mode it held before the switch's recall";
    const auto found = state();

    send (cmd::undo);   // the paste
    settle();
    EXPECT_EQ (firstRows (17), (std::array<float, 4> { 132.0f, 300.0f, 400.0f, 132.0f }));

    send (cmd::redo);
    settle();
    expectState (found, "after the redo");
}

// A new step after the paste's undo drops its redo with the rows it would paste.
TEST_F (PasteToAllHistory, ANewStepAfterItsUndoDropsTheRowsOfItsRedo)
{
    setUpRows();
    waitPastMergeWindow();
    send (cmd::pasteToAll);
    send (cmd::undo);

    waitPastMergeWindow();
    edit (19, 3.0f);
    EXPECT_FALSE (flag (manager, ParamData::canRedo));
    send (cmd::redo);
    EXPECT_EQ (firstRows (17), (std::array<float, 4> { 132.0f, 300.0f, 400.0f, 132.0f }));
    send (cmd::undo);
    send (cmd::undo);
    EXPECT_EQ (manager.getCurrentSnapshotNumber(), 2) << "the step before the paste";
}

TEST_F (PasteToAllHistory, APasteThatChangesNoRowIsNoStep)
{
    setUpRows();
    const auto before = state();
    waitPastMergeWindow();
    send (cmd::pasteToAll);
    const auto pasted = state();

    waitPastMergeWindow();
    send (cmd::pasteToAll);
    expectState (pasted, "after a second paste");
    EXPECT_FALSE (flag (manager, ParamData::canRedo));

    send (cmd::undo);   // the first paste
    settle();
    expectState (before, "after the undo");
}

// Each case is one step of a paste to all snapshots, with what the user or the host does just before or after it.
// Nothing after it leaves the step for empty, also where the values on show end where they began: undo takes it
// back to the state before it (with the steps that followed), redo forward again.
using ModelAction = std::function<void (SolvaneParamsManager&, juce::uint32& clockMs)>;

struct PasteToAllCase
{
    const char* name;
    int snapshot;              // on show at the paste
    ModelAction beforePaste;   // within the merge window of the paste, joining its step
    ModelAction afterPaste;
    int stepsFromBeforeThePaste = 1;
};

void PrintTo (const PasteToAllCase& c, std::ostream* os) { *os << c.name; }

class PasteToAllStep : public PasteToAllHistory,
                       public ::testing::WithParamInterface<PasteToAllCase>
{
protected:
    void undoAndRedo (const juce::Identifier& command)
    {
        for (int i = 0; i < GetParam().stepsFromBeforeThePaste; ++i)
            send (command);

        settle();
    }
};

TEST_P (PasteToAllStep, IsOneStepThatUndoAndRedoTakeBackAndForth)
{
    const auto& param = GetParam();
    setUpRows();
    if (param.snapshot != 0)
        switchTo (param.snapshot);

    waitPastMergeWindow();
    const auto before = state();

    if (param.beforePaste)
        param.beforePaste (manager, now);

    send (cmd::pasteToAll);
    settle();
    const auto pasted = state();
    EXPECT_EQ (pasted.entries.size(), before.entries.size() + 1);
    EXPECT_TRUE (std::equal (before.entries.begin(), before.entries.end(), pasted.entries.begin()))
        << "the steps before are as they were";
    EXPECT_FALSE (flag (manager, ParamData::canRedo));

    for (int snapshot = 0; snapshot < 32; ++snapshot)
        for (int id = 0; id < 85; ++id)
            ASSERT_EQ (row (snapshot, id), manager.getPreset().clipboard[(size_t) id]) << snapshot << " " << id;

    if (param.afterPaste)
        param.afterPaste (manager, now);

    settle();
    const auto after = state();

    undoAndRedo (cmd::undo);
    expectState (before, "after the undo");

    undoAndRedo (cmd::redo);
    expectState (after, "after the redo");

    undoAndRedo (cmd::undo);
    expectState (before, "after undo, redo, undo");
}

ModelAction editGain (float gain)
{
    return [gain] (SolvaneParamsManager& m, juce::uint32& now)
    {
        m.setParamValueInGesture (19, gain);
        now += 300;
    };
}

INSTANTIATE_TEST_SUITE_P (
    Places, PasteToAllStep,
    ::testing::Values (
        PasteToAllCase { "OnAnotherSnapshot", 1, {}, {} },
        PasteToAllCase { "OnTheCopiedSnapshot", 0, {}, {} },
        PasteToAllCase { "JustAfterAnEditOnAnotherSnapshot", 1, editGain (3.0f), {} },
        PasteToAllCase { "JustAfterAnEditThatThePasteTakesBack", 0, editGain (3.0f), {} },
        PasteToAllCase { "BeforeTheUserSwitchesSnapshot", 0, {}, [] (SolvaneParamsManager& m, juce::uint32& now)
        {
            now += DorvelUndoManager::mergeWindowMs + 1;
            m.setParamValueInGesture (85, 2.0f);
        }, 2 },
        PasteToAllCase { "BeforeTheHostSwitchesSnapshot", 0, {}, [] (SolvaneParamsManager& m, juce::uint32&)
        {
            FakeSource host (TdParamsManager::AutomatableParamListener::SourceKind::host);
            m.setParamValue (&host, 85, 2.0f);
        }, 2 },
        PasteToAllCase { "BeforeTheHostMovesAValueAndBack", 0, {}, [] (SolvaneParamsManager& m, juce::uint32&)
        {
            FakeSource host (TdParamsManager::AutomatableParamListener::SourceKind::host);
            m.setParamValue (&host, 19, 3.0f);
            m.setParamValue (&host, 19, 0.0f);
        } },
        PasteToAllCase { "BeforeAnEditTakesTheValueOnShowBack", 1, {}, [] (SolvaneParamsManager& m, juce::uint32& now)
        {
            now += 300;
            m.setParamValueInGesture (17, 300.0f);
        } }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (Clipboard, PasteGivesAnotherSnapshotEveryCopiedValue)
{
    manager.setParamValue (nullptr, 0, 2.0f);
    manager.setParamValue (nullptr, 19, 3.0f);
    manager.setParamValue (nullptr, 42, 20008.0f);
    send (cmd::copy);
    EXPECT_TRUE (flag (manager, ParamData::canPaste));

    manager.setParamValue (nullptr, 85, 5.0f);
    settle();
    EXPECT_EQ (manager.getParamValue (19), 0.0f);

    send (cmd::paste);
    EXPECT_EQ (manager.getParamValue (19), 3.0f);
    EXPECT_EQ (manager.getParamValue (42), 20008.0f);
    EXPECT_EQ (manager.getParamValue (85), 5.0f);

    for (int id = 0; id < 85; ++id)
        EXPECT_EQ (row (5, id), row (0, id)) << id;
}

TEST_F (Clipboard, PasteToAllFillsEverySnapshot)
{
    manager.setParamValue (nullptr, 27, -2.0f);
    send (cmd::copy);
    send (cmd::pasteToAll);

    for (int snapshot = 1; snapshot < 32; ++snapshot)
        for (int id = 0; id < 85; ++id)
            ASSERT_EQ (row (snapshot, id), row (0, id)) << snapshot << " " << id;
}

TEST_F (Clipboard, PastingInStereoDoesNotSwapTheChannels)
{
    FakeSource host (TdParamsManager::AutomatableParamListener::SourceKind::host);
    manager.setParamValue (&host, 19, 3.0f);
    manager.setParamValue (&host, 20, 5.0f);
    send (cmd::copy);

    manager.setParamValue (nullptr, 19, 0.0f);   // a reset
    manager.setParamValue (nullptr, 20, 0.0f);
    settle();

    send (cmd::paste);
    settle();
    EXPECT_EQ (manager.getParamValue (19), 3.0f);
    EXPECT_EQ (manager.getParamValue (20), 5.0f);
}

//==============================================================================
// Undo and redo into stereo mode. The mode buttons copy the channel on show onto the other when the mode returns to
// stereo, but a step of the history holds both channels already: stepping to it gives back exactly its values, and
// no write that stepping causes changes what the steps hold. "SELECTED CHANNEL" is no part of the history and stays
// whatever the user chose last.
namespace
{
constexpr int stereo = 0, midSide = 1, dualMono = 2;

/** The header's mode buttons after a pause: EQ MODE in a gesture, and stereo shows the left channel. */
void chooseMode (SolvaneParamsManager& m, juce::uint32& now, int mode)
{
    now += DorvelUndoManager::mergeWindowMs + 1;
    m.beginParamGesture (nullptr, ParamIds::eqMode);
    m.setParamValue (nullptr, ParamIds::eqMode, (float) mode);

    if (mode == stereo)
        m.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, 0);

    m.endParamGesture (nullptr, ParamIds::eqMode);
}

void selectChannel (SolvaneParamsManager& m, int channel)
{
    m.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, channel);
}

void editAfterAPause (SolvaneParamsManager& m, juce::uint32& now, int id, float value)
{
    now += DorvelUndoManager::mergeWindowMs + 1;
    m.setParamValueInGesture (id, value);
}

float shown (const SolvaneParamsManager& m, int id, float value)
{
    return m.getAutomatableParameter (id)->snapToLegalValue (value);
}

/** The left and right values of a control, as the model holds them. */
std::pair<float, float> channels (const SolvaneParamsManager& m, int leftId)
{
    return { m.getParamValue (leftId), m.getParamValue (leftId + 1) };
}

/** From the defaults in stereo mode, something leaves stereo and changes one channel, then the history is walked. */
struct StereoReturnCase
{
    const char* name;
    ModelAction userActions;
    std::vector<juce::Identifier> walk;
    std::function<void (const SolvaneParamsManager&)> expectAtTheEnd;
};

void PrintTo (const StereoReturnCase& c, std::ostream* os) { *os << c.name; }

class StereoReturn : public ProductModel,
                     public ::testing::WithParamInterface<StereoReturnCase>
{
protected:
    using ValueSet = DorvelUndoManager::ValueSet;

    /** Every entry of the history as the values on show would hold it. */
    std::vector<ValueSet> entries()
    {
        std::vector<ValueSet> result;
        auto& history = manager.getUndoManager();

        for (int i = 0; i < history.getNumEntries(); ++i)
        {
            auto values = history.getEntry (i);

            for (int id = 0; id < 86; ++id)
                values[(size_t) id] = shown (manager, id, values[(size_t) id]);

            result.push_back (values);
        }

        return result;
    }

    void TearDown() override
    {
        for (int id = 0; id < 86; ++id)
            manager.removeParamListener (&heard, id);
    }

    RecordingListener heard;
};
} // namespace

TEST_P (StereoReturn, UndoAndRedoGiveBackTheStepsAsTheyWereMade)
{
    const auto& param = GetParam();
    param.userActions (manager, now);
    settle();

    auto& history = manager.getUndoManager();
    const auto made = entries();

    for (int id = 0; id < 86; ++id)
        manager.addParamListener (&heard, id, TdParamsManager::registerOnly);

    for (size_t k = 0; k < param.walk.size(); ++k)
    {
        SCOPED_TRACE (::testing::Message() << "after " << param.walk[k].toString() << " " << k + 1);
        heard.events.clear();
        now += DorvelUndoManager::mergeWindowMs + 1;
        send (param.walk[k]);
        settle();

        const auto& entry = made[(size_t) history.getCurrentIndex()];

        for (int id = 0; id < 86; ++id)
            ASSERT_EQ (manager.getParamValue (id), entry[(size_t) id]) << "id " << id;

        for (const auto& e : heard.events)
            if (e.kind == Event::value)
            {
                ASSERT_EQ (e.v, entry[(size_t) e.id]) << "a passing value on id " << e.id;
            }

        ASSERT_TRUE (entries() == made) << "a step no longer holds what it made";
    }

    param.expectAtTheEnd (manager);
}

INSTANTIATE_TEST_SUITE_P (
    Sequences, StereoReturn,
    ::testing::Values (
        StereoReturnCase { "MidSideEditOnTheSideThenStereo", [] (SolvaneParamsManager& m, juce::uint32& now)
        {
            chooseMode (m, now, midSide);
            selectChannel (m, 1);
            editAfterAPause (m, now, ParamIds::eq1FrequencyR, 475.0f);
            chooseMode (m, now, stereo);   // the side is copied onto the mid
            ASSERT_EQ (channels (m, ParamIds::eq1FrequencyL), std::make_pair (475.0f, 475.0f));
        },
        { cmd::undo, cmd::undo, cmd::redo, cmd::redo, cmd::undo, cmd::redo },
        [] (const SolvaneParamsManager& m)
        {
            EXPECT_EQ (m.getParamValue (ParamIds::eqMode), (float) stereo);
            EXPECT_EQ (channels (m, ParamIds::eq1FrequencyL), std::make_pair (475.0f, 475.0f));
        } },
        StereoReturnCase { "DualMonoEditOnTheRightThenStereo", [] (SolvaneParamsManager& m, juce::uint32& now)
        {
            chooseMode (m, now, dualMono);
            selectChannel (m, 1);
            editAfterAPause (m, now, ParamIds::eq2GainR, 5.0f);
            chooseMode (m, now, stereo);
        },
        { cmd::undo, cmd::undo, cmd::redo, cmd::redo },
        [] (const SolvaneParamsManager& m)
        {
            EXPECT_EQ (m.getParamValue (ParamIds::eqMode), (float) stereo);
            EXPECT_EQ (channels (m, ParamIds::eq2GainL), std::make_pair (5.0f, 5.0f));
        } },
        // A paste carries the mode; the side stayed selected from before the two undos.
        StereoReturnCase { "PasteOfAMidSideEditIntoStereo", [] (SolvaneParamsManager& m, juce::uint32& now)
        {
            chooseMode (m, now, midSide);
            selectChannel (m, 1);
            editAfterAPause (m, now, ParamIds::eq3GainR, -4.0f);
            TdCommand copy (cmd::copy), undo (cmd::undo), paste (cmd::paste);
            m.commandListenerCallback (&copy);
            m.commandListenerCallback (&undo);
            m.commandListenerCallback (&undo);
            now += DorvelUndoManager::mergeWindowMs + 1;
            m.commandListenerCallback (&paste);
        },
        { cmd::undo, cmd::redo, cmd::undo },
        [] (const SolvaneParamsManager& m)
        {
            EXPECT_EQ (m.getParamValue (ParamIds::eqMode), (float) stereo);
            EXPECT_EQ (channels (m, ParamIds::eq3GainL), std::make_pair (0.0f, 0.0f));
        } },
        // A preset file in mid/side with the side selected, loaded in stereo.
        StereoReturnCase { "LoadOfAMidSideStateInStereo", [] (SolvaneParamsManager& m, juce::uint32& now)
        {
            const auto bytes = StateFixtures::toBytes (StateFixtures::tree ("SOLVANE_1_3_0", 32, [&] (int, int id)
            {
                switch (id)
                {
                    case ParamIds::eqMode: return juce::var (midSide);
                    case ParamIds::eq3GainR: return juce::var (-4.0);
                    case ParamIds::snapshot: return juce::var (0);
                    default: return juce::var ((double) m.getParamValue (id));
                }
            }, { { ParamData::selectedChannel, juce::var (1) } }));

            now += DorvelUndoManager::mergeWindowMs + 1;
            m.setStateInformation (bytes.getData(), (int) bytes.getSize(), DorvelUndoManager::LoadOrigin::user);
        },
        { cmd::undo, cmd::redo, cmd::undo },
        [] (const SolvaneParamsManager& m)
        {
            EXPECT_EQ (m.getParamValue (ParamIds::eqMode), (float) stereo);
            EXPECT_EQ (channels (m, ParamIds::eq3GainL), std::make_pair (0.0f, 0.0f));
        } }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// A stereo mirror, a linked engage or an auto-Q bandwidth is written a message-thread turn after the edit that
// caused it (or much later, on a busy message thread). Whenever it lands, it belongs to that edit's step: an undo or
// redo made before it lands first lets it land, and it never makes a step of its own. Each walk is made at once and
// again after the merge window has passed (the user's click comes late while the message thread is busy).
namespace
{
struct PendingFollowerCase
{
    const char* name;
    int mode;
    bool autoQ;                            // EQ2's auto-Q on both channels
    std::function<void (SolvaneParamsManager&)> userEdit;   // made just before the walk, its followers on their way
    std::vector<juce::Identifier> walk;    // sent before the message loop turns
    juce::uint32 stallMs = 0;              // how long the message loop stalls before the first command
    std::function<void (SolvaneParamsManager&)> before = [] (SolvaneParamsManager&) {};   // an earlier edit
};

void PrintTo (const PendingFollowerCase& c, std::ostream* os) { *os << c.name; }

class PendingFollower : public ProductModel,
                        public ::testing::WithParamInterface<std::tuple<PendingFollowerCase, juce::uint32>>
{
protected:
    /** The rules the model keeps once settled: stereo pairs equal in stereo, auto-Q bandwidths by their rule. */
    void expectModelRules (const char* when)
    {
        if (manager.getParamValue (ParamIds::eqMode) == (float) stereo)
        {
            for (size_t k = 0; k < manager.getLeftChannelParamIds().size(); ++k)
            {
                EXPECT_EQ (manager.getParamValue (manager.getLeftChannelParamIds()[k]),
                           manager.getParamValue (manager.getRightChannelParamIds()[k]))
                    << when << ": ids " << manager.getLeftChannelParamIds()[k] << " and " << manager.getRightChannelParamIds()[k];
            }
        }

        for (int channel = 0; channel < 2; ++channel)
            for (int band = 0; band < 4; ++band)
            {
                if (manager.getParamValue (ParamIds::eqAutoQ (band, channel)) >= 0.5f)
                {
                    EXPECT_EQ (manager.getParamValue (ParamIds::eqBandwidth (band, channel)),
                               AutoQSetter::bandwidthForGain (manager.getParamValue (ParamIds::eqGain (band, channel))))
                        << when << ": EQ" << band + 1 << (channel == 0 ? " L" : " R") << " bandwidth";
                }
            }
    }

    std::array<float, 86> values() const
    {
        std::array<float, 86> v {};

        for (int id = 0; id < 86; ++id)
            v[(size_t) id] = manager.getParamValue (id);

        return v;
    }
};
} // namespace

TEST_P (PendingFollower, LandsInTheStepOfTheEditItFollows)
{
    const auto& c = std::get<0> (GetParam());
    const auto clickedLateBy = std::get<1> (GetParam());
    chooseMode (manager, now, c.mode);

    if (c.autoQ)
    {
        manager.setParamValue (nullptr, ParamIds::eq2AutoQL, 1.0f);
        manager.setParamValue (nullptr, ParamIds::eq2AutoQR, 1.0f);
    }

    settle();
    waitPastMergeWindow();
    c.before (manager);
    settle();
    waitPastMergeWindow();
    const auto before = values();
    auto& history = manager.getUndoManager();
    const auto entriesBefore = history.getNumEntries();

    c.userEdit (manager);
    now += c.stallMs + clickedLateBy;

    // The whole edit, followers included, as a message loop that turned would have left it.
    const auto after = [&]
    {
        ParamsTestProcessor reference;
        auto& m = reference.getManager();
        juce::uint32 t = 100000;
        m.getUndoManager().setClock ([&t] { return t; });
        chooseMode (m, t, c.mode);

        if (c.autoQ)
        {
            m.setParamValue (nullptr, ParamIds::eq2AutoQL, 1.0f);
            m.setParamValue (nullptr, ParamIds::eq2AutoQR, 1.0f);
        }

        settle();
        c.before (m);
        settle();
        c.userEdit (m);
        settle();
        std::array<float, 86> v {};

        for (int id = 0; id < 86; ++id)
            v[(size_t) id] = m.getParamValue (id);

        return v;
    }();

    for (const auto& command : c.walk)
    {
        send (command);
        SCOPED_TRACE (command.toString().toStdString());
        EXPECT_TRUE (values() == (command == cmd::undo ? before : after)) << "before the loop turns";
        waitPastMergeWindow();
    }

    settle();
    const auto expected = c.walk.back() == cmd::undo ? before : after;

    for (int id = 0; id < 86; ++id)
        EXPECT_EQ (manager.getParamValue (id), expected[(size_t) id]) << "id " << id;

    expectModelRules ("settled");
    EXPECT_EQ (history.getNumEntries(), entriesBefore + 1) << "the edit and its followers are one step";

    // and the walk gives the step back whole, both ways
    send (cmd::redo);
    settle();
    EXPECT_TRUE (values() == after) << "redo";
    send (cmd::undo);
    settle();
    EXPECT_TRUE (values() == before) << "undo";
    expectModelRules ("after the last undo");
}

INSTANTIATE_TEST_SUITE_P (
    Walks, PendingFollower,
    ::testing::Combine (::testing::Values (
        PendingFollowerCase { "MirrorThenUndo", stereo, false, [] (auto& m) { m.setParamValueInGesture (ParamIds::eq4GainR, 0.7f); },
                              { cmd::undo }, 0 },
        PendingFollowerCase { "MirrorThenUndoAndRedo", stereo, false, [] (auto& m) { m.setParamValueInGesture (ParamIds::eq4GainR, 0.7f); },
                              { cmd::undo, cmd::redo }, 0 },
        PendingFollowerCase { "MirrorAfterAStallThenUndo", stereo, false, [] (auto& m) { m.setParamValueInGesture (ParamIds::eq4GainR, 0.7f); },
                              { cmd::undo }, 2000 },
        PendingFollowerCase { "AutoQSwitchedOnThenUndoAndRedo", dualMono, false,
                              [] (auto& m) { m.setParamValueInGesture (ParamIds::eq2AutoQL, 1.0f); }, { cmd::undo, cmd::redo }, 0,
                              [] (auto& m) { m.setParamValueInGesture (ParamIds::eq2GainL, 6.0f); } },
        PendingFollowerCase { "AutoQBandwidthThenUndo", dualMono, true, [] (auto& m) { m.setParamValueInGesture (ParamIds::eq2GainL, 6.0f); },
                              { cmd::undo }, 0 },
        PendingFollowerCase { "MirrorAndAutoQThenUndoAndRedo", stereo, true, [] (auto& m) { m.setParamValueInGesture (ParamIds::eq2GainL, 6.0f); },
                              { cmd::undo, cmd::redo }, 0 },
        PendingFollowerCase { "LinkedEngageThenUndo", stereo, false,
                              [] (auto& m) { m.setParamValueInGesture (ParamIds::engageL, 1.0f - m.getParamValue (ParamIds::engageL)); },
                              { cmd::undo }, 0 }),
                        ::testing::Values (0u, DorvelUndoManager::mergeWindowMs + 100)),
    [] (const auto& info)
    {
        return std::string (std::get<0> (info.param).name) + (std::get<1> (info.param) > 0 ? "ClickedLate" : "");
    });

// A copy made before the last edit's followers land holds the edit whole: pasted later, in stereo, it brings both
// channels alike and the auto-Q bandwidth by its rule.
TEST_F (UndoHistory, ACopyMadeBeforeTheFollowersLandHoldsTheWholeEdit)
{
    chooseMode (manager, now, stereo);
    manager.setParamValue (nullptr, ParamIds::eq2AutoQL, 1.0f);
    manager.setParamValue (nullptr, ParamIds::eq2AutoQR, 1.0f);
    settle();
    waitPastMergeWindow();

    manager.setParamValueInGesture (ParamIds::eq2GainL, 6.0f);
    send (cmd::copy);   // before the loop turns
    settle();
    waitPastMergeWindow();
    manager.setParamValueInGesture (ParamIds::eq2GainL, -2.0f);
    settle();
    waitPastMergeWindow();

    send (cmd::paste);
    settle();
    EXPECT_EQ (channels (manager, ParamIds::eq2GainL), std::make_pair (6.0f, 6.0f));
    EXPECT_EQ (channels (manager, ParamIds::eq2BandwidthL), std::make_pair (1.9f, 1.9f));
}

// STEREO chosen before the last edit's auto-Q bandwidth lands copies the edited channel whole: the bandwidth lands
// first, on the channel it follows, and both channels leave alike.
TEST_F (UndoHistory, StereoChosenBeforeTheFollowersLandCopiesTheEditWhole)
{
    chooseMode (manager, now, dualMono);
    manager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, 0);
    manager.setParamValue (nullptr, ParamIds::eq2AutoQL, 1.0f);
    settle();
    waitPastMergeWindow();

    manager.setParamValueInGesture (ParamIds::eq2GainL, 6.0f);
    manager.setParamValueInGesture (ParamIds::eqMode, (float) stereo);   // before the loop turns
    settle();

    EXPECT_EQ (channels (manager, ParamIds::eq2GainL), std::make_pair (6.0f, 6.0f));
    EXPECT_EQ (channels (manager, ParamIds::eq2BandwidthL), std::make_pair (1.9f, 1.9f));
    EXPECT_EQ (channels (manager, ParamIds::eq2AutoQL), std::make_pair (1.0f, 1.0f));
}

// Auto-Q switched on and off again at once (a double-click) sets the bandwidth by the rule on its way: the rule's
// bandwidth lands after the second click, and the edit is a step of its own, not a change of the step before it.
TEST_F (UndoHistory, AnEditUndoneBeforeItsFollowerLandsIsStillAStepOfItsOwn)
{
    chooseMode (manager, now, dualMono);
    manager.setParamValueInGesture (ParamIds::eq2GainL, 6.0f);
    settle();
    waitPastMergeWindow();
    manager.setParamValueInGesture (ParamIds::eq2FrequencyL, 1000.0f);
    settle();
    waitPastMergeWindow();

    auto& history = manager.getUndoManager();
    const auto entries = history.getNumEntries();
    const auto before = capture();

    manager.setParamValueInGesture (ParamIds::eq2AutoQL, 1.0f);
    now += 100;
    manager.setParamValueInGesture (ParamIds::eq2AutoQL, 0.0f);
    settle();

    EXPECT_EQ (manager.getParamValue (ParamIds::eq2BandwidthL), 1.9f);
    EXPECT_EQ (history.getNumEntries(), entries + 1);

    waitPastMergeWindow();
    send (cmd::undo);
    settle();
    const auto after = capture();
    for (int id = 0; id < 86; ++id)
        EXPECT_EQ (after.live[(size_t) id], before.live[(size_t) id]) << "undo gives back the bandwidth and only it: id " << id;
}

// The unit moves both channels of a pair in STEREO, each in a gesture of its own, and back: the linker's mirrored
// gestures find the other side held already and write nothing, not even their ends. The step that waited for them
// changed nothing and is given back once they have landed.
TEST_F (UndoHistory, AStepThatWaitedForMirroredGesturesOfTheUnitIsJudgedWhenTheyLand)
{
    struct Unit : TdParamsManager::AutomatableParamListener
    {
        SourceKind getSourceKind() const noexcept override { return SourceKind::hardware; }
    } unit;

    chooseMode (manager, now, stereo);
    settle();
    waitPastMergeWindow();
    auto& history = manager.getUndoManager();
    const auto entries = history.getNumEntries();

    manager.beginParamGesture (&unit, ParamIds::eq2BypassL);
    manager.beginParamGesture (&unit, ParamIds::eq2BypassR);
    settle();   // the mirrored begins land on gestures open already

    const auto bypass = manager.getParamValue (ParamIds::eq2BypassL);
    for (auto value : { 1.0f - bypass, bypass })
    {
        manager.setParamValue (&unit, ParamIds::eq2BypassL, value);
        manager.setParamValue (&unit, ParamIds::eq2BypassR, value);
    }

    manager.endParamGesture (&unit, ParamIds::eq2BypassL);
    manager.endParamGesture (&unit, ParamIds::eq2BypassR);
    settle();

    EXPECT_EQ (history.getNumEntries(), entries);
    EXPECT_EQ (flag (manager, ParamData::canUndo), history.canUndo());
}

// A follower that lands long after its edit, when the user has begun the next one, still belongs to its own edit:
// the next step begins only once it has landed.
TEST_F (UndoHistory, AMirrorStillOnItsWayWhenTheNextEditBeginsStaysInItsEditsStep)
{
    chooseMode (manager, now, stereo);
    settle();
    waitPastMergeWindow();
    manager.setParamValueInGesture (ParamIds::eq4GainR, 0.7f);
    now += 2000;   // the loop stalled: the mirror has not landed
    manager.setParamValueInGesture (ParamIds::eq1GainL, 3.0f);
    settle();
    ASSERT_EQ (channels (manager, ParamIds::eq4GainL), std::make_pair (0.7f, 0.7f));
    ASSERT_EQ (channels (manager, ParamIds::eq1GainL), std::make_pair (3.0f, 3.0f));

    waitPastMergeWindow();
    send (cmd::undo);
    settle();
    EXPECT_EQ (channels (manager, ParamIds::eq1GainL), std::make_pair (0.0f, 0.0f));
    EXPECT_EQ (channels (manager, ParamIds::eq4GainL), std::make_pair (0.7f, 0.7f));
    send (cmd::undo);
    settle();
    EXPECT_EQ (channels (manager, ParamIds::eq4GainL), std::make_pair (0.0f, 0.0f));
}

// A snapshot switch made before the last edit's mirror lands: the mirror belongs to the row being left.
TEST_F (UndoHistory, AMirrorStillOnItsWayAtASnapshotSwitchStaysInTheRowBeingLeft)
{
    chooseMode (manager, now, stereo);
    settle();
    waitPastMergeWindow();
    manager.setParamValueInGesture (ParamIds::eq4GainR, 0.7f);
    manager.setParamValueInGesture (ParamIds::snapshot, 4.0f);
    settle();

    EXPECT_EQ (row (0, ParamIds::eq4GainL), 0.7f);
    EXPECT_EQ (row (0, ParamIds::eq4GainR), 0.7f);
    EXPECT_EQ (row (4, ParamIds::eq4GainL), 0.0f);
    EXPECT_EQ (channels (manager, ParamIds::eq4GainL), std::make_pair (0.0f, 0.0f));
}

//==============================================================================
// A load is an undo step of its own: no edit merges into it, before, during or after.
TEST_F (UndoHistory, ALoadAndAnEditBesideItAreStepsOfTheirOwn)
{
    const auto stateWith = [] (float eq2Gain)
    {
        return StateFixtures::toBytes (StateFixtures::tree ("SOLVANE_1_3_0", 32, [eq2Gain] (int, int id)
        {
            if (id == ParamIds::eq2GainL || id == ParamIds::eq2GainR)
                return juce::var ((double) eq2Gain);

            return juce::var (id == ParamIds::snapshot ? 0.0 : (double) getDefaultParamValue (id));
        }, {}));
    };

    const auto state = stateWith (5.0f);

    auto& history = manager.getUndoManager();
    // as a preset file the user chooses: a step, also in an instance whose history holds none yet
    const auto load = [&]
    {
        manager.setStateInformation (state.getData(), (int) state.getSize(), DorvelUndoManager::LoadOrigin::user);
        settle();
    };

    struct Sequence
    {
        const char* name;
        std::function<void()> actions;
        int steps;
        float eq3Gain;   // at the end: the load writes the state's 0 over an edit made before it
    };

    const Sequence sequences[] = {
        { "edit 300 ms after the load", [&] { load(); now += 300; manager.setParamValueInGesture (ParamIds::eq3GainL, 2.5f); }, 2, 2.5f },
        { "edit 300 ms before the load", [&] { manager.setParamValueInGesture (ParamIds::eq3GainL, 2.5f); now += 300; load(); }, 2, 0.0f },
        { "drag held across the load", [&]
          {
              manager.beginParamGesture (nullptr, ParamIds::eq3GainL);
              manager.setParamValue (nullptr, ParamIds::eq3GainL, 1.0f);
              now += 100;
              load();
              now += 100;
              manager.setParamValue (nullptr, ParamIds::eq3GainL, 2.5f);
              manager.endParamGesture (nullptr, ParamIds::eq3GainL);
          }, 3, 2.5f },
    };

    for (const auto& sequence : sequences)
    {
        SCOPED_TRACE (sequence.name);
        waitPastMergeWindow();
        const auto entries = history.getNumEntries();
        sequence.actions();
        settle();
        EXPECT_EQ (history.getNumEntries(), entries + sequence.steps);
        EXPECT_EQ (manager.getParamValue (ParamIds::eq2GainL), 5.0f);
        EXPECT_EQ (manager.getParamValue (ParamIds::eq3GainL), sequence.eq3Gain);

        // each undo changes something, and the load's undo keeps the edit made before it
        for (int k = 0; k < sequence.steps; ++k)
        {
            const auto before = capture();
            waitPastMergeWindow();
            send (cmd::undo);
            settle();
            EXPECT_FALSE (capture() == before) << "undo " << k + 1 << " changed nothing";
        }

        EXPECT_EQ (manager.getParamValue (ParamIds::eq2GainL), 0.0f);
        EXPECT_EQ (manager.getParamValue (ParamIds::eq3GainL), 0.0f);

        for (int k = 0; k < sequence.steps; ++k)
            send (cmd::redo);

        settle();
        EXPECT_EQ (manager.getParamValue (ParamIds::eq2GainL), 5.0f);
        EXPECT_EQ (manager.getParamValue (ParamIds::eq3GainL), sequence.eq3Gain);

        // back to the defaults for the next sequence, as a step of its own
        waitPastMergeWindow();
        manager.setParamValueInGesture (ParamIds::eq3GainL, 0.0f);
        const auto defaults = stateWith (0.0f);
        waitPastMergeWindow();
        manager.setStateInformation (defaults.getData(), (int) defaults.getSize(), DorvelUndoManager::LoadOrigin::user);
        settle();
    }
}

//==============================================================================
// A snapshot's recall lands a message-thread turn after its switch, or much later while the thread is busy (a host
// drawing, a large session opening). Whenever it lands, it belongs to the switch's step: it never begins a step,
// and an undo, redo, copy, paste, load or STEREO click made before it has landed lets it land first.
// DUAL; snapshot 0 holds EQ1 L +5 dB, snapshot 1 its own 0 dB; the switch to 1 is followed by a 600 ms stall.
namespace
{
enum class SnapshotSwitch
{
    bar,             // the snapshot bar or its arrows: a gesture on SNAPSHOT
    hostParameter    // the host's automation of SNAPSHOT, through its host parameter
};

struct LateRecallCase
{
    const char* name;
    std::function<void (SolvaneParamsManager&)> sameTurn;   // made before the stalled loop turns
    int steps;   // the steps it makes: -1 for an undo
};

void PrintTo (const LateRecallCase& c, std::ostream* os) { *os << c.name; }

juce::MemoryBlock dualStateOnSnapshotOne()
{
    return StateFixtures::toBytes (StateFixtures::tree ("SOLVANE_1_3_0", 32, [] (int, int id)
    {
        if (id == ParamIds::snapshot) return juce::var (1.0);
        if (id == ParamIds::eqMode) return juce::var (2.0);
        if (id == ParamIds::eq3GainL) return juce::var (2.0);
        return juce::var ((double) getDefaultParamValue (id));
    }, {}));
}

class LateRecall : public ProductModel,
                   public ::testing::WithParamInterface<std::tuple<SnapshotSwitch, LateRecallCase>>
{
protected:
    void SetUp() override
    {
        chooseMode (manager, now, dualMono);
        settle();

        // every snapshot in DUAL: a recall keeps the mode on show, and would store it in a row that held another
        for (auto& r : manager.getPreset().snapshots)
            r[ParamIds::eqMode] = (float) dualMono;

        // the clipboard a paste brings: snapshot 0 as it was before its +5 dB, with EQ3 L at 2 dB
        send (cmd::copy);
        manager.getPreset().clipboard[ParamIds::eq3GainL] = 2.0f;

        editAfterAPause (manager, now, ParamIds::eq1GainL, 5.0f);
        settle();
        waitPastMergeWindow();
    }

    void switchToSnapshotOne (SnapshotSwitch how)
    {
        if (how == SnapshotSwitch::bar)
            manager.setParamValueInGesture (ParamIds::snapshot, 1.0f);
        else
            manager.getHostParameter (ParamIds::snapshot)->setValue (1.0f / 31.0f);

        ASSERT_EQ (manager.getCurrentSnapshotNumber(), 1);
    }

    /** Every row but the one on show, as the table held it. */
    void expectRowsNotOnShow (const DorvelPreset::SnapshotTable& expected, const char* when)
    {
        const auto& table = manager.getPreset().snapshots;

        for (int k = 0; k < 32; ++k)
        {
            if (k == manager.getCurrentSnapshotNumber())
                continue;

            for (int id = 0; id < ParamIds::snapshot; ++id)
                EXPECT_EQ (table[(size_t) k][(size_t) id], expected[(size_t) k][(size_t) id])
                    << when << ": row " << k << ", id " << id;
        }
    }
};
} // namespace

TEST_P (LateRecall, BelongsToItsSwitchsStep)
{
    const auto how = std::get<0> (GetParam());
    const auto& c = std::get<1> (GetParam());
    auto& history = manager.getUndoManager();
    const auto index = history.getCurrentIndex();

    // the table before each step, oldest first
    std::vector<DorvelPreset::SnapshotTable> tables { manager.getPreset().snapshots };
    switchToSnapshotOne (how);
    tables.push_back (manager.getPreset().snapshots);

    now += 600;
    c.sameTurn (manager);
    settle();

    EXPECT_EQ (history.getCurrentIndex(), index + 1 + c.steps) << "the recall made no step of its own";
    EXPECT_EQ (manager.getParamValue (ParamIds::eq1GainL), c.steps < 0 ? 5.0f : 0.0f);
    EXPECT_EQ (manager.getPreset().clipboard[ParamIds::eq1GainL], 0.0f) << "a copy takes the recalled row";

    for (int k = 1 + c.steps; k > 0; --k)
    {
        waitPastMergeWindow();
        send (cmd::undo);
        settle();
        expectRowsNotOnShow (tables[(size_t) k - 1], ("undo to the step before " + std::to_string (k)).c_str());

        if (k == 2)
        {
            EXPECT_EQ (manager.getCurrentSnapshotNumber(), 1) << "after the first undo";
            EXPECT_EQ (manager.getParamValue (ParamIds::eq1GainL), 0.0f) << "snapshot 1 shows its own value";
            EXPECT_EQ (manager.getParamValue (ParamIds::eqMode), (float) dualMono);
        }
    }

    EXPECT_EQ (manager.getCurrentSnapshotNumber(), 0);
    EXPECT_EQ (manager.getParamValue (ParamIds::eq1GainL), 5.0f);
    EXPECT_EQ (manager.getParamValue (ParamIds::eqMode), (float) dualMono);
    EXPECT_EQ (row (0, ParamIds::eq1GainL), 5.0f);
    EXPECT_EQ (row (1, ParamIds::eq1GainL), 0.0f) << "snapshot 1 keeps its own value";
    EXPECT_EQ (history.getCurrentIndex(), index);

    // redo brings snapshot 1 back with its own value, and snapshot 0 keeps its +5 dB
    waitPastMergeWindow();
    send (cmd::redo);
    settle();
    EXPECT_EQ (manager.getCurrentSnapshotNumber(), 1);
    EXPECT_EQ (manager.getParamValue (ParamIds::eq1GainL), 0.0f);
    EXPECT_EQ (row (0, ParamIds::eq1GainL), 5.0f);
    EXPECT_EQ (row (1, ParamIds::eq1GainL), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (
    Stalls, LateRecall,
    ::testing::Combine (::testing::Values (SnapshotSwitch::bar, SnapshotSwitch::hostParameter),
                        ::testing::Values (
                            LateRecallCase { "LandsAlone", [] (SolvaneParamsManager&) {}, 0 },
                            LateRecallCase { "AfterStereoIsClicked", [] (SolvaneParamsManager& m)
                                             { m.setParamValueInGesture (ParamIds::eqMode, (float) stereo); }, 1 },
                            LateRecallCase { "AfterUndo", [] (SolvaneParamsManager& m) { m.undo(); }, -1 },
                            LateRecallCase { "AfterRedo", [] (SolvaneParamsManager& m) { m.redo(); }, 0 },
                            LateRecallCase { "AfterCopy", [] (SolvaneParamsManager& m) { m.copy(); }, 0 },
                            LateRecallCase { "AfterPaste", [] (SolvaneParamsManager& m) { m.paste(); }, 1 },
                            LateRecallCase { "AfterALoad", [] (SolvaneParamsManager& m)
                                             {
                                                 const auto state = dualStateOnSnapshotOne();
                                                 m.setStateInformation (state.getData(), (int) state.getSize(),
                                                                        DorvelUndoManager::LoadOrigin::user);
                                             }, 1 })),
    [] (const auto& info)
    {
        return std::string (std::get<0> (info.param) == SnapshotSwitch::bar ? "Bar" : "HostParameter")
               + std::get<1> (info.param).name;
    });

//==============================================================================
// A snapshot's recall keeps the live channel mode and snaps the frequency defaults that its row holds off the steps of
// their tables (EQ3 2000 Hz, EQ4 7000 Hz), so the row it brings changes as it lands. That change is its switch's:
// undoing the switch gives the row back as it was, whether the recall landed before the undo or with it.
class RecallIntoARowItChanges : public ProductModel,
                                public ::testing::WithParamInterface<bool>
{
};

TEST_P (RecallIntoARowItChanges, IsUndoneWithItsSwitch)
{
    const auto landsBeforeTheUndo = GetParam();

    chooseMode (manager, now, midSide);   // snapshot 1 still holds stereo
    settle();
    waitPastMergeWindow();
    edit (ParamIds::eq4FrequencyL, 960.0f);
    edit (ParamIds::eq3FrequencyL, 960.0f);
    settle();

    const auto tableBefore = manager.getPreset().snapshots;
    ASSERT_EQ (row (1, ParamIds::eq4FrequencyL), 7000.0f);
    ASSERT_EQ (row (1, ParamIds::eqMode), (float) stereo);

    waitPastMergeWindow();
    manager.setParamValueInGesture (ParamIds::snapshot, 1.0f);

    if (landsBeforeTheUndo)
        settle();
    else
        now += 600;   // the loop stalls: the undo finds the recall still on its way

    auto expectRowsNotOnShowAsBefore = [&] (const char* when)
    {
        ASSERT_EQ (manager.getCurrentSnapshotNumber(), 0) << when;

        for (int k = 1; k < 32; ++k)
            for (int id = 0; id < ParamIds::snapshot; ++id)
                EXPECT_EQ (row (k, id), tableBefore[(size_t) k][(size_t) id]) << when << ": row " << k << ", id " << id;
    };

    waitPastMergeWindow();
    send (cmd::undo);
    settle();
    expectRowsNotOnShowAsBefore ("after the undo");
    EXPECT_EQ (manager.getParamValue (ParamIds::eq4FrequencyL), 960.0f);
    EXPECT_EQ (manager.getParamValue (ParamIds::eqMode), (float) midSide);

    // redo brings snapshot 1 as its recall left it, and a second undo gives its row back again
    waitPastMergeWindow();
    send (cmd::redo);
    settle();
    EXPECT_EQ (manager.getCurrentSnapshotNumber(), 1);
    EXPECT_EQ (manager.getParamValue (ParamIds::eq4FrequencyL), 7026.0f);
    EXPECT_EQ (manager.getParamValue (ParamIds::eqMode), (float) midSide);

    waitPastMergeWindow();
    send (cmd::undo);
    settle();
    expectRowsNotOnShowAsBefore ("after the second undo");
}

INSTANTIATE_TEST_SUITE_P (LateOrNot, RecallIntoARowItChanges, ::testing::Bool(),
                          [] (const auto& info) { return info.param ? "LandsBeforeTheUndo" : "LandsWithTheUndo"; });

// A default between two steps of its range (EQ3 at 2000 Hz) stays as given in a fresh table and in a saved state,
// and is stored snapped (1998 Hz) where a write lands. Rows that differ only so recall the same values: a load or
// a paste to all snapshots that changes nothing else is no step, and the step before it stays the one undo takes.
class RowsAlikeButStoredOtherwise : public ProductModel,
                                    public ::testing::WithParamInterface<bool>
{
};

TEST_P (RowsAlikeButStoredOtherwise, IsNoStep)
{
    const auto id = ParamIds::eq3FrequencyL;
    auto& history = manager.getUndoManager();
    waitPastMergeWindow();
    edit (id, 5020.0f);
    waitPastMergeWindow();
    edit (id, 2000.0f);
    settle();
    ASSERT_EQ (row (0, id), 1998.0f);
    ASSERT_EQ (row (1, id), 2000.0f);
    ASSERT_EQ (history.getNumEntries(), 3);

    if (GetParam())
    {
        // every row of defaults, as a fresh instance saves them
        const auto state = StateFixtures::toBytes (StateFixtures::tree ("SOLVANE_1_3_0", 32, [] (int, int param)
        {
            return juce::var (param == ParamIds::snapshot ? 0.0 : (double) getDefaultParamValue (param));
        }, {}));
        waitPastMergeWindow();
        manager.setStateInformation (state.getData(), (int) state.getSize(), DorvelUndoManager::LoadOrigin::user);
        settle();
        EXPECT_EQ (row (0, id), 2000.0f) << "the rows are the state's own";
    }
    else
    {
        waitPastMergeWindow();
        send (cmd::copy);
        send (cmd::pasteToAll);
        settle();
        EXPECT_EQ (row (1, id), 1998.0f) << "the paste's rows stand";
    }

    EXPECT_EQ (manager.getParamValue (id), 1998.0f);
    EXPECT_EQ (history.getNumEntries(), 3) << "a step that changes nothing";
    EXPECT_EQ (history.getCurrentIndex(), 2);
    EXPECT_FALSE (flag (manager, ParamData::canRedo));

    send (cmd::undo);
    settle();
    EXPECT_EQ (manager.getParamValue (id), 5020.0f) << "undo takes back the edit before";
}

INSTANTIATE_TEST_SUITE_P (LoadOrPaste, RowsAlikeButStoredOtherwise, ::testing::Bool(),
                          [] (const auto& info) { return info.param ? "Load" : "PasteToAllSnapshots"; });
