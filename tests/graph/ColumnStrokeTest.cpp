/*
 * Checks strokeColumns, which strokes a curve given as one y value per column, against JUCE's
 * general PathStrokeType stroke of the same polyline. Both paths are filled into single-channel
 * images and compared pixel by pixel. Fewer than 2% of covered pixels may differ by more than a
 * quarter of full coverage. A second test pins the empty results for too few points or zero
 * thickness.
 */
#include <graph/ColumnStroke.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
// The image starts cleared, so only the pixels covered by the path have a non-zero alpha.
juce::Image fill (const juce::Path& p, int w, int h)
{
    juce::Image image (juce::Image::SingleChannel, w, h, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.fillPath (p);
    return image;
}

/** Covered pixels that differ by more than a quarter of full coverage, over all covered pixels. */
double differingShare (const juce::Image& a, const juce::Image& b)
{
    // A pixel counts as covered if either image touches it. It counts as differing when the alphas
    // are more than 64 apart, about a quarter of 255. With nothing covered the share is 0, which
    // avoids dividing by zero.
    int covered = 0, differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto va = a.getPixelAt (x, y).getAlpha(), vb = b.getPixelAt (x, y).getAlpha();
            covered += (va > 0 || vb > 0) ? 1 : 0;
            differing += std::abs (va - vb) > 64 ? 1 : 0;
        }
    return covered == 0 ? 0.0 : (double) differing / covered;
}
} // namespace

TEST (ColumnStroke, CoversWhatTheGeneralStrokerCovers)
{
    constexpr int w = 300, h = 200;

    struct Case
    {
        const char* name;
        std::function<float (int)> y;
    };

    // The cases cover a flat line, a smooth wave, a near-vertical step from 20 to 180 around
    // column 150, a zigzag that flips every column, and one column thrown to 1e5, far below the
    // image.
    const Case cases[] {
        { "flat", [] (int) { return 100.0f; } },
        { "sine", [] (int i) { return 100.0f + 60.0f * std::sin ((float) i * 0.05f); } },
        { "steep", [] (int i) { return 20.0f + 160.0f / (1.0f + std::exp (-(float) (i - 150))); } },
        { "zigzag", [] (int i) { return i % 2 == 0 ? 90.0f : 110.0f; } },
        { "floor", [] (int i) { return i == 150 ? 1.0e5f : 100.0f; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<float> y (w);
        juce::Path centre;
        for (int i = 0; i < w; ++i)
        {
            y[(size_t) i] = c.y (i);
            // Column i sits at x = i, one unit apart, which matches the spacing strokeColumns
            // assumes for its array.
            i == 0 ? centre.startNewSubPath (0.0f, y[0]) : centre.lineTo ((float) i, y[(size_t) i]);
        }

        juce::Path reference, ours;
        // The reference uses mitered joins and butt ends at the same 1.875 px thickness as
        // strokeColumns.
        juce::PathStrokeType (1.875f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createStrokedPath (reference, centre, {}, 1.0f);
        std::vector<float> scratch;
        strokeColumns (ours, y.data(), w, 1.875f, scratch);

        EXPECT_LT (differingShare (fill (reference, w, h), fill (ours, w, h)), 0.02);
        // Even with the 1e5 column, the produced bounds must stay finite.
        EXPECT_TRUE (std::isfinite (ours.getBounds().getBottom()));
    }
}

// A count of 1 is below the two points needed, and a thickness of 0 draws nothing. The same path
// must stay empty after each call.
TEST (ColumnStroke, FewerThanTwoPointsOrNoThicknessGiveNothing)
{
    std::vector<float> y { 1.0f, 2.0f }, scratch;
    juce::Path p;
    strokeColumns (p, y.data(), 1, 2.0f, scratch);
    EXPECT_TRUE (p.isEmpty());
    strokeColumns (p, y.data(), 2, 0.0f, scratch);
    EXPECT_TRUE (p.isEmpty());
}
