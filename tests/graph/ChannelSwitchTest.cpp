/*
 * Tests for ChannelSwitchGraphNode. It owns two counting channel nodes, each filled with fake
 * section nodes in chart order. The selected-channel value picks which channel is shown, and only
 * that subtree stays registered as a parameter listener. The tests check listener attach and
 * detach on a switch, notification of later listeners, the dragged-section reset, channel values
 * outside the children, recall of a hidden channel, and a switch that is not attached.
 */
#include "GraphTestSupport.h"

#include <graph/ChannelSwitchGraphNode.h>

#include <gtest/gtest.h>

using namespace solvanor::test;

namespace
{
/** Remembers every value of the non-automatable ids it is registered for. */
struct NonAutomatableLog : TdParamsManager::NonAutomatableParamListener
{
    void nonAutomatableParamValueChanged (int id, juce::var value) override { heard.push_back ({ id, value }); }
    std::vector<std::pair<int, juce::var>> heard;
};

class ChannelSwitch : public ChannelCurveFixture
{
protected:
    ChannelSwitch()
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            auto node = std::make_unique<CountingChannelNode> (manager, channel);
            // Sections are added in the order chartSectionOrder gives for that channel.
            for (auto s : chartSectionOrder (channel))
                node->addNode (std::make_unique<FakeSectionNode> (manager, s));
            // A raw pointer is kept before ownership moves into the switch.
            channels[channel] = node.get();
            channelSwitch.addNode (std::move (node));
        }

        // Ranges and size are set before the switch attaches at the end of the constructor.
        channelSwitch.setChartGainRange_Impl ({ -15.0f, 15.0f }, true);
        channelSwitch.setChartFrequencyRange_Impl ({ 9.0f, 50000.0f }, true);
        channelSwitch.setGraphSize (chartWidth, chartHeight, true);

        // Outside stereo, where the selected channel is the one on show.
        set (ParamData::eqModeParamId, 2.0f);
        channelSwitch.updateListenersImplementation (true);
    }

    // Tests that register the log on the drag id rely on this removal.
    ~ChannelSwitch() override { manager.removeNonAutomatableParamListener (&log, ParamData::mouseDragFilter); }

    void select (int channel) { manager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, channel); }

    bool listensToEveryId (const ChannelGraphNode* node, int channel)
    {
        // Checks the channel's id, left id plus channel, for every registration id.
        for (auto id : ChannelGraphNode::getLeftRegistrationIds())
            if (! manager.getAutomatableParameter (id + channel)->listeners.contains (const_cast<ChannelGraphNode*> (node)))
                return false;
        return true;
    }

    bool listensToAnyId (const ChannelGraphNode* node)
    {
        // Scans every parameter, so any stray registration fails the check.
        for (int id = 0; id < manager.getNumParams(); ++id)
            if (manager.getAutomatableParameter (id)->listeners.contains (const_cast<ChannelGraphNode*> (node)))
                return true;
        return false;
    }

    static FakeSectionNode& section (ChannelGraphNode* node, int bit)
    {
        // at throws if the channel has no section for that bit.
        return *static_cast<FakeSectionNode*> (node->getSectionMap().at (bit));
    }

    ChannelSwitchGraphNode channelSwitch { manager };
    ChannelGraphNode* channels[2] {};
    NonAutomatableLog log;
};
} // namespace

TEST_F (ChannelSwitch, OnlyTheShownSubtreeListensAfterASwitch)
{
    ASSERT_EQ (channelSwitch.getShownChannel(), channels[0]);
    EXPECT_TRUE (listensToEveryId (channels[0], 0));
    EXPECT_FALSE (listensToAnyId (channels[1]));

    select (1);
    EXPECT_EQ (channelSwitch.getShownChannel(), channels[1]);
    EXPECT_TRUE (listensToEveryId (channels[1], 1));
    EXPECT_FALSE (listensToAnyId (channels[0]));

    // Each section node heard its subtree's attach or detach after its channel node.
    EXPECT_EQ (section (channels[1], ParamData::eq1R).attachCalls.back(), true);
    EXPECT_EQ (section (channels[0], ParamData::eq1L).attachCalls.back(), false);
}

TEST_F (ChannelSwitch, DetachingInsideTheSelectionNotificationSkipsNoOtherListener)
{
    // Listeners registered after the tree: the left node leaves the list of the very id whose
    // notification is running, and nobody behind it may lose a turn.
    NonAutomatableLog behind;
    manager.addNonAutomatableParamListener (&behind, ParamData::selectedChannel, TdParamsManager::registerOnly);

    select (1);
    select (0);
    select (1);

    // All three selections reached the listener behind the tree, the last one being 1.
    ASSERT_EQ (behind.heard.size(), 3u);
    EXPECT_EQ ((int) behind.heard.back().second, 1);
    manager.removeNonAutomatableParamListener (&behind, ParamData::selectedChannel);
}

TEST_F (ChannelSwitch, ANewChannelResetsTheDraggedSectionAndTheSameOneDoesNothing)
{
    manager.addNonAutomatableParamListener (&log, ParamData::mouseDragFilter, TdParamsManager::registerOnly);

    // Selecting the channel already shown writes no drag reset.
    select (0); // unchanged
    EXPECT_TRUE (log.heard.empty());

    select (1);
    ASSERT_EQ (log.heard.size(), 1u);
    // Switching to a new channel writes noFilter to the dragged-section id.
    EXPECT_EQ ((int) log.heard[0].second, (int) ParamData::noFilter);
}

TEST_F (ChannelSwitch, AChannelOutsideTheChildrenDetachesBothAndPaintsNothing)
{
    manager.addNonAutomatableParamListener (&log, ParamData::mouseDragFilter, TdParamsManager::registerOnly);
    std::vector<int> paintLog;
    for (auto* node : channels)
        for (auto& [bit, s] : node->getSectionMap())
            static_cast<FakeSectionNode*> (s)->paintLog = &paintLog;

    // Channel 2 and -1 name no child: nothing is shown, neither channel listens, and painting
    // draws no section.
    for (int bad : { 2, -1 })
    {
        SCOPED_TRACE (bad);
        select (bad);
        EXPECT_EQ (channelSwitch.getShownChannel(), nullptr);
        EXPECT_FALSE (listensToAnyId (channels[0]));
        EXPECT_FALSE (listensToAnyId (channels[1]));

        juce::Image image (juce::Image::ARGB, 8, 8, true);
        juce::Graphics g (image);
        channelSwitch.paintGraph (g);
        EXPECT_TRUE (paintLog.empty());
    }

    // Two writes, one for each out-of-range selection.
    EXPECT_EQ (log.heard.size(), 2u); // each new value reset the dragged section

    select (0);
    // A NaN selection also leaves no channel shown.
    manager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, std::nan (""));
    EXPECT_EQ (channelSwitch.getShownChannel(), nullptr);
    EXPECT_FALSE (listensToAnyId (channels[0]));

    // Selecting 0 again attaches the left channel to every id once more.
    select (0);
    EXPECT_TRUE (listensToEveryId (channels[0], 0));
}

TEST_F (ChannelSwitch, AHiddenChannelIsBroughtUpToDateWhenShown)
{
    // Right-channel values are written while that channel is hidden. Each of these ids is a left
    // id plus one.
    set (ParamData::engageRParamId, 1.0f);
    set (48, 0.0f);  // PUL R on
    set (56, 6.0f);  // PUL R hi boost
    const auto before = channels[1]->getCurve();

    select (1);
    EXPECT_NE (channels[1]->getCurve(), before);
    const auto& c = channels[1]->getCurve();
    // Showing the channel brings in the hi boost, so the peak exceeds 3 dB.
    EXPECT_GT (*std::max_element (c.begin(), c.end()), 3.0f);
}

TEST_F (ChannelSwitch, DetachedSwitchIgnoresTheSelection)
{
    // Once detached, the switch keeps the left channel shown whatever is selected.
    channelSwitch.updateListenersImplementation (false);
    select (1);
    EXPECT_EQ (channelSwitch.getShownChannel(), channels[0]);
}
