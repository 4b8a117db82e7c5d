#include <chart/ChartPanel.h>
#include <chart/ChartPanelView.h>
#include <editor/FilterParamsBox.h>
#include <editor/MainMenu.h>
#include <editor/ParamSlider.h>
#include <editor/ParamsPanelView.h>
#include <editor/SolvaneAudioProcessorEditor.h>
#include <editor/SolvaneView.h>
#include <graph/ChartHandle.h>

#include <params/ParamData.h>
#include <params/SolvaneParamsManager.h>
#include <processor/SolvanePluginInstance.h>

#include <support/ManualFrameClock.h>
#include <support/WindowFixture.h>

#include <functional>

using namespace solvanor::test;

namespace
{
constexpr int eq2Gain = 27, eq2Bypass = 23;

/** The whole editor of a real plug-in instance in a window of its own, driven through the window as the system
    delivers mouse and keys (JUCE's own dispatch: hit tests, double-clicks, the focused text field's keys), with the
    undo history and the display frames on hand-moved clocks. */
class EditorByMouse : public WindowFixture
{
protected:
    SolvanePluginInstance instance;
    SolvaneParamsManager& manager { *instance.solvaneParamsManager };
    ManualFrameClock clock;

public:
    std::unique_ptr<SolvaneAudioProcessorEditor> editor;

protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        manager.getUndoManager().setClock ([this] { return now; });
        manager.setParamValue (nullptr, eq2Bypass, 0.0f);

        editor = std::make_unique<SolvaneAudioProcessorEditor> (instance, manager, clock);
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        ASSERT_NE (editor->getPeer(), nullptr);
        pumpPending();
    }

    void TearDown() override
    {
        editor.reset();
        pumpPending();
    }

    bool anyGestureOpen() const
    {
        for (int id = 0; id < ParamData::numAutomatableParams; ++id)
            if (manager.getGestureCount (id) != 0)
                return true;
        return false;
    }

public:
    //==============================================================================
    // What a user does; public for the table of actions.

    void mouse (juce::Point<float> p, juce::ModifierKeys mods = {})
    {
        time += 25;
        editor->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods, 0.0f, 0.0f, time);
    }

    void click (juce::Point<float> p)
    {
        mouse (p);
        mouse (p, juce::ModifierKeys::leftButtonModifier);
        mouse (p);
    }

    void waitPastMergeWindow() { now += DorvelUndoManager::mergeWindowMs + 100; }

    juce::Point<float> centreOf (juce::Component& c)
    {
        return editor->getLocalPoint (&c, c.getLocalBounds().getCentre().toFloat());
    }

    ParamSlider& gainRow()
    {
        auto* box = editor->getMainView().getParamsPanel().getBox (false, 2);
        for (int i = 0; i < box->getNumSliders(); ++i)
            if (box->getSlider (i)->getParameterId() == eq2Gain)
                return *box->getSlider (i);

        ADD_FAILURE() << "no EQ2 gain row";
        return *box->getSlider (0);
    }

    juce::Point<float> eq2Handle()
    {
        auto& chart = editor->getMainView().getChartPanel().getChartPanel();
        auto* handle = chart.findHandle (ParamData::eq2L);
        EXPECT_NE (handle, nullptr);
        return editor->getLocalPoint (&chart, handle->bounds.getCentre());
    }

protected:
    juce::Button& toolbar (int index) { return editor->getMainMenu().getToolbarButton (index); }

    /** A click on undo or redo in the menu bar; the command goes through the queue. */
    void clickToolbar (int index)
    {
        click (centreOf (toolbar (index)));
        pumpPending();
        pumpPending();
    }

    /** Drags the EQ2 gain row up, as one edit after a quiet moment, and returns the value it reached. */
    float dragGainUp()
    {
        waitPastMergeWindow();
        auto p = centreOf (gainRow());
        mouse (p);
        mouse (p, juce::ModifierKeys::leftButtonModifier);
        for (int step = 0; step < 5; ++step)
            mouse (p += { 0.0f, -10.0f }, juce::ModifierKeys::leftButtonModifier);
        mouse (p);
        pumpPending();
        return manager.getParamValue (eq2Gain);
    }

    juce::uint32 now = 100000;
    juce::int64 time = 1000000;
};

/** A user action that changes no value. */
struct Unchanging
{
    const char* name;
    std::function<void (EditorByMouse&)> act;
};

void PrintTo (const Unchanging& u, std::ostream* os) { *os << u.name; }

class EditorByMouseAfterUndo : public EditorByMouse,
                             public ::testing::WithParamInterface<Unchanging>
{
};

// After an undo, a click that changes nothing keeps Redo: the menu bar still offers it and it gives the value back.
TEST_P (EditorByMouseAfterUndo, AClickThatChangesNothingKeepsRedo)
{
    const auto dragged = dragGainUp();
    ASSERT_NE (dragged, 0.0f);

    waitPastMergeWindow();
    clickToolbar (TdMainMenu::undoButtonIndex);
    ASSERT_EQ (manager.getParamValue (eq2Gain), 0.0f);
    ASSERT_TRUE (toolbar (TdMainMenu::redoButtonIndex).isEnabled());

    auto& history = manager.getUndoManager();
    const auto entries = history.getNumEntries();
    const auto index = history.getCurrentIndex();

    waitPastMergeWindow();
    GetParam().act (*this);
    pumpPending();

    EXPECT_EQ (manager.getParamValue (eq2Gain), 0.0f) << "the action changes nothing";
    EXPECT_EQ (history.getNumEntries(), entries);
    EXPECT_EQ (history.getCurrentIndex(), index);
    EXPECT_FALSE (toolbar (TdMainMenu::undoButtonIndex).isEnabled());
    EXPECT_TRUE (toolbar (TdMainMenu::redoButtonIndex).isEnabled()) << "Redo greyed out";

    waitPastMergeWindow();
    clickToolbar (TdMainMenu::redoButtonIndex);
    EXPECT_EQ (manager.getParamValue (eq2Gain), dragged);
}

INSTANTIATE_TEST_SUITE_P (
    Actions, EditorByMouseAfterUndo,
    ::testing::Values (
        Unchanging { "ClickOnAValueRow", [] (EditorByMouse& t) { t.click (t.centreOf (t.gainRow())); } },
        Unchanging { "ClickOnAHandle", [] (EditorByMouse& t)
        {
            const auto p = t.eq2Handle();
            t.mouse (p);
            t.click (p);
            t.mouse ({ 5.0f, 5.0f });
        } },
        Unchanging { "DoubleClickOpeningATextFieldThenEscape", [] (EditorByMouse& t)
        {
            const auto p = t.centreOf (t.gainRow());
            t.click (p);
            t.click (p);
            auto* field = t.gainRow().getLabel().getCurrentTextEditor();
            ASSERT_NE (field, nullptr) << "the double-click opens the text field";
            ASSERT_TRUE (field->hasKeyboardFocus (false));
            t.editor->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
            pumpPending();   // the field takes Escape on its next message
            EXPECT_EQ (t.gainRow().getLabel().getCurrentTextEditor(), nullptr) << "Escape closes it";
        } }),
    [] (const auto& info) { return std::string (info.param.name); });

// A drag that begins on a value's open text field: when the field closes, the row's drag still ends with the release.
TEST_F (EditorByMouse, ADragFromAnOpenTextFieldEndsItsGestureOnRelease)
{
    auto p = centreOf (gainRow());
    click (p);
    click (p);
    ASSERT_NE (gainRow().getLabel().getCurrentTextEditor(), nullptr);

    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    mouse (p, shift.withFlags (juce::ModifierKeys::leftButtonModifier));
    for (int step = 0; step < 4; ++step)
        mouse (p += { 0.0f, -10.0f }, shift.withFlags (juce::ModifierKeys::leftButtonModifier));
    mouse (p, shift);
    pumpPending();

    EXPECT_FALSE (anyGestureOpen());
}

// The host closes the editor while a handle is held, audition playing: the drag ends with the chart, so no gesture
// stays open for the host and the audio is no longer limited to the band.
TEST_F (EditorByMouse, ClosingItInTheMiddleOfAHandleDragEndsTheDrag)
{
    manager.setNonAutomatableParamValue (nullptr, ParamData::auditingOption, true);
    auto p = eq2Handle();
    mouse (p);
    mouse (p, juce::ModifierKeys::leftButtonModifier);
    mouse (p += { 12.0f, -12.0f }, juce::ModifierKeys::leftButtonModifier);
    clock.advance (250.0);
    ASSERT_TRUE (anyGestureOpen());
    ASSERT_NE (manager.getNonAutomatableParamValue (ParamData::filterAuditionLeft), juce::var (0)) << "the hold fired";

    editor.reset();
    pumpPending();

    EXPECT_FALSE (anyGestureOpen());
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::filterAuditionLeft), juce::var (0));
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::filterAuditionRight), juce::var (0));
}
} // namespace
