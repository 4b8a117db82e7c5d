#include "graph/GraphData.h"

#include <cmath>

// Samples the chart's frequency range at one angular frequency per pixel column, in single
// precision. Turns linear magnitudes into decibels, with zero and non-finite results going to a
// -10000 dB floor.
void fillAngularFrequencies (GraphData& grid)
{
    if (grid.n <= 0 || grid.omega == nullptr)
        return;

    // Single precision throughout, so that every curve of the chart samples the same columns.
    constexpr float twoPi = 2.0f * 3.1415927f;
    const auto logLo = std::log10 ((float) grid.lo);
    // For example, with lo 10, hi 5000 and n 100, the step is log10(500) / 100 ≈ 0.027: column 0
    // is at 10 Hz and column 99 is one step short of 5000 Hz.
    const auto step = (std::log10 ((float) grid.hi) - logLo) / (float) grid.n;

    for (int i = 0; i < grid.n; ++i)
        grid.omega[i] = twoPi * std::pow (10.0f, logLo + (float) i * step);
}

float magnitudeToDecibels (float magnitude)
{
    constexpr float floorDecibels = -10000.0f;

    // Zero is tested first because log10(0) is minus infinity.
    if (magnitude == 0.0f)
        return floorDecibels;

    const auto decibels = 20.0f * std::log10 (magnitude);
    return std::isfinite (decibels) ? decibels : floorDecibels;
}

void convertCurveToDecibels (float* curve, int n)
{
    for (int i = 0; i < n; ++i)
        curve[i] = magnitudeToDecibels (curve[i]);
}
