#include "EditorOnDesktop.h"

#include <editor/FilterParamsBox.h>
#include <editor/MainMenu.h>
#include <editor/ParamSlider.h>
#include <editor/ParamsPanelView.h>
#include <editor/SolvaneView.h>
#include <editor/TdMainMenu.h>

#include <hardware/HidSettingsFrame.h>
#include <hardware/HwGestureTiming.h>
#include <hardware/SolvaneHidCodecs.h>
#include <params/ParamIds.h>
#include <params/SavedStateContent.h>
#include <processor/PresetFile.h>
#include <support/UniqueTempFolder.h>
#include <support/WindowPixels.h>

#include <ManualHwClock.h>
#include <ModelFrames.h>

#include <functional>
#include <thread>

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
class MemoryButtonsOnAUnit : protected HardwareClock,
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

    /** The editor in its window, painted: the window's first paint is by far the longest turn of the message thread
        (seconds on a busy machine under the sanitizers), and a wait for the link right after it would share its
        timeout with it, the stereo copy of an edit queued behind it. */
    SolvaneAudioProcessorEditor& open()
    {
        auto& e = EditorOnDesktop::open();
        settleDisplay();
        e.getPeer()->performAnyPendingRepaintsNow();
        return e;
    }

    float gainOn (int memory, int id = gainLeft) const
    {
        const auto frame = unit->getSettingsFrame (memory);
        return SolvaneHidCodecs::getLambdaHidIntToFloat (id) (HidSettingsFrame::fieldForParam (id).read (frame.data()));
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

    /** Why the two sides are not in step yet: the link's state and every value still on its way. */
    std::string whatIsOnItsWay()
    {
        auto* bridge = instance.hidBridge.get();

        if (bridge == nullptr)
            return "; no link";

        std::string what = "; sync state " + std::to_string ((int) bridge->getSyncState());

        for (int id = 0; id < HidSettingsFrame::numReportedParams; ++id)
        {
            const auto& exchange = bridge->getHardwareParam (id).getExchange();

            if (! exchange.hasNothingOnItsWay())
                what += "; id " + std::to_string (id) + " to send " + std::to_string (exchange.getValueToSend())
                        + ", sent " + std::to_string (exchange.getSentValue());
        }

        return what;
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

    /** Press and release on c while the unit sends nothing; it stays silent until the test lets it speak. */
    void tapWithTheUnitSilent (juce::Component& c)
    {
        time += 1000;
        const auto p = centreOf (c);
        mouse (c, p);
        unit->setFaults ([] { SimulatedUnit::Faults f; f.silent = true; return f; }());
        mouse (c, p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        mouse (c, p);
    }

    /** Waits for the unit's next 40 reports, so that whatever the plug-in would still send has gone. */
    void letTheUnitReport()
    {
        const auto reports = unit->getReportCount();
        pumpUntil ([&] { return unit->getReportCount() >= reports + 40; });
    }

    /** The unit's main frame shows this memory and the plug-in has taken it. */
    bool onMemory (int memory)
    {
        return (unit->getMainFrame()[51] & 1) == memory
               && manager.getNonAutomatableParamValue (ParamData::hardwareAB) == juce::var (memory);
    }

    /** Both channels' EQ1 gain sent to the unit and awaiting an echo that nothing else can tell from the unit's
        own report: the value the unit held. */
    bool gainAwaitsItsEcho()
    {
        for (auto id : { gainLeft, gainRight })
        {
            const auto& exchange = instance.hidBridge->getHardwareParam (id).getExchange();
            if (exchange.isWaitingToSend() || ! exchange.isAwaitingEcho())
                return false;
        }
        return true;
    }

    std::shared_ptr<SimulatedUnit> unit;
};

/** Who hands over a state: the host from the message thread or from a thread of its own (holding the message manager's
    lock for it), or the user's preset file. */
enum class Loader { hostOnMessageThread, hostOnItsThread, presetFile };

void PrintTo (Loader l, std::ostream* os)
{
    *os << (l == Loader::hostOnMessageThread ? "HostOnMessageThread" : l == Loader::hostOnItsThread ? "HostOnItsThread" : "PresetFile");
}

class LoadsOnAUnit : public MemoryButtonsOnAUnit,
                     public ::testing::WithParamInterface<Loader>
{
protected:
    void load (const juce::MemoryBlock& state)
    {
        switch (GetParam())
        {
            case Loader::hostOnMessageThread:
                instance.setStateInformation (state.getData(), (int) state.getSize());
                break;

            case Loader::hostOnItsThread:
            {
                std::atomic<bool> done { false };
                std::thread host ([&] { instance.setStateInformation (state.getData(), (int) state.getSize()); done = true; });
                EXPECT_TRUE (pumpUntil ([&] { return done.load(); }, 10000)) << "the host thread's restore";
                host.join();
                break;
            }

            case Loader::presetFile:
            {
                const auto folder = uniqueTempFolder ("memories");
                ASSERT_TRUE (folder.createDirectory());
                const auto file = folder.getChildFile ("project.tdrp");
                ASSERT_TRUE (PresetFile::save (file, state));
                instance.presetCommands.loadChosen (file);
                folder.deleteRecursively();
                break;
            }
        }
    }

    /** A project saved by another instance, on this memory with this EQ1 gain on both channels and the rest as this
        plug-in holds it, connected to the same unit. */
    juce::MemoryBlock projectOf (int memory, float gain)
    {
        SolvanePluginInstance other;
        auto& m = *other.solvaneParamsManager;
        m.setNonAutomatableParamValue (nullptr, ParamData::shouldBeConnected, juce::var (false));
        for (int id = 0; id < ParamData::numAutomatableParams; ++id)
            if (id != gainLeft && id != gainRight)
                m.setParamValueInGesture (id, manager.getParamValue (id));
        m.setParamValueInGesture (gainLeft, gain);
        m.setParamValueInGesture (gainRight, gain);
        m.land();
        m.setNonAutomatableParamValue (nullptr, ParamData::hardwareAB, juce::var (memory));
        m.setNonAutomatableParamValue (nullptr, ParamData::connectedDevSn, juce::var ((juce::int64) serial));
        m.setNonAutomatableParamValue (nullptr, ParamData::shouldBeConnected, juce::var (true));
        juce::MemoryBlock state;
        other.getStateInformation (state);
        return state;
    }
};

// On memory A with EQ1 gain 4 dB, 7 typed into EQ1 L gain and B tapped while the unit sends nothing: the switch waits
// for the 7. The host restores a project of memory B with 3 dB before the unit speaks again. The 7, typed on A and
// taken before the restore, lands on memory A (both channels, through the link); then the switch and the load go to B,
// which holds 3 dB, as the plug-in shows.
TEST_P (LoadsOnAUnit, ALoadWithinAMemorySwitchsWaitComesAfterTheValueTypedBeforeIt)
{
    auto& e = open();
    manager.setParamValueInGesture (gainLeft, 4.0f);
    ASSERT_TRUE (pumpUntil ([this] { return inStep (0, 4.0f); }, 20000)) << "memory A holds 4 dB";
    const auto project = projectOf (1, 3.0f);

    typeIntoGainRow (e, "7");
    tapWithTheUnitSilent (e.getMainMenu().getHardwareBButton());
    ASSERT_EQ (manager.getParamValue (gainLeft), 7.0f) << "the press took the 7";
    load (project);
    EXPECT_EQ (manager.getParamValue (gainLeft), 3.0f) << "the load stands";
    unit->setFaults ({});

    pumpUntil ([&] { return onMemory (1) && gainOn (0) == 7.0f && gainOn (0, gainRight) == 7.0f && gainOn (1) == 3.0f; }, 5000);

    // The controls the load left at memory B's values are confirmed by the echo timer.
    for (int i = 0; i < 2; ++i)
    {
        letTheUnitReport();
        hardwareClock.advance (HwValueExchange::echoPeriodMs + SolvaneHidBridge::timerIntervalMs);
    }
    pumpUntil ([&] { return inStep (1, 3.0f); });
    letTheUnitReport();

    EXPECT_EQ (unit->getMainFrame()[51] & 1, 1) << "the memory in view";
    EXPECT_EQ (gainOn (0), 7.0f) << "memory A L, where the 7 was typed";
    EXPECT_EQ (gainOn (0, gainRight), 7.0f) << "memory A R, the 7's stereo copy";
    EXPECT_EQ (gainOn (1), 3.0f) << "memory B L, the load's";
    EXPECT_EQ (gainOn (1, gainRight), 3.0f) << "memory B R, the load's";
    EXPECT_EQ (manager.getParamValue (gainLeft), 3.0f) << "the plug-in";
    EXPECT_EQ (gainRow (e).getValue(), 3.0) << "the row";
    EXPECT_TRUE (inStep (1, 3.0f)) << "the plug-in and the unit agree";
}

// A load of the project on show (memory A, EQ1 gain 4 dB) sends the whole control set; every control it left at the
// unit's value awaits an echo that cannot be told from the unit's own report. B is pressed on the unit within that
// second. Memory B keeps every value it held (EQ1 gain -4 dB, EQ3 gain -6 dB), the plug-in takes them, as the unit's
// own changes in gestures, and memory A keeps the project.
TEST_P (LoadsOnAUnit, TheUnitsOwnMemoryButtonWhileTheLoadAwaitsItsEchoBringsThatMemorysValues)
{
    auto& e = open();
    manager.setParamValueInGesture (gainLeft, 4.0f);
    ASSERT_TRUE (pumpUntil ([this] { return inStep (0, 4.0f); }, 20000)) << "memory A holds 4 dB";
    const auto eq3Left = ParamIds::eqGain (2, 0), eq3Right = ParamIds::eqGain (2, 1);
    const auto onB = bridge_test::settingsFrame (2, [&] (int id)
    {
        return id == gainLeft || id == gainRight ? -4.0f : id == eq3Left || id == eq3Right ? -6.0f : manager.getParamValue (id);
    });
    unit->setSettings (1, onB);
    const auto onA = unit->getSettingsFrame (0);
    juce::MemoryBlock project;
    instance.getStateInformation (project);

    load (project);
    ASSERT_TRUE (pumpUntil ([this] { return gainAwaitsItsEcho(); })) << "the load's control set went out";
    recorder.clear();
    unit->setActiveMemory (1);
    ASSERT_TRUE (pumpUntil ([this] { return onMemory (1); })) << "the plug-in follows the unit to memory B";

    // The echo timer's second passes, twice.
    for (int i = 0; i < 2; ++i)
    {
        hardwareClock.advance (HwValueExchange::echoPeriodMs + SolvaneHidBridge::timerIntervalMs);
        letTheUnitReport();
    }
    pumpUntil ([&] { return inStep (1, -4.0f) && manager.getParamValue (eq3Left) == -6.0f; });
    hardwareClock.advance (HwGestureTiming::maxIntervalMs);
    pumpUntil ([&] { return manager.getGestureCount (gainLeft) == 0 && manager.getGestureCount (eq3Left) == 0; });

    EXPECT_EQ (gainOn (1), -4.0f) << "memory B, EQ1 L gain";
    EXPECT_EQ (gainOn (1, eq3Left), -6.0f) << "memory B, EQ3 L gain";
    EXPECT_EQ (manager.getParamValue (eq3Left), -6.0f) << "the plug-in, EQ3 L gain";
    EXPECT_EQ (unit->getSettingsFrame (1), onB) << "memory B holds what it held";
    EXPECT_EQ (unit->getSettingsFrame (0), onA) << "memory A holds the project";
    EXPECT_EQ (bridge_test::settingsFrameOf (manager, 2), onB) << "the plug-in shows memory B";
    EXPECT_EQ (gainRow (e).getValue(), -4.0) << "the row";
    EXPECT_TRUE (inStep (1, -4.0f)) << "the plug-in and the unit agree";
    for (auto id : { gainLeft, gainRight })
        EXPECT_TRUE (recorder.isOneGesture (id, { -4.0f })) << "id " << id;
    for (auto id : { eq3Left, eq3Right })
        EXPECT_TRUE (recorder.isOneGesture (id, { -6.0f })) << "id " << id;
}

// On memory A with EQ1 gain 5 dB, Reset and B tapped while the unit sends nothing: the switch waits for the Reset's
// values. The host restores a project of memory B with 3 dB before the unit speaks again. The Reset's values land on
// memory A, where it was made; then the switch and the load go to B, which holds 3 dB, as the plug-in shows.
TEST_P (LoadsOnAUnit, ALoadWithinAMemorySwitchsWaitComesAfterTheResetBeforeIt)
{
    auto& e = open();
    manager.setParamValueInGesture (gainLeft, 5.0f);
    ASSERT_TRUE (pumpUntil ([this] { return inStep (0, 5.0f); })) << "memory A holds 5 dB";
    const auto project = projectOf (1, 3.0f);

    tapWithTheUnitSilent (e.getMainMenu().getToolbarButton (TdMainMenu::resetButtonIndex));
    ASSERT_TRUE (pumpUntil ([this] { return manager.getParamValue (gainLeft) == 0.0f; })) << "the Reset";
    const auto resetRight = manager.getParamValue (gainRight);
    tapWithTheUnitSilent (e.getMainMenu().getHardwareBButton());
    ASSERT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::hardwareAB), 1) << "B chosen";
    load (project);
    EXPECT_EQ (manager.getParamValue (gainLeft), 3.0f) << "the load stands";
    unit->setFaults ({});

    pumpUntil ([&] { return onMemory (1) && gainOn (0) == 0.0f && gainOn (1) == 3.0f; }, 20000);

    // The controls the load left at memory B's values are confirmed by the echo timer.
    for (int i = 0; i < 2; ++i)
    {
        letTheUnitReport();
        hardwareClock.advance (HwValueExchange::echoPeriodMs + SolvaneHidBridge::timerIntervalMs);
    }
    pumpUntil ([&] { return inStep (1, 3.0f); });
    letTheUnitReport();

    EXPECT_EQ (unit->getMainFrame()[51] & 1, 1) << "the memory in view";
    EXPECT_EQ (gainOn (0), 0.0f) << "memory A L, where the Reset was made";
    EXPECT_EQ (gainOn (0, gainRight), resetRight) << "memory A R, as the Reset left it";
    EXPECT_EQ (gainOn (1), 3.0f) << "memory B L, the load's";
    EXPECT_EQ (gainOn (1, gainRight), 3.0f) << "memory B R, the load's";
    EXPECT_EQ (manager.getParamValue (gainLeft), 3.0f) << "the plug-in";
    EXPECT_EQ (gainRow (e).getValue(), 3.0) << "the row";
    EXPECT_TRUE (inStep (1, 3.0f)) << "the plug-in and the unit agree";
}

INSTANTIATE_TEST_SUITE_P (Loaders, LoadsOnAUnit,
                          ::testing::Values (Loader::hostOnMessageThread, Loader::hostOnItsThread, Loader::presetFile),
                          [] (const auto& info) { std::ostringstream s; PrintTo (info.param, &s); return s.str(); });

// Memory A holds EQ1 gain 4 dB, B -4 dB. EQ1 L gain goes to 6 and back to 4 while the unit says nothing: the 4 goes out
// (with its stereo copy) and awaits an echo that cannot be told from what the unit held. B is pressed on the unit
// within the second. Memory B keeps -4 dB, the plug-in takes it, and memory A keeps 4 dB.
class UnitsMemoryButton : public MemoryButtonsOnAUnit
{
};

TEST_F (UnitsMemoryButton, TheUnitsOwnMemoryButtonWhileAnEditAwaitsItsEchoBringsThatMemorysValues)
{
    auto& e = open();
    manager.setParamValueInGesture (gainLeft, 4.0f);
    ASSERT_TRUE (pumpUntil ([this] { return inStep (0, 4.0f); }, 20000)) << "memory A holds 4 dB";

    unit->setFaults ([] { SimulatedUnit::Faults f; f.silent = true; return f; }());
    manager.setParamValueInGesture (gainLeft, 6.0f);
    pumpPending();
    manager.setParamValueInGesture (gainLeft, 4.0f);
    pumpPending();
    unit->setFaults ({});
    ASSERT_TRUE (pumpUntil ([this] { return gainAwaitsItsEcho(); })) << "the 4 went out on both channels";

    recorder.clear();
    unit->setActiveMemory (1);
    ASSERT_TRUE (pumpUntil ([this] { return onMemory (1); })) << "the plug-in follows the unit to memory B";

    for (int i = 0; i < 2; ++i)
    {
        hardwareClock.advance (HwValueExchange::echoPeriodMs + SolvaneHidBridge::timerIntervalMs);
        letTheUnitReport();
    }
    pumpUntil ([&] { return inStep (1, -4.0f); });
    hardwareClock.advance (HwGestureTiming::maxIntervalMs);
    pumpUntil ([&] { return manager.getGestureCount (gainLeft) == 0 && manager.getGestureCount (gainRight) == 0; });

    EXPECT_EQ (gainOn (1), -4.0f) << "memory B L";
    EXPECT_EQ (gainOn (1, gainRight), -4.0f) << "memory B R";
    EXPECT_EQ (gainOn (0), 4.0f) << "memory A L";
    EXPECT_EQ (gainOn (0, gainRight), 4.0f) << "memory A R";
    EXPECT_EQ (manager.getParamValue (gainLeft), -4.0f) << "the plug-in";
    EXPECT_EQ (manager.getParamValue (gainRight), -4.0f) << "the plug-in, R";
    EXPECT_EQ (gainRow (e).getValue(), -4.0) << "the row";
    EXPECT_TRUE (inStep (1, -4.0f)) << "the plug-in and the unit agree";
    for (auto id : { gainLeft, gainRight })
        EXPECT_TRUE (recorder.isOneGesture (id, { -4.0f })) << "id " << id;
}

/** How the unit misses the value typed before its own memory button is pressed: silent meanwhile, or ignoring the
    reply that carries it. */
class UnitsMemoryButtonBesideTheSwitch : public MemoryButtonsOnAUnit,
                                         public ::testing::WithParamInterface<bool>
{
};

// Memory A holds EQ1 gain 4 dB, B -4 dB. 7 typed into EQ1 L gain and B tapped: the switch waits for the 7. B is pressed
// on the unit before memory A holds the 7. As when only the unit's button moves: the 7 is dropped, memory B keeps what
// it held and the plug-in shows its -4 dB, memory A keeps 4 dB.
TEST_P (UnitsMemoryButtonBesideTheSwitch, SendsNothingOfTheMemoryLeftIntoTheMemorySwitchedTo)
{
    const bool sentToA = GetParam();
    auto& e = open();
    manager.setParamValueInGesture (gainLeft, 4.0f);
    ASSERT_TRUE (pumpUntil ([this] { return inStep (0, 4.0f); })) << "memory A holds 4 dB";
    const auto onB = unit->getSettingsFrame (1);

    typeIntoGainRow (e, "7");
    tapWithTheUnitSilent (e.getMainMenu().getHardwareBButton());
    ASSERT_EQ (manager.getParamValue (gainLeft), 7.0f) << "the press took the 7";
    ASSERT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::hardwareAB), 1) << "B chosen";

    if (sentToA)
    {
        unit->setFaults ([] { SimulatedUnit::Faults f; f.noEcho = true; return f; }());
        ASSERT_TRUE (pumpUntil ([this] { return gainAwaitsItsEcho(); })) << "the 7 went out to memory A";
        unit->setFaults ([] { SimulatedUnit::Faults f; f.silent = true; return f; }());
    }

    recorder.clear();
    unit->setActiveMemory (1);
    unit->setFaults ({});

    for (int i = 0; i < 2; ++i)
    {
        letTheUnitReport();
        hardwareClock.advance (HwValueExchange::echoPeriodMs + SolvaneHidBridge::timerIntervalMs);
    }
    pumpUntil ([&] { return inStep (1, -4.0f); });
    letTheUnitReport();
    hardwareClock.advance (HwGestureTiming::maxIntervalMs);
    pumpUntil ([&] { return manager.getGestureCount (gainLeft) == 0 && manager.getGestureCount (gainRight) == 0; });

    EXPECT_EQ (unit->getSettingsFrame (1), onB) << "memory B holds what it held";
    EXPECT_EQ (gainOn (1), -4.0f) << "memory B L";
    EXPECT_EQ (gainOn (0), 4.0f) << "memory A L";
    EXPECT_EQ (gainOn (0, gainRight), 4.0f) << "memory A R";
    EXPECT_EQ (manager.getParamValue (gainLeft), -4.0f) << "the plug-in";
    EXPECT_EQ (manager.getParamValue (gainRight), -4.0f) << "the plug-in, R";
    EXPECT_EQ (gainRow (e).getValue(), -4.0) << "the row";
    EXPECT_TRUE (inStep (1, -4.0f)) << "the plug-in and the unit agree";
    for (auto id : { gainLeft, gainRight })
        EXPECT_TRUE (recorder.isOneGesture (id, { -4.0f })) << "id " << id;
}

INSTANTIATE_TEST_SUITE_P (Misses, UnitsMemoryButtonBesideTheSwitch, ::testing::Values (false, true),
                          [] (const auto& info) { return std::string (info.param ? "ReplyIgnored" : "UnitSilent"); });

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

    pumpUntil ([&] { return inStep (c.memory, c.shown) && gainOn (0) == c.onA && gainOn (1) == c.onB; }, 20000);
    const auto reports = unit->getReportCount();
    pumpUntil ([&] { return unit->getReportCount() >= reports + 40; });

    EXPECT_EQ (unit->getMainFrame()[51] & 1, c.memory) << "the memory in view";
    EXPECT_EQ (gainOn (0), c.onA) << "memory A";
    EXPECT_EQ (gainOn (1), c.onB) << "memory B";
    EXPECT_EQ (manager.getParamValue (gainLeft), c.shown) << "the plug-in";
    EXPECT_EQ (gainRow (e).getValue(), (double) c.shown) << "the row";
    EXPECT_TRUE (inStep (c.memory, c.shown)) << "the plug-in and the unit agree" << whatIsOnItsWay();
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
    ASSERT_TRUE (pumpUntil ([this] { return inStep (0, 4.0f); }, 20000)) << "memory A holds 4 dB";

    juce::MemoryBlock saved;
    instance.getStateInformation (saved);
    const auto refused = GetParam().make (saved);
    ASSERT_FALSE (SavedStateContent::read (refused.getData(), refused.getSize(), manager.getPreset().snapshots));

    typeIntoGainRow (e, "7");
    clickOn (e.getMainMenu().getHardwareBButton(), false);
    recorder.clear();
    instance.setStateInformation (refused.getData(), (int) refused.getSize());
    EXPECT_TRUE (recorder.isEmpty()) << "the restore writes nothing";

    pumpUntil ([&] { return inStep (1, -4.0f) && gainOn (0) == 7.0f && gainOn (1) == -4.0f; }, 20000);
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
