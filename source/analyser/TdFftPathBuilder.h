#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <vector>

/** What the analyser engine needs of the chart builder that draws its spectra: a preparation for
    a sample rate, FFT size and curve count, the curve flags, the per-frame drawing step, and the
    chart rows the analyser thread maps levels onto.

    The base does nothing: it draws nothing and keeps the default rows, which the engine also uses
    while no builder is attached.

    Threads: everything on the message thread, except getChartRows, which the "TD FFT thread" calls
    once for each spectrum; the rows are atomics, so a resize shows at the latest in the next spectrum.
*/
class TdFftPathBuilder
{
public:
    /** Where levels land on the chart, in pixels of the owning view (smaller y = louder). */
    struct ChartRows
    {
        float top = 0.0f;       ///< chartY: the row of maxDb
        float height = 0.0f;    ///< chartHeight: minDb lies at top + height
        float bottom = 0.0f;    ///< bottomY: the floor row, the y of an empty spectrum
        float minDb = -90.0f;
        float maxDb = 0.0f;
    };

    TdFftPathBuilder() = default;
    virtual ~TdFftPathBuilder() = default;

    /** Sizes the per-curve state; called on attachment and after every change of FFT size or
        window count. */
    virtual void prepareToDraw (int sampleRate, int fftSize, int numCurves);

    /** Number of per-curve enabled flags the builder holds. */
    virtual int getNumCurveFlags() const noexcept;

    /** Sets one curve flag; the engine copies its layouts' flags here. */
    virtual void setCurveEnabled (int curve, bool enabled);

    /** The per-frame step: builds the curves from a GUI buffer set (channel 0 of buffer k holds the
        rows of curve k, one per bin below half the FFT size). */
    virtual void drawSpectra (const std::vector<juce::AudioBuffer<float>>& guiSet);

    /** Any thread. */
    ChartRows getChartRows() const noexcept;

    /** Message thread: publishes new rows for the analyser thread. */
    void setChartRows (const ChartRows& rows) noexcept;

private:
    std::atomic<float> chartY { 0.0f }, chartHeight { 0.0f }, bottomY { 0.0f };
    std::atomic<float> minDb { -90.0f }, maxDb { 0.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TdFftPathBuilder)
};
