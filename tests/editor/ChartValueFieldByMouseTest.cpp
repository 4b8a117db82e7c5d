#include "EditorOnDesktop.h"

#include <chart/ChartPanel.h>
#include <chart/ChartPanelView.h>
#include <chart/ChartTextBox.h>
#include <chart/HandleValueTextBox.h>
#include <editor/ChannelSelector.h>
#include <editor/FilterParamsBox.h>
#include <editor/HeaderButton.h>
#include <editor/HeaderPanelView.h>
#include <editor/PluginSignature.h>
#include <editor/ParamSlider.h>
#include <editor/ParamsPanelView.h>
#include <editor/SolvaneView.h>
#include <graph/ChartHandle.h>
#include <params/ParamIds.h>

#include <gmock/gmock.h>

using namespace solvanor::test;

namespace
{
class ChartValueFieldByMouse : public EditorOnDesktop
{
protected:
    /** EQ2's gain field on the chart (of the channel shown), with the pointer brought onto it through its handle. */
    struct GainField
    {
        ChartPanel& chart;
        ChartHandle& handle;
        ChartTextBox& box;
        HandleValueTextBox& field;
        juce::Point<float> p;   // the field's centre, in the window
    };

    GainField hoverEq2GainField (SolvaneAudioProcessorEditor& e, int channel = 0)
    {
        auto& chart = e.getMainView().getChartPanel().getChartPanel();
        auto& handle = *chart.findHandle (channel == 0 ? ParamData::eq2L : ParamData::eq2R);
        auto& box = *dynamic_cast<ChartTextBox*> (handle.getValueBox());
        auto& field = box.getField (1);

        time += 1000;
        mouse (e, e.getLocalPoint (&chart, handle.bounds.getCentre()));
        const auto p = e.getLocalPoint (&chart, (field.getBounds() + box.getPosition()).toFloat().getCentre());
        mouse (e, p);
        return { chart, handle, box, field, p };
    }

    /** The row of a filter box that shows the parameter, or null. */
    static ParamSlider* rowOf (SolvaneAudioProcessorEditor& e, int id)
    {
        auto& panel = e.getMainView().getParamsPanel();

        for (int column = 0; column < 7; ++column)
            for (auto* box : { panel.getBox (false, column), panel.getBox (true, column) })
                for (int i = 0; box != nullptr && i < box->getNumSliders(); ++i)
                    if (box->getSlider (i)->getParameterId() == id)
                        return box->getSlider (i);
        return nullptr;
    }
};

// Through the window, at 125 % and at 200 %: a press on EQ2's gain field on the chart moved up two pixels at a time
// only ever raises the gain, by 250 pixels of the chart surface for the whole range, in one gesture and one undo step.
TEST_F (ChartValueFieldByMouse, DraggingTheGainFieldUpRaisesTheGainAtEveryScale)
{
    constexpr int eq2Bypass = 23, eq2Gain = 27;
    juce::uint32 now = 100000;
    auto& history = manager.getUndoManager();
    history.setClock ([&now] { return now; });
    const juce::ModifierKeys down (juce::ModifierKeys::leftButtonModifier);

    for (auto scale : { 1.25, 2.0 })
    {
        SCOPED_TRACE (scale);
        manager.setParamValue (nullptr, eq2Bypass, 0.0f);
        manager.setParamValue (nullptr, eq2Gain, 0.0f);
        setNa (ParamData::scaleFactor, scale);
        auto& e = open();
        // the window's focus-in first: one coming later would take the keys from a field being typed into, and land it
        ASSERT_TRUE (giveTheKeyboardTo (e));
        pumpPending();

        auto [chart, handle, box, field, p] = hoverEq2GainField (e);
        ASSERT_EQ (field.getParameterId(), eq2Gain);
        ASSERT_EQ (handle.componentUnderMouse, &field);

        now += 1000;
        const auto entries = history.getNumEntries();
        recorder.clear();

        auto last = manager.getParamValue (eq2Gain);
        auto backwards = 0;
        mouse (e, p, down);
        for (int dy = 2; dy <= 80; dy += 2)
        {
            mouse (e, p.translated (0.0f, (float) -dy), down);
            backwards += manager.getParamValue (eq2Gain) < last ? 1 : 0;
            last = manager.getParamValue (eq2Gain);
        }
        mouse (e, p.translated (0.0f, -80.0f));
        pumpPending();

        const auto& range = field.getRange();
        const auto onSurface = chart.getLocalPoint (&e, p).y - chart.getLocalPoint (&e, p.translated (0.0f, -80.0f)).y;
        const auto expected = manager.getAutomatableParameter (eq2Gain)->snapToLegalValue (
            (float) range.convertFrom0to1 (range.convertTo0to1 (0.0) + onSurface / 250.0));
        EXPECT_EQ (backwards, 0) << "steps that lowered the gain";
        EXPECT_EQ (manager.getParamValue (eq2Gain), expected);
        EXPECT_TRUE (recorder.isOneGesture (eq2Gain)) << ::testing::PrintToString (recorder.lines (recorder.automatable (eq2Gain)));
        EXPECT_EQ (history.getNumEntries(), entries + 1);

        editor.reset();
        pumpPending();
    }
}

// A chart value field being typed into whose box hides as the pointer leaves the chart closes its text editor, and
// what was typed lands nowhere. The field's modal hold was dismissed from outside first, so the pointer is free to
// leave and a filter box row opened then takes the keys: nothing but the hiding can close the field.
TEST_F (ChartValueFieldByMouse, AFieldWhoseBoxHidesWhileTypedIntoClosesAndLandsNowhere)
{
    constexpr int eq2Gain = 27;
    const juce::ModifierKeys down (juce::ModifierKeys::leftButtonModifier);
    manager.setParamValue (nullptr, eq2Gain, 0.0f);
    auto& e = open();
    // the window's focus-in first: one coming later would take the keys from a field being typed into, and land it
    ASSERT_TRUE (giveTheKeyboardTo (e));
    pumpPending();

    auto [chart, handle, box, field, p] = hoverEq2GainField (e);
    ASSERT_EQ (field.getParameterId(), eq2Gain);
    ASSERT_EQ (handle.componentUnderMouse, &field);
    mouse (e, p, down);
    mouse (e, p);
    mouse (e, p, down);
    mouse (e, p);
    pumpPending();
    ASSERT_TRUE (field.isBeingEdited()) << "the double-click opens the field";
    for (auto ch : juce::String ("7"))
        press (e, juce::KeyPress ((int) ch, 0, ch));

    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    pumpPending();
    recorder.clear();

    // the pointer leaves the chart for a filter box row, opens it and leaves it with Escape
    auto& row = *e.getMainView().getParamsPanel().getBox (false, 1)->getSlider (1);
    time += 1000;
    for (int i = 0; i < 2; ++i)
    {
        mouse (e, centreOf (row));
        mouse (e, centreOf (row), down);
    }
    mouse (e, centreOf (row));
    pumpPending();
    if (row.getLabel().isBeingEdited())
        press (e, juce::KeyPress (juce::KeyPress::escapeKey));
    pumpPending();
    ASSERT_FALSE (box.isVisible()) << "EQ2's box hides as the pointer leaves the chart";

    EXPECT_FALSE (field.isBeingEdited()) << "a text editor is open in a hidden box";
    EXPECT_EQ (manager.getParamValue (eq2Gain), 0.0f);
    EXPECT_THAT (recorder.valuesWritten (eq2Gain), ::testing::Not (::testing::Contains (7.0f)));
}

// A chart value field typed into, its text editor holding the keys, when the channel shown switches away from it (the
// host's STEREO from the second channel, the unit's channel key from the first): its box goes with its channel and
// what was typed lands on neither channel, a Return pressed after it included.
TEST_F (ChartValueFieldByMouse, AFieldTypedIntoWhenItsChannelGoesLandsNowhere)
{
    struct Case
    {
        const char* name;
        int typedChannel;
        bool hostStereo;   // else the unit's channel key selects the other channel
    };

    const Case cases[] = { { "R, host writes STEREO", 1, true }, { "L, the unit's channel key selects R", 0, false } };
    const juce::ModifierKeys down (juce::ModifierKeys::leftButtonModifier);
    const int ids[] { ParamIds::eq2GainL, ParamIds::eq2GainR };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        manager.getHostParameter (ParamData::eqModeParamId)->setValueNotifyingHost (1.0f);
        setNa (ParamData::selectedChannel, c.typedChannel);
        for (auto id : { ParamIds::eq2BypassL, ParamIds::eq2BypassR })
            manager.setParamValue (nullptr, id, 0.0f);
        for (auto id : ids)
            manager.setParamValue (nullptr, id, 1.0f);
        auto& e = open();
        // the window's focus-in first: one coming later would take the keys from a field being typed into, and land it
        ASSERT_TRUE (giveTheKeyboardTo (e));
        pumpPending();

        auto [chart, handle, box, field, p] = hoverEq2GainField (e, c.typedChannel);
        ASSERT_EQ (field.getParameterId(), ids[c.typedChannel]);
        mouse (e, p, down);
        mouse (e, p);
        mouse (e, p, down);
        mouse (e, p);
        pumpPending();
        ASSERT_TRUE (field.isBeingEdited()) << "the double-click opens the field";
        press (e, juce::KeyPress ('3', 0, '3'));
        ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), field.getCurrentTextEditor()) << "the field holds the keys";

        recorder.clear();
        if (c.hostStereo)
            manager.getHostParameter (ParamData::eqModeParamId)->setValueNotifyingHost (0.0f);
        else
            setNa (ParamData::selectedChannel, 1 - c.typedChannel);
        pumpPending();
        EXPECT_FALSE (box.isVisible()) << "the box of the channel that went";
        EXPECT_FALSE (field.isBeingEdited());

        press (e, juce::KeyPress (juce::KeyPress::returnKey));
        pumpPending();
        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_EQ (manager.getParamValue (ids[ch]), 1.0f) << "channel " << ch;
            EXPECT_THAT (recorder.valuesWritten (ids[ch]), ::testing::Not (::testing::Contains (3.0f))) << "channel " << ch;
        }

        field.hideEditor (true);
        editor.reset();
        pumpPending();
    }
}

/** How the user leaves a chart value field typed into. */
enum class Leaving
{
    returnKey,
    tab,
    shiftTab,
    clickOnInertSpot,       // the plug-in's signature, which takes no click
    clickOnOtherChannel     // the second channel's button
};

// Typed into EQ2's gain field on the chart ("6", no Return), the field is left as a user leaves it: a click elsewhere
// (an inert spot, or the other channel's button, which then acts too), Tab or Shift+Tab confirm the value as Return
// does, in one gesture, and it lands in the parameter and the filter box's row; text that is no number changes nothing.
TEST_F (ChartValueFieldByMouse, ATypedValueLandsOnAClickElsewhereAndOnTabAsOnReturn)
{
    struct Case
    {
        const char* name;
        Leaving leaving;
        const char* typed;
        bool lands;
    };

    const Case cases[] = {
        { "Return", Leaving::returnKey, "6", true },
        { "Tab", Leaving::tab, "6", true },
        { "Shift+Tab", Leaving::shiftTab, "6", true },
        { "click on an inert spot", Leaving::clickOnInertSpot, "6", true },
        { "click on the other channel's button", Leaving::clickOnOtherChannel, "6", true },
        { "no number, Tab", Leaving::tab, "six", false },
        { "no number, click on an inert spot", Leaving::clickOnInertSpot, "six", false },
    };

    const juce::ModifierKeys down (juce::ModifierKeys::leftButtonModifier);
    const juce::KeyPress tab (juce::KeyPress::tabKey), shiftTab (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0);
    constexpr float before = 1.0f, typedValue = 6.0f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        manager.getHostParameter (ParamData::eqModeParamId)->setValueNotifyingHost (1.0f);
        setNa (ParamData::selectedChannel, 0);
        for (auto id : { ParamIds::eq2BypassL, ParamIds::eq2BypassR })
            manager.setParamValue (nullptr, id, 0.0f);
        for (auto id : { ParamIds::eq2GainL, ParamIds::eq2GainR })
            manager.setParamValue (nullptr, id, before);
        auto& e = open();
        // the window's focus-in first: one coming later would take the keys from a field being typed into, and land it
        ASSERT_TRUE (giveTheKeyboardTo (e));
        pumpPending();

        auto [chart, handle, box, field, p] = hoverEq2GainField (e);
        ASSERT_EQ (field.getParameterId(), ParamIds::eq2GainL);
        mouse (e, p, down);
        mouse (e, p);
        mouse (e, p, down);
        mouse (e, p);
        pumpPending();
        ASSERT_TRUE (field.isBeingEdited()) << "the double-click opens the field";
        for (auto ch : juce::String (c.typed))
            press (e, juce::KeyPress ((int) ch, 0, ch));
        pumpPending();
        recorder.clear();

        switch (c.leaving)
        {
            case Leaving::returnKey: EXPECT_TRUE (press (e, juce::KeyPress (juce::KeyPress::returnKey))); break;
            case Leaving::tab:       EXPECT_TRUE (press (e, tab)) << "a field being typed into takes the key"; break;
            case Leaving::shiftTab:  EXPECT_TRUE (press (e, shiftTab)) << "a field being typed into takes the key"; break;
            case Leaving::clickOnInertSpot: click (e.getMainView().getHeaderPanel().getSignature()); break;
            case Leaving::clickOnOtherChannel: click (e.getMainView().getHeaderPanel().getChannelSelector().getButton (1)); break;
        }

        EXPECT_TRUE (pumpUntil ([&] { return ! field.isBeingEdited(); })) << "the field is still open";
        pumpPending();

        const auto expected = c.lands ? typedValue : before;
        EXPECT_EQ (manager.getParamValue (ParamIds::eq2GainL), expected);
        if (c.lands)
            EXPECT_TRUE (recorder.isOneGesture (ParamIds::eq2GainL, { typedValue }));
        else
            EXPECT_THAT (recorder.valuesWritten (ParamIds::eq2GainL), ::testing::IsEmpty());
        EXPECT_THAT (recorder.valuesWritten (ParamIds::eq2GainR), ::testing::IsEmpty()) << "the other channel";

        auto* row = rowOf (e, ParamIds::eq2GainL);
        ASSERT_NE (row, nullptr);
        EXPECT_EQ ((float) row->getValue(), expected) << "the filter box's row";

        if (c.leaving == Leaving::clickOnOtherChannel)
        {
            EXPECT_EQ ((int) manager.getNonAutomatableParamValue (ParamData::selectedChannel), 1) << "the click acts too";
        }

        editor.reset();
        pumpPending();
    }
}
} // namespace

namespace
{
// Typed into EQ2's gain field on the chart ("6", no Return), the user presses a handle straight away, the pointer
// never having moved off the field while the field held it, and drags it right and up: the press confirms the 6 and
// drags the handle pressed (EQ3's, or EQ2's own, which the 6 moved up from under the pointer), not the field where the
// typing began.
TEST_F (ChartValueFieldByMouse, APressOnAHandleRightAfterTypingConfirmsTheValueAndDragsThatHandle)
{
    const struct
    {
        const char* name;
        int section;
        int frequencyId;
    } cases[] = {
        { "EQ3's handle", ParamData::eq3L, ParamIds::eq3FrequencyL },
        { "EQ2's own handle", ParamData::eq2L, ParamIds::eq2FrequencyL },
    };

    const juce::ModifierKeys down (juce::ModifierKeys::leftButtonModifier);
    constexpr float typedValue = 6.0f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        manager.getHostParameter (ParamData::eqModeParamId)->setValueNotifyingHost (1.0f);
        setNa (ParamData::selectedChannel, 0);
        for (auto id : { ParamIds::eq2BypassL, ParamIds::eq3BypassL })
            manager.setParamValue (nullptr, id, 0.0f);
        for (auto id : { ParamIds::eq2GainL, ParamIds::eq3GainL })
            manager.setParamValue (nullptr, id, 1.0f);
        auto& e = open();
        // the window's focus-in first: one coming later would take the keys from a field being typed into, and land it
        ASSERT_TRUE (giveTheKeyboardTo (e));
        pumpPending();

        auto [chart, handle, box, field, p] = hoverEq2GainField (e);
        ASSERT_EQ (field.getParameterId(), ParamIds::eq2GainL);
        auto& pressed = *chart.findHandle (c.section);
        const auto at = e.getLocalPoint (&chart, pressed.bounds.getCentre());
        ASSERT_FALSE ((field.getBounds() + box.getPosition()).toFloat().contains (chart.getLocalPoint (&e, at)))
            << "the handle lies under the field";

        mouse (e, p, down);
        mouse (e, p);
        mouse (e, p, down);
        mouse (e, p);
        pumpPending();
        ASSERT_TRUE (field.isBeingEdited()) << "the double-click opens the field";
        press (e, juce::KeyPress ('6', 0, '6'));
        pumpPending();

        // the pointer goes to the handle while the field holds it: the chart hears nothing of the way
        mouse (e, at);
        const auto eq2FrequencyBefore = manager.getParamValue (ParamIds::eq2FrequencyL);
        const auto frequencyBefore = manager.getParamValue (c.frequencyId);
        recorder.clear();

        mouse (e, at, down);
        EXPECT_FALSE (field.isBeingEdited()) << "the press leaves the field";
        for (int step = 1; step <= 20; ++step)
            mouse (e, at.translated (2.0f * (float) step, -1.0f * (float) step), down);
        mouse (e, at.translated (40.0f, -20.0f));
        pumpPending();

        const auto gains = recorder.valuesWritten (ParamIds::eq2GainL);
        ASSERT_FALSE (gains.empty()) << "the typed value never landed";
        EXPECT_EQ (gains.front(), typedValue) << "what was typed lands first";
        EXPECT_NE (manager.getParamValue (c.frequencyId), frequencyBefore) << "the handle pressed did not move";

        if (c.section != ParamData::eq2L)
        {
            EXPECT_EQ (manager.getParamValue (ParamIds::eq2GainL), typedValue) << "the drag went to the typed field";
            EXPECT_EQ (manager.getParamValue (ParamIds::eq2FrequencyL), eq2FrequencyBefore);
            EXPECT_TRUE (recorder.isOneGesture (ParamIds::eq2GainL, { typedValue }));
        }

        editor.reset();
        pumpPending();
    }
}
} // namespace
