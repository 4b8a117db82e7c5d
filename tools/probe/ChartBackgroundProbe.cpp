#include "ProbeRegistry.h"

#include <chart/ChartBackground.h>
#include <params/ParamData.h>
#include <params/SolvaneParamsManager.h>

// The grid behind the chart (design size 1095 x 418), labelled for "GRAPH SCALE" as the model holds it.
static const probe::Registration chartBackground { "chart-background", [] (probe::Context& c)
{
    auto grid = std::make_unique<ChartBackground>();
    grid->setGraphScale (c.manager.getNonAutomatableParamValue (ParamData::graphScale) == juce::var (0) ? 0 : 1);
    return std::unique_ptr<juce::Component> (std::move (grid));
} };
