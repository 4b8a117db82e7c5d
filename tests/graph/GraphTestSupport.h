#pragma once

#include "GraphFakes.h"

#include <params/ParamsTestSupport.h>
#include <support/MessageFixture.h>

namespace solvanor::test
{
constexpr int chartWidth = 1038;
constexpr int chartHeight = 379;

/** The real parameter model and one channel's curve tree (a counting channel node with the chart's
    ten fake sections), laid out on the chart's full range and size.
*/
class ChannelCurveFixture : public MessageFixture
{
protected:
    CountingChannelNode& makeChannel (int channel)
    {
        auto node = std::make_unique<CountingChannelNode> (manager, channel);
        for (auto s : chartSectionOrder (channel))
            node->addNode (std::make_unique<FakeSectionNode> (manager, s));

        auto& n = *node;
        owned.push_back (std::move (node));
        n.setChartGainRange_Impl ({ -15.0f, 15.0f }, true);
        n.setChartFrequencyRange_Impl ({ 9.0f, 50000.0f }, true);
        n.setGraphSize (chartWidth, chartHeight, true);
        return n;
    }

    void set (int id, float value) { manager.setParamValue (nullptr, id, value); }

    ParamsTestProcessor processor;
    SolvaneParamsManager& manager = processor.getManager();
    std::vector<std::unique_ptr<CountingChannelNode>> owned;
};
} // namespace solvanor::test
