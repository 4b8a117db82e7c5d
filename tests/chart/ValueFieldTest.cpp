/*
 * Tests the value fields of chart handle boxes with no window. On an eq1L handle, drags and wheel
 * steps on the gain field publish the handle drag record and leave parameter 19 untouched. On an
 * hpfL handle, the resonance field writes its own parameter. The fixture's recorder logs every
 * parameter write, so tests can check order, gesture brackets and sources as well as values. The
 * text editor's look is checked too.
 */
#include "ChartTestSupport.h"

#include <support/SyntheticMouse.h>

#include <gtest/gtest.h>

using namespace solvanor::test;

namespace
{
class ValueField : public ParamsGuiFixture
{
protected:
    void set (int id, float v) { manager.setParamValue (nullptr, id, v); }

    // For eq1L the record holds handle type, frequency, gain and Q, at indices 0 to 3.
    juce::var record() { return manager.getNonAutomatableParamValue (ParamData::handleXyqDrag); }

    // Takes the field first and then shows the box on every call.
    HandleValueTextBox& field (ChartHandle& h, int i)
    {
        auto& f = boxOf (h).getField (i);
        boxOf (h).setVisible (true);
        return f;
    }
};
} // namespace

TEST_F (ValueField, DragUpMovesTheRangePositionAndPublishesTheRecordInsideAGestureOnTheField)
{
    // Ids 17, 19 and 21 are the frequency, gain and Q that the record echoes at indices 1 to 3.
    set (17, 100.0f);
    set (19, -9.0f); // range position 0.2
    set (21, 2.0f);
    auto handle = makeTestHandle (manager, ParamData::eq1L, 0);
    auto& f = field (*handle, 1);
    boxOf (*handle).mouseEntered (f.getBounds().getCentre()); // the pointer comes onto the field
    // Clearing here leaves only the events from the press onward.
    recorder.clear();

    SyntheticMouse mouse (f);
    mouse.down ({ 30.0f, 200.0f });
    mouse.drag ({ 30.0f, 75.0f });
    auto r = record();
    EXPECT_EQ ((int) r[0], ParamData::eq1L);
    EXPECT_DOUBLE_EQ ((double) r[1], 100.0);
    EXPECT_NEAR ((double) r[2], 6.0, 1e-4); // position 0.7
    EXPECT_DOUBLE_EQ ((double) r[3], 2.0);

    mouse.drag ({ 30.0f, -500.0f }); // beyond the end keeps the end
    EXPECT_NEAR ((double) record()[2], 15.0, 1e-4);

    // The drag never wrote parameter 19, so the release publishes its unchanged -9.
    mouse.up ({ 30.0f, -500.0f }); // republishes the stored value
    EXPECT_NEAR ((double) record()[2], -9.0, 1e-4);

    // The press to the release is one gesture on the gain, with no source, and the record alone
    // goes out inside it (the release also clears both audition ids, from the handle).
    auto inGesture = false;
    // Every automatable event must be on id 19 and be a begin or end, never a set. Each record
    // write must fall after a begin and before the next end.
    for (const auto& e : recorder.events())
    {
        if (e.isAutomatable())
        {
            EXPECT_EQ (e.id, 19) << e.toString();
            EXPECT_NE (e.kind, ParamRecorder::Event::Kind::set) << e.toString();
            inGesture = e.kind == ParamRecorder::Event::Kind::begin;
        }
        else if (e.id == ParamData::handleXyqDrag)
        {
            EXPECT_TRUE (inGesture) << e.toString();
        }
    }
    EXPECT_EQ (recorder.lines (recorder.automatable (19)), (std::vector<std::string> { "begin 19", "end 19" }));
    // Three record writes: two drags and the release.
    EXPECT_EQ (recorder.nonAutomatable (ParamData::handleXyqDrag).size(), 3u);
    for (const auto& e : recorder.nonAutomatable (ParamData::handleXyqDrag))
        EXPECT_EQ (e.source, nullptr) << e.toString();
}

TEST_F (ValueField, ResonanceWritesItsParameterAndFrequencyCarriesIt)
{
    set (9, 40.0f);
    auto handle = makeTestHandle (manager, ParamData::hpfL, 0);
    recorder.clear();

    SyntheticMouse mouse (field (*handle, 1));
    mouse.down ({ 30.0f, 100.0f });
    // 25 px × 0.004 = 0.1 of the 0..100 range, so 40 → 50. It is written to parameter 9 directly,
    // with no record.
    mouse.drag ({ 30.0f, 75.0f }); // +0.1 of 0..100
    EXPECT_TRUE (recorder.nonAutomatable (ParamData::handleXyqDrag).empty());
    EXPECT_FLOAT_EQ (manager.getParamValue (9), 50.0f);
    mouse.up ({ 30.0f, 75.0f });

    // Moving the frequency field publishes a three-entry record that carries the resonance from
    // parameter 9.
    field (*handle, 0).updateValueEE (80.0f);
    const auto r = record();
    EXPECT_EQ (r.size(), 3);
    EXPECT_DOUBLE_EQ ((double) r[1], 80.0);
    EXPECT_DOUBLE_EQ ((double) r[2], 50.0);
    // The resonance drag was a single gesture with the single value 50.
    EXPECT_TRUE (recorder.isOneGesture (9, { 50.0f }));
}

TEST_F (ValueField, ASubIntervalWheelStepMovesOneIntervalOnceAnEvent)
{
    set (9, 40.0f);
    auto handle = makeTestHandle (manager, ParamData::hpfL, 0);
    auto& f = field (*handle, 1);
    SyntheticMouse mouse (f);

    const auto e = mouse.makeEvent ({ 30.0f, 10.0f }, {}, 0);
    // The fields are deltaX, deltaY, reversed, smooth and inertial. A deltaY of 0.001 is far below
    // one interval, yet it still moves one whole interval.
    juce::MouseWheelDetails tiny { 0.0f, 0.001f, false, false, false };
    f.mouseWheelMove (e, tiny);
    EXPECT_FLOAT_EQ (manager.getParamValue (9), 41.0f);
    // Passing the identical event again moves nothing, so one event gives at most one step.
    f.mouseWheelMove (e, tiny); // the same event again
    EXPECT_FLOAT_EQ (manager.getParamValue (9), 41.0f);

    // A fresh event going the other way steps back down one interval.
    mouse.wheel ({ 30.0f, 10.0f }, -0.001f);
    EXPECT_FLOAT_EQ (manager.getParamValue (9), 40.0f);
}

TEST_F (ValueField, WheelAtTheTopChangesNothingAndAStepIsAFifteenthOfTheRange)
{
    // 15 is the top of the gain range.
    set (19, 15.0f);
    auto handle = makeTestHandle (manager, ParamData::eq1L, 0);
    auto& f = field (*handle, 1);
    boxOf (*handle).mouseEntered (f.getBounds().getCentre());
    recorder.clear();

    SyntheticMouse mouse (f);
    mouse.wheel ({ 30.0f, 10.0f }, 1.0f);
    // At the top, an upward step writes nothing at all, not even a gesture.
    EXPECT_TRUE (recorder.isEmpty());

    // One step is 0.15 × 30 = 4.5 dB, so 15 → 10.5.
    mouse.wheel ({ 30.0f, 10.0f }, -1.0f); // 0.15 of 30 dB
    EXPECT_NEAR ((double) record()[2], 10.5, 1e-4);
    mouse.wheel ({ 30.0f, 10.0f }, -1.0f, juce::ModifierKeys::shiftModifier); // a tenth of a step
    // Shift takes 0.45 dB, so 10.5 → 10.05.
    EXPECT_NEAR ((double) record()[2], 10.05, 1e-4);
}

TEST_F (ValueField, TextEditorIsTransparentAndCentred)
{
    auto handle = makeTestHandle (manager, ParamData::eq1L, 0);
    auto& f = field (*handle, 0);
    f.showEditor();
    auto* editor = f.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->findColour (juce::TextEditor::backgroundColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (editor->findColour (juce::TextEditor::textColourId), juce::Colour (0xffe8e8e8));
    EXPECT_EQ (editor->findColour (juce::TextEditor::highlightColourId), juce::Colour (0xffa9ccdb));
    EXPECT_EQ (editor->findColour (juce::TextEditor::outlineColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (editor->getJustificationType(), juce::Justification::centred);
    f.hideEditor (true);
}
