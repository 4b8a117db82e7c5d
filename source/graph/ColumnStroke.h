#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The outline of a curve with one point per pixel column, point i at (i, y[i]), stroked with
    mitred joints and butt ends, as juce::PathStrokeType draws it: where the offset edges of two
    segments cross inside them the joint is their crossing, otherwise the mitre point when it lies
    less than three thicknesses beyond the edge, else a bevel.

    Made for the chart's curves: it works out the normals and the joints of every column in
    branch-free loops the compiler vectorises, then writes each side in one walk. It allocates
    nothing beyond the destination path's and the scratch buffer's own storage, which stay
    allocated from one call to the next, where the general stroker flattens and re-allocates on
    every call. Pure function of its arguments; any thread.
*/
void strokeColumns (juce::Path& dest, const float* y, int numPoints, float thickness, std::vector<float>& scratch);
