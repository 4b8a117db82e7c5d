#include "analyser/CursorReadoutPlacement.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<float>;

/** The editor's chart area: the chart, the labels and the graph-scale button along its left edge (with the
    analyser's level labels or without), the frequency labels below it, the readout's font 14.0875 high. */
CursorReadoutPlacement editorLayout (bool analyserLabels)
{
    CursorReadoutPlacement p;
    p.chart = { 120.0f, 15.0f, 1038.0f, 379.0f };
    p.leftLabels = analyserLabels ? Rect { 78.0f, 12.0f, 82.0f, 396.0f } : Rect { 78.0f, 12.0f, 49.0f, 396.0f };
    p.bottomLabels = { 95.0f, 396.0f, 990.0f, 12.0f };
    p.frequencySize = { 35.2f, 22.5f };
    p.levelSize = { 35.2f, 16.9f };
    return p;
}

CursorReadoutPlacement scaled (CursorReadoutPlacement p, float s)
{
    const auto t = juce::AffineTransform::scale (s);
    p.chart = p.chart.transformedBy (t);
    p.leftLabels = p.leftLabels.transformedBy (t);
    p.bottomLabels = p.bottomLabels.transformedBy (t);
    p.frequencySize *= s;
    p.levelSize *= s;
    p.gap *= s;
    return p;
}

std::string show (Rect r) { return r.toString().toStdString(); }

void expectNear (Rect a, Rect b, float tolerance)
{
    EXPECT_NEAR (a.getX(), b.getX(), tolerance) << show (a) << " vs " << show (b);
    EXPECT_NEAR (a.getY(), b.getY(), tolerance) << show (a) << " vs " << show (b);
    EXPECT_NEAR (a.getWidth(), b.getWidth(), tolerance) << show (a) << " vs " << show (b);
    EXPECT_NEAR (a.getHeight(), b.getHeight(), tolerance) << show (a) << " vs " << show (b);
}
} // namespace

// Over the whole chart, at its edges and corners and past them, at the editor's scales: both bubbles lie in the
// chart, clear of the labels along the left and bottom edges and of each other, and follow the pointer where there
// is room.
TEST (CursorReadoutPlacement, BubblesStayInTheChartClearOfTheLabelsAndOfEachOther)
{
    struct Layout { const char* name; CursorReadoutPlacement placement; };
    const Layout layouts[] { { "analyser on", editorLayout (true) },
                             { "analyser off", editorLayout (false) },
                             { "at 50 %", scaled (editorLayout (true), 0.5f) },
                             { "at 200 %", scaled (editorLayout (true), 2.0f) },
                             { "nothing along the edges", [] { auto p = editorLayout (true); p.leftLabels = p.bottomLabels = {}; return p; }() } };

    for (const auto& layout : layouts)
    {
        const auto& p = layout.placement;
        const auto free = p.freeArea();

        for (auto fx : { -0.05f, 0.0f, 0.01f, 0.03f, 0.25f, 0.5f, 0.97f, 0.999f, 1.0f, 1.05f })
        {
            for (auto fy : { -0.05f, 0.0f, 0.01f, 0.5f, 0.9f, 0.97f, 0.999f, 1.0f, 1.05f })
            {
                const juce::Point<float> cursor { p.chart.getX() + fx * p.chart.getWidth(), p.chart.getY() + fy * p.chart.getHeight() };
                SCOPED_TRACE (std::string (layout.name) + ", cursor " + cursor.toString().toStdString());
                const auto b = p.place (cursor);

                EXPECT_TRUE (p.chart.contains (b.frequency)) << show (b.frequency);
                EXPECT_TRUE (p.chart.contains (b.level)) << show (b.level);
                EXPECT_FALSE (b.frequency.intersects (p.leftLabels)) << show (b.frequency);
                EXPECT_FALSE (b.frequency.intersects (p.bottomLabels)) << show (b.frequency);
                EXPECT_FALSE (b.level.intersects (p.leftLabels)) << show (b.level);
                EXPECT_FALSE (b.level.intersects (p.bottomLabels)) << show (b.level);
                EXPECT_FALSE (b.level.intersects (b.frequency)) << show (b.level) << " over " << show (b.frequency);
                EXPECT_EQ (b.frequency.getWidth(), p.frequencySize.x);
                EXPECT_EQ (b.level.getHeight(), p.levelSize.y);

                // Centred on the pointer's column and row wherever that fits.
                if (cursor.x - p.frequencySize.x / 2.0f >= free.getX() && cursor.x + p.frequencySize.x / 2.0f <= free.getRight())
                    EXPECT_FLOAT_EQ (b.frequency.getCentreX(), cursor.x);

                if (cursor.y - p.levelSize.y / 2.0f >= free.getY()
                    && cursor.y + p.levelSize.y / 2.0f <= b.frequency.getY() - p.gap)
                    EXPECT_NEAR (b.level.getCentreY(), cursor.y, 1.0e-3f);
            }
        }
    }
}

// Where the bubbles land in the editor's chart: along the bottom just above the frequency labels, along the left
// just right of the level labels; at the right edge the frequency bubble ends with the chart, and in the bottom
// left corner the level bubble sits on top of the frequency bubble.
TEST (CursorReadoutPlacement, EditorPositions)
{
    struct Case { const char* what; bool analyser; juce::Point<float> cursor; Rect frequency, level; };
    const Case cases[] {
        { "middle", true, { 639.0f, 204.5f }, { 621.4f, 371.5f, 35.2f, 22.5f }, { 162.0f, 196.05f, 35.2f, 16.9f } },
        { "middle, analyser off", false, { 639.0f, 204.5f }, { 621.4f, 371.5f, 35.2f, 22.5f }, { 129.0f, 196.05f, 35.2f, 16.9f } },
        { "top right", true, { 1157.0f, 15.0f }, { 1122.8f, 371.5f, 35.2f, 22.5f }, { 162.0f, 15.0f, 35.2f, 16.9f } },
        { "bottom left", true, { 144.0f, 390.0f }, { 162.0f, 371.5f, 35.2f, 22.5f }, { 162.0f, 352.6f, 35.2f, 16.9f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto b = editorLayout (c.analyser).place (c.cursor);
        expectNear (b.frequency, c.frequency, 1.0e-3f);
        expectNear (b.level, c.level, 1.0e-3f);
    }
}

// The editor draws the chart at any scale: the bubbles of a scaled layout are the scaled bubbles.
TEST (CursorReadoutPlacement, AScaledLayoutGivesScaledBubbles)
{
    const auto layout = editorLayout (true);

    for (auto s : { 0.5f, 0.75f, 1.5f, 2.0f })
    {
        for (const auto cursor : { juce::Point<float> { 144.0f, 390.0f }, juce::Point<float> { 639.0f, 204.5f },
                                   juce::Point<float> { 1157.0f, 15.0f } })
        {
            SCOPED_TRACE ("scale " + std::to_string (s) + ", cursor " + cursor.toString().toStdString());
            const auto one = layout.place (cursor);
            const auto b = scaled (layout, s).place (cursor * s);
            expectNear (b.frequency, one.frequency * s, 1.0e-3f * s);
            expectNear (b.level, one.level * s, 1.0e-3f * s);
        }
    }
}

// A chart smaller than the bubbles keeps their top left corners in it.
TEST (CursorReadoutPlacement, AChartTooSmallKeepsTheBubblesTopLeftInIt)
{
    CursorReadoutPlacement p;
    p.chart = { 10.0f, 10.0f, 20.0f, 12.0f };
    p.frequencySize = { 35.2f, 22.5f };
    p.levelSize = { 35.2f, 16.9f };
    const auto b = p.place ({ 25.0f, 20.0f });
    EXPECT_EQ (b.frequency.getPosition(), p.chart.getPosition());
    EXPECT_EQ (b.level.getPosition(), p.chart.getPosition());
}
