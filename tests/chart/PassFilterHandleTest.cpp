/*
 * Exercises the right channel's high-pass and low-pass chart handles, both placed on one chart
 * while a recorder logs every parameter write. Drags run through performDragStart, performDragging
 * and performDragEnd. The tests then read back the newest drag record and the gesture lines on
 * each handle's frequency id. Other tests cover the resonance wheel, the resonance field's enable
 * state, the bypass double-click, the hold audition and where the value boxes sit.
 */
#include <chart/ChartTextBox.h>
#include <chart/HpfFilterHandle.h>
#include <chart/LpfFilterHandle.h>

#include <support/GuiFixtures.h>
#include <support/SyntheticMouse.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace solvanor::test;

namespace
{
/** High-pass and low-pass handles of the right channel on an 800 x 400 chart from 10 Hz to 40 kHz. */
class PassHandles : public ParamsGuiFixture
{
protected:
    // Automatable ids of the right channel: the high-pass frequency, resonance, bypass and
    // resonance enable, and the low-pass frequency. Gesture lines print these numbers, so "begin
    // 8" is a gesture on hpfFreq.
    static constexpr int hpfFreq = 8, hpfRes = 10, hpfBypass = 6, hpfResEnable = 68, lpfFreq = 14;

    PassHandles()
    {
        // Both handles get identical chart geometry. The recorder is cleared afterwards so each
        // test sees only the writes it causes.
        for (ChartHandle* h : { (ChartHandle*) &hpf, (ChartHandle*) &lpf })
        {
            h->setChartFreqRange ({ 10.0f, 40000.0f });
            h->setChartGainRange ({ -20.0f, 20.0f });
            h->setChartSize (800, 400);
        }
        recorder.clear();
    }

    // The synthetic mouse is moved first, so each event is made at the mouse's current position;
    // the default point is the chart origin.
    juce::MouseEvent event (juce::Point<float> p = {})
    {
        mouse.move (p);
        return mouse.makeEvent (p, {}, 1);
    }

    juce::Array<juce::var> lastRecord() const
    {
        // Returns the entries of the newest handleXyqDrag write, or an empty array when none was
        // written, so a size check fails instead of dereferencing nothing.
        const auto records = recorder.nonAutomatableValuesWritten (ParamData::handleXyqDrag);
        return records.empty() ? juce::Array<juce::var>() : *records.back().getArray();
    }

    void drag (ChartHandle& h, std::initializer_list<float> xs)
    {
        h.performDragStart (event());
        for (auto x : xs)
            h.performDragging ({ x, 100.0f }, event());
        h.performDragEnd (event());
        h.dragInProgress = false; // as the chart surface does on release
    }

    // Both handles are built on this point, and BoxesSitAboveTheHandle moves them by reassigning
    // it and calling updateHandlePosition.
    juce::Point<float> point { 200.0f, 300.0f };
    HpfFilterHandle hpf { nullptr, manager, nullptr, ParamData::hpfR, 1, juce::Colours::green, point };
    LpfFilterHandle lpf { nullptr, manager, nullptr, ParamData::lpfR, 1, juce::Colours::blue, point };
    juce::Component surface;
    SyntheticMouse mouse { surface };
};
} // namespace

TEST_F (PassHandles, DragsPublishTheirRecordShapesAndOneFrequencyGesture)
{
    // x = 5000 lies far past the 800-pixel width, so the frequency would pass 40 kHz and ends on
    // the high-pass maximum. The three moves form one drag, yet the frequency gets a single
    // begin/end pair.
    drag (hpf, { 100.0f, 200.0f, 5000.0f });
    auto record = lastRecord();
    ASSERT_EQ (record.size(), 3);
    EXPECT_EQ ((int) record[0], (int) ParamData::hpfR);
    EXPECT_DOUBLE_EQ ((double) record[1], 240.0); // past the end, snapped to the last table entry
    EXPECT_DOUBLE_EQ ((double) record[2], 0.0);
    EXPECT_THAT (recorder.lines (recorder.automatable (hpfFreq)), testing::ElementsAre ("begin 8", "end 8"));

    recorder.clear();
    // The low-pass record has two entries, one fewer than the high-pass record. x = -100 lies left
    // of the chart, below 10 Hz, and the frequency stops at 2000, the start of the low-pass
    // limits.
    drag (lpf, { 700.0f, -100.0f });
    record = lastRecord();
    ASSERT_EQ (record.size(), 2);
    EXPECT_EQ ((int) record[0], (int) ParamData::lpfR);
    EXPECT_DOUBLE_EQ ((double) record[1], 2000.0); // before the start: kept to the range's start
    EXPECT_THAT (recorder.lines (recorder.automatable (lpfFreq)), testing::ElementsAre ("begin 14", "end 14"));
}

TEST_F (PassHandles, OnlyTheLowPassDragHoldsOffTheCurveNode)
{
    // While its drag is in progress, the low-pass ignores setHandleFreq. The high-pass accepts the
    // same call in the same state.
    lpf.performDragStart (event());
    lpf.performDragging ({ 600.0f, 100.0f }, event());
    const auto f = lpf.frequency;
    lpf.setHandleFreq (5000.0f);
    EXPECT_EQ (lpf.frequency, f);
    lpf.performDragEnd (event());

    hpf.performDragStart (event());
    hpf.setHandleFreq (50.0f);
    EXPECT_EQ (hpf.frequency, 50.0f);
    hpf.performDragEnd (event());
}

TEST_F (PassHandles, HighPassWheelSwitchesResonanceOnAndStepsItInOneGesturePerEvent)
{
    // Resonance starts at 40 with its enable off. One wheel step of deltaY 1 moves it to 55, which
    // is 15 per unit of deltaY, and switches the enable to 1 in the same event.
    manager.setParamValue (nullptr, hpfRes, 40.0f);
    manager.setParamValue (nullptr, hpfResEnable, 0.0f);
    hpf.setHandleCurv (0.0f);
    recorder.clear();

    juce::MouseWheelDetails w {};
    w.deltaY = 1.0f;
    hpf.wheelMoved (event(), w);
    EXPECT_EQ (manager.getParamValue (hpfRes), 55.0f);
    EXPECT_EQ (manager.getParamValue (hpfResEnable), 1.0f);
    EXPECT_TRUE (recorder.isOneGesture (hpfRes, { 55.0f }));

    recorder.clear();
    w.deltaY = 0.01f; // the 0.15 minimum step rounds away
    hpf.wheelMoved (event(), w);
    EXPECT_EQ (manager.getParamValue (hpfRes), 55.0f);
    // A step that rounds away writes nothing else either: no frequency gesture and no drag record.
    EXPECT_TRUE (recorder.automatable (hpfFreq).empty());
    EXPECT_TRUE (recorder.nonAutomatable (ParamData::handleXyqDrag).empty());
}

TEST_F (PassHandles, ResonantEnableGatesTheResonanceField)
{
    auto* box = dynamic_cast<ChartTextBox*> (hpf.getValueBox());
    ASSERT_NE (box, nullptr);
    // The curvature value sets the resonance enable that the box follows: field 1 is disabled at 0
    // and enabled at 1.
    hpf.setHandleCurv (0.0f);
    EXPECT_FALSE (box->getField (1).isEnabled());
    hpf.setHandleCurv (1.0f);
    EXPECT_TRUE (box->getField (1).isEnabled());
}

TEST_F (PassHandles, DoubleClickTogglesTheBypassAndHoldingAuditions)
{
    manager.setParamValue (nullptr, hpfBypass, 1.0f);
    recorder.clear();
    // A point far off the value box, so the double-click flips the bypass from 1 to 0 inside one
    // gesture.
    hpf.doubleClicked (event ({ -500.0f, -500.0f }));
    EXPECT_TRUE (recorder.isOneGesture (hpfBypass, { 0.0f }));

    // A hold auditions only with eq mode 1 and the auditing option on. The right channel's
    // audition id then becomes lpfAudition within the pump's 10 s limit and goes back to 0 on
    // release.
    manager.setParamValue (nullptr, ParamData::eqModeParamId, 1.0f);
    manager.setNonAutomatableParamValue (nullptr, ParamData::auditingOption, true);
    lpf.performDragStart (event());
    ASSERT_TRUE (pumpUntil ([&] { return (int) manager.getNonAutomatableParamValue (ParamData::filterAuditionRight) == (int) ParamData::lpfAudition; }, 10000));
    lpf.performDragEnd (event());
    EXPECT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::filterAuditionRight), 0);
}

TEST_F (PassHandles, BoxesSitAboveTheHandle)
{
    // Even at y = 5, near the chart's top edge, both boxes end above the handle.
    point = { 200.0f, 5.0f };
    hpf.updateHandlePosition();
    lpf.updateHandlePosition();
    EXPECT_LT (hpf.getValueBox()->getBottom(), 5);
    EXPECT_LT (lpf.getValueBox()->getBottom(), 5);
}
