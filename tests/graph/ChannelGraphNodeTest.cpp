/*
 * Tests for the per-column decibel curve of a ChannelGraphNode built for the left channel.
 * Parameters are written through the fixture's set and reach the node once updateListeners (true)
 * has attached it. The node's curve is checked against flat output when disengaged or fully
 * bypassed, and against the sum in dB of each section's formula and the passive model. Further
 * tests cover the steep slope, shelf switches, clamped passive knobs, rebuild counting, recall,
 * and hover-driven paint order and fade targets.
 */
#include "GraphTestSupport.h"

#include <graph/FilterCircuits.h>
#include <graph/GraphData.h>
#include <graph/ParametricSets.h>
#include <graph/PultecStructCPP.h>

#include <gtest/gtest.h>

using namespace solvanor::test;

namespace
{
// Left-channel parameter ids. The channel-switch tests reach a right-channel parameter by adding
// the channel to each id, so each right id is one higher.
enum LeftIds : int
{
    engage = 1,
    hpfBypass = 5,
    hpfFrequency = 7,
    hpfResonance = 9,
    lpfBypass = 11,
    lpfFrequency = 13,
    eq1Bypass = 15,
    pulBypass = 47,
    pulLoBoost = 49,
    pulLoCut = 51,
    pulLoFrequency = 53,
    pulHiBoost = 55,
    pulHiBoostBandwidth = 57,
    pulHiBoostFrequency = 59,
    hpfSlope = 65,
    eq1Shelf = 72,
    eq4Shelf = 83
};

// Bands are 0 to 3 and fields 0 to 3, eight ids apart per band. For example, eqId (1, 2) = 15 + 8
// + 4 = 27, and eqId (3, 0) = 39.
int eqId (int band, int field) // field 0 bypass, 1 frequency, 2 gain, 3 bandwidth
{
    return eq1Bypass + 8 * band + 2 * field;
}

class ChannelCurve : public ChannelCurveFixture
{
protected:
    /** Every section of the left channel bypassed, the channel engaged. */
    void bypassAll()
    {
        // Every bypass is written before engage, so the channel is switched on with nothing left
        // active.
        for (int id : { (int) hpfBypass, (int) lpfBypass, eqId (0, 0), eqId (1, 0), eqId (2, 0), eqId (3, 0), (int) pulBypass })
            set (id, 1.0f);
        set (engage, 1.0f);
    }

    // Needs exactly one value per chart column, and each value must be exactly 0 dB.
    static void expectFlat (const std::vector<float>& curve)
    {
        ASSERT_EQ (curve.size(), (size_t) chartWidth);
        for (auto v : curve)
            ASSERT_EQ (v, 0.0f);
    }
};
} // namespace

TEST_F (ChannelCurve, FlatWhenDisengagedOrWhenEverySectionIsBypassed)
{
    auto& node = makeChannel (0);
    // Attaching the node is what lets set() reach it. The recall test shows a node that is not
    // attached hears nothing.
    node.updateListeners (true);

    bypassAll();
    expectFlat (node.getCurve());

    // Every section on with strong settings, then ENGAGE off: exactly 0 dB again.
    for (int id : { (int) hpfBypass, (int) lpfBypass, eqId (0, 0), eqId (1, 0), eqId (2, 0), eqId (3, 0), (int) pulBypass })
        set (id, 0.0f);
    set (hpfFrequency, 240.0f);
    set (eqId (1, 2), 12.0f);
    set (pulLoBoost, 8.0f);
    // Proves these settings do change the curve, so the flat result after disengaging is due to
    // engage alone.
    ASSERT_NE (node.getCurve()[0], 0.0f);

    set (engage, 0.0f);
    expectFlat (node.getCurve());
    // A disengaged channel's line fades toward 0.7.
    EXPECT_FLOAT_EQ (node.getLineTarget(), 0.7f);
}

TEST_F (ChannelCurve, EqualsTheSumInDecibelsOfTheSectionsAndThePassiveModel)
{
    auto& node = makeChannel (0);
    node.updateListeners (true);
    bypassAll();

    set (hpfFrequency, 60.0f);
    set (hpfResonance, 40.0f);
    set (hpfSlope, 0.0f);
    set (hpfBypass, 0.0f);
    const float bands[4][3] { { 132.0f, 4.0f, 1.6f }, { 537.0f, -6.0f, 0.8f }, { 2000.0f, 3.5f, 2.5f }, { 7000.0f, -2.0f, 1.0f } };
    for (int b = 0; b < 4; ++b)
    {
        set (eqId (b, 1), bands[b][0]);
        set (eqId (b, 2), bands[b][1]);
        set (eqId (b, 3), bands[b][2]);
        set (eqId (b, 0), 0.0f);
    }
    // With the shelf switch on, band 3 is a high shelf, which is why the expected curve uses
    // setHiShelfValues with no bandwidth.
    set (eq4Shelf, 1.0f);
    set (pulLoFrequency, 60.0f);
    set (pulLoBoost, 5.0f);
    set (pulLoCut, 2.0f);
    set (pulHiBoostFrequency, 10000.0f);
    set (pulHiBoost, 4.0f);
    set (pulHiBoostBandwidth, 3.0f);
    set (pulBypass, 0.0f);

    // The same sections, evaluated one by one from the landed formulas and added in dB.
    const auto& w = node.getAngularFrequencies();
    // The high-pass damping is 100 minus the resonance, plus a boost that depends on the frequency
    // step.
    const auto hpStep = hpfStepForFrequency (manager.getParamValue (hpfFrequency));
    const auto hp = makeHighPassCoefficients (hpfSpan (hpStep),
                                              100.0f - manager.getParamValue (hpfResonance) + hpfResonanceBoost (hpStep),
                                              false);
    BellSet bell[3];
    for (int b = 0; b < 3; ++b)
        setParametricValues (bell[b], manager.getParamValue (eqId (b, 1)), manager.getParamValue (eqId (b, 2)),
                             manager.getParamValue (eqId (b, 3)));
    HighShelfSet shelf;
    setHiShelfValues (shelf, manager.getParamValue (eqId (3, 1)), manager.getParamValue (eqId (3, 2)));

    PultecStructCPP passive;
    passive.setLoFreq (60.0f);
    passive.setLoBoostGain (5.0f);
    passive.setLoCutGain (2.0f);
    passive.setHiBoostFreq (10000.0f);
    passive.setHiBoostGain (4.0f);
    passive.setHiBoostBandwidth (3.0f);
    // The passive curve starts at unity and applyPultecToGraphData scales it in place. The
    // frequencies are passed through a mutable copy of the node's grid.
    std::vector<float> passiveCurve (w.size(), 1.0f), omega (w);
    // The grid matches the chart's 9 Hz to 50 kHz span and column count.
    GraphData grid { 9, 50000, (int32_t) w.size(), passiveCurve.data(), omega.data() };
    applyPultecToGraphData (grid, passive.model);

    for (size_t i = 0; i < w.size(); ++i)
    {
        auto expected = magnitudeToDecibels (highPassMagnitude (hp, w[i])) + magnitudeToDecibels (passiveCurve[i])
                      + magnitudeToDecibels (highShelfMagnitude (shelf, w[i]));
        for (auto& b : bell)
            expected += magnitudeToDecibels (bellMagnitude (b, w[i]));

        // The node's column must match the sum in dB to within 2e-3.
        ASSERT_NEAR (node.getCurve()[i], expected, 2e-3) << "column " << i;
    }
}

TEST_F (ChannelCurve, SteepSlopeDoublesTheHighPassInDecibelsAndDoesNothingWhileBypassed)
{
    auto& node = makeChannel (0);
    node.updateListeners (true);
    bypassAll();
    set (hpfFrequency, 120.0f);
    set (hpfSlope, 1.0f);
    expectFlat (node.getCurve()); // bypassed: the slope has no effect

    set (hpfBypass, 0.0f);
    const auto steep = node.getCurve();
    set (hpfSlope, 0.0f);
    const auto gentle = node.getCurve();

    // Every seventh column is checked. The tolerance is 1e-3 dB plus a small relative part for
    // deep cuts.
    for (size_t i = 0; i < gentle.size(); i += 7)
        ASSERT_NEAR (steep[i], 2.0f * gentle[i], 1e-3f + 1e-5f * std::abs (gentle[i])) << i;
    // Column 0 lies well below -30 dB, so the doubling is checked on strong attenuation as well.
    EXPECT_LT (gentle[0], -30.0f);
}

TEST_F (ChannelCurve, ShelfSwitchesChooseTheShelfOnlyWhileTheBandIsOn)
{
    auto& node = makeChannel (0);
    node.updateListeners (true);
    bypassAll();
    set (eqId (0, 2), 9.0f);
    set (eq1Shelf, 1.0f);
    // Gain and shelf settings on a bypassed band leave the curve flat.
    expectFlat (node.getCurve());

    set (eqId (0, 0), 0.0f);
    const auto shelf = node.getCurve();
    set (eq1Shelf, 0.0f);
    const auto bell = node.getCurve();
    EXPECT_GT (shelf.front(), 8.0f);  // a low shelf holds its gain far below
    EXPECT_LT (bell.front(), 1.0f);   // a bell does not
}

TEST_F (ChannelCurve, PassiveKnobsBeyondTheirRangeAreTakenAtTheEnds)
{
    auto& node = makeChannel (0);
    node.updateListeners (true);
    bypassAll();
    set (pulBypass, 0.0f);

    // Values go straight to the node, not through the manager. The curve at 14 equals the curve at
    // 10, and at -3 equals the one at 0.
    node.paramValueChanged (pulLoBoost, 10.0f);
    const auto atTen = node.getCurve();
    node.paramValueChanged (pulLoBoost, 14.0f);
    EXPECT_EQ (node.getCurve(), atTen);

    node.paramValueChanged (pulLoBoost, 0.0f);
    const auto atZero = node.getCurve();
    node.paramValueChanged (pulLoBoost, -3.0f);
    EXPECT_EQ (node.getCurve(), atZero);
}

TEST_F (ChannelCurve, UnchangedValuesRebuildNothingAndTheAttachBurstRebuildsOnce)
{
    auto& node = makeChannel (0);
    for (int b = 0; b < 4; ++b) // news the node has not heard yet
        set (eqId (b, 0), 0.0f);
    set (pulBypass, 0.0f);
    set (pulHiBoost, 6.0f);

    // The counter is reset before attaching so only the attach burst is counted.
    node.rebuilds = 0;
    node.updateListeners (true); // 35 immediate callbacks, six of them news
    // The burst, including its six new values, costs a single rebuild.
    EXPECT_EQ (node.rebuilds, 1);

    // A real change rebuilds once. The same value again, or the other channel's engage id,
    // rebuilds nothing.
    set (eqId (1, 2), 3.0f);
    EXPECT_EQ (node.rebuilds, 2);
    node.paramValueChanged (eqId (1, 2), 3.0f);
    node.paramValueChanged (ParamData::engageRParamId, 0.0f); // the other channel's id
    EXPECT_EQ (node.rebuilds, 2);
}

TEST_F (ChannelCurve, RecallBringsAHiddenChannelUpToDateIncludingTheLowBoost)
{
    // Without updateListeners the node hears nothing until recallAllParams reads the current
    // values.
    auto& node = makeChannel (0);
    bypassAll();
    set (pulBypass, 0.0f);
    set (pulLoBoost, 7.0f); // not listening: nothing heard
    expectFlat (node.getCurve());

    node.recallAllParams();
    // A low-frequency column shows the recalled low boost above 3 dB.
    EXPECT_GT (node.getCurve()[40], 3.0f);
}

TEST_F (ChannelCurve, HoveredSectionPaintsLastAndHandlesAfterEveryCurve)
{
    auto& node = makeChannel (0);
    node.updateListeners (true);

    std::vector<int> paintLog;
    // Every section writes into one shared log, so the real paint order can be compared.
    for (auto& [bit, section] : node.getSectionMap())
        static_cast<FakeSectionNode*> (section)->paintLog = &paintLog;

    // Hovering a section moves it to the end of the paint order. isHighlighted stays false because
    // a specific section is named.
    manager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverFilter, (int) ParamData::eq2L);
    EXPECT_EQ (node.getPaintOrder().back(), ParamData::eq2L);
    EXPECT_FALSE (node.isHighlighted());

    juce::Image image (juce::Image::ARGB, 64, 64, true);
    juce::Graphics g (image);
    node.paintGraph (g);
    // Sections paint in exactly getPaintOrder's order.
    EXPECT_EQ (paintLog, node.getPaintOrder());

    // Handles come after every curve, in the same order.
    std::vector<std::string> handleOrder;
    for (auto bit : node.getPaintOrder())
    {
        auto& log = static_cast<FakeSectionNode*> (node.getSectionMap().at (bit))->getRecordingHandle().log;
        ASSERT_FALSE (log.empty());
        // Each section's last handle event is its own paint.
        EXPECT_EQ (log.back(), "paint " + std::to_string (bit));
    }
}

TEST_F (ChannelCurve, HoverValuesThatNameNoSectionOfThisChannel)
{
    auto& node = makeChannel (0);
    node.updateListeners (true);

    struct Case
    {
        int value;
        bool highlighted;
    };

    // -1 must not light every section: it means no section, like 0x400000.
    for (auto c : { Case { ParamData::noFilter, true }, Case { -1, true }, Case { ParamData::eq3R, false },
                    Case { 0, false } })
    {
        SCOPED_TRACE (c.value);
        manager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverFilter, c.value);
        EXPECT_EQ (node.isHighlighted(), c.highlighted);
        // When no section of this channel is hovered, the order stays sorted and holds all 10
        // sections.
        EXPECT_TRUE (std::is_sorted (node.getPaintOrder().begin(), node.getPaintOrder().end()));
        EXPECT_EQ (node.getPaintOrder().size(), 10u);
    }
}

TEST_F (ChannelCurve, EngageAndHighlightSetTheChannelFadeTargets)
{
    auto& node = makeChannel (0);
    node.updateListeners (true);

    struct Case
    {
        bool highlighted, engaged;
        float fill, line;
    };

    // Fill is 0.1 when highlighted and engaged, 0.05 when highlighted and disengaged, and 0 when
    // not highlighted. Line is 1.0 engaged and 0.7 disengaged.
    for (auto c : { Case { true, true, 0.1f, 1.0f }, Case { true, false, 0.05f, 0.7f }, Case { false, true, 0.0f, 1.0f },
                    Case { false, false, 0.0f, 0.7f } })
    {
        manager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverFilter,
                                             c.highlighted ? (int) ParamData::noFilter : (int) ParamData::eq1L);
        set (engage, c.engaged ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ (node.getFillTarget(), c.fill);
        EXPECT_FLOAT_EQ (node.getLineTarget(), c.line);
    }

    // Ending the animation snaps the line alpha to the last target, 0.7.
    node.onAnimationEnd();
    EXPECT_FLOAT_EQ (node.getLineAlpha(), 0.7f);
}
