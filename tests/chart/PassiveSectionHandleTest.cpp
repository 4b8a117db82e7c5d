/*
 * Tests the passive-section handle on the left channel in its low boost, low cut, high boost and
 * high cut kinds. make builds a handle of one kind on a fixed chart, and each test drives it with
 * drag, wheel and double-click calls while the recorder logs the writes. startOrder and lastRecord
 * read that log back. The cases check the drag record and when it is published relative to the
 * gesture begins, the frequency limits per kind, the shared bypass, the high boost wheel with its
 * delayed record, presses on value rows, the hold audition, the handle picture and where the value
 * box is placed.
 */
#include <chart/PassiveSectionHandle.h>

#include <support/GuiFixtures.h>
#include <support/SyntheticMouse.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace solvanor::test;
using Kind = PassiveSectionHandle::Kind;

namespace
{
/** Passive handles of the left channel on an 800 x 400 chart from 10 Hz to 40 kHz and -20 to 20 dB
    (so y = 10 (20 - level)).
*/
class PassiveHandles : public ParamsGuiFixture
{
protected:
    // Every handle is built on the fixture's point, which the box placement test reassigns before
    // each updateHandlePosition. The chart ranges are the ones in the class comment.
    std::unique_ptr<PassiveSectionHandle> make (Kind k)
    {
        auto h = std::make_unique<PassiveSectionHandle> (nullptr, manager, nullptr, k, 0, juce::Colours::purple, point);
        h->setChartFreqRange ({ 10.0f, 40000.0f });
        h->setChartGainRange ({ -20.0f, 20.0f });
        h->setChartSize (800, 400);
        return h;
    }

    juce::MouseEvent event (juce::Point<float> p = {})
    {
        mouse.move (p);
        return mouse.makeEvent (p, {}, 1);
    }

    juce::Array<juce::var> lastRecord() const
    {
        const auto records = recorder.nonAutomatableValuesWritten (ParamData::handleXyqDrag);
        return records.empty() ? juce::Array<juce::var>() : *records.back().getArray();
    }

    /** The first events on the frequency, knob and record ids, as lines. */
    std::vector<std::string> startOrder (int freqId, int gainId) const
    {
        // Keeps, in the order they happened, automatable events on the two given ids (as recorder
        // lines such as "begin 53") and each handleXyqDrag write (as "record"). Every other event
        // is dropped.
        std::vector<std::string> out;
        for (const auto& ev : recorder.events())
            if ((ev.isAutomatable() && (ev.id == freqId || ev.id == gainId)) || (! ev.isAutomatable() && ev.id == ParamData::handleXyqDrag))
                out.push_back (ev.isAutomatable() ? ParamRecorder::lines ({ ev })[0] : "record");
        return out;
    }

    juce::Point<float> point { 300.0f, 200.0f };
    juce::Component surface;
    SyntheticMouse mouse { surface };
};
} // namespace

TEST_F (PassiveHandles, DragsPublishUnclampedKnobsAndEndSnapped)
{
    // One row per kind. y is the row of the kind's gain limit farthest from 0: 50 is 15 dB for the
    // low boost, 400 is -20 dB for the low cut, 350 is -15 dB for the high cut and 0 is 20 dB for
    // the high boost. knob is the record's third entry during the drag, and snapped is that entry
    // after release.
    struct Case
    {
        Kind kind;
        int freqId, gainId;
        float y;         // the level's row
        float knob;      // during the drag
        double snapped;  // after it
        std::vector<std::string> order;
    };

    // The low kinds publish their record before they open the frequency and gain gestures. The
    // high kinds open both gestures first and publish afterwards.
    for (const auto& c : { Case { Kind::lowBoost, 53, 49, 50.0f, 10.611f, 10.0, { "record", "begin 53", "begin 49" } },
                           Case { Kind::lowCut, 53, 51, 400.0f, 10.760f, 10.0, { "record", "begin 53", "begin 51" } },
                           Case { Kind::highCut, 63, 61, 350.0f, 9.959f, 10.0, { "begin 63", "begin 61", "record" } },
                           Case { Kind::highBoost, 59, 55, 0.0f, 9.972f, 10.0, { "begin 59", "begin 55", "record" } } })
    {
        SCOPED_TRACE ((int) c.kind);
        // 57 is the high boost curvature id; every case starts with it at 0.
        manager.setParamValue (nullptr, 57, 0.0f);
        auto h = make (c.kind);
        recorder.clear();

        h->performDragStart (event());
        EXPECT_EQ (startOrder (c.freqId, c.gainId), c.order);
        h->performDragging ({ 400.0f, c.y }, event());
        EXPECT_NEAR ((double) lastRecord()[2], c.knob, 1e-3);
        // Of these kinds, only the high boost record has a fourth entry; the wheel test below
        // shows it carries the value of id 57.
        EXPECT_EQ (lastRecord().size(), c.kind == Kind::highBoost ? 4 : 3);
        h->performDragEnd (event());
        // On release the third entry is snapped to 10.0, whatever it held during the drag.
        EXPECT_NEAR ((double) lastRecord()[2], c.snapped, 1e-6);

        EXPECT_THAT (recorder.lines (recorder.automatable (c.gainId)), testing::ElementsAre ("begin " + std::to_string (c.gainId), "end " + std::to_string (c.gainId)));
        // The gain gets exactly one begin/end pair. The frequency's lines are not checked, but its
        // gesture count must be back at 0, so every gesture it opened was closed.
        EXPECT_EQ (manager.getGestureCount (c.freqId), 0);
    }
}

TEST_F (PassiveHandles, FrequenciesStayWithinTheKindsLimits)
{
    struct Case
    {
        Kind kind;
        double lowest, highest;
    };

    // x = -100 and x = 900 both lie off the 800-pixel chart and push the frequency to each end of
    // the kind's limits. The two low kinds share 20 to 100 Hz, while the two high kinds differ.
    for (const auto& c : { Case { Kind::lowBoost, 20.0, 100.0 }, Case { Kind::lowCut, 20.0, 100.0 },
                           Case { Kind::highBoost, 3000.0, 28000.0 }, Case { Kind::highCut, 5000.0, 20000.0 } })
    {
        auto h = make (c.kind);
        h->performDragStart (event());
        h->performDragging ({ -100.0f, 200.0f }, event());
        EXPECT_DOUBLE_EQ ((double) lastRecord()[1], c.lowest);
        h->performDragging ({ 900.0f, 200.0f }, event());
        EXPECT_DOUBLE_EQ ((double) lastRecord()[1], c.highest);
        h->performDragEnd (event());
    }
}

TEST_F (PassiveHandles, HitOffsetsAndSizesPerKind)
{
    // The low boost's hit offset is +5 in y, the low cut's is -5 and the high boost's is zero.
    // Widths also differ by kind: 17.5 for the high cut and about 12.69 for the low cut.
    EXPECT_EQ (make (Kind::lowBoost)->hitOffset, juce::Point<float> (0.0f, 5.0f));
    EXPECT_EQ (make (Kind::lowCut)->hitOffset, juce::Point<float> (0.0f, -5.0f));
    EXPECT_EQ (make (Kind::highBoost)->hitOffset, juce::Point<float>());
    EXPECT_FLOAT_EQ (make (Kind::highCut)->bounds.getWidth(), 17.5f);
    EXPECT_NEAR (make (Kind::lowCut)->bounds.getWidth(), 12.69f, 0.01f);
}

TEST_F (PassiveHandles, TheFourHandlesShareTheBypass)
{
    // 47 is the left channel bypass shared by the low cut and the high boost. The first
    // double-click sets it from 0 to 1, and the second, made on the other kind, sets it back to 0,
    // each in one gesture.
    manager.setParamValue (nullptr, 47, 0.0f);
    recorder.clear();
    make (Kind::lowCut)->doubleClicked (event ({ -500.0f, -500.0f }));
    EXPECT_TRUE (recorder.isOneGesture (47, { 1.0f }));
    recorder.clear();
    make (Kind::highBoost)->doubleClicked (event ({ -500.0f, -500.0f }));
    EXPECT_TRUE (recorder.isOneGesture (47, { 0.0f }));
}

TEST_F (PassiveHandles, HighBoostWheelStepsTheBandwidthAndItsBurstEndsWithOneSnappedRecord)
{
    // Curvature 57 starts at 5. One wheel step of deltaY 1 moves it to 6.5, which is 1.5 per unit,
    // inside one gesture and before any drag record.
    manager.setParamValue (nullptr, 57, 5.0f);
    auto h = make (Kind::highBoost);
    recorder.clear();

    juce::MouseWheelDetails w {};
    w.deltaY = 1.0f;
    h->wheelMoved (event(), w);
    // The test clears wheelOnHandle before waiting up to 10 s for handleWheelBracket to become
    // inactive.
    h->wheelOnHandle = false;
    EXPECT_NEAR (manager.getParamValue (57), 6.5f, 1e-5f);
    EXPECT_TRUE (recorder.isOneGesture (57));
    EXPECT_TRUE (recorder.nonAutomatable (ParamData::handleXyqDrag).empty());

    ASSERT_TRUE (pumpUntil ([&] { return ! h->handleWheelBracket->isActive(); }, 10000));
    // When the burst ends, exactly one record is published, and its fourth entry of 6.5 matches id
    // 57. The wheel opened nothing on frequency 59 or gain 55.
    ASSERT_EQ (recorder.nonAutomatable (ParamData::handleXyqDrag).size(), 1u);
    EXPECT_NEAR ((double) lastRecord()[3], 6.5, 1e-5);
    EXPECT_NEAR (manager.getParamValue (57), 6.5f, 1e-5f);
    for (auto id : { 59, 55 })
        EXPECT_TRUE (recorder.automatable (id).empty());
}

TEST_F (PassiveHandles, APressOnAValueRowIsAGestureOnItsValueAlone)
{
    auto h = make (Kind::lowBoost);
    auto* field = h->getValueBox()->getChildComponent (0);
    ASSERT_NE (field, nullptr);
    recorder.clear();

    // Setting componentUnderMouse to the box's first child makes the press count as one on that
    // row. No handle drag starts, and componentUnderMouse is back to null after release.
    h->componentUnderMouse = field;
    h->performDragStart (event());
    EXPECT_FALSE (h->dragInProgress);
    h->performDragEnd (event());

    // The row's own value (the low frequency) had the press's gesture; the handle opened none.
    EXPECT_THAT (recorder.lines (recorder.automatable (53)), testing::ElementsAre ("begin 53", "end 53"));
    EXPECT_TRUE (recorder.automatable (49).empty());
    EXPECT_EQ (manager.getGestureCount (53), 0);
    EXPECT_FALSE (recorder.nonAutomatable (ParamData::handleXyqDrag).empty()); // the end still publishes
    EXPECT_EQ (h->componentUnderMouse, nullptr);
}

TEST_F (PassiveHandles, HoldingAuditionsTheCurve)
{
    // Eq mode 1 and the auditing option must both be set. The left channel's audition id then
    // becomes hiCutAudition and returns to 0 on release.
    manager.setParamValue (nullptr, ParamData::eqModeParamId, 1.0f);
    manager.setNonAutomatableParamValue (nullptr, ParamData::auditingOption, true);
    auto h = make (Kind::highCut);
    h->performDragStart (event());
    ASSERT_TRUE (pumpUntil ([&] { return (int) manager.getNonAutomatableParamValue (ParamData::filterAuditionLeft) == (int) ParamData::hiCutAudition; }, 10000));
    h->performDragEnd (event());
    EXPECT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::filterAuditionLeft), 0);
}

TEST_F (PassiveHandles, EachKindIsOneDiamondPictureSharedByBothChannels)
{
    for (auto k : { Kind::lowBoost, Kind::lowCut, Kind::highBoost, Kind::highCut })
    {
        SCOPED_TRACE ((int) k);
        auto left = make (k);
        // The right-channel twin is built in another colour, yet its image compares equal, so the
        // picture depends only on the kind.
        PassiveSectionHandle right (nullptr, manager, nullptr, k, 1, juce::Colours::yellow, point);
        ASSERT_TRUE (left->handleImage.isValid());
        EXPECT_TRUE (left->handleImage == right.handleImage); // whatever colour the other one has

        // A diamond 0.8 of the handle wide and its full height, the rings inside it.
        const auto w = left->bounds.getWidth(), h = left->bounds.getHeight();
        const auto diamond = left->backgroundPath.getBounds();
        EXPECT_NEAR (diamond.getX(), 0.1f * w, 1e-4f);
        EXPECT_NEAR (diamond.getWidth(), 0.8f * w, 1e-4f);
        EXPECT_NEAR (diamond.getHeight(), h, 1e-4f);
        EXPECT_NEAR (left->outerRingPath.getBounds().getCentreX(), diamond.getCentreX(), 1e-3f);
        EXPECT_TRUE (left->outerRingPath.getBounds().contains (left->innerRingPath.getBounds()));
        // The image is twice the handle's width, rounded to whole pixels.
        EXPECT_EQ (left->handleImage.getWidth(), juce::roundToInt (2.0f * w));
    }

    // Different kinds give different pictures.
    EXPECT_FALSE (make (Kind::lowBoost)->handleImage == make (Kind::highBoost)->handleImage);
}

TEST_F (PassiveHandles, TheLowCutBoxKeepsTenPixelsFurtherInAtTheRightAndBottom)
{
    // Inner area 10..790 x 10..390.
    for (auto k : { Kind::lowCut, Kind::highCut })
    {
        SCOPED_TRACE ((int) k);
        auto h = make (k);
        auto* box = h->getValueBox();
        // The low cut box stops 10 pixels short of the inner area's right and bottom edges (780
        // and 380), while the high cut box reaches 790 and 390.
        const auto inset = k == Kind::lowCut ? 10 : 0;

        point = { 795.0f, 420.0f }; // past the corner (a cut deeper than the scale): pushed in
        h->updateHandlePosition();
        EXPECT_EQ (box->getRight(), 790 - inset);
        EXPECT_EQ (box->getBottom(), 390 - inset);

        point = { 300.0f, 100.0f }; // room below: the cuts sit below
        h->updateHandlePosition();
        // Below means the box's top is valueBoxGap under the handle, with the box centred on x: a
        // box w wide starts at 300 - w/2.
        EXPECT_EQ (box->getY(), juce::roundToInt (100.0f + h->valueBoxGap));
        EXPECT_EQ (box->getX(), juce::roundToInt (300.0f - (float) box->getWidth() * 0.5f));
    }

    for (auto k : { Kind::lowBoost, Kind::highBoost })
    {
        SCOPED_TRACE ((int) k);
        auto h = make (k);
        auto* box = h->getValueBox();
        point = { 300.0f, 200.0f }; // room above: the boosts sit above
        h->updateHandlePosition();
        // Above means the box's bottom is valueBoxGap over the handle.
        EXPECT_EQ (box->getBottom(), juce::roundToInt (200.0f - h->valueBoxGap));
        point = { 300.0f, 20.0f }; // none above: below
        h->updateHandlePosition();
        EXPECT_EQ (box->getY(), juce::roundToInt (20.0f + h->valueBoxGap));
        point = { 795.0f, 395.0f };
        h->updateHandlePosition();
        EXPECT_EQ (box->getRight(), 790);
    }
}
