/*
 * Tests for the chart builder that turns per-bin rows into column points and paths. The fixture
 * builds it on an engine with the view's geometry, prepares it for a given FFT size with both
 * curves enabled, and fills a two-curve set at the floor. Each drawSpectra call is one frame. Bins
 * map to bin points, with guard points to the left and high bins merged per pixel. Bin points are
 * smoothed over frames by the fall function and interpolated into one point per column from x =
 * -1. The paths are built from those points, and no work is done while a curve rests.
 */
#include "analyser/TdFftChartBuilder.h"
#include "analyser/TdFftProcessor.h"

#include "support/AllocationCounter.h"
#include "support/MessageFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
// The analyser view's geometry: 9 Hz to 50 kHz over 1038 x 379 pixels, -90 to 0 dB.
class FftChartBuilderTest : public solvanor::test::MessageFixture
{
protected:
    // updateBounds follows the geometry fields, so it must run after they are set and before
    // prepare. Otherwise no columns exist yet.
    void SetUp() override
    {
        builder.minFrequency = 9.0f;
        builder.maxFrequency = 50000.0f;
        builder.chartWidth = 1038.0f;
        builder.chartHeight = 379.0f;
        builder.updateBounds();
        prepare (2048);
    }

    // Each set buffer holds fftSize / 2 rows, one per bin. Filling them with bottomY starts every
    // bin on the floor.
    void prepare (int fftSize)
    {
        builder.prepareToDraw (44100, fftSize, 2);
        builder.setCurveEnabled (0, true);
        builder.setCurveEnabled (1, true);
        set.assign (2, juce::AudioBuffer<float> (1, fftSize / 2));
        fill (builder.bottomY);
    }

    void fill (float row)
    {
        for (auto& b : set)
            juce::FloatVectorOperations::fill (b.getWritePointer (0), row, b.getNumSamples());
    }

    void frames (int n)
    {
        for (int i = 0; i < n; ++i)
            builder.drawSpectra (set);
    }

    // The column point at a pixel x (the columns start one pixel left of the chart).
    const juce::Point<float>& column (int curve, int x) const { return builder.columnPoints[(size_t) curve][(size_t) x + 1]; }

    // Rows of the last sub-path point at a pixel x in the curve's path.
    float pathYAt (int curve, float x) const
    {
        juce::Path::Iterator it (builder.paths[(size_t) curve]);
        float y = std::nanf ("");

        while (it.next())
            if (it.elementType == juce::Path::Iterator::lineTo && it.x1 == x && std::isnan (y))
                y = it.y1;

        return y;
    }

    TdFftProcessor engine { 2048, 5, 2, 44100.0 };
    TdFftChartBuilder builder { engine };
    std::vector<juce::AudioBuffer<float>> set;
};
} // namespace

// The columns run from x = -1 to x = 1039 for a 1038-pixel chart, 1041 points.
TEST_F (FftChartBuilderTest, AttachesOnceSizedAndPublishesItsRows)
{
    EXPECT_EQ (engine.getPathBuilder(), &builder);
    EXPECT_EQ (builder.numColumns.load(), 1038 + 3);
    EXPECT_EQ (builder.columnPoints[0].front().x, -1.0f);
    EXPECT_EQ (builder.columnPoints[0].back().x, 1039.0f);

    const auto rows = builder.getChartRows();
    EXPECT_FLOAT_EQ (rows.height, 379.0f);
    // With no tilt the floor lies one dB's worth of rows plus 20 pixels below the chart: 379 + 20
    // + 379 / 90 = 403.21.
    EXPECT_FLOAT_EQ (rows.bottom, 379.0f + 20.0f + 379.0f / 90.0f);
}

// With zero width the builder must neither attach to the engine nor build any columns.
TEST_F (FftChartBuilderTest, ZeroSizeBuildsNothingAndDoesNotAttach)
{
    TdFftProcessor other;
    TdFftChartBuilder empty { other };
    empty.chartWidth = 0.0f;
    empty.chartHeight = 379.0f;
    empty.updateBounds();
    EXPECT_EQ (other.getPathBuilder(), nullptr);
    EXPECT_EQ (empty.numColumns.load(), 0);
}

TEST_F (FftChartBuilderTest, GuardPointsAndBinOneColumnForEveryFftSize)
{
    struct Case { int fftSize; int bin1X; int firstBinPoint; };
    // bin1X is the column of bin 1, at 44100 / fftSize Hz. From 8192 points bin 1 lies left of the
    // chart, at or below 5.4 Hz. There no guard point is needed and bin 0 is the first point.
    const Case cases[] { { 512, 272, 1 }, { 1024, 188, 1 }, { 2048, 105, 1 }, { 4096, 22, 1 },
                         { 8192, -62, 0 }, { 16384, -145, 0 }, { 32768, -229, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fftSize);
        prepare (c.fftSize);
        frames (1);

        EXPECT_EQ (builder.firstBinPoint, c.firstBinPoint);
        const auto& pts = builder.binPoints[0];
        EXPECT_EQ (pts[(size_t) c.firstBinPoint].x, -542);    // bin 0 counts as 0.1 Hz
        EXPECT_EQ (pts[(size_t) c.firstBinPoint + 1].x, c.bin1X);

        if (c.firstBinPoint == 1)
        {
            // The guard point mirrors bin 1 about bin 0. For 2048 points: -542 - (105 + 542) =
            // -1189.
            EXPECT_EQ (pts[0].x, -542 - (c.bin1X + 542));
        }
    }
}

// At 0.1 Hz bin 0 falls on column 0 itself. Two guard points then follow, at minus once and minus
// twice bin 1's column.
TEST_F (FftChartBuilderTest, TwoGuardPointsWhenEvenBinZeroIsRightOfTheFirstColumn)
{
    builder.minFrequency = 0.1f;
    builder.updateBounds();
    frames (1);
    EXPECT_EQ (builder.firstBinPoint, 2);
    const auto& pts = builder.binPoints[0];
    EXPECT_EQ (pts[2].x, 0);
    EXPECT_EQ (pts[1].x, -pts[3].x);
    EXPECT_EQ (pts[0].x, -2 * pts[3].x);
}

TEST_F (FftChartBuilderTest, HighBinsOnOnePixelMergeIntoTheirLoudest)
{
    prepare (32768);
    frames (1);
    const auto& counts = builder.binCounts;
    const auto last = builder.usedBinPoints - 1;
    ASSERT_GT (counts[(size_t) last], 1);

    // Bins of the last point all at the floor but one loud one: the point rises to it.
    const auto firstBinOfLast = 16384 - counts[(size_t) last];
    set[0].setSample (0, firstBinOfLast + 1, 50.0f);
    frames (40);
    EXPECT_NEAR (builder.binPoints[0][(size_t) last].y, 50.0f, 1e-3f);
}

TEST_F (FftChartBuilderTest, FallRiseAndFreeze)
{
    builder.setSpeed (0.75f);
    const float oldY = 100.0f;

    // A quieter value closes 1/inner of the gap per frame, inner = (1 - 0.5 log10(99 s + 1)) 140 + 13.
    EXPECT_NEAR ((builder.fallFunction (300.0f, oldY) - 300.0f) / (oldY - 300.0f), 0.953799f, 1e-5f);
    // A new value far below the floor stops at the floor.
    EXPECT_FLOAT_EQ (builder.fallFunction (builder.bottomY + 500.0f, builder.bottomY - 1.0f), builder.bottomY);

    // A louder one rises half way.
    EXPECT_FLOAT_EQ (builder.fallFunction (50.0f, oldY), 75.0f);

    // While frozen, quieter values keep the old row but louder ones are taken at once. Unfreezing
    // restores the normal fall.
    builder.setFreeze (true);
    EXPECT_FLOAT_EQ (builder.fallFunction (300.0f, oldY), oldY);
    EXPECT_FLOAT_EQ (builder.fallFunction (50.0f, oldY), 50.0f);

    builder.setFreeze (false);
    EXPECT_NEAR ((builder.fallFunction (300.0f, oldY) - 300.0f) / (oldY - 300.0f), 0.953799f, 1e-5f);
}

TEST_F (FftChartBuilderTest, LinearFallKeepsFallingByItsRate)
{
    builder.setFallingDownType (TdFftFallDownType::linear);
    // Rows per dB, 379 / 90, times 48, times one frame of 16.67 ms. That is about 3.37 rows added
    // per frame even when the new value equals the old one.
    const auto perFrame = 379.0f * 48.0f / 90.0f * 16.666666f / 1000.0f;
    EXPECT_NEAR (builder.fallFunction (100.0f, 100.0f), 100.0f + perFrame, 1e-4f);

    // A fall type out of range keeps the linear one.
    builder.setFallingDownType ((TdFftFallDownType) 7);
    EXPECT_NEAR (builder.fallFunction (100.0f, 100.0f), 100.0f + perFrame, 1e-4f);
}

TEST_F (FftChartBuilderTest, FlatSpectrumGivesItsRowInEveryColumn)
{
    fill (123.4f);
    frames (60);

    // Columns up to the last segment the walk reaches (its update runs firstBinPoint + 1 points ahead).
    const auto lastSegment = builder.usedBinPoints - builder.firstBinPoint - 2;
    // The last segment the walk reaches must end well to the right, past column 930. Columns up to
    // it must all carry the flat row.
    const auto lastX = builder.binPoints[0][(size_t) lastSegment].x;
    EXPECT_GT (lastX, 930);

    for (int x = -1; x <= lastX; ++x)
    {
        SCOPED_TRACE (x);
        EXPECT_FLOAT_EQ (column (0, x).y, 123.4f);
        EXPECT_FLOAT_EQ (column (1, x).y, 123.4f);
    }

    EXPECT_FLOAT_EQ (pathYAt (0, 500.0f), 123.4f);
}

TEST_F (FftChartBuilderTest, PositiveTiltRaisesTwoKilohertzAndLeavesOneKilohertz)
{
    fill (200.0f);
    builder.setTilt (3.0f);
    frames (60);

    // 1 kHz sits on column 567, 2 kHz on 651: 3 dB's worth of rows up over 84 columns.
    EXPECT_FLOAT_EQ (pathYAt (0, 567.0f), 200.0f);
    // Tilt adds nothing at 1 kHz and lifts 2 kHz by about 12.72 rows; smaller rows are louder.
    EXPECT_NEAR (pathYAt (0, 651.0f), 200.0f - 12.72f, 0.005f);

    // The floor lies 61 dB's worth of rows plus 20 pixels below the chart.
    EXPECT_FLOAT_EQ (builder.bottomY, 379.0f + 20.0f + 61.0f * 379.0f / 90.0f);
    // The published chart rows must follow the floor as tilt moves it.
    EXPECT_FLOAT_EQ (builder.getChartRows().bottom, builder.bottomY);
}

TEST_F (FftChartBuilderTest, LinePathClosesFarBelowTheView)
{
    fill (200.0f);
    frames (2);
    const auto bounds = builder.paths[0].getBounds();
    EXPECT_FLOAT_EQ (bounds.getX(), -1.0f);
    // The line path closes at 2.1 times the floor row, so its fill reaches far below the view.
    EXPECT_FLOAT_EQ (bounds.getBottom(), builder.bottomY * 2.1f);
}

TEST_F (FftChartBuilderTest, DisabledCurveKeepsItsLastPath)
{
    fill (200.0f);
    frames (2);
    const auto before = builder.paths[1];
    builder.setCurveEnabled (1, false);
    fill (100.0f);
    frames (2);
    // A disabled curve keeps its path from before, while the enabled one follows the new rows.
    EXPECT_TRUE (builder.paths[1] == before);
    EXPECT_FALSE (builder.paths[0] == before);
}

TEST_F (FftChartBuilderTest, StylesDrawTheirElements)
{
    fill (200.0f);

    // The points style must leave the path empty, while rectangles reach down to the floor and
    // ellipses draw something.
    builder.setChartType (TdFftChartType::points);
    frames (1);
    EXPECT_TRUE (builder.paths[0].isEmpty());

    builder.setChartType (TdFftChartType::rectangles);
    frames (1);
    EXPECT_NEAR (builder.paths[0].getBounds().getBottom(), builder.bottomY, 1e-3f);

    builder.setChartType (TdFftChartType::ellipses);
    frames (1);
    EXPECT_FALSE (builder.paths[0].isEmpty());

    // Out of range: the ellipses stay.
    builder.setChartType ((TdFftChartType) 9);
    // Setting an out-of-range type must leave the stored type unchanged.
    EXPECT_EQ (builder.chartType.load(), (int) TdFftChartType::ellipses);
}

TEST_F (FftChartBuilderTest, FastPowerIsCloseToTheTruePower)
{
    // fastPow02 need only be within 5 % of d to the power 0.2 over 1 to 400.
    for (double d : { 1.0, 2.0, 10.0, 83.0, 400.0 })
        EXPECT_NEAR (TdFftChartBuilder::fastPow02 (d), std::pow (d, 0.2), 0.05 * std::pow (d, 0.2)) << d;
}

TEST_F (FftChartBuilderTest, DestructionDetachesFromTheEngine)
{
    {
        TdFftProcessor other;
        {
            TdFftChartBuilder temporary { other };
            temporary.chartWidth = 100.0f;
            temporary.chartHeight = 100.0f;
            temporary.updateBounds();
            EXPECT_EQ (other.getPathBuilder(), &temporary);
        }
        // The engine's pointer to a destroyed builder must be cleared by the builder's destructor.
        EXPECT_EQ (other.getPathBuilder(), nullptr);
    }
}

TEST_F (FftChartBuilderTest, SteadyFramesAllocateNothing)
{
    prepare (32768);
    juce::Random random (3);

    for (auto& b : set)
        for (int i = 0; i < b.getNumSamples(); ++i)
            b.setSample (0, i, 50.0f + random.nextFloat() * 300.0f);

    // The first frame remaps the bins, so it runs before counting. Only the five steady frames
    // after it must make no heap allocation.
    frames (2);   // the first frame remaps the bins

    solvanor::test::AllocationCounter counter;
    frames (5);
    EXPECT_EQ (counter.count(), 0);
}

TEST_F (FftChartBuilderTest, ACurveAtRestIsLeftAloneUntilTheChartChanges)
{
    auto jagged = [this]
    {
        for (auto& b : set)
            for (int i = 0; i < b.getNumSamples(); ++i)
                b.setSample (0, i, 150.0f + 60.0f * std::sin ((float) i * 0.07f));
    };

    struct Change { const char* name; std::function<void (TdFftChartBuilder&)> apply; bool movesTheCurve; };
    const Change changes[] {
        { "tilt", [] (TdFftChartBuilder& b) { b.setTilt (3.0f); }, true },
        { "level range", [] (TdFftChartBuilder& b) { b.setDbRange (-60.0f, 0.0f); }, true },
        { "style", [] (TdFftChartBuilder& b) { b.setChartType (TdFftChartType::rectangles); }, true },
        { "width", [] (TdFftChartBuilder& b) { b.chartWidth = 900.0f; b.updateBounds(); }, true },
        { "cleared paths", [] (TdFftChartBuilder& b) { for (auto& p : b.paths) p.clear(); }, false },
    };

    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.name);
        SetUp();
        builder.setTilt (0.0f);
        builder.setChartType (TdFftChartType::line);
        jagged();
        frames (200);

        // At rest, a frame leaves the curve as it is (a mark put in a column stays).
        const auto resting = builder.paths[0];
        // A mark written straight into a column shows whether a frame recomputes the columns. A
        // resting curve must keep the mark and its path.
        builder.columnPoints[0][300].y = -1.0f;
        frames (1);
        EXPECT_EQ (builder.columnPoints[0][300].y, -1.0f);
        EXPECT_TRUE (builder.paths[0] == resting);

        // The change is drawn at the next frame, and once the curve rests again it is what
        // drawing everything afresh gives.
        change.apply (builder);
        // One frame after a change the columns are recomputed, which erases the mark. Clearing the
        // paths also forces this recompute, yet the curve it gives is the resting one.
        frames (1);
        EXPECT_NE (builder.columnPoints[0][300].y, -1.0f);
        EXPECT_EQ (builder.paths[0] == resting, ! change.movesTheCurve);

        frames (200);
        const auto settled = builder.paths[0];
        // After settling again, a full redraw must give the same path, so the incremental result
        // matches a redraw from scratch.
        builder.redrawAll();
        frames (1);
        EXPECT_TRUE (builder.paths[0] == settled);
    }
}

TEST_F (FftChartBuilderTest, AnOutputOnTheInputsPointsIsDrawnAsTheInputCurve)
{
    // A second builder draws the output curve alone, from the same rows.
    TdFftProcessor otherEngine { 2048, 5, 2, 44100.0 };
    TdFftChartBuilder alone { otherEngine };
    alone.minFrequency = 9.0f;
    alone.maxFrequency = 50000.0f;
    alone.chartWidth = 1038.0f;
    alone.chartHeight = 379.0f;
    alone.updateBounds();
    alone.prepareToDraw (44100, 2048, 2);
    alone.setCurveEnabled (1, true);

    for (auto& b : set)
        for (int i = 0; i < b.getNumSamples(); ++i)
            b.setSample (0, i, 150.0f + 60.0f * std::sin ((float) i * 0.05f));

    // The second builder draws only curve 1 from the same set. Curve 1 must match it bit for bit
    // every frame, while the two curves stay identical until frame 10 adds 7 rows to curve 1.
    for (int frame = 0; frame < 20; ++frame)
    {
        // The output leaves as it came for ten frames, then differs.
        if (frame == 10)
            juce::FloatVectorOperations::add (set[1].getWritePointer (0), 7.0f, set[1].getNumSamples());

        frames (1);
        alone.drawSpectra (set);

        ASSERT_TRUE (builder.paths[1] == alone.paths[1]) << frame;
        ASSERT_EQ (builder.columnPoints[1], alone.columnPoints[1]) << frame;
        EXPECT_EQ (builder.paths[1] == builder.paths[0], frame < 10) << frame;
    }
}
