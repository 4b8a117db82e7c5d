#pragma once

#include "editor/HeaderPanelView.h"
#include "editor/ParamsPanelView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SolvanePluginInstance;
class SolvaneParamsManager;

/** The editor's body under the menu bar: the header, the chart area and the filter boxes in one
    column, over the product's background. It has no binding of its own: every parameter link lives
    in the panels it builds.

    Message thread only.
*/
class SolvaneView final : public juce::Component
{
public:
    SolvaneView (SolvanePluginInstance& processor, SolvaneParamsManager& paramsManager);
    ~SolvaneView() override;

    HeaderPanelView& getHeaderPanel() noexcept { return *headerPanel; }
    juce::Component& getChartPanel() noexcept { return *chartPanel; }
    ParamsPanelView& getParamsPanel() noexcept { return *paramsPanel; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    SolvaneParamsManager& paramsManager;
    std::unique_ptr<HeaderPanelView> headerPanel;
    // Holds the chart area's place until the chart view is built: an empty slot of its bounds.
    std::unique_ptr<juce::Component> chartPanel;
    std::unique_ptr<ParamsPanelView> paramsPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SolvaneView)
};
