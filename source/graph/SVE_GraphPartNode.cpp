#include "graph/SVE_GraphPartNode.h"

SVE_GraphPartNode::SVE_GraphPartNode (ParamData::FilterHandleId s, juce::Colour c)
    : GraphColouredNode (c), section (s)
{
}

SVE_GraphPartNode::~SVE_GraphPartNode() = default;

void SVE_GraphPartNode::setHandle (std::unique_ptr<ChartHandle> newHandle)
{
    handle = std::move (newHandle);
}

void SVE_GraphPartNode::storeChartGainRange (juce::Range<float> range, bool recursive)
{
    GraphColouredNode::storeChartGainRange (range, recursive);
    if (handle != nullptr)
        handle->setChartGainRange (range);
}

void SVE_GraphPartNode::setChartFrequencyRange_Impl (juce::Range<float> range, bool recursive)
{
    GraphColouredNode::setChartFrequencyRange_Impl (range, recursive);
    if (handle != nullptr)
        handle->setChartFreqRange (range);
}

void SVE_GraphPartNode::setGraphSize (int w, int h, bool recursive)
{
    GraphColouredNode::setGraphSize (w, h, recursive);
    if (handle != nullptr)
        handle->setChartSize (w, h);
}

void SVE_GraphPartNode::paintGraph (juce::Graphics& g)
{
    GraphColouredNode::paintGraph (g);
}

void SVE_GraphPartNode::paintHandle (juce::Graphics& g)
{
    if (handle != nullptr)
        handle->paintHandle (g);
}

void SVE_GraphPartNode::performAnimation (double elapsedMs)
{
    GraphColouredNode::performAnimation (elapsedMs);
    if (handle != nullptr)
        handle->performAnimation (elapsedMs);
}

void SVE_GraphPartNode::onAnimationEnd()
{
    GraphColouredNode::onAnimationEnd();
    if (handle != nullptr)
        handle->onAnimationEnd();
}
