#pragma once

#include "EditorSizeChecks.h"

#include <processor/SolvanePluginInstance.h>
#include <sim/SimulatedHidBus.h>
#include <support/WindowFixture.h>

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <memory>

namespace solvanor::test
{
/** The standalone app's window, as the app builds it (JUCE's own title bar and resizable border), on the test's
    simulated bus, with drags on its border and the checks of the editor in it. The program defines
    createPluginFilter (the window builds its instance through it). Message thread. */
class StandaloneOnDesktop : public WindowFixture
{
protected:
    void TearDown() override
    {
        desktopEvents.stopTimer();
        window.reset();
        pumpUntil ([] { return juce::ComponentPeer::getNumPeers() == 0; });
        pumpPending();
    }

    SolvaneAudioProcessorEditor& openWindow()
    {
        window = std::make_unique<juce::StandaloneFilterWindow> ("Solvanor", juce::Colours::black, nullptr, false);
        window->setTopLeftPosition (100, 50);
        window->setVisible (true);
        if (! quietDesktop())
            desktopEvents.startTimer (100);
        pumpPending();
        auto* e = dynamic_cast<SolvaneAudioProcessorEditor*> (window->getAudioProcessor()->getActiveEditor());
        EXPECT_NE (e, nullptr);
        return *e;
    }

    SolvaneParamsManager& manager() { return *dynamic_cast<SolvanePluginInstance&> (*window->getAudioProcessor()).solvaneParamsManager; }

    /** A press at `from` in the window (on its border or the editor), a drag by `by` and the release. */
    void dragInWindow (juce::Point<float> from, juce::Point<float> by)
    {
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        auto* peer = window->getPeer();
        const auto event = [&] (juce::Point<float> p, juce::ModifierKeys mods)
        {
            time += 25;
            juce::ModifierKeys::currentModifiers = mods;
            // The window moves as its left or top edge is dragged: positions stay in screen terms.
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p - window->getScreenPosition().toFloat(),
                                    mods, 0.0f, 0.0f, time);
        };

        const auto start = from + window->getScreenPosition().toFloat();
        event (start, {});
        event (start, left);

        for (int step = 1; step <= 6; ++step)
            event (start + by * ((float) step / 6.0f), left);

        event (start + by, {});
        pumpPending();
    }

    /** Empty while the editor sits whole in the window's content and fills it, below the muted-input notice. */
    juce::String editorFillsTheWindow (SolvaneAudioProcessorEditor& e)
    {
        auto* content = window->getContentComponent();
        const auto inContent = content->getLocalArea (&e, e.getLocalBounds());

        if (inContent.getRight() != content->getWidth() || inContent.getBottom() != content->getHeight() || inContent.getX() != 0)
            return "editor at " + inContent.toString() + " in content " + content->getLocalBounds().toString();

        return EditorSize::contentFillsWindow (e, manager());
    }

    /** A live desktop sends a window's client a steady stream of events (pointer motion, property changes, a
        compositor's). JUCE reads its X connection only when the socket has data, and its paint reads events ahead
        into Xlib's queue while it looks for its own completion events: an event read so (a configure notice, the
        real pointer's press) would wait there for the next one, which on a quiet test display may never come. The
        fixture sends the window's client a harmless event ten times a second, as a desktop's traffic would. */
    struct DesktopEvents : juce::Timer
    {
        explicit DesktopEvents (StandaloneOnDesktop& o) : owner (o) {}

        void timerCallback() override
        {
            if (owner.window != nullptr)
                if (auto* peer = owner.window->getPeer())
                    wakeJuceFor (peer->getNativeHandle());
        }

        StandaloneOnDesktop& owner;
    };

    /** SOLVANOR_QUIET_DESKTOP=1: no such stream, to trace what waits in Xlib's queue. */
    static bool quietDesktop() { return juce::SystemStats::getEnvironmentVariable ("SOLVANOR_QUIET_DESKTOP", {}) == "1"; }

    SimulatedHidBus bus;
    SimulatedHidBus::ScopedDefault useBus { bus };
    std::unique_ptr<juce::StandaloneFilterWindow> window;
    juce::int64 time = 1000000;
    DesktopEvents desktopEvents { *this };
};
} // namespace solvanor::test
