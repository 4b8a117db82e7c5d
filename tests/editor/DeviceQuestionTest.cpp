#include "EditorOnDesktop.h"

#include <editor/DeviceComponent.h>

#include <sim/SimulatedUnit.h>
#include <support/WindowPixels.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

using namespace solvanor::test;

namespace
{
int modalsOpen()
{
    return juce::ModalComponentManager::getInstance()->getNumModalComponents();
}

bool aWindowOfTheProcessIsInFront()
{
    return juce::Process::isForegroundProcess();
}

/** What a row of an open device selector offers. */
struct SelectorRow
{
    juce::int64 serial = 0;
    juce::String button;   // "CONNECT", "DISCONNECT", or empty when the row has none
    bool operator== (const SelectorRow& other) const { return serial == other.serial && button == other.button; }
};

void PrintTo (const SelectorRow& row, std::ostream* os)
{
    *os << row.serial << ":" << (row.button.isEmpty() ? "-" : row.button.toStdString());
}

/** The device question as the user meets it: a new instance that should connect and remembers no unit, simulated
    units, and the whole editor in its window; a second instance with its editor when a case needs one. The
    connection timers are run by the test. */
class DeviceQuestion : public EditorOnDesktop
{
protected:
    void SetUp() override
    {
        EditorOnDesktop::SetUp();

        // The display's real pointer rests off every window the test opens: an editor opened over it would hear it
        // arrive at some later point on a loaded machine, the pointer coming onto the window when the test has
        // it elsewhere. The pointer's moves are the test's own.
        movePointerTo (pointerRest);

        // the question arises when the test runs the timer
        setNa (ParamData::shouldBeConnected, false);
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        otherEditor.reset();
        EditorOnDesktop::TearDown();
        other.reset();
        pumpPending();
    }

    void plug (std::initializer_list<std::shared_ptr<SimulatedUnit>> units, int readable)
    {
        for (auto& unit : units)
            bus.plug (unit);

        ASSERT_TRUE (waitForSerials (readable, (int) units.size() - readable));
    }

    /** Waits until the list holds `readable` units with their serials read and `failed` whose serial could not be
        read, every one of them closed (none under the probe). */
    bool waitForSerials (int readable, int failed = 0)
    {
        return pumpUntil ([&]
        {
            const auto list = instance.hidManager->getConnectionList();
            int read = 0, unread = 0;

            for (auto* status : *list)
            {
                if (status->status != SolvaneHidManager::ConnectionStatus::free)
                    continue;

                (status->serialNumber >= 0 ? read : unread) += 1;
            }

            return list->size() == readable + failed && read == readable && unread == failed;
        });
    }

    /** The editor as a host opens it: the instance makes it, the host puts it on the desktop. */
    std::unique_ptr<SolvaneAudioProcessorEditor> hostOpens (SolvanePluginInstance& p, juce::Point<int> at)
    {
        std::unique_ptr<SolvaneAudioProcessorEditor> e (dynamic_cast<SolvaneAudioProcessorEditor*> (p.createEditor()));
        e->setTopLeftPosition (at);
        e->addToDesktop (0);
        e->setVisible (true);
        EXPECT_TRUE (pumpUntil ([&] { return e->isShowing(); }));
        EXPECT_FALSE (e->getScreenBounds().contains (pointerRest)) << "the window opens over the pointer";
        return e;
    }

    SolvaneAudioProcessorEditor& openEditor()
    {
        editor = hostOpens (instance, { 0, 0 });
        return *editor;
    }

    /** Pumps until the predicate holds, making JUCE read the focus events the X server sent meanwhile. */
    bool pumpHearingX (SolvaneAudioProcessorEditor& e, const std::function<bool()>& predicate, int timeoutMs = 5000)
    {
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

        while (juce::Time::getMillisecondCounterHiRes() < deadline)
        {
            wakeJuceFor (e.getPeer()->getNativeHandle());

            if (pumpUntil (predicate, 20))
                return true;
        }

        return predicate();
    }

    /** The user gives the editor's window the keyboard (a click on its frame, a window manager's focus). */
    bool focus (SolvaneAudioProcessorEditor& e)
    {
        giveTheKeyboardToWindow (e.getPeer()->getNativeHandle());

        // JUCE has heard of it: the window's component took the keyboard (or a menu in it was brought to the front)
        return pumpHearingX (e, [&] { return aWindowOfTheProcessIsInFront() && (e.hasKeyboardFocus (true) || modalsOpen() > 0); });
    }

    /** The user works in another program's window: no window of the process has the keyboard. */
    bool workElsewhere (SolvaneAudioProcessorEditor& e)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            // a window loses the keyboard only once JUCE has heard it got it
            if (! focus (e))
                continue;

            // JUCE looks at the X focus when it reads the event: it must have read the focus coming first
            pumpHearingX (e, [] { return false; }, 150 * (attempt + 1));

            giveTheKeyboardToNoWindow (e.getPeer()->getNativeHandle());

            if (pumpHearingX (e, [] { return ! aWindowOfTheProcessIsInFront(); }, 2000))
                return true;
        }

        return false;
    }

    /** One run of an instance's connection timer, and what it sent delivered. */
    void runTimer (SolvanePluginInstance& p)
    {
        p.timerCallback();
        pumpPending();
    }

    /** The rows of the device selector on show in an editor, none when it is closed. */
    static std::vector<SelectorRow> rows (SolvaneAudioProcessorEditor& e)
    {
        std::vector<SelectorRow> result;

        if (auto* menu = e.getMainMenu().getDeviceSelectorMenu())
            for (juce::PopupMenu::MenuItemIterator it (*menu, false); it.next();)
                if (auto* row = dynamic_cast<DeviceComponent*> (it.getItem().customComponent.get()); row != nullptr && row->isShowing())
                    result.push_back ({ row->getSerialNumber(),
                                        row->getConnectButton().isVisible() ? row->getConnectButton().getButtonText() : juce::String() });

        return result;
    }

    static DeviceComponent* rowOf (SolvaneAudioProcessorEditor& e, juce::int64 serial)
    {
        if (auto* menu = e.getMainMenu().getDeviceSelectorMenu())
            for (juce::PopupMenu::MenuItemIterator it (*menu, false); it.next();)
                if (auto* row = dynamic_cast<DeviceComponent*> (it.getItem().customComponent.get()); row != nullptr && row->isShowing()
                                                                                                    && row->getSerialNumber() == serial)
                    return row;

        return nullptr;
    }

    /** Whether a selector opens in this editor within a while (or is open). */
    bool selectorOpensIn (SolvaneAudioProcessorEditor& e, int withinMs = 1000)
    {
        return pumpUntil ([&] { return ! rows (e).empty(); }, withinMs);
    }

    bool closeWithEscape (SolvaneAudioProcessorEditor& e)
    {
        press (e, juce::KeyPress (juce::KeyPress::escapeKey));
        return pumpUntil ([] { return modalsOpen() == 0; });
    }

    bool connected (SolvanePluginInstance& p)
    {
        return (bool) p.solvaneParamsManager->getNonAutomatableParamValue (ParamData::isConnected);
    }

    static juce::int64 remembered (SolvanePluginInstance& p)
    {
        return (juce::int64) p.solvaneParamsManager->getNonAutomatableParamValue (ParamData::connectedDevSn);
    }

    /** A second instance that wants no unit yet, and optionally its editor beside the first. */
    SolvanePluginInstance& addOther (bool withEditor)
    {
        other = std::make_unique<SolvanePluginInstance>();
        other->solvaneParamsManager->setNonAutomatableParamValue (nullptr, ParamData::shouldBeConnected, false);

        if (withEditor)
        {
            otherEditor = hostOpens (*other, { 900, 480 });
        }

        return *other;
    }

    /** The user presses a row's CONNECT in the open selector of an editor. */
    void pick (SolvaneAudioProcessorEditor& e, juce::int64 serial)
    {
        auto* row = rowOf (e, serial);
        ASSERT_NE (row, nullptr) << "no row " << serial;
        ASSERT_TRUE (row->getConnectButton().isVisible()) << "row " << serial << " offers nothing";
        click (row->getConnectButton());
    }

    std::shared_ptr<SimulatedUnit> first = std::make_shared<SimulatedUnit> (1234);
    std::shared_ptr<SimulatedUnit> second = std::make_shared<SimulatedUnit> (5678);
    std::shared_ptr<SimulatedUnit> third = std::make_shared<SimulatedUnit> (9012);
    std::shared_ptr<SimulatedUnit> fourth = std::make_shared<SimulatedUnit> (3456);
    std::shared_ptr<SimulatedUnit> unreadable = std::make_shared<SimulatedUnit> (0xffff);   // its serial reads as -1

    std::unique_ptr<SolvanePluginInstance> other;
    std::unique_ptr<SolvaneAudioProcessorEditor> otherEditor;

    const juce::Point<int> pointerRest { 5, 1075 };   // below the first editor, left of the second
};

const std::vector<SelectorRow> twoFreeRows { { 1234, "CONNECT" }, { 5678, "CONNECT" } };

// The user works in the host's window when the question arises: nothing is asked until the user comes to the
// editor (its window given the keyboard, or the pointer coming onto it); a close the user did not make (the user
// going back to the host) leaves the question standing; Escape answers it.
TEST_F (DeviceQuestion, AQuestionNoOneSawWaitsUntilTheUserComesToTheEditor)
{
    const struct
    {
        const char* name;
        std::function<void (SolvaneAudioProcessorEditor&)> comeToTheEditor;
    } cases[] = {
        { "the window gets the keyboard", [this] (auto& e) { EXPECT_TRUE (focus (e)); } },
        { "the pointer comes onto the window", [this] (auto& e)
          {
              // still outside for a while: the editor looks where the pointer is every tenth of a second
              mouse (e, { -20.0f, 100.0f });
              pumpUntil ([] { return false; }, 1000);
              mouse (e, { 300.0f, 300.0f });
          } },
    };

    plug ({ first, second }, 2);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& e = openEditor();
        ASSERT_TRUE (workElsewhere (e));

        setNa (ParamData::shouldBeConnected, true);
        runTimer (instance);
        EXPECT_FALSE (selectorOpensIn (e, 500)) << "asked while no window of the process is in front";

        for (int run = 0; run < 2; ++run)
            runTimer (instance);

        c.comeToTheEditor (e);
        ASSERT_TRUE (selectorOpensIn (e, 5000)) << "the question should reach the user";
        EXPECT_THAT (rows (e), ::testing::ElementsAreArray (twoFreeRows));

        // the user goes back to the host: JUCE closes the menu, the question stands
        ASSERT_TRUE (workElsewhere (e));
        ASSERT_TRUE (pumpUntil ([&] { return rows (e).empty(); }));
        runTimer (instance);
        ASSERT_TRUE (focus (e));
        EXPECT_TRUE (selectorOpensIn (e, 5000)) << "asked again once the user is back";

        // Escape answers it: not asked again
        ASSERT_TRUE (closeWithEscape (e));
        runTimer (instance);
        ASSERT_TRUE (workElsewhere (e));
        ASSERT_TRUE (focus (e));
        EXPECT_FALSE (selectorOpensIn (e, 500)) << "asked again after Escape";

        editor.reset();
        setNa (ParamData::shouldBeConnected, false);
        runTimer (instance);
    }
}

// A unit whose serial cannot be read (its status report says 0xFFFF) beside good ones: the user is asked about the two
// good ones at the first run of the timer; once one of them is unplugged the other, the only good one, is taken at
// the next run.
TEST_F (DeviceQuestion, AUnitWhoseSerialCannotBeReadDelaysNothing)
{
    auto& e = openEditor();
    ASSERT_TRUE (focus (e));

    for (auto& unit : { first, second, unreadable })
        bus.plug (unit);

    // probed once (it reports only while open) and closed again
    ASSERT_TRUE (pumpUntil ([&] { return unreadable->getReportCount() > 0; }));
    ASSERT_TRUE (waitForSerials (2, 1));

    setNa (ParamData::shouldBeConnected, true);
    runTimer (instance);
    EXPECT_TRUE (selectorOpensIn (e, 3000)) << "the user should be asked at once";
    EXPECT_THAT (rows (e), ::testing::ElementsAre (SelectorRow { 1234, "CONNECT" }, SelectorRow { 5678, "CONNECT" }, SelectorRow { -1, "" }));
    EXPECT_TRUE (closeWithEscape (e));

    // The instance's own timer runs as well and may take the only good unit before the test's run: the list is
    // waited on without 5678 whatever the state of 1234.
    bus.unplug (second);
    ASSERT_TRUE (pumpUntil ([&]
    {
        const auto list = instance.hidManager->getConnectionList();
        return list->size() == 2 && std::none_of (list->begin(), list->end(), [] (auto* status) { return status->serialNumber == 5678; });
    }));
    runTimer (instance);
    EXPECT_TRUE (pumpUntil ([&] { return connected (instance); }, 5000)) << "the only good unit should be taken";
    EXPECT_EQ (remembered (instance), 1234);
    EXPECT_TRUE (rows (e).empty());
}

// Asked while no editor existed; meanwhile one unit went and the instance took the other: the editor opening shows
// no question.
TEST_F (DeviceQuestion, AQuestionParkedWithoutAnEditorIsVoidOnceTheInstanceConnected)
{
    plug ({ first, second }, 2);
    setNa (ParamData::shouldBeConnected, true);
    runTimer (instance);

    bus.unplug (first);
    ASSERT_TRUE (waitForSerials (1));
    runTimer (instance);
    ASSERT_TRUE (pumpUntil ([&] { return connected (instance); }));

    auto& e = openEditor();
    ASSERT_TRUE (focus (e));
    EXPECT_FALSE (selectorOpensIn (e, 1000)) << "a selector over a connected instance";
}

// Asked while the user was busy in the main menu: the question survives the editor closing and opens in the next
// editor once the user is there; one held when the instance stops wanting a unit does not open.
TEST_F (DeviceQuestion, AQuestionHeldWhileTheUserWasBusyLivesWithTheInstance)
{
    plug ({ first, second }, 2);

    const struct
    {
        const char* name;
        std::function<void()> meanwhile;
        bool asked;
    } cases[] = {
        { "the editor closed and opened again", [this]
          {
              editor.reset();
              pumpPending();
              ASSERT_TRUE (focus (openEditor()));
          }, true },
        { "SHOULD BE CONNECTED off", [this]
          {
              setNa (ParamData::shouldBeConnected, false);
              ASSERT_TRUE (closeWithEscape (*editor));
          }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& e = openEditor();
        ASSERT_TRUE (focus (e));
        click (e.getMainMenu().getToolbarButton (TdMainMenu::menuButtonIndex));
        ASSERT_TRUE (pumpUntil ([] { return modalsOpen() == 1; }));

        setNa (ParamData::shouldBeConnected, true);
        runTimer (instance);
        EXPECT_TRUE (rows (e).empty()) << "the user's menu stays";

        c.meanwhile();

        if (c.asked)
        {
            EXPECT_TRUE (selectorOpensIn (*editor, 5000)) << "the question is lost";
            EXPECT_THAT (rows (*editor), ::testing::ElementsAreArray (twoFreeRows));
        }
        else
        {
            EXPECT_FALSE (selectorOpensIn (*editor, 1000)) << "asked though the instance wants no unit";
        }

        juce::PopupMenu::dismissAllActiveMenus();
        editor.reset();
        setNa (ParamData::shouldBeConnected, false);
        runTimer (instance);
        pumpUntil ([] { return modalsOpen() == 0; });
    }
}

// Two instances with their editors, two free units: both are asked; the user picks 1234 in the first selector. No
// choice is left for the second instance: nothing opens over its window, and it takes 5678 itself.
TEST_F (DeviceQuestion, TwoInstancesAfterThePickInTheFirstSelectorNothingOpensOverTheSecond)
{
    plug ({ first, second }, 2);
    auto& e = openEditor();
    auto& p2 = addOther (true);
    ASSERT_TRUE (focus (e));

    setNa (ParamData::shouldBeConnected, true);
    p2.solvaneParamsManager->setNonAutomatableParamValue (nullptr, ParamData::shouldBeConnected, true);
    runTimer (instance);
    ASSERT_TRUE (selectorOpensIn (e, 5000));
    runTimer (p2);
    EXPECT_TRUE (rows (*otherEditor).empty()) << "the second waits while the first selector is open";

    pick (e, 1234);
    ASSERT_TRUE (pumpUntil ([&] { return connected (instance); }));
    EXPECT_EQ (remembered (instance), 1234);

    EXPECT_FALSE (selectorOpensIn (*otherEditor, 1000)) << "a question with no choice left: " << ::testing::PrintToString (rows (*otherEditor));
    runTimer (p2);
    EXPECT_TRUE (pumpUntil ([&] { return connected (p2); }));
    EXPECT_EQ (remembered (p2), 5678);
    EXPECT_FALSE (selectorOpensIn (*otherEditor, 500)) << ::testing::PrintToString (rows (*otherEditor));
    EXPECT_TRUE (rows (e).empty());
}

// Two instances with their editors; the user has a menu open in the second (its device question, or the main menu)
// when the host closes the first editor, as hosts that show one plug-in window at a time do on a track change. The
// second editor's menu stays open, and its question stays asked: the user still picks a unit in it. A VST3 host's
// wrapper closes every menu of the process as it deletes an editor: the question then opens again, unanswered. The
// user's own Escape in the same turn as the host's close is the user's answer all the same: not asked again.
TEST_F (DeviceQuestion, ClosingOneEditorLeavesTheOtherEditorsMenuOpen)
{
    plug ({ first, second }, 2);

    enum class UserCloses { no, withEscape, withAClickBeside };

    const struct
    {
        const char* name;
        bool question;          // else the main menu
        UserCloses userCloses;  // the user's own close of the question just before the host's close, in the same turn
        bool wrapperClosesAll;  // as JUCE's VST3 wrapper does before it deletes the editor
    } cases[] = { { "the main menu", false, UserCloses::no, false },
                  { "the device question", true, UserCloses::no, false },
                  { "the device question, every menu closed by the host's wrapper", true, UserCloses::no, true },
                  { "the user's Escape on the question, then the host's close", true, UserCloses::withEscape, false },
                  { "the user's Escape on the question, then the host's wrapper closes all", true, UserCloses::withEscape, true },
                  { "the user's click beside the question, then the host's wrapper closes all", true, UserCloses::withAClickBeside, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        openEditor();
        auto& p2 = addOther (true);
        ASSERT_TRUE (focus (*otherEditor));

        if (c.question)
        {
            p2.solvaneParamsManager->setNonAutomatableParamValue (nullptr, ParamData::shouldBeConnected, true);
            runTimer (p2);
            ASSERT_TRUE (selectorOpensIn (*otherEditor, 5000));
        }
        else
        {
            click (otherEditor->getMainMenu().getToolbarButton (TdMainMenu::menuButtonIndex));
            ASSERT_TRUE (pumpUntil ([] { return modalsOpen() == 1; }));
        }

        // no turn of the message thread between the user's close and the host's
        if (c.userCloses == UserCloses::withEscape)
            ASSERT_TRUE (press (*otherEditor, juce::KeyPress (juce::KeyPress::escapeKey)));

        if (c.userCloses == UserCloses::withAClickBeside)
            click (otherEditor->getMainMenu().getHardwareAButton());

        const auto userClosed = c.userCloses != UserCloses::no;

        if (c.wrapperClosesAll)
            juce::PopupMenu::dismissAllActiveMenus();

        editor.reset();
        pumpPending();

        if (! c.wrapperClosesAll && ! userClosed)
        {
            EXPECT_EQ (modalsOpen(), 1) << "the second editor's menu closed with the first editor";
        }

        if (c.question && userClosed)
        {
            runTimer (p2);
            EXPECT_FALSE (selectorOpensIn (*otherEditor, 1000)) << "asked again after the user's close";
            EXPECT_FALSE (connected (p2));
        }
        else if (c.question)
        {
            if (! c.wrapperClosesAll)
            {
                EXPECT_THAT (rows (*otherEditor), ::testing::ElementsAreArray (twoFreeRows));
            }

            runTimer (p2);
            ASSERT_TRUE (selectorOpensIn (*otherEditor, 3000)) << "the question was taken as answered";
            pick (*otherEditor, 5678);
            EXPECT_TRUE (pumpUntil ([&] { return connected (p2); }));
            EXPECT_EQ (remembered (p2), 5678);
        }

        ASSERT_TRUE (closeWithEscape (*otherEditor));
        otherEditor.reset();
        other.reset();
        pumpPending();
    }
}

// The question about two units is open when a third is plugged in: the selector shows the three, and the user closes
// it with Escape before the instance's connection timer runs again. The answer is about the three units the user saw:
// the next run asks nothing.
TEST_F (DeviceQuestion, EscapeAnswersForTheUnitsTheSelectorShowed)
{
    plug ({ first, second }, 2);
    auto& e = openEditor();
    ASSERT_TRUE (focus (e));

    setNa (ParamData::shouldBeConnected, true);
    runTimer (instance);
    instance.stopTimer();   // its next run is the test's, after the Escape
    ASSERT_TRUE (selectorOpensIn (e, 5000));
    EXPECT_THAT (rows (e), ::testing::ElementsAreArray (twoFreeRows));

    bus.plug (third);
    const std::vector<SelectorRow> threeFreeRows { { 1234, "CONNECT" }, { 5678, "CONNECT" }, { 9012, "CONNECT" } };
    ASSERT_TRUE (pumpUntil ([&] { return rows (e) == threeFreeRows; })) << ::testing::PrintToString (rows (e));
    ASSERT_TRUE (closeWithEscape (e));
    // the menu bar hears of the close (it lets go of the selector's rows) before the timer's next run
    ASSERT_TRUE (pumpUntil ([&] { return e.getMainMenu().getPopupLookAndFeel().itemCount == 0; }));

    // the user comes back to the editor, where a question would show
    runTimer (instance);
    ASSERT_TRUE (workElsewhere (e));
    ASSERT_TRUE (focus (e));
    EXPECT_FALSE (selectorOpensIn (e, 1000)) << "asked again about the units the user dismissed: "
                                             << ::testing::PrintToString (rows (e));
    EXPECT_FALSE (connected (instance));
}

// The selector is open while the list changes: a unit another instance takes shows as taken, a unit unplugged goes,
// the instance's own unit offers DISCONNECT once it is connected; a pick of a unit held elsewhere changes nothing.
// Two units stay free throughout, so the instance's own timer (it runs beside the test's runs) never finds a single
// free unit to take by itself.
TEST_F (DeviceQuestion, AnOpenSelectorFollowsTheConnectionList)
{
    plug ({ first, second, third, fourth }, 4);
    auto& p2 = addOther (false);
    auto& e = openEditor();
    ASSERT_TRUE (focus (e));

    setNa (ParamData::shouldBeConnected, true);
    runTimer (instance);
    ASSERT_TRUE (selectorOpensIn (e, 5000));
    EXPECT_THAT (rows (e), ::testing::ElementsAre (SelectorRow { 1234, "CONNECT" }, SelectorRow { 5678, "CONNECT" }, SelectorRow { 9012, "CONNECT" },
                                                   SelectorRow { 3456, "CONNECT" }));

    // the other instance takes 1234
    p2.solvaneParamsManager->setNonAutomatableParamValue (nullptr, ParamData::connectedDevSn, juce::var ((juce::int64) 1234));
    p2.solvaneParamsManager->setNonAutomatableParamValue (nullptr, ParamData::shouldBeConnected, true);
    runTimer (p2);
    ASSERT_TRUE (pumpUntil ([&] { return connected (p2); }));
    EXPECT_TRUE (pumpUntil ([&] { return rows (e) == std::vector<SelectorRow> { { 1234, "" }, { 5678, "CONNECT" }, { 9012, "CONNECT" }, { 3456, "CONNECT" } }; }))
        << ::testing::PrintToString (rows (e));

    // the button the user saw a moment before: refused, the question stands
    e.getMainMenu().getDeviceSelector().pick (1234);
    pumpPending();
    EXPECT_EQ (remembered (instance), 0);
    EXPECT_FALSE (connected (instance));
    EXPECT_TRUE (selectorOpensIn (e, 3000)) << "the question should stand";

    // 9012 unplugged
    bus.unplug (third);
    EXPECT_TRUE (pumpUntil ([&] { return rows (e) == std::vector<SelectorRow> { { 1234, "" }, { 5678, "CONNECT" }, { 3456, "CONNECT" } }; }))
        << ::testing::PrintToString (rows (e));

    // its own unit: the USB symbol's selector while the instance connects to 5678
    ASSERT_TRUE (closeWithEscape (e));
    setNa (ParamData::connectedDevSn, juce::var ((juce::int64) 5678));
    click (e.getMainMenu().getUsbButton());
    ASSERT_TRUE (selectorOpensIn (e, 3000));
    runTimer (instance);
    ASSERT_TRUE (pumpUntil ([&] { return connected (instance); }));
    EXPECT_TRUE (pumpUntil ([&] { return rows (e) == std::vector<SelectorRow> { { 1234, "" }, { 5678, "DISCONNECT" }, { 3456, "CONNECT" } }; }))
        << ::testing::PrintToString (rows (e));
}
} // namespace
