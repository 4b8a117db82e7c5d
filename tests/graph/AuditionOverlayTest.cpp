/*
 * Tests for AuditionGraphNode. One overlay is built per channel on a shared ManualFrameClock, and
 * each covers the whole chart. Each test writes audition ids and other parameters through the
 * manager. It then reads back the overlay's fill and line paths as rectangles, its edge offsets,
 * its fade alphas and targets, and whether it is visible. The auditing option is switched on in
 * SetUp, so every test starts with auditions allowed.
 */
#include "GraphTestSupport.h"

#include <graph/AuditionGraphNode.h>
#include <support/ManualFrameClock.h>
#include <support/ParamRecorder.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace solvanor::test;
using ::testing::ElementsAre;

namespace
{
using Rect = juce::Rectangle<float>;

/** The rectangles of a path, in the order they were added. */
std::vector<Rect> rectanglesOf (const juce::Path& p)
{
    // Each sub-path becomes one rectangle, its bounds. A new sub-path flushes the one being
    // gathered. Only move and line points are copied, so bounds come from those points alone. An
    // empty path gives an empty vector.
    std::vector<Rect> out;
    juce::Path::Iterator it (p);
    juce::Path sub;
    while (it.next())
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath && ! sub.isEmpty())
        {
            out.push_back (sub.getBounds());
            sub.clear();
        }
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            sub.startNewSubPath (it.x1, it.y1);
        else if (it.elementType == juce::Path::Iterator::lineTo)
            sub.lineTo (it.x1, it.y1);
    }
    if (! sub.isEmpty())
        out.push_back (sub.getBounds());
    return out;
}

// The section goes first and the values follow. For example, dragRecord ({ 1000, 0, 1 }, 0x10)
// gives [16, 1000, 0, 1], four elements.
juce::var dragRecord (std::initializer_list<double> values, int section)
{
    juce::Array<juce::var> a;
    a.add (section);
    for (auto v : values)
        a.add (v);
    return juce::var (a);
}

class AuditionOverlay : public ChannelCurveFixture
{
protected:
    void SetUp() override
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            // Both overlays share the test's clock, so clock.advance drives every fade. The
            // frequency range is set before the bounds.
            overlays[ch] = std::make_unique<AuditionGraphNode> (manager, ch, clock);
            overlays[ch]->setChartFrequencyRange_Impl ({ 9.0f, 50000.0f }, false);
            overlays[ch]->setBounds (0, 0, chartWidth, chartHeight);
        }
        // Turned on last, after both overlays exist. The option-off test shows that while it is
        // off, audition writes are ignored.
        setNa (ParamData::auditingOption, true);
    }

    void setNa (int id, juce::var v) { manager.setNonAutomatableParamValue (nullptr, id, v); }
    // Channel 0 writes the left audition id; any other channel writes the right one.
    void audition (int id, int channel = 0) { setNa (channel == 0 ? ParamData::filterAuditionLeft : ParamData::filterAuditionRight, id); }

    AuditionGraphNode& left() { return *overlays[0]; }

    ManualFrameClock clock;
    std::unique_ptr<AuditionGraphNode> overlays[2];
    const float h = (float) chartHeight;
};
} // namespace

TEST_F (AuditionOverlay, EdgesAtWidth1038)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, float>> params;
        int audition;
        std::vector<Rect> fill, line;
    };
    const float w = (float) chartWidth;
    // Fill rectangles cover the chart outside the auditioned band. Each line rectangle is 2 px
    // wide and starts one pixel left of its fill edge. For HPF 100 Hz, the fill runs from x 290 to
    // the right end and the line spans 289 to 291.
    const Case cases[] {
        { "EQ2 1 kHz q 1", { { 25, 1000.0f }, { 29, 1.0f } }, ParamData::eq2Audition,
          { { 0, 0, 419, h }, { 714, 0, w - 714, h } }, { { 418, 0, 2, h }, { 713, 0, 2, h } } },
        { "HPF 100 Hz", { { 7, 100.0f } }, ParamData::hpfAudition, { { 290, 0, w - 290, h } }, { { 289, 0, 2, h } } },
        { "LB 20 Hz", { { 53, 20.0f } }, ParamData::loBoostAudition, { { 225, 0, w - 225, h } }, { { 224, 0, 2, h } } },
        { "LPF 38 kHz", { { 13, 38000.0f } }, ParamData::lpfAudition, { { 0, 0, 1005, h } }, { { 1004, 0, 2, h } } },
    };

    for (auto& c : cases)
    {
        // Clearing the audition before the parameters are written makes each case start from no
        // audition, so its own id is written afresh.
        audition (0);
        for (auto [id, v] : c.params)
            manager.setParamValue (nullptr, id, v);
        audition (c.audition);
        EXPECT_EQ (rectanglesOf (left().getFillPath()), c.fill) << c.name;
        EXPECT_EQ (rectanglesOf (left().getLinePath()), c.line) << c.name;
    }
}

TEST_F (AuditionOverlay, BellAndHighBoostOffsets)
{
    const float w = (float) chartWidth;
    EXPECT_NEAR (AuditionGraphNode::bellHalfWidth (w, 1.0f), 147.59f, 0.01f);
    EXPECT_NEAR (AuditionGraphNode::bellHalfWidth (w, 0.1f), 272.47f, 0.01f);
    EXPECT_NEAR (AuditionGraphNode::bellHalfWidth (w, 10.0f), 22.71f, 0.01f);
    // A q below 0.1 is taken as 0.1, so 0.05 gives the same half width.
    EXPECT_FLOAT_EQ (AuditionGraphNode::bellHalfWidth (w, 0.05f), AuditionGraphNode::bellHalfWidth (w, 0.1f));

    manager.setParamValue (nullptr, 57, 10.0f);
    audition (ParamData::hiBoostAudition);
    // With parameter 57 at 10 the offset is 259.5, exactly twice the 129.75 it has at 0.
    EXPECT_FLOAT_EQ (left().getEdgeOffset(), 259.5f);
    // The audition is cleared before the parameter changes, so the next audition write is a fresh
    // one.
    audition (0);
    manager.setParamValue (nullptr, 57, 0.0f);
    audition (ParamData::hiBoostAudition);
    EXPECT_FLOAT_EQ (left().getEdgeOffset(), 129.75f);
}

TEST_F (AuditionOverlay, DragRecordsOfTheAuditionedSectionMoveTheEdgesWithoutAFade)
{
    manager.setParamValue (nullptr, 33, 2000.0f);
    audition (ParamData::eq3Audition);
    clock.advance (300.0);
    // The fade is let finish first, so the drag below is seen to move the edges without restarting
    // an animation.
    pumpUntil ([&] { return ! left().isAnimating(); });
    const auto before = rectanglesOf (left().getFillPath());

    setNa (ParamData::handleXyqDrag, dragRecord ({ 1000.0, 0.0, 1.0 }, 0x10));
    const auto moved = rectanglesOf (left().getFillPath());
    EXPECT_NE (moved, before);
    // 419 is the same left-fill edge the EQ2 1 kHz q 1 case gives at full width.
    EXPECT_EQ (moved[0].getRight(), 419.0f);
    EXPECT_FALSE (left().isAnimating());

    // Neither record below may move the edges: one is too short, and the other names a section
    // that is not auditioned.
    setNa (ParamData::handleXyqDrag, dragRecord ({ 5000.0, 0.0 }, 0x10)); // three elements
    setNa (ParamData::handleXyqDrag, dragRecord ({ 5000.0 }, 0x2));       // another section
    EXPECT_EQ (rectanglesOf (left().getFillPath()), moved);
}

TEST_F (AuditionOverlay, FadesInAndOutOnTheFrameClockAndHidesWhenFadedOut)
{
    // Before any audition the overlay is hidden and takes no mouse clicks, for itself or its
    // children.
    EXPECT_FALSE (left().isVisible());
    bool self = true, children = true;
    left().getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    audition (ParamData::eq2Audition);
    EXPECT_TRUE (left().isVisible());
    // The fade-in is linear over 250 ms. Halfway, fill is 0.65 / 2 = 0.325 and line is 1.0 / 2 =
    // 0.5.
    clock.advance (125.0);
    EXPECT_NEAR (left().getFillAlpha(), 0.325f, 1.0e-4f);
    EXPECT_NEAR (left().getLineAlpha(), 0.5f, 1.0e-4f);
    clock.advance (125.0);
    EXPECT_FLOAT_EQ (left().getFillAlpha(), 0.65f);
    EXPECT_FLOAT_EQ (left().getLineAlpha(), 1.0f);
    EXPECT_TRUE (pumpUntil ([&] { return ! left().isAnimating(); }));

    audition (0);
    EXPECT_TRUE (left().isVisible());
    clock.advance (100.0);
    // The fade-out also runs from 0.65 over 250 ms: 0.65 × (1 − 100 / 250) = 0.39. By 300 ms it is
    // at 0 and the overlay hides.
    EXPECT_NEAR (left().getFillAlpha(), 0.39f, 1.0e-4f);
    clock.advance (200.0);
    EXPECT_FLOAT_EQ (left().getFillAlpha(), 0.0f);
    EXPECT_FALSE (left().isVisible());
    EXPECT_FALSE (overlays[1]->isVisible());
}

TEST_F (AuditionOverlay, OptionOffWritesNoAuditionToBothIdsAndFadesOut)
{
    audition (ParamData::eq2Audition);
    clock.advance (300.0);

    // The recorder starts after the audition, so it captures only the writes caused by turning the
    // option off.
    ParamRecorder recorder (manager);
    setNa (ParamData::auditingOption, false);

    // Exactly one write, 0, reaches the left id; the right id also reads 0.
    EXPECT_THAT (recorder.nonAutomatableValuesWritten (ParamData::filterAuditionLeft), ElementsAre (juce::var (0)));
    EXPECT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::filterAuditionRight), 0);
    EXPECT_EQ (left().getAuditionId(), 0);
    EXPECT_FLOAT_EQ (left().getFillTarget(), 0.0f);
    clock.advance (300.0);
    EXPECT_FALSE (left().isVisible());

    // With the option off an audition is not heard.
    audition (ParamData::eq2Audition);
    EXPECT_EQ (left().getAuditionId(), 0);
    EXPECT_FALSE (left().isVisible());
}

TEST_F (AuditionOverlay, OnlyTheShownChannelsOverlayShowsAndRecalls)
{
    // In the default mode a right-channel audition leaves the right overlay hidden.
    audition (ParamData::hpfAudition, 1);
    EXPECT_FALSE (overlays[1]->isVisible());

    // Stereo shows the left channel whatever is selected; the mode written after the channel (as a load writes
    // them) brings the right one on.
    setNa (ParamData::selectedChannel, 1);
    EXPECT_FALSE (overlays[1]->isVisible());
    // Mode 2 is written after the channel, which shows the right overlay and hides the left.
    manager.setParamValue (nullptr, ParamData::eqModeParamId, 2.0f);
    EXPECT_TRUE (overlays[1]->isVisible());
    EXPECT_FALSE (left().isVisible());

    // The left overlay is hidden; a resize does not bring a stale audition back on it.
    audition (ParamData::eq2Audition, 0);
    // A resize must not re-show the hidden left overlay.
    left().setBounds (0, 0, chartWidth - 10, chartHeight);
    EXPECT_FALSE (left().isVisible());
}

TEST_F (AuditionOverlay, StereoWritesShowTheShownChannelOnce)
{
    audition (ParamData::eq3Audition, 0);
    clock.advance (50.0);
    const auto alpha = left().getFillAlpha();
    // Writing the same id for the second channel keeps the left fade going. Its target stays 0.65,
    // and the alpha keeps rising linearly from 0.13 at 50 ms to 0.26 at 100 ms.
    audition (ParamData::eq3Audition, 1);
    EXPECT_FLOAT_EQ (left().getFillTarget(), 0.65f);
    clock.advance (50.0);
    EXPECT_NEAR (left().getFillAlpha(), alpha * 2.0f, 1.0e-4f);
}
