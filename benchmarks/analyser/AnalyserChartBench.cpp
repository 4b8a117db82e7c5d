// One display frame of the analyser's chart builder for both curves at r = 12 (FFT size 32768,
// 16384 bins per curve) on the editor's 1038 x 379 chart, and one paint of the analyser view at
// editor scale 1.25 into an image. Baselines in the same run: copying the two curves' rows, and
// filling the image. Targets: the frame at most 1 ms, the paint at most 4 ms.

#include "analyser/SveFftAnalyserView.h"
#include "analyser/TdFftProcessor.h"
#include "params/ParamData.h"
#include "processor/SolvanePluginInstance.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr int fftSize = 32768;

// Rows of a falling pink-like spectrum with some ripple, so every frame moves the curve.
std::vector<juce::AudioBuffer<float>> makeRows (int frame)
{
    std::vector<juce::AudioBuffer<float>> set (2, juce::AudioBuffer<float> (1, fftSize / 2));
    juce::Random random (frame);

    for (auto& b : set)
        for (int i = 0; i < fftSize / 2; ++i)
            b.setSample (0, i, 60.0f + 30.0f * std::log10 (1.0f + (float) i) + random.nextFloat() * 40.0f);

    return set;
}

void prepareBuilder (TdFftChartBuilder& builder)
{
    builder.minFrequency = 9.0f;
    builder.maxFrequency = 50000.0f;
    builder.chartWidth = 1038.0f;
    builder.chartHeight = 379.0f;
    builder.updateBounds();
    builder.prepareToDraw (44100, fftSize, 2);
    builder.setCurveEnabled (0, true);
    builder.setCurveEnabled (1, true);
}

void BM_CopyRowsBaseline (benchmark::State& state)
{
    const auto a = makeRows (1), b = makeRows (2);
    auto target = makeRows (3);
    int i = 0;

    for (auto _ : state)
    {
        const auto& source = (i++ & 1) ? a : b;
        for (size_t k = 0; k < 2; ++k)
            target[k].copyFrom (0, 0, source[k], 0, 0, fftSize / 2);
        benchmark::DoNotOptimize (target[0].getReadPointer (0));
    }
}
BENCHMARK (BM_CopyRowsBaseline)->Unit (benchmark::kMicrosecond);

void BM_BuilderFrameBothCurvesR12 (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    TdFftProcessor engine { 2048, 5, 2, 44100.0 };
    TdFftChartBuilder builder { engine };
    prepareBuilder (builder);
    const auto a = makeRows (1), b = makeRows (2);
    builder.drawSpectra (a);
    int i = 0;

    for (auto _ : state)
    {
        builder.drawSpectra ((i++ & 1) ? a : b);
        benchmark::DoNotOptimize (builder.paths[0].getBounds());
    }
}
BENCHMARK (BM_BuilderFrameBothCurvesR12)->Unit (benchmark::kMicrosecond);

void BM_FillImageBaseline (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::Image image (juce::Image::ARGB, 1298, 474, true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (1.25f));
        g.fillAll (juce::Colours::black);
    }
}
BENCHMARK (BM_FillImageBaseline)->Unit (benchmark::kMicrosecond);

void BM_PaintViewScale125 (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SolvanePluginInstance instance;
    auto& engine = instance.fftProcessor;
    SveFftAnalyserView view (engine, *instance.solvaneParamsManager);
    view.setBounds (0, 0, 1038, 379);
    view.updateVBlankAttachment (false);

    auto& builder = view.chartBuilder;
    builder.prepareToDraw (44100, fftSize, 2);
    builder.setCurveEnabled (0, true);
    builder.setCurveEnabled (1, true);
    const auto rows = makeRows (1);
    for (int i = 0; i < 30; ++i)
        builder.drawSpectra (rows);

    juce::Image image (juce::Image::ARGB, 1298, 474, true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (1.25f));
        view.paint (g);
    }
}
BENCHMARK (BM_PaintViewScale125)->Unit (benchmark::kMicrosecond);
} // namespace
