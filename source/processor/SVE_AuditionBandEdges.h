#pragma once

/**
    The band an audition keeps for a parametric band or the passive high boost,
    computed the way the chart draws those bands (single precision throughout).

    Pure functions, any thread.
*/
struct SVE_AuditionBandEdges
{
    float low = 0.0f;
    float high = 0.0f;

    /** A parametric band of centre frequency (Hz) and Q (0.1 .. 10): the half width
        is measured on the chart's logarithmic axis, where 9 Hz is 0 and 50 kHz 100. */
    static SVE_AuditionBandEdges ofParametricBand (float frequency, float q) noexcept;

    /** The passive high boost at frequency (Hz) with its bandwidth knob (0 .. 10). */
    static SVE_AuditionBandEdges ofHighBoost (float frequency, float bandwidth) noexcept;
};
