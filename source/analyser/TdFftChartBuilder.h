#pragma once

#include "TdFftPathBuilder.h"

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

class TdFftProcessor;

template <typename T>
struct td_Point
{
    T x {};
    float y = 0.0f;
};

enum class TdFftChartType
{
    line = 0,
    rectangles = 1,
    ellipses = 2,
    points = 3
};

enum class TdFftFallDownType
{
    exponential = 0,
    linear = 1
};

/** Turns the engine's per-bin chart rows into one falling, tilted curve per analysed layout
    (curve 0 the input, curve 1 the output) on a logarithmic frequency axis.

    Bins are merged per pixel (the loudest wins) into bin points that keep their falling level
    from frame to frame; a centripetal Catmull-Rom spline through the bin points gives one point
    per column, and the chosen style turns those into a path. Every frame counts as one 60 Hz frame.
    A curve whose points did not move on an unchanged chart keeps its columns and path as they
    are: a resting display costs the merge and nothing more.

    Threads: everything on the message thread; the engine's analyser thread reads only the chart
    rows (published through TdFftPathBuilder::setChartRows whenever the geometry changes). */
class TdFftChartBuilder : public TdFftPathBuilder
{
public:
    using GuiSet = std::vector<juce::AudioBuffer<float>>;

    explicit TdFftChartBuilder (TdFftProcessor& engine);
    ~TdFftChartBuilder() override;

    //==============================================================================
    void prepareToDraw (int sampleRate, int fftSize, int numCurves) override;
    int getNumCurveFlags() const noexcept override { return (int) curveEnabled.size(); }
    void setCurveEnabled (int curve, bool enabled) override;
    void drawSpectra (const GuiSet& guiSet) override { chartFunction (guiSet); }

    /** Recomputes the geometry after the owner set the bounds or a range, then attaches. */
    void updateBounds();
    void remapBinPointsXs();

    void setChartType (TdFftChartType type);
    void setFallingDownType (TdFftFallDownType type);
    void setSpeed (float newSpeed);
    void setTilt (float dbPerOctave);
    void setDbRange (float newMinDb, float newMaxDb);
    void setFreeze (bool shouldFreeze);

    /** Makes the next frame draw every curve afresh, for an owner that reset the points and paths. */
    void redrawAll() noexcept { ++geometryVersion; }

    /** The 0.2 power of a distance by the bit-level approximation the spline uses. */
    static double fastPow02 (double value) noexcept;

    //==============================================================================
    TdFftProcessor& processor;
    int numCurves = 0;
    int maxColumns = 0;
    int columnStep = 1;
    float chartX = 0.0f, chartY = 0.0f, chartWidth = 0.0f, chartHeight = 0.0f;
    float bottomY = 0.0f;
    std::vector<int> columnXs;
    std::atomic<int> chartType { (int) TdFftChartType::line };
    std::vector<int> binCounts;
    std::vector<std::vector<td_Point<int>>> binPoints;
    int usedBinPoints = 0;
    int firstBinPoint = 0;
    float binWidthHz = 0.0f;
    float minFrequency = 10.0f, maxFrequency = 30000.0f;
    float pixelsPerLn = 0.0f;
    float minDb = -90.0f, maxDb = 0.0f;
    float speed = 1.0f;
    float fallCoefficient = 0.04f;
    float linearFallDbPerSecond = 48.0f;
    float linearFallPixelsPerSecond = 0.0f;
    bool freeze = false;
    float tiltDbPerOctave = 0.0f;
    std::atomic<bool> boundsChanged { false };
    std::atomic<int64_t> numBins { 0 };
    std::atomic<int64_t> numColumns { 0 };
    std::vector<juce::Path> paths;
    std::vector<std::vector<juce::Point<float>>> columnPoints;
    juce::AffineTransform tiltTransform;
    std::vector<bool> curveEnabled;
    float markerSizeLimit = 0.0f;
    float markerSize = 1.0f;
    TdFftFallDownType fallDownType = TdFftFallDownType::exponential;
    std::function<float (const float& newY, const float& oldY)> fallFunction;
    std::function<void (const GuiSet&)> chartFunction;
    float frameElapsedMs = 16.666666f;

private:
    void computeFallCoefficient();
    void updateVerticalGeometry();
    void publishRows();
    void buildCurves (const GuiSet& guiSet, TdFftChartType style);
    bool fallTowards (std::vector<td_Point<int>>& pts, const float* data, int columns);
    void drawCurve (int curve, TdFftChartType style, int columns);
    int drawnTwinOf (int curve) const;
    float splineY (const std::vector<td_Point<int>>& pts, int s, int columnX) const noexcept;
    void addElement (juce::Path& path, TdFftChartType style, float x, float y) const;

    // Bumped by everything that moves a curve other than its points (bounds, range, tilt, style);
    // a curve drawn at the current version whose points stayed put is not drawn again.
    uint64_t geometryVersion = 1;
    std::vector<uint64_t> builtGeometry;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TdFftChartBuilder)
};
