#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where the chart's cursor readout lies: the frequency bubble follows the pointer along the chart's
    bottom edge, the level bubble follows it along the left edge. Both stay inside the chart, above
    everything along its bottom (the frequency axis' labels), right of everything along its left
    edge (the level labels, the graph-scale button) and clear of each other; near a corner, where
    both would meet, the level bubble moves up out of the frequency bubble's way.

    A plain value: any thread. */
struct CursorReadoutPlacement
{
    struct Boxes
    {
        juce::Rectangle<float> frequency, level;
    };

    /** The two bubbles for a cursor at this point (all in the same coordinates as the chart). */
    Boxes place (juce::Point<float> cursor) const noexcept;

    /** What is left of the chart once the labels along its left and bottom edges are kept clear of. */
    juce::Rectangle<float> freeArea() const noexcept;

    juce::Rectangle<float> chart;
    juce::Rectangle<float> leftLabels;    // everything along the left edge (empty: nothing)
    juce::Rectangle<float> bottomLabels;  // everything along the bottom edge (empty: nothing)
    juce::Point<float> frequencySize, levelSize;
    float gap = 2.0f;                     // between a bubble and what it keeps clear of
};
