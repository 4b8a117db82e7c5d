#pragma once

#include "CachedPathFill.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <vector>

/** Fills or strokes a curve drawn from left to right, as a spectrum is: one sub-path of lines
    whose x never falls up to its last column, closed far below the area it is painted in.

    A whole paint goes through a CachedPathFill. A repaint of a few narrow rectangles of a curve
    that changed since scan-converts, for each rectangle, only the curve's lines within reach of
    it, closed below or stroked as they are. The crossings of lines beyond the rectangle land in
    the table's margin columns, where they add up to what the rest of the curve adds up to there,
    so every pixel inside is the one a paint of the whole curve gives, byte for byte. Anything
    else (another renderer, a clip that isn't rectangles, a transform other than a scale and an
    offset, a wide repaint, another kind of path) paints the whole curve.

    Thread: the message thread (paint calls).
*/
class LeftToRightPathFill
{
public:
    LeftToRightPathFill();
    ~LeftToRightPathFill();

    /** Fills path with g's current fill. area is the painted component's local bounds. */
    void fill (juce::Graphics& g, const juce::Path& path, juce::Rectangle<int> area);

    /** Strokes path as Graphics::strokePath does. */
    void stroke (juce::Graphics& g, const juce::Path& path, const juce::PathStrokeType& strokeType, juce::Rectangle<int> area);

    /** How many tables were built for parts of a curve since construction (for tests). */
    int getNumPartBuilds() const noexcept { return numPartBuilds; }

private:
    struct Part
    {
        juce::Rectangle<int> area;
        PathEdgeTable table;
    };

    void paint (juce::Graphics& g, const juce::Path& path, const juce::PathStrokeType* strokeType, juce::Rectangle<int> area);
    bool paintParts (juce::Graphics& g, const juce::Path& path, const juce::PathStrokeType* strokeType, juce::Rectangle<int> area);
    bool readCurve (const juce::Path& path);
    const PathEdgeTable& partTable (juce::Rectangle<int> part, juce::Rectangle<int> deviceArea, float physicalScale);

    CachedPathFill whole;

    // The curve the kept parts belong to (in an area, under a transform), and its points.
    juce::Path partsPath;
    std::unique_ptr<juce::PathStrokeType> partsStroke;
    juce::AffineTransform partsTransform;
    juce::Rectangle<int> partsArea;
    std::vector<juce::Point<float>> points;
    size_t leftToRight = 0;
    juce::Path wholeStroked;
    std::vector<Part> parts;     // the first numParts belong to the curve
    size_t numParts = 0;
    juce::Path partLines, partStroked;
    int numPartBuilds = 0;

    JUCE_DECLARE_NON_COPYABLE (LeftToRightPathFill)
};
