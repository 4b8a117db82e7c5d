/*
 * Builds the header, chart and parameter panels and stacks them in one column over a plain
 * background fill. The header takes the top 100 units, the parameter boxes the bottom 165, and the
 * chart the height left between them.
 */
#include "editor/SolvaneView.h"

#include "lookandfeel/GuiColours.h"

namespace
{
constexpr int headerHeight = 100;
constexpr int paramsHeight = 165;
} // namespace

SolvaneView::SolvaneView (SolvanePluginInstance& processor, SolvaneParamsManager& manager, FrameClock& clock)
    : paramsManager (manager)
{
    headerPanel = std::make_unique<HeaderPanelView> (paramsManager);
    addAndMakeVisible (*headerPanel);

    chartPanel = std::make_unique<ChartPanelView> (processor, paramsManager, clock);
    addAndMakeVisible (*chartPanel);

    paramsPanel = std::make_unique<ParamsPanelView> (paramsManager);
    addAndMakeVisible (*paramsPanel);

    setOpaque (true);
}

SolvaneView::~SolvaneView()
{
    // Torn down in reverse order of building: the boxes first, then the chart, then the header.
    paramsPanel.reset();
    chartPanel.reset();
    headerPanel.reset();
}

void SolvaneView::paint (juce::Graphics& g)
{
    g.fillAll (GuiColours::backgroundColour);
}

void SolvaneView::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    headerPanel->setBounds (0, 0, w, headerHeight);
    // The chart's height is what the two fixed bands leave: a view 590 high gives the chart 590 -
    // 100 - 165 = 325.
    chartPanel->setBounds (0, headerHeight, w, h - headerHeight - paramsHeight);
    paramsPanel->setBounds (0, h - paramsHeight, w, paramsHeight);
}
