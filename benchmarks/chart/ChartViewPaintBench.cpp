// One paint of the whole chart area (meters, grid, analyser, both channels' curve trees with every
// left section switched in and EQ2's value box shown, edge fade, zoom button, ruler overlay) into
// an image at editor scale 1.25, where the area's design units are the image's pixels (1251 x 432).
// Analyser off, and on with two falling spectra (FFT size 32768) in its curves: painted again as
// they are (a repaint with no new spectrum, e.g. for the cursor), and with the curves moved before
// every paint, as on a frame that brings a spectrum (the move itself is not timed). Baseline in
// the same run: filling the same image. Target: at most 15 times the baseline with the analyser on.

#include "../../tests/support/ManualFrameClock.h"
#include "../../tests/support/ShapedSections.h"

#include "chart/ChartPanelView.h"
#include "params/SolvaneParamsManager.h"
#include "processor/SolvanePluginInstance.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr int width = 1251, height = 432;
constexpr int fftSize = 32768;

void setEverySection (SolvaneParamsManager& m)
{
    solvanor::test::shapeEveryLeftSection (m);

    for (int id = ParamData::inLvlPeakL; id <= ParamData::outLvlPeakPhR; ++id)
        m.setNonAutomatableParamValue (nullptr, id, -6.0);

    m.setNonAutomatableParamValue (nullptr, ParamData::mouseOverEditor, true);
    m.setNonAutomatableParamValue (nullptr, ParamData::mouseOverChart, true);
    m.setNonAutomatableParamValue (nullptr, ParamData::mouseOverFilter, (int) ParamData::eq2L);
}

std::vector<juce::AudioBuffer<float>> fallingSpectra()
{
    std::vector<juce::AudioBuffer<float>> set (2, juce::AudioBuffer<float> (1, fftSize / 2));
    juce::Random random (1);

    for (auto& b : set)
        for (int i = 0; i < fftSize / 2; ++i)
            b.setSample (0, i, 60.0f + 30.0f * std::log10 (1.0f + (float) i) + random.nextFloat() * 40.0f);

    return set;
}

void BM_FillImageBaseline (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::Image image (juce::Image::ARGB, width, height, true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
    }
}
BENCHMARK (BM_FillImageBaseline)->Unit (benchmark::kMicrosecond);

void paintChartArea (benchmark::State& state, bool analyserOn, bool newSpectrumEachPaint = false)
{
    juce::ScopedJuceInitialiser_GUI juce;
    SolvanePluginInstance instance;
    auto& manager = *instance.solvaneParamsManager;
    setEverySection (manager);
    manager.setNonAutomatableParamValue (nullptr, ParamData::analyserOnOff, analyserOn);

    solvanor::test::ManualFrameClock clock;
    ChartPanelView view (instance, manager, clock);
    view.setBounds (0, 0, width, height);
    view.setVisible (true);

    auto& analyser = view.getAnalyserView();
    analyser.updateVBlankAttachment (false);
    if (analyserOn)
    {
        auto& builder = analyser.chartBuilder;
        builder.prepareToDraw (44100, fftSize, 2);
        builder.setCurveEnabled (0, true);
        builder.setCurveEnabled (1, true);
        const auto rows = fallingSpectra();
        for (int i = 0; i < 30; ++i)
            builder.drawSpectra (rows);
    }

    // Every fade at its end: the paints show the settled picture.
    clock.advance (300.0);

    juce::Image image (juce::Image::ARGB, width, height, true);

    const auto rows = fallingSpectra();
    auto quieter = rows;
    for (auto& b : quieter)
        juce::FloatVectorOperations::add (b.getWritePointer (0), -20.0f, b.getNumSamples());

    int n = 0;

    for (auto _ : state)
    {
        if (newSpectrumEachPaint)
        {
            state.PauseTiming();
            view.getAnalyserView().chartBuilder.drawSpectra (++n % 2 == 0 ? rows : quieter);
            state.ResumeTiming();
        }

        juce::Graphics g (image);
        view.paintEntireComponent (g, false);
    }
}

void BM_PaintChartAreaAnalyserOff (benchmark::State& state) { paintChartArea (state, false); }
BENCHMARK (BM_PaintChartAreaAnalyserOff)->Unit (benchmark::kMicrosecond);

void BM_PaintChartAreaAnalyserOn (benchmark::State& state) { paintChartArea (state, true); }
BENCHMARK (BM_PaintChartAreaAnalyserOn)->Unit (benchmark::kMicrosecond);

void BM_PaintChartAreaAnalyserOnNewSpectrum (benchmark::State& state) { paintChartArea (state, true, true); }
BENCHMARK (BM_PaintChartAreaAnalyserOnNewSpectrum)->Unit (benchmark::kMicrosecond);
} // namespace
