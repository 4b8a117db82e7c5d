/*
 * Gives the drawing hooks do-nothing defaults, and keeps the chart rows in separate atomics for
 * the analyser thread to read.
 */
#include "TdFftPathBuilder.h"

void TdFftPathBuilder::prepareToDraw (int, int, int) {}

int TdFftPathBuilder::getNumCurveFlags() const noexcept { return 0; }

void TdFftPathBuilder::setCurveEnabled (int, bool) {}

void TdFftPathBuilder::drawSpectra (const std::vector<juce::AudioBuffer<float>>&) {}

TdFftPathBuilder::ChartRows TdFftPathBuilder::getChartRows() const noexcept
{
    return { chartY.load(), chartHeight.load(), bottomY.load(), minDb.load(), maxDb.load() };
}

void TdFftPathBuilder::setChartRows (const ChartRows& rows) noexcept
{
    // Each field is stored on its own; the five are not written as one unit.
    chartY.exchange (rows.top);
    chartHeight.exchange (rows.height);
    bottomY.exchange (rows.bottom);
    minDb.exchange (rows.minDb);
    maxDb.exchange (rows.maxDb);
}
