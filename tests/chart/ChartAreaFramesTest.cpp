#include <chart/ChartPanelView.h>
#include <params/SolvaneParamsManager.h>

#include <support/ManualFrameClock.h>
#include <support/PluginGuiFixture.h>
#include <support/ShapedSections.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace solvanor::test;

// What the chart area asks to repaint, display frame by display frame, with the analyser running on a
// hand-moved clock: nothing while every curve rests, parts of the analyser's own rectangle when a
// spectrum comes, and what those parts repaint adds up to what a whole paint shows.
namespace
{
/** Records every repaint asked for inside the component it is set on (its own and its children's). */
struct RepaintRecorder : juce::CachedComponentImage
{
    explicit RepaintRecorder (juce::Component& c) : owner (c) {}

    void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }
    bool invalidateAll() override { return invalidate (owner.getLocalBounds()); }

    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return true;
    }

    void releaseResources() override {}

    juce::Component& owner;
    std::vector<juce::Rectangle<int>> areas;
};

class ChartAreaFramesTest : public PluginGuiFixture
{
protected:
    void SetUp() override
    {
        instance.setRateAndBufferSizeDetails (sampleRate, blockSize);
        instance.prepareToPlay (sampleRate, blockSize);
        engine.setClock (clock);

        shapeEveryLeftSection (manager);
        view = std::make_unique<ChartPanelView> (instance, manager, clock);
        view->setBounds (0, 0, 1251, 432);
        host.setBounds (view->getBounds());
        host.addAndMakeVisible (*view);
        host.setVisible (true);
        host.setCachedComponentImage (recorder = new RepaintRecorder (host));

        ASSERT_TRUE (pumpUntil ([this] { return ! engine.getPauseHandshake().isPauseRequested(); }));
        ASSERT_TRUE (pumpUntil ([this] { return engine.isAnalysisThreadRunning(); }));
    }

    void TearDown() override
    {
        host.setCachedComponentImage (nullptr);
        view.reset();
        instance.releaseResources();
    }

    /** Enough blocks of a tone (or silence) for one analyser hop, then waits until the thread took them. */
    bool feedHop (float amplitude)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int n = 0; n < engine.getHop(); n += blockSize)
        {
            for (int i = 0; i < blockSize; ++i, ++sampleIndex)
            {
                const auto v = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0
                                                             * (double) sampleIndex / sampleRate);
                buffer.setSample (0, i, v);
                buffer.setSample (1, i, v);
            }
            instance.processBlock (buffer, midi);
        }

        return pumpUntil ([this] { return engine.getFifo() != nullptr && engine.getFifo()->getNumReady() < engine.getHop(); });
    }

    /** Frames until a frame asks for no repaint (at most `limit`); true when the curves came to rest. */
    bool framesUntilRest (int limit)
    {
        for (int i = 0; i < limit; ++i)
        {
            clock.advanceFrames (1);
            if (! view->getAnalyserView().didLastFrameRepaint())
                return true;
        }
        return false;
    }

    /** Past the silence reset (which empties the display once the audio stops), then until the curves rest. */
    bool restAfterSilence()
    {
        clock.advanceFrames ((int) std::ceil (engine.getSilenceTimeoutMs() / (1000.0 / 60.0)) + 1);
        return framesUntilRest (2000);
    }

    void paintArea()
    {
        juce::Graphics g (areaImage);
        host.paintEntireComponent (g, true);
    }

    juce::Rectangle<int> analyserRectangle() const { return view->getAnalyserView().getBounds(); }

    /** Paints only what was asked to be repainted since the last call, as a window does. */
    void paintRecordedAreas()
    {
        juce::RectangleList<int> region;
        for (const auto& area : recorder->areas)
            region.add (area);
        recorder->areas.clear();

        if (region.isEmpty())
            return;

        juce::Graphics g (areaImage);
        g.reduceClipRegion (region);
        host.paintEntireComponent (g, true);
    }

    /** The largest difference of any channel between the area as repainted so far and a whole paint. */
    int differenceFromAWholePaint()
    {
        juce::Image whole (juce::Image::RGB, areaImage.getWidth(), areaImage.getHeight(), true);
        {
            juce::Graphics g (whole);
            host.paintEntireComponent (g, true);
        }

        int worst = 0;
        const juce::Image::BitmapData a (areaImage, juce::Image::BitmapData::readOnly), b (whole, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                for (int c = 0; c < 3; ++c)
                    worst = juce::jmax (worst, std::abs ((int) a.getPixelPointer (x, y)[c] - (int) b.getPixelPointer (x, y)[c]));

        return worst;
    }

    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;
    TdFftProcessor& engine { instance.fftProcessor };
    ManualFrameClock clock;
    juce::Component host;
    RepaintRecorder* recorder = nullptr;
    std::unique_ptr<ChartPanelView> view;
    juce::Image areaImage { juce::Image::RGB, 1251, 432, true };
    int64_t sampleIndex = 0;
};
} // namespace

TEST_F (ChartAreaFramesTest, RestingAnalyserPaintsNothingAndEachSpectrumRepaintsOnlyItsRectangle)
{
    // A tone brings both curves up; then the audio stops and the silence reset empties the display.
    for (int i = 0; i < 12; ++i)
    {
        ASSERT_TRUE (feedHop (0.5f));
        clock.advanceFrames (1);
    }
    ASSERT_FALSE (view->getAnalyserView().chartBuilder.paths[0].isEmpty());

    ASSERT_TRUE (restAfterSilence()) << "the curves never came to rest";

    // Resting: a second of display frames asks for no repaint anywhere in the area.
    recorder->areas.clear();
    clock.advanceFrames (60);
    EXPECT_TRUE (recorder->areas.empty()) << recorder->areas.size() << " repaints, the first "
                                          << recorder->areas.front().toString();
    paintArea();

    // A new spectrum: the frame that takes it repaints the analyser's rectangle once, and only that.
    ASSERT_TRUE (feedHop (0.5f));
    std::vector<juce::Rectangle<int>> firstMovingFrame;
    for (int i = 0; i < 30 && firstMovingFrame.empty(); ++i)
    {
        recorder->areas.clear();
        clock.advanceFrames (1);
        firstMovingFrame = recorder->areas;
    }
    ASSERT_FALSE (firstMovingFrame.empty());
    for (const auto& area : firstMovingFrame)
        EXPECT_TRUE (analyserRectangle().contains (area)) << area.toString();
    paintArea();

    // The curves rise over the next frames and come to rest again, and the frames go quiet.
    ASSERT_TRUE (restAfterSilence());
    recorder->areas.clear();
    clock.advanceFrames (60);
    EXPECT_TRUE (recorder->areas.empty());
    paintArea();
}

// A spectrum repaints only around the segments of the curves that moved. Frame by frame, through a
// tone that rises, changes level and goes, the parts repainted add up to the picture a whole paint
// of the area gives, and a steady tone repaints far less than the analyser's rectangle.
TEST_F (ChartAreaFramesTest, RepaintingWhereTheCurvesMovedShowsWhatAWholePaintShows)
{
    paintArea();
    recorder->areas.clear();

    int worst = 0;
    auto frame = [&]
    {
        clock.advanceFrames (1);
        paintRecordedAreas();
        worst = juce::jmax (worst, differenceFromAWholePaint());
    };

    for (auto amplitude : { 0.5f, 0.5f, 0.05f, 0.9f, 0.9f, 0.9f })
    {
        ASSERT_TRUE (feedHop (amplitude));
        frame();
        frame();
    }

    // A steady tone: the frames taking its spectra repaint a small part of the analyser.
    for (int i = 0; i < 40; ++i)
    {
        ASSERT_TRUE (feedHop (0.9f));
        frame();
    }

    int64_t steadyPixels = 0;
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_TRUE (feedHop (0.9f));
        clock.advanceFrames (1);
        for (const auto& area : recorder->areas)
            steadyPixels += area.getWidth() * area.getHeight();
        paintRecordedAreas();
        worst = juce::jmax (worst, differenceFromAWholePaint());
    }
    EXPECT_LT (steadyPixels, 4 * analyserRectangle().getWidth() * analyserRectangle().getHeight() / 4);

    // The tone goes: the curves fall to the floor.
    for (int i = 0; i < 120; ++i)
        frame();

    // Byte for byte, except where a repaint's edge cuts a shape JUCE fills directly: one level at most.
    EXPECT_LE (worst, 1);
}

TEST_F (ChartAreaFramesTest, ARouteOrZoomChangeOnRestingCurvesIsShownOnce)
{
    ASSERT_TRUE (restAfterSilence());

    struct Case { const char* what; int id; juce::var value; };
    const Case cases[] {
        { "output curve only", ParamData::analyserIoRouteId, 1 },
        { "both curves", ParamData::analyserIoRouteId, 2 },
        { "zoom -30 dB", ParamData::analyserZoom, -30.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (feedHop (0.5f));
        ASSERT_TRUE (restAfterSilence());
        recorder->areas.clear();

        manager.setNonAutomatableParamValue (nullptr, c.id, c.value);
        clock.advanceFrames (1);
        EXPECT_FALSE (recorder->areas.empty());

        ASSERT_TRUE (restAfterSilence());
        recorder->areas.clear();
        clock.advanceFrames (60);
        EXPECT_TRUE (recorder->areas.empty());
    }
}
