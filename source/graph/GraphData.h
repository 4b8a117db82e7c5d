#pragma once

#include <cstdint>

/** The column grid a response is evaluated on: one point per pixel column of the chart.

    The owner holds both buffers; this record only points at them. The curve holds linear
    magnitudes while a response is multiplied together, and decibels once convertCurveToDecibels
    has run. Message thread, like its owner.
*/
struct GraphData
{
    int32_t lo = 0;            // chart frequency range in whole hertz
    int32_t hi = 0;
    int32_t n = 0;             // number of points
    float* curve = nullptr;    // n values, multiplied in place
    float* omega = nullptr;    // n angular frequencies, rad/s
};

/** Fills the angular frequencies of n columns spaced logarithmically from lo up to one step
    below hi (the step is the range divided by n, not n - 1, so that column i is drawn at x = i).
    Does nothing when n is not positive or a buffer is missing.
*/
void fillAngularFrequencies (GraphData& grid);

/** A magnitude in decibels; 0, negative, infinite and not-a-number magnitudes give -10000 dB,
    which draws far below any chart.
*/
float magnitudeToDecibels (float magnitude);

/** Turns every linear value of the curve into decibels with magnitudeToDecibels. */
void convertCurveToDecibels (float* curve, int n);
