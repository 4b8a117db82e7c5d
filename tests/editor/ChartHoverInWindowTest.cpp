#include "EditorOnDesktop.h"

#include <chart/ChartPanel.h>
#include <chart/ChartPanelView.h>
#include <chart/ChartTextBox.h>
#include <chart/HandleDragMaths.h>
#include <editor/SolvaneView.h>
#include <graph/ChartHandle.h>
#include <params/ParamIds.h>
#include <support/WindowPixels.h>

using namespace solvanor::test;

namespace
{
/** The whole editor in a window at one of its scales, driven through the window as the system delivers the mouse,
    with EQ2 and EQ3 of the left channel engaged. */
class ChartHoverInWindow : public EditorOnDesktop,
                           public ::testing::WithParamInterface<double>
{
protected:
    static constexpr int eq2 = 1, eq3 = 2;

    void openAtScale()
    {
        for (auto band : { eq2, eq3 })
            manager.setParamValue (nullptr, ParamIds::eqBypass (band, 0), 0.0f);

        auto& e = open();
        setNa (ParamData::scaleFactor, GetParam());
        pumpPending();
        ASSERT_EQ (e.getWidth(), juce::roundToInt (1000.0 * GetParam()));

        chart = &e.getMainView().getChartPanel().getChartPanel();
        eq2Handle = chart->findHandle (ParamData::eq2L);
        eq3Handle = chart->findHandle (ParamData::eq3L);
        ASSERT_NE (eq2Handle, nullptr);
        ASSERT_NE (eq3Handle, nullptr);
        box = dynamic_cast<ChartTextBox*> (eq2Handle->getValueBox());
        ASSERT_NE (box, nullptr);
    }

    /** The centre of a handle in the window. */
    juce::Point<float> centreOf (const ChartHandle& h) const { return editor->getLocalPoint (chart, h.bounds.getCentre()); }
    using EditorOnDesktop::centreOf;

    bool noGestureOpen() const
    {
        for (int id = 0; id < ParamData::numAutomatableParams; ++id)
            if (manager.getGestureCount (id) != 0)
                return false;
        return true;
    }

    int naInt (int id) const { return (int) manager.getNonAutomatableParamValue (id); }

    ChartPanel* chart = nullptr;
    ChartHandle* eq2Handle = nullptr;
    ChartHandle* eq3Handle = nullptr;
    ChartTextBox* box = nullptr;
    const juce::ModifierKeys down { juce::ModifierKeys::leftButtonModifier };
};

// A quick flick gives one mouse event: from EQ2's value box straight onto EQ3's handle. EQ3 is hovered, and the
// press and the drag up that follow move EQ3 alone, at every scale of the editor.
TEST_P (ChartHoverInWindow, OneMoveFromAValueBoxOntoAnotherHandleHoversAndDragsThatHandle)
{
    ASSERT_NO_FATAL_FAILURE (openAtScale());
    auto& e = *editor;

    // EQ2's handle, then its value box.
    mouse (e, centreOf (*eq2Handle));
    ASSERT_EQ (naInt (ParamData::mouseOverFilter), ParamData::eq2L);
    ASSERT_TRUE (box->isShowing());
    mouse (e, centreOf (box->getField (1)));
    ASSERT_TRUE (chart->isOverValueBox());
    ASSERT_EQ (naInt (ParamData::mouseOverFilter), ParamData::eq2L);
    ASSERT_TRUE (noGestureOpen());
    recorder.clear();

    // One move onto EQ3's handle.
    const auto onEq3 = centreOf (*eq3Handle);
    mouse (e, onEq3);
    EXPECT_EQ (naInt (ParamData::mouseOverFilter), ParamData::eq3L);
    EXPECT_FALSE (chart->isOverValueBox());
    EXPECT_TRUE (noGestureOpen());

    // Press and drag up 30 px.
    mouse (e, onEq3, down);
    EXPECT_EQ (naInt (ParamData::mouseDragFilter), ParamData::eq3L);
    for (int step = 1; step <= 3; ++step)
        mouse (e, onEq3 + juce::Point<float> (0.0f, -10.0f * (float) step), down);
    mouse (e, onEq3 + juce::Point<float> (0.0f, -30.0f));
    pumpPending();
    EXPECT_TRUE (noGestureOpen());

    EXPECT_TRUE (recorder.isOneGesture (ParamIds::eqGain (eq3, 0)));
    EXPECT_GT (manager.getParamValue (ParamIds::eqGain (eq3, 0)), 0.0f);
    EXPECT_EQ (manager.getParamValue (ParamIds::eqGain (eq2, 0)), 0.0f);
    for (int channel = 0; channel < 2; ++channel)
        for (auto id : { ParamIds::eqFrequency (eq2, channel), ParamIds::eqGain (eq2, channel), ParamIds::eqBandwidth (eq2, channel) })
            EXPECT_TRUE (recorder.automatable (id).empty()) << "EQ2 written, id " << id;
}

// A double-click opens a value field's text editor with the pointer on the chart: its box stays on show and the
// editor takes the keyboard (JUCE's leave, sent as the editor's label goes modal, reaches only the chart surface,
// which keeps the hover while the pointer is over it and an editor is open). Once the editor has closed, the box
// keeps the hover while the pointer moves on it, also over another section's handle that lies under it.
TEST_P (ChartHoverInWindow, AfterAValueFieldsEditorTheBoxKeepsTheHoverOverAHandleUnderIt)
{
    for (auto band : { eq2, eq3 })
    {
        manager.setParamValue (nullptr, ParamIds::eqFrequency (band, 0), 400.0f);
        manager.setParamValue (nullptr, ParamIds::eqGain (band, 0), 0.0f);
    }
    ASSERT_NO_FATAL_FAILURE (openAtScale());
    auto& e = *editor;
    auto& frequencyField = box->getField (0);
    auto& gainField = box->getField (1);

    // EQ3, at EQ2's frequency, raised until its handle lies under EQ2's gain field.
    const auto gainFieldInChart = chart->getLocalArea (&gainField, gainField.getLocalBounds()).toFloat();
    const auto level = HandleDragMaths::levelForY (gainFieldInChart.getCentreY(), eq3Handle->chartHeight,
                                                   eq3Handle->chartGainRange.getStart(), eq3Handle->chartGainRange.getEnd());
    manager.setParamValue (nullptr, ParamIds::eqGain (eq3, 0), (float) SolvaneParamsManager::getRangeForParam (ParamIds::eqGain (eq3, 0)).snapToLegalValue (level));
    pumpPending();
    ASSERT_TRUE (gainFieldInChart.contains (eq3Handle->bounds.getCentre()));

    mouse (e, centreOf (*eq2Handle));
    const auto onFrequency = centreOf (frequencyField);
    mouse (e, onFrequency);
    ASSERT_EQ (naInt (ParamData::mouseOverFilter), ParamData::eq2L);

    // A double-click on the frequency field.
    mouse (e, onFrequency, down);
    mouse (e, onFrequency);
    mouse (e, onFrequency, down);
    mouse (e, onFrequency);
    ASSERT_TRUE (frequencyField.isBeingEdited());
    EXPECT_TRUE (box->isShowing());
    EXPECT_TRUE (frequencyField.getCurrentTextEditor()->hasKeyboardFocus (false));
    EXPECT_EQ (naInt (ParamData::mouseOverFilter), ParamData::eq2L);
    EXPECT_TRUE ((bool) manager.getNonAutomatableParamValue (ParamData::mouseOverChart));

    // The display's pointer is where the events went, as a user's would be: the chart asks it where the pointer
    // is once the editor closes.
    movePointerTo (e.localPointToGlobal (onFrequency).roundToInt());
    press (e, juce::KeyPress (juce::KeyPress::escapeKey));
    pumpPending(); // the editor takes Escape on its next message
    ASSERT_FALSE (frequencyField.isBeingEdited());
    EXPECT_TRUE (noGestureOpen());

    // One move down the box onto its gain field, over EQ3's handle.
    recorder.clear();
    mouse (e, centreOf (gainField));
    EXPECT_EQ (naInt (ParamData::mouseOverFilter), ParamData::eq2L);
    EXPECT_TRUE (chart->isOverValueBox());
    EXPECT_TRUE (box->isShowing());
    EXPECT_TRUE (recorder.nonAutomatable (ParamData::mouseOverFilter).empty());
}

INSTANTIATE_TEST_SUITE_P (Scales, ChartHoverInWindow, ::testing::Values (1.0, 2.0),
                          [] (const auto& info) { return "Scale" + std::to_string (juce::roundToInt (info.param * 100.0)); });
} // namespace
