#include "EditorOnDesktop.h"

#include <graph/AuditionGraphNode.h>
#include <graph/ChannelGraphNode.h>
#include <graph/ChannelSwitchGraphNode.h>
#include <params/ParamIds.h>
#include <processor/PresetFile.h>
#include <support/UniqueTempFolder.h>

#include <gmock/gmock.h>

#include <thread>

using namespace solvanor::test;

namespace
{
constexpr int eqMode = ParamData::eqModeParamId;
constexpr int outLevel[] { ParamIds::outLevelL, ParamIds::outLevelR };
constexpr int engage[] { ParamData::engageLParamId, ParamData::engageRParamId };

/** How EQ MODE comes to its last value while the editor is open. */
enum class Route
{
    presetFile,     // "Load preset from file..." chose a file saved earlier
    hostRestore,    // the host restores a state it saved earlier
    undo,           // the undo button takes back a change of mode
    redo,           // the redo button brings one back
    paste,          // the Paste button writes a mode copied earlier
    hostAutomation  // the host's automation writes EQ MODE
};

struct Case
{
    Route route;
    int mode;     // EQ MODE at the end
    int selected; // "SELECTED CHANNEL" at the end
};

std::string describe (const Case& c)
{
    static const char* const routes[] { "presetFile", "hostRestore", "undo", "redo", "paste", "hostAutomation" };
    static const char* const modes[] { "Stereo", "MidSide", "Dual" };
    return std::string (routes[(int) c.route]) + "To" + modes[c.mode] + "Selecting" + (c.selected == 0 ? "First" : "Second");
}

std::vector<Case> everyCase()
{
    std::vector<Case> cases;
    for (auto route : { Route::presetFile, Route::hostRestore, Route::undo, Route::redo, Route::paste, Route::hostAutomation })
        for (int mode = 0; mode < 3; ++mode)
            for (int selected = 0; selected < 2; ++selected)
                cases.push_back ({ route, mode, selected });
    return cases;
}

bool listensToAnything (const SolvaneParamsManager& manager, TdParamsManager::AutomatableParamListener* listener)
{
    for (int id = 0; id < manager.getNumParams(); ++id)
        if (manager.getAutomatableParameter (id)->listeners.contains (listener))
            return true;
    return false;
}

/** The editor open on the real plug-in while a user, the host and the undo history move EQ MODE and the selected
    channel. Every user action comes through the window: the mode and channel buttons (the mode question answered
    YES), the menu bar's Copy, Paste, Undo and Redo; the host writes its automation from a thread of its own. */
class ShownChannelAfterModeWrite : public EditorOnDesktop, public ::testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        EditorOnDesktop::SetUp();
        manager.getUndoManager().setClock ([this] { return undoNow; });
        open();
        header().getChannelMode().setConfirmation ([] (std::function<void (int)> answer) { answer (1); });
        pumpPending();
    }

    HeaderPanelView& header() { return editor->getMainView().getHeaderPanel(); }
    ChartPanel& chart() { return editor->getMainView().getChartPanel().getChartPanel(); }

    int mode() const { return (int) manager.getParamValue (eqMode); }
    int selected() const { return (int) manager.getNonAutomatableParamValue (ParamData::selectedChannel); }

    /** Each action is a step of its own in the history, well past the merge window. */
    void clickAsUser (juce::Component& c)
    {
        undoNow += 1000;
        click (c);
        pumpPending();
    }

    void userMode (int m)
    {
        clickAsUser (header().getChannelMode().getButton (m));
        ASSERT_TRUE (pumpUntil ([&] { return mode() == m; })) << "mode button " << m;
        checkViews ("mode button " + std::to_string (m));
    }

    void userSelect (int s)
    {
        ASSERT_NE (mode(), 0) << "the channel buttons show only outside stereo";
        clickAsUser (header().getChannelSelector().getButton (s));
        ASSERT_EQ (selected(), s);
        checkViews ("channel button " + std::to_string (s));
    }

    void menuBar (int button, const std::string& what)
    {
        clickAsUser (editor->getMainMenu().getToolbarButton (button));
        pumpPending();
        checkViews (what);
    }

    void hostMode (int m)
    {
        auto* parameter = manager.getHostParameter (eqMode);
        std::thread ([parameter, m] { parameter->setValue ((float) m / 2.0f); }).join();
        ASSERT_TRUE (pumpUntil ([&] { return mode() == m; })) << "host automation to " << m;
        checkViews ("host automation to mode " + std::to_string (m));
    }

    /** Brings the editor to a mode and a selected channel as a user can. Stereo with the second channel selected
        comes only from a mode written without the STEREO button (which selects the first): here the host's. */
    void reach (int m, int s)
    {
        if (m != 0)
        {
            if (mode() != m)
                userMode (m);
            if (selected() != s)
                userSelect (s);
            return;
        }

        if (mode() == 0 && selected() == s)
            return;

        if (s == 0)
        {
            if (mode() == 0)
                userMode (1);
            userMode (0);
            return;
        }

        if (mode() == 0)
            userMode (1);
        if (selected() != 1)
            userSelect (1);
        hostMode (0);
    }

    juce::MemoryBlock savedStateIn (int m, int s)
    {
        reach (m, s);
        juce::MemoryBlock state;
        instance.getStateInformation (state);
        return state;
    }

    void load (Route route, const juce::MemoryBlock& state)
    {
        undoNow += 1000;
        if (route == Route::hostRestore)
        {
            instance.setStateInformation (state.getData(), (int) state.getSize());
        }
        else
        {
            const auto folder = uniqueTempFolder ("shown-channel");
            ASSERT_TRUE (folder.createDirectory());
            const auto file = folder.getChildFile ("saved.tdrp");
            ASSERT_TRUE (PresetFile::save (file, state));
            instance.presetCommands.loadChosen (file);
            folder.deleteRecursively();
        }
        pumpPending();
    }

    /** Every view that picks a channel shows the same one: the selected channel in M/S and DUAL, the left one in
        stereo, whichever of the two ids was written last. */
    void checkViews (const std::string& after)
    {
        SCOPED_TRACE ("after " + after + " (mode " + std::to_string (mode()) + ", selected " + std::to_string (selected()) + ")");
        pumpPending();
        const int shown = mode() == 0 ? 0 : selected();
        const int hidden = 1 - shown;

        EXPECT_TRUE (header().getOutput().getSlider (shown).isVisible()) << "output knob";
        EXPECT_FALSE (header().getOutput().getSlider (hidden).isVisible()) << "output knob";
        EXPECT_TRUE (header().getEngage().getPowerButton (shown).isVisible()) << "power button";
        EXPECT_FALSE (header().getEngage().getPowerButton (hidden).isVisible()) << "power button";

        if (mode() != 0)
        {
            EXPECT_TRUE (header().getChannelSelector().isVisible());
            EXPECT_TRUE (header().getChannelSelector().getButton (shown).getToggleState()) << "channel button";
            EXPECT_FALSE (header().getChannelSelector().getButton (hidden).getToggleState()) << "channel button";
        }

        auto& boxes = editor->getMainView().getParamsPanel();
        for (int column = 0; column < 7; ++column)
        {
            EXPECT_TRUE (boxes.getBox (shown == 1, column)->isVisible()) << "filter box " << column;
            EXPECT_FALSE (boxes.getBox (hidden == 1, column)->isVisible()) << "filter box " << column;
        }

        // The chart paints the shown channel, whose curve, sections and handles listen; the other's are deaf.
        auto* channel = chart().getShownChannel();
        ASSERT_NE (channel, nullptr);
        EXPECT_EQ (channel->getChannel(), shown) << "chart";
        for (auto* node : chart().getRoot().getChannelSwitch()->getChannelNodes())
        {
            const auto on = node->getChannel() == shown;
            EXPECT_EQ (listensToAnything (manager, node), on) << "curve of channel " << node->getChannel();
            for (const auto& [section, sectionNode] : node->getSectionMap())
            {
                auto* listener = dynamic_cast<TdParamsManager::AutomatableParamListener*> (sectionNode);
                ASSERT_NE (listener, nullptr);
                EXPECT_EQ (listensToAnything (manager, listener), on) << "section " << section << " of channel " << node->getChannel();
            }
        }

        // Only the shown channel's audition overlay follows its channel.
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ (manager.getAutomatableParameter (ParamIds::onChannel (ParamIds::hpfSlopeL, c))->listeners.contains (&chart().getOverlay (c)),
                       c == shown)
                << "audition overlay of channel " << c;
    }

    /** The user drags the output knob up and clicks the power button: the shown channel's output level and engage
        change, each in one gesture; outside stereo the other channel's are untouched (in stereo they follow). */
    void checkHeaderEditsTheShownChannel()
    {
        const int shown = mode() == 0 ? 0 : selected();
        const int hidden = 1 - shown;
        const auto otherLevel = manager.getParamValue (outLevel[hidden]);
        const auto otherEngage = manager.getParamValue (engage[hidden]);
        const auto engagedBefore = manager.getParamValue (engage[shown]) > 0.0f;

        recorder.clear();
        auto& knob = header().getOutput().getSlider (0); // both knobs share one box: the window picks the one on show
        const auto p = centreOf (knob);
        const juce::ModifierKeys down (juce::ModifierKeys::leftButtonModifier);
        time += 1000;
        mouse (knob, p);
        mouse (knob, p, down);
        mouse (knob, p.translated (0.0f, -15.0f), down);
        mouse (knob, p.translated (0.0f, -30.0f), down);
        mouse (knob, p.translated (0.0f, -30.0f));
        pumpPending();

        EXPECT_TRUE (recorder.isOneGesture (outLevel[shown])) << ::testing::PrintToString (recorder.lines());
        EXPECT_GT (manager.getParamValue (outLevel[shown]), 0.0f);

        clickAsUser (header().getEngage().getPowerButton (0));
        EXPECT_TRUE (recorder.isOneGesture (engage[shown], { engagedBefore ? 0.0f : 1.0f }))
            << ::testing::PrintToString (recorder.lines());

        if (mode() != 0)
        {
            EXPECT_THAT (recorder.automatable (outLevel[hidden]), ::testing::IsEmpty());
            EXPECT_THAT (recorder.automatable (engage[hidden]), ::testing::IsEmpty());
            EXPECT_EQ (manager.getParamValue (outLevel[hidden]), otherLevel);
            EXPECT_EQ (manager.getParamValue (engage[hidden]), otherEngage);
        }
        else
        {
            EXPECT_EQ (manager.getParamValue (outLevel[hidden]), manager.getParamValue (outLevel[shown]));
            EXPECT_EQ (manager.getParamValue (engage[hidden]), manager.getParamValue (engage[shown]));
        }
    }

    juce::uint32 undoNow = 1000;
};

TEST_P (ShownChannelAfterModeWrite, EveryViewShowsOneChannelAndTheHeaderEditsIt)
{
    const auto [route, m, s] = GetParam();
    // Where the mode comes from: the other side of stereo, so that the channel on show changes when it can.
    const int from = m == 0 ? 2 : 0;

    switch (route)
    {
        case Route::presetFile:
        case Route::hostRestore:
        {
            // Saved there; then back elsewhere with the other channel selected, so the load writes both ids.
            const auto state = savedStateIn (m, s);
            reach (from, m == 0 ? 1 - s : 0);
            load (route, state);
            checkViews ("the load");
            break;
        }

        case Route::undo:
            // Undo takes back a mode button; the channel chosen after it stays.
            reach (m, m == 0 ? 0 : s);
            userMode (m == 0 ? 2 : 3 - m);
            if (selected() != s)
                userSelect (s);
            menuBar (TdMainMenu::undoButtonIndex, "undo");
            break;

        case Route::redo:
            if (m == 0)
            {
                reach (from, s);
                userMode (0);
                menuBar (TdMainMenu::undoButtonIndex, "undo");
                if (selected() != s)
                    userSelect (s);
            }
            else
            {
                reach (from, s);
                userMode (m);
                menuBar (TdMainMenu::undoButtonIndex, "undo");
            }
            menuBar (TdMainMenu::redoButtonIndex, "redo");
            break;

        case Route::paste:
            reach (m, 0);
            menuBar (TdMainMenu::copyButtonIndex, "copy");
            reach (from, s);
            menuBar (TdMainMenu::pasteButtonIndex, "paste");
            break;

        case Route::hostAutomation:
            reach (from, s);
            hostMode (m);
            break;
    }

    ASSERT_EQ (mode(), m);
    ASSERT_EQ (selected(), s);
    checkHeaderEditsTheShownChannel();
}

INSTANTIATE_TEST_SUITE_P (EveryRoute, ShownChannelAfterModeWrite, ::testing::ValuesIn (everyCase()),
                          [] (const ::testing::TestParamInfo<Case>& info) { return describe (info.param); });
} // namespace
