/*
 * Pins the band edges an audition uses: a parametric band set by frequency and Q, and a high boost
 * set by frequency and a bandwidth knob.
 */
#include <processor/SVE_AuditionBandEdges.h>

#include <gtest/gtest.h>

#include <cmath>

TEST (AuditionBandEdges, ParametricBandSpansTheChartsBandWidth)
{
    // The edges are symmetric in log frequency: 132 / 47.87 and 363.97 / 132 are both about 2.757,
    // 0.44 decades each way.
    const auto eq1 = SVE_AuditionBandEdges::ofParametricBand (132.0f, 1.6f);
    EXPECT_NEAR (eq1.low, 47.87f, 0.01f);
    EXPECT_NEAR (eq1.high, 363.97f, 0.01f);

    // The half width runs from 26.25 axis units (Q 0.1 or less) to 2.1875 (Q 10 or more);
    // one axis unit is 3.7447274 / 100 decades.
    for (const auto& [q, halfWidth] : { std::pair { 0.1f, 26.25f }, { 0.05f, 26.25f }, { 10.0f, 2.1875f }, { 40.0f, 2.1875f } })
    {
        SCOPED_TRACE (q);
        // Q 0.05 and 40 lie outside the range and give the same widths as 0.1 and 10, so Q is
        // clamped to it.
        const auto band = SVE_AuditionBandEdges::ofParametricBand (1000.0f, q);
        EXPECT_NEAR (std::log10 (band.high / 1000.0f), halfWidth * 0.037447274f, 1.0e-4f);
        EXPECT_NEAR (std::log10 (1000.0f / band.low), halfWidth * 0.037447274f, 1.0e-4f);
    }
}

TEST (AuditionBandEdges, HighBoostBandWidensWithItsBandwidthKnob)
{
    // Knob 0 gives 3000 − 1787.9 = 1212.1 Hz below and 5863.6 − 3000 = 2863.6 Hz above: linear
    // distances, not a ratio.
    const auto narrow = SVE_AuditionBandEdges::ofHighBoost (3000.0f, 0.0f);
    EXPECT_NEAR (narrow.low, 1787.9f, 0.5f);
    EXPECT_NEAR (narrow.high, 5863.6f, 0.5f);

    // Knob 10 widens the band by 75 %.
    const auto wide = SVE_AuditionBandEdges::ofHighBoost (3000.0f, 10.0f);
    EXPECT_NEAR (3000.0f - wide.low, (3000.0f - narrow.low) * 1.75f, 0.5f);
    EXPECT_NEAR (wide.high - 3000.0f, (narrow.high - 3000.0f) * 1.75f, 0.5f);
}
