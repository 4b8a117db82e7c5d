// A value typed into a field that no longer holds the window's input (its hold taken away, as the standalone app's
// quit request takes every one), then a press on a control that switches what the field shows: the press moves the
// keyboard focus, which confirms the text, also when the control lies in the same view as the field. The value lands
// where it was typed (memory, snapshot, channel), before the switch or load the press starts.
#include "EditorOnDesktop.h"

#include <editor/FilterParamsBox.h>
#include <editor/MainMenu.h>
#include <editor/ParamSlider.h>
#include <editor/ParamsPanelView.h>
#include <editor/ChannelSelector.h>
#include <editor/HeaderPanelView.h>
#include <chart/ChartPanel.h>
#include <chart/ChartPanelView.h>
#include <editor/SolvaneView.h>
#include <editor/TdMainMenu.h>

#include <hardware/HidSettingsFrame.h>
#include <hardware/HwGestureTiming.h>
#include <hardware/SolvaneHidCodecs.h>
#include <params/ParamIds.h>
#include <processor/PresetFile.h>
#include <support/UniqueTempFolder.h>

#include <ManualHwClock.h>
#include <ModelFrames.h>

#include <functional>

using namespace solvanor::test;

namespace
{
constexpr int typedLeft = ParamIds::eqGain (0, 0), typedRight = ParamIds::eqGain (0, 1);

struct TypedValueClock
{
    ManualHwClock hardwareClock;
};

/** The whole editor in its window, EQ1 on, STEREO with LEFT selected; a value typed into EQ1 L gain's row. */
class TypedValueBeforeAPress : protected TypedValueClock,
                               public EditorOnDesktop
{
protected:
    TypedValueBeforeAPress() : EditorOnDesktop (hardwareClock) {}

    void SetUp() override
    {
        EditorOnDesktop::SetUp();
        setNa (ParamData::shouldBeConnected, false);
        manager.setParamValueInGesture (ParamIds::eqBypass (0, 0), 0.0f);
        manager.setParamValueInGesture (ParamIds::eqBypass (0, 1), 0.0f);
        pumpPending();
    }

    void TearDown() override
    {
        hardwareClock.advance (HwGestureTiming::maxIntervalMs);
        pumpPending();
        EditorOnDesktop::TearDown();
    }

    SolvaneAudioProcessorEditor& openPainted()
    {
        auto& e = open();
        settleDisplay();
        e.getPeer()->performAnyPendingRepaintsNow();
        return e;
    }

    ParamSlider& row (SolvaneAudioProcessorEditor& e, int id)
    {
        auto& box = *e.getMainView().getParamsPanel().getBox (id == typedRight, 1);
        for (int i = 0; i < box.getNumSliders(); ++i)
            if (box.getSlider (i)->getParameterId() == id)
                return *box.getSlider (i);
        ADD_FAILURE() << "no row for id " << id;
        return *box.getSlider (0);
    }

    /** Opens EQ1 L gain's field with a double-click, types the text, then the field's hold on the window's input is
        taken away: it stays open, focused, with the text in it. */
    void typeAndLeaveOpen (SolvaneAudioProcessorEditor& e, const juce::String& text)
    {
        auto& field = row (e, typedLeft);
        time += 1000;
        const auto p = centreOf (field);
        const juce::ModifierKeys down (juce::ModifierKeys::leftButtonModifier);
        for (auto mods : { juce::ModifierKeys(), down, juce::ModifierKeys(), down, juce::ModifierKeys() })
            mouse (field, p, mods);
        ASSERT_NE (field.getLabel().getCurrentTextEditor(), nullptr) << "the double-click opens the field";

        for (auto ch : text)
            press (e, juce::KeyPress ((int) ch, 0, ch));

        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        ASSERT_NE (field.getLabel().getCurrentTextEditor(), nullptr) << "the field stays open";
        ASSERT_FALSE (field.getLabel().isCurrentlyModal());
    }

    /** Press and release on c handed over together (a touchpad's tap), in one turn of the message loop. */
    void tap (juce::Component& c, juce::ModifierKeys keys = {})
    {
        time += 1000;
        const auto p = centreOf (c);
        mouse (c, p, keys);
        mouse (c, p, keys.withFlags (juce::ModifierKeys::leftButtonModifier));
        mouse (c, p, keys);
    }

    /** The state saved now, reopened in a fresh instance: its value of id in the snapshot row given. */
    float savedValue (int id, int snapshot)
    {
        juce::MemoryBlock saved;
        instance.getStateInformation (saved);
        SolvanePluginInstance fresh;
        fresh.solvaneParamsManager->setNonAutomatableParamValue (nullptr, ParamData::shouldBeConnected, false);
        fresh.setStateInformation (saved.getData(), (int) saved.getSize());
        return fresh.solvaneParamsManager->getPreset().snapshots[(size_t) snapshot][(size_t) id];
    }
};

class TypedValueBeforeASwitchingPress;

/** A press that switches what the field shows, or starts a load: what it is, how a user makes it, and where the value
    typed must be found after it. */
struct SwitchingPress
{
    const char* name;
    std::function<void (TypedValueBeforeASwitchingPress&, SolvaneAudioProcessorEditor&)> press;
    std::function<void (TypedValueBeforeASwitchingPress&, SolvaneAudioProcessorEditor&)> expectTheTypedValueWhereItWasTyped;
    std::function<void (TypedValueBeforeASwitchingPress&, SolvaneAudioProcessorEditor&)> beforeTheTyping = {};
};

void PrintTo (const SwitchingPress& p, std::ostream* os)
{
    *os << p.name;
}

class TypedValueBeforeASwitchingPress : public TypedValueBeforeAPress,
                                        public ::testing::WithParamInterface<SwitchingPress>
{
public:
    using TypedValueBeforeAPress::instance;
    using TypedValueBeforeAPress::manager;
    using TypedValueBeforeAPress::row;
    using TypedValueBeforeAPress::savedValue;
    using TypedValueBeforeAPress::tap;

    juce::File presetFile;

    /** DUAL, LEFT shown, as a user sets it: the host's mode, then a click on LEFT. */
    void showLeftInDual (SolvaneAudioProcessorEditor& e)
    {
        manager.getHostParameter (ParamData::eqModeParamId)->setValueNotifyingHost (1.0f);
        ASSERT_TRUE (pumpUntil ([this] { return (int) manager.getParamValue (ParamData::eqModeParamId) == 2; }));
        tap (e.getMainView().getHeaderPanel().getChannelSelector().getButton (0));
        pumpPending();
        ASSERT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::selectedChannel), 0);
        ASSERT_TRUE (row (e, typedLeft).isShowing());
    }

    /** A tap on the chart's handle of a section, where the pointer comes to it first. */
    void tapHandle (SolvaneAudioProcessorEditor& e, int section)
    {
        auto& chart = e.getMainView().getChartPanel().getChartPanel();
        auto* handle = chart.findHandle (section);
        ASSERT_NE (handle, nullptr);
        time += 1000;
        const auto p = e.getLocalPoint (&chart, handle->bounds.getCentre());
        mouse (e, p);
        mouse (e, p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        mouse (e, p);
    }

protected:
    void TearDown() override
    {
        if (presetFile != juce::File())
            presetFile.getParentDirectory().deleteRecursively();
        TypedValueBeforeAPress::TearDown();
    }
};

// 0 dB on show, 7 typed into EQ1 L gain, then the press (with its release, in one turn): the 7 lands where it was
// typed, before what the press starts.
TEST_P (TypedValueBeforeASwitchingPress, LandsWhereItWasTypedBeforeWhatThePressStarts)
{
    auto& e = openPainted();

    // a preset of EQ1 gain 3 dB on both channels, saved to a file
    manager.setParamValueInGesture (typedLeft, 3.0f);
    pumpPending();
    juce::MemoryBlock preset;
    instance.getStateInformation (preset);
    presetFile = uniqueTempFolder ("typed-value").getChildFile ("three.tdrp");
    ASSERT_TRUE (presetFile.getParentDirectory().createDirectory());
    ASSERT_TRUE (PresetFile::save (presetFile, preset));
    manager.setParamValueInGesture (typedLeft, 0.0f);
    pumpPending();
    ASSERT_EQ (manager.getParamValue (typedRight), 0.0f);

    if (GetParam().beforeTheTyping)
    {
        GetParam().beforeTheTyping (*this, e);
        if (HasFatalFailure())
            return;
    }

    typeAndLeaveOpen (e, "7");
    if (HasFatalFailure())
        return;

    GetParam().press (*this, e);
    pumpPending();
    GetParam().expectTheTypedValueWhereItWasTyped (*this, e);
}

INSTANTIATE_TEST_SUITE_P (
    Presses, TypedValueBeforeASwitchingPress,
    ::testing::Values (
        SwitchingPress {
            "SnapshotArrow",
            [] (TypedValueBeforeASwitchingPress& t, SolvaneAudioProcessorEditor& e) { t.tap (e.getMainMenu().getNextButton()); },
            [] (TypedValueBeforeASwitchingPress& t, SolvaneAudioProcessorEditor&)
            {
                auto& m = t.manager;
                EXPECT_EQ (m.getCurrentSnapshotNumber(), 1) << "the next snapshot";
                EXPECT_EQ (m.getParamValue (typedLeft), 0.0f) << "the next snapshot's own value";
                EXPECT_EQ (m.getPreset().snapshots[0][(size_t) typedLeft], 7.0f) << "snapshot 1 L, where it was typed";
                EXPECT_EQ (m.getPreset().snapshots[0][(size_t) typedRight], 7.0f) << "snapshot 1 R, the stereo copy";
                EXPECT_EQ (t.savedValue (typedLeft, 0), 7.0f) << "the saved state, snapshot 1";
                EXPECT_EQ (t.savedValue (typedLeft, 1), 0.0f) << "the saved state, snapshot 2";
            } },
        SwitchingPress {
            "MainMenuForAPresetLoad",
            [] (TypedValueBeforeASwitchingPress& t, SolvaneAudioProcessorEditor& e)
            {
                // Shift shows the preset items; the dialog's answer is the file
                t.tap (e.getMainMenu().getToolbarButton (TdMainMenu::menuButtonIndex),
                       juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
                juce::PopupMenu::dismissAllActiveMenus();
                EXPECT_TRUE (pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
                t.instance.presetCommands.loadChosen (t.presetFile);
            },
            [] (TypedValueBeforeASwitchingPress& t, SolvaneAudioProcessorEditor&)
            {
                auto& m = t.manager;
                EXPECT_EQ (m.getParamValue (typedLeft), 3.0f) << "the preset loaded";
                EXPECT_EQ (t.savedValue (typedLeft, 0), 3.0f) << "the saved state";
                m.undo();
                pumpPending();
                EXPECT_EQ (m.getParamValue (typedLeft), 7.0f) << "undo gives back the 7, a step before the load";
                EXPECT_EQ (m.getParamValue (typedRight), 7.0f) << "and its stereo copy";
            } },
        SwitchingPress {
            // the channel buttons lie in the same view as the field: the press never left it for a parent to focus
            "RightChannelInDual",
            [] (TypedValueBeforeASwitchingPress& t, SolvaneAudioProcessorEditor& e)
            { t.tap (e.getMainView().getHeaderPanel().getChannelSelector().getButton (1)); },
            [] (TypedValueBeforeASwitchingPress& t, SolvaneAudioProcessorEditor& e)
            {
                auto& m = t.manager;
                EXPECT_EQ ((int) m.getNonAutomatableParamValue (ParamData::selectedChannel), 1) << "RIGHT shown";
                EXPECT_FALSE (t.row (e, typedLeft).getLabel().isBeingEdited()) << "the field confirmed";
                EXPECT_EQ (m.getParamValue (typedLeft), 7.0f) << "LEFT, where it was typed";
                EXPECT_EQ (m.getParamValue (typedRight), 0.0f) << "RIGHT keeps its own (DUAL)";
                EXPECT_EQ (t.row (e, typedLeft).getValue(), 7.0) << "LEFT's row";
                EXPECT_EQ (t.row (e, typedRight).getValue(), 0.0) << "RIGHT's row, on show";
                EXPECT_EQ (t.savedValue (typedLeft, 0), 7.0f) << "the saved state, LEFT";
                EXPECT_EQ (t.savedValue (typedRight, 0), 0.0f) << "the saved state, RIGHT";
            },
            [] (TypedValueBeforeASwitchingPress& t, SolvaneAudioProcessorEditor& e) { t.showLeftInDual (e); } },
        SwitchingPress {
            // a press on EQ1's handle on the chart starts a drag of the value the field stands for
            "ChartHandle",
            [] (TypedValueBeforeASwitchingPress& t, SolvaneAudioProcessorEditor& e) { t.tapHandle (e, ParamData::eq1L); },
            [] (TypedValueBeforeASwitchingPress& t, SolvaneAudioProcessorEditor& e)
            {
                auto& m = t.manager;
                EXPECT_FALSE (t.row (e, typedLeft).getLabel().isBeingEdited()) << "the field confirmed";
                EXPECT_EQ (m.getParamValue (typedLeft), 7.0f) << "EQ1 L";
                EXPECT_EQ (m.getParamValue (typedRight), 7.0f) << "EQ1 R, the stereo copy";
                EXPECT_EQ (t.row (e, typedLeft).getValue(), 7.0) << "the row";
                EXPECT_EQ (t.savedValue (typedLeft, 0), 7.0f) << "the saved state";
            } }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
constexpr int unitSerial = 4321;

/** As above, with a simulated unit connected: its memory A holds EQ1 gain 2 dB before the connection writes the
    plug-in's 0 over it, memory B -4 dB. The plug-in is switched to memory B before the typing. */
class TypedValueBeforeAMemoryPress : public TypedValueBeforeAPress
{
protected:
    void SetUp() override
    {
        TypedValueBeforeAPress::SetUp();
        unit = std::make_shared<SimulatedUnit> (unitSerial);
        const auto holding = [this] (int type, float gain)
        {
            return bridge_test::settingsFrame (type, [&] (int id) { return id == typedLeft || id == typedRight ? gain : manager.getParamValue (id); });
        };
        const auto a = holding (1, 2.0f), b = holding (2, -4.0f);
        for (int byte = 1; byte < SimulatedUnit::reportSize; ++byte)
        {
            unit->setSettingsByte (0, byte, a[(size_t) byte]);
            unit->setSettingsByte (1, byte, b[(size_t) byte]);
        }

        bus.plug (unit);
        ASSERT_TRUE (waitForSerials (1));
        setNa (ParamData::connectedDevSn, juce::var ((juce::int64) unitSerial));
        setNa (ParamData::shouldBeConnected, true);
        instance.timerCallback();
        ASSERT_TRUE (pumpUntil ([this] { return inStep (0, 0.0f) && gainOn (0) == 0.0f; })) << "connected on memory A";
    }

    float gainOn (int memory, int id = typedLeft) const
    {
        const auto frame = unit->getSettingsFrame (memory);
        return SolvaneHidCodecs::getLambdaHidIntToFloat (id) (HidSettingsFrame::fieldForParam (id).read (frame.data()));
    }

    /** Connected, nothing on its way to the unit, the unit on this memory and both sides showing this EQ1 gain. */
    bool inStep (int memory, float shown)
    {
        auto* bridge = instance.hidBridge.get();
        if (bridge == nullptr || bridge->getSyncState() != HidSyncStateMachine::synchronised)
            return false;

        for (int id = 0; id < HidSettingsFrame::numReportedParams; ++id)
            if (! bridge->getHardwareParam (id).getExchange().hasNothingOnItsWay())
                return false;

        return (unit->getMainFrame()[51] & 1) == memory
               && manager.getNonAutomatableParamValue (ParamData::hardwareAB) == juce::var (memory)
               && manager.getParamValue (typedLeft) == shown && manager.getParamValue (typedRight) == shown
               && gainOn (memory) == shown && gainOn (memory, typedRight) == shown;
    }

    std::shared_ptr<SimulatedUnit> unit;
};

// On memory B (-4 dB), 7 typed into EQ1 L gain; memory A tapped while the unit sends nothing. The tap's press confirms
// the 7 on memory B; the switch waits for it. Memory B ends with 7 on both channels (the stereo copy), memory A keeps
// its 0, and the plug-in, its row and the saved state show memory A.
TEST_F (TypedValueBeforeAMemoryPress, LandsInTheMemoryItWasTypedOnBeforeTheSwitch)
{
    auto& e = openPainted();
    tap (e.getMainMenu().getHardwareBButton());
    ASSERT_TRUE (pumpUntil ([this] { return inStep (1, -4.0f); }, 20000)) << "on memory B, -4 dB";

    typeAndLeaveOpen (e, "7");
    if (HasFatalFailure())
        return;

    unit->setFaults ([] { SimulatedUnit::Faults f; f.silent = true; return f; }());
    tap (e.getMainMenu().getHardwareAButton());
    EXPECT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::hardwareAB), 0) << "A chosen";
    EXPECT_EQ (row (e, typedLeft).getLabel().getCurrentTextEditor(), nullptr) << "the press confirmed the field";
    unit->setFaults ({});

    pumpUntil ([&] { return inStep (0, 0.0f) && gainOn (1) == 7.0f && gainOn (1, typedRight) == 7.0f; }, 20000);
    const auto reports = unit->getReportCount();
    pumpUntil ([&] { return unit->getReportCount() >= reports + 40; });

    EXPECT_EQ (unit->getMainFrame()[51] & 1, 0) << "the memory in view";
    EXPECT_EQ (gainOn (1), 7.0f) << "memory B L, where the 7 was typed";
    EXPECT_EQ (gainOn (1, typedRight), 7.0f) << "memory B R, the 7's stereo copy";
    EXPECT_EQ (gainOn (0), 0.0f) << "memory A L";
    EXPECT_EQ (gainOn (0, typedRight), 0.0f) << "memory A R";
    EXPECT_EQ (manager.getParamValue (typedLeft), 0.0f) << "the plug-in shows memory A";
    EXPECT_EQ (row (e, typedLeft).getValue(), 0.0) << "the row";
    EXPECT_TRUE (inStep (0, 0.0f)) << "the plug-in and the unit agree";
    EXPECT_EQ (savedValue (typedLeft, 0), 0.0f) << "the saved state, memory A's";
}
} // namespace
