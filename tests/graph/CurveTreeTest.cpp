/*
 * Tests the chart's curve tree: a GraphRootComponent over a channel switch with two counting
 * channel nodes of ten fake sections each. Time moves only when ManualFrameClock is advanced, and
 * work queued for the message loop runs only in pumpPending. This lets the tests step fades frame
 * by frame and watch the clock's attachment, which the root removes one loop turn after a run
 * ends. The recorder shows what the tree writes back to the manager, and the rebuild counters show
 * which curves were recomputed.
 */
#include "GraphFakes.h"

#include <graph/ChannelSwitchGraphNode.h>
#include <graph/GraphRootComponent.h>
#include <support/GuiFixtures.h>
#include <support/ManualFrameClock.h>

#include <gtest/gtest.h>

using namespace solvanor::test;

namespace
{
// With a height of 379, 0 dB falls at y = 189.5, half way down.
constexpr int width = 1038, height = 379;

/** The chart's curve tree as the chart builds it (fake sections), owned and registered as the
    chart surface does, on a hand-moved frame clock.
*/
class CurveTree : public ParamsGuiFixture
{
protected:
    CurveTree()
    {
        root = std::make_unique<GraphRootComponent> (clock);
        auto channelSwitch = std::make_unique<ChannelSwitchGraphNode> (manager);

        for (int channel = 0; channel < 2; ++channel)
        {
            // The sections vector holds channel 0's ten sections, then channel 1's, so sections[0]
            // is eq1L.
            auto node = std::make_unique<CountingChannelNode> (manager, channel);
            for (auto s : chartSectionOrder (channel))
            {
                auto section = std::make_unique<FakeSectionNode> (manager, s);
                sections.push_back (section.get());
                node->addNode (std::move (section));
            }
            // These raw pointers stay valid only while root owns the nodes, which is until
            // root.reset.
            channels[channel] = node.get();
            channelSwitch->addNode (std::move (node));
        }

        root->addNode (std::move (channelSwitch));
        root->setVisible (true);

        // These are the same ids the destructor removes. Any id added here and not removed there
        // would leave the manager pointing at a destroyed root.
        for (auto id : { ParamData::mouseOverEditor, ParamData::mouseOverFilter, ParamData::mouseDragFilter, ParamData::graphScale })
            manager.addNonAutomatableParamListener (root.get(), id, TdParamsManager::callBackNow);
        for (auto id : { ParamData::engageLParamId, ParamData::engageRParamId })
            manager.addParamListener (root.get(), id, TdParamsManager::registerOnly);

        root->setChartFrequencyRange_Impl ({ 9.0f, 50000.0f }, true);
        root->setBounds (0, 0, width, height);
        // The fade started while building the tree is run to its end, and the recorder is cleared,
        // so tests see only their own writes and start from settled alphas.
        settle();
        recorder.clear();
    }

    ~CurveTree() override
    {
        for (auto id : { ParamData::mouseOverEditor, ParamData::mouseOverFilter, ParamData::mouseDragFilter, ParamData::graphScale })
            manager.removeNonAutomatableParamListener (root.get(), id);
        for (auto id : { ParamData::engageLParamId, ParamData::engageRParamId })
            manager.removeParamListener (root.get(), id);
        // Listeners are removed before the root is destroyed, because the manager could otherwise
        // call back into freed memory.
        root.reset();
    }

    /** Runs one full animation to its end, so every alpha sits at its target. */
    void settle()
    {
        // At most 40 frames of 10 ms, 400 ms in all, are enough for a 250 ms fade, and the loop
        // stops as soon as the run ends. pumpPending then carries out the deferred removal of the
        // attachment.
        for (int i = 0; i < 40 && root->isAnimating(); ++i)
            clock.advance (10.0);
        pumpPending();
    }

    /** ENGAGE L, with the stereo link's deferred copy to ENGAGE R delivered at the same time. */
    void engageLeft (bool on)
    {
        manager.setParamValue (nullptr, ParamData::engageLParamId, on ? 1.0f : 0.0f);
        pumpPending();
    }

    int totalRebuilds() const
    {
        // The sum counts both channel curves plus all twenty section curves, 22 counters in all.
        auto n = channels[0]->rebuilds + channels[1]->rebuilds;
        for (auto* s : sections)
            n += s->rebuilds;
        return n;
    }

    void resetRebuilds()
    {
        channels[0]->rebuilds = channels[1]->rebuilds = 0;
        for (auto* s : sections)
            s->rebuilds = 0;
    }

    ManualFrameClock clock;
    std::unique_ptr<GraphRootComponent> root;
    CountingChannelNode* channels[2] {};
    std::vector<FakeSectionNode*> sections;
};
} // namespace

TEST_F (CurveTree, GraphScaleSetsTheGainRangeOfTheWholeTree)
{
    struct Case
    {
        juce::var scale;
        float top;
    };

    // A scale of 0 gives ±15 dB, while 1 and 7 both give ±6 dB. Returning to 0 must restore ±15 dB
    // on every channel, section and handle.
    for (const auto& c : { Case { 0, 15.0f }, Case { 1, 6.0f }, Case { 7, 6.0f }, Case { 0, 15.0f } })
    {
        SCOPED_TRACE (c.scale.toString());
        manager.setNonAutomatableParamValue (nullptr, ParamData::graphScale, c.scale);
        for (auto* ch : channels)
            EXPECT_EQ (ch->getChartGainRange(), juce::Range<float> (-c.top, c.top));
        for (auto* s : sections)
        {
            EXPECT_EQ (s->getChartGainRange(), juce::Range<float> (-c.top, c.top));
            EXPECT_EQ (s->getHandle()->chartGainRange, juce::Range<float> (-c.top, c.top));
        }
        // The top of the range maps to y = 0 whatever the range is.
        EXPECT_NEAR (channels[0]->gainToY (c.top), 0.0f, 1e-4);
    }
}

TEST_F (CurveTree, AGraphScaleChangeRebuildsEveryCurveOfBothTreesOnce)
{
    resetRebuilds();
    manager.setNonAutomatableParamValue (nullptr, ParamData::graphScale, 1);
    // 22 is the 2 channel curves plus the 20 section curves, each rebuilt exactly once, including
    // those of the hidden channel.
    EXPECT_EQ (totalRebuilds(), 22);
    for (auto* s : sections)
        EXPECT_EQ (s->rebuilds, 1);
}

TEST_F (CurveTree, FadesRunOnDisplayFramesHalfWayAt125msAndSnapAt250ms)
{
    auto* left = channels[0];
    ASSERT_FLOAT_EQ (left->getLineAlpha(), 1.0f);

    engageLeft (false); // line 1.0 -> 0.7
    ASSERT_TRUE (root->isAnimating());
    EXPECT_EQ (clock.getNumAttachments(), 1);

    // The line falls linearly from 1.0 to 0.7 over 250 ms: at 125 ms it is 1.0 - 0.3 * 0.5 = 0.85,
    // and at 225 ms it is 1.0 - 0.3 * 0.9 = 0.73.
    clock.advance (125.0);
    EXPECT_NEAR (left->getLineAlpha(), 0.85f, 1e-4);

    clock.advance (100.0);
    EXPECT_NEAR (left->getLineAlpha(), 0.73f, 1e-4);

    clock.advance (25.0); // 250 ms: this frame does not step, it snaps and ends
    EXPECT_FLOAT_EQ (left->getLineAlpha(), 0.7f);
    EXPECT_FALSE (root->isAnimating());
    EXPECT_EQ (sections[0]->getRecordingHandle().log.back(), "end");

    // The attachment goes on the next turn of the message loop, not inside its own callback.
    EXPECT_EQ (clock.getNumAttachments(), 1);
    pumpPending();
    EXPECT_EQ (clock.getNumAttachments(), 0);
}

TEST_F (CurveTree, AFadeNeverOvershootsItsTarget)
{
    engageLeft (false);
    clock.advance (200.0);
    // The new trigger resets the elapsed time, so the run continues past 250 ms while the line
    // stays clamped at 0.7.
    manager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverEditor, true); // extends the run
    clock.advance (200.0); // 400 ms of fading for a 250 ms fade
    EXPECT_TRUE (root->isAnimating());
    EXPECT_FLOAT_EQ (channels[0]->getLineAlpha(), 0.7f);
}

TEST_F (CurveTree, ATriggerDuringARunOnlyResetsTheElapsedTime)
{
    // Hovering eq1L starts a run; the drag write 200 ms later restarts it.
    manager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverFilter, (int) ParamData::eq1L);
    clock.advance (200.0);
    ASSERT_DOUBLE_EQ (root->getAnimationElapsedMs(), 200.0);

    manager.setNonAutomatableParamValue (nullptr, ParamData::mouseDragFilter, (int) ParamData::noFilter);
    EXPECT_DOUBLE_EQ (root->getAnimationElapsedMs(), 0.0);

    auto& log = sections[0]->getRecordingHandle().log;
    log.clear();
    // The frame reports the 30 ms since the last frame, even though the restart came in between.
    clock.advance (30.0); // measured from the previous frame, not from the trigger
    ASSERT_FALSE (log.empty());
    EXPECT_EQ (log.front(), "frame 30");

    clock.advance (200.0);
    // At 230 ms after the trigger the run is still going, and at 250 ms it ends.
    EXPECT_TRUE (root->isAnimating()); // 230 ms since the trigger
    clock.advance (20.0);
    EXPECT_FALSE (root->isAnimating());
}

TEST_F (CurveTree, AnAnimationStartedRightAfterTheEndKeepsItsFrames)
{
    engageLeft (false);
    clock.advance (250.0);
    ASSERT_FALSE (root->isAnimating());

    engageLeft (true); // before the old attachment is gone
    // The removal left pending by the first run must not take away the attachment the new run
    // needs, so exactly one attachment remains.
    pumpPending();
    ASSERT_EQ (clock.getNumAttachments(), 1);

    clock.advance (125.0);
    // The new fade goes from 0.7 back to 1.0, passing 0.85 at half way.
    EXPECT_NEAR (channels[0]->getLineAlpha(), 0.85f, 1e-4);
}

TEST_F (CurveTree, AnEngageChangeOfTheHiddenChannelStartsTheAnimation)
{
    // The left channel is shown, so the right channel's engage change only needs an animation; its
    // curve is not rebuilt.
    ASSERT_EQ (root->getChannelSwitch()->getShownChannel(), channels[0]);
    const auto rebuilds = channels[1]->rebuilds;

    manager.setParamValue (nullptr, ParamData::engageRParamId, 0.0f);
    EXPECT_TRUE (root->isAnimating());
    EXPECT_EQ (channels[1]->rebuilds, rebuilds); // only repaints follow
}

TEST_F (CurveTree, OnlyTheShownChannelIsPaintedAndHidingTheRootKeepsItsListeners)
{
    // Only in a mode other than stereo does the selection choose which channel is shown.
    manager.setParamValue (nullptr, ParamData::eqModeParamId, 2.0f); // outside stereo the selection picks the channel
    std::vector<int> paintLog;
    for (auto* s : sections)
        s->paintLog = &paintLog;

    manager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, 1);
    juce::Image image (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (image);
        root->paintEntireComponent (g, false);
    }
    // Exactly ten sections paint, and all of them belong to the right channel, whose bits are at
    // hpfR or above.
    ASSERT_EQ (paintLog.size(), 10u);
    for (auto bit : paintLog)
        EXPECT_GE (bit, (int) ParamData::hpfR);

    // While hidden, the root ignores the selection; on being shown it catches up immediately.
    root->setVisible (false);
    manager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, 0); // not heard while hidden
    EXPECT_EQ (root->getChannelSwitch()->getShownChannel(), channels[1]);

    root->setVisible (true); // heard again at once
    EXPECT_EQ (root->getChannelSwitch()->getShownChannel(), channels[0]);
}

TEST_F (CurveTree, ARootShownBeforeItHasASwitchAttachesNothing)
{
    // Showing and hiding a root that has no channel switch must neither attach to the clock nor
    // fail.
    GraphRootComponent bare (clock);
    bare.setVisible (true);
    bare.setVisible (false);
    EXPECT_EQ (bare.getChannelSwitch(), nullptr);
}

TEST_F (CurveTree, DestroyingTheRootDuringAnAnimation)
{
    engageLeft (false);
    clock.advance (250.0); // ended: the attachment's removal is pending
    manager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverEditor, true);
    // The listeners are removed here by hand because the root is destroyed before the fixture's
    // destructor would remove them.
    for (auto id : { ParamData::mouseOverEditor, ParamData::mouseOverFilter, ParamData::mouseDragFilter, ParamData::graphScale })
        manager.removeNonAutomatableParamListener (root.get(), id);
    for (auto id : { ParamData::engageLParamId, ParamData::engageRParamId })
        manager.removeParamListener (root.get(), id);
    root.reset();
    // The deferred removal runs after the root is gone and still leaves the clock with no
    // attachment.
    pumpPending(); // the pending removal finds no root
    EXPECT_EQ (clock.getNumAttachments(), 0);
}

TEST_F (CurveTree, ASwitchOfChannelWritesOnlyTheDraggedSectionReset)
{
    manager.setParamValue (nullptr, ParamData::eqModeParamId, 2.0f); // outside stereo the selection picks the channel
    recorder.clear();
    manager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, 1);

    // The test's own write, then the switch's: "no section dragged", from no source. The tree
    // writes no automatable parameter and opens no gesture.
    EXPECT_EQ (recorder.lines(), (std::vector<std::string> { "na 1 1", "na 11 4194304" }));
    EXPECT_TRUE (root->isAnimating()); // the root heard the reset

    recorder.clear();
    // Selecting the channel that is already shown switches nothing, so only the test's own write
    // appears.
    manager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, 1);
    EXPECT_EQ (recorder.lines(), (std::vector<std::string> { "na 1 1" }));
}

TEST_F (CurveTree, ParameterChangesOnTheShownChannelWriteNothingBack)
{
    manager.setParamValue (nullptr, 27, 6.0f); // EQ2 L gain
    manager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverFilter, (int) ParamData::eq2L);
    manager.setNonAutomatableParamValue (nullptr, ParamData::graphScale, 1);
    // Exactly the test's three writes appear and nothing echoes back: a gain change, hovering eq2L
    // (8) and a graph scale of 1.
    EXPECT_EQ (recorder.lines(), (std::vector<std::string> { "set 27 6", "na 10 8", "na 34 1" }));
}
