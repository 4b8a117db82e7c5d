/*
 * Tests SveFftAnalyserView on the plug-in's own analyser engine, with a frame clock the test
 * advances by hand. Settings change through the parameter manager, and the view and engine react
 * within that call. The engine's rebuild waits until every party has paused, so tests pump the
 * message loop until its pause request clears. The tests cover stored settings applied at
 * construction, each setting's effect, which resolution changes ask for a rebuild, a route
 * restored with no view open, the cursor readout's range and when it is built, a tone's height on
 * the chart, and teardown.
 */
#include "analyser/SveFftAnalyserView.h"
#include "params/ParamData.h"
#include "support/ManualFrameClock.h"
#include "support/PluginGuiFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using solvanor::test::ManualFrameClock;

class AnalyserViewTest : public solvanor::test::PluginGuiFixture
{
protected:
    void SetUp() override
    {
        // The analyser is prepared at 44.1 kHz before the engine gets the manual clock, so display
        // frames advance only when a test calls advanceFrames.
        prepare (44100.0);
        engine.setClock (clock);
    }

    void prepare (double rate)
    {
        sampleRate = rate;
        // The processor reports the same rate and block size it is then prepared with.
        instance.setRateAndBufferSizeDetails (rate, blockSize);
        instance.prepareToPlay (rate, blockSize);
    }

    void TearDown() override
    {
        // The view, built over the engine, manager and clock, goes before the instance releases
        // its resources.
        view.reset();
        instance.releaseResources();
    }

    void makeView()
    {
        view = std::make_unique<SveFftAnalyserView> (engine, manager, clock);
        // The cursor limits, readout placement and 1 kHz column checked below hold for this size
        // and position.
        view->setBounds (120, 15, 1038, 379);
    }

    void set (int id, juce::var value) { manager.setNonAutomatableParamValue (nullptr, id, value); }

    // The engine applies settings in its own timer step once every party is paused.
    bool settle()
    {
        // True once the engine no longer asks for a pause, that is, once the rebuild it waited for
        // has run.
        return pumpUntil ([this] { return ! engine.getPauseHandshake().isPauseRequested(); });
    }

    // Every party passes its check: a block of audio and a display frame go by until the engine has rebuilt.
    bool settleWithTraffic()
    {
        // Each round pushes one block of audio and advances one display frame, so both the audio
        // side and the display side reach their pause checks.
        return pumpUntil ([this]
        {
            pushTone (1000.0, 0.1f);
            clock.advanceFrames (1);
            return ! engine.getPauseHandshake().isPauseRequested();
        });
    }

    // One block of a sine through the plug-in, phase kept across blocks.
    void pushTone (double hz, float amplitude)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int i = 0; i < blockSize; ++i, ++sampleIndex)
        {
            // The phase comes from the running sampleIndex, so consecutive blocks join without a
            // jump.
            const auto v = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (double) sampleIndex / sampleRate);
            buffer.setSample (0, i, v);
            buffer.setSample (1, i, v);
        }
        juce::MidiBuffer midi;
        // The block goes through the plug-in, whose processBlock hands the input and output copies
        // to the analyser.
        instance.processBlock (buffer, midi);
    }

    static constexpr int blockSize = 512;
    // The instance's own fftProcessor, so everything pushed through processBlock reaches it.
    TdFftProcessor& engine { instance.fftProcessor };
    ManualFrameClock clock;
    std::unique_ptr<SveFftAnalyserView> view;
    int64_t sampleIndex = 0;
    double sampleRate = 44100.0;
};
} // namespace

TEST_F (AnalyserViewTest, ConstructionAppliesStoredSettingsAndStartsTheThread)
{
    set (ParamData::analyserSpeed, 0.25);
    set (ParamData::analyserZoom, -60.0);
    makeView();

    // Speed and zoom come from the values stored before the view existed; the frequency span is
    // checked at 9 Hz to 50 kHz.
    EXPECT_FLOAT_EQ (view->chartBuilder.speed, 0.25f);
    EXPECT_FLOAT_EQ (view->chartBuilder.minDb, -60.0f);
    EXPECT_FLOAT_EQ (view->ruler.minDb, -60.0f);
    EXPECT_EQ (view->chartBuilder.minFrequency, 9.0f);
    EXPECT_EQ (view->ruler.maxFrequency, 50000.0f);
    EXPECT_TRUE (engine.isThreadEnabled());
    EXPECT_TRUE (view->isFrameCallbackAttached());
    // The view attaches itself to the clock exactly once.
    EXPECT_EQ (clock.getNumAttachments(), 1);
    EXPECT_EQ (engine.getPathBuilder(), &view->chartBuilder);
    EXPECT_TRUE (view->isOpaque());
    ASSERT_TRUE (settle());
    EXPECT_TRUE (pumpUntil ([this] { return engine.isAnalysisThreadRunning(); }));
}

TEST_F (AnalyserViewTest, HandlerTable)
{
    makeView();
    ASSERT_TRUE (settle());
    auto& builder = view->chartBuilder;
    // Two curves: index 0 the input side, index 1 the output side.
    ASSERT_EQ (builder.getNumCurveFlags(), 2);

    struct Case { const char* what; int id; juce::var value; std::function<bool()> holds; };
    // Resolution r gives an FFT size of 2^(r+3): 6 gives 512, 11 gives 16384, 12 gives 32768. The
    // overlap is 2 up to r 10, 16 at r 11 and 256 at r 12, and values outside 6..12 clamp to the
    // nearest end. Route 0 shows input only, 1 output only and 3 neither; 9 shows both.
    const std::vector<Case> cases {
        { "r 11 overlap 16", ParamData::analyserResolution, 11, [&] { return engine.getFftSize() == 16384 && engine.getOverlap() == 16; } },
        { "r 12 overlap 256", ParamData::analyserResolution, 12, [&] { return engine.getFftSize() == 32768 && engine.getOverlap() == 256; } },
        { "r 6 back to 2", ParamData::analyserResolution, 6, [&] { return engine.getFftSize() == 512 && engine.getOverlap() == 2; } },
        { "damaged r 40 clamps to 12", ParamData::analyserResolution, 40, [&] { return engine.getFftSize() == 32768 && engine.getOverlap() == 256; } },
        { "damaged r -3 clamps to 6", ParamData::analyserResolution, -3, [&] { return engine.getFftSize() == 512 && engine.getOverlap() == 2; } },
        { "speed", ParamData::analyserSpeed, 0.75, [&] { return builder.speed == 0.75f; } },
        { "slope", ParamData::analyserSlope, 3.0, [&] { return builder.tiltDbPerOctave == 3.0f; } },
        { "zoom -30", ParamData::analyserZoom, -30.0, [&] { return builder.minDb == -30.0f && builder.maxDb == 0.0f
                                                                && view->ruler.minDb == -30.0f && view->ruler.maxDb == 0.0f
                                                                && TdFftRuller::labelStep (30.0f) == 5.0f; } },
        { "damaged zoom +6 clamps below 0", ParamData::analyserZoom, 6.0, [&] { return builder.minDb < builder.maxDb
                                                                                 && view->ruler.minDb < view->ruler.maxDb
                                                                                 && std::isfinite (builder.bottomY); } },
        { "freeze", ParamData::analyserFreeze, true, [&] { return builder.freeze; } },
        { "route output only", ParamData::analyserIoRouteId, 1, [&] { return ! builder.curveEnabled[0] && builder.curveEnabled[1]
                                                                          && ! engine.isLayoutEnabled (0) && engine.isLayoutEnabled (1); } },
        { "route input only", ParamData::analyserIoRouteId, 0, [&] { return builder.curveEnabled[0] && ! builder.curveEnabled[1]; } },
        { "route none", ParamData::analyserIoRouteId, 3, [&] { return ! builder.curveEnabled[0] && ! builder.curveEnabled[1]; } },
        { "route 9 shows both", ParamData::analyserIoRouteId, 9, [&] { return builder.curveEnabled[0] && builder.curveEnabled[1]; } },
        { "analyser off", ParamData::analyserOnOff, false, [&] { return ! engine.isThreadEnabled() && ! view->isVisible()
                                                                     && ! view->isFrameCallbackAttached()
                                                                     && ! view->ruler.showDbReadout; } },
        { "analyser on", ParamData::analyserOnOff, true, [&] { return engine.isThreadEnabled() && view->isVisible()
                                                                   && view->isFrameCallbackAttached()
                                                                   && view->ruler.showDbReadout; } },
    };

    // Cases run in order on one view, so each starts from the state the one before left, and each
    // effect must hold right after the set.
    for (const auto& c : cases)
    {
        set (c.id, c.value);
        EXPECT_TRUE (c.holds()) << c.what;
    }
}

TEST_F (AnalyserViewTest, RepeatedResolutionRequestsNoOverlapChange)
{
    set (ParamData::analyserResolution, 11);
    makeView();
    ASSERT_TRUE (settle());
    // The overlap of 16 comes from r 11, stored before the view was built.
    ASSERT_EQ (engine.getOverlap(), 16);

    // From the settled engine, each resolution asks for what changes: the size, the overlap, both or nothing.
    struct Step { int resolution, requests, fftSize, overlap; };
    // Each step gives a resolution, the rebuild requests expected, and the size and overlap then
    // reported. For example, 11 to 12 changes both size and overlap (2 requests), 12 to 12 changes
    // nothing (0), and 6 to 7 changes only the size, since the overlap stays 2 (1 request).
    const Step steps[] { { 11, 0, 16384, 16 }, { 12, 2, 32768, 256 }, { 12, 0, 32768, 256 }, { 6, 2, 512, 2 },
                         { 7, 1, 1024, 2 },    { 7, 0, 1024, 2 },     { 10, 1, 8192, 2 },    { 11, 2, 16384, 16 } };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.resolution);
        const auto before = engine.getNumReconfigurationRequests();
        set (ParamData::analyserResolution, step.resolution);
        EXPECT_EQ (engine.getNumReconfigurationRequests() - before, step.requests);
        // A pause is asked for exactly when a rebuild is asked for, while size and overlap already
        // report the new values.
        EXPECT_EQ (engine.getPauseHandshake().isPauseRequested(), step.requests > 0);
        EXPECT_EQ (engine.getFftSize(), step.fftSize);
        EXPECT_EQ (engine.getOverlap(), step.overlap);
        // With a view open, the rebuild also waits for the display side, so audio and frames must
        // keep going by.
        ASSERT_TRUE (settleWithTraffic());
    }
}

TEST_F (AnalyserViewTest, ARouteRestoredWhileNoViewIsOpenIsTheOneAnalysedAndPainted)
{
    // A saved state with "output only"; playback is then prepared with both sides analysed.
    set (ParamData::analyserIoRouteId, 1);
    // The state is saved with route 1; the route then moves to 2, so the restore has something to
    // change.
    juce::MemoryBlock outputOnly;
    instance.getStateInformation (outputOnly);
    set (ParamData::analyserIoRouteId, 2);

    // The state comes back before the engine has installed any layout, then after it installed the prepared ones.
    for (const bool installedFirst : { false, true })
    {
        SCOPED_TRACE (installedFirst ? "layouts installed before the restore" : "restored before the first rebuild");
        view.reset();
        // Route 2 before preparing, so the prepared layouts enable both sides and the restore must
        // switch the input side off.
        set (ParamData::analyserIoRouteId, 2);
        prepare (44100.0);

        if (installedFirst)
        {
            ASSERT_TRUE (settle());
            ASSERT_TRUE (engine.isLayoutEnabled (0));
        }

        instance.setStateInformation (outputOnly.getData(), (int) outputOnly.getSize());
        // The restored route can be read back at once after setStateInformation returns.
        ASSERT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::analyserIoRouteId), 1);

        makeView();
        ASSERT_TRUE (settle());
        ASSERT_TRUE (pumpUntil ([this] { return engine.isAnalysisThreadRunning(); }));

        auto& builder = view->chartBuilder;
        ASSERT_EQ (builder.getNumCurveFlags(), 2);
        // The engine's layouts and the builder's flags follow the restored route, not the
        // both-sides layout prepared earlier.
        EXPECT_FALSE (engine.isLayoutEnabled (0));
        EXPECT_TRUE (engine.isLayoutEnabled (1));
        EXPECT_FALSE (builder.curveEnabled[0]);
        EXPECT_TRUE (builder.curveEnabled[1]);

        // A tone through the plug-in: only the output side reaches the display.
        const auto hop = engine.getHop();
        ASSERT_GT (hop, 0);

        // One window's worth of hops plus eight more, so spectra go on being produced after the
        // window first fills.
        for (int hops = 0; hops < engine.getFftSize() / hop + 8; ++hops)
        {
            // A hop longer than a block takes several 512-sample blocks; a shorter one still takes
            // a whole block.
            for (int n = 0; n < hop; n += blockSize)
                pushTone (1000.0, 0.5f);

            // Waits until the analysis thread has drained the FIFO below one hop before the frame
            // advances.
            ASSERT_TRUE (pumpUntil ([&] { return engine.getFifo()->getNumReady() < hop; }));
            clock.advanceFrames (1);
        }

        // Input path empty and output path filled: only the output side was analysed and painted.
        EXPECT_TRUE (builder.paths[0].isEmpty());
        EXPECT_FALSE (builder.paths[1].isEmpty());
    }
}

TEST_F (AnalyserViewTest, CursorReadoutShowsOnlyInsideItsRangeWhileOverTheChart)
{
    makeView();
    auto& ruler = view->ruler;

    struct Case { bool over; float x, y; bool visible; };
    // Visible only while over the chart, with x from 23.75 up to but not including 1036.75 and y
    // from 0 up to but not including 372.75. 23.7 and 1036.75 fall outside; 1036.7 with y 372.7
    // falls inside.
    const Case cases[] { { true, 500.0f, 100.0f, true }, { true, 23.75f, 0.0f, true }, { true, 23.7f, 100.0f, false },
                         { true, 1036.75f, 100.0f, false }, { true, 1036.7f, 372.7f, true }, { true, 500.0f, 372.75f, false },
                         { false, 500.0f, 100.0f, false } };

    for (const auto& c : cases)
    {
        set (ParamData::mouseOverChart, c.over);
        set (ParamData::chartCursorXyCoord, juce::Array<juce::var> { c.x, c.y });
        EXPECT_EQ (ruler.cursorVisible, c.visible) << c.x << ", " << c.y;
        if (c.visible)
        {
            EXPECT_EQ (ruler.cursorX, c.x);
        }
    }

    // Leaving the chart hides the readout at once; a malformed cursor value is ignored.
    set (ParamData::mouseOverChart, true);
    set (ParamData::chartCursorXyCoord, juce::Array<juce::var> { 300.0f, 50.0f });
    ASSERT_TRUE (ruler.cursorVisible);
    set (ParamData::mouseOverChart, false);
    EXPECT_FALSE (ruler.cursorVisible);
    // A three-element cursor value is ignored, so cursorX keeps the 300 set before it.
    set (ParamData::chartCursorXyCoord, juce::Array<juce::var> { 1.0f, 2.0f, 3.0f });
    EXPECT_EQ (view->cursorX, 300.0f);
}

// The level labels, and the top label the chart area view paints over its children, are built with the layout and
// with every zoom, before any paint.
TEST_F (AnalyserViewTest, LabelsAreBuiltBeforeAnyPaint)
{
    makeView();
    auto& r = view->ruler;
    ASSERT_FALSE (r.textPath.isEmpty());
    ASSERT_FALSE (r.topLabelPath.isEmpty());
    // The top label's path lies inside the rectangle given by the view's bounds.
    EXPECT_TRUE (view->getBounds().toFloat().contains (r.topLabelPath.getBounds()));

    const auto at90 = r.textPath;
    set (ParamData::analyserZoom, -30.0);
    // The zoom rebuilds the level labels right away, and the dirty flag is clear, so no paint has
    // any text left to build.
    EXPECT_NE (r.textPath, at90);
    EXPECT_FALSE (r.textDirty.load());
}

// The readout is built as the cursor, the zoom or the analyser switch reaches the view, never in a paint: it is
// ready before any paint, follows a zoom while the cursor rests, and lies in the chart right of the level labels.
TEST_F (AnalyserViewTest, TheReadoutIsBuiltAsItsStateArrives)
{
    makeView();
    auto& r = view->ruler;
    const auto chart = view->getBounds().toFloat();
    EXPECT_TRUE (r.frequencyBubble.isValid());
    EXPECT_EQ (r.dbBubble.getWidth(), 35);

    set (ParamData::mouseOverChart, true);
    set (ParamData::chartCursorXyCoord, juce::Array<juce::var> { 500.0f, 100.0f });
    ASSERT_TRUE (r.cursorVisible);
    ASSERT_FALSE (r.cursorTextPath.isEmpty()) << "built before any paint";
    // The cursor (500, 100) plus the view's origin (120, 15) gives (620, 115). The placement is
    // asked at that point, and the readouts shown must be exactly the boxes it returns.
    const auto boxes = r.readoutPlacement.place ({ 620.0f, 115.0f });
    EXPECT_EQ (r.frequencyReadoutShown, boxes.frequency);
    EXPECT_EQ (r.levelReadoutShown, boxes.level);
    EXPECT_TRUE (chart.contains (r.frequencyReadoutShown.getUnion (r.levelReadoutShown)));
    EXPECT_GT (r.levelReadoutShown.getX(), r.getLevelLabelsRight());

    const auto atMinus90 = r.cursorTextPath;
    set (ParamData::analyserZoom, -30.0);
    EXPECT_NE (r.cursorTextPath, atMinus90) << "the level under the resting cursor changed with the zoom";
    const auto afterZoom = r.cursorTextPath;
    // Asking for the readout again with nothing changed gives the same path.
    r.updateCursorReadout();
    EXPECT_EQ (r.cursorTextPath, afterZoom) << "nothing left to build";

    // Analyser off: the level labels and the level readout go, the frequency readout stays.
    set (ParamData::analyserOnOff, false);
    // With the analyser off, the level readout is empty, the frequency text sits in its own box,
    // and the placement no longer avoids the level labels.
    EXPECT_TRUE (r.levelReadoutShown.isEmpty());
    EXPECT_TRUE (r.frequencyReadoutShown.contains (r.cursorTextPath.getBounds()));
    EXPECT_EQ (r.readoutPlacement.leftLabels, juce::Rectangle<float>());
}

TEST_F (AnalyserViewTest, ToneAtHalfAmplitudeReachesItsRowAtOneKilohertz)
{
    // At 48 kHz and r = 10 (8192 points) the tone lies exactly on bin 171, which lands on the 1 kHz column.
    prepare (48000.0);
    // At 48 kHz and 8192 points a bin is 5.859375 Hz wide, and 171 × 5.859375 gives 1001.95 Hz,
    // the frequency pushed below.
    set (ParamData::analyserResolution, 10);
    // Route 0 analyses only the input side, so curve 0 carries the tone.
    set (ParamData::analyserIoRouteId, 0);
    makeView();
    ASSERT_TRUE (settle());
    ASSERT_TRUE (pumpUntil ([this] { return engine.isAnalysisThreadRunning(); }));

    auto& column = view->chartBuilder.columnPoints[0][568];   // x 567: 1 kHz
    ASSERT_EQ (column.x, 567.0f);
    const auto floorY = view->chartBuilder.bottomY;

    // A full window first, then per frame one hop that the thread turns into that frame's spectrum.
    const auto hop = engine.getHop();
    ASSERT_GT (hop, 0);
    auto feedHop = [&]
    {
        for (int n = 0; n < hop; n += blockSize)
            pushTone (1001.95, 0.5f);

        return pumpUntil ([&] { return engine.getFifo()->getNumReady() < hop; });
    };

    // Filling one window yields spectra, but none reaches the chart until a display frame goes by.
    for (int n = 0; n < engine.getFftSize(); n += hop)
        ASSERT_TRUE (feedHop());

    // Still at the floor: the column moves only when the clock advances a frame.
    EXPECT_EQ (column.y, floorY);

    // Twenty frames, each after one more hop, for the curve to rise to its level.
    for (int i = 0; i < 20; ++i)
    {
        ASSERT_TRUE (feedHop());
        clock.advanceFrames (1);
    }

    // The height a half-amplitude tone reaches at the default zoom and slope, within 0.05.
    EXPECT_NEAR (column.y, 25.35f, 0.05f);
    EXPECT_FALSE (view->chartBuilder.paths[0].isEmpty());
}

TEST_F (AnalyserViewTest, DestroyingTheViewRemovesItsListenersAndStopsTheThread)
{
    makeView();
    ASSERT_TRUE (settle());
    ASSERT_TRUE (pumpUntil ([this] { return engine.isAnalysisThreadRunning(); }));

    view.reset();
    // Destroying the view stops the analysis thread, clears the engine's path builder and detaches
    // from the clock, all within the destructor.
    EXPECT_FALSE (engine.isAnalysisThreadRunning());
    EXPECT_EQ (engine.getPathBuilder(), nullptr);
    EXPECT_EQ (clock.getNumAttachments(), 0);

    // No listener is left: a new resolution reaches no engine call.
    const auto size = engine.getFftSize();
    // r 6 gives 512 points, so the test asks for 7 in that case and 6 otherwise; either way it is
    // a size the engine does not have, and an unchanged size shows no listener heard it.
    set (ParamData::analyserResolution, size == 512 ? 7 : 6);
    EXPECT_EQ (engine.getFftSize(), size);
}
