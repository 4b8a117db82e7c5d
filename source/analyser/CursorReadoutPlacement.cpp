#include "CursorReadoutPlacement.h"

namespace
{
/** start clamped so that [start, start + length] lies in [low, high]; the low end wins where it cannot. */
float clampInto (float start, float length, float low, float high) noexcept
{
    return juce::jmax (low, juce::jmin (start, high - length));
}
} // namespace

juce::Rectangle<float> CursorReadoutPlacement::freeArea() const noexcept
{
    auto left = chart.getX();
    auto bottom = chart.getBottom();

    if (! leftLabels.isEmpty())
        left = juce::jmax (left, leftLabels.getRight() + gap);

    if (! bottomLabels.isEmpty())
        bottom = juce::jmin (bottom, bottomLabels.getY() - gap);

    return juce::Rectangle<float>::leftTopRightBottom (left, chart.getY(), juce::jmax (left, chart.getRight()),
                                                       juce::jmax (chart.getY(), bottom));
}

CursorReadoutPlacement::Boxes CursorReadoutPlacement::place (juce::Point<float> cursor) const noexcept
{
    const auto free = freeArea();
    Boxes b;

    b.frequency = { clampInto (cursor.x - frequencySize.x / 2.0f, frequencySize.x, free.getX(), free.getRight()),
                    clampInto (free.getBottom() - frequencySize.y, frequencySize.y, free.getY(), free.getBottom()),
                    frequencySize.x, frequencySize.y };

    auto levelY = clampInto (cursor.y - levelSize.y / 2.0f, levelSize.y, free.getY(), free.getBottom());
    b.level = { free.getX(), levelY, levelSize.x, levelSize.y };

    // The frequency bubble keeps to the pointer's column; the level bubble gives way above it.
    if (b.level.intersects (b.frequency))
        b.level.setY (juce::jmax (free.getY(), b.frequency.getY() - gap - levelSize.y));

    return b;
}
