// Cost of auditioning both channels at 24 dB/octave on each side, against a bare chain of the
// same state-variable stages at fixed cutoffs processing the same block; and the whole audio
// block with and without that audition.
#include <params/ParamData.h>
#include <processor/SVE_DspEq.h>
#include <processor/SolvanePluginInstance.h>

#include <benchmark/benchmark.h>

#include <array>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numChannels = 2;

using Eq = SVE_DspEq<float>;

// Seed 42 makes every benchmark in this file filter the same block, with samples in [-0.5, 0.5)
// from nextFloat() - 0.5.
juce::AudioBuffer<float> makeNoise()
{
    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::Random random (42);

    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (ch, i, random.nextFloat() - 0.5f);

    return buffer;
}

// Both sides of a channel get their cutoff and mode before that channel is committed.
// BM_AuditionDuringRamp calls this inside its timed loop, so there the setting and committing are
// timed too.
void auditionBand (Eq& eq, double low, double high)
{
    for (int ch = 0; ch < numChannels; ++ch)
    {
        eq.setCutoff (Eq::Side::highPass, ch, low);
        eq.setMode (Eq::Side::highPass, ch, Eq::twoStages);
        eq.setCutoff (Eq::Side::lowPass, ch, high);
        eq.setMode (Eq::Side::lowPass, ch, Eq::twoStages);
        eq.commitChannel (ch);
    }
}

// The chain mirrors auditionBand (eq, 194, 1477) stage by stage, with no gliding. Stages 0 and 1
// are high-passes at 194 Hz, stages 2 and 3 low-passes at 1477 Hz, all at Eq::stageResonance.
void BM_BareStateVariableChain (benchmark::State& state)
{
    using Filter = juce::dsp::StateVariableTPTFilter<double>;
    std::array<std::array<Filter, 4>, numChannels> stages;

    for (auto& channelStages : stages)
        for (size_t i = 0; i < channelStages.size(); ++i)
        {
            auto& f = channelStages[i];
            // Each filter is prepared for one channel because it is only ever handed a one-channel
            // block of its own channel.
            f.prepare ({ sampleRate, (juce::uint32) blockSize, 1 });
            f.setType (i < 2 ? juce::dsp::StateVariableTPTFilterType::highpass : juce::dsp::StateVariableTPTFilterType::lowpass);
            f.setResonance (Eq::stageResonance);
            f.setCutoffFrequency (i < 2 ? 194.0 : 1477.0);
        }

    const auto input = makeNoise();
    auto buffer = input;

    for (auto _ : state)
    {
        // Restoring the noise input each iteration makes every pass filter the same block rather
        // than the previous output. Every benchmark here times this copy alike, so it cancels in
        // the ratios.
        buffer.makeCopyOf (input, true);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            // A single pointer wraps one channel, so each channel's own four stages process only
            // that channel.
            float* channelData[] { buffer.getWritePointer (ch) };
            juce::dsp::AudioBlock<float> block (channelData, 1, (size_t) blockSize);

            for (auto& f : stages[(size_t) ch])
                f.process (juce::dsp::ProcessContextReplacing<float> (block));
        }

        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    // Items are frames of the block, 512 per iteration, not samples per channel, so the per-item
    // figures compare directly across this file's benchmarks.
    state.SetItemsProcessed (state.iterations() * blockSize);
}

void BM_AuditionSteady (benchmark::State& state)
{
    // Preparing and auditioning happen before the timed loop, so only processing is measured.
    Eq eq;
    eq.prepare (sampleRate, blockSize, numChannels);
    auditionBand (eq, 194.0, 1477.0);

    const auto input = makeNoise();
    auto buffer = input;

    // Let the crossfades finish so that only the steady stages run.
    for (int i = 0; i < 8; ++i)
        for (int ch = 0; ch < numChannels; ++ch)
            eq.processChannel (buffer, ch);

    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);

        for (int ch = 0; ch < numChannels; ++ch)
            eq.processChannel (buffer, ch);

        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}

void BM_AuditionDuringRamp (benchmark::State& state)
{
    Eq eq;
    eq.prepare (sampleRate, blockSize, numChannels);

    const auto input = makeNoise();
    auto buffer = input;
    bool wide = false;

    // Every block retargets both sides of both channels, so every sample of every block
    // glides its cutoffs and recomputes the stages (the costliest case).
    for (auto _ : state)
    {
        // Toggling makes each block's targets differ from the previous block's, so there is always
        // a new ramp to run.
        wide = ! wide;
        auditionBand (eq, wide ? 100.0 : 194.0, wide ? 3000.0 : 1477.0);
        buffer.makeCopyOf (input, true);

        for (int ch = 0; ch < numChannels; ++ch)
            eq.processChannel (buffer, ch);

        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}

void runProcessBlock (benchmark::State& state, bool auditioning)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    SolvanePluginInstance processor;
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    // The analyser feed runs in both variants, so the auditioning one differs from the idle one
    // only by the audition parameters.
    processor.fftProcessor.setThreadEnabled (true);
    processor.fftProcessor.rebuildIfPaused();

    if (auditioning)
    {
        // Stereo, EQ2 at 537 Hz and Q 1.6 on both channels: 24 dB/octave at about 194 and 1477 Hz.
        auto& params = *processor.solvaneParamsManager;
        params.setParamValue (nullptr, ParamData::eqModeParamId, 0.0f);
        params.setNonAutomatableParamValue (nullptr, ParamData::auditingOption, true);
        params.setNonAutomatableParamValue (nullptr, ParamData::filterAuditionLeft, ParamData::eq2Audition);
        params.setNonAutomatableParamValue (nullptr, ParamData::filterAuditionRight, ParamData::eq2Audition);
    }

    const auto input = makeNoise();
    auto buffer = input;
    juce::MidiBuffer midi;

    // Eight untimed blocks come first, as in BM_AuditionSteady, so the first blocks after the
    // parameter changes stay out of the timing.
    for (int i = 0; i < 8; ++i)
        processor.processBlock (buffer, midi);

    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        processor.processBlock (buffer, midi);

        // Draining everything ready after each block, as the analyser thread would, keeps the feed
        // from finding the FIFO full. A null FIFO leaves nothing to drain.
        if (auto* fifo = processor.fftProcessor.getFifo())
            fifo->finishedRead (fifo->getNumReady());

        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}

// The ratio of these two gives the audition's cost within the whole block.
void BM_ProcessBlockIdle (benchmark::State& state) { runProcessBlock (state, false); }
void BM_ProcessBlockAuditioning (benchmark::State& state) { runProcessBlock (state, true); }
} // namespace

BENCHMARK (BM_BareStateVariableChain);
BENCHMARK (BM_AuditionSteady);
BENCHMARK (BM_AuditionDuringRamp);
BENCHMARK (BM_ProcessBlockIdle);
BENCHMARK (BM_ProcessBlockAuditioning);
