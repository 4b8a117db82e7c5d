#pragma once

#include "chart/ChartPanelView.h"
#include "editor/HeaderPanelView.h"
#include "editor/ParamsPanelView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SolvanePluginInstance;
class SolvaneParamsManager;

/** The editor's body under the menu bar: the header, the chart area (curves, handles, analyser,
    meters) and the filter boxes in one column, over the product's background. It has no binding of
    its own: every parameter link lives in the panels it builds.

    Message thread only. The frame clock (the chart's fades and the analyser's frames) must outlive
    the view.
*/
class SolvaneView final : public juce::Component
{
public:
    SolvaneView (SolvanePluginInstance& processor, SolvaneParamsManager& paramsManager,
                 FrameClock& clock = FrameClock::getDefault());
    ~SolvaneView() override;

    HeaderPanelView& getHeaderPanel() noexcept { return *headerPanel; }
    ChartPanelView& getChartPanel() noexcept { return *chartPanel; }
    ParamsPanelView& getParamsPanel() noexcept { return *paramsPanel; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    SolvaneParamsManager& paramsManager;
    std::unique_ptr<HeaderPanelView> headerPanel;
    // Destroyed before the header and after the boxes; its analyser view stops the analyser thread.
    std::unique_ptr<ChartPanelView> chartPanel;
    std::unique_ptr<ParamsPanelView> paramsPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SolvaneView)
};
