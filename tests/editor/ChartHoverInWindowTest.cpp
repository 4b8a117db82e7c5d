#include "EditorOnDesktop.h"

#include <chart/ChartPanel.h>
#include <chart/ChartPanelView.h>
#include <chart/ChartTextBox.h>
#include <chart/HandleDragMaths.h>
#include <editor/FilterParamsBox.h>
#include <editor/HeaderPanelView.h>
#include <editor/PluginSignature.h>
#include <editor/ParamsPanelView.h>
#include <editor/SolvaneView.h>
#include <graph/ChartHandle.h>
#include <params/ParamIds.h>
#include <support/JuceAssertionWatch.h>
#include <support/WindowPixels.h>

#include <cmath>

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
        // 200 % on the 1080 display shows the largest scale the screen holds.
        ASSERT_EQ (e.getWidth(), juce::roundToInt (1000.0 * juce::jmin (GetParam(), 1080.0 / 590.0)));

        // The display's real pointer rests on an inert spot of the window, and JUCE has heard it arrive: its coming
        // (where a large window covers the pointer) is otherwise read at some later point among the test's own
        // moves on a loaded machine, and the hover jumps to wherever the real pointer is.
        movePointerTo (e.getMainView().getHeaderPanel().getSignature().getScreenBounds().getCentre());
        ASSERT_TRUE (pumpUntil ([&]
        {
            wakeJuceFor (e.getPeer()->getNativeHandle());
            return (bool) manager.getNonAutomatableParamValue (ParamData::mouseOverEditor);
        })) << "the pointer should be over the window";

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

    /** The pointer onto EQ3's handle and an 8-step drag of it to the right: its frequency rises, and nothing stays
        held. */
    void expectADragOfEq3sHandleMovesIt()
    {
        auto& e = *editor;
        const auto eq3Frequency = ParamIds::eqFrequency (eq3, 0);
        const auto frequencyBefore = manager.getParamValue (eq3Frequency);
        const auto onEq3 = centreOf (*eq3Handle);
        mouse (e, onEq3);
        EXPECT_EQ (chart->getHoveredSection(), (int) ParamData::eq3L);
        mouse (e, onEq3, down);
        for (int step = 1; step <= 8; ++step)
            mouse (e, onEq3 + juce::Point<float> (5.0f * (float) step, 0.0f), down);
        mouse (e, onEq3 + juce::Point<float> (40.0f, 0.0f));
        pumpPending();
        EXPECT_GT (manager.getParamValue (eq3Frequency), frequencyBefore);
        EXPECT_TRUE (noGestureOpen());
        EXPECT_FALSE (chart->isValueEditorOpen());
    }

    /** One notch of the wheel at p in the window. */
    void wheel (juce::Point<float> p)
    {
        time += 25;
        editor->getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, p, time,
                                             juce::MouseWheelDetails { 0.0f, 0.5f, false, false, false });
    }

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

// A wheel notch on EQ2's gain field, then one quick move straight off the chart onto the EQ2 filter box, and back up
// once the burst has ended: the chart's hover follows the pointer all the way, so back on the field its box shows;
// a double-click there opens the field's text editor with the keyboard, typed 3 and Return set 3 dB, and the next
// drag on the chart moves EQ3's handle.
TEST_P (ChartHoverInWindow, AfterAWheelBurstLeftByAQuickMoveOffTheChartTheFieldsBoxShowsAndItsEditorTakesTheKeys)
{
    const auto eq2Gain = ParamIds::eqGain (eq2, 0);
    manager.setParamValue (nullptr, ParamData::eqModeParamId, 0.0f); // STEREO
    manager.setParamValue (nullptr, eq2Gain, -13.0f);                // EQ2's handle near the chart's lower edge
    ASSERT_NO_FATAL_FAILURE (openAtScale());
    JuceAssertionWatch juceAssertions; // they fire in debug builds only
    auto& e = *editor;
    auto& gainField = box->getField (1);
    ASSERT_EQ (gainField.getParameterId(), eq2Gain);
    auto& eq2Box = *e.getMainView().getParamsPanel().getBox (false, 2);
    ASSERT_EQ (eq2Box.getSection(), (int) ParamData::eq2L);

    // EQ2's handle, its gain field and one wheel notch there: a burst on the field.
    mouse (e, centreOf (*eq2Handle));
    const auto onGain = centreOf (gainField);
    mouse (e, onGain);
    ASSERT_TRUE (chart->isOverValueBox());
    wheel (onGain);
    ASSERT_TRUE (chart->isWheelGestureActive());

    // One quick move straight down: its first event 2 px below the chart, the next on the EQ2 filter box.
    const auto chartInWindow = e.getLocalArea (chart, chart->getLocalBounds()).toFloat();
    mouse (e, { onGain.x, chartInWindow.getBottom() + 1.0f });
    const auto onEq2Box = centreOf (eq2Box);
    mouse (e, onEq2Box);
    EXPECT_FALSE (box->isVisible()) << "the pointer is off the chart";

    // A second later the burst has run out: its timer ends it then, unless the leave already has.
    if (chart->getWheelBracket().isActive())
        chart->getWheelBracket().endWheelGesture();
    pumpPending();
    EXPECT_FALSE (chart->isWheelGestureActive());
    EXPECT_FALSE ((bool) manager.getNonAutomatableParamValue (ParamData::mouseOverChart));
    EXPECT_TRUE (noGestureOpen());

    // Back up onto the gain field (where the notch has put its box) in 10 px steps.
    const auto onField = centreOf (gainField);
    const auto way = onField - onEq2Box;
    const auto steps = (int) std::ceil (way.getDistanceFromOrigin() / 10.0f);
    for (int step = 1; step <= steps; ++step)
        mouse (e, onEq2Box + way * ((float) step / (float) steps));
    EXPECT_EQ (naInt (ParamData::mouseOverFilter), ParamData::eq2L);
    EXPECT_TRUE ((bool) manager.getNonAutomatableParamValue (ParamData::mouseOverChart));
    EXPECT_TRUE (box->isShowing()) << "EQ2's box, back on its gain field";

    // A double-click there opens the field's editor, which takes the keys.
    time += 1000;
    for (int i = 0; i < 2; ++i)
    {
        mouse (e, onField, down);
        mouse (e, onField);
    }
    ASSERT_TRUE (gainField.isBeingEdited());
    auto* textEditor = gainField.getCurrentTextEditor();
    ASSERT_NE (textEditor, nullptr);
    EXPECT_TRUE (textEditor->isShowing());
    EXPECT_TRUE (textEditor->hasKeyboardFocus (false));

    EXPECT_TRUE (press (e, juce::KeyPress ('3', 0, '3'))) << "3 went to the host";
    EXPECT_TRUE (press (e, juce::KeyPress (juce::KeyPress::returnKey))) << "Return went to the host";
    pumpPending(); // the editor takes Return on its next message
    EXPECT_FALSE (gainField.isBeingEdited());
    EXPECT_EQ (manager.getParamValue (eq2Gain), 3.0f);

    // An 8-step drag of EQ3's handle to the right moves its frequency.
    expectADragOfEq3sHandleMovesIt();

    EXPECT_EQ (juceAssertions.count(), 0) << juceAssertions.last();
}

// A field's editor open with a digit typed, and its modal state ended from outside (as a host closing its modal
// windows does, and the random-input test between actions), so the pointer is free to leave: it goes straight down
// off the chart onto the EQ3 filter box, whose hover hides EQ2's value box. The editor closes with the box, the digit
// dropped, and EQ3's hover stands; Return then changes nothing, and the next drag on the chart moves its handle.
TEST_P (ChartHoverInWindow, AFieldsEditorClosesWhenThePointerGoesOnToAFilterBoxThatHidesItsBox)
{
    const auto eq2Gain = ParamIds::eqGain (eq2, 0);
    manager.setParamValue (nullptr, ParamData::eqModeParamId, 0.0f); // STEREO
    ASSERT_NO_FATAL_FAILURE (openAtScale());
    JuceAssertionWatch juceAssertions; // they fire in debug builds only
    auto& e = *editor;
    auto& gainField = box->getField (1);
    auto& eq3Box = *e.getMainView().getParamsPanel().getBox (false, 3);
    ASSERT_EQ (eq3Box.getSection(), (int) ParamData::eq3L);
    const auto gainBefore = manager.getParamValue (eq2Gain);

    mouse (e, centreOf (*eq2Handle));
    const auto onGain = centreOf (gainField);
    mouse (e, onGain);
    time += 1000;
    for (int i = 0; i < 2; ++i)
    {
        mouse (e, onGain, down);
        mouse (e, onGain);
    }
    ASSERT_TRUE (gainField.isBeingEdited());
    ASSERT_NE (gainField.getCurrentTextEditor(), nullptr);
    gainField.getCurrentTextEditor()->setText ("3", false);
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();

    const auto chartInWindow = e.getLocalArea (chart, chart->getLocalBounds()).toFloat();
    mouse (e, { onGain.x, chartInWindow.getBottom() + 1.0f });
    mouse (e, centreOf (eq3Box));
    pumpPending();

    EXPECT_FALSE (box->isVisible());
    EXPECT_FALSE (gainField.isBeingEdited());
    EXPECT_EQ (naInt (ParamData::mouseOverFilter), (int) ParamData::eq3L);
    press (e, juce::KeyPress (juce::KeyPress::returnKey));
    pumpPending();
    EXPECT_EQ (manager.getParamValue (eq2Gain), gainBefore);

    expectADragOfEq3sHandleMovesIt();

    EXPECT_EQ (juceAssertions.count(), 0) << juceAssertions.last();
}

INSTANTIATE_TEST_SUITE_P (Scales, ChartHoverInWindow, ::testing::Values (1.0, 2.0),
                          [] (const auto& info) { return "Scale" + std::to_string (juce::roundToInt (info.param * 100.0)); });
} // namespace
