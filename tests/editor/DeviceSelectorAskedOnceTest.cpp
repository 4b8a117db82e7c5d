#include "EditorOnDesktop.h"

#include <chart/ChartPanel.h>
#include <chart/ZoomButton.h>
#include <editor/DeviceComponent.h>
#include <editor/FilterParamsBox.h>
#include <editor/ParamSlider.h>

#include <sim/SimulatedUnit.h>

#include <gmock/gmock.h>

#include <functional>

using namespace solvanor::test;

namespace
{
constexpr int eq1Gain = 19, eq2Gain = 27;

int numModalComponents()
{
    return juce::ModalComponentManager::getInstance()->getNumModalComponents();
}

/** A new instance that should connect and remembers no unit, two free simulated units, and the whole editor in its
    window with the keyboard: the connection timer asks the user to choose, in the device selector. */
class DeviceSelectorAskedOnce : public EditorOnDesktop
{
protected:
    void SetUp() override
    {
        EditorOnDesktop::SetUp();

        // the question arises once the editor is open (a run of the real timer before would park it)
        setNa (ParamData::shouldBeConnected, false);

        for (auto* unit : { &first, &second })
            bus.plug (*unit);

        ASSERT_TRUE (waitForSerials (2));
    }

    SolvaneAudioProcessorEditor& openAndAsk()
    {
        auto& e = open();
        EXPECT_TRUE (pumpUntil ([&] { return e.isShowing(); }));
        // An open menu stays open, and a question held while the user was busy shows, only while a window of the
        // process has the keyboard: the window takes it once it is mapped (a request before is refused).
        EXPECT_TRUE (giveTheKeyboardTo (e));

        setNa (ParamData::shouldBeConnected, true);
        runConnectionTimer();
        EXPECT_TRUE (pumpUntil ([&] { return selectorRows (e) == 2; })) << "the user should be asked";
        return e;
    }

    /** One run of the connection timer, and what it sent delivered. */
    void runConnectionTimer()
    {
        instance.timerCallback();
        pumpPending();
    }

    /** The rows of the device selector on show, 0 when it is closed. */
    static int selectorRows (SolvaneAudioProcessorEditor& e)
    {
        int n = 0;

        if (auto* menu = e.getMainMenu().getDeviceSelectorMenu())
            for (juce::PopupMenu::MenuItemIterator it (*menu, false); it.next();)
                if (auto* row = dynamic_cast<DeviceComponent*> (it.getItem().customComponent.get()); row != nullptr && row->isShowing())
                    ++n;

        return n;
    }

    bool closeWithEscape (SolvaneAudioProcessorEditor& e)
    {
        press (e, juce::KeyPress (juce::KeyPress::escapeKey));
        return pumpUntil ([] { return numModalComponents() == 0; });
    }

    /** The row of a value in the first column of the parameter boxes. */
    static ParamSlider& rowOf (SolvaneAudioProcessorEditor& e, int id)
    {
        for (int column = 0; column < 7; ++column)
            if (auto* box = e.getMainView().getParamsPanel().getBox (false, column))
                for (int i = 0; i < box->getNumSliders(); ++i)
                    if (auto* slider = box->getSlider (i); slider->getParameterId() == id)
                        return *slider;

        throw std::runtime_error ("no row of id " + std::to_string (id));
    }

    /** A double-click on the row opens its text editor. */
    ::testing::AssertionResult openField (ParamSlider& row)
    {
        time += 1000;
        const auto p = centreOf (row);
        const juce::ModifierKeys down (juce::ModifierKeys::leftButtonModifier);
        mouse (row, p);
        mouse (row, p, down);
        mouse (row, p);
        mouse (row, p, down);
        mouse (row, p);

        if (row.getLabel().getCurrentTextEditor() == nullptr)
            return ::testing::AssertionFailure() << "the double-click opened no text editor";

        return ::testing::AssertionSuccess();
    }

    void type (SolvaneAudioProcessorEditor& e, const juce::String& text)
    {
        for (auto ch : text)
            press (e, juce::KeyPress ((int) ch, 0, ch));
    }

    /** A slow drag up the row in steps of 4 px, 25 ms apart; between steps, whatever the test does there. */
    void dragUp (ParamSlider& row, int steps, const std::function<void (int)>& betweenSteps)
    {
        time += 1000;
        const auto p = centreOf (row);
        const juce::ModifierKeys down (juce::ModifierKeys::leftButtonModifier);
        mouse (row, p);
        mouse (row, p, down);

        for (int step = 1; step <= steps; ++step)
        {
            mouse (row, p.translated (0.0f, -4.0f * (float) step), down);
            betweenSteps (step);
        }

        mouse (row, p.translated (0.0f, -4.0f * (float) steps));
    }

    std::shared_ptr<SimulatedUnit> first = std::make_shared<SimulatedUnit> (1234);
    std::shared_ptr<SimulatedUnit> second = std::make_shared<SimulatedUnit> (5678);
    std::shared_ptr<SimulatedUnit> third = std::make_shared<SimulatedUnit> (9012);
};

// "Not now": the selector closed with Escape or a click elsewhere stays closed over several runs of the connection
// timer, until the user clicks the USB symbol.
TEST_F (DeviceSelectorAskedOnce, ClosedWithoutAChoiceItStaysClosedUntilTheUsbSymbolIsClicked)
{
    const struct
    {
        const char* name;
        std::function<void (SolvaneAudioProcessorEditor&)> close;
    } cases[] = {
        { "Escape", [this] (auto& e) { EXPECT_TRUE (closeWithEscape (e)); } },
        { "click elsewhere", [this] (auto& e)
          {
              click (e.getMainView().getChartPanel());
              EXPECT_TRUE (pumpUntil ([] { return numModalComponents() == 0; }));
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& e = openAndAsk();
        c.close (e);
        ASSERT_EQ (selectorRows (e), 0);

        for (int run = 1; run <= 5; ++run)
        {
            runConnectionTimer();
            ASSERT_EQ (selectorRows (e), 0) << "back after timer run " << run;
            ASSERT_EQ (numModalComponents(), 0) << "after timer run " << run;
        }

        EXPECT_FALSE ((bool) manager.getNonAutomatableParamValue (ParamData::isConnected));

        click (e.getMainMenu().getUsbButton());
        EXPECT_TRUE (pumpUntil ([&] { return selectorRows (e) == 2; })) << "the USB symbol opens it";
        EXPECT_TRUE (closeWithEscape (e));

        editor.reset();
        setNa (ParamData::shouldBeConnected, false);
        runConnectionTimer();   // the question ends with the instance's wish for a unit ...
        pumpUntil ([] { return juce::ComponentPeer::getNumPeers() == 0; });
    }
}

// A menu the user opens after the question stays open, and is the only one, over runs of the connection timer.
TEST_F (DeviceSelectorAskedOnce, AMenuTheUserOpenedStaysOpen)
{
    const struct
    {
        const char* name;
        std::function<juce::Component& (SolvaneAudioProcessorEditor&)> opener;
    } cases[] = {
        { "main menu", [] (auto& e) -> juce::Component& { return e.getMainMenu().getToolbarButton (TdMainMenu::menuButtonIndex); } },
        { "zoom menu", [] (auto& e) -> juce::Component& { return e.getMainView().getChartPanel().getZoomButton(); } },
    };

    auto& e = openAndAsk();
    ASSERT_TRUE (closeWithEscape (e));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        click (c.opener (e));
        ASSERT_TRUE (pumpUntil ([] { return numModalComponents() == 1; }));

        for (int run = 1; run <= 3; ++run)
        {
            runConnectionTimer();
            ASSERT_EQ (selectorRows (e), 0) << "timer run " << run;
            ASSERT_EQ (numModalComponents(), 1) << "the menu should stay open after timer run " << run;
        }

        EXPECT_TRUE (closeWithEscape (e));
    }
}

// EQ1's gain typed "1", a timer run, "2", Return: the field has every key and the gain is 12 dB.
TEST_F (DeviceSelectorAskedOnce, AValueBeingTypedKeepsTheKeys)
{
    auto& e = openAndAsk();
    ASSERT_TRUE (closeWithEscape (e));

    auto& row = rowOf (e, eq1Gain);
    ASSERT_TRUE (openField (row));
    type (e, "1");
    runConnectionTimer();
    type (e, "2");
    press (e, juce::KeyPress (juce::KeyPress::returnKey));

    EXPECT_TRUE (pumpUntil ([&] { return row.getLabel().getCurrentTextEditor() == nullptr; }, 20000)) << "the field is still open";
    EXPECT_EQ (manager.getParamValue (eq1Gain), 12.0f);
    EXPECT_EQ (selectorRows (e), 0);
}

// A slow drag of EQ2's gain row with timer runs between its steps goes where the same drag goes without them, in one
// gesture.
TEST_F (DeviceSelectorAskedOnce, ASlowDragIsNotStopped)
{
    auto& e = openAndAsk();
    ASSERT_TRUE (closeWithEscape (e));
    auto& row = rowOf (e, eq2Gain);

    dragUp (row, 12, [] (int) {});
    const auto undisturbed = manager.getParamValue (eq2Gain);
    ASSERT_GT (undisturbed, 1.0f);

    manager.setParamValue (nullptr, eq2Gain, 0.0f);
    pumpPending();
    recorder.clear();

    dragUp (row, 12, [this] (int step)
    {
        if (step % 4 == 0)
            runConnectionTimer();
    });

    EXPECT_EQ (manager.getParamValue (eq2Gain), undisturbed);
    EXPECT_TRUE (recorder.isOneGesture (eq2Gain)) << ::testing::PrintToString (recorder.lines (recorder.automatable (eq2Gain)));
    EXPECT_EQ (selectorRows (e), 0);
}

// The candidates change while the user is busy (a menu open, a value being typed, a drag): the user is asked again
// once done, and what the user was doing goes on undisturbed. A unit plugged, then unplugged, then plugged again.
TEST_F (DeviceSelectorAskedOnce, ChangedCandidatesAskAgainOnceTheUserIsDone)
{
    auto& e = openAndAsk();
    ASSERT_TRUE (closeWithEscape (e));

    const auto changeCandidates = [this]
    {
        if (bus.isPlugged (third))
        {
            bus.unplug (third);
            ASSERT_TRUE (waitForSerials (2));
        }
        else
        {
            bus.plug (third);
            ASSERT_TRUE (waitForSerials (3));
        }

        runConnectionTimer();
    };

    const struct
    {
        const char* name;
        std::function<void()> whileBusy;   // starts something, changes the candidates meanwhile, ends it
        int rowsThen;
    } cases[] = {
        { "main menu open", [&]
          {
              click (e.getMainMenu().getToolbarButton (TdMainMenu::menuButtonIndex));
              ASSERT_TRUE (pumpUntil ([] { return numModalComponents() == 1; }));
              changeCandidates();
              EXPECT_EQ (selectorRows (e), 0);
              EXPECT_EQ (numModalComponents(), 1) << "the main menu should stay open";
              EXPECT_TRUE (closeWithEscape (e));
          }, 3 },
        { "a value typed", [&]
          {
              auto& row = rowOf (e, eq1Gain);
              ASSERT_TRUE (openField (row));
              type (e, "1");
              changeCandidates();
              EXPECT_EQ (selectorRows (e), 0);
              type (e, "2");
              press (e, juce::KeyPress (juce::KeyPress::returnKey));
              EXPECT_TRUE (pumpUntil ([&] { return row.getLabel().getCurrentTextEditor() == nullptr; }, 20000));
              EXPECT_EQ (manager.getParamValue (eq1Gain), 12.0f);
          }, 2 },
        { "a drag", [&]
          {
              manager.setParamValue (nullptr, eq2Gain, 0.0f);
              pumpPending();
              recorder.clear();
              float atChange = 0.0f;
              dragUp (rowOf (e, eq2Gain), 12, [&] (int step)
              {
                  if (step == 4)
                  {
                      changeCandidates();
                      EXPECT_EQ (selectorRows (e), 0);
                      atChange = manager.getParamValue (eq2Gain);
                  }
              });
              EXPECT_GT (manager.getParamValue (eq2Gain), atChange) << "the drag should go on";
              EXPECT_TRUE (recorder.isOneGesture (eq2Gain));
          }, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.whileBusy();
        EXPECT_TRUE (pumpUntil ([&] { return selectorRows (e) == c.rowsThen; })) << "asked again once done";
        EXPECT_TRUE (closeWithEscape (e));

        runConnectionTimer();
        EXPECT_EQ (selectorRows (e), 0) << "asked once";
    }
}
} // namespace
