// The whole editor of a real plug-in instance: opening it at scale 1.25 (construction to its first paint into an
// image) and one full repaint into an image at the scales 1.0, 1.25 and 2.0 (the argument, in hundredths), with
// every section of both channels engaged and shaped and the analyser running on a tone, a new spectrum before
// every repaint (SOLVANOR_BENCH_PNG=<file> writes the repainted editor there, to look at it). Baseline in the same
// run: filling an image of the editor's size at each scale.
// Targets: opening at most 150 ms; a repaint at most 20 times its scale's baseline.

#include "editor/SolvaneAudioProcessorEditor.h"
#include "params/ParamData.h"
#include "params/ParamIds.h"
#include "params/SolvaneParamsManager.h"
#include "processor/SolvanePluginInstance.h"

#include <support/ManualFrameClock.h>
#include <support/MessageFixture.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace
{
constexpr int blockSize = 512;
constexpr double sampleRate = 44100.0;

/** Both channels engaged, every section on, the bands and the passive section shaped, the analyser on. */
void engageEverySection (SolvaneParamsManager& manager)
{
    using namespace ParamIds;
    const std::pair<int, float> values[] = {
        { engageL, 1.0f },     { engageR, 1.0f },
        { hpfBypassL, 0.0f },  { hpfBypassR, 0.0f },  { lpfBypassL, 0.0f },  { lpfBypassR, 0.0f },
        { eq1BypassL, 0.0f },  { eq1BypassR, 0.0f },  { eq2BypassL, 0.0f },  { eq2BypassR, 0.0f },
        { eq3BypassL, 0.0f },  { eq3BypassR, 0.0f },  { eq4BypassL, 0.0f },  { eq4BypassR, 0.0f },
        { pulBypassL, 0.0f },  { pulBypassR, 0.0f },
        { eq1GainL, 6.0f },    { eq1GainR, 6.0f },    { eq2GainL, -4.0f },   { eq2GainR, -4.0f },
        { eq3GainL, 3.0f },    { eq3GainR, 3.0f },    { eq4GainL, -6.0f },   { eq4GainR, -6.0f },
        { pulLoBoostL, 5.0f }, { pulLoBoostR, 5.0f }, { pulHiBoostL, 4.0f }, { pulHiBoostR, 4.0f },
    };

    for (auto [id, value] : values)
        manager.setParamValueInGesture (id, value);

    manager.setNonAutomatableParamValue (nullptr, ParamData::analyserOnOff, true);
}

/** The processor playing a tone into the analyser. */
struct Playing
{
    explicit Playing (SolvanePluginInstance& p) : processor (p)
    {
        processor.prepareToPlay (sampleRate, blockSize);
    }

    ~Playing() { processor.releaseResources(); }

    void block()
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const auto s = 0.25f * std::sin (phase) + 0.05f * std::sin (7.3f * phase);
            buffer.setSample (0, i, s);
            buffer.setSample (1, i, s);
            phase += 2.0f * juce::MathConstants<float>::pi * 440.0f / (float) sampleRate;
        }

        phase = std::fmod (phase, 2.0f * juce::MathConstants<float>::pi);
        processor.processBlock (buffer, midi);
    }

    SolvanePluginInstance& processor;
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;
    float phase = 0.0f;
};

float scaleOf (const benchmark::State& state) { return (float) state.range (0) / 100.0f; }

void BM_FillEditorImageBaseline (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;

    // The editor's size at that scale with the snapshot bar closed (1000 x 590 at scale 1).
    const auto scale = scaleOf (state);
    juce::Image image (juce::Image::ARGB, (int) std::nearbyint (1000.0f * scale), (int) std::nearbyint (590.0f * scale), true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff181419));
        benchmark::DoNotOptimize (image.getPixelAt (600, 300));
    }
}
BENCHMARK (BM_FillEditorImageBaseline)->ArgName ("scale%")->Arg (100)->Arg (125)->Arg (200)->Unit (benchmark::kMillisecond);

void BM_OpenEditor (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SolvanePluginInstance instance;
    engageEverySection (*instance.solvaneParamsManager);
    Playing playing (instance);
    solvanor::test::pumpPending();

    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditor());
        editor->setVisible (true);
        auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        benchmark::DoNotOptimize (image.getPixelAt (600, 300));

        state.PauseTiming();
        editor.reset();
        solvanor::test::pumpPending();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_OpenEditor)->Unit (benchmark::kMillisecond);

void BM_RepaintEditor (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SolvanePluginInstance instance;
    engageEverySection (*instance.solvaneParamsManager);
    instance.solvaneParamsManager->setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, (double) scaleOf (state));
    Playing playing (instance);

    // Without a window no display frame comes: the analyser's frames are given by hand, one per block.
    solvanor::test::ManualFrameClock clock;
    auto editor = std::make_unique<SolvaneAudioProcessorEditor> (instance, *instance.solvaneParamsManager, clock);
    editor->setVisible (true);
    juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    state.counters["width"] = editor->getWidth();
    state.counters["height"] = editor->getHeight();

    const auto nextFrame = [&]
    {
        playing.block();
        solvanor::test::pumpPending();
        clock.advance (1000.0 * blockSize / sampleRate);
    };

    // the analyser has spectra to show before the first measured paint
    solvanor::test::pumpUntil ([&]
    {
        nextFrame();
        return false;
    }, 500);

    if (auto* path = std::getenv ("SOLVANOR_BENCH_PNG"))
    {
        juce::FileOutputStream out { juce::File (juce::String (path)) };
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (editor->createComponentSnapshot (editor->getLocalBounds()), out);
    }

    for (auto _ : state)
    {
        {
            juce::Graphics g (image);
            editor->paintEntireComponent (g, true);
        }
        benchmark::DoNotOptimize (image.getPixelAt (600, 300));

        state.PauseTiming();
        nextFrame();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_RepaintEditor)->ArgName ("scale%")->Arg (100)->Arg (125)->Arg (200)->Unit (benchmark::kMillisecond);
} // namespace
