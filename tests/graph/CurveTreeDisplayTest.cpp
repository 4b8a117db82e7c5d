/*
 * Runs a GraphRootComponent built without a frame clock, so it uses the display's own frames. The
 * root is placed on the desktop with a channel switch holding both channel nodes. It then checks
 * that two engage L changes in a row each fade the left line to its target and stop animating.
 * pumpUntil must report success, so a fade that never ends fails the test.
 */
#include "GraphFakes.h"

#include <graph/ChannelSwitchGraphNode.h>
#include <graph/GraphRootComponent.h>
#include <params/ParamsTestSupport.h>
#include <support/WindowFixture.h>

#include <gtest/gtest.h>

using namespace solvanor::test;

namespace
{
class CurveTreeOnScreen : public WindowFixture
{
protected:
    ParamsTestProcessor processor;
    SolvaneParamsManager& manager = processor.getManager();
};
} // namespace

TEST_F (CurveTreeOnScreen, DisplayFramesRunTheFadeToItsEndAndStopTwice)
{
    GraphRootComponent root; // the display's own frames
    auto channelSwitch = std::make_unique<ChannelSwitchGraphNode> (manager);
    auto left = std::make_unique<ChannelGraphNode> (manager, 0);
    auto* leftNode = left.get();
    channelSwitch->addNode (std::move (left));
    channelSwitch->addNode (std::make_unique<ChannelGraphNode> (manager, 1));
    root.addNode (std::move (channelSwitch));
    root.setVisible (true);
    root.setChartFrequencyRange_Impl ({ 9.0f, 50000.0f }, true);
    root.setBounds (0, 0, 400, 200);
    root.addToDesktop (0);
    manager.addParamListener (&root, ParamData::engageLParamId, TdParamsManager::registerOnly);

    // Two animations back to back: the second starts while the first one's frames are stopping.
    for (auto engaged : { 0.0f, 1.0f })
    {
        manager.setParamValue (nullptr, ParamData::engageLParamId, engaged);
        ASSERT_TRUE (root.isAnimating());
        ASSERT_TRUE (pumpUntil ([&] { return ! root.isAnimating(); }));
        // Engage off fades the left line to 0.7 and engage on fades it back to 1.0.
        EXPECT_FLOAT_EQ (leftNode->getLineAlpha(), engaged != 0.0f ? 1.0f : 0.7f);
    }

    // The listener is removed before the root goes out of scope, so the manager keeps no pointer
    // to a destroyed root.
    manager.removeParamListener (&root, ParamData::engageLParamId);
    root.removeFromDesktop();
}
