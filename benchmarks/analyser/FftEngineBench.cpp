// The magnitude spectrum of one window (what the analyser computes per channel) with JUCE's own
// FFT engine and with FFTW single precision, driven as JUCE's FFTW engine drives it (an estimated,
// unaligned in-place real plan, then one magnitude per bin), at every analyser size in one run.
// Compare the two time columns per size.

#include <juce_dsp/juce_dsp.h>

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <complex>
#include <vector>

namespace
{
std::vector<float> makeSignal (int size)
{
    std::vector<float> data (size_t (2 * size), 0.0f);
    juce::Random random (3);

    for (int i = 0; i < size; ++i)
        data[size_t (i)] = random.nextFloat() * 2.0f - 1.0f;

    return data;
}

void juceOwnEngine (benchmark::State& state)
{
    const auto order = int (state.range (0));
    juce::dsp::FFT fft (order);
    const auto source = makeSignal (fft.getSize());
    auto work = source;

    for (auto _ : state)
    {
        std::copy (source.begin(), source.begin() + fft.getSize(), work.begin());
        fft.performFrequencyOnlyForwardTransform (work.data(), true);
        benchmark::DoNotOptimize (work.data());
    }

    state.SetLabel ("N = " + std::to_string (fft.getSize()));
}

void fftwSinglePrecision (benchmark::State& state)
{
    const auto size = 1 << int (state.range (0));
    const auto source = makeSignal (size);
    auto work = source;
    auto* out = reinterpret_cast<fftwf_complex*> (work.data());
    auto plan = fftwf_plan_dft_r2c_1d (size, work.data(), out, FFTW_ESTIMATE | FFTW_UNALIGNED);

    for (auto _ : state)
    {
        std::copy (source.begin(), source.begin() + size, work.begin());
        fftwf_execute_dft_r2c (plan, work.data(), out);

        auto* bins = reinterpret_cast<std::complex<float>*> (work.data());
        for (int i = 0; i <= size / 2; ++i)
            work[size_t (i)] = std::abs (bins[i]);

        benchmark::DoNotOptimize (work.data());
    }

    fftwf_destroy_plan (plan);
    state.SetLabel ("N = " + std::to_string (size));
}
} // namespace

BENCHMARK (juceOwnEngine)->DenseRange (9, 15)->Unit (benchmark::kMicrosecond);
BENCHMARK (fftwSinglePrecision)->DenseRange (9, 15)->Unit (benchmark::kMicrosecond);
