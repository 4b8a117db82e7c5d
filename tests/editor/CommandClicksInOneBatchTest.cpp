#include "../hardware/ModelFrames.h"
#include "../processor/LinkInstance.h"
#include "EditorOnDesktop.h"

#include <editor/FilterParamsBox.h>
#include <editor/HeaderPanelView.h>
#include <editor/ParamSlider.h>
#include <editor/ParamsPanelView.h>
#include <hardware/HidSettingsFrame.h>
#include <editor/SolvaneView.h>
#include <params/ParamIds.h>
#include <params/CommandIds.h>
#include <processor/PresetCommands.h>
#include <processor/PresetFile.h>
#include <support/HostThread.h>
#include <support/UndoStepCheck.h>
#include <support/UniqueTempFolder.h>

#include <functional>
#include <map>

using namespace solvanor::test;

namespace
{
constexpr int gainL = ParamIds::eq1GainL, gainR = ParamIds::eq1GainR;
constexpr int snapshot = ParamData::snapshotParamId;

/** The editor of a real plug-in instance in its window, where two or three clicks arrive in one batch: when the
    message thread was busy between them, the system hands them over together, and the first click's menu-bar
    command, queued for a later turn, is not carried out yet when the next click is handled. Each case runs so, and
    again with a turn of the message thread between the clicks. */
class CommandClicksFixture : public EditorOnDesktop
{
public:
    // for the table of cases
    using EditorOnDesktop::centreOf;
    using EditorOnDesktop::editor;
    using EditorOnDesktop::instance;
    using EditorOnDesktop::manager;
    using EditorOnDesktop::mouse;
    using EditorOnDesktop::time;
    using MessageFixture::pumpPending;

    /** The pointer comes to c and clicks it, 200 ms after the click before; in a batch nothing runs in between. */
    void clickIn (juce::Component& c)
    {
        time += 200 - 75;   // each of the three events adds 25 ms
        const auto p = centreOf (c);
        mouse (c, p);
        mouse (c, p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        mouse (c, p);
        betweenInputs();
    }

    /** What the message thread runs between two inputs: nothing in a batch, a turn otherwise. */
    void betweenInputs()
    {
        if (! inOneBatch)
            pumpPending();
    }

    MainMenu& bar() { return editor->getMainMenu(); }
    juce::Component& toolbar (int index) { return bar().getToolbarButton (index); }
    HeaderPanelView& header() { return editor->getMainView().getHeaderPanel(); }

    /** A user's edit in a gesture of its own, well apart from the one before in the history. */
    void edit (int id, float value)
    {
        undoNow += 1000;
        manager.setParamValueInGesture (id, value);
        pumpPending();
    }

    float row (int n, int id) const { return manager.getPreset().snapshots[(size_t) n][(size_t) id]; }
    float value (int id) const { return manager.getParamValue (id); }

    /** Snapshot 1 holds EQ1 gain -4 dB; snapshot 0, the current one, +5 dB (its last edit). */
    void twoSnapshots()
    {
        edit (snapshot, 1.0f);
        edit (gainL, -4.0f);
        edit (snapshot, 0.0f);
        edit (gainL, 5.0f);
    }

    bool inOneBatch = true;
    juce::uint32 undoNow = 100000;

protected:
    void SetUp() override
    {
        EditorOnDesktop::SetUp();
        manager.getUndoManager().setClock ([this] { return undoNow; });
    }

    // The instance outlives this fixture's members and may still ask the history's clock as it goes.
    void TearDown() override
    {
        EditorOnDesktop::TearDown();
        manager.getUndoManager().setClock ([last = undoNow] { return last; });
    }

    void openEditor (bool withSnapshotBar)
    {
        setNa (ParamData::snapshotVisible, withSnapshotBar);
        open();
        header().getChannelMode().setConfirmation ([] (std::function<void (int)> answer) { answer (1); });
        pumpPending();
    }
};

struct BatchCase
{
    const char* name;
    bool withSnapshotBar;
    std::function<void (CommandClicksFixture&)> before;   // the state the clicks find
    std::function<void (CommandClicksFixture&)> clicks;
    std::function<void (CommandClicksFixture&)> check;    // what the clicks leave, whether a turn ran between them or not
};

void PrintTo (const BatchCase& c, std::ostream* os) { *os << c.name; }

class CommandClicks : public CommandClicksFixture,
                      public ::testing::WithParamInterface<std::tuple<BatchCase, bool>>
{
};

// A menu-bar command acts on the snapshot, channel, history and clipboard as they stood at its click, whatever input
// reaches the editor before the turn it is carried out in; a click on a button that a queued command enables counts.
TEST_P (CommandClicks, ActAsClickedWhateverInputComesBeforeTheirTurn)
{
    const auto& c = std::get<0> (GetParam());
    inOneBatch = std::get<1> (GetParam());
    c.before (*this);
    openEditor (c.withSnapshotBar);

    c.clicks (*this);
    pumpPending();
    pumpPending();

    c.check (*this);
    EXPECT_EQ (instance.getNumQueuedCommands(), 0);
}

void expectOnSnapshotOneWithRowZero (CommandClicksFixture& t, float rowZeroGain, float shownGain = -4.0f)
{
    EXPECT_EQ (t.value (snapshot), 1.0f) << "the snapshot switched to";
    EXPECT_EQ (t.value (gainL), shownGain) << "snapshot 1 as shown";
    EXPECT_EQ (t.row (1, gainL), shownGain) << "snapshot 1 as stored";
    EXPECT_EQ (t.row (0, gainL), rowZeroGain) << "the snapshot the command was clicked on";
}

BatchCase resetThenSecondChannel (const char* name, float mode)
{
    return { name, false,
             [mode] (auto& t)
             {
                 t.edit (ParamData::eqModeParamId, mode);
                 t.edit (gainL, 5.0f);
                 t.edit (gainR, -4.0f);
             },
             [] (auto& t)
             {
                 t.clickIn (t.toolbar (TdMainMenu::resetButtonIndex));
                 t.clickIn (t.header().getChannelSelector().getButton (1));
             },
             [] (auto& t)
             {
                 EXPECT_EQ (t.manager.getNonAutomatableParamValue (ParamData::selectedChannel), juce::var (1));
                 EXPECT_EQ (t.value (gainL), 0.0f) << "the channel selected at the click";
                 EXPECT_EQ (t.value (gainR), -4.0f) << "the channel selected after it";
             } };
}

const BatchCase batchCases[] = {
    { "ResetThenNextSnapshotArrow", false, [] (auto& t) { t.twoSnapshots(); },
      [] (auto& t)
      {
          t.clickIn (t.toolbar (TdMainMenu::resetButtonIndex));
          t.clickIn (t.bar().getNextButton());
      },
      [] (auto& t) { expectOnSnapshotOneWithRowZero (t, 0.0f); } },

    { "ResetThenTwoOnTheSnapshotBar", true, [] (auto& t) { t.twoSnapshots(); },
      [] (auto& t)
      {
          t.clickIn (t.toolbar (TdMainMenu::resetButtonIndex));
          t.clickIn (t.editor->getSnapshotsPanel().getSnapshots().getButton (1));
      },
      [] (auto& t) { expectOnSnapshotOneWithRowZero (t, 0.0f); } },

    { "PasteThenNextSnapshotArrow", false,
      [] (auto& t)
      {
          t.twoSnapshots();
          t.manager.copy();
          t.edit (gainL, 2.0f);
      },
      [] (auto& t)
      {
          t.clickIn (t.toolbar (TdMainMenu::pasteButtonIndex));
          t.clickIn (t.bar().getNextButton());
      },
      [] (auto& t) { expectOnSnapshotOneWithRowZero (t, 5.0f); } },

    { "UndoThenNextSnapshotArrow", false, [] (auto& t) { t.twoSnapshots(); },
      [] (auto& t)
      {
          t.clickIn (t.toolbar (TdMainMenu::undoButtonIndex));
          t.clickIn (t.bar().getNextButton());
      },
      [] (auto& t) { expectOnSnapshotOneWithRowZero (t, 0.0f); } },

    { "RedoThenNextSnapshotArrow", false,
      [] (auto& t)
      {
          t.twoSnapshots();
          t.manager.undo();
          t.pumpPending();
      },
      [] (auto& t)
      {
          t.clickIn (t.toolbar (TdMainMenu::redoButtonIndex));
          t.clickIn (t.bar().getNextButton());
      },
      [] (auto& t) { expectOnSnapshotOneWithRowZero (t, 5.0f); } },

    // Paste is greyed out until the session's first Copy is carried out.
    { "FirstCopyThenNextSnapshotArrowThenPaste", false, [] (auto& t) { t.twoSnapshots(); },
      [] (auto& t)
      {
          t.clickIn (t.toolbar (TdMainMenu::copyButtonIndex));
          t.clickIn (t.bar().getNextButton());
          t.clickIn (t.toolbar (TdMainMenu::pasteButtonIndex));
      },
      [] (auto& t) { expectOnSnapshotOneWithRowZero (t, 5.0f, 5.0f); } },

    // The second channel button after Reset: the channel selected at the click is reset, the other keeps its values.
    resetThenSecondChannel ("ResetThenSecondChannelInDual", 2.0f),
    resetThenSecondChannel ("ResetThenSecondChannelInMidSide", 1.0f),

    // Undo, then a drag of OUTPUT whose first moves come in the same batch: the Undo takes back the edit it was
    // clicked for, and the whole drag stands.
    { "UndoThenDragOfOutput", false, [] (auto& t) { t.edit (gainL, 5.0f); },
      [] (auto& t)
      {
          t.undoNow += 1000;
          t.clickIn (t.toolbar (TdMainMenu::undoButtonIndex));
          auto& knob = t.header().getOutput().getSlider (0);
          auto p = t.centreOf (knob);
          const auto held = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
          t.time += 200;
          t.mouse (knob, p);
          t.mouse (knob, p, held);
          t.mouse (knob, p += { 0.0f, -20.0f }, held);
          t.mouse (knob, p += { 0.0f, -20.0f }, held);
          t.pumpPending();   // the batch ends mid-drag
          t.mouse (knob, p += { 0.0f, -20.0f }, held);
          t.mouse (knob, p);
      },
      [] (auto& t)
      {
          EXPECT_EQ (t.value (gainL), 0.0f) << "the edit the Undo was clicked for";
          EXPECT_GT (t.value (ParamIds::outLevelL), 0.0f) << "the drag";

          // the drag is one step, after the Undo: taking it back leaves OUTPUT where it was and the gain undone
          t.undoNow += 1000;
          t.manager.undo();
          t.pumpPending();
          EXPECT_EQ (t.value (ParamIds::outLevelL), 0.0f);
          EXPECT_EQ (t.value (gainL), 0.0f);
      } },
};

INSTANTIATE_TEST_SUITE_P (Clicks, CommandClicks,
                          ::testing::Combine (::testing::ValuesIn (batchCases), ::testing::Bool()),
                          [] (const auto& info)
                          {
                              return std::string (std::get<0> (info.param).name)
                                     + (std::get<1> (info.param) ? "InOneBatch" : "InTwoTurns");
                          });

//==============================================================================
/** Who loads a state in the batch of the click: the host restoring its project (from a click of its own, its own A/B
    compare, or a thread holding the message manager lock whose turn came first), or the user's preset file. */
enum class LoadPath { hostRestore, presetFile };

void PrintTo (LoadPath p, std::ostream* os) { *os << (p == LoadPath::hostRestore ? "host restore" : "preset file"); }

struct LoadAfterClickCase
{
    const char* name;
    int button;          // on the toolbar
    float beforeLoad;     // EQ1 gain L that the command leaves, and that one undo after the load brings back
    float beforeCommand;  // and that a second undo brings back (the command's step undone)
};

void PrintTo (const LoadAfterClickCase& c, std::ostream* os) { *os << c.name; }

class LoadAfterACommandClick : public CommandClicksFixture,
                               public ::testing::WithParamInterface<std::tuple<LoadAfterClickCase, LoadPath, bool>>
{
protected:
    void load (LoadPath path, const juce::MemoryBlock& state)
    {
        if (path == LoadPath::hostRestore)
        {
            instance.setStateInformation (state.getData(), (int) state.getSize());
            return;
        }

        ASSERT_TRUE (folder.createDirectory());
        const auto file = folder.getChildFile ("saved.tdrp");
        ASSERT_TRUE (PresetFile::save (file, state));
        instance.presetCommands.loadChosen (file);
    }

    ParamSlider& gainRow()
    {
        auto& box = *editor->getMainView().getParamsPanel().getBox (false, 1);
        for (int i = 0; i < box.getNumSliders(); ++i)
            if (box.getSlider (i)->getParameterId() == gainL)
                return *box.getSlider (i);
        ADD_FAILURE() << "no EQ1 L gain row";
        return *box.getSlider (0);
    }

    /** Every automatable write the recorder heard came inside a gesture open on its id. */
    ::testing::AssertionResult everyWriteInAGesture() const
    {
        std::map<int, int> open;
        for (const auto& e : recorder.events())
        {
            if (e.kind == ParamRecorder::Event::Kind::begin) ++open[e.id];
            if (e.kind == ParamRecorder::Event::Kind::end) --open[e.id];
            if (e.kind == ParamRecorder::Event::Kind::set && open[e.id] <= 0)
                return ::testing::AssertionFailure() << "outside a gesture: " << e.toString();
        }
        return ::testing::AssertionSuccess();
    }

    juce::File folder = uniqueTempFolder ("solvanor-load-after-click");

    void TearDown() override
    {
        CommandClicksFixture::TearDown();
        folder.deleteRecursively();
    }
};

// EQ1 gain L +5 dB, saved; then -3 dB, Copy, +2 dB. Reset, Undo or Paste is clicked, and a load of the saved state
// reaches the instance before the command's turn: the command acts as clicked, on what stood at the click, and the
// load comes after it and stands, on show and in its row. One undo then takes back the load, as one step, to what the
// command left; nothing of the command comes after the load.
TEST_P (LoadAfterACommandClick, TheCommandActsFirstAndTheLoadStands)
{
    const auto& [c, path, oneBatch] = GetParam();
    inOneBatch = oneBatch;
    edit (gainL, 5.0f);
    juce::MemoryBlock saved;
    instance.getStateInformation (saved);
    edit (gainL, -3.0f);
    manager.copy();
    edit (gainL, 2.0f);
    openEditor (false);
    recorder.clear();

    undoNow += 1000;
    clickIn (toolbar (c.button));
    load (path, saved);
    pumpPending();
    pumpPending();

    EXPECT_EQ (instance.getNumQueuedCommands(), 0);
    EXPECT_EQ (value (gainL), 5.0f) << "the load, on show";
    EXPECT_EQ (value (gainR), 5.0f) << "the load, on the linked channel";
    EXPECT_EQ (row (0, gainL), 5.0f) << "the load, in its row";
    EXPECT_EQ (gainRow().getValue(), 5.0) << "the row on screen";
    EXPECT_TRUE (everyWriteInAGesture());
    EXPECT_EQ (openGestures (manager), "");

    // The load is one step after the command's: undo takes back the load, then what the command did (Undo's own
    // step back left the redo branch, which the load cut off)
    const auto undoOnce = [this]
    {
        undoNow += 1000;
        manager.undo();
        pumpPending();
        pumpPending();
    };
    undoOnce();
    EXPECT_EQ (value (gainL), c.beforeLoad) << "one undo: what the command left";
    EXPECT_EQ (row (0, gainL), c.beforeLoad);
    EXPECT_EQ (gainRow().getValue(), (double) c.beforeLoad);
    undoOnce();
    EXPECT_EQ (value (gainL), c.beforeCommand) << "two undos: what the command was clicked on";
    EXPECT_EQ (row (0, gainL), c.beforeCommand);
}

const LoadAfterClickCase loadAfterClickCases[] = {
    { "Reset", TdMainMenu::resetButtonIndex, 0.0f, 2.0f },
    { "Undo", TdMainMenu::undoButtonIndex, -3.0f, 5.0f },
    { "Paste", TdMainMenu::pasteButtonIndex, -3.0f, 2.0f },
};

INSTANTIATE_TEST_SUITE_P (Clicks, LoadAfterACommandClick,
                          ::testing::Combine (::testing::ValuesIn (loadAfterClickCases),
                                              ::testing::Values (LoadPath::hostRestore, LoadPath::presetFile),
                                              ::testing::Bool()),
                          [] (const auto& info)
                          {
                              return std::string (std::get<0> (info.param).name)
                                     + (std::get<1> (info.param) == LoadPath::hostRestore ? "ThenHostRestore" : "ThenPresetFile")
                                     + (std::get<2> (info.param) ? "InOneBatch" : "InTwoTurns");
                          });

//==============================================================================
/** Logs the commands carried out (passing them on) and the snapshot switches, in the order they happen. */
struct OrderLog : public CommandListener,
                  public TdParamsManager::AutomatableParamListener
{
    bool commandListenerCallback (TdCommand* command) override
    {
        entries.push_back (command->getName().toString());
        return false;
    }

    void paramValueChanged (int id, float value) override
    {
        if (id == snapshot)
            entries.push_back ("snapshot " + juce::String ((int) value));
    }

    std::vector<juce::String> entries;
};

class RecallChosenInTheMenu : public CommandClicksFixture,
                              public ::testing::WithParamInterface<bool>
{
};

// "Recall hardware settings", chosen in the main menu, then the arrow: the recall is carried out on the snapshot it
// was chosen on, before the switch (the menu hands its result on a turn after the choice).
TEST_P (RecallChosenInTheMenu, IsCarriedOutBeforeTheNextSnapshotArrow)
{
    inOneBatch = GetParam();
    openEditor (false);
    OrderLog log;
    instance.addCommandListener (&log);
    manager.addParamListener (&log, snapshot, TdParamsManager::registerOnly);

    clickIn (toolbar (TdMainMenu::menuButtonIndex));
    ASSERT_TRUE (pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }));
    editor->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::downKey));
    editor->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    betweenInputs();
    clickIn (bar().getNextButton());
    pumpPending();
    pumpPending();

    EXPECT_EQ (log.entries, (std::vector<juce::String> { "revertHardwareSettings", "snapshot 1" }));
    manager.removeParamListener (&log, snapshot);
    instance.removeCommandListener (&log);
}

INSTANTIATE_TEST_SUITE_P (Clicks, RecallChosenInTheMenu, ::testing::Bool(),
                          [] (const auto& info) { return std::string (info.param ? "InOneBatch" : "InTwoTurns"); });

//==============================================================================
/** The same clicks with a simulated unit connected: in one batch, in two turns, and in two turns with the unit
    settled between them (it has taken the first click's changes). */
enum class UnitPace { inOneBatch, inTwoTurns, inTwoTurnsTheUnitSettledBetween };

class WithAUnit : public CommandClicksFixture
{
protected:
    void connect()
    {
        bus.plug (unit);
        setNa (ParamData::shouldBeConnected, true);
        setNa (ParamData::connectedDevSn, juce::var ((juce::int64) 1234));
        ASSERT_TRUE (waitForSerials (1));
        instance.timerCallback();
        ASSERT_TRUE (pumpUntil ([&]
        {
            return manager.getNonAutomatableParamValue (ParamData::isConnected) == juce::var (true)
                   && instance.hidBridge->getSyncState() == HidSyncStateMachine::synchronised;
        }, 10000));
        ASSERT_TRUE (settled());
    }

    bool settled() { return pumpUntil ([&] { return isSettled (*instance.hidBridge); }, 10000); }

    /** Memory B of the unit: every control at its default, EQ1 gain -4 dB on both channels. */
    void fillMemoryB()
    {
        const auto frame = bridge_test::settingsFrame (2, [] (int id)
        {
            return id == gainL || id == gainR ? -4.0f : getDefaultParamValue (id);
        });

        for (int byte = 1; byte < SimulatedUnit::reportSize; ++byte)
            unit->setSettingsByte (1, byte, frame[(size_t) byte]);
    }

    int unitsMemory() const { return unit->getMainFrame()[51] & 1; }

    std::shared_ptr<SimulatedUnit> unit = std::make_shared<SimulatedUnit> (1234);
};

class CommandClicksWithAUnit : public WithAUnit,
                               public ::testing::WithParamInterface<UnitPace>
{
};

// Reset, then B: memory A, where Reset was clicked, is reset, and the plug-in and the unit end together on memory B
// with B's own values; they stay together while the unit reports on, also when B is chosen before the unit has taken
// the reset.
TEST_P (CommandClicksWithAUnit, ResetThenMemoryBLeavesThePlugInAndTheUnitTogetherOnB)
{
    const auto pace = GetParam();
    inOneBatch = pace == UnitPace::inOneBatch;
    fillMemoryB();
    connect();
    edit (gainL, 5.0f);
    ASSERT_TRUE (settled());
    ASSERT_TRUE (pumpUntil ([&] { return unit->getSettingsFrame (0) == bridge_test::settingsFrameOf (manager, 1); }));
    openEditor (false);
    const auto resetFrame = bridge_test::settingsFrame (1, [] (int id) { return getDefaultParamValue (id); });

    clickIn (toolbar (TdMainMenu::resetButtonIndex));
    if (pace == UnitPace::inTwoTurnsTheUnitSettledBetween)
    {
        ASSERT_TRUE (settled());
        ASSERT_EQ (unit->getSettingsFrame (0), bridge_test::settingsFrameOf (manager, 1)) << "memory A reset";
    }
    clickIn (bar().getHardwareBButton());
    pumpPending();

    const auto together = [&] { return unitsMemory() == 1 && isSettled (*instance.hidBridge)
                                       && unit->getSettingsFrame (1) == bridge_test::settingsFrameOf (manager, 2); };
    EXPECT_TRUE (pumpUntil (together, 5000)) << "the unit on memory " << unitsMemory();
    EXPECT_FLOAT_EQ (manager.getParamValue (gainL), -4.0f) << "memory B's own value";
    EXPECT_EQ (unit->getSettingsFrame (0), resetFrame) << "memory A, where Reset was clicked, reset";

    // the unit's reports go on: the two stay together
    const auto reports = unit->getReportCount();
    ASSERT_TRUE (pumpUntil ([&] { return unit->getReportCount() > reports + 40; }));
    pumpPending();
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::hardwareAB), juce::var (1));
    EXPECT_EQ (unitsMemory(), 1);
    EXPECT_TRUE (isSettled (*instance.hidBridge));
    EXPECT_EQ (unit->getSettingsFrame (1), bridge_test::settingsFrameOf (manager, 2)) << "the plug-in and memory B";
}

std::string nameOfPace (const ::testing::TestParamInfo<UnitPace>& info)
{
    const char* const names[] = { "InOneBatch", "InTwoTurns", "InTwoTurnsTheUnitSettledBetween" };
    return names[(int) info.param];
}

INSTANTIATE_TEST_SUITE_P (Clicks, CommandClicksWithAUnit,
                          ::testing::Values (UnitPace::inOneBatch, UnitPace::inTwoTurns, UnitPace::inTwoTurnsTheUnitSettledBetween),
                          nameOfPace);
//==============================================================================
/** "Recall hardware settings" chosen in the main menu, then a snapshot switch, before the unit has answered the recall
    (it needs a round trip with the unit): by the next-snapshot arrow in the same batch or a turn later, or on the
    snapshot bar a turn later, and Undo after. */
struct RecallCase
{
    const char* name;
    bool onTheBar;
    bool inOneBatch;
    bool undoAfter;
};

void PrintTo (const RecallCase& c, std::ostream* os) { *os << c.name; }

/** A unit whose memory A holds EQ1 gain L -6 dB when the plug-in connects; "Recall hardware settings" brings it back. */
class RecallWithAUnit : public WithAUnit
{
public:
    using CommandClicksFixture::row;
    using CommandClicksFixture::value;

protected:
    void connectWithMinusSixOnA()
    {
        // memory A holds EQ1 gain L -6 dB when the plug-in connects, and is written over with the plug-in's values
        const auto atAttachment = bridge_test::settingsFrame (1, [] (int id) { return id == gainL ? -6.0f : getDefaultParamValue (id); });
        for (int byte = 1; byte < SimulatedUnit::reportSize; ++byte)
            unit->setSettingsByte (0, byte, atAttachment[(size_t) byte]);

        connect();
    }

    /** The unit answers nothing from now on, until answer(); "Recall hardware settings" is chosen in the main menu. */
    void chooseRecallTheUnitSilent()
    {
        unit->setFaults ({ .silent = true });
        clickIn (toolbar (TdMainMenu::menuButtonIndex));
        ASSERT_TRUE (pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }));
        editor->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::downKey));
        editor->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));   // "Recall hardware settings"
        betweenInputs();
    }

    void answer() { unit->setFaults ({}); }

    /** The unit agrees with the plug-in: on memory A, holding what the plug-in shows, nothing on its way. */
    bool unitHoldsWhatIsShown()
    {
        return pumpUntil ([&]
        {
            return unitsMemory() == 0 && isSettled (*instance.hidBridge)
                   && instance.hidBridge->getSyncState() == HidSyncStateMachine::synchronised
                   && unit->getSettingsFrame (0) == bridge_test::settingsFrameOf (manager, 1);
        }, 5000);
    }

    float unitsGainOnA() const
    {
        const auto frame = unit->getSettingsFrame (0);
        return SolvaneHidCodecs::getLambdaHidIntToFloat (gainL) (HidSettingsFrame::fieldForParam (gainL).read (frame.data()));
    }

    void expectShown (int snapshotShown, float gain)
    {
        EXPECT_EQ (value (snapshot), (float) snapshotShown) << "the snapshot on show";
        EXPECT_TRUE (editor->getSnapshotsPanel().getSnapshots().getButton (snapshotShown).getToggleState())
            << "the snapshot bar";
        EXPECT_EQ (value (gainL), gain) << "EQ1 gain L on show";
        EXPECT_EQ (row (snapshotShown, gainL), gain) << "in its row";
    }

    /** Every write of EQ1 gain L since the recorder was cleared came inside a gesture, and none is left open. */
    ::testing::AssertionResult gainWritesInGestures()
    {
        if (! pumpUntil ([&] { return ! hasOpenGestures (manager); }))
            return ::testing::AssertionFailure() << "a gesture left open";

        int open = 0;

        for (const auto& e : recorder.automatable (gainL))
        {
            open += e.kind == ParamRecorder::Event::Kind::begin ? 1 : e.kind == ParamRecorder::Event::Kind::end ? -1 : 0;

            if (e.kind == ParamRecorder::Event::Kind::set && open <= 0)
                return ::testing::AssertionFailure() << e.toString() << " outside a gesture";
        }

        return ::testing::AssertionSuccess();
    }
};

class RecallThenSwitchWithAUnit : public RecallWithAUnit,
                                  public ::testing::WithParamInterface<RecallCase>
{
};

// The unit's settings land in the snapshot on show when the recall was chosen (row 0 gets the unit's -6 dB); the
// switch then shows snapshot 1 as stored and sends it to the unit. Undo takes the switch back: snapshot 0 with the
// recalled -6 dB, on show and on the unit.
TEST_P (RecallThenSwitchWithAUnit, TheUnitsSettingsLandInTheSnapshotTheRecallWasChosenOn)
{
    const auto& c = GetParam();
    inOneBatch = c.inOneBatch;

    connectWithMinusSixOnA();
    twoSnapshots();
    ASSERT_TRUE (unitHoldsWhatIsShown());
    ASSERT_EQ (unitsGainOnA(), 5.0f);
    openEditor (c.onTheBar);

    // the unit answers nothing until both clicks are handled
    recorder.clear();
    chooseRecallTheUnitSilent();

    if (c.onTheBar)
        clickIn (editor->getSnapshotsPanel().getSnapshots().getButton (1));
    else
        clickIn (bar().getNextButton());

    pumpPending();
    EXPECT_NE (instance.hidBridge->getRevertStep(), HidSyncStateMachine::revertIdle) << "the recall on its way";
    answer();
    EXPECT_TRUE (unitHoldsWhatIsShown()) << "the unit holds " << unitsGainOnA() << " dB";
    expectShown (1, -4.0f);
    EXPECT_EQ (row (0, gainL), -6.0f) << "the snapshot the recall was chosen on";
    EXPECT_EQ (unitsGainOnA(), -4.0f) << "memory A";
    EXPECT_TRUE (gainWritesInGestures());

    if (! c.undoAfter)
        return;

    undoNow += 1000;
    clickIn (toolbar (TdMainMenu::undoButtonIndex));
    pumpPending();
    EXPECT_TRUE (unitHoldsWhatIsShown()) << "the unit holds " << unitsGainOnA() << " dB";
    expectShown (0, -6.0f);
    EXPECT_EQ (row (1, gainL), -4.0f);
    EXPECT_EQ (unitsGainOnA(), -6.0f) << "memory A";
    EXPECT_TRUE (gainWritesInGestures());
}

const RecallCase recallCases[] = {
    { "NextSnapshotArrowInOneBatch", false, true, false },
    { "NextSnapshotArrowInTwoTurns", false, false, false },
    { "TwoOnTheSnapshotBarInTwoTurns", true, false, false },
    { "NextSnapshotArrowInOneBatchThenUndo", false, true, true },
    { "TwoOnTheSnapshotBarInTwoTurnsThenUndo", true, false, true },
};

INSTANTIATE_TEST_SUITE_P (Clicks, RecallThenSwitchWithAUnit, ::testing::ValuesIn (recallCases),
                          [] (const auto& info) { return std::string (info.param.name); });
//==============================================================================
/** Who saves the project: the host on the message thread, in the batch of the input before it (its own click's turn
    came first), or on a thread of its own whose request for the message thread was queued before that input (an
    autosave during a knob drag or a click). */
enum class SavePath { messageThread, hostThread };

void PrintTo (SavePath p, std::ostream* os) { *os << (p == SavePath::messageThread ? "message thread" : "host thread"); }

const char* nameOf (SavePath p) { return p == SavePath::messageThread ? "OnTheMessageThread" : "FromAHostThread"; }

/** The host's save around the user's input: the input reaches the message thread, then the save is made, before
    anything the input started has had its turn. */
juce::MemoryBlock saveAfter (SolvanePluginInstance& instance, SavePath path, const std::function<void()>& input)
{
    juce::MemoryBlock saved;

    if (path == SavePath::messageThread)
    {
        input();
        instance.getStateInformation (saved);
        return saved;
    }

    HostThread host ([&] { instance.getStateInformation (saved); });
    EXPECT_TRUE (host.start()) << "the host's thread waits for the message thread";
    input();
    EXPECT_TRUE (host.finish());
    return saved;
}

/** A saved project reopened: a fresh instance that the host restores it into. */
struct Reopened
{
    explicit Reopened (const juce::MemoryBlock& project)
    {
        instance.setStateInformation (project.getData(), (int) project.getSize());
    }

    float value (int id) const { return instance.solvaneParamsManager->getParamValue (id); }

    SolvanePluginInstance instance;
};

//==============================================================================
/** An edit in a gesture of its own, whose followers (the stereo mirror, the auto-Q bandwidth) come a turn later. */
struct EditThenSaveCase
{
    const char* name;
    std::function<void (CommandClicksFixture&)> before;
    int id;
    float value;
    std::vector<int> followers;   // the ids the edit's followers write
};

void PrintTo (const EditThenSaveCase& c, std::ostream* os) { *os << c.name; }

class EditThenSave : public CommandClicksFixture,
                     public ::testing::WithParamInterface<std::tuple<EditThenSaveCase, SavePath>>
{
};

// The project saved right after an edit holds what the edit leaves once its followers have landed: in STEREO both
// channels alike, under auto-Q the bandwidth of the saved gain. Reopened, it shows what the plug-in shows.
TEST_P (EditThenSave, TheProjectHoldsTheEditWithWhatFollowsIt)
{
    const auto& [c, path] = GetParam();
    c.before (*this);
    undoNow += 1000;

    const auto saved = saveAfter (instance, path, [&] { manager.setParamValueInGesture (c.id, c.value); });
    pumpPending();
    pumpPending();
    ASSERT_EQ (value (c.id), c.value);

    Reopened project (saved);
    EXPECT_EQ (project.value (ParamData::eqModeParamId), value (ParamData::eqModeParamId));
    EXPECT_EQ (project.value (c.id), c.value);

    for (auto id : c.followers)
        EXPECT_EQ (project.value (id), value (id)) << ParamData::paramName[(size_t) id] << " as the plug-in shows it";
}

const EditThenSaveCase editThenSaveCases[] = {
    { "StereoEdit", [] (CommandClicksFixture& t) { t.edit (gainL, 2.0f); }, gainL, 5.0f, { gainR } },
    { "DualEditUnderAutoQ",
      [] (CommandClicksFixture& t)
      {
          t.edit (ParamData::eqModeParamId, 1.0f);
          t.edit (ParamIds::eqAutoQ (0, 0), 1.0f);
          t.edit (gainL, 2.0f);
      },
      gainL, 9.0f, { ParamIds::eqBandwidth (0, 0) } },
};

INSTANTIATE_TEST_SUITE_P (Saves, EditThenSave,
                          ::testing::Combine (::testing::ValuesIn (editThenSaveCases),
                                              ::testing::Values (SavePath::messageThread, SavePath::hostThread)),
                          [] (const auto& info)
                          {
                              return std::string (std::get<0> (info.param).name) + nameOf (std::get<1> (info.param));
                          });

//==============================================================================
class SaveAfterACommandClick : public CommandClicksFixture,
                               public ::testing::WithParamInterface<std::tuple<LoadAfterClickCase, SavePath>>
{
};

// EQ1 gain L -3 dB, Copy, +2 dB; Reset, Undo or Paste is clicked and the host saves before the command's turn: the
// project holds what the command leaves, as the plug-in then shows it; reopened, the click is not lost.
TEST_P (SaveAfterACommandClick, TheProjectHoldsWhatTheCommandLeaves)
{
    const auto& [c, path] = GetParam();
    edit (gainL, -3.0f);
    manager.copy();
    edit (gainL, 2.0f);
    openEditor (false);
    undoNow += 1000;

    const auto saved = saveAfter (instance, path, [&] { clickIn (toolbar (c.button)); });
    pumpPending();
    pumpPending();
    EXPECT_EQ (instance.getNumQueuedCommands(), 0);
    EXPECT_EQ (value (gainL), c.beforeLoad) << "what the command leaves";

    Reopened project (saved);
    EXPECT_EQ (project.value (gainL), c.beforeLoad) << "in the project";
    EXPECT_EQ (project.value (gainR), c.beforeLoad);
}

INSTANTIATE_TEST_SUITE_P (Saves, SaveAfterACommandClick,
                          ::testing::Combine (::testing::ValuesIn (loadAfterClickCases),
                                              ::testing::Values (SavePath::messageThread, SavePath::hostThread)),
                          [] (const auto& info)
                          {
                              return std::string (std::get<0> (info.param).name) + "ThenSave" + nameOf (std::get<1> (info.param));
                          });

//==============================================================================
/** Logs each command carried out and whether the message thread itself carried it out; it takes the commands that
    only open a window (a file chooser, the device selector), so none opens here, and passes the others on. */
struct CommandThreadLog : public CommandListener
{
    bool commandListenerCallback (TdCommand* command) override
    {
        const auto& name = command->getName();
        const auto onTheMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        entries.push_back (name.toString() + (onTheMessageThread ? "" : " on the host's thread"));
        return name == Ids::tdSolvane::showDeviceSelector || name == PresetCommands::loadCommand
               || name == PresetCommands::saveCommand;
    }

    std::vector<juce::String> entries;
};

class HostThreadBeforeClicks : public CommandClicksFixture,
                               public ::testing::WithParamInterface<bool>
{
};

// Clicks whose commands wait when a host's thread, which asked first, saves or restores: the one that changes the
// model (Reset) is carried out first, under the lock the host's thread holds, so the project holds it and the load
// stands over it; those that only open a window keep their own turns on the message thread, in their order.
TEST_P (HostThreadBeforeClicks, CommandsThatOnlyOpenAWindowKeepTheirTurnOnTheMessageThread)
{
    const auto restore = GetParam();
    edit (gainL, 2.0f);
    juce::MemoryBlock project;
    instance.getStateInformation (project);
    edit (gainL, 4.0f);

    CommandThreadLog log;
    instance.addCommandListener (&log);
    juce::MemoryBlock saved;
    HostThread host ([&]
    {
        if (restore)
            instance.setStateInformation (project.getData(), (int) project.getSize());
        else
            instance.getStateInformation (saved);
    });

    ASSERT_TRUE (host.start());
    instance.sendCommand (std::make_unique<TdCommand> (PresetCommands::loadCommand));
    instance.sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::resetPreset));
    instance.sendCommand (std::make_unique<TdCommand> (Ids::tdSolvane::showDeviceSelector));
    instance.sendCommand (std::make_unique<TdCommand> (PresetCommands::saveCommand));
    ASSERT_TRUE (host.finish());
    pumpPending();
    pumpPending();

    EXPECT_EQ (log.entries, (std::vector<juce::String> { "resetPreset on the host's thread", PresetCommands::loadCommand.toString(),
                                                         "showDeviceSelector", PresetCommands::saveCommand.toString() }));
    EXPECT_EQ (instance.getNumQueuedCommands(), 0);

    if (restore)
        EXPECT_EQ (value (gainL), 2.0f) << "the load stands over the reset";
    else
        EXPECT_EQ (Reopened (saved).value (gainL), 0.0f) << "the project holds the reset";

    instance.removeCommandListener (&log);
}

INSTANTIATE_TEST_SUITE_P (Clicks, HostThreadBeforeClicks, ::testing::Bool(),
                          [] (const auto& info) { return std::string (info.param ? "Restore" : "Save"); });

//==============================================================================
/** "Recall hardware settings" chosen, then, before the unit answers, an action that reads or replaces the model. */
class RecallThenAction;

struct RecallThenActionCase
{
    const char* name;
    bool dual;                                          // DUAL, EQ1 gain R +5 dB beside L
    std::function<void (RecallThenAction&)> before;     // after the edits, before the recall is chosen
    std::function<void (RecallThenAction&)> action;     // the unit still silent
    std::function<void (RecallThenAction&)> check;      // once the unit has answered and holds what is shown
};

void PrintTo (const RecallThenActionCase& c, std::ostream* os) { *os << c.name; }

class RecallThenAction : public RecallWithAUnit,
                         public ::testing::WithParamInterface<std::tuple<RecallThenActionCase, bool>>
{
public:
    using RecallWithAUnit::unitHoldsWhatIsShown;
    using RecallWithAUnit::unitsGainOnA;

    void click (int button) { clickIn (toolbar (button)); }

    void undoOrRedo (int button)
    {
        undoNow += 1000;
        clickIn (toolbar (button));
        pumpPending();
        pumpPending();
    }

    void restoreProject() { instance.setStateInformation (project.getData(), (int) project.getSize()); }

    juce::MemoryBlock project;   // saved before the recall was chosen: EQ1 gain L +1 dB
    juce::MemoryBlock saved;     // by the action
};

// The unit's settings (EQ1 gain L -6 dB) land first, in the snapshot and the step the recall was chosen on (after the
// edits to +5 dB), before the action reads or replaces the model; the plug-in and the unit then agree.
TEST_P (RecallThenAction, TheRecallLandsFirstInItsSnapshotAndStep)
{
    const auto& [c, oneBatch] = GetParam();
    inOneBatch = oneBatch;

    if (c.dual)
        edit (ParamData::eqModeParamId, 1.0f);

    connectWithMinusSixOnA();
    edit (gainL, 1.0f);
    instance.getStateInformation (project);
    edit (gainL, 3.0f);
    edit (gainL, 5.0f);

    if (c.dual)
        edit (gainR, 5.0f);

    if (c.before)
        c.before (*this);

    ASSERT_TRUE (unitHoldsWhatIsShown());
    openEditor (false);
    recorder.clear();
    undoNow += 1000;

    chooseRecallTheUnitSilent();
    c.action (*this);
    pumpPending();
    answer();
    EXPECT_TRUE (unitHoldsWhatIsShown()) << "the unit holds " << unitsGainOnA() << " dB";
    c.check (*this);
    EXPECT_TRUE (unitHoldsWhatIsShown()) << "the unit holds " << unitsGainOnA() << " dB";
    EXPECT_TRUE (gainWritesInGestures());
}

const RecallThenActionCase recallThenActionCases[] = {
    { "Undo", false, {},
      [] (RecallThenAction& t) { t.click (TdMainMenu::undoButtonIndex); },
      [] (RecallThenAction& t)
      {
          EXPECT_EQ (t.value (gainL), 5.0f) << "the recall undone";
          EXPECT_TRUE (t.unitHoldsWhatIsShown());
          t.undoOrRedo (TdMainMenu::redoButtonIndex);
          EXPECT_EQ (t.value (gainL), -6.0f) << "redone";
          EXPECT_EQ (t.row (0, gainL), -6.0f);
          EXPECT_TRUE (t.unitHoldsWhatIsShown());
          EXPECT_EQ (t.unitsGainOnA(), -6.0f);
      } },
    { "UndoAfterASnapshotSwitch", false,
      [] (RecallThenAction& t) { t.edit (snapshot, 1.0f); },
      [] (RecallThenAction& t) { t.click (TdMainMenu::undoButtonIndex); },
      [] (RecallThenAction& t)
      {
          EXPECT_EQ (t.value (snapshot), 1.0f) << "the recall undone, on the snapshot it was chosen on";
          EXPECT_EQ (t.value (gainL), 0.0f);
          t.undoOrRedo (TdMainMenu::redoButtonIndex);
          EXPECT_EQ (t.value (snapshot), 1.0f);
          EXPECT_EQ (t.value (gainL), -6.0f) << "redone";
          EXPECT_EQ (t.row (1, gainL), -6.0f);
          EXPECT_EQ (t.row (0, gainL), 5.0f);
          EXPECT_TRUE (t.unitHoldsWhatIsShown());
          EXPECT_EQ (t.unitsGainOnA(), -6.0f);
      } },
    { "CopyThenPasteOnTheNextSnapshot", false, {},
      [] (RecallThenAction& t) { t.click (TdMainMenu::copyButtonIndex); },
      [] (RecallThenAction& t)
      {
          t.clickIn (t.bar().getNextButton());
          t.click (TdMainMenu::pasteButtonIndex);
          pumpPending();
          pumpPending();
          EXPECT_EQ (t.value (snapshot), 1.0f);
          EXPECT_EQ (t.value (gainL), -6.0f) << "pasted: the recalled settings were copied";
          EXPECT_EQ (t.row (0, gainL), -6.0f);
      } },
    { "HostRestoreOnTheMessageThread", false, {},
      [] (RecallThenAction& t) { t.restoreProject(); },
      [] (RecallThenAction& t)
      {
          EXPECT_EQ (t.value (gainL), 1.0f) << "the load stands";
          t.undoOrRedo (TdMainMenu::undoButtonIndex);
          EXPECT_EQ (t.value (gainL), -6.0f) << "one undo: the recall, before the load";
      } },
    { "HostRestoreFromAHostThread", false, {},
      [] (RecallThenAction& t)
      {
          HostThread host ([&t] { t.restoreProject(); });
          EXPECT_TRUE (host.start());
          EXPECT_TRUE (host.finish());
      },
      [] (RecallThenAction& t)
      {
          EXPECT_EQ (t.value (gainL), 1.0f) << "the load stands";
          t.undoOrRedo (TdMainMenu::undoButtonIndex);
          EXPECT_EQ (t.value (gainL), -6.0f) << "one undo: the recall, before the load";
      } },
    { "HostSaveOnTheMessageThread", false, {},
      [] (RecallThenAction& t) { t.saved = saveAfter (t.instance, SavePath::messageThread, [] {}); },
      [] (RecallThenAction& t)
      {
          EXPECT_EQ (t.value (gainL), -6.0f);
          EXPECT_EQ (Reopened (t.saved).value (gainL), -6.0f) << "the project holds the recall";
      } },
    { "HostSaveFromAHostThread", false, {},
      [] (RecallThenAction& t) { t.saved = saveAfter (t.instance, SavePath::hostThread, [] {}); },
      [] (RecallThenAction& t)
      {
          EXPECT_EQ (t.value (gainL), -6.0f);
          EXPECT_EQ (Reopened (t.saved).value (gainL), -6.0f) << "the project holds the recall";
      } },
    { "StereoFromDual", true, {},
      [] (RecallThenAction& t) { t.manager.setParamValueInGesture (ParamData::eqModeParamId, 0.0f); },
      [] (RecallThenAction& t)
      {
          EXPECT_EQ (t.value (ParamData::eqModeParamId), 0.0f);
          EXPECT_EQ (t.value (gainL), -6.0f) << "the recalled left channel";
          EXPECT_EQ (t.value (gainR), -6.0f) << "copied onto the right";
      } },
    { "StereoFromDualAfterARefreshForAHostThread", true, {},
      [] (RecallThenAction& t)
      {
          // the state kept for a host's thread refreshed between the two: it leaves the recall to the unit's answer
          t.instance.refreshLastSettledState();
          t.manager.setParamValueInGesture (ParamData::eqModeParamId, 0.0f);
      },
      [] (RecallThenAction& t)
      {
          EXPECT_EQ (t.value (ParamData::eqModeParamId), 0.0f);
          EXPECT_EQ (t.value (gainL), -6.0f) << "the recalled left channel";
          EXPECT_EQ (t.value (gainR), -6.0f) << "copied onto the right";
      } },
};

INSTANTIATE_TEST_SUITE_P (Clicks, RecallThenAction,
                          ::testing::Combine (::testing::ValuesIn (recallThenActionCases), ::testing::Bool()),
                          [] (const auto& info)
                          {
                              return std::string (std::get<0> (info.param).name) + (std::get<1> (info.param) ? "InOneBatch" : "InTwoTurns");
                          });

} // namespace
