#include "PathEdgeTable.h"

#include <algorithm>
#include <cstdlib>

void PathEdgeTable::build (juce::Rectangle<int> area, const juce::Path& path, const juce::AffineTransform& transform)
{
    bounds = area;

    const auto height = juce::jmax (0, bounds.getHeight());
    const auto leftLimit = scale * bounds.getX();
    const auto topLimit = scale * bounds.getY();
    const auto rightLimit = scale * bounds.getRight();
    const auto heightLimit = scale * height;

    rowSize.assign ((size_t) height, 0);
    size_t numCrossings = 0;

    // The crossings of each flattened line with the rows, in JUCE's steps and arithmetic (the
    // types of every term included): a line is cut where it crosses a row's edge, and a flat
    // one further, about once a pixel.
    for (juce::PathFlatteningIterator iter (path, transform); iter.next();)
    {
        auto y1 = juce::roundToInt (iter.y1 * 256.0f);
        auto y2 = juce::roundToInt (iter.y2 * 256.0f);

        if (y1 == y2)
            continue;

        y1 -= topLimit;
        y2 -= topLimit;

        const auto startY = y1;
        int direction = -1;

        if (y1 > y2)
        {
            std::swap (y1, y2);
            direction = 1;
        }

        y1 = juce::jmax (y1, 0);
        y2 = juce::jmin (y2, heightLimit);

        if (y1 >= y2)
            continue;

        const double startX = 256.0f * iter.x1;
        const double multiplier = (iter.x2 - iter.x1) / (iter.y2 - iter.y1);
        const auto stepSize = juce::jlimit (1, 256, 256 / (1 + (int) std::abs (multiplier)));

        // Room for every step: one per stepSize, and one more for each row edge crossed.
        const auto maxSteps = (size_t) ((y2 - y1) / stepSize + (y2 >> 8) - (y1 >> 8) + 2);

        if (crossings.size() < numCrossings + maxSteps)
            crossings.resize (juce::jmax (2 * crossings.size(), numCrossings + maxSteps));

        auto* out = crossings.data() + numCrossings;

        do
        {
            const auto step = juce::jmin (stepSize, y2 - y1, 256 - (y1 & 255));
            auto x = juce::roundToInt (startX + multiplier * ((y1 + (step >> 1)) - startY));

            if (x < leftLimit)
                x = leftLimit;
            else if (x >= rightLimit)
                x = rightLimit - 1;

            const auto row = y1 / scale;
            out->x = x;
            out->rowAndLevel = row * levelSpan + direction * step + levelOffset;
            ++out;
            ++rowSize[(size_t) row];
            y1 += step;
        }
        while (y1 < y2);

        numCrossings = (size_t) (out - crossings.data());
    }

    // Onto their rows, keeping the order they came in (it holds the runs).
    rowStart.resize ((size_t) height + 1);
    rowStart[0] = 0;

    for (size_t y = 0; y < (size_t) height; ++y)
    {
        rowStart[y + 1] = rowStart[y] + rowSize[y];
        rowSize[y] = 0;
    }

    items.resize (numCrossings);

    for (size_t i = 0; i < numCrossings; ++i)
    {
        const auto& c = crossings[i];
        const auto row = (size_t) (c.rowAndLevel / levelSpan);
        items[(size_t) (rowStart[row] + rowSize[row]++)] = { c.x, c.rowAndLevel % levelSpan - levelOffset };
    }

    const auto nonZero = path.isUsingNonZeroWinding();

    for (size_t y = 0; y < (size_t) height; ++y)
    {
        auto* row = items.data() + rowStart[y];
        sortRow (row, rowSize[y]);
        rowSize[y] = sanitiseRow (row, rowSize[y], nonZero);
    }
}

// Sorts a row by x through its runs: each ascending run is kept, each descending one reversed,
// and neighbours merged until one is left. Items of one x may end up in any order: they are summed.
void PathEdgeTable::sortRow (Item* row, int num)
{
    if (num < 2)
        return;

    runs.clear();

    for (int start = 0; start < num;)
    {
        auto end = start + 1;

        if (end < num && row[end].x < row[start].x)
        {
            while (end < num && row[end].x < row[end - 1].x)
                ++end;

            std::reverse (row + start, row + end);
        }
        else
        {
            while (end < num && row[end].x >= row[end - 1].x)
                ++end;
        }

        runs.emplace_back (start, end);
        start = end;
    }

    if (runs.size() < 2)
        return;

    if (scratch.size() < (size_t) num)
        scratch.resize ((size_t) num);

    const auto byX = [] (const Item& a, const Item& b) { return a.x < b.x; };
    auto* from = row;
    auto* to = scratch.data();

    while (runs.size() > 1)
    {
        mergedRuns.clear();

        for (size_t i = 0; i < runs.size(); i += 2)
        {
            const auto [start, mid] = runs[i];

            if (i + 1 == runs.size())
            {
                std::copy (from + start, from + mid, to + start);
                mergedRuns.emplace_back (start, mid);
                continue;
            }

            const auto end = runs[i + 1].second;
            std::merge (from + start, from + mid, from + mid, from + end, to + start, byX);
            mergedRuns.emplace_back (start, end);
        }

        std::swap (runs, mergedRuns);
        std::swap (from, to);
    }

    if (from != row)
        std::copy (from, from + num, row);
}

// Turns a sorted row of winding changes into levels, as juce::EdgeTable does: one item per x,
// holding the coverage from there to the next.
int PathEdgeTable::sanitiseRow (Item* row, int num, bool nonZeroWinding) const noexcept
{
    if (num <= 0)
        return num;

    const auto* src = row;
    const auto* end = row + num;
    auto* out = row;
    int level = 0;

    while (src < end)
    {
        level += src->level;
        const auto x = src->x;

        while (++src < end && src->x == x)
            level += src->level;

        auto corrected = std::abs (level);

        if (corrected / scale)
        {
            if (nonZeroWinding)
            {
                corrected = 255;
            }
            else
            {
                corrected &= 511;

                if (corrected / scale)
                    corrected = 511 - corrected;
            }
        }

        *out++ = { x, corrected };
    }

    // the last level is 0 whatever the windings added up to
    (out - 1)->level = 0;
    return (int) (out - row);
}
