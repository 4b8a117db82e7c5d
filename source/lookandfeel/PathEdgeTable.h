#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <vector>

/** The scan conversion of a path inside an area, holding what juce::EdgeTable (area, path,
    transform) holds and iterating it with the very same calls, built faster for curves.

    juce::EdgeTable sorts each row's crossings from scratch. A curve drawn from left to right lays
    them down in a few runs per row (the forward lines ascending, a stroke's way back descending),
    and a near-flat line lays down many: a spectrum's stroke gives rows of hundreds, and sorting
    them was most of what a fresh analyser frame cost. Here each row's runs are found and merged.
    Crossings at one x are summed into one, as JUCE does, so the order they came in leaves no trace
    and the table equals JUCE's item for item.

    Positions left of or above the image are placed in their pixels (JUCE's own table, always cut
    to the clip, never holds them).

    Thread: any one thread at a time (the message thread, in paint calls).
*/
class PathEdgeTable
{
public:
    PathEdgeTable() = default;

    /** Scan-converts path under transform inside area (device pixels), as juce::EdgeTable does;
        the storage of an earlier build is reused. */
    void build (juce::Rectangle<int> area, const juce::Path& path, const juce::AffineTransform& transform);

    juce::Rectangle<int> getMaximumBounds() const noexcept { return bounds; }

    /** Hands each row's pixels to callback exactly as juce::EdgeTable::iterate does. */
    template <class Callback>
    void iterate (Callback& callback) const noexcept { iterateWithin (callback, bounds); }

    /** Walks only the rows of window, and of each only the items from the last one left of it
        to the first right of it. Every pixel inside window gets the very call that iterate()
        gives it; pixels beside it may get calls too (a run reaching in, a pixel next to it), so
        callback must clip to window. */
    template <class Callback>
    void iterateWithin (Callback& callback, juce::Rectangle<int> window) const noexcept;

private:
    struct Item
    {
        int x, level;
    };

    // A crossing as it is found, before it is put on its row: the row and the winding change
    // (a step of up to a row's 256 either way) packed in one.
    struct Crossing
    {
        int x, rowAndLevel;
    };

    static constexpr int levelSpan = 1024, levelOffset = 512;

    void sortRow (Item* items, int num);
    int sanitiseRow (Item* items, int num, bool nonZeroWinding) const noexcept;

    static constexpr int scale = 256;

    // The pixel a position lies in. JUCE divides, which is the same for the positions its tables
    // hold (never left of 0) but puts a position just left of 0 in pixel 0; a table made for a
    // component placed partly left of the image has such positions.
    static constexpr int pixelOf (int x) noexcept { return x >> 8; }

    juce::Rectangle<int> bounds;
    std::vector<Crossing> crossings;
    std::vector<Item> items, scratch;
    std::vector<int> rowStart, rowSize;
    std::vector<std::pair<int, int>> runs, mergedRuns;
};

template <class Callback>
void PathEdgeTable::iterateWithin (Callback& callback, juce::Rectangle<int> window) const noexcept
{
    const auto firstRow = juce::jmax (0, window.getY() - bounds.getY());
    const auto endRow = juce::jmin (bounds.getHeight(), window.getBottom() - bounds.getY());
    const auto windowLeft = scale * window.getX();
    const auto windowRight = window.getRight();
    const auto cutLeft = window.getX() > bounds.getX();
    const auto cutRight = windowRight < bounds.getRight();

    for (int y = firstRow; y < endRow; ++y)
    {
        const auto* item = items.data() + rowStart[(size_t) y];
        const auto* rowEnd = item + rowSize[(size_t) y];

        // Each item holds the level up to the next, so a walk can start at any item: what it
        // leaves out only lies in that item's own pixel, here one left of the window.
        if (cutLeft && item != rowEnd)
        {
            const auto* inside = std::lower_bound (item, rowEnd, windowLeft, [] (const Item& i, int x) { return i.x < x; });

            if (inside != item)
                item = inside - 1;
        }

        auto numPoints = (int) (rowEnd - item);

        if (--numPoints <= 0)
            continue;

        int x = item->x;
        int levelAccumulator = 0;

        callback.setEdgeTableYPos (bounds.getY() + y);

        while (--numPoints >= 0)
        {
            // everything from here on is right of the window
            if (cutRight && pixelOf (x) >= windowRight)
            {
                levelAccumulator = 0;
                break;
            }

            const int level = item->level;
            ++item;
            const int endX = item->x;
            const int endOfRun = pixelOf (endX);

            if (endOfRun == pixelOf (x))
            {
                // a piece within one pixel: kept for that pixel's total
                levelAccumulator += (endX - x) * level;
            }
            else
            {
                // the first pixel, with what pieces before it left in it
                levelAccumulator += (0x100 - (x & 0xff)) * level;
                levelAccumulator /= scale;
                x = pixelOf (x);

                if (levelAccumulator > 0)
                {
                    if (levelAccumulator >= 255)
                        callback.handleEdgeTablePixelFull (x);
                    else
                        callback.handleEdgeTablePixel (x, levelAccumulator);
                }

                // the whole pixels up to the next crossing, in one run
                if (level > 0)
                {
                    const int numPix = endOfRun - ++x;

                    if (numPix > 0)
                        callback.handleEdgeTableLine (x, numPix, level);
                }

                // the piece of the last pixel, for the next round
                levelAccumulator = (endX & 0xff) * level;
            }

            x = endX;
        }

        levelAccumulator /= scale;

        if (levelAccumulator > 0)
        {
            x = pixelOf (x);

            if (levelAccumulator >= 255)
                callback.handleEdgeTablePixelFull (x);
            else
                callback.handleEdgeTablePixel (x, levelAccumulator);
        }
    }
}
