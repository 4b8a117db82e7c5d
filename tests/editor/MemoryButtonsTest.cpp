#include "EditorOnDesktop.h"

#include <editor/FilterParamsBox.h>
#include <editor/MainMenu.h>
#include <editor/ParamSlider.h>
#include <editor/ParamsPanelView.h>
#include <editor/SolvaneView.h>

#include <hardware/HidSettingsFrame.h>
#include <hardware/HwGestureTiming.h>
#include <hardware/SolvaneHidCodecs.h>
#include <params/ParamIds.h>
#include <params/SavedStateContent.h>

#include <ManualHwClock.h>
#include <ModelFrames.h>

#include <functional>

using namespace solvanor::test;

namespace
{
constexpr int gainLeft = ParamIds::eqGain (0, 0), gainRight = ParamIds::eqGain (0, 1);
constexpr int serial = 1234;

/** Built before the plug-in instance that reads it. */
struct HardwareClock
{
    ManualHwClock hardwareClock;
};

struct MemoryCase
{
    enum class Click
    {
        tapOnB,                // press and release on B handed over together, the unit silent between them
        heldOnB,               // B held until the typed value is on the unit
        recallAfterHeldClick,  // the main menu clicked, held until the typed value is on the unit, then "Recall
                               // hardware settings" chosen
        recallAfterTap         // the main menu tapped as B is, then "Recall hardware settings" chosen
    };

    const char* name;
    Click click;
    int memory;        // the unit's memory in view afterwards
    float onA, onB;    // EQ1 gain on the unit's memories afterwards
    float shown;       // and in the plug-in
};

void PrintTo (const MemoryCase& c, std::ostream* os)
{
    *os << c.name;
}

/** The whole editor in a window with a simulated unit connected; the link's echo and gesture timers on a clock moved
    by hand. The unit's memory A holds EQ1 gain +2 dB before the connection writes the plug-in's 0 over it; memory B
    holds -4 dB. */
class MemoryButtonsOnAUnit : private HardwareClock,
                             public EditorOnDesktop
{
protected:
    MemoryButtonsOnAUnit() : EditorOnDesktop (hardwareClock) {}

    void SetUp() override
    {
        EditorOnDesktop::SetUp();
        setNa (ParamData::shouldBeConnected, false);
        manager.setParamValueInGesture (ParamIds::eqBypass (0, 0), 0.0f);
        manager.setParamValueInGesture (ParamIds::eqBypass (0, 1), 0.0f);
        pumpPending();

        unit = std::make_shared<SimulatedUnit> (serial);
        const auto holding = [this] (int type, float gain)
        {
            return bridge_test::settingsFrame (type, [&] (int id) { return id == gainLeft || id == gainRight ? gain : manager.getParamValue (id); });
        };
        const auto a = holding (1, 2.0f), b = holding (2, -4.0f);
        for (int byte = 1; byte < SimulatedUnit::reportSize; ++byte)
        {
            unit->setSettingsByte (0, byte, a[(size_t) byte]);
            unit->setSettingsByte (1, byte, b[(size_t) byte]);
        }

        bus.plug (unit);
        ASSERT_TRUE (waitForSerials (1));
        setNa (ParamData::connectedDevSn, juce::var ((juce::int64) serial));
        setNa (ParamData::shouldBeConnected, true);
        instance.timerCallback();
        ASSERT_TRUE (pumpUntil ([this] { return inStep (0, 0.0f) && gainOn (0) == 0.0f; })) << "connected on memory A";
    }

    void TearDown() override
    {
        hardwareClock.advance (HwGestureTiming::maxIntervalMs);  // the unit's gestures end
        pumpPending();
        EditorOnDesktop::TearDown();
    }

    float gainOn (int memory) const
    {
        const auto frame = unit->getSettingsFrame (memory);
        return SolvaneHidCodecs::getLambdaHidIntToFloat (gainLeft) (HidSettingsFrame::fieldForParam (gainLeft).read (frame.data()));
    }

    /** Connected, nothing on its way to the unit, and the unit on this memory holding what the plug-in shows. */
    bool inStep (int memory, float shown)
    {
        auto* bridge = instance.hidBridge.get();

        if (bridge == nullptr || bridge->getSyncState() != HidSyncStateMachine::synchronised)
            return false;

        for (int id = 0; id < HidSettingsFrame::numReportedParams; ++id)
            if (! bridge->getHardwareParam (id).getExchange().hasNothingOnItsWay())
                return false;

        return (unit->getMainFrame()[51] & 1) == memory && manager.getParamValue (gainLeft) == shown
               && manager.getParamValue (gainRight) == shown && gainOn (memory) == shown;
    }

    ParamSlider& gainRow (SolvaneAudioProcessorEditor& e)
    {
        auto& box = *e.getMainView().getParamsPanel().getBox (false, 1);
        for (int i = 0; i < box.getNumSliders(); ++i)
            if (box.getSlider (i)->getParameterId() == gainLeft)
                return *box.getSlider (i);
        ADD_FAILURE() << "no EQ1 L gain row";
        return *box.getSlider (0);
    }

    void typeIntoGainRow (SolvaneAudioProcessorEditor& e, const juce::String& text)
    {
        auto& row = gainRow (e);
        time += 1000;
        const auto p = centreOf (row);
        const juce::ModifierKeys down (juce::ModifierKeys::leftButtonModifier);
        for (auto mods : { juce::ModifierKeys(), down, juce::ModifierKeys(), down, juce::ModifierKeys() })
            mouse (row, p, mods);
        ASSERT_NE (row.getLabel().getCurrentTextEditor(), nullptr) << "the double-click opens the text editor";

        for (auto ch : text)
            press (e, juce::KeyPress ((int) ch, 0, ch));
    }

    /** Press and release on c; held until the typed value is on memory A, or handed over together while the unit
        sends nothing, so that no report comes between them however the threads run. */
    void clickOn (juce::Component& c, bool holdUntilLanded)
    {
        time += 1000;
        const auto p = centreOf (c);
        mouse (c, p);

        if (! holdUntilLanded)
            unit->setFaults ([] { SimulatedUnit::Faults f; f.silent = true; return f; }());

        mouse (c, p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));

        if (holdUntilLanded)
        {
            EXPECT_TRUE (pumpUntil ([this] { return gainOn (0) == 7.0f; })) << "the press sends the typed value";
        }

        mouse (c, p);
        unit->setFaults ({});
    }

    std::shared_ptr<SimulatedUnit> unit;
};

class MemoryButtons : public MemoryButtonsOnAUnit,
                      public ::testing::WithParamInterface<MemoryCase>
{
};

// EQ1 L gain's text editor holds 7 when a memory button is clicked: the press takes the 7, the release selects B.
// However close together the two arrive, the 7 lands on memory A, where it was typed, and memory B keeps its -4 dB,
// which the plug-in then shows. "Recall hardware settings" chosen after the click brings memory A back as the unit held
// it when the plug-in connected (2 dB), on both channels, whether the 7 and its stereo copy were still on their way or
// had landed already: nothing of the edit comes after the recall. Memory B is left alone.
TEST_P (MemoryButtons, AValueTypedBeforeTheClickLandsInTheMemoryItWasTypedIn)
{
    using Click = MemoryCase::Click;
    const auto& c = GetParam();
    auto& e = open();
    typeIntoGainRow (e, "7");

    if (c.click == Click::recallAfterHeldClick || c.click == Click::recallAfterTap)
    {
        clickOn (e.getMainMenu().getToolbarButton (TdMainMenu::menuButtonIndex), c.click == Click::recallAfterHeldClick);
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
        e.getMainMenu().menuClosed (15);  // "Recall hardware settings"
    }
    else
    {
        clickOn (e.getMainMenu().getHardwareBButton(), c.click == Click::heldOnB);
    }

    pumpUntil ([&] { return inStep (c.memory, c.shown) && gainOn (0) == c.onA && gainOn (1) == c.onB; }, 3000);
    const auto reports = unit->getReportCount();
    pumpUntil ([&] { return unit->getReportCount() >= reports + 40; });

    EXPECT_EQ (unit->getMainFrame()[51] & 1, c.memory) << "the memory in view";
    EXPECT_EQ (gainOn (0), c.onA) << "memory A";
    EXPECT_EQ (gainOn (1), c.onB) << "memory B";
    EXPECT_EQ (manager.getParamValue (gainLeft), c.shown) << "the plug-in";
    EXPECT_EQ (gainRow (e).getValue(), (double) c.shown) << "the row";
    EXPECT_TRUE (inStep (c.memory, c.shown)) << "the plug-in and the unit agree";
}

INSTANTIATE_TEST_SUITE_P (
    Clicks, MemoryButtons,
    ::testing::Values (
        MemoryCase { "TapOnB", MemoryCase::Click::tapOnB, 1, 7.0f, -4.0f, -4.0f },
        MemoryCase { "ClickOnBHeldUntilTheValueLanded", MemoryCase::Click::heldOnB, 1, 7.0f, -4.0f, -4.0f },
        MemoryCase { "RecallHardwareSettingsAfterTheValueLanded", MemoryCase::Click::recallAfterHeldClick,
                     0, 2.0f, -4.0f, 2.0f },
        MemoryCase { "RecallHardwareSettingsAfterATap", MemoryCase::Click::recallAfterTap, 0, 2.0f, -4.0f, 2.0f }),
    [] (const auto& info) { return std::string (info.param.name); });

/** Bytes a host hands over that the state reader refuses. */
struct RefusedState
{
    const char* name;
    std::function<juce::MemoryBlock (const juce::MemoryBlock& saved)> make;
};

void PrintTo (const RefusedState& c, std::ostream* os)
{
    *os << c.name;
}

class RestoreThatLoadsNothing : public MemoryButtonsOnAUnit,
                                public ::testing::WithParamInterface<RefusedState>
{
};

// On memory A with EQ1 gain 4 dB, 7 typed into EQ1 L gain and B tapped: the switch waits for the 7. A host restore
// the reader refuses comes within the wait: it changes nothing, on the plug-in or the unit. The switch keeps waiting,
// the 7 lands on memory A, memory B keeps its -4 dB and the plug-in shows it after the switch.
TEST_P (RestoreThatLoadsNothing, LeavesAMemorySwitchWaitingForTheTypedValue)
{
    auto& e = open();
    manager.setParamValueInGesture (gainLeft, 4.0f);
    ASSERT_TRUE (pumpUntil ([this] { return inStep (0, 4.0f); })) << "memory A holds 4 dB";

    juce::MemoryBlock saved;
    instance.getStateInformation (saved);
    const auto refused = GetParam().make (saved);
    ASSERT_FALSE (SavedStateContent::read (refused.getData(), refused.getSize(), manager.getPreset().snapshots));

    typeIntoGainRow (e, "7");
    clickOn (e.getMainMenu().getHardwareBButton(), false);
    recorder.clear();
    instance.setStateInformation (refused.getData(), (int) refused.getSize());
    EXPECT_TRUE (recorder.isEmpty()) << "the restore writes nothing";

    pumpUntil ([&] { return inStep (1, -4.0f) && gainOn (0) == 7.0f && gainOn (1) == -4.0f; }, 3000);
    const auto reports = unit->getReportCount();
    pumpUntil ([&] { return unit->getReportCount() >= reports + 40; });

    EXPECT_EQ (unit->getMainFrame()[51] & 1, 1) << "the memory in view";
    EXPECT_EQ (gainOn (0), 7.0f) << "memory A, where the 7 was typed";
    EXPECT_EQ (gainOn (1), -4.0f) << "memory B";
    EXPECT_EQ (manager.getParamValue (gainLeft), -4.0f) << "the plug-in";
    EXPECT_EQ (gainRow (e).getValue(), -4.0) << "the row";
    EXPECT_TRUE (inStep (1, -4.0f)) << "the plug-in and the unit agree";
}

INSTANTIATE_TEST_SUITE_P (
    States, RestoreThatLoadsNothing,
    ::testing::Values (RefusedState { "Empty", [] (const juce::MemoryBlock&) { return juce::MemoryBlock(); } },
                       RefusedState { "DamagedCutShort", [] (const juce::MemoryBlock& saved)
                                      { return juce::MemoryBlock (saved.getData(), saved.getSize() / 2); } }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
