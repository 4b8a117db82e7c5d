/*
 * Tests ParametricFilterHandle, the draggable handle of a parametric band, fed synthetic mouse
 * events made on a stand-alone surface. It checks what the handle writes through the recorder: the
 * gestures it opens on frequency, gain and bandwidth, and the handleXyqDrag records of band,
 * frequency, gain and bandwidth that carry drag and wheel changes. A drag runs performDragStart,
 * performDragging and performDragEnd in order, and ends on a record snapped to the parameter
 * ranges. A wheel burst stays one bandwidth gesture until its bracket closes and publishes a
 * snapped record.
 */
#include <chart/ParametricFilterHandle.h>

#include <support/GuiFixtures.h>
#include <support/SyntheticMouse.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace solvanor::test;

namespace
{
/** An EQ2 left handle on an 800 x 400 chart from 10 Hz to 40 kHz and -20 to 20 dB. */
class ParametricHandle : public ParamsGuiFixture
{
protected:
    // Parameter ids of this band's frequency, gain, bandwidth, bypass and auto-Q, as they show in
    // recorder lines such as "begin 25".
    static constexpr int freqId = 25, gainId = 27, bwId = 29, bypassId = 23, autoQId = 75;

    ParametricHandle()
    {
        // Mode 1 is set first and the recorder cleared last, so no setup write reaches a test.
        manager.setParamValue (nullptr, ParamData::eqModeParamId, 1.0f);
        handle.setChartFreqRange ({ 10.0f, 40000.0f });
        handle.setChartGainRange ({ -20.0f, 20.0f });
        handle.setChartSize (800, 400);
        recorder.clear();
    }

    // Builds a single-click event at p, which defaults to the origin.
    juce::MouseEvent event (juce::Point<float> p = {})
    {
        mouse.move (p); // moves the event clock on
        return mouse.makeEvent (p, {}, 1);
    }

    void wheel (float delta)
    {
        juce::MouseWheelDetails w {};
        w.deltaY = delta;
        handle.wheelMoved (event(), w);
        handle.wheelOnHandle = false; // as the chart surface does after each event
    }

    juce::Array<juce::var> lastRecord() const
    {
        const auto records = recorder.nonAutomatableValuesWritten (ParamData::handleXyqDrag);
        // The latest handleXyqDrag record as band, frequency, gain and bandwidth, or an empty
        // array if none was written.
        return records.empty() ? juce::Array<juce::var>() : *records.back().getArray();
    }

    // The handle reads its position from this point; a test moves it by assigning here and calling
    // updateHandlePosition.
    juce::Point<float> point { 400.0f, 200.0f };
    // Declared after point, which it takes, so point is built first.
    ParametricFilterHandle handle { nullptr, manager, nullptr, ParamData::eq2L, 0, juce::Colours::orange, point, ParamData::eq2 };
    juce::Component surface;
    SyntheticMouse mouse { surface };
};
} // namespace

TEST_F (ParametricHandle, ADragOpensOneGesturePerParameterAndEndsOnASnappedRecord)
{
    // With the bandwidth at 2, each drag record should carry 2 as its last entry.
    manager.setParamValue (nullptr, bwId, 2.0f);
    recorder.clear();

    handle.performDragStart (event());
    const auto* source = ParamRecorder::sourceOf (static_cast<TdParamsManager::NonAutomatableParamListener*> (&handle));

    std::vector<ParamRecorder::Event> first;
    // Keeps only the frequency and gain gestures and the handle's own record, in the order
    // written. Both gestures open before the first record; the gestures have no source, while the
    // record carries the handle.
    for (const auto& ev : recorder.events())
        if (ev.id == freqId || ev.id == gainId || (! ev.isAutomatable() && ev.id == ParamData::handleXyqDrag))
            first.push_back (ev);
    ASSERT_GE (first.size(), 3u);
    EXPECT_EQ (recorder.lines (first)[0], "begin 25");
    EXPECT_EQ (recorder.lines (first)[1], "begin 27");
    EXPECT_EQ (first[2].id, (int) ParamData::handleXyqDrag);
    EXPECT_EQ (first[2].source, source);
    EXPECT_EQ (first[0].source, nullptr);

    // Half way across the log axis is 632 Hz; a quarter from the top is 10 dB.
    handle.performDragging ({ 400.0f, 100.0f }, event());
    auto record = lastRecord();
    ASSERT_EQ (record.size(), 4);
    EXPECT_EQ ((int) record[0], (int) ParamData::eq2L);
    // sqrt(10 * 40000) = 632.46 Hz; y 100 of 400 over a 40 dB span is 20 - 10 = 10 dB.
    EXPECT_NEAR ((double) record[1], 632.46, 0.05);
    EXPECT_NEAR ((double) record[2], 10.0, 1e-4);
    EXPECT_NEAR ((double) record[3], 2.0, 1e-6);

    // Beyond the chart: kept to the band's ranges.
    handle.performDragging ({ 2000.0f, -500.0f }, event());
    record = lastRecord();
    // The band holds frequency to 2000 Hz and gain to 15 dB, inside the chart's 40 kHz and 20 dB.
    EXPECT_NEAR ((double) record[1], 2000.0, 1e-3);
    EXPECT_NEAR ((double) record[2], 15.0, 1e-6);

    handle.performDragging ({ 400.0f, 133.0f }, event());
    handle.performDragEnd (event());
    // The end writes one more record, with frequency and gain already on legal steps, so snapping
    // them again changes nothing.
    record = lastRecord();
    const auto fr = SolvaneParamsManager::getRangeForParam (freqId);
    const auto gr = SolvaneParamsManager::getRangeForParam (gainId);
    EXPECT_DOUBLE_EQ ((double) record[1], (double) (float) fr.snapToLegalValue ((double) record[1]));
    EXPECT_DOUBLE_EQ ((double) record[2], (double) (float) gr.snapToLegalValue ((double) record[2]));

    // Each parameter saw exactly one begin and one end, and no gesture is left open on the
    // manager.
    EXPECT_THAT (recorder.lines (recorder.automatable (freqId)), testing::ElementsAre ("begin 25", "end 25"));
    EXPECT_THAT (recorder.lines (recorder.automatable (gainId)), testing::ElementsAre ("begin 27", "end 27"));
    EXPECT_EQ (manager.getGestureCount (freqId), 0);
    EXPECT_EQ (manager.getGestureCount (gainId), 0);
    EXPECT_FALSE (handle.isHoldTimerRunning());
}

TEST_F (ParametricHandle, CurveNodeValuesDoNotMoveTheHandleWhileItIsDragged)
{
    handle.performDragStart (event());
    handle.performDragging ({ 400.0f, 100.0f }, event());
    // While a drag is in progress, setHandleFreq and setHandleGain from the curve are ignored and
    // the drag values stay.
    const auto f = handle.frequency;
    handle.setHandleFreq (100.0f);
    handle.setHandleGain (-3.0f);
    EXPECT_EQ (handle.frequency, f);
    EXPECT_NEAR (handle.gain, 10.0f, 1e-4f);
    handle.performDragEnd (event());
    // Cleared directly before checking that curve updates apply again.
    handle.dragInProgress = false;
    handle.setHandleFreq (100.0f);
    EXPECT_EQ (handle.frequency, 100.0f);
}

TEST_F (ParametricHandle, HoldingAuditionsTheBandUntilRelease)
{
    manager.setNonAutomatableParamValue (nullptr, ParamData::auditingOption, true);
    handle.performDragStart (event());
    // Pumps until the hold timer has started the audition; only the left channel is checked, as
    // this is a left handle in mode 1.
    ASSERT_TRUE (pumpUntil ([&] { return (int) manager.getNonAutomatableParamValue (ParamData::filterAuditionLeft) == 4; }, 10000));
    handle.performDragEnd (event());
    EXPECT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::filterAuditionLeft), 0);
    EXPECT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::filterAuditionRight), 0);
}

TEST_F (ParametricHandle, ShelvingBandsAuditionTheirShelf)
{
    juce::Point<float> p;
    ParametricFilterHandle eq1 { nullptr, manager, nullptr, ParamData::eq1R, 1, juce::Colours::red, p, ParamData::eq1 };
    ParametricFilterHandle eq4 { nullptr, manager, nullptr, ParamData::eq4L, 0, juce::Colours::red, p, ParamData::eq4 };
    // Setting 73 and 83 to 1 makes both shelving bands audition as shelves, and 0 as bells; EQ2
    // has a single audition id whatever its state.
    manager.setParamValue (nullptr, 73, 1.0f);
    manager.setParamValue (nullptr, 83, 1.0f);
    EXPECT_EQ (eq1.auditionId(), ParamData::eq1ShelfAudition);
    EXPECT_EQ (eq4.auditionId(), ParamData::eq4ShelfAudition);
    manager.setParamValue (nullptr, 73, 0.0f);
    manager.setParamValue (nullptr, 83, 0.0f);
    EXPECT_EQ (eq1.auditionId(), ParamData::eq1BellAudition);
    EXPECT_EQ (eq4.auditionId(), ParamData::eq4BellAudition);
    EXPECT_EQ (handle.auditionId(), ParamData::eq2Audition);
}

// The burst is one gesture on the bandwidth (the curve node writes it from the records), open from the first event
// until the end routine has published the snapped record.
TEST_F (ParametricHandle, WheelScalesTheBandwidthInOneGestureAndEndsOnOneSnappedRecord)
{
    // Listeners are on so the handle follows parameter changes; starting the curvature at 1 makes
    // one wheel unit give 1.995.
    handle.updateListeners (true);
    handle.setHandleCurv (1.0f);
    recorder.clear();

    wheel (1.0f);
    EXPECT_NEAR (handle.curvature, 1.995f, 1e-3f);
    EXPECT_NEAR ((double) lastRecord()[3], 1.995, 1e-3);
    // The first event opens the bracket and exactly one bandwidth gesture.
    EXPECT_TRUE (handle.handleWheelBracket->isActive());
    EXPECT_EQ (manager.getGestureCount (bwId), 1);

    // The opposite wheel divides by the same factor, bringing it back near 1 inside the same
    // gesture.
    wheel (-1.0f);
    EXPECT_NEAR (handle.curvature, 1.0f, 2e-3f);
    EXPECT_EQ (manager.getGestureCount (bwId), 1);

    const auto records = recorder.nonAutomatableValuesWritten (ParamData::handleXyqDrag).size();
    // Once the bracket closes, exactly one more record is written, its bandwidth the snapped
    // curvature.
    ASSERT_TRUE (pumpUntil ([&] { return ! handle.handleWheelBracket->isActive(); }, 10000));
    EXPECT_EQ (recorder.nonAutomatableValuesWritten (ParamData::handleXyqDrag).size(), records + 1);
    const auto br = SolvaneParamsManager::getRangeForParam (bwId);
    EXPECT_FLOAT_EQ ((float) (double) lastRecord()[3], (float) br.snapToLegalValue (handle.curvature));

    EXPECT_THAT (recorder.lines (recorder.automatable (bwId)), testing::ElementsAre ("begin 29", "end 29"));
    // The wheel touches no frequency or gain gesture.
    for (auto id : { freqId, gainId })
        EXPECT_THAT (recorder.lines (recorder.automatable (id)), testing::IsEmpty());
}

TEST_F (ParametricHandle, WheelingTheBandwidthSwitchesAutoQOff)
{
    handle.updateListeners (true);
    // Turning auto-Q on through the manager reaches the handle only because its listeners are on.
    manager.setParamValue (nullptr, autoQId, 1.0f);
    EXPECT_TRUE (handle.autoQOn);
    wheel (1.0f);
    // Wheeling the bandwidth turns auto-Q off both in the handle and in the parameter.
    EXPECT_FALSE (handle.autoQOn);
    EXPECT_EQ (manager.getParamValue (autoQId), 0.0f);
    handle.updateListeners (false);
}

TEST_F (ParametricHandle, ARepeatedOrStillWheelEventChangesNothing)
{
    handle.setHandleCurv (1.0f);
    juce::MouseWheelDetails w {};
    w.deltaY = 1.0f;
    const auto e = event();
    handle.wheelMoved (e, w);
    // The same event passed twice moves the bandwidth only once, and a zero delta moves it not at
    // all.
    handle.wheelMoved (e, w);
    EXPECT_NEAR (handle.curvature, 1.995f, 1e-3f);
    w.deltaY = 0.0f;
    handle.wheelMoved (event(), w);
    EXPECT_NEAR (handle.curvature, 1.995f, 1e-3f);
}

TEST_F (ParametricHandle, DoubleClickAwayFromTheFieldsTogglesTheBypassInOneGesture)
{
    manager.setParamValue (nullptr, bypassId, 0.0f);
    recorder.clear();
    // (-500, -500) lies away from the value box's fields; each double-click flips the bypass as
    // one gesture carrying the one new value.
    handle.doubleClicked (event ({ -500.0f, -500.0f }));
    EXPECT_TRUE (recorder.isOneGesture (bypassId, { 1.0f }));
    recorder.clear();
    handle.doubleClicked (event ({ -500.0f, -500.0f }));
    EXPECT_TRUE (recorder.isOneGesture (bypassId, { 0.0f }));
}

TEST_F (ParametricHandle, TheBoxFlipsBelowNearTheTop)
{
    auto* box = handle.getValueBox();
    ASSERT_NE (box, nullptr);
    point = { 400.0f, 300.0f };
    handle.updateHandlePosition();
    // At y 300 the box sits above the handle; at y 15 there is no room above, so it moves below.
    EXPECT_LT (box->getBottom(), 300);
    point = { 400.0f, 15.0f };
    handle.updateHandlePosition();
    EXPECT_GT (box->getY(), 15);
    // The flip is vertical only; the handle stays centred on the point's x.
    EXPECT_FLOAT_EQ (handle.bounds.getCentreX(), 400.0f);
}
