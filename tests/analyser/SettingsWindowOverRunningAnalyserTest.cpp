/*
 * Runs the real plug-in instance at 48 kHz in 512-sample blocks with a 1 kHz sine going through
 * it, shows the analyser view driven by a manual frame clock, and opens the settings window over
 * it. play feeds one hop of audio at a time, waits until the engine's FIFO has been drawn below a
 * hop, then advances one display frame; settled keeps feeding until no pause is requested. The
 * test opens the window twice while the tone plays and checks that the resolution knob only echoes
 * the stored value without requesting a reconfiguration or a rebuild. It then turns the knob once
 * and expects exactly one rebuild.
 */
#include <analyser/SveFftAnalyserView.h>
#include <analyser/SveFftSettingsWindow.h>
#include <params/ParamData.h>
#include <params/SolvaneParamsManager.h>
#include <processor/SolvanePluginInstance.h>

#include <support/ManualFrameClock.h>
#include <support/ParamRecorder.h>
#include <support/SyntheticMouse.h>
#include <support/WindowFixture.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace solvanor::test;
using ::testing::Contains;

namespace
{
/** The analyser view on the real plug-in instance with a tone playing through it, and the settings window opened
    over it as the main menu opens it. */
class SettingsWindowOverRunningAnalyser : public WindowFixture
{
protected:
    // Sets the rate and block size and prepares the instance before any block is processed; the
    // manual clock moves the engine's frames only when a test advances it.
    void SetUp() override
    {
        WindowFixture::SetUp();
        instance.setRateAndBufferSizeDetails (sampleRate, blockSize);
        instance.prepareToPlay (sampleRate, blockSize);
        engine.setClock (clock);
    }

    // Tears down in order: window, then view, then the instance's resources.
    void TearDown() override
    {
        // If the window is already gone, the SafePointer gives nullptr, and deleting nullptr does
        // nothing.
        delete window.getComponent();
        view.reset();
        instance.releaseResources();
        // Waits until every native peer has closed, so the next test starts with no windows left.
        pumpUntil ([] { return juce::ComponentPeer::getNumPeers() == 0; });
    }

    void makeView()
    {
        view = std::make_unique<SveFftAnalyserView> (engine, manager, clock);
        view->setBounds (120, 15, 1038, 379);
    }

    void openWindow()
    {
        auto* w = new SveFftSettingsWindow (manager);
        // The SafePointer does not own the window; TearDown and the test delete it themselves.
        window = w;
        w->setVisible (true);
    }

    /** Audio for this many hops, each followed by the analyser's work on it and one display frame. */
    void play (int hops)
    {
        // A hop of zero would make the inner loop below never end, so it is checked first.
        const auto hop = engine.getHop();
        ASSERT_GT (hop, 0);

        for (int i = 0; i < hops; ++i)
        {
            // Rounds up to whole blocks: with a hop of 1000, blocks start at n = 0 and 512, giving
            // 1024 samples.
            for (int n = 0; n < hop; n += blockSize)
                pushTone();

            // The FIFO falling below one hop means the pushed hop has been taken for analysis
            // before the frame moves on.
            ASSERT_TRUE (pumpUntil ([&] { return engine.getFifo()->getNumReady() < hop; }));
            clock.advanceFrames (1);
        }
    }

    void pushTone()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);

        // sampleIndex carries over between blocks, so the sine stays in phase across them; at 48
        // kHz one 1 kHz cycle is 48 samples, with amplitude 0.5 on both channels.
        for (int i = 0; i < blockSize; ++i, ++sampleIndex)
            for (int c = 0; c < 2; ++c)
                buffer.setSample (c, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) sampleIndex / sampleRate));

        juce::MidiBuffer midi;
        instance.processBlock (buffer, midi);
    }

    /** The output curve stands well above the floor somewhere: the tone is on the display. */
    bool showsTheTone() const
    {
        const auto& builder = view->chartBuilder;
        auto highest = builder.bottomY;

        for (const auto& p : builder.columnPoints[1])
            highest = juce::jmin (highest, p.y);

        // Smaller y is higher on screen, so jmin finds the topmost point of the curve; the tone
        // counts only if it rises more than 100 px above bottomY.
        return highest < builder.bottomY - 100.0f;
    }

    bool settled()
    {
        // Each poll pushes one block and advances one frame, so a pending pause can be completed
        // by the audio and display sides; returns whether no pause is requested before pumpUntil
        // gives up.
        return pumpUntil ([this]
        {
            pushTone();
            clock.advanceFrames (1);
            return ! engine.getPauseHandshake().isPauseRequested();
        });
    }

    static constexpr int blockSize = 512;
    static constexpr double sampleRate = 48000.0;
    SolvanePluginInstance instance;
    // Declared after instance, so these references bind to an instance that is already
    // constructed.
    SolvaneParamsManager& manager { *instance.solvaneParamsManager };
    TdFftProcessor& engine { instance.fftProcessor };
    ManualFrameClock clock;
    std::unique_ptr<SveFftAnalyserView> view;
    juce::Component::SafePointer<SveFftSettingsWindow> window;
    int64_t sampleIndex = 0;
};
} // namespace

TEST_F (SettingsWindowOverRunningAnalyser, OpeningItKeepsTheSpectrumAndATurnOfResolutionRebuildsOnce)
{
    // A resolution other than the knob's own default, so the knob moves when the window opens.
    manager.setNonAutomatableParamValue (nullptr, ParamData::analyserResolution, 11);
    makeView();
    ASSERT_TRUE (settled());
    ASSERT_TRUE (pumpUntil ([this] { return engine.isAnalysisThreadRunning(); }));
    // Enough hops to fill one whole FFT window plus four more; for example, a size of 8192 with a
    // hop of 2048 gives 4 + 4 = 8 hops.
    play (engine.getFftSize() / engine.getHop() + 4);
    ASSERT_TRUE (showsTheTone());

    // Opened, closed and opened again while the tone plays.
    for (int opening = 1; opening <= 2; ++opening)
    {
        SCOPED_TRACE (opening);
        // Counts are taken per opening so the checks below see only what that opening caused.
        const auto requests = engine.getNumReconfigurationRequests();
        const auto rebuilds = engine.getNumRebuilds();
        ParamRecorder recorder (manager);

        openWindow();
        auto& knob = window->getSettingsComponent().getResolutionSlider();
        // Opening makes the resolution knob write the stored 11 back; this waits for that write
        // before checking anything else.
        ASSERT_TRUE (pumpUntil ([&] { return ! recorder.nonAutomatableValuesWritten (ParamData::analyserResolution).empty(); }))
            << "the knob took the stored resolution and wrote it back";
        EXPECT_EQ (knob.getValue(), 11.0);
        // The echo carries an unchanged value, so it must not pause the audio feed.
        EXPECT_FALSE (engine.getPauseHandshake().isPauseRequested()) << "the audio feed is held for a rebuild";
        play (4);
        ASSERT_TRUE (settled());

        EXPECT_THAT (ParamRecorder::lines (recorder.nonAutomatable (ParamData::analyserResolution)), Contains (testing::StartsWith ("na 37 11")));
        // Neither a reconfiguration request nor a rebuild may follow the echo, even after four
        // more hops.
        EXPECT_EQ (engine.getNumReconfigurationRequests(), requests);
        EXPECT_EQ (engine.getNumRebuilds(), rebuilds);

        // Only the first opening is closed, and pending messages are pumped before reopening; the
        // second window stays open for the knob turn below.
        if (opening == 1)
        {
            delete window.getComponent();
            pumpPending();
        }
    }

    // A real turn of the knob: one rebuild to the new size.
    auto& knob = window->getSettingsComponent().getResolutionSlider();
    const auto rebuilds = engine.getNumRebuilds();
    // A small wheel step moves the knob off 11; the engine should then arrive at an FFT size of
    // 32768 and an overlap of 256 through a single rebuild.
    SyntheticMouse (knob).wheel (knob.getLocalBounds().getCentre().toFloat(), 0.01f);
    ASSERT_TRUE (pumpUntil ([this] { return engine.getFftSize() == 32768; }));
    ASSERT_TRUE (settled());
    EXPECT_EQ (engine.getNumRebuilds(), rebuilds + 1);
    EXPECT_EQ (engine.getOverlap(), 256);
}
