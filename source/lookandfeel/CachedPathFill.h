#pragma once

#include "SoftwareRendererFill.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <optional>

/** Fills a path as Graphics::fillPath does, but keeps the scan-converted shape (its edge table)
    and reuses it while the path and the area stay the same and the context's transform too, or
    moves only by whole device pixels (a window paints each repaint at the region's own origin).

    Turning a path into an edge table is most of what a fill of a large or detailed shape costs; the
    shapes behind the analyser (response curves, grid labels) change seldom while the analyser
    repaints them many times a second. The table is built exactly as fillPath builds it and filled
    through the same software-renderer step, so the pixels are the same: byte for byte when the
    clip holds the whole area, and at most one level apart in the clip's last column otherwise
    (fillPath clamps crossings beyond the clip there, the table built for the whole area doesn't).
    Under a clip of rectangles, as a repaint gives, every pixel inside is the one a paint of the
    whole area gives, byte for byte. A table moved by whole pixels shows what it showed, moved;
    fillPath there may round a rare crossing the other way, a level apart.
    Contexts other than JUCE's software renderer get a plain fillPath.

    Thread: the message thread (paint calls).
*/
class CachedPathFill
{
public:
    CachedPathFill();
    ~CachedPathFill();

    /** Fills path with g's current fill. area is the painted component's local bounds: the table
        covers the path inside it, in device pixels. */
    void fill (juce::Graphics& g, const juce::Path& path, juce::Rectangle<int> area);

    /** Strokes path as Graphics::strokePath does (no transform of its own), keeping the stroke's
        table while the path, the stroke and the transform stay the same. */
    void stroke (juce::Graphics& g, const juce::Path& path, const juce::PathStrokeType& strokeType, juce::Rectangle<int> area);

    /** True while the kept table is that of path (stroked with strokeType, or filled when it is
        nullptr) under transform, or under one that transform moves by whole device pixels. */
    bool isKeptFor (const juce::Path& path, const juce::PathStrokeType* strokeType, const juce::AffineTransform& transform) const;

    /** How many tables were built since construction (for tests). */
    int getNumBuilds() const noexcept { return numBuilds; }

private:
    std::optional<juce::Point<int>> moveTo (const juce::AffineTransform& transform) const;
    void build (const juce::Path& shape, const juce::AffineTransform& transform, juce::Rectangle<int> deviceArea);
    void paintShape (SoftwareRendererFill::State& state, const juce::Path& shape, juce::Rectangle<int> area);

    juce::Path cachedPath;          // the path filled, or the path stroked
    juce::Path stroked;             // its outline, while stroking
    std::unique_ptr<juce::PathStrokeType> cachedStroke;
    juce::AffineTransform cachedTransform;    // the transform the table was built under
    juce::Rectangle<int> cachedDeviceArea;
    PathEdgeTable table;
    bool hasTable = false;
    float strokedPhysicalScale = 0.0f;
    std::unique_ptr<juce::EdgeTable> clipTable; // JUCE's own, made when a clip or fill needs the renderer's clipping
    juce::AffineTransform clipTableTransform;
    int numBuilds = 0;

    JUCE_DECLARE_NON_COPYABLE (CachedPathFill)
};
