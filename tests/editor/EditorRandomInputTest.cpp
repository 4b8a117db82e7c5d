// Random mouse and keyboard input on the whole editor in a window, with a simulated unit connected; the model's
// rules are checked after every action. Each seed is one run: the same seed replays the same actions in the same
// order with the same checks at the same points, on any machine and under any load (every draw comes from the seed's
// generator in a fixed order; the unit's gestures and echo deadlines, the wheel bursts and the history's merge window
// run on the input's own clocks; the run waits between actions until the unit's traffic has come through).
//
// Environment:
//   SOLVANOR_RANDOM_SEED=<n>     run only seed n, and print its summary line (two runs of a seed print the same line)
//   SOLVANOR_RANDOM_ACTIONS=<n>  run n actions instead of the build's count (the first n of the seed's run)
//   SOLVANOR_RANDOM_TRACE=1      print every action as it ends, with a hash of the values on show (diff two runs);
//                                =2 prints the values too
//   SOLVANOR_FULL_TRAFFIC=1      a failure of the model's rules lists every write since they last held
#include <chart/ChartPanel.h>
#include <chart/ChartTextBox.h>
#include <chart/HandleValueTextBox.h>
#include <editor/AutoQToggle.h>
#include <editor/ChannelMode.h>
#include <editor/ChannelSelector.h>
#include <editor/EngageButton.h>
#include <editor/FilterOnOffButton.h>
#include <editor/FilterParamsBox.h>
#include <editor/HeaderMasterSlider.h>
#include <editor/HeaderPowerButton.h>
#include <editor/MainMenu.h>
#include <editor/MasterGain.h>
#include <editor/ParamSlider.h>
#include <editor/SolvaneAudioProcessorEditor.h>
#include <editor/TdSnapshotsAnimated.h>
#include <graph/ChannelGraphNode.h>
#include <graph/ChannelSwitchGraphNode.h>
#include <graph/SVE_GraphPartNode.h>
#include <graph/SectionBits.h>

#include <hardware/HidMainFrame.h>
#include <hardware/HwGestureTiming.h>
#include <hardware/HwValueExchange.h>
#include <hardware/HidSettingsFrame.h>
#include <hardware/SolvaneHidCodecs.h>

#include <params/AutoQSetter.h>
#include <params/CommandIds.h>
#include <params/ParamData.h>
#include <params/ParamIds.h>
#include <params/SavedStateContent.h>
#include <params/SavedStateFormat.h>
#include <params/SolvaneParamsManager.h>
#include <params/TdDawParameter.h>
#include <processor/PresetFile.h>
#include <processor/SolvanePluginInstance.h>
#include <processor/SolvaneStateWriter.h>

#include <sim/SimulatedHidBus.h>
#include <support/ManualFrameClock.h>
#include <support/ParamRecorder.h>
#include <support/Pixels.h>
#include <support/UniqueTempFolder.h>
#include <support/WindowFixture.h>
#include <support/WindowPixels.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>
#include <utility>

#include <pthread.h>
#include <time.h>

using namespace solvanor::test;

namespace
{
#if defined(__SANITIZE_ADDRESS__)
// Still thousands under the sanitizers (every paint and event is many times slower there, about
// 0.1 s an action): memory faults found by random input are the ones this run is for.
constexpr int numActions = 2000;
constexpr std::uint32_t fixedSeeds[] = { 20261213u };
#else
constexpr int numActions = 2500;
constexpr std::uint32_t fixedSeeds[] = { 20261213u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 50u, 72u, 118u, 131u, 138u, 571u,
                                         1259u, 1390u, 1396u };
#endif

/** The actions of a run: the build's count, or as many as SOLVANOR_RANDOM_ACTIONS names. */
int actionCount()
{
    if (const auto* chosen = std::getenv ("SOLVANOR_RANDOM_ACTIONS"))
        return std::max (1, std::atoi (chosen));

    return numActions;
}

/** The hardware link's clock, moved by the run: the unit's gestures end and unconfirmed values go out again at the
    same points of every run of a seed. Any thread may read it. */
/** A host that saves its project from inside its parameter callback, as some hosts do when a parameter changes:
    on only for the actions that choose it. A save on the message thread reads what stands; one inside another is
    not made (a host does not save within its own save). Message thread only. */
class HostSavingInItsCallback final : private juce::AudioProcessorParameter::Listener
{
public:
    explicit HostSavingInItsCallback (juce::AudioProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    ~HostSavingInItsCallback() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    bool on = false;
    int saves = 0;

private:
    void parameterValueChanged (int, float) override { save(); }
    void parameterGestureChanged (int, bool) override { save(); }

    void save()
    {
        if (! on || saving || ! juce::MessageManager::existsAndIsCurrentThread())
            return;

        const juce::ScopedValueSetter<bool> inSave (saving, true);
        juce::MemoryBlock bytes;
        processor.getStateInformation (bytes);
        ++saves;
    }

    juce::AudioProcessor& processor;
    bool saving = false;
};

class InputHwClock final : public HwClock
{
public:
    juce::int64 nowMs() const noexcept override { return now.load(); }
    void advance (juce::int64 ms) noexcept { now += std::max<juce::int64> (0, ms); }

private:
    std::atomic<juce::int64> now { 1000000 };
};

/** A running FNV-1a hash: what a run did, in one number for its summary line. */
class RunHash
{
public:
    void add (const void* data, size_t size)
    {
        for (size_t i = 0; i < size; ++i)
            value = (value ^ static_cast<const std::uint8_t*> (data)[i]) * 1099511628211ull;
    }

    void add (const std::string& text) { add (text.data(), text.size()); }

    std::uint64_t value = 14695981039346656037ull;
};

/** Ends the process with a message when the message thread has spent a minute of its own time on one action without
    coming back: a message loop that never returns (a value posted again and again) keeps it running, and would
    otherwise hang the run until CTest's time limit, and say nothing of where. The message thread's CPU time measures
    its progress: on a loaded machine, or under a sanitizer, an action that is merely slow waits for the processor
    without using it, where a wall-clock limit fired on a busy machine. A thread blocked for ever uses none: CTest's
    time limit ends that. The message thread beats after every action; the watchdog's own thread waits. It watches
    the run only, from its beginning on: the fixture's set-up (the units found, the editor opened) takes as long as
    the machine makes it, and CTest's time limit covers it. */
class LoopWatchdog
{
public:
    LoopWatchdog() : thread ([this] { watch(); }) {}

    ~LoopWatchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }

    /** Message thread: an action is under way. */
    void beat (int action, const std::string& name)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        cpuAtLastBeat = cpuTimeOfTheMessageThread();
        what = std::to_string (action) + " (" + name + ")";
    }

    /** Message thread: the run begins; the watch starts from here. */
    void begin()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        armed = ::pthread_getcpuclockid (::pthread_self(), &messageThreadClock) == 0;
        cpuAtLastBeat = cpuTimeOfTheMessageThread();
    }

private:
    std::chrono::nanoseconds cpuTimeOfTheMessageThread() const
    {
        timespec t {};
        ::clock_gettime (messageThreadClock, &t);
        return std::chrono::seconds (t.tv_sec) + std::chrono::nanoseconds (t.tv_nsec);
    }

    void watch()
    {
        std::unique_lock<std::mutex> lock (mutex);
        while (! stopping)
        {
            wake.wait_for (lock, std::chrono::seconds (1));
            if (! stopping && armed && cpuTimeOfTheMessageThread() - cpuAtLastBeat > limit)
            {
                std::cerr << "the message thread has spent " << limit.count() << " s of its own time without returning, "
                          << "after action " << what << std::endl;
                std::_Exit (3);
            }
        }
    }

    static constexpr std::chrono::seconds limit { 60 };
    std::mutex mutex;
    std::condition_variable wake;
    clockid_t messageThreadClock {};
    std::chrono::nanoseconds cpuAtLastBeat {};
    std::string what = "none yet";
    bool armed = false;
    bool stopping = false;
    std::thread thread;
};

bool noModalIsOpen()
{
    return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0;
}

/** Hears the undo and redo commands on their way to the model, which takes them next, and keeps the entry each
    steps to as the history holds it before the step; and, of each snapshot switch since, the row it recalls as the
    table held it at the switch (the recall lands later). Message thread. */
class HistoryCommands : public CommandListener,
                        private TdParamsManager::AutomatableParamListener
{
public:
    explicit HistoryCommands (SolvaneParamsManager& m) : manager (m), history (m.getUndoManager())
    {
        manager.addParamListener (this, ParamData::snapshotParamId, TdParamsManager::registerOnly);
    }

    ~HistoryCommands() override { manager.removeParamListener (this, ParamData::snapshotParamId); }

    bool commandListenerCallback (TdCommand* command) override
    {
        if (command == nullptr)
            return false;

        const auto index = history.getCurrentIndex();
        if (command->getName() == Ids::tdSolvane::undo && history.canUndo())
            stepTo = history.getEntry (index - 1);
        else if (command->getName() == Ids::tdSolvane::redo && history.canRedo())
            stepTo = history.getEntry (index + 1);

        if (command->getName() == Ids::tdSolvane::undo || command->getName() == Ids::tdSolvane::redo)
            rowSwitchedTo.reset();

        if (command->getName() == Ids::tdSolvane::undo || command->getName() == Ids::tdSolvane::redo)
            ++heard;

        if (command->getName() == Ids::tdSolvane::undo && history.canUndo())
        {
            ++undos;
            undoneTo = index - 1;
        }

        if (command->getName() == Ids::tdSolvane::paste || command->getName() == Ids::tdSolvane::pasteToAll)
            pasted = true;

        return false;
    }

    std::optional<DorvelUndoManager::ValueSet> stepTo;
    // the row of the snapshot switched to last since the latest undo or redo (the step's own switch, or one after it)
    std::optional<DorvelUndoManager::ValueSet> rowSwitchedTo;
    int heard = 0;   // undo and redo commands so far
    int undos = 0;   // undo commands with a step to undo so far
    int undoneTo = -1;   // the entry the last of them stepped to
    bool pasted = false;   // a paste since the flag was last taken

private:
    void paramValueChanged (AutomatableParamListener*, int, float value) override
    {
        if (const auto row = (int) std::nearbyint (value); juce::isPositiveAndBelow (row, ParamData::numSnapshots))
            rowSwitchedTo = manager.getPreset().snapshots[(size_t) row];
    }

    SolvaneParamsManager& manager;
    const DorvelUndoManager& history;
};

/** Hears every press JUCE's dispatch delivers, with the component it went to: the one that took it, which its own
    hit test chose from the exact position (a point that rounds onto a component may lie just off it). Message
    thread. */
class PressWitness : public juce::MouseListener
{
public:
    void mouseDown (const juce::MouseEvent& e) override
    {
        pressed = e.originalComponent;

        auto* button = dynamic_cast<juce::Button*> (e.originalComponent);
        const auto text = button != nullptr && button->getButtonText().isNotEmpty() ? button->getButtonText()
                                                                                   : e.originalComponent->getTitle();
        lastPressed = text.isNotEmpty() ? " on " + text.toStdString() : std::string();
    }

    void forget() { pressed = nullptr; }

    /** " on " and the text or title of what the last press went to, if it has one, for an action's name. */
    std::string lastPressed;

    /** Whether the last press heard since forget() went to c or one of its children. */
    bool wentTo (const juce::Component& c) const
    {
        auto* p = pressed.getComponent();
        return p != nullptr && (p == &c || c.isParentOf (p));
    }

private:
    juce::Component::SafePointer<juce::Component> pressed;
};

/** The whole editor of a real plug-in instance, connected to a simulated unit, in a window of its own: random mouse
    and keyboard input arrives through the window as the system would deliver it (JUCE's own dispatch: hit tests,
    enter and exit, drags, double-clicks, wheel, the focused component's keys). */
class EditorRandomInput : public WindowFixture,
                          public ::testing::WithParamInterface<std::uint32_t>
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();

        // the undo history's merge window runs on the input's own time, so pauses between edits make steps
        manager.getUndoManager().setClock ([this] { return (juce::uint32) time; });

        // The unit's memories hold settings a user left on it. The connection captures memory A before it writes the
        // plug-in's values over it: "Recall hardware settings" brings that back.
        capturedAtConnection = makeUnitSetting (0);
        putSettingIntoMemory (0, capturedAtConnection);
        putSettingIntoMemory (1, makeUnitSetting (1));

        // At some starts a second unit is on the bus and none is remembered: the editor asks which to use, and the
        // user works a while before choosing (twoUnitsAndNoneRemembered)
        twoUnitsAtStart = std::uniform_int_distribution<int> (0, 3) (startRandom) == 0;
        bus.plug (unit);
        if (twoUnitsAtStart)
        {
            // the attempts come when the run makes them, not on the instance's own timer
            instance.stopTimer();
            bus.plug (secondUnit);
            ASSERT_TRUE (pumpUntil ([&]
            {
                // both serial numbers read and neither unit still being probed, so the question has its two
                // candidates when it first arises
                const auto list = instance.hidManager->getConnectionList();
                std::set<juce::int64> serials;
                for (auto* status : *list)
                    if (status->status != SolvaneHidManager::ConnectionStatus::busy)
                        serials.insert ((juce::int64) status->serialNumber);
                return serials == std::set<juce::int64> { 4321, 4322 };
            }));
            prepareTheInstance();
            twoUnitsAndNoneRemembered();
            if (HasFatalFailure())
                return;
        }

        manager.setNonAutomatableParamValue (nullptr, ParamData::connectedDevSn, juce::var ((juce::int64) 4321));
        ASSERT_TRUE (pumpUntil ([&]
        {
            const auto list = instance.hidManager->getConnectionList();
            for (auto* status : *list)
                if (status->serialNumber == 4321)
                    return list->size() == (twoUnitsAtStart ? 2 : 1);
            return false;
        }));
        instance.timerCallback();
        ASSERT_TRUE (pumpUntil ([&]
        {
            return manager.getNonAutomatableParamValue (ParamData::isConnected) == juce::var (true)
                && instance.hidBridge != nullptr && instance.hidBridge->getSyncState() == HidSyncStateMachine::synchronised;
        })) << "the simulated unit should connect";

        // from here the unit reports only when the run lets it (holdStill)
        bus.holdReports (true);

        if (! twoUnitsAtStart)
            prepareTheInstance();
    }

    /** Audio, the audition option, the listeners of the run and the editor. */
    void prepareTheInstance()
    {
        // audio flows, so the analyser has something to show when the input turns it on
        instance.prepareToPlay (44100.0, 512);

        // holding a handle auditions its section, so a drag can leave an audition behind
        manager.setNonAutomatableParamValue (nullptr, ParamData::auditingOption, true);

        // registered after the model, so it hears each undo and redo just before the model applies it
        instance.addCommandListener (&historyCommands);
        juce::Desktop::getInstance().addGlobalMouseListener (&pressWitness);

        openEditor();
    }

    /** The user clicks into the editor's window: it has the keyboard, and the process is in front. */
    void giveTheWindowTheKeyboard()
    {
        ASSERT_TRUE (giveTheKeyboardTo (*editor)) << "the editor's window should take the keyboard";
    }

    /** A connection attempt, as the instance's timer makes one every second while no unit is connected; the timer
        itself is held, so that attempts come at the same points of every run. */
    void aConnectionAttempt()
    {
        instance.timerCallback();
        instance.stopTimer();
        pumpPending();
    }

    /** Two free units on the bus and none remembered: the editor asks which to use (the device selector opens
        under the USB symbol). The user closes it without a choice and works on while the connection is attempted
        again and again: opens the main menu, types into a field, drags a value. Nothing of it is disturbed: the
        selector does not come back, a menu the user opened stays open, the keys stay with the field being typed
        into, a drag goes on. A click on the USB symbol asks again; then the user chooses the unit. */
    void twoUnitsAndNoneRemembered()
    {
        // The user works in the plug-in's window: it has the keyboard, so the process is in front. (A menu of a
        // process with no window active is closed by JUCE moments after it opens, before anyone could see it.)
        // Now and then the user has gone on to another program as the attempts begin: the question waits until the
        // user can see it. (The window had the keyboard first: JUCE counts the process in front from any focus-in
        // its window hears, also one of the pointer's, and takes that back only from a window that had the focus.)
        if (chance (2) == 0)
        {
            auto* window = editor->getPeer()->getNativeHandle();
            giveTheWindowTheKeyboard();
            if (HasFatalFailure())
                return;
            giveTheKeyboardToNoWindow (window);
            ASSERT_TRUE (pumpUntil ([] { return ! juce::Process::isForegroundProcess(); }, 30000));
            for (int attempt = 0; attempt < 3; ++attempt)
            {
                aConnectionAttempt();
                ASSERT_FALSE (pumpUntil ([] { return ! noModalIsOpen(); }, 300))
                    << "the device selector opened with no window of the process in front, at attempt " << attempt;
            }

            // the user clicks into the plug-in's window: it has the keyboard, and the question held may show at once
            giveTheKeyboardToWindow (window);
            ASSERT_TRUE (pumpUntil ([] { return juce::Process::isForegroundProcess(); }, 30000))
                << "the editor's window should take the keyboard";
        }
        else
        {
            giveTheWindowTheKeyboard();
            if (HasFatalFailure())
                return;
        }

        // the question arises at an attempt that finds both units free and their numbers read
        for (int attempt = 0; attempt < 20 && noModalIsOpen(); ++attempt)
        {
            aConnectionAttempt();
            // an upper bound only: on a loaded machine the menu takes its time to come up
            pumpUntil ([] { return ! noModalIsOpen(); }, 1500);
        }
        ASSERT_FALSE (noModalIsOpen()) << "the device selector should open with two free units";

        // the user closes it without a choice
        peer().handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
        ASSERT_TRUE (pumpUntil (noModalIsOpen, 5000)) << "Escape should close the device selector";

        const auto selectorAway = [this] (const std::string& when)
        {
            for (int i = 0; i < 2; ++i)
                aConnectionAttempt();
            EXPECT_TRUE (noModalIsOpen()) << "the device selector came back " << when;
        };
        selectorAway ("after it was closed without a choice");

        for (int step = 0, steps = 2 + chance (4); step < steps && ! HasFailure(); ++step)
        {
            switch (chance (3))
            {
                case 0:
                {
                    click (pointIn (editor->getMainMenu().getToolbarButton (TdMainMenu::menuButtonIndex)), {});
                    ASSERT_TRUE (pumpUntil ([] { return ! noModalIsOpen(); }, 20000)) << "the main menu should open";
                    auto& modals = *juce::ModalComponentManager::getInstance();
                    auto* menu = modals.getModalComponent (0);
                    for (int i = 0; i < 2; ++i)
                        aConnectionAttempt();
                    EXPECT_TRUE (modals.getNumModalComponents() == 1 && modals.getModalComponent (0) == menu)
                        << "the main menu the user opened was closed or covered by the device selector";
                    closePopups();
                    ASSERT_TRUE (pumpUntil (noModalIsOpen, 20000));
                    break;
                }
                case 1:
                {
                    if (! typeANumberAndLeaveItOpen())
                        break;
                    std::vector<juce::Label*> editing;
                    collectLabelsBeingEdited (*editor, editing);
                    if (editing.empty())
                        break;
                    juce::Component::SafePointer<juce::Label> label (editing.front());
                    juce::Component::SafePointer<juce::TextEditor> typing (label->getCurrentTextEditor());
                    const auto text = typing->getText();
                    for (int i = 0; i < 2; ++i)
                        aConnectionAttempt();
                    // (the field being typed into holds the modal state itself)
                    auto& modals = *juce::ModalComponentManager::getInstance();
                    const auto othersModal = modals.getNumModalComponents() > (modals.isModal (label.getComponent()) ? 1 : 0);
                    EXPECT_TRUE (label != nullptr && typing != nullptr && label->getCurrentTextEditor() == typing.getComponent()
                                 && typing->getText() == text && ! othersModal)
                        << "the value being typed (\"" << text << "\") lost its keys";
                    if (typing != nullptr)
                        typing->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
                    pumpPending();
                    break;
                }
                default:
                {
                    std::vector<ParamSlider*> sliders;
                    collectShowing (*editor, sliders);
                    if (sliders.empty())
                        break;
                    auto& slider = *sliders[(size_t) chance ((int) sliders.size())];
                    auto p = pointIn (slider);
                    mouse (p, {});
                    mouse (p, juce::ModifierKeys::leftButtonModifier);
                    mouse (p += { 0.0f, -4.0f }, juce::ModifierKeys::leftButtonModifier);
                    // (a press on the slider's value text begins no drag)
                    const auto dragging = manager.getGestureCount (slider.getParameterId()) > 0;
                    for (int i = 0; i < 2; ++i)
                        aConnectionAttempt();
                    EXPECT_TRUE (noModalIsOpen()) << "the device selector opened in the middle of a drag";
                    for (int i = 0; i < 3; ++i)
                        mouse (p += { 0.0f, -4.0f }, juce::ModifierKeys::leftButtonModifier);
                    EXPECT_TRUE (! dragging || manager.getGestureCount (slider.getParameterId()) > 0) << "the drag was stopped";
                    mouse (p, {});
                    pumpPending();
                    break;
                }
            }
            closePopups();
            pumpPending();
        }

        selectorAway ("after the user's work");

        // the user asks again
        click (pointIn (editor->getMainMenu().getUsbButton()), {});
        EXPECT_TRUE (pumpUntil ([] { return ! noModalIsOpen(); }, 20000)) << "a click on the USB symbol should open the device selector";
        closePopups();
        ASSERT_TRUE (pumpUntil (noModalIsOpen, 20000));
        mouse ({ -10.0f, -10.0f }, {});
        waitUntilNoGestureIsOpen();
    }

    void TearDown() override
    {
        // the summary line, a failed run's too: two runs of a seed print the same one
        if (std::getenv ("SOLVANOR_RANDOM_SEED") != nullptr)
            std::cout << "seed " << GetParam() << ": " << pressesChecked << " presses on the chart checked; the rules checked after "
                      << settledActions << " of " << actionsDone << " actions" << (actionsDone < actionsPlanned ? " (stopped by a failure)" : "")
                      << "; " << unitRecalls << " settings of the unit taken, " << loads << " loads, " << historyBursts
                      << " undo or redo bursts; run " << std::hex << runHash.value << std::dec << std::endl;

        presetFolder.deleteRecursively();
        closePopups();
        editor.reset();
        juce::Desktop::getInstance().removeGlobalMouseListener (&pressWitness);
        instance.removeCommandListener (&historyCommands);
        instance.releaseResources();
        EXPECT_TRUE (pumpUntil (noModalIsOpen));
        EXPECT_TRUE (pumpUntil ([] { return juce::ComponentPeer::getNumPeers() == 0; }));
        EXPECT_TRUE (waitUntilNoGestureIsOpen())
            << "gestures left open with the editor closed:" << openGestures (false);
        pumpPending();
        bus.holdReports (false);
    }

    void openEditor()
    {
        editor = std::make_unique<SolvaneAudioProcessorEditor> (instance, manager, clock);
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        ASSERT_NE (editor->getPeer(), nullptr);
        noteEditorSources();

        // the chart's wheel bursts run out on the frame clock, as its fades and hold timers do
        chart().getWheelBracket().setClock (clock);
        if (auto* channels = chart().getRoot().getChannelSwitch())
            for (int i = 0; i < channels->getNumChildren(); ++i)
                if (auto* channel = dynamic_cast<ChannelGraphNode*> (channels->getChild (i)))
                    for (const auto& [bits, node] : channel->getSectionMap())
                        if (auto* handle = node->getHandle(); handle != nullptr && handle->handleWheelBracket != nullptr)
                            handle->handleWheelBracket->setClock (clock);

        views = {};
        views.output = findIn<MasterGain> (*editor);
        views.engage = findIn<EngageButton> (*editor);
        views.channels = findIn<ChannelSelector> (*editor);
        ASSERT_TRUE (views.output != nullptr && views.engage != nullptr && views.channels != nullptr);

        std::function<void (juce::Component&)> boxes = [&] (juce::Component& c)
        {
            if (auto* box = dynamic_cast<FilterParamsBox*> (&c))
                views.boxes.emplace_back (box);
            for (auto* child : c.getChildren())
                boxes (*child);
        };
        boxes (*editor);
    }

    /** The host closes the editor and opens a new one. */
    void reopenEditor()
    {
        closePopups();
        editor.reset();
        pumpPending();
        openEditor();
    }

    //==============================================================================
    juce::ComponentPeer& peer() { return *editor->getPeer(); }

    /** A mouse event at p (in the window). A press on the chart surface where the pointer already is (as a press
        always comes, after the moves that brought the pointer there; JUCE gives a press elsewhere to the component
        the pointer was over) is checked against the handle under it, when JUCE's dispatch gave it to the surface. */
    void mouse (juce::Point<float> p, juce::ModifierKeys mods)
    {
        time += 25;
        const auto pressing = mods.isAnyMouseButtonDown() && ! buttonDown;
        const auto handleUnder = pressing && p == lastPointer ? sectionClearlyUnder (p) : std::nullopt;
        const auto hoveredBefore = pressing ? chart().getHoveredSection() : ChartPanel::noSection;
        const auto onBoxBefore = pressing && chart().isOverValueBox();
        lastPointer = p;
        buttonDown = mods.isAnyMouseButtonDown();
        pressWitness.forget();
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods, 0.0f, 0.0f, time);

        if (pressing && chart().getPressedHandle() != nullptr && chart().getPressedHandle()->componentUnderMouse != nullptr
            && lastAction.find ("value box") == std::string::npos && lastAction.find (", pressed on") == std::string::npos)
            lastAction += ", pressed on a value box";

        if (pressing && pressWitness.wentTo (editor->getResizeCorner()))
            boundsAtCornerPress = editor->getBounds();

        if (handleUnder.has_value() && pressWitness.wentTo (chart()))
        {
            ++pressesChecked;
            expectPressTook (*handleUnder, p, hoveredBefore, onBoxBefore);
        }
    }

    void wheel (juce::Point<float> p, float dx, float dy)
    {
        time += 25;
        lastPointer = p;
        juce::MouseWheelDetails w { dx, dy, false, false, false };
        peer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, p, time, w);

        if (lastAction == "wheel" && chart().isWheelGestureActive())
            lastAction = "wheel on a value field";
    }

    void playBlock()
    {
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const auto s = 0.3f * std::sin (0.0627f * (float) (sample++ % 100000));
            audio.setSample (0, i, s);
            audio.setSample (1, i, -s);
        }

        instance.processBlock (audio, midi);
    }

    juce::Point<float> randomPoint()
    {
        std::uniform_real_distribution<float> x (0.0f, (float) editor->getWidth() - 0.01f);
        std::uniform_real_distribution<float> y (0.0f, (float) editor->getHeight() - 0.01f);
        return { x (random), y (random) };
    }

    juce::ModifierKeys randomKeys()
    {
        // mostly plain, sometimes with Shift, Ctrl (the command key here) or Alt
        const int keys[] = { 0, 0, 0, 0, 0, juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                             juce::ModifierKeys::altModifier };
        return juce::ModifierKeys (keys[std::uniform_int_distribution<int> (0, 7) (random)]);
    }

    int chance (int n) { return std::uniform_int_distribution<int> (0, n - 1) (random); }

    /** The pointer arrives at p, and the button goes down and up there. */
    void click (juce::Point<float> p, juce::ModifierKeys keys, bool right = false)
    {
        const auto button = right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
        if (p != lastPointer)
            mouse (p, keys);
        mouse (p, keys.withFlags (button));
        mouse (p, keys);
    }

    /** The pointer arrives at p, and the button goes down and up there at the same moment (a touchpad's tap). */
    void tap (juce::Point<float> p)
    {
        if (p != lastPointer)
            mouse (p, {});

        time += 25;
        lastPointer = p;
        buttonDown = false;
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, time);
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, {}, 0.0f, 0.0f, time);
    }

    void drag()
    {
        const auto keys = randomKeys();
        auto p = randomPoint();
        mouse (p, keys);
        mouse (p, keys.withFlags (juce::ModifierKeys::leftButtonModifier));

        for (int steps = 1 + chance (12); --steps >= 0;)
        {
            p += { (float) (chance (81) - 40), (float) (chance (81) - 40) };
            mouse (p, keys.withFlags (juce::ModifierKeys::leftButtonModifier));

            // the user holds still past the audition hold, or the unit's channel key switches the channel shown
            if (chance (4) == 0)
                clock.advance (250.0);
            if (chance (20) == 0)
                manager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel,
                                                     manager.getNonAutomatableParamValue (ParamData::selectedChannel) == juce::var (1) ? 0 : 1);

            // or the host restores a state while the button is held (the values the drag's followers still on their
            // way will give are not known here: the step the load ends is not checked, only the load's own)
            if (chance (300) == 0 && ! savedStates.empty())
            {
                lastAction = "drag, the host restoring a state meanwhile";
                const auto before = shown();
                const auto checked = manager.getUndoManager().getNumEntries() > 1 && unitKeepsItsMemory();
                const auto& state = savedStates[(size_t) chance ((int) savedStates.size())];
                instance.setStateInformation (state.getData(), (int) state.getSize());
                noteLoad (before, checked ? LoadStep::ownStep : LoadStep::unchecked, false);
            }
        }

        mouse (p, keys);
    }

    /** A press and a few moves, then the host closes the editor with the button still down, opens it again, and
        the button comes up over the new window, where nothing is pressed on the chart. */
    void closeMidDrag (int action)
    {
        const auto keys = randomKeys();
        auto p = randomPoint();
        mouse (p, keys);
        mouse (p, keys.withFlags (juce::ModifierKeys::leftButtonModifier));

        for (int steps = chance (6); --steps >= 0;)
        {
            p += { (float) (chance (41) - 20), (float) (chance (41) - 20) };
            mouse (p, keys.withFlags (juce::ModifierKeys::leftButtonModifier));
        }

        reopenEditor();
        mouse (p, keys);
        pumpPending();
        expectNothingOnTheChartHovered (action);
    }

    /** The host closes the editor, the pointer hovering a handle (its value box on show) or anywhere, and opens a
        new one with the pointer outside it or over it away from the chart. The new editor shows nothing hovered
        or pressed on the chart. */
    void closeAndReopen (int action)
    {
        if (chance (2) == 0)
            hoverAHandle();

        reopenEditor();
        pumpPending();

        if (chance (2) == 0)
        {
            mouse ({ -10.0f, -10.0f }, {});
        }
        else
        {
            auto p = randomPoint();
            for (int tries = 0; tries < 20 && overChartOrFilterBox (p).first; ++tries)
                p = randomPoint();
            mouse (p, {});
        }

        pumpPending();
        expectNothingOnTheChartHovered (action);
    }

    /** The text editor that has the keyboard focus, or null. */
    static juce::TextEditor* focusedTextEditor()
    {
        return dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent());
    }

    void typeText()
    {
        // Whatever takes text now, or an editable field on show, opened as a user opens it: a double-click on it
        // (the pointer arriving there may hover another handle, whose value box then shows in place of the one aimed at).
        auto* textEditor = focusedTextEditor();

        if (textEditor == nullptr)
        {
            // in the editor, or in another window of the plug-in on show (the analyser's settings)
            std::vector<juce::Label*> labels;
            collectEditableLabels (*editor, labels);
            for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                if (auto* window = juce::Desktop::getInstance().getComponent (i);
                    window != nullptr && window != editor.get() && window->isVisible())
                    collectEditableLabels (*window, labels);

            if (labels.empty())
                return;

            juce::Component::SafePointer<juce::Label> label (labels[(size_t) chance ((int) labels.size())]);
            const auto p = pointIn (*label);
            click (p, {});
            click (p, {});
            textEditor = label != nullptr && label->getCurrentTextEditor() != nullptr ? label->getCurrentTextEditor()
                                                                                      : focusedTextEditor();
        }

        if (textEditor != nullptr)
            typeInto (*textEditor);
    }

    /** What a typed text comes to: an ordinary text, a number beyond a float's range either way (it gives the end
        of the range), or arithmetic that comes out as no number (it changes nothing). */
    enum class Typed { ordinary, aboveEveryRange, belowEveryRange, noNumber };

    /** The id a field's label edits: its slider's (a filter box's row, OUTPUT), or -1. */
    static int idEditedBy (juce::Label& label)
    {
        if (auto* slider = label.findParentComponentOfClass<ParamSlider>())
            return slider->getParameterId();
        if (auto* master = label.findParentComponentOfClass<HeaderMasterSlider>())
            return master->getParamId();
        return -1;
    }

    /** A value typed into a row of a filter box on show, its text editor left open. True when one opened; the id
        it edits, when asked. */
    bool typeANumberAndLeaveItOpen (int* typedId = nullptr)
    {
        std::vector<juce::Label*> labels;
        for (auto& box : views.boxes)
            if (box != nullptr && box->isShowing())
                collectEditableLabels (*box, labels);

        const auto pick = chance (64);
        const auto digit = chance (10);
        if (labels.empty())
            return false;

        juce::Component::SafePointer<juce::Label> label (labels[(size_t) pick % labels.size()]);
        const auto p = pointIn (*label);
        click (p, {});
        click (p, {});
        auto* textEditor = label != nullptr ? label->getCurrentTextEditor() : nullptr;
        if (textEditor == nullptr)
            return false;

        if (typedId != nullptr)
            *typedId = idEditedBy (*label);
        textEditor->setHighlightedRegion ({ 0, textEditor->getTotalNumChars() });
        textEditor->insertTextAtCaret (juce::String (digit));
        return true;
    }

    void typeInto (juce::TextEditor& textEditor)
    {
        static const std::string nines (41, '9');
        static const std::pair<std::string, Typed> texts[] = {
            { "1", Typed::ordinary }, { "-3.5", Typed::ordinary }, { "12k", Typed::ordinary }, { "250 Hz", Typed::ordinary },
            { "3 dB", Typed::ordinary }, { "0,7", Typed::ordinary }, { "1/2", Typed::ordinary }, { "2*3", Typed::ordinary },
            { "1e9", Typed::ordinary }, { "-1e9", Typed::ordinary }, { "abc", Typed::ordinary }, { "", Typed::ordinary },
            { " ", Typed::ordinary }, { "nan", Typed::ordinary }, { "inf", Typed::ordinary }, { "--", Typed::ordinary },
            { "5+", Typed::ordinary }, { "99999999999999999999", Typed::ordinary }, { "0.0001", Typed::ordinary },
            { "\xc3\xa9\xe2\x82\xac", Typed::ordinary }, { "20 kHz", Typed::ordinary }, { "-", Typed::ordinary },
            { "+-*/", Typed::ordinary }, { "3ms", Typed::ordinary }, { "1.5s", Typed::ordinary },
            // beyond a float: typed, pasted (beyond a double too) or multiplied up
            { nines, Typed::aboveEveryRange }, { std::string (400, '9'), Typed::aboveEveryRange },
            { "99999*" + std::string (36, '9'), Typed::aboveEveryRange }, { "-" + nines, Typed::belowEveryRange },
            // infinity times zero, less itself, over itself
            { nines + "*0", Typed::noNumber }, { nines + "-" + nines, Typed::noNumber }, { nines + "/" + nines, Typed::noNumber },
        };

        const auto& [text, typed] = texts[chance ((int) std::size (texts))];
        enum Ending { returnKey, escapeKey, tab, shiftTab, clickOnAnInertSpot, clickAnywhere };
        const auto ending = (Ending) chance (6);

        // What the action did before the typing lands first, as it would before a real key press reaches the
        // editor: the linker mirrors a click (on the box's engage button, with an editor still open) one turn
        // later, and that mirror is the click's, not the text's. What lands may close the editor (a label whose
        // value changes drops its editor, as does a field hidden): the keys then go nowhere.
        juce::Component::SafePointer<juce::TextEditor> stillOpen (&textEditor);
        pumpPending();
        if (stillOpen == nullptr)
        {
            lastAction += ", its editor closed before the keys came";
            return;
        }
        const auto eventsBefore = recorder.events().size();
        const auto id = fieldIdOf (textEditor);
        const auto valueBefore = id >= 0 ? manager.getParamValue (id) : 0.0f;
        const auto& history = manager.getUndoManager();
        const auto stepBefore = history.getCurrentIndex();

        // A field opened holds the window's input as a modal component until it closes, so that a click elsewhere
        // confirms it; the run's closing of every popup after an action took that hold from a field left open.
        auto* label = textEditor.findParentComponentOfClass<juce::Label>();
        const auto fieldHeld = label != nullptr && label->isCurrentlyModal();

        textEditor.setHighlightedRegion ({ 0, textEditor.getTotalNumChars() });
        textEditor.insertTextAtCaret (juce::CharPointer_UTF8 (text.c_str()));

        // ended by Return, Escape, Tab, Shift+Tab, or a click elsewhere: on a spot that takes no click, or anywhere
        const auto gestureOpenAtTheEnding = id >= 0 && manager.getGestureCount (id) > 0;
        static const char* const endings[] = { "Return", "Escape", "Tab", "Shift+Tab", "a click on an inert spot",
                                               "a click anywhere" };
        lastAction += std::string (", ended by ") + endings[ending];
        switch (ending)
        {
            case returnKey: textEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); break;
            case escapeKey: textEditor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); break;
            case tab:       keyThroughTheWindow (textEditor, juce::KeyPress (juce::KeyPress::tabKey)); break;
            case shiftTab:  keyThroughTheWindow (textEditor, juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0)); break;
            case clickOnAnInertSpot: click (pointIn (editor->getMainView().getHeaderPanel().getSignature()), {}); break;
            case clickAnywhere: click (randomPoint(), {}); break;
        }

        // Return, Tab, Shift+Tab and a click that acts on nothing else confirm what was typed alike: a number beyond
        // every range lands as the end of the range, in one gesture of the field's, one step of the history at most
        if (ending == escapeKey || ending == clickAnywhere || (ending == clickOnAnInertSpot && ! fieldHeld))
            return;

        pumpPending();
        if (typed != Typed::ordinary)
            expectTypedTextTaken (typed, text.size(), eventsBefore);
        if (id < 0 || HasFatalFailure())
            return;

        const auto what = " typed into " + std::string (ParamData::paramName[(size_t) id]) + " in action "
                        + std::to_string (actionUnderWay) + " (" + lastAction + ")";
        if (typed == Typed::aboveEveryRange || typed == Typed::belowEveryRange)
        {
            const auto& range = dynamic_cast<TdDawParameter&> (*manager.getHostParameter (id)).getRange();
            const auto end = (float) (typed == Typed::aboveEveryRange ? range.end : range.start);
            const auto slot = manager.getAutomatableParameter (id);
            ASSERT_TRUE (valueBefore == slot->snapToLegalValue (end) || manager.getParamValue (id) != valueBefore)
                << "a number beyond every range" << what << " did not land: " << ParamData::paramName[(size_t) id]
                << " still " << valueBefore << recentTraffic (true);
        }

        // (a press of the double-click that opened the field may hold a gesture on it still: the value lands in that)
        int begins = 0, ends = 0, setsOutside = 0, depth = gestureOpenAtTheEnding ? 1 : 0;
        std::string traffic;
        const auto& events = recorder.events();
        for (auto i = eventsBefore; i < events.size(); ++i)
        {
            const auto& e = events[i];
            if (e.id != id || e.sourceKind == 'u' || e.sourceKind == 'h')
                continue;
            traffic += " | " + e.toString();
            if (e.kind == ParamRecorder::Event::Kind::begin)
                ++begins, ++depth;
            else if (e.kind == ParamRecorder::Event::Kind::end)
                ++ends, --depth;
            else if (e.kind == ParamRecorder::Event::Kind::set && depth <= 0)
                ++setsOutside;
        }
        ASSERT_TRUE (begins <= 1 && setsOutside == 0)
            << "what was" << what << " came in " << begins << " gestures (" << ends << " ended), " << setsOutside
            << " writes outside them:" << traffic << recentTraffic (true);
        ASSERT_LE (history.getCurrentIndex() - stepBefore, 1) << "what was" << what << " made more than one undo step"
                                                               << recentTraffic (true);
    }

    /** A key pressed as the window system delivers it to the focused component of a window: through JUCE's peer,
        which offers it to the component, then to its parents and their key listeners. */
    static void keyThroughTheWindow (juce::Component& focused, const juce::KeyPress& key)
    {
        if (auto* window = focused.getPeer())
            window->handleKeyPress (key);
    }

    /** The id the field of a text editor edits: a chart value box's field, a filter box's row, OUTPUT; or -1. */
    static int fieldIdOf (juce::TextEditor& textEditor)
    {
        auto* label = textEditor.findParentComponentOfClass<juce::Label>();
        if (label == nullptr)
            return -1;
        if (auto* field = dynamic_cast<HandleValueTextBox*> (label))
            return field->getParameterId();
        return idEditedBy (*label);
    }

    static bool isAnAutoQSwitch (int id)
    {
        for (int band = 0; band < 4; ++band)
            for (int channel = 0; channel < 2; ++channel)
                if (id == ParamIds::eqAutoQ (band, channel))
                    return true;
        return false;
    }

    /** After Return on a number beyond every range, the value the field wrote is the end of its range that way; on
        arithmetic that came out as no number, nothing was written. The field's write comes first, before what
        follows it (a mirror, an auto-Q bandwidth). */
    void expectTypedTextTaken (Typed typed, size_t length, size_t eventsBefore)
    {
        const auto& events = recorder.events();
        for (auto i = eventsBefore; i < events.size(); ++i)
        {
            const auto& e = events[i];
            if (e.kind != ParamRecorder::Event::Kind::set || ! e.isAutomatable() || e.sourceKind == 'h' || e.sourceKind == 'u')
                continue;

            // a bandwidth typed switches its band's auto-Q off first
            if (isAnAutoQSwitch (e.id))
                continue;

            const auto what = "a text of " + std::to_string (length) + " characters typed with Return, in action "
                            + std::to_string (actionUnderWay) + " (" + lastAction + "), wrote " + e.toString() + " ("
                            + ParamData::paramName[(size_t) e.id] + ")";
            ASSERT_NE (typed, Typed::noNumber) << what << ": arithmetic that comes out as no number changes nothing";

            const auto& range = dynamic_cast<TdDawParameter&> (*manager.getHostParameter (e.id)).getRange();
            const auto end = typed == Typed::aboveEveryRange ? range.end : range.start;
            ASSERT_NEAR (e.value, end, 1.0e-3 * (range.end - range.start))
                << what << ": a number " << (typed == Typed::aboveEveryRange ? "above" : "below") << " every range gives its "
                << (typed == Typed::aboveEveryRange ? "top" : "bottom") << ", " << end;
            return;
        }
    }

    template <typename Kind>
    static Kind* findIn (juce::Component& c)
    {
        if (auto* found = dynamic_cast<Kind*> (&c))
            return found;
        for (auto* child : c.getChildren())
            if (auto* found = findIn<Kind> (*child))
                return found;
        return nullptr;
    }

    /** A click on the menu bar's undo or redo, or on a channel mode or channel button (the mode's question is
        answered after the action). */
    void clickHistoryOrChannel()
    {
        juce::Component* target = nullptr;
        const auto which = chance (6);

        if (which < 4)
        {
            lastAction = which < 2 ? "undo button" : "redo button";
            target = &editor->getMainMenu().getToolbarButton (which < 2 ? TdMainMenu::undoButtonIndex : TdMainMenu::redoButtonIndex);
        }
        else if (which == 4)
        {
            lastAction = "channel mode button";
            if (auto* modes = findIn<ChannelMode> (*editor))
                target = &modes->getButton (chance (3));
        }
        else
        {
            lastAction = "channel button";
            if (auto* channels = findIn<ChannelSelector> (*editor))
                target = &channels->getButton (chance (2));
        }

        if (target != nullptr && target->isShowing())
        {
            click (pointIn (*target), {});
        }
    }

    //==============================================================================
    // The chart: its handles and the value box beside the hovered one.

    ChartPanel& chart() { return editor->getMainView().getChartPanel().getChartPanel(); }

    /** The handles of the channel the chart shows. */
    std::vector<ChartHandle*> shownHandles()
    {
        std::vector<ChartHandle*> handles;
        if (auto* channel = chart().getShownChannel())
            for (const auto& [section, node] : channel->getSectionMap())
                if (auto* handle = node->getHandle())
                    handles.push_back (handle);
        return handles;
    }

    /** The shown handles whose centre lies on the chart, where a user can point at them. */
    std::vector<ChartHandle*> handlesInReach()
    {
        std::vector<ChartHandle*> handles;
        const auto area = chart().getLocalBounds().toFloat().reduced (4.0f);
        for (auto* handle : shownHandles())
            if (area.contains (handle->bounds.getCentre()))
                handles.push_back (handle);
        return handles;
    }

    juce::Point<float> centreInWindow (const ChartHandle& handle)
    {
        return editor->getLocalPoint (&chart(), handle.bounds.getCentre());
    }

    /** The value box on show beside the hovered handle, or null. */
    ChartTextBox* boxOnShow()
    {
        auto* handle = chart().getHoveredHandle();
        auto* box = handle != nullptr ? dynamic_cast<ChartTextBox*> (handle->getValueBox()) : nullptr;
        return box != nullptr && box->isShowing() ? box : nullptr;
    }

    /** A point inside a component, as a user aims at it: anywhere but its rim. */
    juce::Point<float> pointIn (juce::Component& c)
    {
        const auto area = editor->getLocalArea (&c, c.getLocalBounds()).toFloat().reduced (1.5f);
        std::uniform_real_distribution<float> u (0.0f, 1.0f);
        return { area.getX() + u (random) * area.getWidth(), area.getY() + u (random) * area.getHeight() };
    }

    /** Moves the pointer to p in a few steps, as a hand does. */
    void glide (juce::Point<float> p)
    {
        const auto from = lastPointer;
        for (int i = 1, steps = 1 + chance (3); i <= steps; ++i)
            mouse (from + (p - from) * ((float) i / (float) steps), {});
    }

    /** Moves onto a handle the chart shows; returns it, or null when there is none. */
    ChartHandle* hoverAHandle()
    {
        const auto handles = handlesInReach();
        if (handles.empty())
            return nullptr;

        auto* handle = handles[(size_t) chance ((int) handles.size())];
        glide (centreInWindow (*handle));
        return handle;
    }

    /** A user works in a value box: hovers a handle so that its box shows, moves onto a field of the box (now and
        then its engage button) and presses and drags, turns the wheel, double-clicks and types, or clicks; or
        flicks off the box onto another handle in one move and presses there. */
    void valueBoxAction()
    {
        auto* handle = hoverAHandle();
        auto* box = boxOnShow();
        if (handle == nullptr || box == nullptr)
        {
            lastAction = "value box (none on show)";
            return;
        }

        auto& target = chance (8) == 0 ? (juce::Component&) box->getEngageButton() : box->getField (chance (box->getNumFields()));
        glide (pointIn (target));
        auto p = lastPointer;

        switch (chance (5))
        {
            case 0:
            {
                lastAction = "value box drag";
                const auto keys = juce::ModifierKeys (chance (4) == 0 ? juce::ModifierKeys::shiftModifier : 0);
                mouse (p, keys.withFlags (juce::ModifierKeys::leftButtonModifier));
                for (int steps = 1 + chance (8); --steps >= 0;)
                {
                    p += { (float) (chance (5) - 2), (float) (chance (41) - 20) };
                    mouse (p, keys.withFlags (juce::ModifierKeys::leftButtonModifier));
                    if (chance (4) == 0)
                        clock.advance (250.0);
                }
                mouse (p, keys);
                break;
            }
            case 1:
                lastAction = "value box wheel";
                for (int turns = 1 + chance (6); --turns >= 0;)
                    wheel (p, 0.0f, (float) (chance (2) == 0 ? 1 : -1) * 0.1f * (float) (1 + chance (3)));
                break;
            case 2:
            {
                lastAction = "value box double-click";
                click (p, {});
                click (p, {});
                if (auto* textEditor = focusedTextEditor())
                {
                    lastAction = "value box typing";
                    typeInto (*textEditor);
                }
                break;
            }
            case 3:
                lastAction = "value box click";
                click (p, randomKeys());
                break;
            default:
                lastAction = "flick off a value box onto a handle";
                flickOnto (*handle);
                break;
        }
    }

    /** One quick move from the value box of `from` onto another handle, then a press there and a short drag. */
    void flickOnto (ChartHandle& from)
    {
        auto* box = from.getValueBox();
        std::vector<ChartHandle*> others;
        for (auto* handle : handlesInReach())
            if (handle != &from && box != nullptr && ! box->getBounds().toFloat().expanded (4.0f).contains (handle->bounds.getCentre()))
                others.push_back (handle);

        if (others.empty())
            return;

        auto p = centreInWindow (*others[(size_t) chance ((int) others.size())]);
        mouse (p, {});
        mouse (p, juce::ModifierKeys::leftButtonModifier);
        for (int steps = chance (4); --steps >= 0;)
            mouse (p += { 0.0f, (float) (chance (21) - 10) }, juce::ModifierKeys::leftButtonModifier);
        mouse (p, {});
    }

    /** Where the chart surface's hover search measures a handle from: its centre, held inside the chart. */
    static juce::Point<float> searchCentre (const ChartHandle& handle)
    {
        const auto c = handle.bounds.getCentre();
        return { juce::jlimit (0.0f, (float) handle.chartWidth, c.x), juce::jlimit (0.0f, (float) handle.chartHeight, c.y) };
    }

    /** For a press at p (in the window) on the chart surface, away from any value box: the section of the handle
        under p when every other handle is clearly farther, or no section when every handle is clearly beyond the
        hover reach. Nothing where the press may fairly go elsewhere (ties, a wheel burst, an open text field, a menu,
        another component or window over the chart). */
    std::optional<int> sectionClearlyUnder (juce::Point<float> p)
    {
        auto& surface = chart();
        auto* under = editor->contains (p) ? editor->getComponentAt (p) : nullptr;

        if (! noModalIsOpen() || under == nullptr || ! (under == &surface || surface.isParentOf (under))
            || surface.isWheelGestureActive() || surface.isValueEditorOpen() || surface.getPressedHandle() != nullptr)
            return {};

        const auto q = surface.getLocalPoint (editor.get(), p);

        // on the hovered value box (shown or not) the hover stays where it is
        auto onBox = [q] (const juce::Component* box) { return box != nullptr && box->getBounds().toFloat().expanded (2.0f).contains (q); };
        if (auto* hovered = surface.getHoveredHandle(); hovered != nullptr && onBox (hovered->getValueBox()))
            return {};
        for (auto* child : surface.getRoot().getChildren())
            if (child->isVisible() && onBox (child))
                return {};

        // generous next to the search's own offsets and roundings, a few pixels
        constexpr float margin = 12.0f;
        ChartHandle* nearest = nullptr;
        auto best = std::numeric_limits<float>::max();
        auto second = best;

        for (auto* handle : shownHandles())
        {
            const auto d = q.getDistanceFrom (searchCentre (*handle));
            if (d < best)
            {
                second = best;
                best = d;
                nearest = handle;
            }
            else
            {
                second = std::min (second, d);
            }
        }

        if (nearest != nullptr && nearest->bounds.contains (q) && searchCentre (*nearest) == nearest->bounds.getCentre()
            && second > best + margin)
            return (int) nearest->section;

        if (best > ChartPanel::hoverRadius + margin)
            return ChartPanel::noSection;

        return {};
    }

    /** A press goes to the handle under the pointer: it is the section hovered and pressed. */
    void expectPressTook (int section, juce::Point<float> p, int hoveredBefore, bool onBoxBefore)
    {
        const auto pressed = SectionBits::toInt (manager.getNonAutomatableParamValue (ParamData::mouseDragFilter), SectionBits::none);
        EXPECT_EQ (pressed, section) << "a press at " << p.toString() << " on the chart went to section " << pressed
                                     << ", the handle there is section " << section << " (hovered before the pointer came: "
                                     << hoveredBefore << (onBoxBefore ? ", on its value box" : "") << ", after the press: "
                                     << chart().getHoveredSection() << "), in action (" << lastAction << ")";
    }

    /** What the new editor's chart and filter boxes would take as hovered at a point of the window: whether the
        point lies over the chart, or over a filter box (which names its own section as hovered). */
    std::pair<bool, bool> overChartOrFilterBox (juce::Point<float> p)
    {
        auto* under = editor->contains (p) ? editor->getComponentAt (p) : nullptr;
        if (under == nullptr)
            return { false, false };

        const auto onChart = under == &chart() || chart().isParentOf (under);
        const auto onFilterBox = dynamic_cast<FilterParamsBox*> (under) != nullptr
                                 || under->findParentComponentOfClass<FilterParamsBox>() != nullptr;
        return { onChart, onFilterBox };
    }

    /** MOUSE OVER CHART, MOUSE OVER FILTER and MOUSE DRAG FILTER: a new editor, with the pointer off its chart and
        nothing pressed in it yet, shows nothing hovered or pressed on the chart. A filter box under the pointer
        names its own section as hovered. The display's own pointer, which this input never moves (a fine drag of
        a value field brings it back to where its press was), counts as well. */
    void expectNothingOnTheChartHovered (int action)
    {
        const auto real = editor->getLocalPoint (nullptr, juce::Desktop::getInstance().getMainMouseSource().getScreenPosition());
        const auto [inputOnChart, inputOnFilterBox] = overChartOrFilterBox (lastPointer);
        const auto [realOnChart, realOnFilterBox] = overChartOrFilterBox (real);

        if (inputOnChart || realOnChart)
            return;

        const auto named = [this] (int id)
        {
            return SectionBits::names (SectionBits::toInt (manager.getNonAutomatableParamValue (id), SectionBits::none),
                                       SectionBits::leftChannelBits | SectionBits::rightChannelBits);
        };

        EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::mouseOverChart), juce::var (false))
            << "MOUSE OVER CHART in a new editor, after action " << action;
        EXPECT_FALSE (named (ParamData::mouseDragFilter))
            << "MOUSE DRAG FILTER " << manager.getNonAutomatableParamValue (ParamData::mouseDragFilter).toString()
            << " in a new editor, after action " << action;

        if (! inputOnFilterBox && ! realOnFilterBox)
        {
            EXPECT_FALSE (named (ParamData::mouseOverFilter))
                << "MOUSE OVER FILTER " << manager.getNonAutomatableParamValue (ParamData::mouseOverFilter).toString()
                << " in a new editor, after action " << action;
        }
    }

    void pressKey()
    {
        const juce::KeyPress keys[] = { juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey),
                                        juce::KeyPress (juce::KeyPress::upKey), juce::KeyPress (juce::KeyPress::downKey),
                                        juce::KeyPress (juce::KeyPress::leftKey), juce::KeyPress (juce::KeyPress::tabKey),
                                        juce::KeyPress (juce::KeyPress::backspaceKey), juce::KeyPress (juce::KeyPress::spaceKey),
                                        juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 'z'),
                                        juce::KeyPress ('7', {}, '7') };
        const auto& key = keys[chance ((int) std::size (keys))];
        const bool typing = dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr;
        const bool used = peer().handleKeyPress (key);

        // With no value typed, Tab goes on to the host as the other keys the editor has no use for.
        if (key.isKeyCode (juce::KeyPress::tabKey) && ! typing)
        {
            EXPECT_FALSE (used) << "Tab taken with no value typed";
        }
    }

    static void collectEditableLabels (juce::Component& c, std::vector<juce::Label*>& out)
    {
        for (auto* child : c.getChildren())
        {
            if (! child->isVisible())
                continue;

            if (auto* label = dynamic_cast<juce::Label*> (child))
                if (label->isEditableOnSingleClick() || label->isEditableOnDoubleClick())
                    out.push_back (label);

            collectEditableLabels (*child, out);
        }
    }

    static void collectLabelsBeingEdited (juce::Component& c, std::vector<juce::Label*>& out)
    {
        for (auto* child : c.getChildren())
        {
            if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->isBeingEdited())
                out.push_back (label);

            collectLabelsBeingEdited (*child, out);
        }
    }

    /** Escape in every field whose text editor is open. */
    void leaveOpenTextFields()
    {
        std::vector<juce::Label*> editing;
        collectLabelsBeingEdited (*editor, editing);

        for (auto* label : editing)
            if (auto* textEditor = label->getCurrentTextEditor())
                textEditor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));

        pumpPending();
    }

    /** Popup menus, the question box and any other modal window the input opened: answered "no" at once. */
    void closePopups()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    }

    /** The channel-mode question, when the input asked it: now and then answered "YES" (the click arrives on a later
        turn of the message loop), so the channel mode changes and undo and redo cross modes. True when answered. */
    bool answerYesNowAndThen()
    {
        // drawn whether or not a question is open
        const auto yes = chance (2) == 0;
        auto answered = false;
        auto& modals = *juce::ModalComponentManager::getInstance();
        for (int i = modals.getNumModalComponents(); --i >= 0;)
        {
            if (auto* question = dynamic_cast<juce::AlertWindow*> (modals.getModalComponent (i));
                question != nullptr && question->getNumButtons() > 0 && yes)
            {
                question->triggerButtonClick ("YES");
                answered = true;
            }
        }
        return answered;
    }

    //==============================================================================
    /** Time passes until every gesture has ended (the unit's end on their timers, a wheel burst when it runs out). */
    bool waitUntilNoGestureIsOpen()
    {
        for (int round = 0; round < 20 && hasOpenGestures(); ++round)
        {
            holdStill();
            if (hasOpenGestures())
                letTimePass (HwGestureTiming::maxIntervalMs + 10);
        }

        return ! hasOpenGestures();
    }

    bool hasOpenGestures() const
    {
        for (int id = 0; id < ParamData::numAutomatableParams; ++id)
            if (manager.getGestureCount (id) != 0)
                return true;

        return false;
    }

    /** Whether the unit holds a gesture open on the id: its changes come in gestures that end on their own timers. */
    bool unitHoldsGesture (int id) const
    {
        return instance.hidBridge != nullptr && juce::isPositiveAndBelow (id, ParamData::snapshotParamId)
            && instance.hidBridge->getHardwareParam (id).isGestureActive();
    }

    /** The other channel's id of a left or right id, or -1. */
    int partnerOf (int id) const
    {
        const auto& left = manager.getLeftChannelParamIds();
        const auto& right = manager.getRightChannelParamIds();
        for (size_t k = 0; k < left.size(); ++k)
        {
            if (left[k] == id)
                return right[k];
            if (right[k] == id)
                return left[k];
        }
        return -1;
    }

    /** How many gestures on the id follow gestures the unit holds: its own; in stereo, the one the linker opens
        alongside a gesture of the unit on the other channel; and on a bandwidth, the one the auto-Q rule opens
        alongside a gesture on its band's gain (the unit's, or the linker's mirror of it), which stays open until
        that gesture ends even when the unit's memory has switched auto-Q off meanwhile. */
    int gesturesFollowingTheUnit (int id) const
    {
        auto held = (int) unitHoldsGesture (id) + (int) unitHoldsGesture (partnerOf (id));

        for (int band = 0; band < 4; ++band)
            for (int channel = 0; channel < 2; ++channel)
                if (id == ParamIds::eqBandwidth (band, channel))
                {
                    const auto gain = ParamIds::eqGain (band, channel);
                    held += (int) unitHoldsGesture (gain) + (int) unitHoldsGesture (partnerOf (gain));
                }

        return held;
    }

    /** How many gestures on the id may stay open with no button down, beside the unit's: a wheel burst on a value
        box, and one on a handle itself, each run until the wheel rests (or the pointer moves, on a box), and hold
        the edit of their section (either channel) with them. The chart keeps which field a burst on a box began
        on to itself (the channel shown may have switched since): while one runs, any section's value counts. */
    int gesturesOfWheelBursts (int id)
    {
        if (editor == nullptr)
            return 0;

        const auto section = sectionBitsOf (id);
        const auto bothChannels = [] (int s) { return s | (s << 10) | (s >> 10); };
        auto held = chart().isWheelGestureActive() && section != 0 ? 1 : 0;

        if (auto* channels = chart().getRoot().getChannelSwitch())
            for (int i = 0; i < channels->getNumChildren(); ++i)
                if (auto* channel = dynamic_cast<ChannelGraphNode*> (channels->getChild (i)))
                    for (const auto& [bits, node] : channel->getSectionMap())
                        if (auto* handle = node->getHandle(); handle != nullptr && handle->wheelGestureOpen)
                            held += (bothChannels (bits) & section) != 0 ? 1 : 0;

        return held;
    }

    /** The ids with gestures open, each with its count ("27x1"); when asked, without those that follow gestures
        the unit holds, or a wheel burst. */
    std::string openGestures (bool withoutTheUnits)
    {
        std::ostringstream out;
        for (int id = 0; id < ParamData::numAutomatableParams; ++id)
        {
            const auto count = manager.getGestureCount (id);
            const auto allowed = withoutTheUnits ? gesturesFollowingTheUnit (id) + gesturesOfWheelBursts (id) : 0;
            if (count < 0 || count > allowed)
                out << " " << id << "x" << count;
        }
        return out.str();
    }

    /** The last automatable events (or only writes) and audition writes, up to an event or the latest, for a
        failure's message. */
    std::string recentTraffic (bool writesOnly = false, size_t end = std::numeric_limits<size_t>::max()) const
    {
        const auto full = std::getenv ("SOLVANOR_FULL_TRAFFIC") != nullptr;
        std::vector<std::string> lines;
        const auto& events = recorder.events();
        size_t a = 0;
        for (size_t i = 0; i < std::min (end, events.size()); ++i)
        {
            for (; full && a < actionStarts.size() && actionStarts[a].second <= i; ++a)
                lines.push_back ("== ACTION " + std::to_string (actionStarts[a].first) + " " + actionNames[a]);

            const auto& e = events[i];
            if ((e.isAutomatable() && ! (writesOnly && e.kind != ParamRecorder::Event::Kind::set))
                || e.id == ParamData::filterAuditionLeft || e.id == ParamData::filterAuditionRight)
                lines.push_back (e.toString() + (full ? "/" + std::string (1, e.sourceKind) : std::string()));
        }

        // SOLVANOR_FULL_TRAFFIC: a longer tail, for writes whose cause lies further back
        const size_t tail = std::getenv ("SOLVANOR_FULL_TRAFFIC") != nullptr ? 3000 : 40;
        std::string out = "\nlast traffic:";
        for (auto i = lines.size() > tail ? lines.size() - tail : 0; i < lines.size(); ++i)
            out += " | " + lines[i];
        return out;
    }

    /** With SOLVANOR_FULL_TRAFFIC set, every write and gesture since the rules were last checked, action by action,
        each with its source's kind: what a failure of the rules needs to be read. */
    std::string fullTraffic() const
    {
        if (std::getenv ("SOLVANOR_FULL_TRAFFIC") == nullptr)
            return {};
        std::string out = "\nFULL TRAFFIC since event " + std::to_string (lastCheckEvent) + ":\n";
        const auto& events = recorder.events();
        size_t a = 0;
        for (size_t i = lastCheckEvent; i < events.size(); ++i)
        {
            while (a < actionStarts.size() && actionStarts[a].second <= i)
            {
                if (actionStarts[a].second >= lastCheckEvent)
                    out += "\n== ACTION " + std::to_string (actionStarts[a].first) + " " + actionNames[a] + "\n";
                ++a;
            }
            const auto& e = events[i];
            if (e.isAutomatable())
                out += " | " + e.toString() + "/" + std::string (1, e.sourceKind);
            else if (e.id == ParamData::hardwareAB || e.id == ParamData::selectedChannel)
                out += " | " + e.toString();
        }
        return out;
    }

    /** With no button down nothing is held: no gesture open but the unit's, no filter auditioned, and every step of
        the undo history changes a value. */
    void expectNothingHeld (int action)
    {
        const auto open = openGestures (true);
        ASSERT_TRUE (open.empty()) << "gestures open after action " << action << " (" << lastAction << "):" << open
                                   << recentTraffic();
        ASSERT_EQ (manager.getNonAutomatableParamValue (ParamData::filterAuditionLeft), juce::var (0))
            << "after action " << action << " (" << lastAction << ")";
        ASSERT_EQ (manager.getNonAutomatableParamValue (ParamData::filterAuditionRight), juce::var (0))
            << "after action " << action << " (" << lastAction << ")";

        expectNoEmptyStep (action);
    }

    /** Every step of the undo history changes a value, or rows of the snapshot table not on show (a load, a paste to
        all snapshots). While gestures are open (the unit's end on their own timers) the step they belong to is still
        forming: it may hold no change yet, and goes when they end so. */
    void expectNoEmptyStep (int action)
    {
        auto& undo = manager.getUndoManager();
        const auto forming = hasOpenGestures() ? undo.getCurrentIndex() : -1;

        for (int i = 0; i + 1 < undo.getNumEntries(); ++i)
        {
            const auto* rows = undo.getTableChange (i + 1);
            if (i + 1 != forming && (rows == nullptr || rows->before == rows->after))
            {
                ASSERT_NE (undo.getEntry (i), undo.getEntry (i + 1))
                    << "undo step " << i + 1 << " of " << undo.getNumEntries() - 1 << " changes nothing, after action "
                    << action << " (" << lastAction << "), the live entry is " << undo.getCurrentIndex() << recentTraffic()
                    << fullTraffic();
            }
        }
    }

    /** Nothing of the plug-in's is on its way to the unit: every value and setting sent has come back. */
    bool unitHasEverything() const
    {
        auto* bridge = instance.hidBridge.get();
        if (bridge == nullptr)
            return true;

        // a reset or a recall of the unit's settings still under way
        if (bridge->getSyncState() != HidSyncStateMachine::synchronised)
            return false;

        for (int id = 0; id < ParamData::snapshotParamId; ++id)
            if (! bridge->getHardwareParam (id).getExchange().hasNothingOnItsWay())
                return false;

        for (int s = 0; s < SolvaneHidBridge::numSettings; ++s)
            if (! bridge->getSetting ((SolvaneHidBridge::Setting) s).getExchange().hasNothingOnItsWay())
                return false;

        return true;
    }

    /** Waits until the unit and the plug-in agree and hold still: the unit has taken everything sent, a few of its
        reports have been read since and what they brought has been applied, and every gesture has ended. The unit
        answers on its own thread: a memory switched by the last clicks may still be arriving when the input stops,
        and its values would land in the middle of a walk through the undo history. */
    bool waitForTheUnitToSettle()
    {
        for (int round = 0; round < 20; ++round)
        {
            holdStill();

            if (! hasOpenGestures() && unitHasEverything())
                return true;

            // the user waits: the unit's gestures end on their timers, values it has not confirmed go out again, and
            // a wheel burst runs out
            letTimePass (std::max (HwGestureTiming::maxIntervalMs, HwValueExchange::echoPeriodMs) + 10);
        }

        return false;
    }

    /** Time passes with no input: on the hardware clock and the frame clock (one frame). */
    void letTimePass (int ms)
    {
        hwClock.advance (ms);
        clock.advance (ms);
        serviceTheBridge();
    }

    /** Runs the bridge's echo and gesture timers due by the hardware clock now, as its own timer does when it next
        fires: the run does not wait for that. */
    void serviceTheBridge()
    {
        if (auto* bridge = instance.hidBridge.get())
            bridge->serviceTimers (hwClock.nowMs());
        pumpPending();
    }

    /** Whether the plug-in has a value or setting waiting to go to the unit, or a reset or recall under way. */
    bool anythingWaitingToSend() const
    {
        auto* bridge = instance.hidBridge.get();
        if (bridge == nullptr)
            return false;

        if (bridge->getSyncState() != HidSyncStateMachine::synchronised)
            return true;

        for (int id = 0; id < ParamData::snapshotParamId; ++id)
            if (bridge->getHardwareParam (id).getExchange().isWaitingToSend())
                return true;

        for (int s = 0; s < SolvaneHidBridge::numSettings; ++s)
            if (bridge->getSetting ((SolvaneHidBridge::Setting) s).getExchange().isWaitingToSend())
                return true;

        return false;
    }

    /** Whether anything is on its way between the plug-in and the unit, or they show other memories or values. */
    bool anythingInFlight() const
    {
        return anythingWaitingToSend() || ! unitHasEverything()
            || (int) manager.getNonAutomatableParamValue (ParamData::hardwareAB) != unitMemory()
            || ! differencesFrom (unit->getSettingsFrame (unitMemory())).empty();
    }

    /** Between actions the run holds still until what comes next no longer hangs on the machine's pace: the hardware
        clock catches up with the input's time, the bridge's timers due by then run now, and the unit's traffic has
        come through (everything sent has reached the unit, a few of its reports have been read since, and what they
        brought has been applied). The unit answers on its own thread: its reports are held while the input acts and
        go one by one here, so how much of a memory switch or an echo has landed, and in what order with the
        plug-in's own messages, is the same in every run. */
    void holdStill()
    {
        watchdog.beat (actionUnderWay, lastAction);
        settleDisplay();
        hwClock.advance (time - hwTimeSeen);
        hwTimeSeen = time;
        serviceTheBridge();

        if (instance.hidBridge == nullptr || ! anythingInFlight())
            return;

        // the unit's reports go one at a time, each handled (its reply taken) before the next: the exchange runs
        // in the same steps in every run
        auto replies = unit->getReplyCount();
        auto since = unit->getReportCount();   // the report count when the last reply came in

        for (int step = 0; step < 1000; ++step)
        {
            pumpPending();

            if (const auto now = unit->getReplyCount(); now != replies)
            {
                replies = now;
                since = unit->getReportCount();
            }

            // a status and a settings report handled since the last reply, nothing left to send, the memories alike:
            // what the unit holds has been read, and what it brought is posted (applied by the next turn)
            if (unit->getReportCount() >= since + 2 && ! anythingWaitingToSend()
                && (int) manager.getNonAutomatableParamValue (ParamData::hardwareAB) == unitMemory())
            {
                pumpPending();
                if (! anythingWaitingToSend())
                    return;
            }

            bus.deliverReports (1);
        }

        // the plug-in and the unit still exchanging after a thousand reports (a fault keeps them apart)
        if (lastAction.find (", the unit's traffic not at rest") == std::string::npos)
            lastAction += ", the unit's traffic not at rest";
    }

    /** With no menu open, "MOUSE OVER EDITOR" is true only while the pointer is over the window. The input moves no
        real pointer: its pointer is where its last event went (to within a pixel, as the editor rounds the sub-pixel
        positions of this input). The display's real pointer, which this input never moves, also sends its crossings
        when a window opens under it: over the window, it too counts. */
    void expectMouseOverEditorOnlyWithThePointerOver (int action)
    {
        if (! noModalIsOpen() || ! (bool) manager.getNonAutomatableParamValue (ParamData::mouseOverEditor))
            return;

        const auto window = editor->getScreenBounds().toFloat().expanded (1.0f);
        const auto moved = editor->localPointToGlobal (lastPointer);
        const auto real = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition();
        ASSERT_TRUE (window.contains (moved) || window.contains (real))
            << "MOUSE OVER EDITOR is true with the pointer last moved to " << moved.toString() << " (the display's at "
            << real.toString() << ") off the window " << window.toString() << ", after action " << action << " ("
            << lastAction << ")";
    }

    /** Remembers every listener of the editor that may write a parameter: its components, and the chart's curve
        nodes and handles, which are not components. */
    void noteEditorSources()
    {
        std::function<void (juce::Component&)> components = [&] (juce::Component& c)
        {
            if (auto* l = dynamic_cast<TdParamsManager::AutomatableParamListener*> (&c))
                editorSources.insert (ParamRecorder::sourceOf (l));
            for (auto* child : c.getChildren())
                components (*child);
        };
        components (*editor);

        std::function<void (GraphNode&)> nodes = [&] (GraphNode& node)
        {
            for (int i = 0; i < node.getNumChildren(); ++i)
            {
                auto* child = node.getChild (i);
                if (auto* l = dynamic_cast<TdParamsManager::AutomatableParamListener*> (child))
                    editorSources.insert (ParamRecorder::sourceOf (l));
                if (auto* part = dynamic_cast<SVE_GraphPartNode*> (child); part != nullptr && part->getHandle() != nullptr)
                    editorSources.insert (ParamRecorder::sourceOf (static_cast<TdParamsManager::AutomatableParamListener*> (part->getHandle())));
                nodes (*child);
            }
        };
        nodes (chart().getRoot());
    }

    /** The sections an id belongs to (either channel's bits), none for the ids of no section. */
    static int sectionBitsOf (int id)
    {
        return SectionBits::normalise (getParamHandleId (id)) & (SectionBits::leftChannelBits | SectionBits::rightChannelBits);
    }

    /** Every write of an automatable id the host sees lies inside a gesture on that id, so the host records it and
        the history makes it a step: the editor's (its components, the chart's curve nodes, handles and value boxes),
        the unit's, the linkers' and the auto-Q rule's alike. Only the host's own writes come without one. */
    void expectEditorWritesInGestures (int action)
    {
        const auto& events = recorder.events();
        for (; checkedEvents < events.size(); ++checkedEvents)
        {
            const auto& e = events[checkedEvents];
            if (! e.isAutomatable() || ! juce::isPositiveAndBelow (e.id, ParamData::numAutomatableParams))
                continue;

            auto& open = gestureHeard[(size_t) e.id];

            if (e.kind == ParamRecorder::Event::Kind::begin)
                open = true;
            else if (e.kind == ParamRecorder::Event::Kind::end)
                open = false;
            else if (! open && e.sourceKind != 'h')
            {
                ++checkedEvents;
                FAIL() << "a write outside any gesture on its id, by a writer of kind '" << e.sourceKind << "': " << e.toString() << " ("
                       << ParamData::paramName[(size_t) e.id] << "), in action " << action << " (" << lastAction << ")"
                       << recentTraffic (false, checkedEvents);
            }
        }
    }

    /** After an undo or redo that lands in stereo, each pair of linked values the entry stepped to held alike
        (the engage switches are linked only when asked) is alike on show. A snapshot recalled in stereo may bring
        its channels apart, as they were stored: an entry may hold them so. Where a snapshot was switched to after
        the step (an arrow clicked behind an Undo), its recall decides what is on show: the row it brought, as the
        table held it at the switch, stands for the entry. */
    void expectChannelsAlikeAfterAHistoryStep (int action)
    {
        auto entry = std::exchange (historyCommands.stepTo, std::nullopt);
        const auto rowSwitchedTo = std::exchange (historyCommands.rowSwitchedTo, std::nullopt);
        if (! entry.has_value() || std::nearbyint (manager.getParamValue (ParamData::eqModeParamId)) != 0.0f)
            return;

        const auto switchedAfter = (float) manager.getCurrentSnapshotNumber() != (*entry)[ParamData::snapshotParamId];
        if (switchedAfter)
        {
            ASSERT_TRUE (rowSwitchedTo.has_value()) << "snapshot " << manager.getCurrentSnapshotNumber() + 1
                                                    << " on show after the undo or redo of action " << action
                                                    << " (" << lastAction << ") with no switch heard since";
            entry = rowSwitchedTo;
        }

        // the unit's own settings, come in since (a memory switched by the input's clicks), stand as they came
        noteLastWriters();
        std::string apart;
        const auto& left = manager.getLeftChannelParamIds();
        const auto& right = manager.getRightChannelParamIds();
        for (size_t k = 0; k < left.size(); ++k)
        {
            const auto l = (size_t) left[k], r = (size_t) right[k];

            // a step that holds a pair apart (the unit's settings came in so) gives it back so
            if ((*entry)[l] != (*entry)[r] && manager.getParamValue (left[k]) == (*entry)[l]
                && manager.getParamValue (right[k]) == (*entry)[r])
                recalledApart.insert ({ (int) k, (*entry)[l], (*entry)[r] });

            if (left[k] != ParamData::engageLParamId && (*entry)[l] == (*entry)[r] && lastWriter[l] != 'u' && lastWriter[r] != 'u'
                && manager.getParamValue (left[k]) != manager.getParamValue (right[k]))
                apart += std::string (" ") + ParamData::paramName[l] + " " + std::to_string (manager.getParamValue (left[k]))
                       + " and " + std::to_string (manager.getParamValue (right[k])) + " (held " + std::to_string ((*entry)[l]) + ");";
        }

        EXPECT_TRUE (apart.empty()) << "STEREO with channels apart after the undo or redo of action " << action << " ("
                                    << lastAction << ")" << (switchedAfter ? " and the switch after it" : "") << ":"
                                    << apart << recentTraffic (true);
    }

    /** The values on show are exactly those of the history's live entry as it was held before the walk began. */
    void expectEntryGivenBack (const std::vector<DorvelUndoManager::ValueSet>& held, const std::string& step)
    {
        const auto index = manager.getUndoManager().getCurrentIndex();
        ASSERT_TRUE (juce::isPositiveAndBelow (index, (int) held.size()));

        for (int id = 0; id < ParamData::numAutomatableParams; ++id)
            EXPECT_EQ (manager.getParamValue (id), manager.getAutomatableParameter (id)->snapToLegalValue (held[(size_t) index][(size_t) id]))
                << step << " to entry " << index << " gives " << ParamData::paramName[(size_t) id] << " another value than the entry held";
    }

    /** No setting holds a number that is none (NaN or infinite): the state would save it. */
    void expectNoSettingHoldsNaN (int action)
    {
        for (int id = 0; id < ParamData::numNonAutomatableParams; ++id)
        {
            const auto v = manager.getNonAutomatableParamValue (id);
            ASSERT_FALSE ((v.isDouble() || v.isInt() || v.isInt64()) && ! std::isfinite ((double) v))
                << ParamData::naParamName[(size_t) id] << " holds " << v.toString() << " after action " << action << " ("
                << lastAction << ")";
        }
    }

    /** Every text editor open in a field is on show, up to its window: one in a hidden box takes no keys a user
        could see going anywhere. Every window of the process counts (the analyser's settings too). */
    void expectNoTextEditorOpenOutOfSight (int action)
    {
        for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        {
            auto* window = juce::Desktop::getInstance().getComponent (i);
            if (window == nullptr || ! window->isVisible())
                continue;

            std::vector<juce::Label*> editing;
            collectLabelsBeingEdited (*window, editing);
            for (auto* label : editing)
            {
                std::string hidden;
                for (juce::Component* c = label; c != nullptr; c = c->getParentComponent())
                    if (! c->isVisible())
                        hidden = c->getName().isNotEmpty() ? c->getName().toStdString() : typeid (*c).name();

                // told once a run, which goes on: the other rules still hold meanwhile
                if (! hidden.empty() && ! editorOutOfSightTold)
                {
                    editorOutOfSightTold = true;
                    ADD_FAILURE() << "a text editor is open in the field \"" << label->getText().toStdString()
                                  << "\" inside a hidden " << hidden << ", after action " << action << " (" << lastAction << ")";
                }
            }
        }
    }

    /** An undo gives back the rows of the snapshot table not on show as they were when the history last stood at
        the entry it steps to: what the step undone did to them (a row left or switched to, a paste) is undone with
        it. Checked when an action heard one undo; the table is noted at each entry as actions leave it. The notes
        follow their entries, not the indices: in a full history each new step drops the oldest entry and every
        index moves down one (and a step given back brings the oldest back). */
    void expectAnUndoLeavesTheRowsNotOnShow (int action)
    {
        auto& undo = manager.getUndoManager();
        const auto index = undo.getCurrentIndex();
        const auto& table = manager.getPreset().snapshots;
        const auto heard = historyCommands.heard - historyHeardBefore;
        const auto undos = historyCommands.undos - undosBefore;
        historyHeardBefore = historyCommands.heard;
        undosBefore = historyCommands.undos;

        // Input handed over in the same batch after the undo may make steps of its own (a drag, a switch): the
        // history then stands past the entry the undo stepped to, at an index that once named another entry (the
        // oldest is dropped at the length limit), and the rows left are theirs to change.
        if (heard == 1 && undos == 1 && historyCommands.undoneTo == index && ! hasOpenGestures()
            && ! manager.isRecallPending())
        {
            if (const auto at = tableAtEntry.find (&undo.getEntry (index));
                at != tableAtEntry.end() && holds (undo.getEntry (index), at->second.first))
            {
                const auto current = manager.getCurrentSnapshotNumber();
                std::ostringstream changed;
                for (int row = 0; row < ParamData::numSnapshots; ++row)
                    for (int id = 0; id < ParamData::snapshotParamId && row != current; ++id)
                        if (table[(size_t) row][(size_t) id] != at->second.second[(size_t) row][(size_t) id])
                            changed << " snapshot " << row + 1 << " " << ParamData::paramName[(size_t) id] << " "
                                    << table[(size_t) row][(size_t) id] << " for " << at->second.second[(size_t) row][(size_t) id] << ";";

                ASSERT_TRUE (changed.str().empty()) << "the undo in action " << action << " (" << lastAction << ") to entry "
                                                    << index << " left rows not on show otherwise than they were there:"
                                                    << changed.str() << recentTraffic (true);
            }
        }

        // the notes of entries the history no longer holds go with them
        std::set<const void*> held;
        for (int i = 0; i < undo.getNumEntries(); ++i)
            held.insert (&undo.getEntry (i));
        for (auto it = tableAtEntry.begin(); it != tableAtEntry.end();)
            it = held.count (it->first) == 0 ? tableAtEntry.erase (it) : std::next (it);

        if (! hasOpenGestures() && ! manager.isRecallPending())
        {
            std::array<float, ParamData::numAutomatableParams> entry {};
            for (int id = 0; id < ParamData::numAutomatableParams; ++id)
                entry[(size_t) id] = manager.getAutomatableParameter (id)->snapToLegalValue (undo.getEntry (index)[(size_t) id]);
            tableAtEntry[&undo.getEntry (index)] = { entry, table };
        }
        else
        {
            tableAtEntry.erase (&undo.getEntry (index));
        }
    }

    void expectValuesInRange (int action)
    {
        for (int id = 0; id < ParamData::numAutomatableParams; ++id)
        {
            auto* p = dynamic_cast<TdDawParameter*> (manager.getHostParameter (id));
            ASSERT_NE (p, nullptr) << id;
            const auto v = manager.getParamValue (id);
            const auto& range = p->getRange();
            ASSERT_TRUE (std::isfinite (v)) << "id " << id << " after action " << action;
            ASSERT_GE (v, (float) range.start) << "id " << id << " after action " << action;
            ASSERT_LE (v, (float) range.end) << "id " << id << " after action " << action;
        }
    }

    void expectUndoHistoryConsistent (int action)
    {
        auto& undo = manager.getUndoManager();
        ASSERT_GE (undo.getNumEntries(), 1) << action;
        ASSERT_LE (undo.getNumEntries(), DorvelUndoManager::maximumEntries) << action;
        ASSERT_TRUE (juce::isPositiveAndBelow (undo.getCurrentIndex(), undo.getNumEntries())) << action;
        ASSERT_EQ (manager.getNonAutomatableParamValue (ParamData::canUndo), juce::var (undo.canUndo())) << action;
        ASSERT_EQ (manager.getNonAutomatableParamValue (ParamData::canRedo), juce::var (undo.canRedo())) << action;

        // the current entry follows the live values (the defaults it starts from are kept as given, unsnapped)
        for (int id = 0; id < ParamData::numAutomatableParams; ++id)
            ASSERT_EQ (manager.getAutomatableParameter (id)->snapToLegalValue (undo.getLiveEntry()[(size_t) id]),
                       manager.getParamValue (id))
                << "id " << id << " after action " << action;
    }

    //==============================================================================
    // The unit's settings, as its memories hold them and the plug-in reads and writes them.

    using Frame = SimulatedUnit::Report;

    /** The memory the unit reports, 0 (A) or 1 (B). */
    int unitMemory() const { return HidMainFrame::hardwareAB.read (unit->getMainFrame().data()) != 0 ? 1 : 0; }

    static int selectedChannelOf (const Frame& frame)
    {
        return HidSettingsFrame::selectedChannel.read (frame.data()) != 0 ? 1 : 0;
    }

    int selectedChannel() const { return (int) manager.getNonAutomatableParamValue (ParamData::selectedChannel); }

    int channelMode() const { return (int) std::nearbyint (manager.getParamValue (ParamData::eqModeParamId)); }

    std::string modeAndChannel() const
    {
        static const char* const modes[] = { "STEREO", "M/S", "DUAL" };
        static const char* const channels[][2] = { { "LEFT", "RIGHT" }, { "MID", "SIDE" }, { "LEFT", "RIGHT" } };
        const auto mode = juce::jlimit (0, 2, channelMode());
        return std::string (modes[mode]) + " with " + channels[mode][selectedChannel() != 0 ? 1 : 0] + " selected";
    }

    /** Where the plug-in shows other than a settings frame holds, control by control in the unit's own steps, and the
        selected channel; empty where they agree. */
    std::string differencesFrom (const Frame& frame, bool withSelectedChannel = true) const
    {
        std::ostringstream out;
        for (int id = 0; id < HidSettingsFrame::numReportedParams; ++id)
        {
            const auto held = HidSettingsFrame::fieldForParam (id).read (frame.data());
            if (toDevice[(size_t) id] (manager.getParamValue (id)) != held)
                out << " " << ParamData::paramName[(size_t) id] << " " << manager.getParamValue (id) << " for "
                    << toValue[(size_t) id] (held) << ";";
        }

        if (withSelectedChannel && selectedChannelOf (frame) != selectedChannel())
            out << " SELECTED CHANNEL " << selectedChannel() << " for " << selectedChannelOf (frame) << ";";

        return out.str();
    }

    /** The fields of a settings frame that another holds otherwise, with both bytes. */
    static std::string changedFields (const Frame& was, const Frame& now)
    {
        std::ostringstream out;
        for (int id = 0; id < HidSettingsFrame::numReportedParams; ++id)
        {
            const auto field = HidSettingsFrame::fieldForParam (id);
            if (field.read (was.data()) != field.read (now.data()))
                out << " " << ParamData::paramName[(size_t) id] << " byte " << field.read (now.data()) << " for "
                    << field.read (was.data()) << ";";
        }

        if (selectedChannelOf (was) != selectedChannelOf (now))
            out << " SELECTED CHANNEL " << selectedChannelOf (now) << " for " << selectedChannelOf (was) << ";";

        return out.str();
    }

    /** A setting a user leaves in one of the unit's memories: STEREO half the time, with both channels alike, else
        M/S or DUAL with the channels apart; the engage switches alike (a link would mirror them) and the bandwidth of
        every band with auto-Q on by its rule, as the unit keeps them. Drawn from the unit's own stream. */
    Frame makeUnitSetting (int memory)
    {
        std::uniform_real_distribution<double> anywhere (0.0, 1.0);
        std::array<float, ParamData::numAutomatableParams> v {};

        // each value as the unit holds it: a legal value of the plug-in, in the unit's steps and back
        const auto asTheUnitHolds = [&] (int id, float value)
        {
            const auto& slot = *manager.getAutomatableParameter (id);
            return slot.snapToLegalValue (toValue[(size_t) id] (toDevice[(size_t) id] (slot.snapToLegalValue (value))));
        };

        for (int id = 0; id < HidSettingsFrame::numReportedParams; ++id)
        {
            const auto& range = dynamic_cast<TdDawParameter&> (*manager.getHostParameter (id)).getRange();
            v[(size_t) id] = asTheUnitHolds (id, (float) range.convertFrom0to1 (anywhere (unitRandom)));
        }

        const auto mode = std::max (0, std::uniform_int_distribution<int> (-2, 2) (unitRandom));
        v[ParamIds::eqMode] = (float) mode;

        for (int band = 0; band < 4; ++band)
        {
            for (int channel = 0; channel < 2; ++channel)
            {
                const auto autoQ = (size_t) ParamIds::eqAutoQ (band, channel);
                const auto bandwidth = ParamIds::eqBandwidth (band, channel);
                if (v[autoQ] < 0.5f)
                    continue;

                const auto rule = AutoQSetter::bandwidthForGain (v[(size_t) ParamIds::eqGain (band, channel)]);
                v[(size_t) bandwidth] = asTheUnitHolds (bandwidth, rule);

                // a bandwidth the unit cannot hold as the rule gives it goes with auto-Q off
                if (v[(size_t) bandwidth] != manager.getAutomatableParameter (bandwidth)->snapToLegalValue (rule))
                    v[autoQ] = 0.0f;
            }
        }

        const auto& left = manager.getLeftChannelParamIds();
        const auto& right = manager.getRightChannelParamIds();
        for (size_t k = 0; k < left.size(); ++k)
            if (mode == 0 || left[k] == ParamIds::engageL)
                v[(size_t) right[k]] = v[(size_t) left[k]];

        Frame frame {};
        frame[0] = (juce::uint8) HidReport::settingsTypeForMemory (memory);
        auto* bytes = reinterpret_cast<char*> (frame.data());
        for (int id = 0; id < HidSettingsFrame::numReportedParams; ++id)
            SolvaneHidCodecs::getLambdaUpdateFrame (id) (bytes, toDevice[(size_t) id] (v[(size_t) id]));

        if (mode != 0 && anywhere (unitRandom) < 0.5)
            HidSettingsFrame::selectedChannel.write (frame.data(), HidSettingsFrame::selectedChannel.mask);

        return frame;
    }

    /** The user leaves a setting in a memory of the unit (one it does not report now). */
    void putSettingIntoMemory (int memory, const Frame& frame)
    {
        for (int b = 1; b < SimulatedUnit::reportSize; ++b)
            unit->setSettingsByte (memory, b, frame[(size_t) b]);
    }

    /** "Recall hardware settings", chosen in the main menu as a user does: the menu button clicked, then Down to its
        first item and Return. True once the menu has closed with the choice. */
    bool chooseRecallInTheMainMenu()
    {
        click (pointIn (editor->getMainMenu().getToolbarButton (TdMainMenu::menuButtonIndex)), {});
        if (! pumpUntil ([] { return ! noModalIsOpen(); }, 20000))
            return false;

        peer().handleKeyPress (juce::KeyPress (juce::KeyPress::downKey));
        peer().handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        return pumpUntil (noModalIsOpen, 20000);
    }

    /** A value typed and left open, then a tap on the other memory: the id typed into, the recorder's events before
        the tap, and whether the host restored a state in the switch's wait. */
    struct TypedInTheWait
    {
        int id;
        size_t eventsBefore;
        bool restored;
    };

    /** The value the tap's press committed went to the memory it was typed on, before the switch. A restore's own
        writes (no writer) are no typing. */
    void expectTheTypedValueInTheMemoryLeft (int action, const std::optional<TypedInTheWait>& typed, int memoryLeft)
    {
        if (! typed.has_value() || ! juce::isPositiveAndBelow (typed->id, HidSettingsFrame::numReportedParams))
            return;

        const auto id = typed->id;
        const auto& events = recorder.events();
        for (auto i = typed->eventsBefore; i < events.size(); ++i)
        {
            const auto& e = events[i];
            if (e.kind != ParamRecorder::Event::Kind::set || e.id != id || e.sourceKind == 'u' || e.sourceKind == 'h'
                || (typed->restored && e.sourceKind == ' '))
                continue;

            const auto inMemory = HidSettingsFrame::fieldForParam (id).read (unit->getSettingsFrame (memoryLeft).data());
            ASSERT_EQ (inMemory, toDevice[(size_t) id] ((float) (double) e.value))
                << "the value typed (" << ParamData::paramName[(size_t) id] << " " << (double) e.value << ") before the tap on "
                << (memoryLeft == 0 ? "memory B" : "memory A") << " is not in the memory it was typed on, in action "
                << action << " (" << lastAction << ")" << recentTraffic (true);
            break;
        }
    }

    /** The unit's own settings come in, in whatever mode the input has left the plug-in: a click on the other
        memory's button in the menu bar (where the user has left a new setting, most times), or "Recall hardware
        settings" in the main menu (what memory A held when the unit was connected). Once both sides settle, the
        plug-in shows what the unit sent, on both channels, and the unit still holds it: nothing of the plug-in's
        went back over it. */
    void recallTheUnitsSettings (int action)
    {
        if (auto* textEditor = focusedTextEditor())
            textEditor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));

        // everything the plug-in sent confirmed first: a value still awaiting its echo keeps the unit's from coming in
        ASSERT_TRUE (waitForTheUnitToSettle()) << "the unit should settle before action " << action << recentTraffic();
        pumpPending();

        const auto from = modeAndChannel();
        const auto engageBefore = engageShown();
        const auto memoryLeft = unitMemory();
        Frame sent {};
        std::optional<TypedInTheWait> typedInTheWait;
        auto wholeRestoreInTheWait = false;
        const auto recallsGivenUpBefore = recallsGivenUp();

        if (chance (3) == 0)
        {
            lastAction = "Recall hardware settings";
            sent = capturedAtConnection;
            // in the same batch, before the unit answers: the next arrow, Undo, Copy, or the host's STEREO
            const auto then = chance (6);
            const auto snapshotBefore = manager.getCurrentSnapshotNumber();
            const auto tableBefore = manager.getPreset().snapshots;
            if (then >= 3)
                time += DorvelUndoManager::mergeWindowMs + 100;
            const auto shownBefore = values();
            troubleTheUnitNow();
            ASSERT_TRUE (chooseRecallInTheMainMenu()) << "the main menu should take the choice, in action " << action;

            if (then < 2)
            {
                lastAction += " in " + from;
                aSwitchBehindTheRecall (action, snapshotBefore, tableBefore);
                return;
            }
            if (then >= 3)
            {
                lastAction += " in " + from;
                aCommandBehindTheRecall (action, then == 3 ? "Undo" : then == 4 ? "Copy" : "STEREO", shownBefore);
                return;
            }
        }
        else
        {
            const auto other = 1 - unitMemory();
            lastAction = other == 0 ? "memory A" : "memory B";
            if (chance (4) != 0)
                putSettingIntoMemory (other, makeUnitSetting (other));

            sent = unit->getSettingsFrame (other);
            auto& menuBar = editor->getMainMenu();
            auto& button = other == 0 ? menuBar.getHardwareAButton() : menuBar.getHardwareBButton();

            // now and then a value typed and left open, then a tap (press and release together, as a touchpad's
            // tap-to-click gives them): the press commits the value, the release switches the memory
            // and now and then, in the same batch, the host restores a state while the switch waits for the value
            // on its way to the memory left: one that loads nothing leaves the switch waiting, and the value lands
            // in the memory it was typed on
            if (int typedId = -1; chance (2) == 0 && typeANumberAndLeaveItOpen (&typedId))
            {
                lastAction += " tapped with a value typed";
                const auto restores = chance (2) == 0;
                const auto state = stateToHand();
                const auto eventsBefore = recorder.events().size();
                troubleTheUnitNow();
                tap (pointIn (button));

                typedInTheWait = TypedInTheWait { typedId, eventsBefore, restores };
                if (restores)
                {
                    lastAction += ", the host restoring " + state.name() + " in the switch's wait";
                    handOver (state);
                    wholeRestoreInTheWait = state.kind == HandedState::whole;
                }
            }
            else
            {
                troubleTheUnitNow();
                click (pointIn (button), {});
            }
            pumpPending();

            if ((int) manager.getNonAutomatableParamValue (ParamData::hardwareAB) != other)
            {
                lastAction += " (the button took no click)";
                return;
            }
        }

        lastAction += " in " + from;
        ASSERT_TRUE (waitForTheUnitToSettle()) << "the unit should settle after action " << action << " (" << lastAction << ")"
                                               << recentTraffic();
        pumpPending();
        lastAction += ", to " + modeAndChannel();
        ++unitRecalls;

        // a whole state restored in the switch's wait replaces what the memory switched to held; the value typed
        // before it still went to the memory it was typed on, unless the state itself brought that memory back
        if (wholeRestoreInTheWait)
        {
            if (unitMemory() != memoryLeft)
                expectTheTypedValueInTheMemoryLeft (action, typedInTheWait, memoryLeft);
            return;
        }

        // a recall the unit never took, given up after the longest wait: the exchange went on from what the unit
        // holds, and both sides agree on it
        if (recallsGivenUp() != recallsGivenUpBefore)
        {
            lastAction += " (the recall given up)";
            const auto held = differencesFrom (unit->getSettingsFrame (unitMemory()));
            ASSERT_TRUE (held.empty()) << "the unit holds other values than the plug-in shows after action " << action
                                       << " (" << lastAction << "):" << held << recentTraffic (true);
            return;
        }

        expectTheUnitsSettingsShown (action, sent, engageBefore);
        if (HasFatalFailure())
            return;

        expectTheTypedValueInTheMemoryLeft (action, typedInTheWait, memoryLeft);
        if (HasFatalFailure())
            return;

        // and in STEREO, pairs apart as that memory holds them (the unit's own settings are taken as they come);
        // a memory the plug-in wrote only in part (what it changed while it showed that memory) may hold a band's
        // auto-Q on with a bandwidth off its rule: the plug-in keeps it as the unit sent it, until the band is edited.
        noteWhatCameWithTheUnitsSettings();
    }

    /** Recalls the bridge gave up, every wait for the unit run out. */
    juce::uint32 recallsGivenUp() const
    {
        return instance.hidBridge != nullptr ? instance.hidBridge->getRecallsGivenUp() : 0u;
    }

    /** The unit's trouble chosen for this tap, from now: the next replies the plug-in writes fail, or the unit carries
        them out later than the link's echo period. */
    void troubleTheUnitNow()
    {
        const auto trouble = std::exchange (troubleAtTheTap, {});
        if (trouble.failedWrites == 0 && trouble.echoDelayMs == 0)
            return;

        auto faults = unit->getFaults();
        faults.failedWrites = trouble.failedWrites;
        faults.echoDelayMs = trouble.echoDelayMs;
        unit->setFaults (faults);
        lastAction += trouble.failedWrites > 0 ? ", the unit losing the next " + std::to_string (trouble.failedWrites) + " replies"
                                               : ", the unit answering " + std::to_string (trouble.echoDelayMs) + " ms late";
    }

    /** The unit's settings come in by a memory tap (with a value typed or a restore in the switch's wait) while the
        unit loses the next replies the plug-in writes or carries them out later than the echo period, or by "Recall
        hardware settings" while it does either. The rules of the settings coming in hold: each memory keeps its own,
        and what the plug-in shows is what the unit holds; then, the trouble over, the exchange goes on: an edit
        reaches the unit. */
    void unitInTroubleAtATap (int action)
    {
        if (chance (2) == 0)
            troubleAtTheTap.failedWrites = 1 + chance (3);
        else
            troubleAtTheTap.echoDelayMs = HwValueExchange::echoPeriodMs + 100 + 200 * chance (3);

        recallTheUnitsSettings (action);
        troubleAtTheTap = {};

        auto faults = unit->getFaults();
        faults.failedWrites = 0;
        faults.echoDelayMs = 0;
        unit->setFaults (faults);

        if (HasFatalFailure())
            return;

        ASSERT_TRUE (waitForTheUnitToSettle()) << "the unit should settle once its trouble is over, after action " << action
                                               << " (" << lastAction << ")" << recentTraffic();
        pumpPending();

        const auto id = ParamIds::outLevelL;
        const auto was = manager.getParamValue (id);
        manager.setParamValueInGesture (id, was > 0.0f ? was - 1.0f : was + 1.0f);
        pumpPending();
        ASSERT_TRUE (waitForTheUnitToSettle()) << "an edit after the unit's trouble should reach it, after action " << action
                                               << " (" << lastAction << ")" << recentTraffic();
        pumpPending();
        const auto held = differencesFrom (unit->getSettingsFrame (unitMemory()));
        ASSERT_TRUE (held.empty()) << "after the unit's trouble, the unit holds other values than the plug-in shows, after action "
                                   << action << " (" << lastAction << "):" << held << recentTraffic (true);
    }

    /** What stands now came with the unit's settings: pairs apart in STEREO, bandwidths off the auto-Q rule. */
    void noteWhatCameWithTheUnitsSettings()
    {
        if (channelMode() == 0)
        {
            const auto& left = manager.getLeftChannelParamIds();
            const auto& right = manager.getRightChannelParamIds();
            for (size_t k = 0; k < left.size(); ++k)
                if (const auto l = manager.getParamValue (left[k]), r = manager.getParamValue (right[k]); l != r)
                    recalledApart.insert ({ (int) k, l, r });
        }

        noteBandwidthsOffTheRule();
    }

    /** The ENGAGE switches on show, left and right, in the unit's steps. */
    std::pair<int, int> engageShown() const
    {
        return { toDevice[(size_t) ParamIds::engageL] (manager.getParamValue (ParamIds::engageL)),
                 toDevice[(size_t) ParamIds::engageR] (manager.getParamValue (ParamIds::engageR)) };
    }

    /** Once both sides have settled after the unit's settings came in (a frame `sent`, the ENGAGE switches shown as
        `engageBefore` when it came): the plug-in shows what the unit sent and the unit still holds it, nothing of the
        plug-in's went back over it. The engage link (STEREO, or LINKED ENGAGE on) mirrors a change of one ENGAGE switch
        onto the other; what one frame brings for both stands as it came. */
    void expectTheUnitsSettingsShown (int action, Frame sent, std::pair<int, int> engageBefore)
    {
        auto heldNow = unit->getSettingsFrame (unitMemory());
        const auto engageLinked = channelMode() == 0 || (bool) manager.getNonAutomatableParamValue (ParamData::linkedEngage);
        const auto engageField = [] (int id) { return HidSettingsFrame::fieldForParam (id); };
        const auto sentL = toDevice[(size_t) ParamIds::engageL] (toValue[(size_t) ParamIds::engageL] (engageField (ParamIds::engageL).read (sent.data())));
        const auto sentR = toDevice[(size_t) ParamIds::engageR] (toValue[(size_t) ParamIds::engageR] (engageField (ParamIds::engageR).read (sent.data())));
        const auto movedL = sentL != engageBefore.first, movedR = sentR != engageBefore.second;

        if (engageLinked && sentL != sentR && movedL != movedR)
        {
            const auto moved = movedL ? sentL : sentR;
            for (auto* frame : { &sent, &heldNow })
                for (auto id : { ParamIds::engageL, ParamIds::engageR })
                    SolvaneHidCodecs::getLambdaUpdateFrame (id) (reinterpret_cast<char*> (frame->data()), moved);
            lastAction += " (the engage link mirrored the unit's ENGAGE ";
            lastAction += movedL ? "L)" : "R)";
        }

        const auto shown = differencesFrom (sent);
        ASSERT_TRUE (shown.empty()) << "the plug-in shows other values than the unit sent, after action " << action << " ("
                                    << lastAction << "):" << shown << recentTraffic (true);
        const auto held = changedFields (sent, heldNow);
        ASSERT_TRUE (held.empty()) << "the unit's memory no longer holds what it sent, after action " << action << " ("
                                   << lastAction << "):" << held;
    }

    /** The auto-Q bands' bandwidths as they are now stand until the band is edited. */
    void noteBandwidthsOffTheRule()
    {
        for (int band = 0; band < 4; ++band)
            for (int channel = 0; channel < 2; ++channel)
                if (manager.getParamValue (ParamIds::eqAutoQ (band, channel)) >= 0.5f)
                    takenOffTheRule.insert ({ band, manager.getParamValue (ParamIds::eqGain (band, channel)),
                                              manager.getParamValue (ParamIds::eqBandwidth (band, channel)) });
    }

    //==============================================================================
    // Around the turns of the message loop: what lands a turn late, clicks handed over together, the unit's own
    // frames, a wheel burst left by a quick move.

    /** Clicks a component if it is on show; true when it did. */
    bool clickIfShowing (juce::Component& c)
    {
        if (! c.isShowing())
            return false;

        click (pointIn (c), {});
        return true;
    }

    /** The snapshot switched as a user or the host does: an arrow of the menu bar, a number of the snapshot bar when
        it is open, or the host's automation of SNAPSHOT. Nothing is run after it. */
    void switchSnapshot()
    {
        auto& menuBar = editor->getMainMenu();
        const auto way = chance (4);
        const auto number = chance (ParamData::numSnapshots);

        if (way == 0)
        {
            lastAction += ", the next arrow";
            clickIfShowing (menuBar.getNextButton());
        }
        else if (way == 1)
        {
            lastAction += ", the previous arrow";
            clickIfShowing (menuBar.getPreviousButton());
        }
        else if (std::vector<juce::Button*> numbers; way == 2 && editor->getSnapshotsPanel().isShowing()
                 && (collectShowing (editor->getSnapshotsPanel(), numbers), ! numbers.empty()))
        {
            lastAction += ", the snapshot bar";
            click (pointIn (*numbers[(size_t) number % numbers.size()]), {});
        }
        else
        {
            lastAction += ", the host's automation";
            auto& snapshot = dynamic_cast<TdDawParameter&> (*manager.getHostParameter (ParamData::snapshotParamId));
            snapshot.setValue ((float) snapshot.getRange().convertTo0to1 ((float) number));
        }
    }

    /** A snapshot switch, then the message thread is busy past the merge window (a host drawing, a large session
        opening), so the recall, posted for the next turn, lands late; then an undo after the merge window, or a
        channel mode clicked in the late turn before the recall has landed, or nothing more. */
    void snapshotSwitchWithAStall()
    {
        lastAction = "snapshot switch";
        const auto then = chance (3);
        const auto mode = chance (3);

        time += DorvelUndoManager::mergeWindowMs + 100;
        switchSnapshot();
        time += 600;
        lastAction += ", the loop stalled 600 ms";

        if (then == 0)
        {
            lastAction += ", undo after the merge window";
            pumpPending();
            time += DorvelUndoManager::mergeWindowMs + 100;
            clickIfShowing (editor->getMainMenu().getToolbarButton (TdMainMenu::undoButtonIndex));
        }
        else if (auto* modes = findIn<ChannelMode> (*editor); then == 1 && modes != nullptr)
        {
            lastAction += ", a channel mode clicked in the late turn";
            clickIfShowing (modes->getButton (mode));
        }
    }

    /** A command of the menu bar clicked, then one or two more clicks handed over before the loop runs anything
        (the display hands every queued event over in one go while the message thread was busy), 200 ms apart: an
        arrow, the other channel, the other memory, a drag of OUTPUT, a channel mode. The command acts on what stood
        at its click: the snapshot switched to shows its row as it was, the channel selected afterwards keeps its
        values on a Reset, the memory switched to comes in as the unit holds it, an Undo undoes the last edit and not
        the switch after it. */
    void batchOfClicks (int action)
    {
        static const int commands[] = { TdMainMenu::resetButtonIndex, TdMainMenu::pasteButtonIndex, TdMainMenu::copyButtonIndex,
                                        TdMainMenu::undoButtonIndex, TdMainMenu::redoButtonIndex };
        static const char* const commandNames[] = { "Reset", "Paste", "Copy", "Undo", "Redo" };
        const auto command = chance ((int) std::size (commands));
        const auto follow = chance (5);
        const auto third = chance (3) == 0;
        const auto mode = chance (3);
        lastAction = std::string ("batch: ") + commandNames[command];

        // now and then a host that saves from inside its parameter callback, while the batch lands
        const juce::ScopedValueSetter<bool> hostSavesInItsCallback (savingHost.on, chance (3) == 0);
        if (savingHost.on)
            lastAction += " (the host saving in its parameter callback)";

        if (auto* textEditor = focusedTextEditor())
            textEditor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        ASSERT_TRUE (waitForTheUnitToSettle()) << "the unit should settle before action " << action << recentTraffic();

        auto& menuBar = editor->getMainMenu();
        const auto snapshotBefore = manager.getCurrentSnapshotNumber();
        const auto tableBefore = manager.getPreset().snapshots;
        const auto valuesBefore = values();
        const auto channelBefore = selectedChannel();
        const auto modeBefore = channelMode();
        const auto memoryBefore = unitMemory();
        const auto otherFrame = unit->getSettingsFrame (1 - memoryBefore);
        const auto& undo = manager.getUndoManager();
        const auto index = undo.getCurrentIndex();
        const auto undoesAnEdit = undo.canUndo()
            && undo.getEntry (index - 1)[ParamData::snapshotParamId] == undo.getEntry (index)[ParamData::snapshotParamId];

        time += DorvelUndoManager::mergeWindowMs + 100;
        if (! clickIfShowing (menuBar.getToolbarButton (commands[command])))
            return;

        time += 200;
        auto switched = false, otherChannel = false, otherMemory = false;
        switch (follow)
        {
            case 0:
                lastAction += ", the next arrow";
                switched = clickIfShowing (menuBar.getNextButton());
                break;
            case 1:
                lastAction += ", the other channel";
                otherChannel = clickIfShowing (views.channels->getButton (1 - channelBefore));
                break;
            case 2:
                lastAction += memoryBefore == 0 ? ", memory B" : ", memory A";
                otherMemory = clickIfShowing (memoryBefore == 0 ? menuBar.getHardwareBButton() : menuBar.getHardwareAButton());
                break;
            case 3:
            {
                lastAction += ", a drag of OUTPUT";
                auto& knob = views.output->getSlider (channelMode() == 0 ? 0 : channelBefore);
                if (! knob.isShowing())
                    break;
                auto p = pointIn (knob);
                mouse (p, {});
                mouse (p, juce::ModifierKeys::leftButtonModifier);
                for (int step = 0; step < 4; ++step)
                    mouse (p += { 0.0f, -6.0f }, juce::ModifierKeys::leftButtonModifier);
                mouse (p, {});
                break;
            }
            default:
                lastAction += ", a channel mode";
                if (auto* modes = findIn<ChannelMode> (*editor))
                    clickIfShowing (modes->getButton (mode));
                break;
        }

        if (third)
        {
            time += 200;
            lastAction += ", the next arrow";
            switched = clickIfShowing (menuBar.getNextButton()) || switched;
        }

        pumpPending();
        // The command has had its turn, and the memory clicked with it has not come in yet (the unit's reports are
        // held until the run holds still): the ENGAGE switches the memory's frame moves are those it changes from
        // here, what the command left, not what stood before the batch.
        const auto engageAfterCommand = engageShown();
        holdStill();
        if (! noModalIsOpen())
            return;   // a question asked: answered by the loop

        const auto acted = command == 0 || command == 1 || command == 2;   // on the snapshot and channel as they stood
        const auto target = manager.getCurrentSnapshotNumber();

        if (switched && ! third && acted && target != snapshotBefore && ! otherMemory)
        {
            std::ostringstream wrong;
            for (int id = ParamIds::engageL; id < ParamData::snapshotParamId; ++id)
                if (manager.getParamValue (id) != manager.getAutomatableParameter (id)->snapToLegalValue (tableBefore[(size_t) target][(size_t) id]))
                    wrong << " " << ParamData::paramName[(size_t) id] << " " << manager.getParamValue (id) << " for "
                          << tableBefore[(size_t) target][(size_t) id] << ";";
            ASSERT_TRUE (wrong.str().empty()) << "snapshot " << target + 1 << " switched to shows other values than its row held, "
                                              << "in action " << action << " (" << lastAction << "):" << wrong.str()
                                              << recentTraffic (true);
        }

        if (otherChannel && command == 0 && modeBefore != 0 && selectedChannel() != channelBefore)
        {
            // When an arrow came after the channel, the channel is shown in the snapshot switched to: the Reset's
            // snapshot holds the channel in its row now, and the snapshot switched to must show its own row. A row
            // keeps a value as a state gave it (a default between two steps, 7000 Hz), which shows as its step (7026
            // Hz): the row is compared as it would show.
            const auto movedOn = target != snapshotBefore;
            const auto& row = manager.getPreset().snapshots[(size_t) snapshotBefore];
            std::ostringstream wrong;
            const auto& ids = selectedChannel() == 0 ? manager.getLeftChannelParamIds() : manager.getRightChannelParamIds();
            const auto inRow = [&] (int id) { return manager.getAutomatableParameter (id)->snapToLegalValue (row[(size_t) id]); };
            for (auto id : ids)
                if (const auto now = movedOn ? inRow (id) : manager.getParamValue (id); now != valuesBefore[(size_t) id])
                    wrong << " " << ParamData::paramName[(size_t) id] << " " << now << " for " << valuesBefore[(size_t) id] << ";";
            ASSERT_TRUE (wrong.str().empty()) << "the Reset clicked before the other channel reset that channel"
                                              << (movedOn ? " in the snapshot it was clicked on" : "") << ", in action "
                                              << action << " (" << lastAction << "):" << wrong.str();

            if (movedOn)
            {
                for (int id = ParamIds::engageL; id < ParamData::snapshotParamId; ++id)
                    if (manager.getParamValue (id) != manager.getAutomatableParameter (id)->snapToLegalValue (tableBefore[(size_t) target][(size_t) id]))
                        wrong << " " << ParamData::paramName[(size_t) id] << " " << manager.getParamValue (id) << " for "
                              << tableBefore[(size_t) target][(size_t) id] << ";";
                ASSERT_TRUE (wrong.str().empty()) << "snapshot " << target + 1 << " switched to after a Reset and the other "
                                                  << "channel shows other values than its row held, in action " << action
                                                  << " (" << lastAction << "):" << wrong.str() << recentTraffic (true);
            }
        }

        if (switched && ! third && command == 3 && undoesAnEdit && snapshotBefore + 1 < ParamData::numSnapshots)
        {
            ASSERT_EQ (manager.getCurrentSnapshotNumber(), snapshotBefore + 1)
                << "the Undo clicked before the next arrow undid the switch, not the last edit, in action " << action
                << " (" << lastAction << ")";
        }

        // (a snapshot switched to afterwards brings its own row)
        if (otherMemory && ! switched && (int) manager.getNonAutomatableParamValue (ParamData::hardwareAB) == 1 - memoryBefore)
        {
            ASSERT_TRUE (waitForTheUnitToSettle()) << "the unit should settle after action " << action << " (" << lastAction
                                                   << ")" << recentTraffic();
            pumpPending();
            lastMemoryChange = action;
            expectTheUnitsSettingsShown (action, otherFrame, engageAfterCommand);
        }
    }

    /** The unit moves both ENGAGE switches in one frame (a memory of its own, its keys), the link on or off; now and
        then the host has first set one of them alone, so they are apart. What the frame brings stands: the link
        mirrors a switch the unit moved alone, never one of the unit's values over another the same frame set, and
        nothing of it goes back to the unit. */
    void unitMovesTheEngageSwitches (int action)
    {
        lastAction = "the unit's ENGAGE switches in one frame";
        const auto apartFirst = chance (2) == 0;
        const auto side = chance (2);
        const auto newL = chance (2), newR = chance (2);

        if (auto* textEditor = focusedTextEditor())
            textEditor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        ASSERT_TRUE (waitForTheUnitToSettle()) << "the unit should settle before action " << action << recentTraffic();

        if (apartFirst)
        {
            const auto id = side == 0 ? ParamIds::engageL : ParamIds::engageR;
            const auto other = side == 0 ? ParamIds::engageR : ParamIds::engageL;
            lastAction += side == 0 ? ", the host setting ENGAGE L alone first" : ", the host setting ENGAGE R alone first";
            const auto& history = manager.getUndoManager();
            // A load that gave the values it found made no step of them: the entry on show is the step before it.
            const auto onTheLoadsEntry = loadStep.has_value() && loadStep->before != loadStep->after
                                         && holds (history.getEntry (history.getCurrentIndex()), loadStep->after);
            manager.getHostParameter (id)->setValue (manager.getParamValue (other) >= 0.5f ? 0.0f : 1.0f);
            pumpPending();
            ASSERT_TRUE (waitForTheUnitToSettle()) << "the unit should settle in action " << action << recentTraffic();

            // the host's own write stands as it came, in STEREO too
            noteLastWriters();
            notePairApart (ParamIds::engageL);

            // Automation is no step of the history: it writes into the entry on show, which is the one a load just
            // made when this comes right after it (and no edit that went on across the load has begun a step since).
            if (onTheLoadsEntry)
                loadStep->after[(size_t) id] = manager.getParamValue (id);
        }

        lastAction += ", in " + modeAndChannel();
        const auto engageBefore = engageShown();
        const auto memory = unitMemory();
        auto frame = unit->getSettingsFrame (memory);
        const auto device = [this] (int id, int on) { return toDevice[(size_t) id] (on != 0 ? 1.0f : 0.0f); };
        SolvaneHidCodecs::getLambdaUpdateFrame (ParamIds::engageL) (reinterpret_cast<char*> (frame.data()), device (ParamIds::engageL, newL));
        SolvaneHidCodecs::getLambdaUpdateFrame (ParamIds::engageR) (reinterpret_cast<char*> (frame.data()), device (ParamIds::engageR, newR));
        unit->setSettings (memory, frame);

        ASSERT_TRUE (waitForTheUnitToSettle()) << "the unit should settle after action " << action << " (" << lastAction << ")"
                                               << recentTraffic();
        pumpPending();
        expectTheUnitsSettingsShown (action, frame, engageBefore);
    }

    /** Over a handle's value box, one wheel notch on a field, then one quick move straight down off the chart (the
        first event 2 px below its edge); the burst runs out while the pointer is away; back up onto the field in
        10 px steps, a double-click and a digit typed with Return. A text editor opens only in a field on show. */
    void wheelBurstLeftByAQuickMove (int action)
    {
        lastAction = "wheel burst left by a quick move";
        const auto field = chance (8);
        const auto notch = chance (2) == 0 ? 0.1f : -0.1f;
        auto* handle = hoverAHandle();
        auto* box = boxOnShow();
        if (handle == nullptr || box == nullptr)
        {
            lastAction += " (no value box on show)";
            return;
        }

        glide (pointIn (box->getField (field % box->getNumFields())));
        const auto onField = lastPointer;
        wheel (onField, 0.0f, notch);

        const auto below = editor->getLocalArea (&chart(), chart().getLocalBounds()).toFloat().getBottom() + 2.0f;
        mouse ({ onField.x, below }, {});
        mouse ({ onField.x, below + 40.0f }, {});
        clock.advance (1000.0);
        clock.advance (1000.0);
        pumpPending();

        for (auto y = below + 40.0f; y > onField.y; y -= 10.0f)
            mouse ({ onField.x, y }, {});
        mouse (onField, {});
        click (onField, {});
        click (onField, {});
        pumpPending();
        expectNoTextEditorOpenOutOfSight (action);

        if (auto* textEditor = focusedTextEditor())
        {
            lastAction += ", typed";
            textEditor->setHighlightedRegion ({ 0, textEditor->getTotalNumChars() });
            textEditor->insertTextAtCaret ("3");
            textEditor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        }
    }

    //==============================================================================
    // Loads: states saved earlier in the run, restored by the host or loaded from a preset file.

    /** The values on show and the memory of the unit the plug-in uses. */
    struct Shown
    {
        std::array<float, ParamData::numAutomatableParams> values;
        int memory;
    };

    Shown shown() const { return { values(), (int) manager.getNonAutomatableParamValue (ParamData::hardwareAB) }; }

    /** What a load found and gave, and how the history should hold it. */
    struct LoadStep
    {
        enum Kind { ownStep, startsTheHistory, unchecked };

        std::array<float, ParamData::numAutomatableParams> before, after;
        Kind kind;
        bool beforeKnown;      // else followers were on their way, to land in the step the load ends
        int historyCommands;   // heard when the load came
        int checksLeft;
        std::string action;    // the action that loaded
    };

    /** Now and then, with everything settled, the state as the host saves it, for a load later in the run (the
        draws are taken whether or not the state is saved). */
    void maybeSaveTheState (bool settled)
    {
        const auto save = chance (40) == 0;
        const auto slot = (size_t) chance (4);
        if (! settled || ! save)
            return;

        juce::MemoryBlock state;
        instance.getStateInformation (state);
        if (savedStates.size() < 4)
        {
            savedStates.push_back (std::move (state));
            savedShown.push_back (shown());
        }
        else
        {
            savedStates[slot] = std::move (state);
            savedShown[slot] = shown();
        }
    }

    /** A state saved earlier in the run comes back: the host restores it, or the user loads it from a preset file
        (where the file dialog's choice goes). */
    void loadAState()
    {
        if (savedStates.empty())
        {
            lastAction = "load (nothing saved yet)";
            return;
        }

        const auto& state = savedStates[(size_t) chance ((int) savedStates.size())];
        const auto before = shown();

        // what still follows the last edit lands before the load, in that edit's step: what the load found is then
        // not what is on show now
        const auto beforeKnown = ! manager.hasPendingFollowerMessagesOfAGesture();

        // a memory of the unit still coming in would land among the load's values
        auto kind = everythingSettled() ? LoadStep::ownStep : LoadStep::unchecked;

        if (chance (2) == 0)
        {
            lastAction = "preset file loaded";
            ASSERT_TRUE (presetFolder.createDirectory());
            ASSERT_TRUE (PresetFile::save (presetFile, state));
            instance.presetCommands.loadChosen (presetFile);
        }
        else
        {
            lastAction = "host's state restored";
            if (kind == LoadStep::ownStep && manager.getUndoManager().getNumEntries() == 1)
                kind = LoadStep::startsTheHistory;

            instance.setStateInformation (state.getData(), (int) state.getSize());
        }

        lastAction += ", in " + modeAndChannel();
        noteLoad (before, kind, beforeKnown);
    }

    /** Remembers what a load found and gave, for the checks after this action and the next. */
    void noteLoad (const Shown& before, LoadStep::Kind kind, bool beforeKnown)
    {
        // A load that switches the unit to its other memory takes that memory's settings as they come in, as the
        // unit's own edit after the load's: the load's step ends at the values it wrote.
        const auto switchesMemory = (int) manager.getNonAutomatableParamValue (ParamData::hardwareAB) != before.memory;
        if (switchesMemory)
            lastAction += before.memory == 1 ? ", switching the unit to memory A" : ", switching the unit to memory B";

        const auto written = values();

        // a state saved with auto-Q bandwidths off the rule, or pairs apart in STEREO (as a recall or the unit had
        // left them), comes back so
        noteBandwidthsOffTheRule();
        if (channelMode() == 0)
        {
            const auto& left = manager.getLeftChannelParamIds();
            const auto& right = manager.getRightChannelParamIds();
            for (size_t k = 0; k < left.size(); ++k)
                if (const auto l = written[(size_t) left[k]], r = written[(size_t) right[k]]; l != r)
                    recalledApart.insert ({ (int) k, l, r });
        }

        pumpPending();
        ++loads;
        // The load's step ends at what it wrote: what lands as the loop turns (a drag held across it going on, a
        // value box it took the focus from, the memory it switched to) is a step of its own after it.
        loadStep = LoadStep { before.values, written, kind, beforeKnown, historyCommands.heard, 2,
                              std::to_string (actionUnderWay) + " (" + lastAction + ")" };
    }

    /** No memory of the unit is on its way in: the last switch or recall is a few actions back, and the unit reports
        the memory the plug-in shows. */
    bool unitKeepsItsMemory() const
    {
        auto* bridge = instance.hidBridge.get();
        return actionUnderWay - lastMemoryChange > 2
            && (int) manager.getNonAutomatableParamValue (ParamData::hardwareAB) == unitMemory()
            && (bridge == nullptr || bridge->getSyncState() == HidSyncStateMachine::synchronised);
    }

    /** Whether an entry of the history holds these values. */
    bool holds (const DorvelUndoManager::ValueSet& entry, const std::array<float, ParamData::numAutomatableParams>& v) const
    {
        for (int id = 0; id < ParamData::numAutomatableParams; ++id)
            if (manager.getAutomatableParameter (id)->snapToLegalValue (entry[(size_t) id]) != v[(size_t) id])
                return false;

        return true;
    }

    /** A load is an undo step of its own: the history holds the values it found and the values it gave one step
        apart, and no edit before, during or after it merges into it. Checked after the action that loads and after
        the next (unless undo or redo has walked the history meanwhile). A host's restore into a history that holds
        no step of the user's yet starts the history instead. */
    void expectTheLoadAStepOfItsOwn (int action)
    {
        if (! loadStep.has_value())
            return;

        const auto step = *loadStep;
        if (--loadStep->checksLeft <= 0)
            loadStep.reset();

        const auto& undo = manager.getUndoManager();

        if (step.kind == LoadStep::startsTheHistory && step.checksLeft == 2)
        {
            ASSERT_EQ (undo.getNumEntries(), 1) << "the host's restore made an undo step where the user had made none, in action "
                                                << action << " (" << lastAction << ")" << recentTraffic (true);
        }

        if (step.kind != LoadStep::ownStep || step.before == step.after || historyCommands.heard != step.historyCommands)
            return;

        for (int i = 0; i + 1 < undo.getNumEntries(); ++i)
            if ((! step.beforeKnown || holds (undo.getEntry (i), step.before)) && holds (undo.getEntry (i + 1), step.after))
                return;

        std::ostringstream changed;
        for (int id = 0; id < ParamData::numAutomatableParams; ++id)
            if (step.before[(size_t) id] != step.after[(size_t) id])
                changed << " " << ParamData::paramName[(size_t) id] << " " << step.before[(size_t) id] << " to "
                        << step.after[(size_t) id] << ";";

        FAIL() << "no undo step goes from the values a load found to those it gave, after action " << action << " ("
               << lastAction << "; " << undo.getNumEntries() << " entries, the live one " << undo.getCurrentIndex()
               << "); the load, in action " << step.action << ", changed" << changed.str() << recentTraffic (true)
               << fullTraffic();
    }

    /** The host restores its saved state as the instance opens, before anyone has touched it: at once, or late (a
        large session takes longer than the merge window to open). The history starts from it: nothing to undo. */
    void restoreAsTheHostOpens()
    {
        const auto& ids = SavedStateFormat::identifiers();
        auto tree = SolvaneStateWriter::createTree (manager);
        const auto gain = manager.getAutomatableParameter (ParamIds::eq2GainL)->snapToLegalValue ((float) (1 + chance (8)));

        for (auto snapshot : tree)
            for (auto param : snapshot)
                if (const int id = param.getProperty (ids.paramId, -1); id == ParamIds::eq2GainL || id == ParamIds::eq2GainR)
                    param.setProperty (ids.value, (double) gain, nullptr);

        juce::MemoryBlock state;
        {
            juce::MemoryOutputStream out (state, false);
            tree.writeToStream (out);
        }

        const int delays[] = { 0, 400, 600, 2000 };
        const auto delay = delays[chance ((int) std::size (delays))];
        time += delay;
        instance.setStateInformation (state.getData(), (int) state.getSize());
        pumpPending();

        ASSERT_EQ (manager.getParamValue (ParamIds::eq2GainR), gain);
        const auto& undo = manager.getUndoManager();
        ASSERT_FALSE (undo.canUndo()) << "the host's restore " << delay << " ms after the instance opened, before any edit, "
                                      << "made an undo step (" << undo.getNumEntries() << " entries)";
    }

    //==============================================================================
    // A host's restore beside a command or in a memory switch's wait, a typed value whose field hides, the unit's
    // settings recalled then a switch.

    /** What a host hands over as a state: one saved earlier in the run, nothing (zero bytes), or bytes that are no
        state (a damaged file). */
    struct HandedState
    {
        enum Kind { whole, empty, damaged };
        Kind kind = empty;
        juce::MemoryBlock bytes;
        std::optional<Shown> saved;   // what was on show when a whole state was saved

        std::string name() const { return kind == whole ? "a whole state" : kind == empty ? "an empty state" : "a damaged state"; }
    };

    /** A state to hand over, whole half the time when one has been saved. The draws are taken whichever it is. */
    HandedState stateToHand()
    {
        const auto kind = chance (4);
        const auto slot = chance (4);
        juce::MemoryBlock garbage ((size_t) (1 + chance (96)));
        for (size_t i = 0; i < garbage.getSize(); ++i)
            garbage[i] = (char) chance (256);

        HandedState state;
        if (kind < 2 && ! savedStates.empty())
        {
            const auto k = (size_t) slot % savedStates.size();
            state.kind = HandedState::whole;
            state.bytes = savedStates[k];
            state.saved = savedShown[k];
        }
        else if (kind == 3)
        {
            state.kind = HandedState::damaged;
            state.bytes = std::move (garbage);
        }
        return state;
    }

    /** The host calls setStateInformation with the state; a whole one is noted as a load. */
    void handOver (const HandedState& state)
    {
        const auto before = shown();
        static const char nothing = 0;
        if (state.kind == HandedState::empty)
            instance.setStateInformation (&nothing, 0);
        else
            instance.setStateInformation (state.bytes.getData(), (int) state.bytes.getSize());

        if (state.kind == HandedState::whole)
        {
            noteLoad (before, LoadStep::unchecked, false);

            // what is on show is the load's, not the entry an undo or redo clicked before it stepped to
            historyCommands.stepTo.reset();
            historyCommands.rowSwitchedTo.reset();
        }
    }

    /** A command of the menu bar clicked and, in the same batch, the host restores a state (from its own click, an
        A/B compare of its own, or a thread holding the message thread whose turn came before the command's): whole,
        empty or damaged. The command acts as clicked, before the restore. A whole restore comes after it and stands:
        once everything has settled, what was on show when the state was saved is on show (where the state keeps the
        unit's memory in view). An empty or damaged one loads nothing: an Undo or Redo steps to its neighbour entry. */
    void hostRestoreBesideACommand (int action)
    {
        static const int commands[] = { TdMainMenu::resetButtonIndex, TdMainMenu::undoButtonIndex,
                                        TdMainMenu::pasteButtonIndex, TdMainMenu::redoButtonIndex };
        static const char* const commandNames[] = { "Reset", "Undo", "Paste", "Redo" };
        const auto command = chance ((int) std::size (commands));
        const auto state = stateToHand();
        lastAction = std::string ("batch: ") + commandNames[command] + ", the host restoring " + state.name();

        if (auto* textEditor = focusedTextEditor())
            textEditor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        ASSERT_TRUE (waitForTheUnitToSettle()) << "the unit should settle before action " << action << recentTraffic();
        pumpPending();

        const auto memoryBefore = (int) manager.getNonAutomatableParamValue (ParamData::hardwareAB);
        const auto& undo = manager.getUndoManager();
        const auto index = undo.getCurrentIndex();
        const auto stepsTo = command == 1 ? index - 1 : command == 3 ? index + 1 : -1;
        const auto entryStepped = juce::isPositiveAndBelow (stepsTo, undo.getNumEntries())
                                    ? std::optional<DorvelUndoManager::ValueSet> (undo.getEntry (stepsTo)) : std::nullopt;

        time += DorvelUndoManager::mergeWindowMs + 100;
        if (! clickIfShowing (editor->getMainMenu().getToolbarButton (commands[(size_t) command])))
            return;

        handOver (state);
        pumpPending();
        holdStill();
        if (! noModalIsOpen())
            return;   // a question asked: answered by the loop

        ASSERT_TRUE (waitForTheUnitToSettle()) << "the unit should settle after action " << action << " (" << lastAction
                                               << ")" << recentTraffic();
        pumpPending();

        std::ostringstream wrong;
        if (state.kind == HandedState::whole)
        {
            if (state.saved->memory != memoryBefore || (int) manager.getNonAutomatableParamValue (ParamData::hardwareAB) != memoryBefore)
                return;   // the state brought the unit's other memory: its settings come in as they will

            for (int id = 0; id < ParamData::numAutomatableParams; ++id)
                if (manager.getParamValue (id) != state.saved->values[(size_t) id])
                    wrong << " " << ParamData::paramName[(size_t) id] << " " << manager.getParamValue (id) << " for "
                          << state.saved->values[(size_t) id] << ";";

            ASSERT_TRUE (wrong.str().empty()) << "the host's restore handed over after a click on " << commandNames[command]
                                              << " did not stand, in action " << action << " (" << lastAction << "):"
                                              << wrong.str() << recentTraffic (true);
        }
        else if (entryStepped.has_value() && ! hasOpenGestures())
        {
            for (int id = 0; id < ParamData::numAutomatableParams; ++id)
                if (const auto held = manager.getAutomatableParameter (id)->snapToLegalValue ((*entryStepped)[(size_t) id]);
                    manager.getParamValue (id) != held)
                    wrong << " " << ParamData::paramName[(size_t) id] << " " << manager.getParamValue (id) << " for " << held << ";";

            ASSERT_TRUE (wrong.str().empty()) << "the " << commandNames[command] << " clicked beside " << state.name()
                                              << " restored did not give back its entry, in action " << action << " ("
                                              << lastAction << "):" << wrong.str() << recentTraffic (true);
        }
    }

    /** A value typed into a field of the channel on show (a filter box's row, OUTPUT) and left open, its text editor
        holding the keys; then the field hides: the host's automation writes STEREO with the second channel shown, or
        the unit's channel key selects the other channel. What was typed lands nowhere, on neither channel: the field's
        pair holds what it held before the typing (after STEREO, the channel on show's value on both, as the switch
        copies it). */
    void typedValueWhoseFieldHides (int action)
    {
        lastAction = "a value typed, then its field hidden";
        const auto byTheHost = chance (2) == 0;
        const auto pick = chance (64);
        const auto digit = chance (10);

        if (auto* textEditor = focusedTextEditor())
            textEditor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        ASSERT_TRUE (waitForTheUnitToSettle()) << "the unit should settle before action " << action << recentTraffic();
        pumpPending();

        if (channelMode() == 0)
        {
            lastAction += " (STEREO: no field hides)";
            return;
        }

        std::vector<juce::Label*> labels;
        for (auto& box : views.boxes)
            if (box != nullptr && box->isShowing())
                collectEditableLabels (*box, labels);
        if (auto& output = views.output->getSlider (selectedChannel()); output.isShowing())
            collectEditableLabels (output, labels);
        if (labels.empty())
            return;

        juce::Component::SafePointer<juce::Label> label (labels[(size_t) pick % labels.size()]);
        const auto id = idEditedBy (*label);
        const auto p = pointIn (*label);
        click (p, {});
        click (p, {});
        auto* textEditor = label != nullptr ? label->getCurrentTextEditor() : nullptr;
        if (textEditor == nullptr || id < 0)
        {
            lastAction += " (no field opened)";
            return;
        }

        pumpPending();
        if (label == nullptr || label->getCurrentTextEditor() == nullptr)
            return;

        const auto before = values();
        const auto channel = selectedChannel();
        textEditor = label->getCurrentTextEditor();
        textEditor->setHighlightedRegion ({ 0, textEditor->getTotalNumChars() });
        textEditor->insertTextAtCaret (juce::String (digit));
        lastAction += std::string (" (") + std::to_string (digit) + " into " + ParamData::paramName[(size_t) id] + ", "
                    + modeAndChannel() + ")";

        const auto host = byTheHost && channel == 1;
        if (host)
        {
            lastAction += ", the host's automation writing STEREO";
            manager.getHostParameter (ParamData::eqModeParamId)->setValue (0.0f);
        }
        else
        {
            lastAction += ", the unit's channel key";
            const auto memory = unitMemory();
            auto frame = unit->getSettingsFrame (memory);
            HidSettingsFrame::selectedChannel.write (frame.data(), channel == 0 ? HidSettingsFrame::selectedChannel.mask : 0);
            unit->setSettings (memory, frame);
        }

        pumpPending();
        holdStill();
        ASSERT_TRUE (waitForTheUnitToSettle()) << "the unit should settle after action " << action << " (" << lastAction
                                               << ")" << recentTraffic();
        pumpPending();

        if (label != nullptr && label->isBeingEdited() && label->isShowing())
        {
            lastAction += " (the field still on show)";
            return;
        }

        const auto partner = partnerOf (id);
        std::ostringstream wrong;
        if (manager.getParamValue (id) != before[(size_t) id])
            wrong << " " << ParamData::paramName[(size_t) id] << " " << manager.getParamValue (id) << " for " << before[(size_t) id] << ";";
        if (const auto held = host ? before[(size_t) id] : before[(size_t) partner]; partner >= 0 && manager.getParamValue (partner) != held)
            wrong << " " << ParamData::paramName[(size_t) partner] << " " << manager.getParamValue (partner) << " for " << held << ";";

        ASSERT_TRUE (wrong.str().empty()) << "a value typed into a field that then hid landed, in action " << action << " ("
                                          << lastAction << "), now " << modeAndChannel() << ":" << wrong.str()
                                          << recentTraffic (true);
    }

    /** "Recall hardware settings" chosen and, in the same batch, the next-snapshot arrow clicked, before the unit has
        answered the recall. Once both sides settle, the unit's settings are in the snapshot on show when the recall
        was chosen, the snapshot switched to shows its own row as it was, and the unit holds what the plug-in shows.
        (The ENGAGE switches are left out of the row: the engage link may have mirrored one of them.) */
    void aSwitchBehindTheRecall (int action, int snapshotBefore, const DorvelPreset::SnapshotTable& tableBefore)
    {
        lastAction += ", the next arrow in the same batch";
        clickIfShowing (editor->getMainMenu().getNextButton());
        pumpPending();
        holdStill();
        ASSERT_TRUE (waitForTheUnitToSettle()) << "the unit should settle after action " << action << " (" << lastAction
                                               << ")" << recentTraffic();
        pumpPending();
        ++unitRecalls;

        const auto target = manager.getCurrentSnapshotNumber();
        lastAction += ", to snapshot " + std::to_string (target + 1) + " in " + modeAndChannel();

        const auto& row = manager.getPreset().snapshots[(size_t) snapshotBefore];
        std::ostringstream wrong;
        for (int id = 0; id < HidSettingsFrame::numReportedParams; ++id)
        {
            if (id == ParamIds::engageL || id == ParamIds::engageR)
                continue;
            const auto held = HidSettingsFrame::fieldForParam (id).read (capturedAtConnection.data());
            if (toDevice[(size_t) id] (row[(size_t) id]) != held)
                wrong << " " << ParamData::paramName[(size_t) id] << " " << row[(size_t) id] << " for "
                      << toValue[(size_t) id] (held) << ";";
        }
        ASSERT_TRUE (wrong.str().empty()) << "the unit's settings recalled on snapshot " << snapshotBefore + 1
                                          << " are not in its row, in action " << action << " (" << lastAction << "):"
                                          << wrong.str() << recentTraffic (true);

        if (target != snapshotBefore)
        {
            for (int id = ParamIds::engageL; id < ParamData::snapshotParamId; ++id)
                if (const auto held = manager.getAutomatableParameter (id)->snapToLegalValue (tableBefore[(size_t) target][(size_t) id]);
                    manager.getParamValue (id) != held)
                    wrong << " " << ParamData::paramName[(size_t) id] << " " << manager.getParamValue (id) << " for " << held << ";";
            ASSERT_TRUE (wrong.str().empty()) << "snapshot " << target + 1 << " switched to behind a recall shows other values "
                                              << "than its row held, in action " << action << " (" << lastAction << "):"
                                              << wrong.str() << recentTraffic (true);
        }

        const auto held = differencesFrom (unit->getSettingsFrame (unitMemory()));
        ASSERT_TRUE (held.empty()) << "the unit holds other values than the plug-in shows after action " << action << " ("
                                   << lastAction << "):" << held << recentTraffic (true);
    }

    /** The recall's values on show, on every reported id but the ENGAGE switches (the engage link may have mirrored
        one of them); the differences, or nothing. */
    std::string recallShownDifferences() const
    {
        std::ostringstream wrong;
        for (int id = 0; id < HidSettingsFrame::numReportedParams; ++id)
        {
            if (id == ParamIds::engageL || id == ParamIds::engageR)
                continue;
            const auto held = HidSettingsFrame::fieldForParam (id).read (capturedAtConnection.data());
            if (toDevice[(size_t) id] (manager.getParamValue (id)) != held)
                wrong << " " << ParamData::paramName[(size_t) id] << " " << manager.getParamValue (id) << " for "
                      << toValue[(size_t) id] (held) << ";";
        }
        return wrong.str();
    }

    /** "Recall hardware settings" chosen and, in the same batch, before the unit has answered: Undo, Copy, or the
        host's automation of STEREO. The recall lands first, as a step of its own in the row it was chosen on: Undo
        takes it back whole (what stood before it), and Redo brings it again; Copy copies it, so a Paste in the next
        snapshot gives it; STEREO copies one channel of it onto the other, and the pairs are alike, on the unit too.
        A recall of what is shown already changes nothing and so is no step: the Undo takes back the step before it.
        The selected channel is no value of the history: a recall that changes only it is no step either. An Undo
        clicked while greyed out (nothing in the history yet) does nothing, as any greyed-out button: the recall
        stands. */
    void aCommandBehindTheRecall (int action, const std::string& command, const std::array<float, ParamData::numAutomatableParams>& before)
    {
        lastAction += ", " + command + " in the same batch";

        // the recall has not landed yet: what it would change is read off what is shown
        const auto& history = manager.getUndoManager();
        const auto recallChangesNothing = differencesFrom (capturedAtConnection, false).empty();
        const auto undoneTo = recallChangesNothing && history.canUndo() ? history.getEntry (history.getCurrentIndex() - 1) : before;
        if (recallChangesNothing)
            lastAction += " (the recall changes nothing)";
        auto& menuBar = editor->getMainMenu();
        const auto settle = [&]
        {
            pumpPending();
            holdStill();
            const auto settled = waitForTheUnitToSettle();
            pumpPending();
            return settled;
        };

        const auto alreadyStereo = command == "STEREO" && channelMode() == 0;
        // Undo greyed out as it is pressed (nothing in the history yet): the click does nothing, and the recall stands.
        // A press on the menu bar first lands what is on its way, the recall among it: a recall that lands as a step
        // enables Undo under the pointer, and the click takes it back. The button is judged as the press found it.
        auto undoGreyed = false;
        if (command == "Undo")
        {
            auto& undoButton = menuBar.getToolbarButton (TdMainMenu::undoButtonIndex);
            const auto greyedBefore = ! undoButton.isEnabled();
            undoGreyed = greyedBefore;
            if (undoButton.isShowing())
            {
                const auto p = pointIn (undoButton);
                if (p != lastPointer)
                    mouse (p, {});
                mouse (p, juce::ModifierKeys().withFlags (juce::ModifierKeys::leftButtonModifier));
                undoGreyed = ! undoButton.isEnabled();
                mouse (p, {});
            }

            if (undoGreyed)
                lastAction += " (Undo greyed out)";
            else if (greyedBefore)
                lastAction += " (Undo greyed out until the press landed the recall)";
        }
        else if (command == "Copy")
            clickIfShowing (menuBar.getToolbarButton (TdMainMenu::copyButtonIndex));
        else if (! alreadyStereo)
            manager.getHostParameter (ParamData::eqModeParamId)->setValue (0.0f);
        else
            lastAction += " (already STEREO)";

        ASSERT_TRUE (settle()) << "the unit should settle after action " << action << " (" << lastAction << ")" << recentTraffic();
        ++unitRecalls;

        const auto unitHolds = [&]
        {
            const auto held = differencesFrom (unit->getSettingsFrame (unitMemory()));
            ASSERT_TRUE (held.empty()) << "the unit holds other values than the plug-in shows after action " << action << " ("
                                       << lastAction << "):" << held << recentTraffic (true);
        };

        if (undoGreyed)
        {
            const auto missing = recallShownDifferences();
            ASSERT_TRUE (missing.empty()) << "a recall behind a click on Undo greyed out does not stand, in action " << action
                                          << " (" << lastAction << "):" << missing << recentTraffic (true);
            unitHolds();
        }
        else if (command == "Undo")
        {
            std::ostringstream wrong;
            for (int id = 0; id < ParamData::numAutomatableParams; ++id)
                if (manager.getParamValue (id) != undoneTo[(size_t) id])
                    wrong << " " << ParamData::paramName[(size_t) id] << " " << manager.getParamValue (id) << " for "
                          << undoneTo[(size_t) id] << ";";
            ASSERT_TRUE (wrong.str().empty()) << "an Undo right after a recall did not give back what stood before the recall, "
                                              << "in action " << action << " (" << lastAction << "):" << wrong.str()
                                              << recentTraffic (true);
            unitHolds();

            lastAction += ", then Redo";
            clickIfShowing (menuBar.getToolbarButton (TdMainMenu::redoButtonIndex));
            ASSERT_TRUE (settle()) << "the unit should settle after action " << action << " (" << lastAction << ")" << recentTraffic();
            const auto missing = recallShownDifferences();
            ASSERT_TRUE (missing.empty()) << "a Redo of the recall an Undo took back does not bring it, in action " << action
                                          << " (" << lastAction << "):" << missing << recentTraffic (true);
        }
        else if (command == "Copy")
        {
            lastAction += ", then the next arrow and Paste";
            clickIfShowing (menuBar.getNextButton());
            ASSERT_TRUE (settle()) << "the unit should settle after action " << action << " (" << lastAction << ")" << recentTraffic();
            clickIfShowing (menuBar.getToolbarButton (TdMainMenu::pasteButtonIndex));
            ASSERT_TRUE (settle()) << "the unit should settle after action " << action << " (" << lastAction << ")" << recentTraffic();
            const auto missing = recallShownDifferences();
            ASSERT_TRUE (missing.empty()) << "a Paste of what was copied right after a recall does not give the recall, in action "
                                          << action << " (" << lastAction << "):" << missing << recentTraffic (true);
        }
        else if (! alreadyStereo)
        {
            std::ostringstream apart;
            const auto& left = manager.getLeftChannelParamIds();
            const auto& right = manager.getRightChannelParamIds();
            for (size_t k = 0; k < left.size(); ++k)
            {
                const auto l = manager.getParamValue (left[k]), r = manager.getParamValue (right[k]);
                const auto recalled = [&] (int id)
                {
                    return id >= HidSettingsFrame::numReportedParams
                        || toDevice[(size_t) id] (l) == HidSettingsFrame::fieldForParam (id).read (capturedAtConnection.data());
                };
                if (l != r || (left[k] != ParamIds::engageL && ! recalled (left[k]) && ! recalled (right[k])))
                    apart << " " << ParamData::paramName[(size_t) left[k]] << " " << l << " and " << r << ";";
            }
            ASSERT_TRUE (channelMode() == 0 && apart.str().empty())
                << "STEREO right after a recall: " << modeAndChannel() << ", pairs apart or not the recall's:" << apart.str()
                << " in action " << action << " (" << lastAction << ")" << recentTraffic (true);
        }

        unitHolds();

        noteWhatCameWithTheUnitsSettings();
    }

    //==============================================================================
    // The window's size from outside (a host's frame) and the resize corner dragged to the screen's edge.

    /** The content fills the window at whatever size it has: the menu bar and the main view reach its right edge
        and the main view its bottom, to within rounding. After a drag of the resize corner, the window's corner lies
        on the display (a host, or a state loaded, may size it otherwise). Checked with the snapshot bar at rest. */
    void expectContentFillsTheWindow (int action)
    {
        // a press on the corner that resized the window (a click there, or the snapshot bar opened at a large scale,
        // is no drag of the corner)
        const auto cornerDragged = std::exchange (boundsAtCornerPress, std::nullopt).value_or (editor->getBounds())
                                   != editor->getBounds();

        const auto bar = editor->getSnapshotsPanel().getState();
        if (bar != TdSnapshotsAnimated::open && bar != TdSnapshotsAnimated::closed)
            return;

        const auto window = editor->getLocalBounds();
        const auto area = [this] (juce::Component& c) { return editor->getLocalArea (&c, c.getLocalBounds()); };
        const auto view = area (editor->getMainView());
        const auto menu = area (editor->getMainMenu());
        constexpr int rounding = 2;

        std::ostringstream wrong;
        if (std::abs (menu.getX()) > rounding || std::abs (menu.getY()) > rounding || std::abs (menu.getRight() - window.getRight()) > rounding)
            wrong << " the menu bar lies at " << menu.toString() << ";";
        if (std::abs (view.getX()) > rounding || std::abs (view.getRight() - window.getRight()) > rounding
            || std::abs (view.getBottom() - window.getBottom()) > rounding)
            wrong << " the main view lies at " << view.toString() << ";";

        const auto onScreen = editor->getScreenBounds();
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (onScreen);
            cornerDragged && display != nullptr && ! display->userArea.contains (onScreen.getBottomRight() - juce::Point<int> (1, 1)))
            wrong << " the window's corner " << onScreen.getBottomRight().toString() << " lies off the display "
                  << display->userArea.toString() << ";";

        ASSERT_TRUE (wrong.str().empty()) << "the window is " << window.getWidth() << " x " << window.getHeight() << " at scale "
                                          << manager.getNonAutomatableParamValue (ParamData::scaleFactor).toString()
                                          << ", yet" << wrong.str() << " after action " << action << " (" << lastAction << ")";
    }

    /** The host gives the window a size of its own, as JUCE's wrappers pass on a drag of the host's frame: the
        editor's constrainer takes the size asked for, then the editor gets what it allows. Larger, smaller or wider
        than now, by a tenth to a half. A host honours only an editor that says it can be resized. */
    void hostSizesTheWindow (int action)
    {
        static const char* const ways[] = { "larger", "smaller", "wider" };
        const auto way = chance (3);
        const auto by = 0.1f + 0.05f * (float) chance (9);
        lastAction = std::string ("the host sizes the window ") + ways[way];

        if (! editor->isResizable())
        {
            lastAction += " (not resizable from outside)";
            return;
        }

        const auto now = editor->getBounds();
        const auto w = (float) now.getWidth(), h = (float) now.getHeight();
        auto asked = way == 0 ? now.withSize ((int) (w * (1.0f + by)), (int) (h * (1.0f + by)))
                   : way == 1 ? now.withSize ((int) (w * (1.0f - 0.5f * by)), (int) (h * (1.0f - 0.5f * by)))
                              : now.withWidth ((int) (w * (1.0f + by)));
        lastAction += ", " + std::to_string (now.getWidth()) + " x " + std::to_string (now.getHeight()) + " to "
                    + std::to_string (asked.getWidth()) + " x " + std::to_string (asked.getHeight());

        if (auto* constrainer = editor->getConstrainer())
            constrainer->checkBounds (asked, now, juce::Rectangle<int> (0, 0, 1 << 16, 1 << 16), false, false, true, true);
        editor->setBounds (asked);
        pumpPending();
        expectContentFillsTheWindow (action);
    }

    /** A host that answers the editor's sizes with its own: one that rounds every size by a pixel (a fractional
        display scale), or one that keeps a size off the window's shape (its own layout, a maximised frame). The
        editor settles: it answers a rounding with nothing and a kept size once, and its content stays whole in the
        window, never cut. Then the host gives the window its size from before. */
    void hostAnswersTheSizes (int action)
    {
        const auto keeps = chance (2) == 0;
        const auto by = 0.1f + 0.05f * (float) chance (5);
        lastAction = keeps ? "a host keeps a size off the window's shape" : "a host rounds the window's size by a pixel";

        if (! editor->isResizable())
        {
            lastAction += " (not resizable from outside)";
            return;
        }

        struct EditorSizes : juce::ComponentListener
        {
            void componentMovedOrResized (juce::Component&, bool, bool resized) override { answers += resized && ! hostSizing ? 1 : 0; }
            int answers = 0;
            bool hostSizing = false;
        } sizes;

        const auto before = editor->getBounds();
        const auto w = (float) before.getWidth(), h = (float) before.getHeight();
        auto given = keeps ? before.withWidth ((int) (w * (1.0f + by)))
                           : before.withSize ((int) (w * (1.0f + by)), (int) (h * (1.0f + by)));
        if (auto* constrainer = editor->getConstrainer(); constrainer != nullptr && ! keeps)
            constrainer->checkBounds (given, before, juce::Rectangle<int> (0, 0, 1 << 16, 1 << 16), false, false, true, true);
        if (! keeps)
            given.setWidth (given.getWidth() + 1);
        lastAction += ", " + std::to_string (before.getWidth()) + " x " + std::to_string (before.getHeight()) + " to "
                    + std::to_string (given.getWidth()) + " x " + std::to_string (given.getHeight());

        editor->addComponentListener (&sizes);
        int exchanges = 0;
        for (; exchanges < 20; ++exchanges)
        {
            sizes.hostSizing = true;
            editor->setBounds (given);
            sizes.hostSizing = false;

            const auto answered = sizes.answers;
            pumpPending();
            if (sizes.answers == answered)
                break;

            // the rounding host rounds the editor's answer again; the other keeps its own size
            if (! keeps)
                given = editor->getBounds().withWidth (editor->getWidth() + 1);
        }
        editor->removeComponentListener (&sizes);

        const auto window = editor->getLocalBounds();
        const auto area = [this] (juce::Component& c) { return editor->getLocalArea (&c, c.getLocalBounds()); };
        const auto whole = window.expanded (2).contains (area (editor->getMainView()))
                        && window.expanded (2).contains (area (editor->getMainMenu()));
        ASSERT_TRUE (exchanges <= (keeps ? 1 : 0) && whole)
            << "the editor answered the host's size " << exchanges << " times, its window " << window.getWidth() << " x "
            << window.getHeight() << " with the main view at " << area (editor->getMainView()).toString()
            << (whole ? "" : " (cut)") << ", in action " << action << " (" << lastAction << ")";

        // the host lets the window have a size of its shape again
        editor->setBounds (before);
        pumpPending();
    }

    /** The resize corner pressed and dragged to the display's bottom-right pixel (with the snapshot bar open, now
        and then), then released; the window's corner stays on the display. Then the user takes the size back in the
        size menu. */
    void cornerToTheScreensEdge (int action)
    {
        const auto withBar = chance (2) == 0;
        const auto steps = 2 + chance (4);
        lastAction = std::string ("the resize corner dragged to the screen's edge") + (withBar ? ", the snapshot bar open" : "");

        // a field left open holds the modal state, and would take the press
        leaveOpenTextFields();

        const auto scaleBefore = manager.getNonAutomatableParamValue (ParamData::scaleFactor);
        const auto barBefore = manager.getNonAutomatableParamValue (ParamData::snapshotVisible);
        if (withBar)
            manager.setNonAutomatableParamValue (nullptr, ParamData::snapshotVisible, true);
        pumpPending();

        auto& corner = editor->getResizeCorner();
        const auto display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (editor->getScreenBounds());
        if (display == nullptr || ! corner.isShowing())
            return;

        const auto from = editor->getLocalArea (&corner, corner.getLocalBounds()).toFloat().getCentre()
                        + juce::Point<float> (2.0f, 2.0f);
        boundsAtCornerPress.reset();
        const auto to = editor->getLocalPoint (nullptr, display->userArea.getBottomRight().toFloat() - juce::Point<float> (1.0f, 1.0f));
        mouse (from, {});
        mouse (from, juce::ModifierKeys::leftButtonModifier);
        for (int i = 1; i <= steps; ++i)
            mouse (from + (to - from) * ((float) i / (float) steps), juce::ModifierKeys::leftButtonModifier);
        mouse (to, {});
        pumpPending();
        if (! boundsAtCornerPress.has_value())
            lastAction += " (the press went elsewhere)";
        lastAction += ", the window " + std::to_string (editor->getWidth()) + " x " + std::to_string (editor->getHeight());
        expectContentFillsTheWindow (action);
        if (HasFatalFailure())
            return;

        manager.setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, scaleBefore);
        manager.setNonAutomatableParamValue (nullptr, ParamData::snapshotVisible, barBefore);
        pumpPending();
        mouse ({ -10.0f, -10.0f }, {});
    }

    //==============================================================================
    // The host saves at points of its own: in the batch of a command clicked, in the middle of a drag, from the
    // message thread or from a host thread (an autosave).

    /** The host's save, from the message thread, or from a thread of its own while the message thread runs on. */
    juce::MemoryBlock hostSaves (bool fromAHostThread)
    {
        juce::MemoryBlock saved;
        if (! fromAHostThread)
        {
            instance.getStateInformation (saved);
            return saved;
        }

        std::atomic<bool> done { false };
        std::thread host ([&] { instance.getStateInformation (saved); done = true; });
        const auto finished = pumpUntil ([&] { return done.load(); }, 60000);
        host.join();
        EXPECT_TRUE (finished) << "the host thread's save should end";
        return saved;
    }

    /** The bytes a host saved, read back: they hold what the actions before the save leave once it has all landed
        (the row on show as the model shows it, every other row as the table holds it), and the model then keeps its
        rules (a STEREO with its pairs alike, auto-Q bandwidths by their rule). Nothing but what was on its way may
        land between the save and this check. */
    void expectTheSaveHoldsWhatStands (const juce::MemoryBlock& saved, int action)
    {
        pumpPending();

        // read back as a load reads it, beside what stands now, written and read the same way
        SavedStateContent::SnapshotTable unset {};
        for (auto& row : unset)
            row.fill (-1.0e9f);
        juce::MemoryBlock standingBytes;
        SolvaneStateWriter::write (manager, standingBytes);
        const auto content = SavedStateContent::read (saved.getData(), saved.getSize(), unset);
        const auto standing = SavedStateContent::read (standingBytes.getData(), standingBytes.getSize(), unset);
        ASSERT_TRUE (content.has_value() && standing.has_value()) << "the state reader refuses the host's save, in action "
                                                                  << action << " (" << lastAction << ")";

        std::ostringstream wrong;
        for (int row = 0; row < ParamData::numSnapshots; ++row)
        {
            for (int id = 0; id < ParamData::numAutomatableParams; ++id)
            {
                if (id == ParamData::snapshotParamId)
                    continue;
                const auto now = standing->snapshots[(size_t) row][(size_t) id];
                if (const auto inTheSave = content->snapshots[(size_t) row][(size_t) id]; inTheSave != now)
                    wrong << " snapshot " << row + 1 << " " << ParamData::paramName[(size_t) id] << " " << inTheSave
                          << " for " << now << ";";
            }
        }

        if (content->settings.size() != standing->settings.size())
            wrong << " " << content->settings.size() << " settings for " << standing->settings.size() << ";";
        for (size_t i = 0; i < std::min (content->settings.size(), standing->settings.size()); ++i)
            if (const auto& in = content->settings[i], now = standing->settings[i]; in.id != now.id || in.value != now.value)
                wrong << " setting " << in.id << " " << in.value.toString() << " for " << now.id << " " << now.value.toString() << ";";

        ASSERT_TRUE (wrong.str().empty()) << "the host's save lacks what the actions before it leave, in action " << action
                                          << " (" << lastAction << "):" << wrong.str() << recentTraffic (true);

        expectStereoPairsAlike (action);
        expectAutoQBandwidthsByTheRule (action);
    }

    /** The host saves in the batch of a command of the menu bar clicked (Reset, Paste, Undo, Redo, Copy), or in the
        middle of a drag (of a slider on show, or anywhere), from the message thread or from a thread of its own.
        The command, or the drag's moves so far with their followers, are in the save. */
    void hostSavesMidway (int action)
    {
        static const int commands[] = { TdMainMenu::resetButtonIndex, TdMainMenu::pasteButtonIndex, TdMainMenu::copyButtonIndex,
                                        TdMainMenu::undoButtonIndex, TdMainMenu::redoButtonIndex };
        static const char* const commandNames[] = { "Reset", "Paste", "Copy", "Undo", "Redo" };
        const auto midDrag = chance (2) == 0;
        const auto fromAHostThread = chance (2) == 0;
        const auto command = chance ((int) std::size (commands));
        const auto onASlider = chance (2) == 0;
        const auto movesBefore = 1 + chance (6), movesAfter = chance (4);
        const auto thread = std::string (fromAHostThread ? "a host thread" : "the message thread");

        if (auto* textEditor = focusedTextEditor())
            textEditor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        pumpPending();

        if (! midDrag)
        {
            lastAction = std::string ("batch: ") + commandNames[command] + ", the host saving from " + thread;
            time += DorvelUndoManager::mergeWindowMs + 100;
            if (! clickIfShowing (editor->getMainMenu().getToolbarButton (commands[(size_t) command])))
                return;
            const auto saved = hostSaves (fromAHostThread);
            lastAction += ", in " + modeAndChannel();
            expectTheSaveHoldsWhatStands (saved, action);
            return;
        }

        lastAction = "drag, the host saving from " + thread + " meanwhile";
        auto p = randomPoint();
        std::vector<ParamSlider*> sliders;
        collectShowing (*editor, sliders);
        if (onASlider && ! sliders.empty())
        {
            auto& slider = *sliders[(size_t) chance ((int) sliders.size())];
            p = pointIn (slider);
            lastAction += " (" + std::string (ParamData::paramName[(size_t) slider.getParameterId()]) + ")";
        }

        mouse (p, {});
        mouse (p, juce::ModifierKeys::leftButtonModifier);
        for (int i = 0; i < movesBefore; ++i)
            mouse (p += { (float) (chance (21) - 10), (float) (chance (41) - 20) }, juce::ModifierKeys::leftButtonModifier);

        const auto saved = hostSaves (fromAHostThread);
        lastAction += ", in " + modeAndChannel();
        expectTheSaveHoldsWhatStands (saved, action);

        for (int i = 0; i < movesAfter; ++i)
            mouse (p += { (float) (chance (21) - 10), (float) (chance (41) - 20) }, juce::ModifierKeys::leftButtonModifier);
        mouse (p, {});
    }

    //==============================================================================
    // The unit's own memory button beside the plug-in's edits, and the process not in front.

    /** The memory button on the unit pressed while what the plug-in sent to the memory in use awaits its echo: the
        host's automation moved a value and back (so no echo can tell it from the unit's own), a value typed with
        Return, or a load's whole control set. The plug-in follows the unit to the other memory: it shows that
        memory's own values, and that memory still holds them (nothing of the memory left is sent into it). */
    void unitsOwnMemoryButton (int action)
    {
        const auto way = chance (3);
        const auto pick = chance (HidSettingsFrame::numReportedParams);
        const auto by = 0.05f + 0.1f * (float) chance (5);
        const auto slot = chance (4);

        if (auto* textEditor = focusedTextEditor())
            textEditor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        ASSERT_TRUE (waitForTheUnitToSettle()) << "the unit should settle before action " << action << recentTraffic();
        pumpPending();

        const auto memoryBefore = unitMemory();
        if ((int) manager.getNonAutomatableParamValue (ParamData::hardwareAB) != memoryBefore)
        {
            lastAction = "the unit's memory button (the memories not settled)";
            return;
        }

        if (way == 0)
        {
            auto* slot = manager.getHostParameter (pick);
            const auto was = slot->getValue();
            lastAction = "the unit's memory button with " + std::string (ParamData::paramName[(size_t) pick])
                       + " moved by the host and back";
            slot->setValue (was + (was < 0.5f ? by : -by));
            pumpPending();
            slot->setValue (was);
            pumpPending();
        }
        else if (way == 1)
        {
            lastAction = "the unit's memory button with a value typed";
            if (auto* textEditor = typeANumberAndLeaveItOpen() ? focusedTextEditor() : nullptr)
                textEditor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            pumpPending();
        }
        else
        {
            // a state saved on the memory in use (one saved on the other would switch the unit itself)
            lastAction = "the unit's memory button right after a load";
            HandedState state;
            for (size_t i = 0; i < savedStates.size() && state.kind != HandedState::whole; ++i)
            {
                if (const auto k = ((size_t) slot + i) % savedStates.size(); savedShown[k].memory == memoryBefore)
                {
                    state.kind = HandedState::whole;
                    state.bytes = savedStates[k];
                    state.saved = savedShown[k];
                }
            }
            if (state.kind != HandedState::whole)
            {
                lastAction += " (no state of this memory saved)";
                return;
            }
            handOver (state);
            pumpPending();
        }

        const auto other = 1 - memoryBefore;
        const auto ownValues = unit->getSettingsFrame (other);
        const auto engageBefore = engageShown();
        lastAction += std::string (", in ") + modeAndChannel() + (other == 1 ? ", to memory B" : ", to memory A");
        unit->setActiveMemory (other);

        ASSERT_TRUE (waitForTheUnitToSettle()) << "the unit should settle after action " << action << " (" << lastAction << ")"
                                               << recentTraffic();
        pumpPending();
        ++unitRecalls;

        // the user waits a moment for the other memory's values (the plug-in takes them once what it had sent to the
        // memory left is settled)
        for (int round = 0; round < 20 && ! differencesFrom (unit->getSettingsFrame (other)).empty(); ++round)
        {
            letTimePass (std::max (HwGestureTiming::maxIntervalMs, HwValueExchange::echoPeriodMs) + 10);
            holdStill();
            pumpPending();
        }

        // Right after a load the memory the load chose still awaits its echo: the plug-in cannot tell the unit's press
        // from a report sent before its own, and may send the load's memory once more (as it does for any control a
        // load left as the unit held it). Otherwise it follows the unit.
        const auto followed = (int) manager.getNonAutomatableParamValue (ParamData::hardwareAB) == other;
        const auto sentBack = ! followed && way == 2 && unitMemory() == memoryBefore
                              && (int) manager.getNonAutomatableParamValue (ParamData::hardwareAB) == memoryBefore;
        ASSERT_TRUE (followed || sentBack)
            << "the plug-in did not follow the unit's memory button, in action " << action << " (" << lastAction << "); the unit "
            << "is on memory " << (unitMemory() == 0 ? "A" : "B") << recentTraffic (true);
        if (sentBack)
        {
            lastAction += " (the load's memory sent again)";
            const auto kept = changedFields (ownValues, unit->getSettingsFrame (other));
            ASSERT_TRUE (kept.empty()) << "the memory the unit's button switched to no longer holds its own values, after action "
                                       << action << " (" << lastAction << "):" << kept << recentTraffic (true);
            const auto held = differencesFrom (unit->getSettingsFrame (unitMemory()));
            ASSERT_TRUE (held.empty()) << "the unit holds other values than the plug-in shows after action " << action << " ("
                                       << lastAction << "):" << held << recentTraffic (true);
            return;
        }

        // the plug-in shows that memory's own values, and the memory still holds them (but the engage link's mirror
        // of one ENGAGE switch it brought apart from the other)
        expectTheUnitsSettingsShown (action, ownValues, engageBefore);

        // that memory's settings are taken as they come
        noteWhatCameWithTheUnitsSettings();
    }

    /** Waits at most timeoutMs for a condition on the keyboard focus, handing JUCE every event the server has sent
        before each look: asking whether a window has the keyboard reads the events queued before the answer into the
        client library, where JUCE's loop, which wakes on the connection, would leave them (the focus-in with them). */
    bool focusSettlesUntil (std::function<bool()> condition, int timeoutMs)
    {
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

        for (;;)
        {
            settleDisplay();
            if (condition())
                return true;
            if (juce::Time::getMillisecondCounterHiRes() > deadline)
                return false;
            pumpUntil ([] { return false; }, 20);
        }
    }

    /** The user goes to another program (its window takes the keyboard: no window of the process is in front) and
        comes back with a click into the plug-in's window. A menu opened then stays open until the user closes it. */
    void anotherProgramInFront (int action)
    {
        lastAction = "another program in front, then back";
        leaveOpenTextFields();
        closePopups();
        pumpPending();
        juce::Component::unfocusAllComponents();

        // (from the editor's window: JUCE hears a window of the process lose the keyboard only from one it knows
        // has it, and a popup closed while it had the keyboard leaves none that does)
        auto* peer = editor->getPeer();
        auto* window = peer->getNativeHandle();
        giveTheKeyboardToWindow (window);
        ASSERT_TRUE (focusSettlesUntil ([peer] { return peer->isFocused() && juce::Process::isForegroundProcess(); }, 30000))
            << "the editor's window should take the keyboard, in action " << action;
        giveTheKeyboardToNoWindow (window);

        // (after the editor was closed and opened again JUCE may go on counting the process in front: it heard no
        // window lose the keyboard; the way back is checked all the same)
        if (! focusSettlesUntil ([] { return ! juce::Process::isForegroundProcess(); }, 10000))
            lastAction += " (JUCE still counts the process in front)";

        ASSERT_TRUE (giveTheKeyboardTo (*editor)) << "the editor's window should take the keyboard back, in action " << action;

        click (pointIn (editor->getMainMenu().getToolbarButton (TdMainMenu::menuButtonIndex)), {});
        ASSERT_TRUE (pumpUntil ([] { return ! noModalIsOpen(); }, 5000)) << "the main menu should open, in action " << action;
        ASSERT_FALSE (pumpUntil (noModalIsOpen, 300)) << "the main menu closed by itself with the process back in front, in action "
                                                      << action;
        closePopups();
        ASSERT_TRUE (pumpUntil (noModalIsOpen, 5000));
    }

    //==============================================================================
    // Undo and redo before an edit's followers land.

    /** The components of a kind the window shows (the window itself is on show). */
    template <typename Kind>
    void collectShowing (juce::Component& c, std::vector<Kind*>& out)
    {
        for (auto* child : c.getChildren())
        {
            if (! child->isVisible())
                continue;
            if (auto* found = dynamic_cast<Kind*> (child))
                out.push_back (found);
            collectShowing (*child, out);
        }
    }

    /** One edit a user makes in a moment: a handle dragged, a filter box's value dragged, or a click on an auto-Q
        switch, a section's on/off button or a channel's power button. */
    void quickEdit()
    {
        switch (chance (3))
        {
            case 0:
            {
                lastAction = "handle dragged";
                if (hoverAHandle() == nullptr)
                    return;

                auto p = lastPointer;
                mouse (p, juce::ModifierKeys::leftButtonModifier);
                for (int steps = 1 + chance (3); --steps >= 0;)
                {
                    p += { (float) (chance (41) - 20), (float) (chance (41) - 20) };
                    mouse (p, juce::ModifierKeys::leftButtonModifier);
                }
                mouse (p, {});
                break;
            }
            case 1:
            {
                lastAction = "filter box value dragged";
                std::vector<ParamSlider*> sliders;
                collectShowing (*editor, sliders);
                if (sliders.empty())
                    return;

                auto p = pointIn (*sliders[(size_t) chance ((int) sliders.size())]);
                mouse (p, {});
                mouse (p, juce::ModifierKeys::leftButtonModifier);
                for (int steps = 1 + chance (3); --steps >= 0;)
                    mouse (p += { 0.0f, (float) (chance (41) - 20) }, juce::ModifierKeys::leftButtonModifier);
                mouse (p, {});
                break;
            }
            default:
            {
                lastAction = "switch clicked";
                std::vector<juce::Button*> switches;
                std::vector<AutoQToggle*> autoQ;
                std::vector<FilterOnOffButton*> onOff;
                std::vector<HeaderPowerButton*> power;
                collectShowing (*editor, autoQ);
                collectShowing (*editor, onOff);
                collectShowing (*editor, power);
                switches.insert (switches.end(), autoQ.begin(), autoQ.end());
                switches.insert (switches.end(), onOff.begin(), onOff.end());
                switches.insert (switches.end(), power.begin(), power.end());
                if (! switches.empty())
                    click (pointIn (*switches[(size_t) chance ((int) switches.size())]), {});
                break;
            }
        }
    }

    /** A history command taken by the model at once, as the queue delivers it on a turn that comes before the
        messages of an edit's followers (a burst of input, a busy message thread). */
    void deliverAtOnce (const juce::Identifier& name)
    {
        TdCommand command (name);
        historyCommands.commandListenerCallback (&command);
        manager.commandListenerCallback (&command);
    }

    /** An edit, then undo or redo before the message loop turns: the commands reach the model before the edit's
        followers (the stereo mirror, the linked engage switch, an auto-Q bandwidth) land. Or the loop stalls past the
        merge window before they land. The followers belong to the edit's step either way: checked here for the stall,
        by the model's rules and the history's walk for the rest. */
    void historyBeforeTheLoopTurns (int action)
    {
        // a pause first, so the edit makes a step of its own
        time += DorvelUndoManager::mergeWindowMs + 100;
        const auto before = values();
        const auto heldBefore = hasOpenGestures();
        quickEdit();
        ++historyBursts;

        switch (chance (4))
        {
            case 0:
                lastAction += ", undo at once";
                deliverAtOnce (Ids::tdSolvane::undo);
                break;
            case 1:
                lastAction += ", undo and redo at once";
                deliverAtOnce (Ids::tdSolvane::undo);
                deliverAtOnce (Ids::tdSolvane::redo);
                break;
            case 2:
                lastAction += ", undo twice and redo at once";
                deliverAtOnce (Ids::tdSolvane::undo);
                deliverAtOnce (Ids::tdSolvane::undo);
                deliverAtOnce (Ids::tdSolvane::redo);
                break;
            default:
            {
                lastAction += ", the loop stalling past the merge window";
                time += DorvelUndoManager::mergeWindowMs + 100;
                pumpPending();

                const auto after = values();
                const auto& undo = manager.getUndoManager();
                if (heldBefore || hasOpenGestures() || after == before)
                    break;

                ASSERT_TRUE (undo.canUndo() && holds (undo.getEntry (undo.getCurrentIndex() - 1), before))
                    << "the step before the live entry is not where the edit of action " << action << " (" << lastAction
                    << ") began: a follower made a step of its own" << recentTraffic (true);
                break;
            }
        }
    }

    //==============================================================================
    // The model's rules, checked after every action that settles.

    /** The model and the unit hold still: no gesture open, no recall on its way, the bridge in its steady exchange,
        and the unit reports the memory the plug-in shows and holds there what the plug-in shows (whatever is still
        on its way carries the same values, so nothing can change a value). */
    bool everythingSettled() const
    {
        auto* bridge = instance.hidBridge.get();
        return ! hasOpenGestures() && ! manager.isRecallPending()
            && (bridge == nullptr || bridge->getSyncState() == HidSyncStateMachine::synchronised)
            && (int) manager.getNonAutomatableParamValue (ParamData::hardwareAB) == unitMemory()
            && differencesFrom (unit->getSettingsFrame (unitMemory())).empty();
    }

    /** A snapshot recalled in stereo brings its channels as it stored them (an undo or redo across a snapshot switch
        too), and a paste the row as it was copied: the pairs apart once one has, with their values, may stay apart
        in STEREO. */
    void noteWhatARecallBroughtApart (int snapshotBefore)
    {
        // a paste brings the row copied as it was, too
        const auto pasted = std::exchange (historyCommands.pasted, false);
        if (manager.getCurrentSnapshotNumber() == snapshotBefore && ! pasted)
            return;

        // and a band's auto-Q bandwidth as the row stored it, off the rule where the unit or a mirror had set it
        noteBandwidthsOffTheRule();

        if (channelMode() != 0)
            return;

        const auto& left = manager.getLeftChannelParamIds();
        const auto& right = manager.getRightChannelParamIds();
        for (size_t k = 0; k < left.size(); ++k)
            if (const auto l = manager.getParamValue (left[k]), r = manager.getParamValue (right[k]); l != r)
                recalledApart.insert ({ (int) k, l, r });
    }

    /** In STEREO the two channels of every control are alike, but where a snapshot recalled in stereo brought them
        apart as it stored them, and a band's bandwidths where its auto-Q switches or its gains are apart (each channel's
        rule gives its own). */
    void expectStereoPairsAlike (int action)
    {
        if (channelMode() != 0)
            return;

        noteLastWriters();

        std::ostringstream apart;
        const auto& left = manager.getLeftChannelParamIds();
        const auto& right = manager.getRightChannelParamIds();
        for (size_t k = 0; k < left.size(); ++k)
        {
            const auto l = manager.getParamValue (left[k]), r = manager.getParamValue (right[k]);
            const auto autoQ = ParamIds::autoQOfBandwidth (left[k]);
            const auto pairApart = [this] (int leftId) { return manager.getParamValue (leftId) != manager.getParamValue (leftId + 1); };
            const auto rulesApart = autoQ >= 0
                                 && (pairApart (autoQ) || pairApart (left[k] - (ParamIds::eq1BandwidthL - ParamIds::eq1GainL)));
            const auto fromTheUnit = lastWriter[(size_t) left[k]] == 'u' || lastWriter[(size_t) right[k]] == 'u';
            if (l != r && ! rulesApart && ! fromTheUnit && recalledApart.count ({ (int) k, l, r }) == 0)
                apart << " " << ParamData::paramName[(size_t) left[k]] << " " << l << " and " << r << ";";
        }

        ASSERT_TRUE (apart.str().empty()) << "STEREO with channels apart after action " << action << " (" << lastAction
                                          << "):" << apart.str() << sinceTheLastCheck() << recentTraffic (true) << fullTraffic();
    }

    /** Who last wrote each automatable id, by the kind of the write's source (ParamRecorder::Event::sourceKind); and
        every band's gain and bandwidth as the unit left them (with its auto-Q switch too). */
    void noteLastWriters()
    {
        const auto& events = recorder.events();
        for (; writersNoted < events.size(); ++writersNoted)
        {
            const auto& e = events[writersNoted];
            if (e.kind != ParamRecorder::Event::Kind::set)
                continue;

            lastWriter[(size_t) e.id] = e.sourceKind;
            tracked[(size_t) e.id] = (float) e.value;

            // each channel's auto-Q rule gives its own gain's bandwidth: with the gains apart, so are they
            if (e.sourceKind == 'q')
                notePairApart (ParamIds::leftOf (e.id));

            // a bandwidth the stereo link mirrored from a channel whose auto-Q is off onto one whose auto-Q is on
            // stands off the rule; the history keeps it so, and an undo or redo gives it back with that gain
            if (const auto autoQ = ParamIds::autoQOfBandwidth (e.id); e.sourceKind == 'l' && autoQ >= 0)
            {
                const auto otherAutoQ = ParamIds::onChannel (ParamIds::leftOf (autoQ), 1 - ParamIds::channelOf (autoQ));
                if (tracked[(size_t) autoQ] >= 0.5f && tracked[(size_t) otherAutoQ] < 0.5f)
                    mirroredOffTheRule.insert ({ e.id, tracked[(size_t) e.id - (ParamIds::eq1BandwidthL - ParamIds::eq1GainL)],
                                                 tracked[(size_t) e.id] });
            }

            // the unit's own STEREO comes with both channels as its memory holds them, pairs apart too
            if (e.sourceKind == 'u' && e.id == ParamIds::eqMode && std::nearbyint ((float) e.value) == 0.0f)
            {
                for (auto leftId : manager.getLeftChannelParamIds())
                    notePairApart (leftId);
            }

            if (e.sourceKind != 'u')
                continue;

            for (int band = 0; band < 4; ++band)
                for (int channel = 0; channel < 2; ++channel)
                    if (e.id == ParamIds::eqGain (band, channel) || e.id == ParamIds::eqBandwidth (band, channel)
                        || e.id == ParamIds::eqAutoQ (band, channel))
                        takenOffTheRule.insert ({ band, tracked[(size_t) ParamIds::eqGain (band, channel)],
                                                  tracked[(size_t) ParamIds::eqBandwidth (band, channel)] });
        }
    }

    /** A pair as the noted events left it, apart, stands so in STEREO. */
    void notePairApart (int leftId)
    {
        const auto& left = manager.getLeftChannelParamIds();
        for (size_t k = 0; k < left.size(); ++k)
            if (left[k] == leftId && tracked[(size_t) leftId] != tracked[(size_t) leftId + 1])
                recalledApart.insert ({ (int) k, tracked[(size_t) leftId], tracked[(size_t) leftId + 1] });
    }

    /** A bandwidth the unit sent stands as it came; so does one the stereo link mirrored from a channel whose auto-Q
        is off onto one whose auto-Q is on (switches apart in STEREO, as a recall or the unit left them): the rule
        applies again at the next change of that channel's gain. A write with no source that gives such a mirrored
        bandwidth back with the gain it had then (an undo or redo, as the step held it) gives back a state that stood. */
    bool setByTheUnitOrAMirror (int bandwidthId) const
    {
        const auto writer = lastWriter[(size_t) bandwidthId];
        const auto otherAutoQ = ParamIds::onChannel (ParamIds::leftOf (ParamIds::autoQOfBandwidth (bandwidthId)),
                                                     1 - ParamIds::channelOf (bandwidthId));
        const auto gainId = bandwidthId - (ParamIds::eq1BandwidthL - ParamIds::eq1GainL);
        const auto givenBack = writer == ' '
                               && mirroredOffTheRule.count ({ bandwidthId, manager.getParamValue (gainId),
                                                              manager.getParamValue (bandwidthId) }) > 0;
        return writer == 'u' || (writer == 'l' && manager.getParamValue (otherAutoQ) < 0.5f) || givenBack;
    }

    /** Every band with auto-Q on has the bandwidth its rule gives its gain, but as the unit sent it. */
    void expectAutoQBandwidthsByTheRule (int action)
    {
        noteLastWriters();
        std::ostringstream off;
        for (int band = 0; band < 4; ++band)
        {
            for (int channel = 0; channel < 2; ++channel)
            {
                if (manager.getParamValue (ParamIds::eqAutoQ (band, channel)) < 0.5f)
                    continue;

                const auto bandwidthId = ParamIds::eqBandwidth (band, channel);
                const auto gain = manager.getParamValue (ParamIds::eqGain (band, channel));
                const auto rule = manager.getAutomatableParameter (bandwidthId)->snapToLegalValue (
                                      AutoQSetter::bandwidthForGain (gain));
                if (manager.getParamValue (bandwidthId) != rule && ! setByTheUnitOrAMirror (bandwidthId)
                    && takenOffTheRule.count ({ band, gain, manager.getParamValue (bandwidthId) }) == 0)
                    off << " " << ParamData::paramName[(size_t) bandwidthId] << " " << manager.getParamValue (bandwidthId)
                        << " for gain " << gain << ", the rule gives " << rule << ";";
            }
        }

        ASSERT_TRUE (off.str().empty()) << "auto-Q bandwidths off their rule after action " << action << " (" << lastAction
                                        << "):" << off.str() << sinceTheLastCheck() << recentTraffic (true) << fullTraffic();
    }

    /** Every view that picks a channel shows the one the mode and the selection give: the left in STEREO (where the
        views edit both through it), else the selected one, as CHANNEL shows it. The header's OUTPUT knob and power
        button, the chart and the filter boxes. */
    void expectViewsShowTheSelectedChannel (int action)
    {
        const auto mode = channelMode();
        const auto selected = selectedChannel() != 0 ? 1 : 0;
        const auto shown = mode == 0 ? 0 : selected;
        std::ostringstream wrong;

        auto& output = *views.output;
        if (! output.getSlider (shown).isVisible() || output.getSlider (1 - shown).isVisible())
            wrong << " OUTPUT shows OUT LEVEL " << (output.getSlider (0).isVisible() ? "L" : "R") << ";";

        auto& engage = *views.engage;
        if (! engage.getPowerButton (shown).isVisible() || engage.getPowerButton (1 - shown).isVisible())
            wrong << " the power button is ENGAGE " << (engage.getPowerButton (0).isVisible() ? "L" : "R") << "'s;";

        if (mode != 0 && ! views.channels->getButton (selected).getToggleState())
            wrong << " CHANNEL shows the other channel;";

        if (auto* channel = chart().getShownChannel(); channel == nullptr || channel->getChannel() != shown)
            wrong << " the chart shows channel " << (channel != nullptr ? channel->getChannel() : -1) << ";";

        // on show within the window, which is (Component::isShowing would ask the display every time)
        const auto onShow = [] (const juce::Component* c)
        {
            for (; c != nullptr; c = c->getParentComponent())
                if (! c->isVisible())
                    return false;
            return true;
        };

        for (auto& box : views.boxes)
            if (onShow (box) && ParamIds::channelOf (box->getBypassId()) != shown)
                wrong << " the filter box of " << ParamData::paramName[(size_t) box->getBypassId()] << " shows;";

        ASSERT_TRUE (wrong.str().empty()) << modeAndChannel() << ", yet" << wrong.str() << " after action " << action
                                          << " (" << lastAction << ")";
    }

    /** The rules, once the model and the unit hold still: then now and then the state is kept for a load. */
    void expectTheModelsRulesWhenSettled (int action)
    {
        if (uncheckedActions.size() == 8)
            uncheckedActions.erase (uncheckedActions.begin());
        uncheckedActions.push_back (std::to_string (action) + " " + lastAction);

        if (! everythingSettled())
        {
            maybeSaveTheState (false);
            return;
        }

        ++settledActions;
        expectStereoPairsAlike (action);
        expectAutoQBandwidthsByTheRule (action);

        uncheckedActions.clear();
        lastCheckEvent = recorder.events().size();

        maybeSaveTheState (! HasFatalFailure());
    }

    /** The actions since the rules were last checked (the last few), for a failure's message. */
    std::string sinceTheLastCheck() const
    {
        std::string out = "\nactions since the last check:";
        for (const auto& a : uncheckedActions)
            out += " | " + a;
        return out;
    }

    std::array<float, ParamData::numAutomatableParams> values() const
    {
        std::array<float, ParamData::numAutomatableParams> v {};
        for (int id = 0; id < ParamData::numAutomatableParams; ++id)
            v[(size_t) id] = manager.getParamValue (id);
        return v;
    }

    /** The values on show and the snapshot table: a paste to all snapshots may change only rows not on show. */
    std::pair<std::array<float, ParamData::numAutomatableParams>, DorvelPreset::SnapshotTable> model() const
    {
        return { values(), manager.getPreset().snapshots };
    }

    SimulatedHidBus bus;
    SimulatedHidBus::ScopedDefault useBus { bus };
    // the units' late replies are timed on the input's own clock, so a run replays them exactly
    InputHwClock hwClock;
    std::shared_ptr<SimulatedUnit> unit = std::make_shared<SimulatedUnit> (4321, 1, hwClock);
    std::shared_ptr<SimulatedUnit> secondUnit = std::make_shared<SimulatedUnit> (4322, 1, hwClock);
    std::mt19937 startRandom { GetParam() ^ 0x5bd1e995u };   // how the run starts, a stream of its own
    bool twoUnitsAtStart = false;
    std::optional<juce::Rectangle<int>> boundsAtCornerPress;   // the window's, at a press on the resize corner since the last check
    // the unit's trouble at the next memory tap or recall: the replies it loses, and how late it carries them out
    SimulatedUnit::Faults troubleAtTheTap {};
    SolvanePluginInstance instance { hwClock };
    HostSavingInItsCallback savingHost { instance };
    SolvaneParamsManager& manager { *instance.solvaneParamsManager };
    ManualFrameClock clock;
    ParamRecorder recorder { manager };
    std::unique_ptr<SolvaneAudioProcessorEditor> editor;
    std::mt19937 random { GetParam() };
    juce::int64 time = 1000000;
    juce::int64 hwTimeSeen = time;                      // the input's time the hardware clock has caught up with
    juce::Point<float> lastPointer { -1.0f, -1.0f };   // where the input's last event went, in the window
    bool buttonDown = false;                            // whether the input's last event held a button
    HistoryCommands historyCommands { manager };
    PressWitness pressWitness;

    // the unit's codecs, per reported id
    const std::vector<SolvaneHidCodecs::FloatToInt> toDevice = codecs (&SolvaneHidCodecs::getLambdaHidFloatToInt);
    const std::vector<SolvaneHidCodecs::IntToFloat> toValue = codecs (&SolvaneHidCodecs::getLambdaHidIntToFloat);
    std::mt19937 unitRandom { GetParam() ^ 0x9e3779b9u };   // the settings a user leaves on the unit, a stream of their own
    Frame capturedAtConnection {};

    std::optional<LoadStep> loadStep;
    std::vector<juce::MemoryBlock> savedStates;
    std::vector<Shown> savedShown;   // what was on show when each was saved
    juce::File presetFolder = uniqueTempFolder ("solvanor-random-input");
    juce::File presetFile = presetFolder.getChildFile ("state.tdrp");
    std::set<std::tuple<int, float, float>> recalledApart;
    // pair, left and right values, brought apart by a recall, a load, a history step or the unit
    // band, gain and bandwidth as the unit sent them (an undo or a copy may bring them back, on either channel)
    std::set<std::tuple<int, float, float>> takenOffTheRule;
    // bandwidth id, gain and bandwidth as the stereo link mirrored them onto a channel whose auto-Q is on
    std::set<std::tuple<int, float, float>> mirroredOffTheRule;
    std::array<float, ParamData::numAutomatableParams> tracked {};   // the values as the noted events left them
    int settledActions = 0, unitRecalls = 0, loads = 0, historyBursts = 0;
    std::vector<std::string> uncheckedActions;   // the last few since the rules were checked
    int actionUnderWay = 0;
    size_t lastCheckEvent = 0;                   // the recorder's events when the rules were last checked
    size_t writersNoted = 0;                     // the recorder's events noted in lastWriter so far
    std::array<char, ParamData::numAutomatableParams> lastWriter {};   // the source kind of each id's last write
    std::vector<std::pair<int, size_t>> actionStarts;                  // each action and its first event
    std::vector<std::string> actionNames;
    int memoriesShown = 0;                       // the plug-in's memory and the unit's, as last seen
    int lastMemoryChange = -100;                 // the action in which either last changed, or a recall came
    int pressesChecked = 0;   // presses on the chart checked against the handle under them

    // the views that pick a channel from the mode and the selection, found when the editor opens
    struct ChannelViews
    {
        MasterGain* output = nullptr;
        EngageButton* engage = nullptr;
        ChannelSelector* channels = nullptr;
        std::vector<juce::Component::SafePointer<FilterParamsBox>> boxes;
    } views;

    LoopWatchdog watchdog;
    RunHash runHash;                                    // every action and what it left, for the summary line
    int actionsDone = 0, actionsPlanned = 0;
    bool editorOutOfSightTold = false;                  // a text editor out of sight has been told
    int historyHeardBefore = 0, undosBefore = 0;        // the history commands heard before the action
    // by entry, as the history holds it (an entry keeps its place in memory while the history holds it)
    std::map<const void*, std::pair<std::array<float, ParamData::numAutomatableParams>, DorvelPreset::SnapshotTable>> tableAtEntry;
    std::set<const void*> editorSources;                // every editor's, as a write's source
    size_t checkedEvents = 0;                           // the recorder's events checked for their gestures so far
    std::array<bool, ParamData::numAutomatableParams> gestureHeard {};
    std::string lastAction;
    juce::AudioBuffer<float> audio { 2, 512 };
    juce::MidiBuffer midi;
    juce::int64 sample = 0;

private:
    template <typename Codec>
    static std::vector<Codec> codecs (Codec (*make) (int))
    {
        std::vector<Codec> all;
        for (int id = 0; id < HidSettingsFrame::numReportedParams; ++id)
            all.push_back (make (id));
        return all;
    }
};

TEST_P (EditorRandomInput, ThousandsOfRandomEventsKeepTheModelSound)
{
    watchdog.begin();
    tracked = values();
    writersNoted = recorder.events().size();

    // now and then the host restores its saved state as the instance opens
    if (chance (3) == 0 && ! manager.getUndoManager().canUndo())
        restoreAsTheHostOpens();

    if (HasFatalFailure())
        return;

    const auto actions = actionCount();
    const auto trace = std::getenv ("SOLVANOR_RANDOM_TRACE") != nullptr;
    actionsPlanned = actions;

    for (int action = 0; action < actions; ++action)
    {
        actionUnderWay = action;
        watchdog.beat (action, "under way");
        actionStarts.push_back ({ action, recorder.events().size() });
        actionNames.push_back ({});

        // now and then the user pauses, long enough for the next edit to be an undo step of its own
        if (chance (4) == 0)
            time += DorvelUndoManager::mergeWindowMs + 100;

        // a snapshot recall may bring channels apart in stereo, as they were stored
        const auto snapshotBefore = manager.getCurrentSnapshotNumber();

        const auto kind = chance (100);

        if (kind == 0 && chance (2) == 0)
        {
            lastAction = "editor closed mid-drag";
            closeMidDrag (action);
        }
        else if (kind == 0)
        {
            lastAction = "editor closed and opened again";
            closeAndReopen (action);
        }
        else if (kind < 27)
        {
            // now and then in place of a move: the unit's own settings, a load, or undo and redo before the loop turns
            switch (chance (240))
            {
                case 0: case 20: case 21:           recallTheUnitsSettings (action); break;
                case 1: case 2: case 3: case 4:     loadAState(); break;
                case 5: case 6: case 7: case 8:     historyBeforeTheLoopTurns (action); break;
                case 9: case 10: case 11:           snapshotSwitchWithAStall(); break;
                case 12: case 13: case 14: case 15: batchOfClicks (action); break;
                case 16: case 17:                   unitMovesTheEngageSwitches (action); break;
                case 18: case 19:                   wheelBurstLeftByAQuickMove (action); break;
                case 22: case 23:                   hostRestoreBesideACommand (action); break;
                case 24: case 25:                   typedValueWhoseFieldHides (action); break;
                case 26:                            hostSizesTheWindow (action); break;
                case 27:                            cornerToTheScreensEdge (action); break;
                case 28: case 29:                   hostSavesMidway (action); break;
                case 30: case 31:                   unitsOwnMemoryButton (action); break;
                case 32:                            anotherProgramInFront (action); break;
                case 33:                            hostAnswersTheSizes (action); break;
                case 34: case 35:                   unitInTroubleAtATap (action); break;
                default:
                    lastAction = "move";
                    mouse (randomPoint(), randomKeys());
                    break;
            }
        }
        else if (kind < 45)
        {
            lastAction = "click";
            pressWitness.lastPressed.clear();
            click (randomPoint(), randomKeys(), chance (10) == 0);
            lastAction += pressWitness.lastPressed;
        }
        else if (kind < 61)
        {
            lastAction = "drag";
            drag();
        }
        else if (kind < 73)
        {
            lastAction = "wheel";
            wheel (randomPoint(), chance (4) == 0 ? 0.1f : 0.0f, (float) (chance (7) - 3) * 0.1f);
        }
        else if (kind < 80)
        {
            lastAction = "double-click";
            const auto p = randomPoint();
            const auto keys = randomKeys();
            pressWitness.lastPressed.clear();
            click (p, keys);
            click (p, keys);
            lastAction += pressWitness.lastPressed;
        }
        else if (kind < 85)
        {
            lastAction = "typing";
            typeText();
        }
        else if (kind < 89)
        {
            lastAction = "key";
            pressKey();
        }
        else if (kind < 91)
        {
            clickHistoryOrChannel();
        }
        else
        {
            lastAction = "value box";
            valueBoxAction();
        }

        // display frames now and then (each one repaints the chart): slides, fades and the analyser move on
        if (action % 8 == 0)
        {
            playBlock();
            clock.advance (100.0);
        }

        pumpPending();
        holdStill();

        // every menu, question box or window the input opened goes at once, answered "no" (the channel-mode
        // question now and then "YES")
        if (answerYesNowAndThen())
        {
            lastAction += ", the mode question answered YES";
            pumpPending();
        }
        closePopups();
        pumpPending();
        holdStill();

        if (HasFatalFailure())
            return;

        actionNames.back() = lastAction;
        watchdog.beat (action, lastAction);
        expectValuesInRange (action);
        expectNoSettingHoldsNaN (action);
        expectNoTextEditorOpenOutOfSight (action);
        expectAnUndoLeavesTheRowsNotOnShow (action);
        expectNothingHeld (action);
        expectMouseOverEditorOnlyWithThePointerOver (action);
        expectContentFillsTheWindow (action);
        expectChannelsAlikeAfterAHistoryStep (action);
        expectEditorWritesInGestures (action);
        expectViewsShowTheSelectedChannel (action);
        expectTheLoadAStepOfItsOwn (action);
        noteWhatARecallBroughtApart (snapshotBefore);
        expectTheModelsRulesWhenSettled (action);

        if (const auto memories = (int) manager.getNonAutomatableParamValue (ParamData::hardwareAB) + 2 * unitMemory();
            memories != memoriesShown || lastAction.find ("Recall hardware") != std::string::npos)
        {
            memoriesShown = memories;
            lastMemoryChange = action;
        }

        if (action % 50 == 0)
        {
            expectUndoHistoryConsistent (action);
            noteEditorSources();
        }

        // the window paints what it must as the loop turns; now and then the whole of it, too
        if (action % 250 == 0)
        {
            ASSERT_TRUE (render (*editor).isValid());
        }

        // what the action was and what it left, for the summary line (and the trace, to find where two runs part)
        {
            const auto shownNow = values();
            const auto line = std::to_string (action) + " " + lastAction;
            RunHash state;
            state.add (shownNow.data(), sizeof (shownNow));
            const int more[] = { (int) manager.getNonAutomatableParamValue (ParamData::hardwareAB), selectedChannel(),
                                 manager.getCurrentSnapshotNumber(), manager.getUndoManager().getCurrentIndex(),
                                 manager.getUndoManager().getNumEntries() };
            state.add (more, sizeof (more));
            runHash.add (line);
            runHash.add (&state.value, sizeof (state.value));
            actionsDone = action + 1;

            if (trace)
            {
                std::cout << "action " << line << " | " << std::hex << state.value << std::dec << std::endl;

                // SOLVANOR_RANDOM_TRACE=2: every value too
                if (std::string (std::getenv ("SOLVANOR_RANDOM_TRACE")) == "2")
                {
                    for (int id = 0; id < ParamData::numAutomatableParams; ++id)
                        std::cout << " " << shownNow[(size_t) id];
                    for (auto v : more)
                        std::cout << " " << v;
                    std::cout << std::endl;
                }
            }
        }

        if (HasFatalFailure())
            return;
    }

    // The pointer over any part of the window counts as over the editor; leaving the window clears it (every
    // menu that held the mouse is closed).
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::popupMenuOpened), juce::var (false));
    mouse ({ 600.0f, 400.0f }, {});
    mouse ({ 20.0f, 10.0f }, {});
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::mouseOverEditor), juce::var (true));
    mouse ({ -10.0f, -10.0f }, {});
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::mouseOverEditor), juce::var (false));

    // The user leaves what they were typing with Escape: a field left open would take the window's next focus
    // change, which the display sends when it will, as its confirmation, in the middle of the walk below.
    leaveOpenTextFields();

    // Every gesture begun is ended: the unit's own gestures end on their timers. The unit then holds what the
    // plug-in shows, and the model keeps its rules.
    ASSERT_TRUE (waitUntilNoGestureIsOpen());
    ASSERT_TRUE (waitForTheUnitToSettle());
    pumpPending();
    expectNoEmptyStep (actions);
    lastAction = "the end of the input";
    EXPECT_EQ (differencesFrom (unit->getSettingsFrame (unitMemory())), "")
        << "the unit holds other values than the plug-in shows";
    expectStereoPairsAlike (actions);
    expectAutoQBandwidthsByTheRule (actions);


    std::map<int, int> depth;
    for (const auto& e : recorder.events())
    {
        if (e.kind == ParamRecorder::Event::Kind::begin)
            ++depth[e.id];
        else if (e.kind == ParamRecorder::Event::Kind::end)
        {
            EXPECT_GE (--depth[e.id], 0) << "an end without its begin on id " << e.id;
        }
    }
    for (auto [id, open] : depth)
        EXPECT_EQ (open, 0) << "id " << id;

    // The undo history still takes the values back and forth: all the way back, then all the way forward again.
    // Each step gives back exactly the entry it steps to, as the history held it before the walk; on its way forward
    // the walk passes the position the input left, with the values it left, and ends at the newest entry.
    pumpPending();
    expectUndoHistoryConsistent (actions);
    const auto last = values();
    auto& undo = manager.getUndoManager();
    const auto entries = undo.getNumEntries();
    const auto start = undo.getCurrentIndex();
    std::vector<DorvelUndoManager::ValueSet> held;
    for (int i = 0; i < entries; ++i)
        held.push_back (undo.getEntry (i));

    auto expectStartAsLeft = [&]
    {
        if (undo.getCurrentIndex() == start)
        {
            EXPECT_EQ (values(), last) << "back at position " << start << " of " << entries << " entries";
        }
    };

    int steps = 0;

    while (undo.canUndo() && steps++ < DorvelUndoManager::maximumEntries)
    {
        const auto before = model();
        manager.undo();
        pumpPending();
        expectValuesInRange (actions);
        EXPECT_TRUE (model() != before) << "undo " << steps << " changes nothing";
        ASSERT_EQ (undo.getNumEntries(), entries) << "a write after undo " << steps << " made a step"
                                                  << recentTraffic (true);
        expectEntryGivenBack (held, "undo " + std::to_string (steps));
    }

    EXPECT_FALSE (undo.canUndo());
    expectStartAsLeft();
    steps = 0;

    while (undo.canRedo() && steps++ < DorvelUndoManager::maximumEntries)
    {
        const auto before = model();
        manager.redo();
        pumpPending();
        EXPECT_TRUE (model() != before) << "redo " << steps << " changes nothing";
        ASSERT_EQ (undo.getNumEntries(), entries) << "a write after redo " << steps << " made a step" << recentTraffic (true);
        expectEntryGivenBack (held, "redo " + std::to_string (steps));
        expectStartAsLeft();
    }

    EXPECT_EQ (undo.getCurrentIndex(), entries - 1) << "the redo walk ends at the newest entry";
    ASSERT_TRUE (waitUntilNoGestureIsOpen());
    expectUndoHistoryConsistent (actions);
    EXPECT_GT (recorder.events().size(), 100u) << "the input should have reached the model";

}

/** The fixed seeds, or only the one SOLVANOR_RANDOM_SEED names. */
std::vector<std::uint32_t> seeds()
{
    if (const auto* chosen = std::getenv ("SOLVANOR_RANDOM_SEED"))
        return { (std::uint32_t) std::strtoul (chosen, nullptr, 10) };

    return std::vector<std::uint32_t> (std::begin (fixedSeeds), std::end (fixedSeeds));
}

INSTANTIATE_TEST_SUITE_P (Seeds, EditorRandomInput, ::testing::ValuesIn (seeds()),
                          [] (const auto& info) { return "seed" + std::to_string (info.param); });
} // namespace

