/*
 * Tests the building blocks of the curves. It covers the logarithmic column grid of angular
 * frequencies, the gain-to-y and frequency-to-x transforms and how they handle bad input, and the
 * stroke and fill geometry. It also covers the display-state table, the fade targets and the
 * linear fades driven by performAnimation. Each performAnimation call advances a fade by its
 * milliseconds, and onAnimationEnd snaps every alpha to its target.
 */
#include "GraphTestSupport.h"

#include <graph/GraphData.h>
#include <graph/GraphFades.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace solvanor::test;

namespace
{
// Used to convert angular frequencies back to hertz.
constexpr double twoPi = 6.283185307179586;

/** A lone section curve laid out on the chart's range and size. */
class SectionCurve : public ChannelCurveFixture
{
protected:
    SectionCurve()
    {
        node.setChartGainRange_Impl ({ -15.0f, 15.0f }, true);
        node.setChartFrequencyRange_Impl ({ 9.0f, 50000.0f }, true);
        node.setGraphSize (chartWidth, chartHeight, true);
    }

    FakeSectionNode node { manager, ParamData::eq2L, 6.0f };
};
} // namespace

TEST (ColumnGrid, EndpointsAreTruncatedAndTheDivisorIsTheColumnCount)
{
    std::vector<float> curve (chartWidth), omega (chartWidth);
    // The endpoints are truncated to 9 and 50000 before the grid is filled.
    GraphData grid { (int32_t) 9.7f, (int32_t) 50000.9f, chartWidth, curve.data(), omega.data() };
    fillAngularFrequencies (grid);

    EXPECT_NEAR (omega.front() / twoPi, 9.0, 1e-4);
    // Column i lies at 9 * (50000 / 9)^(i / width), so the last column, i = width - 1, lands one
    // step below 50000.
    EXPECT_NEAR (omega.back() / twoPi, 49586.4, 0.1); // one step below 50000, not 50000

    // Equal steps on the logarithmic axis.
    const auto step = std::log10 (50000.0 / 9.0) / chartWidth;
    for (int i = 1; i < chartWidth; i += 97)
        EXPECT_NEAR (std::log10 ((double) omega[(size_t) i] / omega[(size_t) i - 1]), step, 1e-5) << i;
}

TEST_F (ChannelCurveFixture, ChannelGridIsBuiltFromTheChartRangeAndRebuiltWhenItChanges)
{
    auto& node = makeChannel (0);
    ASSERT_EQ (node.getAngularFrequencies().size(), (size_t) chartWidth);
    EXPECT_NEAR (node.getAngularFrequencies().back() / twoPi, 49586.4, 0.1);

    // 20.5 is truncated to 20, so the first column moves to 20 Hz.
    node.setChartFrequencyRange_Impl ({ 20.5f, 20000.0f }, true);
    EXPECT_NEAR (node.getAngularFrequencies().front() / twoPi, 20.0, 1e-3);
}

TEST_F (SectionCurve, GainTransformPutsTheTopAtZeroAndZeroDecibelsHalfWay)
{
    struct Case
    {
        float top, db, y;
    };

    // y = (top - dB) / (2 * top) * 379. For example, -3 dB at a top of 6 gives 9 / 12 * 379 =
    // 284.25.
    for (auto c : { Case { 15, 15, 0 }, Case { 15, 0, 189.5f }, Case { 15, -15, 379 }, Case { 15, 7.5f, 94.75f },
                    Case { 6, 6, 0 }, Case { 6, 0, 189.5f }, Case { 6, -6, 379 }, Case { 6, -3, 284.25f } })
    {
        SCOPED_TRACE (juce::String (c.top) + " " + juce::String (c.db));
        node.setChartGainRange_Impl ({ -c.top, c.top }, true);
        EXPECT_NEAR (node.gainToY (c.db), c.y, 1e-3);
    }
}

TEST_F (SectionCurve, GainTransformKeepsItsValueForAZeroHeightOrAnEmptyOrInvalidRange)
{
    const auto before = node.getGainTransform();

    // With a height of 0 the new range leaves the transform unchanged; the range is still kept,
    // and the later resize applies it.
    node.setGraphSize (chartWidth, 0, true);
    node.setChartGainRange_Impl ({ -6.0f, 6.0f }, true);
    EXPECT_EQ (node.getGainTransform(), before);

    node.setGraphSize (chartWidth, chartHeight, true);
    EXPECT_NEAR (node.gainToY (6.0f), 0.0f, 1e-4); // the later size sets it

    const auto sixDb = node.getGainTransform();
    // An empty range and one with a NaN end both leave the ±6 dB transform in place.
    for (auto r : { juce::Range<float> (3.0f, 3.0f), juce::Range<float> (std::nanf (""), 1.0f) })
    {
        node.setChartGainRange_Impl (r, true);
        EXPECT_EQ (node.getGainTransform(), sixDb);
    }
}

TEST_F (SectionCurve, StrokeWidthsFollowTheLineScale)
{
    // A flat section line is 1.25 * 0.75 px thick; a flat channel line 1.25 * 1.5 px.
    EXPECT_NEAR (node.getLinePath().getBounds().getHeight(), 0.9375f, 1e-3);

    auto& channel = makeChannel (0);
    set (ParamData::engageLParamId, 0.0f);
    EXPECT_NEAR (channel.getFillPath().getBounds().getHeight(), 1.875f, 1e-3);
    // With engage off the channel line lies flat on the 0 dB row at y = 189.5.
    EXPECT_NEAR (channel.getFillPath().getBounds().getCentreY(), 189.5f, 1e-3);
}

TEST_F (SectionCurve, FillEnclosesTheAreaBetweenTheCurveAndZeroDecibels)
{
    // The fill spans from the 6 dB curve down to the 0 dB row and across to the chart's right
    // edge.
    const auto b = node.getFillPath().getBounds();
    EXPECT_NEAR (b.getY(), node.gainToY (6.0f), 1e-3);
    EXPECT_NEAR (b.getBottom(), 189.5f, 1e-3);
    EXPECT_NEAR (b.getRight(), (float) chartWidth, 1e-3);
}

TEST_F (SectionCurve, FloorValuesAndGuardedFrequenciesStayFinite)
{
    // Every other column sits at -10000 dB. The paths must stay finite while reaching more than
    // 100000 px below the chart.
    node.columnDb = [] (int i) { return i % 2 == 0 ? -10000.0f : 0.0f; };
    node.recalculatePath();

    for (const auto* p : { &node.getFillPath(), &node.getLinePath() })
    {
        const auto b = p->getBounds();
        EXPECT_TRUE (std::isfinite (b.getY()) && std::isfinite (b.getBottom()) && std::isfinite (b.getRight()));
        EXPECT_GT (b.getBottom(), 100000.0f); // drawn far below the chart
    }

    // Frequencies that are not positive or not finite all map to x = 0, while 50000 Hz maps to the
    // full chart width.
    for (auto f : { -1.0f, 0.0f, std::nanf (""), INFINITY })
        EXPECT_EQ (node.frequencyToX (f), 0.0f) << f;

    EXPECT_NEAR (node.frequencyToX (50000.0f), (float) chartWidth, 0.01f);
}

TEST_F (ChannelCurveFixture, AnEmptyChildIsIgnoredAndAnEmptyCurveNeitherRebuildsNorNotifies)
{
    FakeSectionNode node (manager, ParamData::eq1L);
    // A null child is dropped rather than added.
    node.addNode (nullptr);
    EXPECT_EQ (node.getNumChildren(), 0);

    node.recalculatePath(); // width 0: nothing
    EXPECT_EQ (node.rebuilds, 0);
    EXPECT_TRUE (node.getLinePath().isEmpty());
}

TEST (AlphaTable, EightStatesOverTheFourFlags)
{
    struct Row
    {
        bool editor, engaged, dragged, hovered;
        int state;
        float fill, line;
    };

    // editor-hovered, engaged, dragged, hovered -> state, fill, line
    const Row rows[] {
        { false, false, false, false, 0, 0, 0 },     { false, false, true, true, 0, 0, 0 },
        { true, true, false, false, 1, 0.1f, 0.1f }, { true, true, true, false, 2, 0.5f, 0.1f },
        { false, true, true, true, 2, 0.5f, 0.1f },  { true, true, false, true, 3, 0.35f, 0.55f },
        { true, false, false, false, 4, 0, 0.2f },   { true, false, true, true, 5, 0.3f, 0.05f },
        { true, false, false, true, 6, 0.15f, 0.4f }, { false, true, false, true, 7, 0.1f, 0.1f },
        { false, true, false, false, 7, 0.1f, 0.1f },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (testing::Message() << r.editor << r.engaged << r.dragged << r.hovered);
        const auto state = ChartHandle::displayState (r.editor, r.engaged, r.dragged, r.hovered);
        EXPECT_EQ (state, r.state);
        EXPECT_FLOAT_EQ (GraphColouredNode::alphaTargetsForState (state).fill, r.fill);
        EXPECT_FLOAT_EQ (GraphColouredNode::alphaTargetsForState (state).line, r.line);
    }
}

TEST_F (SectionCurve, FadesAreLinearOver250msStopAtTheTargetAndSnapAtTheEnd)
{
    node.editorHovered = node.engaged = node.hovered = true;
    node.updateGraphAlphaColour(); // state 3: fill 0.35, line 0.55

    // From 0, a fade reaches half its target at 125 ms: 0.175 of 0.35 and 0.275 of 0.55.
    node.performAnimation (125.0);
    EXPECT_NEAR (node.getFillAlpha(), 0.175f, 1e-5);
    EXPECT_NEAR (node.getLineAlpha(), 0.275f, 1e-5);

    node.performAnimation (200.0); // would pass the target
    EXPECT_FLOAT_EQ (node.getFillAlpha(), 0.35f);
    EXPECT_FLOAT_EQ (node.getLineAlpha(), 0.55f);

    node.hovered = false; // state 1: both falling to 0.1
    node.updateGraphAlphaColour();
    // The fade starts from the current 0.55 towards 0.1, so at 125 ms it is 0.55 - 0.45 / 2 =
    // 0.325.
    node.performAnimation (125.0);
    EXPECT_NEAR (node.getLineAlpha(), 0.325f, 1e-5);
    node.performAnimation (1000.0);
    EXPECT_FLOAT_EQ (node.getLineAlpha(), 0.1f);

    node.engaged = false; // state 4, half way, then the end snaps
    node.updateGraphAlphaColour();
    node.performAnimation (100.0);
    // After only 100 ms the end still snaps fill to 0 and line to 0.2.
    node.onAnimationEnd();
    EXPECT_FLOAT_EQ (node.getFillAlpha(), 0.0f);
    EXPECT_FLOAT_EQ (node.getLineAlpha(), 0.2f);
}

TEST_F (SectionCurve, AnUnchangedDisplayStateSetsNoNewFade)
{
    node.editorHovered = node.engaged = true;
    node.updateGraphAlphaColour();
    node.performAnimation (50.0);
    const auto fill = node.getFillAlpha();

    node.updateGraphAlphaColour(); // same state: the running fade keeps its rate
    node.performAnimation (50.0);
    // Because the state is unchanged, the fade keeps its start and rate, so a second 50 ms doubles
    // the first step.
    EXPECT_NEAR (node.getFillAlpha(), fill * 2.0f, 1e-5);
}

TEST (AlphaBytes, ClampAndRound)
{
    const auto c = juce::Colours::white;
    // The alpha is clamped to [0, 1] and scaled by 255. 0.55 gives 140.25, which rounds to 140.
    EXPECT_EQ (GraphFades::withAlpha (c, -0.5f).getAlpha(), 0);
    EXPECT_EQ (GraphFades::withAlpha (c, 1.5f).getAlpha(), 255);
    EXPECT_EQ (GraphFades::withAlpha (c, 0.1f).getAlpha(), 26); // 25.5 rounds to even
    EXPECT_EQ (GraphFades::withAlpha (c, 0.55f).getAlpha(), 140);
}

TEST_F (SectionCurve, RangesSizesAndFramesReachTheHandleAfterTheNode)
{
    auto& handle = node.getRecordingHandle();
    handle.log.clear();

    node.setChartGainRange_Impl ({ -6.0f, 6.0f }, true);
    node.performAnimation (16.0);
    node.onAnimationEnd();

    // Each call reaches the handle after the node has handled it, and the node's chart size is
    // passed on as well.
    EXPECT_EQ (handle.log, (std::vector<std::string> { "gain -6 6", "frame 16", "end" }));
    EXPECT_EQ (handle.chartWidth, chartWidth);
    EXPECT_EQ (handle.chartHeight, chartHeight);
}
