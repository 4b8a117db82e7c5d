#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The scan conversion of a path inside an area, holding what juce::EdgeTable (area, path,
    transform) holds and iterating it with the very same calls, built faster for curves.

    juce::EdgeTable sorts each row's crossings from scratch. A curve drawn from left to right lays
    them down in a few runs per row (the forward lines ascending, a stroke's way back descending),
    and a near-flat line lays down many: a spectrum's stroke gives rows of hundreds, and sorting
    them was most of what a fresh analyser frame cost. Here each row's runs are found and merged.
    Crossings at one x are summed into one, as JUCE does, so the order they came in leaves no trace
    and the table equals JUCE's item for item.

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
    void iterate (Callback& callback) const noexcept;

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

    juce::Rectangle<int> bounds;
    std::vector<Crossing> crossings;
    std::vector<Item> items, scratch;
    std::vector<int> rowStart, rowSize;
    std::vector<std::pair<int, int>> runs, mergedRuns;
};

template <class Callback>
void PathEdgeTable::iterate (Callback& callback) const noexcept
{
    for (int y = 0; y < bounds.getHeight(); ++y)
    {
        auto numPoints = rowSize[(size_t) y];

        if (--numPoints <= 0)
            continue;

        const auto* item = items.data() + rowStart[(size_t) y];
        int x = item->x;
        int levelAccumulator = 0;

        callback.setEdgeTableYPos (bounds.getY() + y);

        while (--numPoints >= 0)
        {
            const int level = item->level;
            ++item;
            const int endX = item->x;
            const int endOfRun = endX / scale;

            if (endOfRun == x / scale)
            {
                // a piece within one pixel: kept for that pixel's total
                levelAccumulator += (endX - x) * level;
            }
            else
            {
                // the first pixel, with what pieces before it left in it
                levelAccumulator += (0x100 - (x & 0xff)) * level;
                levelAccumulator /= scale;
                x /= scale;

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
            x /= scale;

            if (levelAccumulator >= 255)
                callback.handleEdgeTablePixelFull (x);
            else
                callback.handleEdgeTablePixel (x, levelAccumulator);
        }
    }
}
