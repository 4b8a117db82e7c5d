/*
 * Tests each section's graph node as it sits in a channel's curve tree: passive groups, parametric
 * bands, and high- and low-pass. The fixture builds both channels' trees with recording handles,
 * lays them out on the chart, and shows the left channel, so only the shown channel listens to
 * parameters. Tests change parameters through the manager, or send a drag record through
 * handleXyqDrag: an array of the section followed by its values. They then check node curves,
 * handle positions, handle logs, and the parameter writes a ParamRecorder saw, with their order
 * and source.
 */
#include "GraphTestSupport.h"

#include <graph/FilterCircuits.h>
#include <graph/HiBoostPartGraphNode.h>
#include <graph/HiCutPartGraphNode.h>
#include <graph/HpfPartGraphNode.h>
#include <graph/LoBoostPartGraphNode.h>
#include <graph/LoCutPartGraphNode.h>
#include <graph/LpfPartGraphNode.h>
#include <graph/ParametricPartGraphNode.h>
#include <graph/SectionCurves.h>
#include <params/AutoQSetter.h>
#include <params/ParamIds.h>
#include <support/ParamRecorder.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace solvanor::test;
using ::testing::ElementsAre;

namespace
{
// Raw left-channel parameter ids; the matching right-channel id is one higher, as the
// hidden-channel tests use.
enum LeftIds : int
{
    engage = 1,
    hpfBypass = 5,
    hpfFrequency = 7,
    hpfResonance = 9,
    lpfBypass = 11,
    lpfFrequency = 13,
    pulBypass = 47,
    pulLoBoost = 49,
    pulLoCut = 51,
    pulLoFrequency = 53,
    pulHiBoost = 55,
    pulHiBoostBandwidth = 57,
    pulHiBoostFrequency = 59,
    pulHiCut = 61,
    pulHiCutFrequency = 63,
    hpfSlope = 65,
    hpfResonantEnable = 67,
    eq1Shelf = 72,
    eq4Shelf = 83
};

// Band 0's frequency is 15+0+2 = 17, band 1's bypass is 23 and band 3's bandwidth is 15+24+6 = 45.
int eqId (int band, int field) // field 0 bypass, 1 frequency, 2 gain, 3 bandwidth
{
    return 15 + 8 * band + 2 * field;
}

// Builds the array handleXyqDrag takes: the section first, then its values.
juce::var record (std::initializer_list<double> values, int section)
{
    juce::Array<juce::var> a;
    a.add (section);
    for (auto v : values)
        a.add (v);
    return juce::var (a);
}

/** The real sections in both channels' trees, the left channel shown and listening. */
class SectionCurves_ : public ChannelCurveFixture
{
protected:
    void SetUp() override
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            channels[ch] = std::make_unique<ChannelGraphNode> (manager, ch);
            // The recording handles log each call, which handleOf and the log checks rely on.
            SectionCurves::addTo (*channels[ch], manager, recordingHandles (manager));
            channels[ch]->setChartGainRange_Impl ({ -15.0f, 15.0f }, true);
            channels[ch]->setChartFrequencyRange_Impl ({ 9.0f, 50000.0f }, true);
            channels[ch]->setGraphSize (chartWidth, chartHeight, true);
        }
        show (0);
    }

    void TearDown() override
    {
        // Detaches every node before the channels are destroyed, so none is still registered with
        // the manager.
        for (auto& c : channels)
            c->updateListeners (false);
    }

    /** As the channel switch does: the shown channel attaches and is brought up to date. */
    void show (int channel)
    {
        // Sets the selected channel first, then detaches the other channel and attaches this one;
        // recallAllParams then pulls in values that changed while this channel was hidden.
        manager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, channel);
        channels[1 - channel]->updateListeners (false);
        channels[channel]->updateListeners (true);
        channels[channel]->recallAllParams();
    }

    template <typename Node>
    Node& node (int section, int channel = 0)
    {
        // at() throws for a section the tree lacks, and a node of another type makes the cast
        // null, which EXPECT_NE reports.
        auto* n = dynamic_cast<Node*> (channels[channel]->getSectionMap().at (section));
        EXPECT_NE (n, nullptr);
        return *n;
    }

    // The static_cast holds only because SetUp gave every node a recording handle.
    RecordingChartHandle& handleOf (SVE_GraphPartNode& n) { return static_cast<RecordingChartHandle&> (*n.getHandle()); }

    void drag (const juce::var& r) { manager.setNonAutomatableParamValue (nullptr, ParamData::handleXyqDrag, r); }

    /** The column whose angular frequency is nearest to a frequency. */
    int columnOf (float hertz) const
    {
        // Compares absolute log ratios, so nearness is measured on the chart's log-frequency axis;
        // with the strict < a tie keeps the lower column.
        const auto& w = channels[0]->getAngularFrequencies();
        int best = 0;
        for (int i = 1; i < (int) w.size(); ++i)
            if (std::abs (std::log (w[(size_t) i] / (2.0f * juce::MathConstants<float>::pi * hertz)))
                < std::abs (std::log (w[(size_t) best] / (2.0f * juce::MathConstants<float>::pi * hertz))))
                best = i;
        return best;
    }

    static float peak (const std::vector<float>& c) { return *std::max_element (c.begin(), c.end()); }

    static void expectFinite (SVE_GraphPartNode& n)
    {
        for (auto v : n.getCurve())
            ASSERT_TRUE (std::isfinite (v));
        EXPECT_TRUE (std::isfinite (n.handlePosition.x));
        EXPECT_TRUE (std::isfinite (n.handlePosition.y));
    }

    /** The passive section switched in alone, every passive control at 0. */
    void passiveOnly()
    {
        // Turns engage on, bypasses the high-pass, low-pass and all four bands, switches the
        // passive section in and sets its five knobs to 0; its frequencies are left as they were.
        set (engage, 1.0f);
        for (int id : { (int) hpfBypass, (int) lpfBypass, eqId (0, 0), eqId (1, 0), eqId (2, 0), eqId (3, 0) })
            set (id, 1.0f);
        set (pulBypass, 0.0f);
        for (int id : { (int) pulLoBoost, (int) pulLoCut, (int) pulHiBoost, (int) pulHiBoostBandwidth, (int) pulHiCut })
            set (id, 0.0f);
    }

    std::unique_ptr<ChannelGraphNode> channels[2];
};
} // namespace

//==============================================================================
// Passive groups

TEST_F (SectionCurves_, LowBoostAloneRaisesItsCurveWhileTheHighBoostStaysFlatAndTheChannelHoldsBoth)
{
    passiveOnly();
    set (pulLoFrequency, 20.0f);
    set (pulHiBoostFrequency, 10000.0f);
    set (pulLoBoost, 10.0f);

    auto& lb = node<LoBoostPartGraphNode> (ParamData::loBoostL);
    auto& hb = node<HiBoostPartGraphNode> (ParamData::hiBoostL);
    const auto c20 = columnOf (20.0f);

    // About 14.3 dB at 20 Hz, matching the model's known 14.27 dB for low boost 10.
    EXPECT_NEAR (lb.getCurve()[(size_t) c20], 14.3f, 0.2f);
    for (auto v : hb.getCurve())
        ASSERT_NEAR (v, 0.0f, 0.01f);
    // With every other section flat, the channel curve at 20 Hz equals the low-boost curve.
    EXPECT_NEAR (channels[0]->getCurve()[(size_t) c20], lb.getCurve()[(size_t) c20], 0.2f);

    // The channel curve also holds the high boost once it is raised; the low-boost curve does not.
    set (pulHiBoost, 10.0f);
    const auto c10k = columnOf (10000.0f);
    EXPECT_GT (channels[0]->getCurve()[(size_t) c10k], 10.0f);
    EXPECT_NEAR (channels[0]->getCurve()[(size_t) c20], 14.3f, 0.3f);
    EXPECT_NEAR (lb.getCurve()[(size_t) c10k], 0.0f, 0.05f);
}

TEST_F (SectionCurves_, HighBoostBandwidthLowersAndWidensThePeak)
{
    passiveOnly();
    set (pulHiBoostFrequency, 10000.0f);
    set (pulHiBoost, 10.0f);
    auto& hb = node<HiBoostPartGraphNode> (ParamData::hiBoostL);

    set (pulHiBoostBandwidth, 0.0f);
    // The peaks match the model's known high-boost responses of 20.22 and 6.9 dB at bandwidth 0
    // and 10.
    EXPECT_NEAR (peak (hb.getCurve()), 20.2f, 0.2f);

    set (pulHiBoostBandwidth, 10.0f);
    EXPECT_NEAR (peak (hb.getCurve()), 6.9f, 0.2f);
}

TEST_F (SectionCurves_, PassiveKnobsAreHeldToTheirRangeAndTheLowBoostSnapsToTenths)
{
    passiveOnly();
    auto& lc = node<LoCutPartGraphNode> (ParamData::loCutL);
    auto& lb = node<LoBoostPartGraphNode> (ParamData::loBoostL);

    struct Case
    {
        PassivePartGraphNode* n;
        float in, expected;
    };
    // The low cut clamps to 0..10, while the low boost rounds to the nearest tenth: 4.96 becomes
    // 5.0 and 4.94 becomes 4.9.
    const Case cases[] { { &lc, 12.0f, 10.0f }, { &lc, -1.0f, 0.0f }, { &lb, 4.96f, 5.0f }, { &lb, 4.94f, 4.9f } };

    for (auto c : cases)
    {
        // Calls the node directly, so the manager's own range and snapping play no part.
        c.n->paramValueChanged (c.n == &lc ? pulLoCut : pulLoBoost, c.in);
        EXPECT_FLOAT_EQ (c.n->getKnob(), c.expected) << c.in;
    }

    // A drag preview that overshoots draws as the end of the knob.
    drag (record ({ 60.0, 10.5 }, ParamData::loCutL));
    const auto overshoot = lc.getCurve();
    drag (record ({ 60.0, 10.0 }, ParamData::loCutL));
    // A knob of 10.5 draws the same curve as 10.
    EXPECT_EQ (lc.getCurve(), overshoot);
}

TEST_F (SectionCurves_, LowCutRecordDrawsUnsnappedWritesFrequencyThenKnobAndMovesTheLowBoost)
{
    passiveOnly();
    set (pulLoFrequency, 20.0f);
    auto& lc = node<LoCutPartGraphNode> (ParamData::loCutL);
    auto& lb = node<LoBoostPartGraphNode> (ParamData::loBoostL);
    handleOf (lb).log.clear();

    ParamRecorder recorder (manager);
    // Low-cut records carry frequency then knob; 47 Hz is drawn as given, but the stored low
    // frequency snaps to the 60 Hz switch.
    drag (record ({ 47.0, 5.0 }, ParamData::loCutL));

    EXPECT_FLOAT_EQ (lc.getModel().loFreq, 47.0f);
    // The model holds the knob times ten, so knob 5 reads 50.
    EXPECT_FLOAT_EQ (lc.getModel().loCut, 50.0f); // held as ten times the knob
    const auto* source = ParamRecorder::sourceOf (static_cast<TdParamsManager::AutomatableParamListener*> (&lc));
    std::vector<std::pair<int, const void*>> writes;
    for (auto& e : recorder.events())
        if (e.kind == ParamRecorder::Event::Kind::set)
            writes.push_back ({ e.id, e.source });
    // Both writes come from the low-cut node, the frequency before the knob.
    EXPECT_THAT (writes, ElementsAre (std::make_pair ((int) pulLoFrequency, source), std::make_pair ((int) pulLoCut, source)));
    EXPECT_FLOAT_EQ (manager.getParamValue (pulLoFrequency), 60.0f);

    // The low boost shares the low frequency, so it follows the stored 60 Hz and not the dragged
    // 47 Hz.
    EXPECT_FLOAT_EQ (lb.getModel().loFreq, 60.0f);
    EXPECT_FLOAT_EQ (lb.getFrequency(), 60.0f);
}

TEST_F (SectionCurves_, RecordWritesNothingItOnlyCarriedOverWhatItsOwnValueLandsFirst)
{
    // A value box's record carries the section's other values as they stand. The write of its own value, inside
    // the box's gesture, first lands a snapshot's recall chosen before it (the host's automation switched
    // snapshots), which changes them: the values the record only carried must not then go back over the recall's,
    // outside any gesture on their ids.
    struct Case
    {
        const char* name;
        int section, editedId;
        float edited;
        int carriedId;
        float carried;
    };

    for (const auto& c : { Case { "low cut frequency box", ParamData::loCutL, pulLoFrequency, 100.0f, pulLoCut, 6.7f },
                           Case { "band gain box", ParamData::eq1L, eqId (0, 2), 6.0f, eqId (0, 1), 1000.0f } })
    {
        SCOPED_TRACE (c.name);
        passiveOnly();
        // Switches band 0 in for the band-gain case, then stores the carried value while snapshot
        // 0 is active, so snapshot 1 holds a different value.
        set (eqId (0, 0), 0.0f);
        set (ParamData::snapshotParamId, 0.0f);
        pumpPending();
        set (c.carriedId, c.carried);
        pumpPending();
        const auto recalled = manager.getPreset().snapshots[1][(size_t) c.carriedId];
        ASSERT_NE (recalled, c.carried);

        ParamRecorder recorder (manager);
        // A gesture is open on the edited id only, never on the carried one.
        manager.beginParamGesture (nullptr, c.editedId); // the box's wheel
        set (ParamData::snapshotParamId, 1.0f);          // the host's automation: its recall on its way

        const auto now = [this] (int id) { return (double) manager.getParamValue (id); };
        // Each record carries the section's other values as they stand just before the drag.
        if (c.section == ParamData::loCutL)
            drag (record ({ (double) c.edited, now (pulLoCut) }, c.section));
        else
            drag (record ({ now (eqId (0, 1)), (double) c.edited, now (eqId (0, 3)) }, c.section));

        manager.endParamGesture (nullptr, c.editedId);
        pumpPending();

        // Tracks begin and end events per id; every set on an automatable id other than the
        // snapshot id must fall inside an open gesture.
        std::map<int, bool> open;
        for (const auto& e : recorder.events())
        {
            if (! e.isAutomatable() || e.id == ParamData::snapshotParamId)
                continue;
            if (e.kind != ParamRecorder::Event::Kind::set)
                open[e.id] = e.kind == ParamRecorder::Event::Kind::begin;
            else
                EXPECT_TRUE (open[e.id]) << "outside any gesture: " << e.toString();
        }

        // The carried id ends at the recalled value in both the live parameter and snapshot 1,
        // while the edited id gets its snapped value.
        EXPECT_EQ (manager.getParamValue (c.carriedId), recalled);
        EXPECT_EQ (manager.getPreset().snapshots[1][(size_t) c.carriedId], recalled);
        EXPECT_EQ (manager.getParamValue (c.editedId), manager.getAutomatableParameter (c.editedId)->snapToLegalValue (c.edited));
    }
}

TEST_F (SectionCurves_, PassiveRecordsOfTheWrongLengthAreIgnored)
{
    passiveOnly();
    auto& hb = node<HiBoostPartGraphNode> (ParamData::hiBoostL);
    auto& hc = node<HiCutPartGraphNode> (ParamData::hiCutL);
    ParamRecorder recorder (manager);

    // The high boost needs three values and the high cut and low boost need two, so each of these
    // records has the wrong length for its section.
    drag (record ({ 8000.0, 4.0 }, ParamData::hiBoostL));
    drag (record ({ 8000.0, 4.0, 3.0 }, ParamData::hiCutL));
    drag (record ({ 8000.0, 4.0, 3.0 }, ParamData::loBoostL));

    EXPECT_TRUE (recorder.valuesWritten (pulHiBoost).empty());
    EXPECT_TRUE (recorder.valuesWritten (pulHiCut).empty());
    EXPECT_TRUE (recorder.valuesWritten (pulLoBoost).empty());
    EXPECT_NE (hb.getFrequency(), 8000.0f);
    EXPECT_NE (hc.getFrequency(), 8000.0f);

    // The right order for the high boost: knob, frequency, bandwidth.
    drag (record ({ 8000.0, 4.0, 3.0 }, ParamData::hiBoostL));
    std::vector<int> ids;
    for (auto& e : recorder.events())
        if (e.kind == ParamRecorder::Event::Kind::set)
            ids.push_back (e.id);
    EXPECT_THAT (ids, ElementsAre ((int) pulHiBoost, (int) pulHiBoostFrequency, (int) pulHiBoostBandwidth));
}

TEST_F (SectionCurves_, PassiveHandleSitsOnTheDrawnCurveAtAWholeColumn)
{
    passiveOnly();
    set (pulHiBoostFrequency, 10000.0f);
    set (pulHiBoost, 8.0f);
    auto& hb = node<HiBoostPartGraphNode> (ParamData::hiBoostL);

    const auto x = hb.handlePosition.x;
    // The handle's x is the whole column of 10 kHz, and its y is read from the drawn curve at that
    // column, above the 0 dB row.
    EXPECT_EQ (x, std::nearbyint (x));
    EXPECT_EQ (x, std::nearbyint (hb.frequencyToX (10000.0f)));
    EXPECT_NEAR (hb.handlePosition.y, hb.gainToY (hb.getCurve()[(size_t) x]), 1.0e-3f);
    EXPECT_LT (hb.handlePosition.y, hb.gainToY (0.0f));
}

//==============================================================================
// Parametric bands

TEST_F (SectionCurves_, BellRecordDrawsUnsnappedAndWritesGainBandwidthFrequencyAndTheRightChannelIgnoresIt)
{
    set (engage, 1.0f);
    auto& eq1 = node<ParametricPartGraphNode> (ParamData::eq1L);
    auto& eq1R = node<ParametricPartGraphNode> (ParamData::eq1R, 1);
    const auto rightBefore = eq1R.getCurve();
    ParamRecorder recorder (manager);

    // A bell record carries frequency, gain and bandwidth; the curve is drawn at exactly 3 dB with
    // no snapping.
    drag (record ({ 1000.0, 3.0, 2.0 }, ParamData::eq1L));

    const auto c = columnOf (1000.0f);
    EXPECT_NEAR (peak (eq1.getCurve()), 3.0f, 0.02f);
    EXPECT_NEAR (eq1.getCurve()[(size_t) c], 3.0f, 0.05f);

    const auto* source = ParamRecorder::sourceOf (static_cast<TdParamsManager::AutomatableParamListener*> (&eq1));
    std::vector<std::pair<int, const void*>> writes;
    for (auto& e : recorder.events())
        if (e.kind == ParamRecorder::Event::Kind::set)
            writes.push_back ({ e.id, e.source });
    // The writes come from the band's node, in the order gain, bandwidth, frequency, and the
    // handle's last three log lines follow the same gain-first order.
    EXPECT_THAT (writes, ElementsAre (std::make_pair (eqId (0, 2), source), std::make_pair (eqId (0, 3), source),
                                      std::make_pair (eqId (0, 1), source)));
    EXPECT_THAT (std::vector<std::string> (handleOf (eq1).log.end() - 3, handleOf (eq1).log.end()),
                 ElementsAre ("hgain 3", "hfreq 1000", "hcurv 2"));

    // The record names the left band, so the right channel's band changes neither its curve nor
    // its frequency.
    EXPECT_EQ (eq1R.getCurve(), rightBefore);
    EXPECT_NE (eq1R.getFrequency(), 1000.0f);

    // A three-element record is ignored.
    recorder.clear();
    // The section plus two values is three elements, one short of a bell record, so it is dropped
    // and the frequency stays at 1000.
    drag (record ({ 2000.0, 6.0 }, ParamData::eq1L));
    EXPECT_TRUE (recorder.valuesWritten (eqId (0, 1)).empty());
    EXPECT_FLOAT_EQ (eq1.getFrequency(), 1000.0f);
}

TEST_F (SectionCurves_, HandleDragOfTheGainKeepsTheAutoQBandwidthByItsRule)
{
    // A handle's drag moves frequency and gain; its record carries the bandwidth the handle shows, which the drag
    // does not change. With auto-Q on, each gain it writes sets the bandwidth by the rule: the record must not write
    // the bandwidth it carried back over it, move after move.
    const auto gainId = ParamIds::eqGain (2, 0);
    const auto bandwidthId = ParamIds::eqBandwidth (2, 0);
    set (engage, 1.0f);
    set (ParamIds::eqAutoQ (2, 0), 1.0f);
    set (gainId, 0.0f);
    pumpPending();

    auto ruleFor = [&] (float gain)
    { return manager.getAutomatableParameter (bandwidthId)->snapToLegalValue (AutoQSetter::bandwidthForGain (gain)); };
    ASSERT_EQ (manager.getParamValue (bandwidthId), ruleFor (0.0f));

    // Opens gestures on frequency and gain, as a handle drag does.
    manager.beginParamGesture (nullptr, ParamIds::eqFrequency (2, 0));
    manager.beginParamGesture (nullptr, gainId);
    for (const auto gain : { 1.6f, 3.4f, -6.2f, 12.4f })
    {
        // The record carries the bandwidth auto-Q set for the previous gain; writing it back would
        // undo the rule for the new gain.
        drag (record ({ 2000.0, (double) gain, (double) manager.getParamValue (bandwidthId) }, ParamData::eq3L));
        pumpPending();
        EXPECT_EQ (manager.getParamValue (gainId), gain);
        EXPECT_EQ (manager.getParamValue (bandwidthId), ruleFor (gain)) << "after the move to " << gain << " dB";
        EXPECT_EQ (manager.getParamValue (ParamIds::eqAutoQ (2, 0)), 1.0f);
    }
    manager.endParamGesture (nullptr, gainId);
    manager.endParamGesture (nullptr, ParamIds::eqFrequency (2, 0));
    pumpPending();
    EXPECT_EQ (manager.getParamValue (bandwidthId), ruleFor (12.4f));
}

TEST_F (SectionCurves_, ParametricHandleIsAWholeColumnAndAFractionalRow)
{
    // 537 Hz and -5.3 dB put the handle on a whole column with a y that falls between rows.
    set (eqId (1, 1), 537.0f);
    set (eqId (1, 2), -5.3f);
    auto& eq2 = node<ParametricPartGraphNode> (ParamData::eq2L);
    EXPECT_EQ (eq2.handlePosition.x, std::nearbyint (eq2.frequencyToX (537.0f)));
    EXPECT_FLOAT_EQ (eq2.handlePosition.y, eq2.gainToY (eq2.getGain()));
    EXPECT_NE (eq2.handlePosition.y, std::nearbyint (eq2.handlePosition.y));
}

TEST_F (SectionCurves_, RecallOfAHiddenChannelRebuildsTheShelf)
{
    // Turns on the right channel, switches in its first band as a shelf, and sets the shelf to 100
    // Hz and 6 dB.
    set (engage + 1, 1.0f);
    set (eqId (0, 0) + 1, 0.0f);
    set (eq1Shelf + 1, 1.0f);
    set (eqId (0, 1) + 1, 100.0f);
    set (eqId (0, 2) + 1, 6.0f);

    // Changed while the right channel is hidden: its node hears nothing until it is shown.
    show (1);
    show (0);
    set (eqId (0, 1) + 1, 300.0f);
    set (eqId (0, 2) + 1, -9.0f);
    show (1);

    auto& eq1R = node<ParametricPartGraphNode> (ParamData::eq1R, 1);
    const auto c = columnOf (20.0f);
    EXPECT_TRUE (eq1R.isShelfOn());
    // At 20 Hz, well below the 300 Hz shelf, the curve sits near the new -9 dB gain, so the recall
    // rebuilt the shelf.
    EXPECT_NEAR (eq1R.getCurve()[(size_t) c], -9.0f, 0.3f); // the new shelf, far below its frequency
}

TEST_F (SectionCurves_, ShelfSwitchRedrawsFromTheCurrentFrequencyAndGain)
{
    set (eq4Shelf, 0.0f);
    set (eqId (3, 1), 8000.0f);
    set (eqId (3, 2), 9.0f);
    auto& eq4 = node<ParametricPartGraphNode> (ParamData::eq4L);
    set (eq4Shelf, 1.0f);
    // This band's shelf reaches its gain at the top of the chart, so the last column reads about 9
    // dB.
    EXPECT_NEAR (eq4.getCurve().back(), 9.0f, 0.3f);
    const auto shelf = eq4.getCurve();
    set (eqId (3, 3), 5.0f); // bandwidth: no effect on a shelf
    EXPECT_EQ (eq4.getCurve(), shelf);
    // The curve is unchanged, but the bandwidth change still reaches the handle as an hcurv line.
    EXPECT_EQ (handleOf (eq4).log.back().rfind ("hcurv", 0), 0u);
}

TEST_F (SectionCurves_, BandOutsideTheFourHasNoSectionAndHearsNoParameter)
{
    ParametricPartGraphNode band (manager, 0, juce::Colours::red, (ParamData::ParametricEqNo) 4);
    EXPECT_EQ (band.getSection(), ParamData::noFilter);
    // Attached to the manager, yet a band past the fourth hears no parameter, so its frequency
    // stays at -1.
    band.updateListeners (true);
    band.setChartFrequencyRange_Impl ({ 9.0f, 50000.0f }, false);
    band.setGraphSize (100, 100, false);
    set (86, 1.0f);
    EXPECT_FLOAT_EQ (band.getFrequency(), -1.0f);
    band.updateListeners (false);
}

//==============================================================================
// High-pass and low-pass

TEST_F (SectionCurves_, HighPassStepLookupTakesTiesUpward)
{
    auto& hp = node<HpfPartGraphNode> (ParamData::hpfL);
    for (float f : { 44.0f, 42.5f })
    {
        // Each lookup starts from 200 Hz so the new value is a real change; both 44 and 42.5 Hz
        // land on step 11, which is 45 Hz.
        hp.paramValueChanged (hpfFrequency, 200.0f);
        hp.paramValueChanged (hpfFrequency, f);
        EXPECT_EQ (hp.getStep(), 11) << f;
        EXPECT_FLOAT_EQ (hp.getFrequency(), 45.0f);
    }

    set (hpfFrequency, 200.0f);
    ParamRecorder recorder (manager);
    drag (record ({ 42.5, 0.0 }, ParamData::hpfL));
    EXPECT_EQ (hp.getStep(), 11);
    // The drag writes the snapped 45 Hz to id 7 from the high-pass node; the second event is the
    // record itself.
    ASSERT_EQ (recorder.events().size(), 2u); // the write, then the record itself
    EXPECT_EQ (recorder.events()[0].toString().substr (0, 8), "set 7 45");
    EXPECT_EQ (recorder.events()[0].source, ParamRecorder::sourceOf (static_cast<TdParamsManager::AutomatableParamListener*> (&hp)));
}

TEST_F (SectionCurves_, SlopeChangeRedrawsWithoutTellingTheHandle)
{
    set (hpfFrequency, 60.0f);
    auto& hp = node<HpfPartGraphNode> (ParamData::hpfL);
    set (hpfSlope, 0.0f);
    const auto gentle = hp.getCurve()[(size_t) columnOf (20.0f)];
    handleOf (hp).log.clear();
    set (hpfSlope, 1.0f);
    // At 20 Hz the steeper slope doubles the attenuation in dB, and the handle receives no hcurv
    // line.
    EXPECT_NEAR (hp.getCurve()[(size_t) columnOf (20.0f)], 2.0f * gentle, 0.01f);
    for (auto& line : handleOf (hp).log)
        EXPECT_EQ (line.rfind ("hcurv", 0), std::string::npos) << line;

    set (hpfResonantEnable, 1.0f);
    // Enabling resonance does update the handle's curvature.
    EXPECT_EQ (handleOf (hp).log.back(), "hcurv 1");
}

TEST_F (SectionCurves_, ResonanceBoostBelowFortyFiveHertz)
{
    set (hpfResonantEnable, 1.0f);
    set (hpfResonance, 50.0f);
    set (hpfFrequency, 45.0f);
    auto& hp = node<HpfPartGraphNode> (ParamData::hpfL);
    const auto t45 = hp.getResonanceTerm();
    set (hpfFrequency, 10.0f);
    // Moving from 45 Hz down to 10 Hz raises the resonance term by exactly 11.
    EXPECT_FLOAT_EQ (hp.getResonanceTerm(), t45 + 11.0f);
}

TEST_F (SectionCurves_, LowPassRecordDrawsAndStoresTheSameStep)
{
    set (lpfFrequency, 20000.0f);
    auto& lp = node<LpfPartGraphNode> (ParamData::lpfL);
    ParamRecorder recorder (manager);

    // A one-value record of 2600 Hz draws step 1 and stores 3000 Hz, while the handle keeps the
    // unsnapped value.
    drag (record ({ 2600.0 }, ParamData::lpfL));

    EXPECT_EQ (lp.getStep(), 1);
    EXPECT_THAT (recorder.valuesWritten (lpfFrequency), ElementsAre (3000.0f));
    EXPECT_FLOAT_EQ (lp.getFrequency(), 2600.0f); // the handle follows the unsnapped value
    EXPECT_FLOAT_EQ (manager.getParamValue (lpfFrequency), 3000.0f);
    EXPECT_EQ (lpfStepForFrequency (manager.getParamValue (lpfFrequency)), lp.getStep());

    // The drawn curve is the one the stored value gives.
    const auto drawn = lp.getCurve();
    lp.recallAllParams();
    // Recalling from the stored value reproduces the curve the record drew.
    EXPECT_EQ (lp.getCurve(), drawn);

    // A record of another length, or of the right channel's low-pass, is ignored.
    drag (record ({ 9000.0, 0.0 }, ParamData::lpfL));
    drag (record ({ 9000.0 }, ParamData::lpfR));
    EXPECT_EQ (lp.getStep(), 1);

    // At a tie (2500 Hz) the curve and the stored value still agree.
    drag (record ({ 2000.0 }, ParamData::lpfL));
    // Starts from 2000 Hz so the record at 2500 Hz is a real change.
    drag (record ({ 2500.0 }, ParamData::lpfL));
    EXPECT_EQ (lp.getStep(), 1);
    EXPECT_EQ (lpfStepForFrequency (manager.getParamValue (lpfFrequency)), lp.getStep());
}

//==============================================================================
// Shared

TEST_F (SectionCurves_, EngagedMeansEngageOnAndNotBypassedForEveryKind)
{
    struct Kind
    {
        int section, bypassId;
    };
    // One section of each kind, each with its own bypass id.
    const Kind kinds[] { { ParamData::hpfL, hpfBypass }, { ParamData::lpfL, lpfBypass }, { ParamData::eq3L, eqId (2, 0) },
                         { ParamData::hiCutL, pulBypass } };

    for (auto k : kinds)
    {
        auto& n = *channels[0]->getSectionMap().at (k.section);
        set (engage, 1.0f);
        set (k.bypassId, 0.0f);
        EXPECT_TRUE (n.engaged) << k.section;
        EXPECT_TRUE (n.getHandle()->engaged);

        set (engage, 0.0f);
        EXPECT_FALSE (n.engaged) << k.section;
        // Toggling bypass while engage is off must not engage the node.
        set (k.bypassId, 1.0f);
        set (k.bypassId, 0.0f);
        EXPECT_FALSE (n.engaged) << "bypass toggled while disengaged " << k.section;
        EXPECT_FALSE (n.getHandle()->engaged);

        set (engage, 1.0f);
        EXPECT_TRUE (n.engaged) << k.section;
        const auto curve = n.getCurve();
        set (k.bypassId, 1.0f);
        EXPECT_FALSE (n.engaged);
        // Bypassing changes only the drawing alphas and leaves the curve as it was.
        EXPECT_EQ (n.getCurve(), curve); // only the alphas change
    }
}

TEST_F (SectionCurves_, UnusableFrequenciesNeverReachALogAPixelOrAnInt)
{
    const double bad[] { 0.0, -50.0, std::nan (""), std::numeric_limits<double>::infinity() };
    for (auto f : bad)
    {
        drag (record ({ f, 0.0 }, ParamData::hpfL));
        drag (record ({ f }, ParamData::lpfL));
        drag (record ({ f, 3.0, 1.0 }, ParamData::eq2L));
        drag (record ({ f, 5.0 }, ParamData::loBoostL));
        drag (record ({ f, 5.0, 2.0 }, ParamData::hiBoostL));
        // Sends every frequency id to every node directly, including the nodes that do not own
        // that id.
        for (int id : { (int) hpfFrequency, (int) lpfFrequency, eqId (1, 1), (int) pulLoFrequency, (int) pulHiCutFrequency })
            for (auto& [bit, n] : channels[0]->getSectionMap())
                dynamic_cast<TdParamsManager::AutomatableParamListener*> (n)->paramValueChanged (nullptr, id, (float) f);
    }

    for (auto& [bit, n] : channels[0]->getSectionMap())
        expectFinite (*n);
    for (auto v : channels[0]->getCurve())
        EXPECT_TRUE (std::isfinite (v));
}

TEST_F (SectionCurves_, DisplayFlagsFollowTheHoveredAndPressedSections)
{
    auto& eq2 = node<ParametricPartGraphNode> (ParamData::eq2L);
    // The hover mask names both channels' eq2 bits; the left node still counts as hovered.
    manager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverFilter, (int) (ParamData::eq2L | ParamData::eq2R));
    EXPECT_TRUE (eq2.hovered);
    manager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverFilter, (int) ParamData::noFilter);
    EXPECT_FALSE (eq2.hovered);
    manager.setNonAutomatableParamValue (nullptr, ParamData::mouseDragFilter, (int) ParamData::eq2L);
    EXPECT_TRUE (eq2.dragged);
    // A drag filter of -1 clears the dragged flag.
    manager.setNonAutomatableParamValue (nullptr, ParamData::mouseDragFilter, -1);
    EXPECT_FALSE (eq2.dragged);
}

TEST_F (SectionCurves_, HiddenChannelIgnoresItsSectionsParameters)
{
    auto& hpR = node<HpfPartGraphNode> (ParamData::hpfR, 1);
    const auto step = hpR.getStep();
    // The right channel is hidden, so its node ignores the change until show pulls it in.
    set (hpfFrequency + 1, 200.0f);
    EXPECT_EQ (hpR.getStep(), step);
    show (1);
    EXPECT_EQ (hpR.getStep(), hpfStepForFrequency (200.0f));
}

TEST (SectionCurvesInChannel, DragRecordRebuildsTheChannelCurveOnceWithAllItsValues)
{
    ParamsTestProcessor processor;
    auto& m = processor.getManager();
    // Turns engage on and unbypasses band 1 (eqId(1,0) is 23) so the record's band is heard.
    m.setParamValue (nullptr, 1, 1.0f);
    m.setParamValue (nullptr, 23, 0.0f);
    m.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, 0);

    CountingChannelNode node (m, 0);
    SectionCurves::addTo (node, m);
    node.setChartGainRange_Impl ({ -15.0f, 15.0f }, true);
    node.setChartFrequencyRange_Impl ({ 9.0f, 50000.0f }, true);
    node.setGraphSize (chartWidth, chartHeight, true);
    node.updateListeners (true);
    node.recallAllParams();

    node.rebuilds = 0;
    m.setNonAutomatableParamValue (nullptr, ParamData::handleXyqDrag,
                                   juce::var (juce::Array<juce::var> { (int) ParamData::eq2L, 1000.0, 6.0, 2.0 }));
    // A record carrying three values rebuilds the channel curve once, not once per value.
    EXPECT_EQ (node.rebuilds, 1);

    const auto& w = node.getAngularFrequencies();
    const auto peakAt = std::max_element (node.getCurve().begin(), node.getCurve().end()) - node.getCurve().begin();
    // The peak lands within 20 Hz of 1000 Hz at about 6 dB, so all three values reached the curve.
    EXPECT_NEAR (w[(size_t) peakAt] / (2.0f * juce::MathConstants<float>::pi), 1000.0f, 20.0f);
    EXPECT_NEAR (node.getCurve()[(size_t) peakAt], 6.0f, 0.05f);
    node.updateListeners (false);
}
