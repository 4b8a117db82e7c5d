#include "EditorOnDesktop.h"

#include <analyser/SveFftSettingsWindow.h>
#include <chart/ZoomButton.h>
#include <editor/EngageButton.h>
#include <editor/FilterOnOffButton.h>
#include <editor/FilterParamsBox.h>
#include <editor/FocusComponent.h>
#include <editor/HeaderButton.h>
#include <editor/HeaderMasterSlider.h>
#include <editor/HeaderPowerButton.h>
#include <editor/ParamSlider.h>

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

    auto& e = open();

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
} // namespace
