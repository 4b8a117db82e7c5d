/*
 * Per-channel filtering with a high-pass and a low-pass side, each built from two state-variable
 * stages, plus a fading copy between left and right. Writers store requests with setCutoff,
 * setMode and setMuted, then raise the channel flag with commitChannel. processChannel takes
 * committed requests and ramps gain, cutoff and stage weights. While any of them moves, a side
 * runs a per-sample transition that mixes dry, one-stage and two-stage outputs, then switches back
 * to a plain steady function. prepare resets every ramp to the current requests.
 */
#include "SVE_DspEq.h"

#include <cmath>

template <typename SampleType>
SVE_DspEq<SampleType>::SVE_DspEq()
{
    // No copy between the channels until an audition asks for one, prepared or not: a ramp
    // starts at 1 and would copy the left channel over the right.
    copyToRight.reset (0.0);
    copyToLeft.reset (0.0);
}

//==============================================================================
template <typename SampleType>
void SVE_DspEq<SampleType>::prepare (double newSampleRate, int blockSize, int channelCount, int routingMode)
{
    // Channels beyond this count are skipped by processChannel, even though setters accept up to
    // maxChannels.
    numChannels = juce::jlimit (0, maxChannels, channelCount);

    // A host may prepare with a rate of 0: the cutoff limit would be 0 and every coefficient NaN.
    sampleRate = newSampleRate > 0.0 && std::isfinite (newSampleRate) ? newSampleRate : fallbackSampleRate;
    // The cutoff ceiling follows the rate, and clampCutoff applies it to every cutoff the stages
    // receive.
    highestCutoff = highestCutoffRatio * sampleRate;

    const auto rampLength = static_cast<int> (rampSeconds * sampleRate);

    copyToRight.setLength (rampLength);
    // Routing mode 3 copies left over right and 4 copies right over left; reset puts each copy at
    // its final weight, so preparing never fades.
    copyToRight.reset (routingMode == 3 ? 1.0 : 0.0);
    copyToLeft.setLength (rampLength);
    copyToLeft.reset (routingMode == 4 ? 1.0 : 0.0);
    // processRouting starts ramps only when the mode differs from this one.
    routingFollowed = routingMode;

    for (int c = 0; c < numChannels; ++c)
    {
        auto& state = channels[(size_t) c];

        // The current request, taken or still pending: taking it later sets the same target, no glide.
        state.gain.setLength (rampLength);
        state.gain.reset (state.muted.load() ? mutedGain : 1.0);
        // At least one sample: applyGain advances by the block's capacity, and a capacity of 0
        // would never end its loop.
        state.gainBlock.setSize (1, juce::jmax (1, blockSize));

        prepareSide (state.highPass, juce::dsp::StateVariableTPTFilterType::highpass, blockSize);
        prepareSide (state.lowPass, juce::dsp::StateVariableTPTFilterType::lowpass, blockSize);

        // Both sides leave prepare in the steady function of their taken mode, ending any
        // transition that was running.
        updateFilterHpfFunc (c);
        updateFilterLpfFunc (c);
    }
}

template <typename SampleType>
void SVE_DspEq<SampleType>::prepareSide (FilterSide& side, juce::dsp::StateVariableTPTFilterType type, int blockSize)
{
    // Everything starts where the side's current request puts it: a ramp left over
    // from an earlier rate or a glide from the construction values would sweep the
    // filters through cutoffs nobody asked for.
    const auto rampLength = static_cast<int> (rampSeconds * sampleRate);
    const auto cutoff = clampCutoff (side.targetCutoff.load());
    side.takenMode = static_cast<Mode> (side.mode.load());

    side.cutoff.setLength (rampLength);
    side.cutoff.reset (cutoff);
    side.weight12.setLength (rampLength);
    side.weight12.reset (side.takenMode == oneStage ? 1.0 : 0.0);
    side.weight24.setLength (rampLength);
    side.weight24.reset (side.takenMode == twoStages ? 1.0 : 0.0);

    // Each stage filters a single channel, because every ChannelState holds its own stages.
    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) juce::jmax (1, blockSize), 1 };

    for (auto* stage : { &side.stage1, &side.stage2 })
    {
        stage->setType (type);
        stage->prepare (spec);
        stage->setResonance (stageResonance);
        stage->setCutoffFrequency (cutoff);
    }
}

//==============================================================================
template <typename SampleType>
void SVE_DspEq<SampleType>::processChannel (juce::AudioBuffer<SampleType>& buffer, int channel) noexcept
{
    // Channels outside the prepared count or the buffer are left as they are.
    if (! juce::isPositiveAndBelow (channel, numChannels) || channel >= buffer.getNumChannels())
        return;

    auto& state = channels[(size_t) channel];
    // Changes are taken before the empty-block check, so a committed request is consumed even by a
    // zero-length block.
    takeChanges (state);

    const auto numSamples = buffer.getNumSamples();

    if (numSamples <= 0)
        return;

    auto* samples = buffer.getWritePointer (channel);
    // The gain comes first, then the high-pass side, then the low-pass side.
    applyGain (state, samples, numSamples);
    runSide (state.highPass, samples, numSamples);
    runSide (state.lowPass, samples, numSamples);
}

template <typename SampleType>
void SVE_DspEq<SampleType>::processRouting (juce::AudioBuffer<SampleType>& buffer, int routingMode) noexcept
{
    // A mono buffer leaves routingFollowed unchanged, so a mode change is still picked up by the
    // first stereo block.
    if (buffer.getNumChannels() < 2)
        return;

    if (routingMode != routingFollowed)
    {
        routingFollowed = routingMode;
        // Switching from mode 3 to 4, for example, fades the copy to the right out while the copy
        // to the left fades in, both over the same ramp length.
        copyToRight.setTarget (routingMode == 3 ? 1.0 : 0.0);
        copyToLeft.setTarget (routingMode == 4 ? 1.0 : 0.0);
    }

    const auto numSamples = buffer.getNumSamples();
    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);

    if (! copyToRight.isRamping() && ! copyToLeft.isRamping())
    {
        // Steady: a plain copy, or nothing at all once a copy has faded out.
        if (copyToRight.getCurrent() >= 1.0)
            juce::FloatVectorOperations::copy (right, left, numSamples);
        else if (copyToLeft.getCurrent() >= 1.0)
            juce::FloatVectorOperations::copy (left, right, numSamples);

        return;
    }

    // A copy that has faded out stands at the ramp's floor: count it as none, so the channel
    // it was copied over comes through untouched while the other copy fades.
    const auto weight = [] (SVE_MultiplicativeRamp& ramp)
    {
        const auto w = ramp.getNext();
        return w <= SVE_MultiplicativeRamp::floorValue ? 0.0 : w;
    };

    for (int i = 0; i < numSamples; ++i)
    {
        const auto toRight = weight (copyToRight);
        const auto toLeft = weight (copyToLeft);
        const auto l = static_cast<double> (left[i]);
        const auto r = static_cast<double> (right[i]);

        // With toLeft at 0.5, l = 1 and r = 0, left becomes 0.5. Both sides are read from the
        // unmodified l and r.
        left[i] = static_cast<SampleType> (l * (1.0 - toLeft) + r * toLeft);
        right[i] = static_cast<SampleType> (r * (1.0 - toRight) + l * toRight);
    }
}

template <typename SampleType>
void SVE_DspEq<SampleType>::takeChanges (ChannelState& state) noexcept
{
    // Sub-flags are looked at only with the channel flag, which every writer raises
    // last, so a decision is never taken half way.
    if (! state.channelChanged.exchange (false))
        return;

    // Cutoff and mode are taken before the gain flag is looked at; either change puts its side
    // into the transition function.
    takeCutoff (state.highPass);
    takeCutoff (state.lowPass);
    takeMode (state.highPass);
    takeMode (state.lowPass);

    if (state.gainChanged.exchange (false))
        state.gain.setTarget (state.muted.load() ? mutedGain : 1.0);
}

template <typename SampleType>
void SVE_DspEq<SampleType>::takeCutoff (FilterSide& side) noexcept
{
    if (! side.cutoffChanged.exchange (false))
        return;

    // The target is clamped against the ceiling of the current rate when it is taken.
    side.cutoff.setTarget (clampCutoff (side.targetCutoff.load()));
    side.inTransition = true;
    side.function = SideFunction::transition;
}

template <typename SampleType>
void SVE_DspEq<SampleType>::takeMode (FilterSide& side) noexcept
{
    if (! side.modeChanged.exchange (false))
        return;

    // Off targets both weights to 0, one stage targets weight12 to 1, and two stages target
    // weight24 to 1.
    side.takenMode = static_cast<Mode> (side.mode.load());
    side.weight12.setTarget (side.takenMode == oneStage ? 1.0 : 0.0);
    side.weight24.setTarget (side.takenMode == twoStages ? 1.0 : 0.0);
    side.inTransition = true;
    side.function = SideFunction::transition;
}

template <typename SampleType>
void SVE_DspEq<SampleType>::applyGain (ChannelState& state, SampleType* samples, int numSamples) noexcept
{
    auto& gain = state.gain;

    if (! gain.isRamping())
    {
        // A steady gain of exactly 1 leaves the samples untouched, bit for bit.
        if (const auto steady = gain.getCurrent(); steady != 1.0)
            juce::FloatVectorOperations::multiply (samples, static_cast<SampleType> (steady), numSamples);

        return;
    }

    // The ramp is written in chunks as large as gainBlock: a capacity of 512 and 1200 samples
    // gives chunks of 512, 512 and 176.
    auto* values = state.gainBlock.getWritePointer (0);
    const auto capacity = state.gainBlock.getNumSamples();

    for (int start = 0; start < numSamples; start += capacity)
    {
        const auto count = juce::jmin (capacity, numSamples - start);

        for (int i = 0; i < count; ++i)
            values[i] = static_cast<SampleType> (gain.getNext());

        juce::FloatVectorOperations::multiply (samples + start, values, count);
    }
}

template <typename SampleType>
void SVE_DspEq<SampleType>::runSide (FilterSide& side, SampleType* samples, int numSamples) noexcept
{
    // The single channel is wrapped as a one-channel block so the stages' block process() can run
    // in place.
    SampleType* channelData[] { samples };
    juce::dsp::AudioBlock<SampleType> block (channelData, 1, (size_t) numSamples);
    const juce::dsp::ProcessContextReplacing<SampleType> context (block);

    switch (side.function)
    {
        case SideFunction::off:
            break;

        case SideFunction::oneStage:
            side.stage1.process (context);
            break;

        case SideFunction::twoStages:
            side.stage1.process (context);
            side.stage2.process (context);
            break;

        case SideFunction::transition:
            runTransition (side, samples, numSamples);

            // Once the ramps have settled inside this block, the next block runs the cheaper
            // steady function.
            if (! side.inTransition)
                installSteadyFunction (side);

            break;
    }
}

template <typename SampleType>
void SVE_DspEq<SampleType>::runTransition (FilterSide& side, SampleType* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        // This is checked before stepping, so the transition ends at the first sample that finds
        // every ramp settled; the rest of the block is still mixed at the final weights.
        const auto wasRamping = side.cutoff.isRamping() || side.weight12.isRamping() || side.weight24.isRamping();

        // Clamped on every sample: the stages must never see a cutoff above their
        // stable range, whatever rate the ramp was started at.
        const auto f = clampCutoff (side.cutoff.getNext());
        // a weights the one-stage output, b the two-stage output, and the dry signal gets 1 − (a +
        // b); halfway from one stage to two, a = b = 0.5 and no dry signal is left.
        const auto a = side.weight12.getNext();
        const auto b = side.weight24.getNext();

        if (! wasRamping)
            side.inTransition = false;

        // Recomputing the coefficients costs a tangent per stage; skip it while the
        // cutoff stands still (only the weights are fading).
        if (f != side.stage1.getCutoffFrequency())
        {
            side.stage1.setCutoffFrequency (f);
            side.stage2.setCutoffFrequency (f);
        }

        const auto x = static_cast<double> (samples[i]);
        // y1 is rounded to SampleType before feeding stage 2, as the steady path's block would
        // hold it.
        const auto y1 = static_cast<double> (static_cast<SampleType> (side.stage1.processSample (0, x)));
        const auto y2 = static_cast<double> (static_cast<SampleType> (side.stage2.processSample (0, y1)));

        samples[i] = static_cast<SampleType> (x * (1.0 - (a + b)) + a * y1 + b * y2);
    }

    // Done once per block after the per-sample loop instead of on every sample.
    side.stage1.snapToZero();
    side.stage2.snapToZero();
}

template <typename SampleType>
void SVE_DspEq<SampleType>::updateFilterHpfFunc (int channel) noexcept
{
    installSteadyFunction (channels[(size_t) channel].highPass);
}

template <typename SampleType>
void SVE_DspEq<SampleType>::updateFilterLpfFunc (int channel) noexcept
{
    installSteadyFunction (channels[(size_t) channel].lowPass);
}

template <typename SampleType>
void SVE_DspEq<SampleType>::installSteadyFunction (FilterSide& side) noexcept
{
    // The mode the audio thread has taken over, not a newer one still pending, so
    // the steady function always matches where the weights ended.
    side.inTransition = false;

    // takenMode off, or any value that is not a known mode, leaves the side unfiltered.
    switch (side.takenMode)
    {
        case oneStage:  side.function = SideFunction::oneStage; break;
        case twoStages: side.function = SideFunction::twoStages; break;
        case off:
        default:        side.function = SideFunction::off; break;
    }
}

//==============================================================================
template <typename SampleType>
void SVE_DspEq<SampleType>::setCutoff (Side side, int channel, double hz) noexcept
{
    if (! juce::isPositiveAndBelow (channel, maxChannels))
        return;

    auto& s = sideOf (side, channel);
    s.targetCutoff.store (hz);
    // The value is stored before its flag, and nothing is taken until commitChannel raises the
    // channel flag.
    s.cutoffChanged.store (true);
}

template <typename SampleType>
void SVE_DspEq<SampleType>::setMode (Side side, int channel, Mode mode) noexcept
{
    if (! juce::isPositiveAndBelow (channel, maxChannels))
        return;

    auto& s = sideOf (side, channel);
    s.mode.store (mode);
    s.modeChanged.store (true);
}

template <typename SampleType>
void SVE_DspEq<SampleType>::setMuted (int channel, bool shouldBeMuted) noexcept
{
    if (! juce::isPositiveAndBelow (channel, maxChannels))
        return;

    auto& state = channels[(size_t) channel];
    state.muted.store (shouldBeMuted);
    state.gainChanged.store (true);
}

template <typename SampleType>
void SVE_DspEq<SampleType>::commitChannel (int channel) noexcept
{
    // Call this after the setters of a change; flags raised before the previous commit was taken
    // are consumed with it.
    if (juce::isPositiveAndBelow (channel, maxChannels))
        channels[(size_t) channel].channelChanged.store (true);
}

template <typename SampleType>
double SVE_DspEq<SampleType>::getTargetCutoff (Side side, int channel) const noexcept
{
    // Out-of-range channels read as 0 Hz and as off, below.
    return juce::isPositiveAndBelow (channel, maxChannels) ? sideOf (side, channel).targetCutoff.load() : 0.0;
}

template <typename SampleType>
typename SVE_DspEq<SampleType>::Mode SVE_DspEq<SampleType>::getMode (Side side, int channel) const noexcept
{
    return juce::isPositiveAndBelow (channel, maxChannels) ? static_cast<Mode> (sideOf (side, channel).mode.load()) : off;
}

template <typename SampleType>
bool SVE_DspEq<SampleType>::isMuted (int channel) const noexcept
{
    return juce::isPositiveAndBelow (channel, maxChannels) && channels[(size_t) channel].muted.load();
}

template <typename SampleType>
double SVE_DspEq<SampleType>::clampCutoff (double hz) const noexcept
{
    // Cutoffs are bounded below by lowestCutoff and above by highestCutoff, which prepare derives
    // from the sample rate.
    if (hz < lowestCutoff)
        return lowestCutoff;

    return juce::jmin (hz, highestCutoff);
}

template <typename SampleType>
typename SVE_DspEq<SampleType>::FilterSide& SVE_DspEq<SampleType>::sideOf (Side side, int channel) noexcept
{
    auto& state = channels[(size_t) channel];
    return side == Side::highPass ? state.highPass : state.lowPass;
}

template <typename SampleType>
const typename SVE_DspEq<SampleType>::FilterSide& SVE_DspEq<SampleType>::sideOf (Side side, int channel) const noexcept
{
    const auto& state = channels[(size_t) channel];
    return side == Side::highPass ? state.highPass : state.lowPass;
}

// Only the float version is instantiated here.
template class SVE_DspEq<float>;
