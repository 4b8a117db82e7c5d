#include "params/CommandIds.h"
#include "params/NonAutomatableParams.h"
#include "params/ParamRanges.h"
#include "params/TdDawParameter.h"
#include "processor/PresetFile.h"
#include "processor/SolvanePluginInstance.h"
#include "support/MessageFixture.h"
#include "support/UniqueTempFolder.h"

#include <array>
#include <atomic>
#include <initializer_list>
#include <ostream>
#include <string>
#include <thread>

namespace
{
class PluginState : public solvanor::test::MessageFixture
{
protected:
    PluginState()
    {
        auto& manager = *processor.solvaneParamsManager;
        manager.setParamValueInGesture (85, 3.0f);
        pumpPending();
        manager.setParamValueInGesture (27, 4.0f);
        manager.setNonAutomatableParamValue (nullptr, 37, 8);
        pumpPending(); // the stereo linker's deferred copy to the right channel
    }

    bool restored (SolvanePluginInstance& p)
    {
        const auto& manager = *p.solvaneParamsManager;
        return manager.getCurrentSnapshotNumber() == 3 && manager.getParamValue (27) == 4.0f
               && manager.getNonAutomatableParamValue (37) == juce::var (8)
               && manager.getPreset().snapshots == processor.solvaneParamsManager->getPreset().snapshots;
    }

    SolvanePluginInstance processor;
    SolvanePluginInstance other;
};
} // namespace

TEST_F (PluginState, ProgramStateIsTheWholeStateBothWays)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    juce::MemoryBlock programState (16, true);
    processor.getCurrentProgramStateInformation (programState);
    EXPECT_EQ (programState, state);

    other.setCurrentProgramStateInformation (state.getData(), (int) state.getSize());
    EXPECT_TRUE (pumpUntil ([&] { return restored (other); }));
}

// Linux hosts save and restore on threads of their own while JUCE's message thread runs: the
// calls wait for the message thread instead of touching the model beside it.
TEST_F (PluginState, HostThreadSavesAndRestoresThroughTheMessageThread)
{
    std::atomic<bool> done { false };

    std::thread host ([&]
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        other.setStateInformation (state.getData(), (int) state.getSize());
        done = true;
    });

    const auto finished = pumpUntil ([&] { return done.load(); }, 10000);
    host.join();
    ASSERT_TRUE (finished);
    EXPECT_TRUE (pumpUntil ([&] { return restored (other); }));
}

//==============================================================================
namespace
{
// Loads into fresh and differently configured instances, with host writes through the host
// parameters as a host makes them.
class StateRoundTrip : public solvanor::test::MessageFixture
{
protected:
    static TdDawParameter& hostParameter (SolvanePluginInstance& p, int id)
    {
        return *dynamic_cast<TdDawParameter*> (p.getParameters()[id]);
    }

    // Everything the model has posted to itself has run, and every host position shows the model's value.
    void settle (SolvanePluginInstance& p)
    {
        auto& m = *p.solvaneParamsManager;
        EXPECT_TRUE (pumpUntil ([&]
        {
            if (m.isRecallPending())
                return false;

            for (int id = 0; id < 86; ++id)
                if (hostParameter (p, id).getSnappedRealValue (hostParameter (p, id).getValue()) != m.getParamValue (id))
                    return false;

            return true;
        }));

        for (int i = 0; i < 4; ++i)
            pumpPending();
    }

    static juce::MemoryBlock save (SolvanePluginInstance& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    void expectSameState (SolvanePluginInstance& loaded, SolvanePluginInstance& saved)
    {
        const auto& a = *loaded.solvaneParamsManager;
        const auto& b = *saved.solvaneParamsManager;
        for (size_t row = 0; row < 32; ++row)
            for (size_t id = 0; id < 86; ++id)
                if (a.getPreset().snapshots[row][id] != b.getPreset().snapshots[row][id])
                {
                    ADD_FAILURE() << "row " << row << " id " << id << ": " << a.getPreset().snapshots[row][id]
                                  << " != " << b.getPreset().snapshots[row][id];
                    row = 32;
                    break;
                }

        EXPECT_EQ (a.getCurrentSnapshotNumber(), b.getCurrentSnapshotNumber());

        for (int id = 0; id < 86; ++id)
            EXPECT_EQ (a.getParamValue (id), b.getParamValue (id)) << "id " << id;

        for (int id = 0; id < 51; ++id)
        {
            if (! NonAutomatableParams::isRestoredWithState (id))
                continue;

            EXPECT_TRUE (a.getNonAutomatableParamValue (id).equalsWithSameType (b.getNonAutomatableParamValue (id)))
                    << "setting " << id << ": " << a.getNonAutomatableParamValue (id).toString()
                    << " != " << b.getNonAutomatableParamValue (id).toString();
        }

        EXPECT_EQ (save (loaded), save (saved));
    }

    // A random legal value of an id.
    static float randomValue (int id, juce::Random& rng)
    {
        const auto range = ParamRanges::getRangeForParam (id);
        return (float) ParamRanges::snapToLegalValue (range, range.start + rng.nextDouble() * (range.end - range.start));
    }

    // What a user and a host may do: modes, linked engage, the selected channel, editor edits
    // (mirrored while linked), host writes (never mirrored), snapshot switches and settings.
    void randomise (SolvanePluginInstance& p, juce::Random& rng, int numSteps)
    {
        auto& m = *p.solvaneParamsManager;

        for (int step = 0; step < numSteps; ++step)
        {
            switch (rng.nextInt (8))
            {
                case 0: m.setParamValueInGesture (0, (float) rng.nextInt (3)); break;
                case 1: m.setNonAutomatableParamValue (nullptr, ParamData::linkedEngage, rng.nextBool()); break;
                case 2: m.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, rng.nextInt (2)); break;
                case 3: m.setParamValueInGesture (85, (float) rng.nextInt (32)); break;
                case 4: m.setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, 0.5 + rng.nextInt (7) * 0.25); break;
                case 5:
                {
                    const auto id = rng.nextInt (85);
                    auto& parameter = hostParameter (p, id);
                    parameter.setValue ((float) parameter.getRange().convertTo0to1 (randomValue (id, rng)));
                    break;
                }
                default:
                {
                    const auto id = 1 + rng.nextInt (84);
                    m.setParamValueInGesture (id, randomValue (id, rng));
                    break;
                }
            }

            settle (p);
        }
    }
};
} // namespace

// Dual mono with linked engage, and an ENGAGE switch the host turned off alone: the state loads
// with the switches as they were, although linked engage is switched on by the load.
TEST_F (StateRoundTrip, LinkedEngageLoadsWithTheSwitchesAsSaved)
{
    SolvanePluginInstance source, fresh;
    auto& m = *source.solvaneParamsManager;
    m.setParamValueInGesture (0, 2.0f);
    m.setNonAutomatableParamValue (nullptr, ParamData::linkedEngage, true);
    hostParameter (source, 2).setValue (0.0f);
    settle (source);
    ASSERT_EQ (m.getParamValue (1), 1.0f);
    ASSERT_EQ (m.getParamValue (2), 0.0f);

    const auto state = save (source);
    fresh.setStateInformation (state.getData(), (int) state.getSize());
    settle (fresh);
    EXPECT_EQ (fresh.solvaneParamsManager->getParamValue (1), 1.0f);
    EXPECT_EQ (fresh.solvaneParamsManager->getParamValue (2), 0.0f);
    expectSameState (fresh, source);

    // And again into the instance itself, after it changed.
    m.setNonAutomatableParamValue (nullptr, ParamData::linkedEngage, false);
    m.setParamValueInGesture (0, 0.0f);
    settle (source);
    source.setStateInformation (state.getData(), (int) state.getSize());
    settle (source);
    EXPECT_EQ (m.getParamValue (2), 0.0f);
    EXPECT_EQ (save (source), state);
}

TEST_F (StateRoundTrip, ARandomReachableStateLoadsExactlyIntoFreshAndOtherInstances)
{
    for (int seed = 1; seed <= 12; ++seed)
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        juce::Random rng (seed);
        SolvanePluginInstance source, fresh, other;
        randomise (source, rng, 40);
        randomise (other, rng, 20);

        const auto state = save (source);

        for (auto* target : { &fresh, &other })
        {
            target->setStateInformation (state.getData(), (int) state.getSize());
            settle (*target);
            expectSameState (*target, source);
        }

        if (HasFailure())
            break;
    }
}

//==============================================================================
namespace
{
enum class LoadPath
{
    presetFile,   // the file dialog's callback, as the main menu's "Load preset from file..." ends
    hostRestore
};

// A state loaded over the user's snapshots, through a preset file or the host's restore.
class LoadInHistory : public solvanor::test::MessageFixture
{
protected:
    LoadInHistory()
    {
        history().setClock ([this] { return now; });

        // EQ1 gain 3 on show in snapshot 1, EQ2 gain -6 in snapshot 2, EQ3 gain 4 in snapshot 5
        fill (user, { { 0, 19, 3.0f }, { 1, 27, -6.0f }, { 4, 35, 4.0f } });
    }

    void TearDown() override { folder.deleteRecursively(); }

    struct Cell
    {
        int snapshot, id;
        float value;
    };

    // Each cell written as an edit on its snapshot (stereo: the right channel follows), then the instance left on
    // the snapshot to show.
    void fill (SolvanePluginInstance& p, std::initializer_list<Cell> cells, int shown = 0)
    {
        auto& m = *p.solvaneParamsManager;

        for (const auto& c : cells)
        {
            waitPastMergeWindow();
            m.setParamValueInGesture (85, (float) c.snapshot);
            settle (p);
            waitPastMergeWindow();
            m.setParamValueInGesture (c.id, c.value);
            settle (p);
        }

        waitPastMergeWindow();
        m.setParamValueInGesture (85, (float) shown);
        settle (p);
    }

    void settle (SolvanePluginInstance& p)
    {
        EXPECT_TRUE (pumpUntil ([&] { return ! p.solvaneParamsManager->isRecallPending(); }));

        for (int i = 0; i < 4; ++i)
            pumpPending();
    }

    void waitPastMergeWindow() { now += DorvelUndoManager::mergeWindowMs + 1; }

    DorvelUndoManager& history() { return user.solvaneParamsManager->getUndoManager(); }

    void load (LoadPath path, const juce::MemoryBlock& state)
    {
        if (path == LoadPath::hostRestore)
        {
            user.setStateInformation (state.getData(), (int) state.getSize());
        }
        else
        {
            ASSERT_TRUE (folder.createDirectory());
            const auto file = folder.getChildFile ("loaded.tdrp");
            ASSERT_TRUE (PresetFile::save (file, state));
            user.presetCommands.loadChosen (file);
        }

        settle (user);
    }

    void send (const juce::Identifier& command)
    {
        TdCommand c (command);
        EXPECT_TRUE (user.solvaneParamsManager->commandListenerCallback (&c)) << command.toString();
        settle (user);
    }

    // The values on show, the snapshot on show and every row.
    struct Model
    {
        std::array<float, 86> values {};
        int snapshot = -1;
        DorvelPreset::SnapshotTable table {};

        bool operator== (const Model& o) const { return values == o.values && snapshot == o.snapshot && table == o.table; }
    };

    Model model()
    {
        const auto& m = *user.solvaneParamsManager;
        Model s;

        for (int id = 0; id < 86; ++id)
            s.values[(size_t) id] = m.getParamValue (id);

        s.snapshot = m.getCurrentSnapshotNumber();
        s.table = m.getPreset().snapshots;
        return s;
    }

    void expectModel (const Model& expected, const char* when)
    {
        const auto actual = model();
        EXPECT_EQ (actual.values, expected.values) << when;
        EXPECT_EQ (actual.snapshot, expected.snapshot) << when;

        for (size_t row = 0; row < 32; ++row)
            for (size_t id = 0; id < 86; ++id)
                if (actual.table[row][id] != expected.table[row][id])
                {
                    ADD_FAILURE() << when << ": snapshot " << row + 1 << " id " << id << " holds " << actual.table[row][id]
                                  << ", not " << expected.table[row][id];
                    return;
                }
    }

    float row (int snapshot, int id) const
    {
        return user.solvaneParamsManager->getPreset().snapshots[(size_t) snapshot][(size_t) id];
    }

    juce::uint32 now = 100000;
    SolvanePluginInstance user;
    juce::File folder = uniqueTempFolder ("presets");
};

struct LoadCase
{
    const char* name;
    LoadPath path;
    int shown;            // the snapshot the loaded state has on show
    float gainOnShow;     // EQ1 gain in the loaded state's snapshot 1 (the user's is 3)
    bool editJustBefore;  // an edit of the user's 300 ms before the load, which keeps its own step
};

void PrintTo (const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadStep : public LoadInHistory,
                 public ::testing::WithParamInterface<LoadCase>
{
};
} // namespace

// Snapshot 2 holds the user's EQ2 gain -6, the loaded state's holds 5: undo gives back every row as it was, redo the
// loaded rows, whether or not the values on show changed.
TEST_P (LoadStep, UndoGivesBackEveryRowAndRedoTheLoadedOnes)
{
    const auto& c = GetParam();
    SolvanePluginInstance author;
    fill (author, { { 0, 19, c.gainOnShow }, { 1, 27, 5.0f } }, c.shown);
    juce::MemoryBlock state;
    author.getStateInformation (state);

    waitPastMergeWindow();

    if (c.editJustBefore)
    {
        user.solvaneParamsManager->setParamValueInGesture (43, 1.5f);
        settle (user);
        now += 300;
    }

    const auto before = model();
    const auto entries = history().getNumEntries();
    load (c.path, state);
    ASSERT_EQ (row (1, 27), 5.0f);
    ASSERT_EQ (user.solvaneParamsManager->getCurrentSnapshotNumber(), c.shown);
    const auto loaded = model();
    EXPECT_EQ (history().getNumEntries(), entries + 1) << "the load is one step";

    send (Ids::tdSolvane::undo);
    EXPECT_EQ (row (1, 27), -6.0f);
    expectModel (before, "after the undo");

    send (Ids::tdSolvane::redo);
    expectModel (loaded, "after the redo");

    send (Ids::tdSolvane::undo);
    expectModel (before, "after undo, redo, undo");
    EXPECT_EQ (history().getNumEntries(), entries + 1);
}

INSTANTIATE_TEST_SUITE_P (
    Loads, LoadStep,
    ::testing::Values (LoadCase { "PresetFileOnTheSnapshotOnShow", LoadPath::presetFile, 0, 2.0f, false },
                       LoadCase { "PresetFileOnAnotherSnapshot", LoadPath::presetFile, 1, 3.0f, false },
                       LoadCase { "PresetFileThatChangesOnlyHiddenRows", LoadPath::presetFile, 0, 3.0f, false },
                       LoadCase { "PresetFileJustAfterAnEdit", LoadPath::presetFile, 0, 2.0f, true },
                       LoadCase { "HostRestoreOnTheSnapshotOnShow", LoadPath::hostRestore, 0, 2.0f, false },
                       LoadCase { "HostRestoreOnAnotherSnapshot", LoadPath::hostRestore, 1, 3.0f, false },
                       LoadCase { "HostRestoreThatChangesOnlyHiddenRows", LoadPath::hostRestore, 0, 3.0f, false },
                       LoadCase { "HostRestoreJustAfterAnEdit", LoadPath::hostRestore, 0, 2.0f, true }),
    [] (const auto& info) { return std::string (info.param.name); });

// A load that changes no row makes no step: the redo an undo left stays.
TEST_F (LoadInHistory, ALoadThatChangesNoRowIsNoStep)
{
    for (auto path : { LoadPath::presetFile, LoadPath::hostRestore })
    {
        SCOPED_TRACE (path == LoadPath::presetFile ? "preset file" : "host restore");
        waitPastMergeWindow();
        user.solvaneParamsManager->setParamValueInGesture (43, 1.5f);
        settle (user);
        send (Ids::tdSolvane::undo);
        ASSERT_TRUE ((bool) user.solvaneParamsManager->getNonAutomatableParamValue (ParamData::canRedo));

        juce::MemoryBlock own;
        user.getStateInformation (own);
        const auto before = model();
        const auto index = history().getCurrentIndex();
        const auto entries = history().getNumEntries();

        waitPastMergeWindow();
        load (path, own);
        expectModel (before, "after loading its own state");
        EXPECT_EQ (history().getCurrentIndex(), index);
        EXPECT_EQ (history().getNumEntries(), entries);
        send (Ids::tdSolvane::redo);
        EXPECT_EQ (user.solvaneParamsManager->getParamValue (43), 1.5f) << "the redo is still there";
        send (Ids::tdSolvane::undo);
    }
}

// The state a host restores into an instance whose history holds no step yet starts the history, however late it
// comes (a host opening a large session takes seconds): nothing to undo, nothing to send back to a unit. A preset
// file the user chooses is a step, and so is a host's restore after an edit.
TEST_F (LoadInHistory, AHostRestoreBeforeAnyStepStartsTheHistoryHoweverLateItComes)
{
    SolvanePluginInstance author;
    fill (author, { { 0, 27, 5.0f }, { 1, 27, 5.0f } });
    juce::MemoryBlock state;
    author.getStateInformation (state);

    struct Case
    {
        LoadPath path;
        juce::uint32 delayMs;
        bool editFirst;
        bool isAStep;
    };

    const Case cases[] = { { LoadPath::hostRestore, 0, false, false },    { LoadPath::hostRestore, 400, false, false },
                           { LoadPath::hostRestore, 600, false, false },  { LoadPath::hostRestore, 2000, false, false },
                           { LoadPath::hostRestore, 2000, true, true },   { LoadPath::presetFile, 0, false, true },
                           { LoadPath::presetFile, 2000, false, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << (c.path == LoadPath::presetFile ? "preset file" : "host restore") << " after "
                                           << c.delayMs << " ms" << (c.editFirst ? ", an edit first" : ""));
        SolvanePluginInstance opened;
        auto& m = *opened.solvaneParamsManager;
        m.getUndoManager().setClock ([this] { return now; });
        const auto defaults = m.getPreset().snapshots;

        if (c.editFirst)
        {
            waitPastMergeWindow();
            m.setParamValueInGesture (43, 1.5f);
            settle (opened);
        }

        now += c.delayMs;
        const auto entries = m.getUndoManager().getNumEntries();

        if (c.path == LoadPath::hostRestore)
        {
            opened.setStateInformation (state.getData(), (int) state.getSize());
        }
        else
        {
            ASSERT_TRUE (folder.createDirectory());
            const auto file = folder.getChildFile ("session.tdrp");
            ASSERT_TRUE (PresetFile::save (file, state));
            opened.presetCommands.loadChosen (file);
        }

        settle (opened);
        ASSERT_EQ (m.getParamValue (27), 5.0f);
        EXPECT_EQ (m.getUndoManager().getNumEntries(), entries + (c.isAStep ? 1 : 0));
        EXPECT_EQ ((bool) m.getNonAutomatableParamValue (ParamData::canUndo), c.isAStep || c.editFirst);

        if (c.isAStep)
        {
            TdCommand undo (Ids::tdSolvane::undo);
            m.commandListenerCallback (&undo);
            settle (opened);
            EXPECT_EQ (m.getParamValue (27), 0.0f);

            if (! c.editFirst)
            {
                EXPECT_EQ (m.getPreset().snapshots, defaults);
            }
        }

        now += DorvelUndoManager::mergeWindowMs + 1;
    }
}
