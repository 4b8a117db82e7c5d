#include "editor/ChannelMode.h"
#include "editor/HeaderPanelView.h"
#include "editor/MainMenu.h"
#include "editor/SolvaneAudioProcessorEditor.h"
#include "editor/SolvaneView.h"
#include "support/ManualFrameClock.h"
#include "support/SyntheticMouse.h"
#include "support/WindowFixture.h"

#include <params/ParamData.h>
#include <params/ParamsTestSupport.h>
#include <processor/SolvanePluginInstance.h>

namespace
{
using namespace solvanor::test;

class ChannelModeQuestion : public WindowFixture
{
protected:
    ChannelModeQuestion() { mode.setBounds (109, 10, 150, 56); }

    void setMode (float value) { manager.setParamValue (nullptr, ParamData::eqModeParamId, value); }
    bool shows (int i) { return mode.getButton (i).getToggleState(); }

    ParamsTestProcessor processor;
    SolvaneParamsManager& manager { processor.getManager() };
    ChannelMode mode { manager };
};

TEST_F (ChannelModeQuestion, RealQuestionBoxAsksWithTheProductsWordsAndTakesReturnAndEscape)
{
    // Return answers the first button (YES), Escape the last (NO).
    const std::pair<int, float> cases[] = { { juce::KeyPress::escapeKey, 0.0f }, { juce::KeyPress::returnKey, 2.0f } };

    for (auto [key, expectedMode] : cases)
    {
        SCOPED_TRACE (key);
        setMode (0.0f);
        SyntheticMouse (mode.getButton (2)).click ({ 25.0f, 14.0f });

        juce::AlertWindow* box = nullptr;
        ASSERT_TRUE (pumpUntil ([&box]
        {
            for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
                if (auto* w = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                    box = w;
            return box != nullptr;
        }));
        EXPECT_EQ (box->getName(), "You are about to change channel mode.");
        EXPECT_EQ (box->getDescription(), "You are about to change channel mode.. Do you wanto to proceed?");
        EXPECT_EQ (box->getNumButtons(), 2);

        static_cast<juce::Component*> (box)->keyPressed (juce::KeyPress (key)); // as the focused box gets it
        ASSERT_TRUE (pumpUntil ([this, expectedMode = expectedMode]
        {
            return manager.getParamValue (ParamData::eqModeParamId) == expectedMode && shows ((int) expectedMode)
                   && juce::TopLevelWindow::getNumTopLevelWindows() == 0;
        }));
    }
}

/** Two plug-in instances in one process, each with its whole editor in a window of its own, clicked through the
    windows as the system delivers clicks: a modal window in front blocks them as it blocks a user's. */
class ChannelModeQuestionInEditors : public WindowFixture
{
protected:
    struct Instance
    {
        SolvanePluginInstance processor;
        SolvaneParamsManager& manager { *processor.solvaneParamsManager };
        std::unique_ptr<SolvaneAudioProcessorEditor> editor;
    };

    void TearDown() override
    {
        for (auto* i : { &first, &second })
            i->editor.reset();

        // A question left open goes before the instances do.
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        pumpUntil ([] { return juce::TopLevelWindow::getNumTopLevelWindows() == 0; });
        pumpUntil ([] { return juce::ComponentPeer::getNumPeers() == 0; });
        pumpPending();
    }

    SolvaneAudioProcessorEditor& open (Instance& i, int x)
    {
        i.editor = std::make_unique<SolvaneAudioProcessorEditor> (i.processor, i.manager, clock);
        i.editor->setTopLeftPosition (x, 0);
        i.editor->addToDesktop (0);
        i.editor->setVisible (true);
        EXPECT_NE (i.editor->getPeer(), nullptr);
        pumpPending();
        return *i.editor;
    }

    /** The pointer comes to c's centre and clicks there, through c's window. */
    void click (juce::Component& c)
    {
        auto& top = *c.getTopLevelComponent();
        const auto p = top.getLocalPoint (&c, c.getLocalBounds().toFloat().getCentre());
        const juce::ModifierKeys down (juce::ModifierKeys::leftButtonModifier);

        for (auto mods : { juce::ModifierKeys(), down, juce::ModifierKeys() })
        {
            time += 100;
            juce::ModifierKeys::currentModifiers = mods;
            top.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods, 0.0f, 0.0f, time);
        }

        pumpPending();
    }

    static bool questionIsOpen()
    {
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)) != nullptr)
                return true;

        return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
    }

    static float snapshotOf (Instance& i) { return i.manager.getParamValue (ParamData::snapshotParamId); }

    ManualFrameClock clock;
    Instance first, second;
    juce::int64 time = 1000000;
};

// The host closes the editor while its channel-mode question is open and opens it again: the question went with the
// editor that asked it, and the reopened editor and another instance's editor take their clicks at once.
TEST_F (ChannelModeQuestionInEditors, ClosingTheEditorClosesItsQuestionAndEveryEditorTakesClicks)
{
    auto& other = open (second, 1260);
    click (open (first, 0).getMainView().getHeaderPanel().getChannelMode().getButton (2));
    ASSERT_TRUE (pumpUntil (questionIsOpen)) << "DUAL asks first";

    first.editor.reset();
    pumpPending();
    EXPECT_FALSE (questionIsOpen()) << "the question outlived its editor";

    auto& reopened = open (first, 0);
    click (reopened.getMainMenu().getNextButton());
    EXPECT_EQ (snapshotOf (first), 1.0f) << "the reopened editor's click was swallowed";

    click (other.getMainMenu().getNextButton());
    EXPECT_EQ (snapshotOf (second), 1.0f) << "the other instance's click was swallowed";

    EXPECT_EQ (first.manager.getParamValue (ParamData::eqModeParamId), 0.0f) << "the unanswered question changed the mode";
    EXPECT_TRUE (reopened.getMainView().getHeaderPanel().getChannelMode().getButton (0).getToggleState());
}
} // namespace
