#include "editor/ChannelMode.h"
#include "support/SyntheticMouse.h"
#include "support/WindowFixture.h"

#include <params/ParamData.h>
#include <params/ParamsTestSupport.h>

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

} // namespace
