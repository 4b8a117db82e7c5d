#pragma once

#include <editor/SolvaneAudioProcessorEditor.h>

#include <params/ParamData.h>
#include <params/SolvaneParamsManager.h>
#include <processor/SolvanePluginInstance.h>

#include <sim/SimulatedHidBus.h>
#include <support/ManualFrameClock.h>
#include <support/ParamRecorder.h>
#include <support/WindowFixture.h>

#include <memory>

namespace solvanor::test
{
/** The whole editor of a real plug-in instance in a window of its own, with simulated units on a bus of the test's
    own. Input arrives through the window as the system delivers it: JUCE's own dispatch does the hit tests, enter
    and exit, keyboard focus and the focused component's keys. Put its tests in an executable made with DISPLAY. */
class EditorOnDesktop : public WindowFixture
{
protected:
    EditorOnDesktop() = default;

    /** With the hardware link's echo and gesture timers on the given clock (a test's hand-moved one, which must be
        built before this fixture). */
    explicit EditorOnDesktop (const HwClock& hardwareClock) : instance (hardwareClock) {}

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        editor.reset();
        pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
        pumpUntil ([] { return juce::ComponentPeer::getNumPeers() == 0; });
        pumpPending();
    }

    SolvaneAudioProcessorEditor& open()
    {
        editor = std::make_unique<SolvaneAudioProcessorEditor> (instance, manager, clock);
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        EXPECT_NE (editor->getPeer(), nullptr);
        return *editor;
    }

    void setNa (int id, const juce::var& v) { manager.setNonAutomatableParamValue (nullptr, id, v); }

    /** The centre of c in the window's component (the editor, or another window's content). */
    static juce::Point<float> centreOf (juce::Component& c)
    {
        auto& top = *c.getTopLevelComponent();
        return top.getLocalPoint (&c, c.getLocalBounds().toFloat().getCentre());
    }

    /** One mouse event at p in the window of `in`; each is 25 ms after the last. */
    void mouse (juce::Component& in, juce::Point<float> p, juce::ModifierKeys mods = {})
    {
        time += 25;
        juce::ModifierKeys::currentModifiers = mods;
        in.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods, 0.0f, 0.0f, time);
    }

    /** The pointer comes to c's centre and clicks there, long after any click before (never a double-click). */
    void click (juce::Component& c)
    {
        time += 1000;
        const auto p = centreOf (c);
        mouse (c, p);
        mouse (c, p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        mouse (c, p);
    }

    /** A key pressed in the window of `in`: true when the window used it, false when it goes on to the host. */
    static bool press (juce::Component& in, const juce::KeyPress& key)
    {
        return in.getPeer()->handleKeyPress (key);
    }

    /** Waits until the manager lists this many units with their serial numbers read. */
    bool waitForSerials (int count)
    {
        return pumpUntil ([&]
        {
            const auto list = instance.hidManager->getConnectionList();
            int read = 0;
            for (auto* status : *list)
                read += status->serialNumber >= 0 && status->status != SolvaneHidManager::ConnectionStatus::busy ? 1 : 0;
            return list->size() == count && read == count;
        });
    }

    ManualFrameClock clock;
    SimulatedHidBus bus;
    SimulatedHidBus::ScopedDefault useBus { bus };
    SolvanePluginInstance instance;
    SolvaneParamsManager& manager { *instance.solvaneParamsManager };
    ParamRecorder recorder { manager };
    std::unique_ptr<SolvaneAudioProcessorEditor> editor;
    juce::int64 time = 1000000;
};
} // namespace solvanor::test
