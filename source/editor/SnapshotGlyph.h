#pragma once

#include <juce_graphics/juce_graphics.h>

/** The two-digit display of a snapshot button: two slanted sixteen-segment cells with a decimal point each, in
    glyph units (x to the right, y down). Pure; any thread. */
namespace SnapshotGlyph
{
/** Every segment of both cells (what shows faintly when unlit). */
juce::Path ghost();

/** The segments that show the number as two digits (a leading 0 below 10). */
juce::Path lit (int number);

/** The horizontal distance from the first cell to the second: the width of one cell. */
float cellWidth();
} // namespace SnapshotGlyph
