/*
 * Turns the per-bin chart rows that the engine writes into the GUI buffers into one styled path
 * per enabled curve. updateBounds and prepareToDraw lay out the column grid and the bin count. The
 * first buildCurves after a bounds change remaps bins onto pixel xs (binPoints, binCounts).
 * fallTowards then merges the bins under each point and eases the point toward the result, and
 * drawCurve samples a spline through the points at each column. geometryVersion and builtGeometry
 * let a resting curve on an unchanged chart skip drawing, and the vertical geometry is pushed to
 * the engine through publishRows.
 */
#include "TdFftChartBuilder.h"

#include "TdFftProcessor.h"
#include "TdFilterSpectralPlot.h"
#include "lookandfeel/SveLafHelpers.h"

#include <cmath>
#include <cstring>

namespace
{
// Every frame counts as this many milliseconds. Both the exponential coefficient and the linear
// step use this figure, not measured time.
constexpr float assumedFrameMs = 16.666666f;
} // namespace

// Installs a fall function and a chart function so that drawSpectra is callable at once. It also
// publishes the default rows so the engine has a dB range before any layout.
TdFftChartBuilder::TdFftChartBuilder (TdFftProcessor& engine)
    : processor (engine)
{
    setFallingDownType (TdFftFallDownType::exponential);
    setChartType (TdFftChartType::line);
    publishRows();
}

// Hands the engine a dummy spectral plot for each layout, then detaches this builder from the
// engine.
TdFftChartBuilder::~TdFftChartBuilder()
{
    for (int i = 0; i < processor.getNumLayouts(); ++i)
        processor.setFilterSpectralPlot (i, std::make_unique<TdDummyFilterSpectralPlot>());

    processor.attachFftPathBuilder (nullptr);
}

//==============================================================================
void TdFftChartBuilder::prepareToDraw (int sampleRate, int fftSize, int curves)
{
    // Negative counts become zero. New curves start disabled, and resize keeps the state of
    // existing curves.
    curves = juce::jmax (0, curves);
    paths.resize ((size_t) curves);
    columnPoints.resize ((size_t) curves);
    binPoints.resize ((size_t) curves);
    curveEnabled.resize ((size_t) curves, false);
    numCurves = curves;
    binWidthHz = fftSize > 0 ? (float) sampleRate / (float) fftSize : 0.0f;
    // Two more than the N / 2 data bins that buildCurves reads (binsInData = numBins - 2). For
    // example, 2048 gives 1026 and, at 48 kHz, binWidthHz = 23.4375.
    numBins.store (fftSize > 0 ? fftSize / 2 + 2 : 0);
    updateBounds();
}

void TdFftChartBuilder::setCurveEnabled (int curve, bool enabled)
{
    if (curve >= 0 && curve < (int) curveEnabled.size())
        curveEnabled[(size_t) curve] = enabled;
}

//==============================================================================
void TdFftChartBuilder::updateBounds()
{
    // Without a size there is nothing to lay out. The builder stays detached until the first call
    // with a positive width and height.
    if (chartWidth <= 0.0f || chartHeight <= 0.0f)
        return;

    // x = ln(f / minFrequency) * pixelsPerLn + chartX. For example, 10 Hz to 30 kHz over 800 px:
    // ln(3000) ≈ 8.006, so about 99.9 px per e-fold.
    pixelsPerLn = chartWidth / std::log (maxFrequency / minFrequency);
    computeFallCoefficient();

    // One column per pixel unless maxColumns is positive and fits in the width. A spacing under
    // one pixel gives step 1. The marker is one step wide unless a smaller positive limit is set.
    const auto n = (maxColumns > 0 && (float) maxColumns <= chartWidth) ? (float) maxColumns : chartWidth;
    const auto spacing = chartWidth / (float) (int) n;
    columnStep = spacing < 1.0f ? 1 : SveLafHelpers::roundEven (juce::jmin (spacing, chartWidth));
    markerSize = (markerSizeLimit > 0.0f && markerSizeLimit < (float) columnStep) ? markerSizeLimit : (float) columnStep;

    // Three columns beyond the width, with the first half a step left of chartX, so the grid
    // overhangs the left edge.
    const auto columns = SveLafHelpers::roundEven (chartWidth / (float) columnStep) + 3;
    numColumns.store (columns);
    const auto half = juce::jmax (1, SveLafHelpers::roundEven (columnStep * 0.5));
    const auto firstX = (int) (chartX - (float) half);

    // Runs before the column points are placed, so they start on the current bottomY.
    updateVerticalGeometry();

    for (auto& points : columnPoints)
    {
        points.resize ((size_t) columns);

        for (int k = 0; k < columns; ++k)
            points[(size_t) k] = { (float) (firstX + k * columnStep), bottomY };
    }

    // Room for up to four path elements per column, plus the closing segments of the line style.
    for (auto& path : paths)
        path.preallocateSpace (columns * 4 + 8);

    // The next buildCurves remaps the bin xs. Attaching comes last, once the geometry is complete.
    boundsChanged.store (true);
    ++geometryVersion;
    processor.attachFftPathBuilder (this);
}

void TdFftChartBuilder::updateVerticalGeometry()
{
    const auto range = maxDb - minDb;
    // 20 px below the chart, plus (1 + 20·|tilt|) dB at the current scale. For example, height
    // 400, range 90 dB and tilt 4.5 give 91 · 400 / 90 ≈ 404 px more.
    bottomY = chartY + chartHeight + 20.0f + (1.0f + 20.0f * std::abs (tiltDbPerOctave)) * chartHeight / range;
    // Converts dB per second into pixels per second. For example, 48 · 400 / 90 ≈ 213 px/s.
    linearFallPixelsPerSecond = chartHeight * linearFallDbPerSecond / range;

    if (pixelsPerLn > 0.0f)
    {
        // pixelsPerLn·ln2 is the pixels per octave. The transform gives y' = y + s·(x − x1k),
        // shifting each pixel by the tilt in rows per octave, with the sign flipped because y
        // grows downward. It is skipped while pixelsPerLn is still zero.
        const auto s = (chartHeight / range) / (pixelsPerLn * -0.6931472f) * tiltDbPerOctave;
        const auto x1k = (float) SveLafHelpers::roundEven (std::log (1000.0f / minFrequency) * pixelsPerLn);
        tiltTransform = juce::AffineTransform (1.0f, 0.0f, 0.0f, s, 1.0f, -s * x1k);
    }

    // Bumping the version makes every curve redraw. Republishing lets the engine map dB onto the
    // new rows.
    ++geometryVersion;
    publishRows();
}

void TdFftChartBuilder::publishRows()
{
    setChartRows ({ chartY, chartHeight, bottomY, minDb, maxDb });
}

void TdFftChartBuilder::computeFallCoefficient()
{
    // With speed 1: log10(100) = 2, so inner = 13 and each exponential frame closes 1/13 of the
    // gap. With speed 0: inner = 153, so 1/153 of the gap. Higher speed falls faster.
    const auto inner = (1.0f - std::log10 (99.0f * speed + 1.0f) * 0.5f) * 140.0f + 13.0f;
    fallCoefficient = 1.0f / (inner * assumedFrameMs);
}

//==============================================================================
void TdFftChartBuilder::setChartType (TdFftChartType type)
{
    // Values outside 0..3 are ignored. The lambda captures the style, so drawSpectra runs
    // buildCurves with it. The version bump redraws every curve in the new style.
    const auto value = (int) type;

    if (value < 0 || value > 3)
        return;

    chartType.store (value);
    ++geometryVersion;
    chartFunction = [this, type] (const GuiSet& set) { buildCurves (set, type); };
}

void TdFftChartBuilder::setFallingDownType (TdFftFallDownType type)
{
    // A smaller y is higher on screen. A rising point halves its gap each frame in both modes. A
    // falling point moves a fixed step in linear mode (about 213 px/s · 16.67 ms ≈ 3.6 px) or a
    // fraction of the gap in exponential mode, capped at bottomY. Freeze keeps the higher of the
    // two, so peaks hold.
    if ((int) type < 0 || (int) type > 1)
        return;

    fallDownType = type;

    if (freeze)
        fallFunction = [] (const float& newY, const float& oldY) { return juce::jmin (newY, oldY); };
    else if (type == TdFftFallDownType::linear)
        fallFunction = [this] (const float& newY, const float& oldY)
        {
            if (newY < oldY)
                return oldY + (newY - oldY) * 0.5f;

            return juce::jmin (oldY + linearFallPixelsPerSecond * frameElapsedMs / 1000.0f, bottomY);
        };
    else
        fallFunction = [this] (const float& newY, const float& oldY)
        {
            if (newY < oldY)
                return oldY + (newY - oldY) * 0.5f;

            return juce::jmin (oldY + (newY - oldY) * frameElapsedMs * fallCoefficient, bottomY);
        };
}

void TdFftChartBuilder::setSpeed (float newSpeed)
{
    // The coefficient depends only on speed, so it is recomputed at once.
    speed = newSpeed;
    computeFallCoefficient();
}

void TdFftChartBuilder::setTilt (float dbPerOctave)
{
    tiltDbPerOctave = dbPerOctave;

    // Before the chart has a size, updateBounds computes the vertical geometry later.
    if (chartWidth > 0.0f && chartHeight > 0.0f)
        updateVerticalGeometry();
}

void TdFftChartBuilder::setDbRange (float newMinDb, float newMaxDb)
{
    minDb = newMinDb;
    maxDb = newMaxDb;

    if (chartWidth > 0.0f && chartHeight > 0.0f)
        updateVerticalGeometry();
    else
        publishRows();
}

void TdFftChartBuilder::setFreeze (bool shouldFreeze)
{
    // Freeze decides which lambda is installed, so the stored type is selected again.
    freeze = shouldFreeze;
    setFallingDownType (fallDownType);
}

//==============================================================================
void TdFftChartBuilder::remapBinPointsXs()
{
    // Maps bins onto pixel xs. Bins that round to one pixel share a point and are counted in
    // binCounts. One or two lead-in points give the spline points left of the first column. Grown
    // vectors take the last y, or bottomY if empty.
    const auto nb = (size_t) numBins.load();

    for (auto& points : binPoints)
    {
        if (points.size() == nb)
            continue;

        const auto fill = points.empty() ? bottomY : points.back().y;
        points.resize (nb, td_Point<int> { 0, fill });
    }

    binCounts.resize (nb);

    const auto columns = (size_t) numColumns.load();
    columnXs.resize (columns);

    // Always from the current column points: a move of the chart keeps the count but not the xs.
    for (size_t k = 0; k < columns && k < columnPoints[0].size(); ++k)
        columnXs[k] = SveLafHelpers::roundEven (columnPoints[0][k].x);

    // With fewer than two bins or no columns, usedBinPoints = 0, so buildCurves draws nothing.
    if (nb < 2 || columns == 0)
    {
        usedBinPoints = 0;
        ++geometryVersion;
        return;
    }

    // The clamp gives bin 0 (0 Hz) a finite x at 0.1 Hz. d is the gap from the DC bin to bin 1.
    auto xOf = [this] (float f) { return SveLafHelpers::roundEven (std::log (juce::jmax (f, 0.1f) / minFrequency) * pixelsPerLn + chartX); };

    const auto c0 = columnXs[0];
    const auto x0 = xOf (0.1f);
    const auto x1 = xOf (binWidthHz);
    const auto d = x1 - x0;

    int p = 0;
    auto setX = [this] (int index, int x)
    {
        for (auto& points : binPoints)
            points[(size_t) index].x = x;
    };

    // With 10 Hz to 30 kHz over 800 px and 23.4 Hz bins, x0 ≈ chartX − 460 and x1 ≈ chartX + 85.
    // Only the DC bin lies left of the first column, so one lead-in point is added at x0 − d.
    // Lead-in points have count 0 and read no data.
    if (x1 < c0)
    {
        firstBinPoint = 0;
    }
    else if (x0 < c0)
    {
        setX (p, x0 - d); binCounts[(size_t) p++] = 0;
        firstBinPoint = 1;
    }
    else
    {
        setX (p, x0 - 2 * d); binCounts[(size_t) p++] = 0;
        setX (p, x0 - d);     binCounts[(size_t) p++] = 0;
        firstBinPoint = 2;
    }

    setX (p, x0);
    binCounts[(size_t) p++] = 1;
    auto lastX = x0;

    // For k = 1 .. nb − 3, that is, bins 1 .. N / 2 − 1. A bin on the previous point's pixel
    // raises that point's count instead of adding a point.
    for (int k = 1; k <= (int) nb - 3; ++k)
    {
        const auto xk = xOf ((float) k * binWidthHz);

        if (xk == lastX)
        {
            ++binCounts[(size_t) p - 1];
            continue;
        }

        setX (p, xk);
        binCounts[(size_t) p++] = 1;
        lastX = xk;
    }

    usedBinPoints = p;
    ++geometryVersion;
}

//==============================================================================
double TdFftChartBuilder::fastPow02 (double value) noexcept
{
    // Takes the upper 32 bits of the double and scales their distance from a fixed constant by
    // 0.2. The lower word is zeroed, so the result is coarse, which the spline's knot spacing
    // tolerates.
    uint64_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    const auto high = (int32_t) (bits >> 32);
    const auto newHigh = (int32_t) (0.2 * (high - 1072632447) + 1072632447);
    bits = (uint64_t) (uint32_t) newHigh << 32;
    double result;
    std::memcpy (&result, &bits, sizeof result);
    return result;
}

float TdFftChartBuilder::splineY (const std::vector<td_Point<int>>& pts, int s, int columnX) const noexcept
{
    // Needs s ≥ 2 and s + 1 inside pts. Knot intervals are the distance between neighbours raised
    // to 0.2. The column's fraction between p1.x and p2.x is mapped into t1..t2, and then the
    // nested interpolations evaluate the curve there.
    const auto& p0 = pts[(size_t) s - 2];
    const auto& p1 = pts[(size_t) s - 1];
    const auto& p2 = pts[(size_t) s];
    const auto& p3 = pts[(size_t) s + 1];

    auto knot = [] (const td_Point<int>& a, const td_Point<int>& b)
    {
        const auto dx = (double) (b.x - a.x);
        const auto dy = (double) b.y - (double) a.y;
        return fastPow02 (std::sqrt (dx * dx + dy * dy));
    };

    const auto t0 = 0.0;
    const auto t1 = t0 + knot (p0, p1);
    const auto t2 = t1 + knot (p1, p2);
    const auto t3 = t2 + knot (p2, p3);

    const auto u = (double) (columnX - p1.x) / (double) (p2.x - p1.x);
    const auto t = t1 + u * (t2 - t1);

    const double y0 = p0.y, y1 = p1.y, y2 = p2.y, y3 = p3.y;
    const auto a1 = ((t1 - t) * y0 + (t - t0) * y1) / (t1 - t0);
    const auto a2 = ((t2 - t) * y1 + (t - t1) * y2) / (t2 - t1);
    const auto a3 = ((t3 - t) * y2 + (t - t2) * y3) / (t3 - t2);
    const auto b1 = ((t2 - t) * a1 + (t - t0) * a2) / (t2 - t0);
    const auto b2 = ((t3 - t) * a2 + (t - t1) * a3) / (t3 - t1);
    return (float) (((t2 - t) * b1 + (t - t1) * b2) / (t2 - t1));
}

// Line extends the path, rectangles draw a bar down to bottomY, ellipses draw 4 px dots, and
// points add nothing (only columnPoints are kept).
void TdFftChartBuilder::addElement (juce::Path& path, TdFftChartType style, float x, float y) const
{
    switch (style)
    {
        case TdFftChartType::line:       path.lineTo (x, y); break;
        case TdFftChartType::rectangles: path.addRectangle (x - markerSize * 0.5f, y, markerSize, bottomY - y); break;
        case TdFftChartType::ellipses:   path.addEllipse (x - 2.0f, y - 2.0f, 4.0f, 4.0f); break;
        case TdFftChartType::points:     break;
    }
}

void TdFftChartBuilder::buildCurves (const GuiSet& guiSet, TdFftChartType style)
{
    // Remapping takes the columns from curve 0: without a curve the remap waits.
    if (numCurves == 0 || columnPoints.empty() || columnPoints[0].empty())
        return;

    // The exchange gives one remap per bounds change, run here on the drawing side.
    if (boundsChanged.exchange (false))
        remapBinPointsXs();

    frameElapsedMs = assumedFrameMs;

    // numColumns can change before the remap resizes columnXs, so the smaller of the two is used.
    const auto columns = (int) juce::jmin ((size_t) numColumns.load(), columnXs.size());
    const auto binsInData = (int) numBins.load() - 2;

    if (usedBinPoints <= firstBinPoint || columns == 0)
        return;

    // New entries start at 0, which never equals the version (it starts at 1 and only grows), so
    // new curves draw.
    builtGeometry.resize ((size_t) numCurves, 0);

    for (int i = 0; i < numCurves; ++i)
    {
        auto& built = builtGeometry[(size_t) i];

        if (! curveEnabled[(size_t) i] || i >= (int) guiSet.size())
        {
            // A zero version forces a full draw when the curve comes back.
            built = 0;
            continue;
        }

        const auto& buffer = guiSet[(size_t) i];

        if (buffer.getNumChannels() < 1 || buffer.getNumSamples() < binsInData)
        {
            built = 0;
            continue;
        }

        // Runs for every enabled curve, so points keep falling even when drawing is skipped.
        const auto moved = fallTowards (binPoints[(size_t) i], buffer.getReadPointer (0), columns);

        // A resting curve on an unchanged chart: its columns and path are what they were.
        if (! moved && built == geometryVersion && (style == TdFftChartType::points || ! paths[(size_t) i].isEmpty()))
            continue;

        // A curve on the very points of one drawn already (the output of a block that left as it
        // came) is that curve.
        if (const auto twin = drawnTwinOf (i); twin >= 0)
        {
            columnPoints[(size_t) i] = columnPoints[(size_t) twin];
            paths[(size_t) i].clear();
            paths[(size_t) i].addPath (paths[(size_t) twin]);
        }
        else
        {
            drawCurve (i, style, columns);
        }

        built = geometryVersion;
    }
}

int TdFftChartBuilder::drawnTwinOf (int curve) const
{
    // Points are compared as raw bytes, so the struct must have no padding.
    static_assert (sizeof (td_Point<int>) == sizeof (int) + sizeof (float), "points compared as bytes");

    const auto& pts = binPoints[(size_t) curve];

    for (int j = 0; j < curve; ++j)
    {
        const auto& other = binPoints[(size_t) j];

        // Only curves with a lower index that are enabled and built at the current version have a
        // valid path to copy.
        if (curveEnabled[(size_t) j] && builtGeometry[(size_t) j] == geometryVersion && other.size() == pts.size()
            && std::memcmp (other.data(), pts.data(), pts.size() * sizeof (pts[0])) == 0)
            return j;
    }

    return -1;
}

// b walks the data bins in step with the points. Each point takes the smallest row (highest on the
// chart) of its merged bins. Lead-in points are extrapolated linearly from the next two: y_k =
// 2·y_{k+1} − y_{k+2}. moved compares bit patterns, so any change counts. The loop stops once
// every column is passed.
bool TdFftChartBuilder::fallTowards (std::vector<td_Point<int>>& pts, const float* data, int columns)
{
    bool moved = false;
    int b = 0;

    auto set = [&moved] (float& y, float newY)
    {
        moved = moved || std::memcmp (&y, &newY, sizeof y) != 0;
        y = newY;
    };

    auto update = [&] (int p)
    {
        const auto count = binCounts[(size_t) p];
        float value = 0.0f;

        if (count > 0)
        {
            value = data[b];

            for (int k = 1; k < count; ++k)
                value = juce::jmin (value, data[b + k]);
        }

        set (pts[(size_t) p].y, fallFunction (value, pts[(size_t) p].y));
        b += count;
    };

    // The first three real points are always updated, since the lead-in extrapolation and the
    // first spline segments read them.
    for (int p = firstBinPoint; p < juce::jmin (firstBinPoint + 3, usedBinPoints); ++p)
        update (p);

    for (int k = firstBinPoint - 1; k >= 0; --k)
        set (pts[(size_t) k].y, 2.0f * pts[(size_t) k + 1].y - pts[(size_t) k + 2].y);

    // Points past the last column are left as they are: no column reads them.
    int c = 1, s = 2;

    for (int u = firstBinPoint + 3; u < usedBinPoints; ++u, ++s)
    {
        update (u);

        if (columnXs[(size_t) c] > pts[(size_t) s].x)
        {
            // No column in this segment: carry a peak on rather than lose it.
            set (pts[(size_t) u].y, juce::jmin (pts[(size_t) u].y, pts[(size_t) u - 1].y));
        }
        else
        {
            while (c < columns && columnXs[(size_t) c] <= pts[(size_t) s].x)
                ++c;
        }

        if (c >= columns)
            break;
    }

    return moved;
}

// Column 0 takes the first point's y. Each following column lies in segment s − 1..s. A column on
// a point's exact x takes that y; the others take the spline. Only the path is tilted;
// columnPoints stay untilted.
void TdFftChartBuilder::drawCurve (int curve, TdFftChartType style, int columns)
{
    const auto& pts = binPoints[(size_t) curve];
    auto& cols = columnPoints[(size_t) curve];
    auto& path = paths[(size_t) curve];

    cols[0] = { (float) columnXs[0], pts[0].y };

    if (style != TdFftChartType::points)
    {
        path.clear();

        if (style == TdFftChartType::line)
            path.startNewSubPath (cols[0]);
        else
            addElement (path, style, cols[0].x, cols[0].y);
    }

    int c = 1, s = 2;

    for (int u = firstBinPoint + 3; u < usedBinPoints; ++u, ++s)
    {
        for (; c < columns && columnXs[(size_t) c] <= pts[(size_t) s].x; ++c)
        {
            const auto cx = columnXs[(size_t) c];
            float y;

            if (cx == pts[(size_t) s - 1].x)
                y = pts[(size_t) s - 1].y;
            else if (cx == pts[(size_t) s].x)
                y = pts[(size_t) s].y;
            else
                y = splineY (pts, s, cx);

            cols[(size_t) c] = { (float) cx, y };
            addElement (path, style, (float) cx, y);
        }

        if (c >= columns)
            break;
    }

    if (style == TdFftChartType::points)
        return;

    path.applyTransform (tiltTransform);

    if (style == TdFftChartType::line)
    {
        // Closes the line into a fillable shape. It goes one step right, down to 2.1 × bottomY,
        // and back under column 0.
        const auto end = path.getCurrentPosition();
        path.lineTo (end.x + (float) columnStep, end.y);
        path.lineTo (end.x, bottomY * 2.1f);
        path.lineTo ((float) columnXs[0], bottomY * 2.1f);
        path.closeSubPath();
    }
}
