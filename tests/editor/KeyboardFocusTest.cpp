#include "EditorOnDesktop.h"

#include <analyser/SveFftSettingsWindow.h>
#include <chart/ChartPanel.h>
#include <chart/ChartPanelView.h>
#include <chart/ChartTextBox.h>
#include <chart/HandleValueTextBox.h>
#include <chart/ZoomButton.h>
#include <editor/EngageButton.h>
#include <editor/FilterOnOffButton.h>
#include <editor/FilterParamsBox.h>
#include <editor/FocusComponent.h>
#include <editor/HeaderButton.h>
#include <editor/HeaderMasterSlider.h>
#include <editor/HeaderPowerButton.h>
#include <editor/MasterGain.h>
#include <editor/ParamSlider.h>
#include <graph/ChartHandle.h>
#include <hardware/HidSettingsFrame.h>
#include <hardware/SolvaneHidBridge.h>
#include <hardware/SolvaneHidCodecs.h>
#include <params/ParamIds.h>

#include <sim/SimulatedUnit.h>
#include <support/WindowPixels.h>

#include <gmock/gmock.h>

#include <typeinfo>

using namespace solvanor::test;

namespace
{
bool noModalIsOpen()
{
    return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0;
}

class KeyboardFocus : public EditorOnDesktop
{
protected:
    void SetUp() override
    {
        EditorOnDesktop::SetUp();

        // The display's real pointer rests off every window the tests open (the editor at the screen's top left, the
        // settings window centred on it, the menus of its controls). An editor opened over it hears it arrive when
        // JUCE next reads its connection, at some random point on a loaded machine: the hover it writes then would
        // land among what a key is checked to have written.
        movePointerTo ({ 1910, 1075 });
    }

    /** The editor opened, and the user clicked into its window before typing: the window has the keyboard and its
        focus-in has come through (one handled later would hand the focus to the root, from a field being typed
        into, and close it). */
    SolvaneAudioProcessorEditor& openWithTheKeyboard()
    {
        auto& e = open();
        EXPECT_TRUE (giveTheKeyboardTo (e)) << "the editor's window should take the keyboard";
        return e;
    }

    /** Return and space, pressed after whatever came before, go on to the host and change nothing here. */
    void expectKeysGoToTheHost (juce::Component& window)
    {
        pumpPending();
        const auto before = recorder.events().size();

        // No control holds the keys: the window's root does, or nothing does (keys then go to the root too), and the
        // root uses none of them.
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        EXPECT_TRUE (focused == nullptr || focused == &window) << "focus on " << typeid (*focused).name();
        EXPECT_FALSE (press (window, juce::KeyPress (juce::KeyPress::returnKey))) << "Return was taken";
        EXPECT_FALSE (press (window, juce::KeyPress (juce::KeyPress::spaceKey, 0, ' '))) << "space was taken";
        pumpPending();
        EXPECT_TRUE (noModalIsOpen()) << "a key opened a menu or a window";
        EXPECT_EQ (recorder.events().size(), before)
            << "a key wrote: " << ::testing::PrintToString (ParamRecorder::lines ({ recorder.events().begin() + (long) before,
                                                                                    recorder.events().end() }));
        closeModals();
    }

    /** Closes what a click opened (the zoom menu) or what a key opened by mistake. */
    void closeModals()
    {
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        ASSERT_TRUE (pumpUntil (noModalIsOpen));
    }

    void typeInto (juce::Component& window, const juce::String& text)
    {
        for (auto ch : text)
            press (window, juce::KeyPress ((int) ch, 0, ch));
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

    void doubleClick (juce::Component& c)
    {
        time += 1000;
        const auto p = centreOf (c);
        const juce::ModifierKeys down (juce::ModifierKeys::leftButtonModifier);
        mouse (c, p);
        mouse (c, p, down);
        mouse (c, p);
        mouse (c, p, down);
        mouse (c, p);
    }
};

struct ClickCase
{
    const char* name;
    std::function<juce::Component& (SolvaneAudioProcessorEditor&)> control;
    bool opensMenu = false;
};

// A click on any control leaves the keyboard to the window, which passes every key on: a later Return or space,
// pressed for anything, neither clicks the control again nor opens its menu.
TEST_F (KeyboardFocus, ClickedControlsLeaveReturnAndSpaceToTheHost)
{
    const auto box = [] (SolvaneAudioProcessorEditor& e) -> FilterParamsBox&
    { return *e.getMainView().getParamsPanel().getBox (false, 1); };

    const ClickCase cases[] = {
        { "section on/off", [&] (auto& e) -> juce::Component& { return box (e).getOnOffButton(); } },
        { "value slider", [&] (auto& e) -> juce::Component& { return *box (e).getSlider (0); } },
        { "power", [] (auto& e) -> juce::Component& { return e.getMainView().getHeaderPanel().getEngage().getPowerButton (0); } },
        { "output knob", [] (auto& e) -> juce::Component& { return e.getMainView().getHeaderPanel().getOutput().getSlider (0); } },
        { "FOCUS", [] (auto& e) -> juce::Component& { return e.getMainView().getHeaderPanel().getFocus().getButton(); } },
        { "audition", [] (auto& e) -> juce::Component& { return e.getMainMenu().getAuditionButton(); } },
        { "analyser", [] (auto& e) -> juce::Component& { return e.getMainMenu().getAnalyserButton(); } },
        { "A", [] (auto& e) -> juce::Component& { return e.getMainMenu().getHardwareAButton(); } },
        { "Reset", [] (auto& e) -> juce::Component& { return e.getMainMenu().getToolbarButton (TdMainMenu::resetButtonIndex); } },
        { "undo", [] (auto& e) -> juce::Component& { return e.getMainMenu().getToolbarButton (TdMainMenu::undoButtonIndex); } },
        { "next snapshot", [] (auto& e) -> juce::Component& { return e.getMainMenu().getNextButton(); } },
        { "zoom button", [] (auto& e) -> juce::Component& { return e.getMainView().getChartPanel().getZoomButton(); }, true },
        { "chart surface", [] (auto& e) -> juce::Component& { return e.getMainView().getChartPanel().getChartPanel(); } },
    };

    auto& e = open();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        click (c.control (e));

        if (c.opensMenu)
        {
            // the menu a click opens stays open: the window has the keyboard
            EXPECT_TRUE (pumpUntil ([] { return ! noModalIsOpen(); }));
            pumpUntil ([] { return false; }, 200);
            EXPECT_FALSE (noModalIsOpen()) << "the menu closed by itself";
        }

        closeModals();
        expectKeysGoToTheHost (e);
    }
}

// The analyser settings window's buttons and knobs take no focus either.
TEST_F (KeyboardFocus, SettingsWindowControlsLeaveReturnAndSpaceToTheHost)
{
    auto& e = open();
    click (e.getMainMenu().getAnalyserSettingsButton());
    auto* window = e.getMainMenu().getFftSettingsWindow();
    ASSERT_NE (window, nullptr);
    ASSERT_NE (window->getPeer(), nullptr);
    auto& content = window->getSettingsComponent();

    for (auto* control : std::initializer_list<juce::Component*> { &content.getPowerButton(), &content.getFreezeButton(),
                                                                    &content.getInputButton(), &content.getSpeedSlider() })
    {
        click (*control);
        expectKeysGoToTheHost (*window);
    }
}

struct TypingCase
{
    const char* name;
    std::function<juce::Component& (SolvaneAudioProcessorEditor&)> field;   // what the double-click goes to
    std::function<juce::Label& (SolvaneAudioProcessorEditor&)> label;       // the label that opens its text editor
};

// Typing a value takes the keyboard while the text editor is open, and hands it back to the host when it closes.
TEST_F (KeyboardFocus, AValueFieldTakesTheKeysOnlyWhileItIsTypedInto)
{
    const TypingCase cases[] = {
        { "filter box value",
          [] (auto& e) -> juce::Component& { return *e.getMainView().getParamsPanel().getBox (false, 1)->getSlider (1); },
          [] (auto& e) -> juce::Label& { return e.getMainView().getParamsPanel().getBox (false, 1)->getSlider (1)->getLabel(); } },
        { "output level",
          [] (auto& e) -> juce::Component& { return e.getMainView().getHeaderPanel().getOutput().getSlider (0); },
          [] (auto& e) -> juce::Label& { return e.getMainView().getHeaderPanel().getOutput().getSlider (0).getValueLabel(); } },
    };

    auto& e = openWithTheKeyboard();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& label = c.label (e);
        doubleClick (c.field (e));
        auto* textEditor = label.getCurrentTextEditor();
        ASSERT_NE (textEditor, nullptr) << "the double-click opens the text editor";
        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), textEditor);

        typeInto (e, "2");
        EXPECT_TRUE (press (e, juce::KeyPress (juce::KeyPress::spaceKey, 0, ' '))) << "space is typed while typing";
        EXPECT_TRUE (press (e, juce::KeyPress (juce::KeyPress::returnKey))) << "Return closes the text editor";
        EXPECT_TRUE (pumpUntil ([&] { return label.getCurrentTextEditor() == nullptr; }));

        expectKeysGoToTheHost (e);
    }
}

// Tab and Shift+Tab, with no value typed, go on to the host as every other unused key does, in the editor and in the
// analyser settings window, however often they come; a click hands the keyboard back to the window, whose menus then
// stay open. While a value is typed, Tab and Shift+Tab confirm it as Return does, in one gesture, and close the field.
// Alike with the editor as the window's top level and inside a component of the window, as plug-in wrappers hold it.
TEST_F (KeyboardFocus, TabAndShiftTabGoToTheHostUnlessAValueIsTyped)
{
    const juce::KeyPress tab (juce::KeyPress::tabKey), shiftTab (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0);

    auto& e = open();
    auto* gainRow = rowOf (e, ParamIds::eqGain (0, 0));
    ASSERT_NE (gainRow, nullptr);
    auto& row = *gainRow;
    auto& zoom = e.getMainView().getChartPanel().getZoomButton();
    click (e.getMainMenu().getAnalyserSettingsButton());
    auto* settings = e.getMainMenu().getFftSettingsWindow();
    ASSERT_NE (settings, nullptr);
    juce::Component wrapper;

    for (const bool wrapped : { false, true })
    {
        SCOPED_TRACE (wrapped ? "editor in a wrapper" : "editor on its own");

        if (wrapped)
        {
            e.removeFromDesktop();
            wrapper.setBounds (e.getBounds());
            wrapper.addAndMakeVisible (e);
            wrapper.addToDesktop (0);
            wrapper.setVisible (true);
        }

        std::vector<std::pair<juce::Component*, juce::Component*>> windows { { &e, &row } };   // the window, a control in it
        if (! wrapped)
            windows.emplace_back (settings, &settings->getSettingsComponent().getSpeedSlider());

        for (auto [window, control] : windows)
        {
            SCOPED_TRACE (window == &e ? "editor" : "settings window");
            click (*control);
            ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), window) << "the click gave the window the keyboard";

            for (const auto& key : { tab, shiftTab, tab })
            {
                SCOPED_TRACE (key.getTextDescription());
                EXPECT_FALSE (press (*window, key)) << "taken by the window";
                expectKeysGoToTheHost (*window);
            }

            click (*control);
            EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), window) << "a click gives the keyboard back";
            EXPECT_FALSE (press (*window, shiftTab));
        }

        // the window still keeps a menu open after Tab went on
        click (zoom);
        ASSERT_TRUE (pumpUntil ([] { return ! noModalIsOpen(); }));
        pumpUntil ([] { return false; }, 200);
        EXPECT_FALSE (noModalIsOpen()) << "the menu closed by itself";
        closeModals();

        // typing: the key confirms the value, and the next one goes on
        const std::pair<juce::KeyPress, float> typed[] = { { tab, wrapped ? 2.0f : 4.0f }, { shiftTab, wrapped ? 3.0f : 5.0f } };
        auto& label = row.getLabel();

        for (const auto& [key, value] : typed)
        {
            SCOPED_TRACE (key.getTextDescription());
            doubleClick (row);
            ASSERT_NE (label.getCurrentTextEditor(), nullptr);
            typeInto (e, juce::String (value));
            pumpPending();
            recorder.clear();

            EXPECT_TRUE (press (e, key)) << "a field being typed into takes the key";
            EXPECT_TRUE (pumpUntil ([&] { return label.getCurrentTextEditor() == nullptr; })) << "the field is open";
            EXPECT_FLOAT_EQ (manager.getParamValue (ParamIds::eqGain (0, 0)), value);
            EXPECT_TRUE (recorder.isOneGesture (ParamIds::eqGain (0, 0), { value }));
            expectKeysGoToTheHost (e);
            EXPECT_FALSE (press (e, key));
        }
    }
}

/** Where a value is typed when the channel shown switches away from it. */
enum class TypedField
{
    eq1Gain,        // the EQ1 gain row of the filter box
    output,         // the OUTPUT knob's value
    chartEq1Gain    // the EQ1 gain field of the chart's value box
};

/** How the channel shown switches. */
enum class Switch
{
    channelButton,   // a click on the other channel's button
    unitChannelKey,  // the unit's channel key writes the selected channel
    hostMode         // the host's automation writes STEREO, which shows the first channel
};

struct HiddenFieldCase
{
    const char* name;
    TypedField field;
    Switch how;
    int typedChannel;
    float typed;   // a value neither channel holds
};

// A field being typed into whose box or knob is hidden by a switch of the channel shown closes its text editor, and
// what was typed, never confirmed, lands nowhere: not on the channel it was typed for, now out of sight, nor on the
// channel shown (in STEREO the channels are linked, so a value landing on either would land on both). The field's
// editor here has already lost the keys (to a second field, opened once the first one's modal hold was dismissed
// from outside), so nothing but the hiding can close it.
TEST_F (KeyboardFocus, AValueFieldHiddenWhileTypedIntoClosesAndLandsNowhere)
{
    const HiddenFieldCase cases[] = {
        { "EQ1 gain, channel button", TypedField::eq1Gain, Switch::channelButton, 0, 5.0f },
        { "EQ1 gain, unit's channel key", TypedField::eq1Gain, Switch::unitChannelKey, 0, 4.0f },
        { "EQ1 gain, host writes STEREO", TypedField::eq1Gain, Switch::hostMode, 1, 3.0f },
        { "OUTPUT, channel button", TypedField::output, Switch::channelButton, 0, -3.0f },
        { "OUTPUT, host writes STEREO", TypedField::output, Switch::hostMode, 1, -2.0f },
    };

    auto& e = openWithTheKeyboard();
    auto& header = e.getMainView().getHeaderPanel();

    const auto findRow = [&] (int id) { return rowOf (e, id); };

    const auto anyEditorOpenOutOfSight = [&]
    {
        std::vector<juce::Label*> open;
        std::function<void (juce::Component&)> collect = [&] (juce::Component& c)
        {
            if (auto* label = dynamic_cast<juce::Label*> (&c); label != nullptr && label->isBeingEdited())
                open.push_back (label);
            for (auto* child : c.getChildren())
                collect (*child);
        };
        collect (e);

        for (auto* label : open)
            for (juce::Component* c = label; c != nullptr; c = c->getParentComponent())
                if (! c->isVisible())
                    return true;
        return false;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto other = 1 - c.typedChannel;

        // DUAL, the typed channel shown
        manager.getHostParameter (ParamData::eqModeParamId)->setValueNotifyingHost (1.0f);
        ASSERT_TRUE (pumpUntil ([&] { return (int) manager.getParamValue (ParamData::eqModeParamId) == 2; }));
        click (header.getChannelSelector().getButton (c.typedChannel));
        pumpPending();

        const int ids[] { c.field == TypedField::eq1Gain ? ParamIds::eqGain (0, 0) : ParamIds::outLevelL,
                          c.field == TypedField::eq1Gain ? ParamIds::eqGain (0, 1) : ParamIds::outLevelR };
        auto& knob = header.getOutput().getSlider (c.typedChannel);
        auto* row = c.field == TypedField::eq1Gain ? findRow (ids[c.typedChannel]) : nullptr;
        ASSERT_TRUE (row != nullptr || c.field == TypedField::output);
        auto& slider = row != nullptr ? static_cast<juce::Component&> (*row) : knob;
        auto& label = row != nullptr ? static_cast<juce::Label&> (row->getLabel()) : knob.getValueLabel();
        const auto typedBefore = manager.getParamValue (ids[c.typedChannel]);
        const auto typed = c.typed;
        ASSERT_NE (typedBefore, typed);
        ASSERT_NE (manager.getParamValue (ids[other]), typed);

        doubleClick (slider);
        ASSERT_TRUE (label.isBeingEdited());
        typeInto (e, juce::String (typed));

        // the first field's modal hold goes; a second field opened then takes the keys, and is left with Escape
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        pumpPending();
        auto& second = *findRow (ParamIds::eqFrequency (0, c.typedChannel));
        doubleClick (second);
        pumpPending();
        if (second.getLabel().isBeingEdited())
            press (e, juce::KeyPress (juce::KeyPress::escapeKey));
        pumpPending();
        ASSERT_TRUE (label.isBeingEdited()) << "the first field is still open";

        recorder.clear();
        switch (c.how)
        {
            case Switch::channelButton:  click (header.getChannelSelector().getButton (other)); break;
            case Switch::unitChannelKey: setNa (ParamData::selectedChannel, other); break;
            case Switch::hostMode:       manager.getHostParameter (ParamData::eqModeParamId)->setValueNotifyingHost (0.0f); break;
        }
        pumpPending();
        ASSERT_FALSE (slider.isShowing()) << "the switch hides the field";

        EXPECT_FALSE (anyEditorOpenOutOfSight()) << "a text editor is open in a hidden field";
        EXPECT_FALSE (label.isBeingEdited());
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_THAT (recorder.valuesWritten (ids[ch]), ::testing::Not (::testing::Contains (typed)))
                << "the typed value written on channel " << ch;
        EXPECT_EQ (manager.getParamValue (ids[c.typedChannel]), typedBefore) << "the channel typed for";

        // leaves no editor open for the next case
        label.hideEditor (true);
        setNa (ParamData::selectedChannel, 0);
        pumpPending();
    }
}

/** What comes while a field is typed into and still holds the keys. */
enum class Ending
{
    hostStereo,      // the host's automation writes STEREO, which hides the second channel's box and knob
    unitChannelKey,  // the unit's channel key selects the other channel, which hides the typed channel's
    clickElsewhere   // a click on the other channel's button, before anything hides the field
};

struct HeldKeysCase
{
    const char* name;
    TypedField field;
    Ending ending;
    int typedChannel;
    float typed;
};

// A field typed into (a filter box row, the OUTPUT knob, a chart value box), its text editor still holding the keys,
// hidden by the host's STEREO or by the unit's channel key: what was typed lands nowhere, on neither channel, in the
// plug-in or in the unit's memory. (Hiding takes the keys from the editor first, and the field commits on a lost
// focus.) A click elsewhere before any hiding still lands the value where it was typed, and there only.
TEST_F (KeyboardFocus, AValueFieldHiddenWhileItHoldsTheKeysLandsNowhere)
{
    const HeldKeysCase cases[] = {
        { "EQ1 gain R, host writes STEREO", TypedField::eq1Gain, Ending::hostStereo, 1, 3.0f },
        { "OUTPUT R, host writes STEREO", TypedField::output, Ending::hostStereo, 1, -2.0f },
        { "EQ1 gain L, unit's channel key", TypedField::eq1Gain, Ending::unitChannelKey, 0, 4.0f },
        { "OUTPUT L, unit's channel key", TypedField::output, Ending::unitChannelKey, 0, -3.0f },
        { "EQ1 gain R, unit's channel key", TypedField::eq1Gain, Ending::unitChannelKey, 1, 5.0f },
        { "EQ1 gain L, a click on the R button", TypedField::eq1Gain, Ending::clickElsewhere, 0, 2.0f },
        { "chart EQ1 gain R, host writes STEREO", TypedField::chartEq1Gain, Ending::hostStereo, 1, 3.0f },
        { "chart EQ1 gain L, unit's channel key", TypedField::chartEq1Gain, Ending::unitChannelKey, 0, 4.0f },
        { "chart EQ1 gain L, a click on the R button", TypedField::chartEq1Gain, Ending::clickElsewhere, 0, 2.0f },
    };

    auto unit = std::make_shared<SimulatedUnit> (4321);
    bus.plug (unit);
    setNa (ParamData::connectedDevSn, juce::var ((juce::int64) 4321));
    ASSERT_TRUE (waitForSerials (1));
    instance.timerCallback();
    ASSERT_TRUE (pumpUntil ([&]
    {
        return manager.getNonAutomatableParamValue (ParamData::isConnected) == juce::var (true)
            && instance.hidBridge != nullptr && instance.hidBridge->getSyncState() == HidSyncStateMachine::synchronised;
    })) << "the simulated unit should connect";

    auto& e = openWithTheKeyboard();
    auto& header = e.getMainView().getHeaderPanel();

    const auto findRow = [&] (int id) { return rowOf (e, id); };

    // the unit's memory A, which it reports
    const auto unitHolds = [&] (int id, float value)
    {
        const auto frame = unit->getSettingsFrame (0);
        return HidSettingsFrame::fieldForParam (id).read (frame.data()) == SolvaneHidCodecs::getLambdaHidFloatToInt (id) (value);
    };
    const auto unitSelects = [&] (int channel)
    {
        const auto frame = unit->getSettingsFrame (0);
        return (HidSettingsFrame::selectedChannel.read (frame.data()) != 0 ? 1 : 0) == channel;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto other = 1 - c.typedChannel;

        // DUAL, the typed channel shown, the unit agreeing
        manager.getHostParameter (ParamData::eqModeParamId)->setValueNotifyingHost (1.0f);
        ASSERT_TRUE (pumpUntil ([&] { return (int) manager.getParamValue (ParamData::eqModeParamId) == 2; }));
        click (header.getChannelSelector().getButton (c.typedChannel));
        ASSERT_TRUE (pumpUntil ([&] { return unitSelects (c.typedChannel); })) << "the unit shows the typed channel";

        const auto onOutput = c.field == TypedField::output;
        const int ids[] { onOutput ? ParamIds::outLevelL : ParamIds::eqGain (0, 0),
                          onOutput ? ParamIds::outLevelR : ParamIds::eqGain (0, 1) };
        auto& knob = header.getOutput().getSlider (c.typedChannel);
        auto* row = c.field == TypedField::eq1Gain ? findRow (ids[c.typedChannel]) : nullptr;
        ASSERT_TRUE (row != nullptr || c.field != TypedField::eq1Gain);
        const float before[] { 1.0f, 1.0f };   // equal: STEREO may make them so
        for (int ch = 0; ch < 2; ++ch)
        {
            manager.setParamValue (nullptr, ids[ch], before[ch]);
            if (c.field == TypedField::chartEq1Gain)
                manager.setParamValue (nullptr, ParamIds::onChannel (ParamIds::eq1BypassL, ch), 0.0f);
            ASSERT_TRUE (pumpUntil ([&] { return unitHolds (ids[ch], before[ch]); })) << "the unit agrees on channel " << ch;
        }
        pumpUntil ([] { return false; }, 100);   // the unit's echoes come back: nothing of the plug-in's is on its way

        // on the chart, the pointer comes onto EQ1's handle, whose value box then shows
        HandleValueTextBox* chartField = nullptr;
        if (c.field == TypedField::chartEq1Gain)
        {
            auto& chart = e.getMainView().getChartPanel().getChartPanel();
            auto* handle = chart.findHandle (c.typedChannel == 0 ? ParamData::eq1L : ParamData::eq1R);
            ASSERT_NE (handle, nullptr);
            time += 1000;
            mouse (e, e.getLocalPoint (&chart, handle->bounds.getCentre()));
            pumpPending();
            auto* box = dynamic_cast<ChartTextBox*> (handle->getValueBox());
            ASSERT_TRUE (box != nullptr && box->isShowing()) << "EQ1's value box shows";
            chartField = &box->getField (1);
            ASSERT_EQ (chartField->getParameterId(), ids[c.typedChannel]);
        }

        auto& slider = row != nullptr ? static_cast<juce::Component&> (*row)
                       : chartField != nullptr ? static_cast<juce::Component&> (*chartField) : knob;
        auto& label = row != nullptr ? static_cast<juce::Label&> (row->getLabel())
                      : chartField != nullptr ? static_cast<juce::Label&> (*chartField) : knob.getValueLabel();

        doubleClick (slider);
        ASSERT_TRUE (label.isBeingEdited());
        typeInto (e, juce::String (c.typed));
        ASSERT_EQ (juce::Component::getCurrentlyFocusedComponent(), label.getCurrentTextEditor()) << "the field holds the keys";

        recorder.clear();
        switch (c.ending)
        {
            case Ending::hostStereo:
                manager.getHostParameter (ParamData::eqModeParamId)->setValueNotifyingHost (0.0f);
                break;

            case Ending::unitChannelKey:
            {
                auto frame = unit->getSettingsFrame (0);
                HidSettingsFrame::selectedChannel.write (frame.data(), other != 0 ? HidSettingsFrame::selectedChannel.mask : 0);
                unit->setSettingsByte (0, HidSettingsFrame::selectedChannel.byte, frame[(size_t) HidSettingsFrame::selectedChannel.byte]);
                ASSERT_TRUE (pumpUntil ([&] { return (int) manager.getNonAutomatableParamValue (ParamData::selectedChannel) == other; }))
                    << "the unit's key selects the other channel";
                break;
            }

            case Ending::clickElsewhere:
                click (header.getChannelSelector().getButton (other));
                break;
        }
        pumpPending();
        pumpUntil ([] { return false; }, 200);   // the unit's next reports

        EXPECT_FALSE (label.isBeingEdited());
        const auto lands = c.ending == Ending::clickElsewhere;
        if (! lands)
        {
            EXPECT_FALSE (slider.isShowing()) << "the field is hidden";
        }

        for (int ch = 0; ch < 2; ++ch)
        {
            const auto expected = lands && ch == c.typedChannel ? c.typed : before[ch];
            EXPECT_EQ (manager.getParamValue (ids[ch]), expected) << "channel " << ch;
            if (! (lands && ch == c.typedChannel))
            {
                EXPECT_THAT (recorder.valuesWritten (ids[ch]), ::testing::Not (::testing::Contains (c.typed)))
                    << "the typed value written on channel " << ch;
            }
            EXPECT_TRUE (pumpUntil ([&] { return unitHolds (ids[ch], expected); }, 20000))
                << "the unit's memory on channel " << ch << " holds no " << expected;
        }

        label.hideEditor (true);
    }
}
} // namespace
