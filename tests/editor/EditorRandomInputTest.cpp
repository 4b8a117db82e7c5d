#include <editor/SolvaneAudioProcessorEditor.h>

#include <params/ParamData.h>
#include <params/ParamIds.h>
#include <params/SolvaneParamsManager.h>
#include <params/TdDawParameter.h>
#include <processor/SolvanePluginInstance.h>

#include <sim/SimulatedHidBus.h>
#include <support/ManualFrameClock.h>
#include <support/ParamRecorder.h>
#include <support/Pixels.h>
#include <support/WindowFixture.h>

#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <utility>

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
constexpr std::uint32_t fixedSeeds[] = { 20261213u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 50u, 72u, 118u, 131u, 138u, 571u };
#endif

bool noModalIsOpen()
{
    return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0;
}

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

        bus.plug (unit);
        manager.setNonAutomatableParamValue (nullptr, ParamData::connectedDevSn, juce::var ((juce::int64) 4321));
        ASSERT_TRUE (pumpUntil ([&]
        {
            const auto list = instance.hidManager->getConnectionList();
            return list->size() == 1 && list->getFirst()->serialNumber == 4321;
        }));
        instance.timerCallback();
        ASSERT_TRUE (pumpUntil ([&]
        {
            return manager.getNonAutomatableParamValue (ParamData::isConnected) == juce::var (true)
                && instance.hidBridge != nullptr && instance.hidBridge->getSyncState() == HidSyncStateMachine::synchronised;
        })) << "the simulated unit should connect";

        // audio flows, so the analyser has something to show when the input turns it on
        instance.prepareToPlay (44100.0, 512);

        // holding a handle auditions its section, so a drag can leave an audition behind
        manager.setNonAutomatableParamValue (nullptr, ParamData::auditingOption, true);

        openEditor();
    }

    void TearDown() override
    {
        closePopups();
        editor.reset();
        instance.releaseResources();
        EXPECT_TRUE (pumpUntil (noModalIsOpen));
        EXPECT_TRUE (pumpUntil ([] { return juce::ComponentPeer::getNumPeers() == 0; }));
        EXPECT_TRUE (pumpUntil ([&] { return ! hasOpenGestures(); }))
            << "gestures left open with the editor closed:" << openGestures (false);
        pumpPending();
    }

    void openEditor()
    {
        editor = std::make_unique<SolvaneAudioProcessorEditor> (instance, manager, clock);
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        ASSERT_NE (editor->getPeer(), nullptr);
    }

    //==============================================================================
    juce::ComponentPeer& peer() { return *editor->getPeer(); }

    void mouse (juce::Point<float> p, juce::ModifierKeys mods)
    {
        time += 25;
        lastPointer = p;
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods, 0.0f, 0.0f, time);
    }

    void wheel (juce::Point<float> p, float dx, float dy)
    {
        time += 25;
        lastPointer = p;
        juce::MouseWheelDetails w { dx, dy, false, false, false };
        peer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, p, time, w);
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

    void click (juce::Point<float> p, juce::ModifierKeys keys, bool right = false)
    {
        const auto button = right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
        mouse (p, keys.withFlags (button));
        mouse (p, keys);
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
        }

        mouse (p, keys);
    }

    /** A press and a few moves, then the host closes the editor with the button still down, opens it again, and
        the button comes up over the new window. */
    void closeMidDrag()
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

        closePopups();
        editor.reset();
        pumpPending();
        openEditor();
        mouse (p, keys);
    }

    void typeText()
    {
        // Whatever takes text now, or an editable label (a value box) opened as a double-click would.
        auto* textEditor = dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent());

        if (textEditor == nullptr)
        {
            std::vector<juce::Label*> labels;
            collectEditableLabels (*editor, labels);

            if (labels.empty())
                return;

            auto* label = labels[(size_t) chance ((int) labels.size())];
            label->showEditor();
            textEditor = label->getCurrentTextEditor();
        }

        if (textEditor == nullptr)
            return;

        static const char* const texts[] = { "1", "-3.5", "12k", "250 Hz", "3 dB", "0,7", "1/2", "2*3", "1e9", "-1e9",
                                             "abc", "", " ", "nan", "inf", "--", "5+", "99999999999999999999", "0.0001",
                                             "\xc3\xa9\xe2\x82\xac", "20 kHz", "-", "+-*/", "3ms", "1.5s" };
        textEditor->setHighlightedRegion ({ 0, textEditor->getTotalNumChars() });
        textEditor->insertTextAtCaret (juce::CharPointer_UTF8 (texts[chance ((int) std::size (texts))]));

        // ended by Return, Escape or a click elsewhere
        switch (chance (3))
        {
            case 0:  textEditor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); break;
            case 1:  textEditor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); break;
            default: click (randomPoint(), {}); break;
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
        peer().handleKeyPress (keys[chance ((int) std::size (keys))]);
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

    /** Popup menus, the question box and any other modal window the input opened: answered "no" at once. */
    void closePopups()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    }

    //==============================================================================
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

    /** The ids with gestures open, each with its count ("27x1"); when asked, without those that follow gestures
        the unit holds. */
    std::string openGestures (bool withoutTheUnits) const
    {
        std::ostringstream out;
        for (int id = 0; id < ParamData::numAutomatableParams; ++id)
        {
            const auto count = manager.getGestureCount (id);
            const auto allowed = withoutTheUnits ? gesturesFollowingTheUnit (id) : 0;
            if (count < 0 || count > allowed)
                out << " " << id << "x" << count;
        }
        return out.str();
    }

    /** The last automatable events (or only writes) and audition writes, for a failure's message. */
    std::string recentTraffic (bool writesOnly = false) const
    {
        std::vector<std::string> lines;
        for (const auto& e : recorder.events())
            if ((e.isAutomatable() && ! (writesOnly && e.kind != ParamRecorder::Event::Kind::set))
                || e.id == ParamData::filterAuditionLeft || e.id == ParamData::filterAuditionRight)
                lines.push_back (e.toString());

        std::string out = "\nlast traffic:";
        for (auto i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i)
            out += " | " + lines[i];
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

    /** Every step of the undo history changes a value. While gestures are open (the unit's end on their own
        timers) the step they belong to is still forming: it may hold no change yet, and goes when they end so. */
    void expectNoEmptyStep (int action)
    {
        auto& undo = manager.getUndoManager();
        const auto forming = hasOpenGestures() ? undo.getCurrentIndex() : -1;

        for (int i = 0; i + 1 < undo.getNumEntries(); ++i)
            if (i + 1 != forming)
                ASSERT_NE (undo.getEntry (i), undo.getEntry (i + 1))
                    << "undo step " << i + 1 << " of " << undo.getNumEntries() - 1 << " changes nothing, after action "
                    << action << " (" << lastAction << "), the live entry is " << undo.getCurrentIndex() << recentTraffic();
    }

    /** Nothing of the plug-in's is on its way to the unit: every value and setting sent has come back. */
    bool unitHasEverything() const
    {
        auto* bridge = instance.hidBridge.get();
        if (bridge == nullptr)
            return true;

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
            if (! pumpUntil ([&] { return ! hasOpenGestures() && unitHasEverything(); }))
                return false;

            const auto reports = unit->getReportCount();
            if (! pumpUntil ([&] { return unit->getReportCount() >= reports + 4; }))
                return false;

            pumpPending();

            if (! hasOpenGestures() && unitHasEverything())
                return true;
        }

        return false;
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
    std::shared_ptr<SimulatedUnit> unit = std::make_shared<SimulatedUnit> (4321);
    SolvanePluginInstance instance;
    SolvaneParamsManager& manager { *instance.solvaneParamsManager };
    ManualFrameClock clock;
    ParamRecorder recorder { manager };
    std::unique_ptr<SolvaneAudioProcessorEditor> editor;
    std::mt19937 random { GetParam() };
    juce::int64 time = 1000000;
    juce::Point<float> lastPointer { -1.0f, -1.0f };   // where the input's last event went, in the window
    const char* lastAction = "";
    juce::AudioBuffer<float> audio { 2, 512 };
    juce::MidiBuffer midi;
    juce::int64 sample = 0;
};

TEST_P (EditorRandomInput, ThousandsOfRandomEventsKeepTheModelSound)
{
    for (int action = 0; action < numActions; ++action)
    {
        // now and then the user pauses, long enough for the next edit to be an undo step of its own
        if (chance (4) == 0)
            time += DorvelUndoManager::mergeWindowMs + 100;

        const auto kind = chance (100);

        if (kind == 0)
        {
            lastAction = "editor closed mid-drag";
            closeMidDrag();
        }
        else if (kind < 30)
        {
            lastAction = "move";
            mouse (randomPoint(), randomKeys());
        }
        else if (kind < 50)
        {
            lastAction = "click";
            click (randomPoint(), randomKeys(), chance (10) == 0);
        }
        else if (kind < 68)
        {
            lastAction = "drag";
            drag();
        }
        else if (kind < 82)
        {
            lastAction = "wheel";
            wheel (randomPoint(), chance (4) == 0 ? 0.1f : 0.0f, (float) (chance (7) - 3) * 0.1f);
        }
        else if (kind < 90)
        {
            lastAction = "double-click";
            const auto p = randomPoint();
            const auto keys = randomKeys();
            click (p, keys);
            click (p, keys);
        }
        else if (kind < 96)
        {
            lastAction = "typing";
            typeText();
        }
        else
        {
            lastAction = "key";
            pressKey();
        }

        // display frames now and then (each one repaints the chart): slides, fades and the analyser move on
        if (action % 8 == 0)
        {
            playBlock();
            clock.advance (100.0);
        }

        pumpPending();

        // every menu, question box or window the input opened goes at once, answered "no"
        closePopups();
        pumpPending();

        expectValuesInRange (action);
        expectNothingHeld (action);
        expectMouseOverEditorOnlyWithThePointerOver (action);

        if (action % 50 == 0)
            expectUndoHistoryConsistent (action);

        // the window paints what it must as the loop turns; now and then the whole of it, too
        if (action % 250 == 0)
        {
            ASSERT_TRUE (render (*editor).isValid());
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

    // Every gesture begun is ended: the unit's own gestures end on their timers.
    ASSERT_TRUE (pumpUntil ([&] { return ! hasOpenGestures(); }));
    ASSERT_TRUE (waitForTheUnitToSettle());
    expectNoEmptyStep (numActions);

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
    // On its way forward the walk passes the position the input left, with the values it left, and ends at the
    // newest entry (the input may have left the history short of it, after an undo).
    pumpPending();
    expectUndoHistoryConsistent (numActions);
    const auto last = values();
    auto& undo = manager.getUndoManager();
    const auto entries = undo.getNumEntries();
    const auto start = undo.getCurrentIndex();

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
        expectValuesInRange (numActions);
        EXPECT_TRUE (model() != before) << "undo " << steps << " changes nothing";
        ASSERT_EQ (undo.getNumEntries(), entries) << "a write after undo " << steps << " made a step"
                                                  << recentTraffic (true);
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
        expectStartAsLeft();
    }

    EXPECT_EQ (undo.getCurrentIndex(), entries - 1) << "the redo walk ends at the newest entry";
    ASSERT_TRUE (pumpUntil ([&] { return ! hasOpenGestures(); }));
    expectUndoHistoryConsistent (numActions);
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

