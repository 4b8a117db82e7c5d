#pragma once

#include "SVE_MultiplicativeRamp.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

/**
    The audition filters of up to two channels: per channel a gain ramp, then a
    high-pass side and a low-pass side, each off, one state-variable stage
    (12 dB/octave) or two in series (24 dB/octave); then the routing copy between
    the two channels.

    Every change of a side's cutoff or mode is crossfaded over 20 ms while the cutoff
    glides geometrically, and every gain or routing change ramps geometrically over
    20 ms, so an audition never switches abruptly. With every side off and the gain at 1 a channel
    passes bit for bit.

    Threads: the message thread describes a channel with setCutoff / setMode /
    setMuted and then calls commitChannel, which publishes the whole decision at once
    (values first, flags after, the channel's flag last). The audio thread takes a
    committed decision at the start of processChannel by exchanging the flags. prepare
    runs on the thread that prepares playback while the audio thread is idle.
*/
template <typename SampleType>
class SVE_DspEq
{
public:
    enum class Side
    {
        highPass,
        lowPass
    };

    /** A side's slope: off, one stage (12 dB/octave) or two stages (24 dB/octave). */
    enum Mode : int
    {
        off = 0,
        oneStage = 1,
        twoStages = 2
    };

    static constexpr int maxChannels = 2;
    static constexpr double rampSeconds = 0.02;
    static constexpr double mutedGain = 0.0001;
    static constexpr double lowestCutoff = 5.0;
    static constexpr double highestCutoffRatio = 0.49;
    static constexpr double stageResonance = 0.7071067811865475;

    /** The rate taken when prepare is given none the filters can use (0, negative, not finite): the one the
        analyser takes then too. */
    static constexpr double fallbackSampleRate = 44100.0;

    SVE_DspEq();

    //==============================================================================
    /** Preparing thread. Sets the rate (fallbackSampleRate for one that is not positive), block
        size and channel count (at most two); every ramp stands at its target and the stages are
        cleared: each side where its request puts it, each gain where its mute puts it, and the
        routing copy where routingMode (as processRouting takes it) puts it. A host may prepare
        again in the middle of an audition: nothing it silenced may come back, not even while
        fading out again. */
    void prepare (double sampleRate, int blockSize, int channels, int routingMode = 0);

    /** Channels processed: -1 before the first prepare. */
    int getNumChannels() const noexcept { return numChannels; }

    /** Audio thread. Takes the channel's committed changes, applies its gain ramp,
        then its high-pass and its low-pass side, in place. */
    void processChannel (juce::AudioBuffer<SampleType>& buffer, int channel) noexcept;

    /** Audio thread, after processChannel: routing mode 3 copies channel 0 over channel 1,
        mode 4 channel 1 over channel 0, other modes copy nothing. A change of mode crossfades
        the copy in or out over 20 ms, so the channel that receives it never jumps. Needs two
        channels. */
    void processRouting (juce::AudioBuffer<SampleType>& buffer, int routingMode) noexcept;

    //==============================================================================
    /** Message thread: parts of one decision, taken by the audio thread only after
        commitChannel. */
    void setCutoff (Side side, int channel, double hz) noexcept;
    void setMode (Side side, int channel, Mode mode) noexcept;
    void setMuted (int channel, bool shouldBeMuted) noexcept;
    void commitChannel (int channel) noexcept;

    double getTargetCutoff (Side side, int channel) const noexcept;
    Mode getMode (Side side, int channel) const noexcept;
    bool isMuted (int channel) const noexcept;

    /** The cutoff actually used for a requested one: at least 5 Hz, at most 0.49 of
        the prepared rate. */
    double clampCutoff (double hz) const noexcept;

private:
    enum class SideFunction
    {
        off,
        oneStage,
        twoStages,
        transition
    };

    struct FilterSide
    {
        explicit FilterSide (double initialCutoff) : targetCutoff (initialCutoff) {}

        // Shared with the message thread.
        std::atomic<double> targetCutoff;
        std::atomic<int> mode { off };
        std::atomic<bool> cutoffChanged { false };
        std::atomic<bool> modeChanged { false };

        // Audio thread only once playback runs.
        SVE_MultiplicativeRamp cutoff;
        SVE_MultiplicativeRamp weight12;
        SVE_MultiplicativeRamp weight24;
        juce::dsp::StateVariableTPTFilter<double> stage1;
        juce::dsp::StateVariableTPTFilter<double> stage2;
        SideFunction function = SideFunction::off;
        Mode takenMode = off;
        bool inTransition = false;
    };

    struct ChannelState
    {
        // Shared with the message thread.
        std::atomic<bool> channelChanged { false };
        std::atomic<bool> muted { false };
        std::atomic<bool> gainChanged { false };

        // Audio thread only once playback runs.
        SVE_MultiplicativeRamp gain;
        juce::AudioBuffer<SampleType> gainBlock;
        FilterSide highPass { 10.0 };
        FilterSide lowPass { 22000.0 };
    };

    FilterSide& sideOf (Side side, int channel) noexcept;
    const FilterSide& sideOf (Side side, int channel) const noexcept;

    void prepareSide (FilterSide& side, juce::dsp::StateVariableTPTFilterType type, int blockSize);
    void takeChanges (ChannelState& state) noexcept;
    void takeCutoff (FilterSide& side) noexcept;
    void takeMode (FilterSide& side) noexcept;
    void applyGain (ChannelState& state, SampleType* samples, int numSamples) noexcept;
    void runSide (FilterSide& side, SampleType* samples, int numSamples) noexcept;
    void runTransition (FilterSide& side, SampleType* samples, int numSamples) noexcept;

    // Install the steady function of the side's mode and end its transition.
    void updateFilterHpfFunc (int channel) noexcept;
    void updateFilterLpfFunc (int channel) noexcept;
    static void installSteadyFunction (FilterSide& side) noexcept;

    int numChannels = -1;
    double sampleRate = 0.0;
    double highestCutoff = 0.0;
    std::array<ChannelState, maxChannels> channels;

    // Audio thread only once playback runs: the weight of channel 0 copied over channel 1 and
    // of channel 1 copied over channel 0, and the routing mode they follow.
    SVE_MultiplicativeRamp copyToRight;
    SVE_MultiplicativeRamp copyToLeft;
    int routingFollowed = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SVE_DspEq)
};
