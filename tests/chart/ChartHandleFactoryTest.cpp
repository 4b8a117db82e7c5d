/*
 * Tests how ChartHandleFactory's handles attach to the section curves of a ChannelGraphNode. The
 * first test checks the kind of handle each curve gets. The second checks that a handle's hold
 * timer runs on the clock passed to the factory. The third checks that dragging the low boost
 * handle carries the low cut handle along through the shared parameter. Each test builds a node
 * and calls SectionCurves::addTo with a factory-made handle maker, then drives the handles
 * directly with no panel in between.
 */
#include <chart/ChartHandleFactory.h>
#include <chart/HpfFilterHandle.h>
#include <chart/LpfFilterHandle.h>
#include <chart/ParametricFilterHandle.h>
#include <chart/PassiveHiBoostFilterHandle.h>
#include <chart/PassiveHiCutFilterHandle.h>
#include <chart/PassiveLoBoostFilterHandle.h>
#include <chart/PassiveLoCutFilterHandle.h>

#include <graph/ChannelGraphNode.h>
#include <graph/SectionCurves.h>

#include <support/GuiFixtures.h>
#include <support/ManualFrameClock.h>
#include <support/SyntheticMouse.h>

#include <gtest/gtest.h>

using namespace solvanor::test;

namespace
{
// Adds nothing of its own; the ParamsGuiFixture base supplies the `manager` every test reads and
// writes.
class ChartHandles : public ParamsGuiFixture
{
};
} // namespace

TEST_F (ChartHandles, EverySectionCurveGetsItsOwnKindOfHandleOnItsPoint)
{
    // Runs once for channel 0 and once for channel 1, so every handle's channel must match the
    // node it hangs under.
    for (int channel = 0; channel < 2; ++channel)
    {
        ChannelGraphNode node (manager, channel);
        SectionCurves::addTo (node, manager, ChartHandleFactory::make (manager, nullptr, nullptr));
        // Ten sections per channel, which the four counts checked after the loop must add up to: 4
        // + 4 + 1 + 1.
        ASSERT_EQ (node.getNumChildren(), 10);

        int parametric = 0, passive = 0, hpf = 0, lpf = 0;
        for (int i = 0; i < node.getNumChildren(); ++i)
        {
            auto* part = dynamic_cast<SVE_GraphPartNode*> (node.getChild (i));
            ASSERT_NE (part, nullptr);
            auto* handle = part->getHandle();
            ASSERT_NE (handle, nullptr);
            EXPECT_EQ (handle->section, part->getSection());
            EXPECT_EQ (handle->channel, channel);

            parametric += dynamic_cast<ParametricFilterHandle*> (handle) != nullptr;
            // Each of the four passive kinds adds to one shared counter, so the expected 4 holds
            // whichever passive class each passive section gets.
            passive += dynamic_cast<PassiveLoBoostFilterHandle*> (handle) != nullptr || dynamic_cast<PassiveLoCutFilterHandle*> (handle) != nullptr
                       || dynamic_cast<PassiveHiBoostFilterHandle*> (handle) != nullptr || dynamic_cast<PassiveHiCutFilterHandle*> (handle) != nullptr;
            hpf += dynamic_cast<HpfFilterHandle*> (handle) != nullptr;
            lpf += dynamic_cast<LpfFilterHandle*> (handle) != nullptr;

            // Centred on the node's point once the node moves it.
            part->handlePosition = { 123.0f, 45.0f };
            // The handle takes its position from its part node's handlePosition, so it must be
            // centred on 123,45 right after this call.
            handle->updateHandlePosition();
            EXPECT_FLOAT_EQ (handle->bounds.getCentreX(), 123.0f);
            EXPECT_FLOAT_EQ (handle->bounds.getCentreY(), 45.0f);
        }

        EXPECT_EQ (parametric, 4);
        EXPECT_EQ (passive, 4);
        EXPECT_EQ (hpf, 1);
        EXPECT_EQ (lpf, 1);
    }
}

TEST_F (ChartHandles, HandlesHoldOnTheClockTheyAreGiven)
{
    // A hand-driven clock lets the hold delay elapse without waiting in real time.
    ManualFrameClock clock;
    ChannelGraphNode node (manager, 0);
    SectionCurves::addTo (node, manager, ChartHandleFactory::make (manager, nullptr, nullptr, clock));
    // An audition is only expected with the auditing option on; the EQ mode is set as the other
    // chart tests set it.
    manager.setNonAutomatableParamValue (nullptr, ParamData::auditingOption, true);
    manager.setParamValue (nullptr, ParamData::eqModeParamId, 1.0f);

    auto* hpf = node.getSectionMap().at ((int) ParamData::hpfL)->getHandle();
    ASSERT_NE (hpf, nullptr);
    hpf->startHoldTimer (200);
    // Advancing by exactly the 200 passed to startHoldTimer is enough for the hold to fire.
    clock.advance (200.0);
    EXPECT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::filterAuditionLeft), (int) ParamData::hpfAudition);
    // Ends the audition the hold started, so the left audition value does not stay set after the
    // test.
    hpf->stopFilterAudition();
}

TEST_F (ChartHandles, DraggingTheLowBoostSidewaysMovesTheLowCutHandleThroughItsCurveNode)
{
    ChannelGraphNode node (manager, 0);
    SectionCurves::addTo (node, manager, ChartHandleFactory::make (manager, nullptr, nullptr));
    // The gain range, frequency range and graph size fix the mapping from pixels to frequency, so
    // the drag to x = 290 below lands on 100 Hz.
    node.setChartGainRange_Impl ({ -15.0f, 15.0f }, true);
    node.setChartFrequencyRange_Impl ({ 9.0f, 50000.0f }, true);
    node.setGraphSize (1038, 379, true);
    manager.setParamValue (nullptr, ParamData::engageLParamId, 1.0f);
    manager.setParamValue (nullptr, 47, 0.0f); // the passive section in
    // Sets id 53 to 30, and the assertion below reads that back as the low cut handle's frequency,
    // so 53 feeds both passive low handles.
    manager.setParamValue (nullptr, 53, 30.0f);
    manager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, 0);
    // Turns the node's listeners on so parameter writes reach the handles; updateListeners (false)
    // at the end turns them off again.
    node.updateListeners (true);
    node.recallAllParams();

    auto* lowBoost = node.getSectionMap().at ((int) ParamData::loBoostL)->getHandle();
    auto* lowCut = node.getSectionMap().at ((int) ParamData::loCutL)->getHandle();
    ASSERT_FLOAT_EQ (lowCut->frequency, 30.0f);

    juce::Component surface;
    SyntheticMouse mouse (surface);
    const auto e = mouse.makeEvent ({}, {}, 1);
    lowBoost->performDragStart (e);
    // A sideways drag of the low boost writes id 53, and the low cut handle has to follow it: its
    // frequency and its x position on its curve node.
    lowBoost->performDragging ({ 290.0f, 150.0f }, e); // about 100 Hz
    EXPECT_FLOAT_EQ (manager.getParamValue (53), 100.0f);
    EXPECT_FLOAT_EQ (lowCut->frequency, 100.0f);
    EXPECT_FLOAT_EQ (lowCut->bounds.getCentreX(), node.getSectionMap().at ((int) ParamData::loCutL)->handlePosition.x);
    lowBoost->performDragEnd (e);
    // Clears the drag flag by hand, then checks that the low cut keeps 100 Hz after the drag and
    // that no gesture on 53 is left open.
    lowBoost->dragInProgress = false;
    EXPECT_FLOAT_EQ (lowCut->frequency, 100.0f);
    EXPECT_EQ (manager.getGestureCount (53), 0);
    node.updateListeners (false);
}
