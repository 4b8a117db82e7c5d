/*
 * Mouse tests for one filter's parameter box, built on the panel fixture's manager and recorder.
 * Each box is made 138 x 163 for one section. The tests check the section the box writes on hover
 * and on press, how an open zoom menu and the settings panel change what a pointer leaving the box
 * does, and the single gesture each click on the auto-Q and on/off toggles sends.
 */
#include "PanelFixture.h"

#include "editor/AutoQToggle.h"
#include "editor/FilterOnOffButton.h"
#include "editor/FilterParamsBox.h"
#include "editor/FilterSettingsPanel.h"
#include "editor/ParamSlider.h"
#include "editor/PopUpFilterSettingsButton.h"

#include <support/ParamRecorder.h>
#include <support/SyntheticMouse.h>

#include <gmock/gmock.h>

namespace
{
using solvanor::test::PanelFixture;
using solvanor::test::ParamRecorder;
using solvanor::test::SyntheticMouse;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FilterBoxMouseTest : public PanelFixture
{
protected:
    std::unique_ptr<FilterParamsBox> makeBox (int section)
    {
        auto box = std::make_unique<FilterParamsBox> (manager, section);
        box->setBounds (0, 0, 138, 163);
        // Made visible so the synthetic mouse can enter it and the settings panel can report
        // whether it is shown.
        box->setVisible (true);
        return box;
    }

    /** A mouse on a child of the box that reaches the box as its registered listener. */
    static std::unique_ptr<SyntheticMouse> mouseOn (juce::Component& child, FilterParamsBox& box)
    {
        auto mouse = std::make_unique<SyntheticMouse> (child);
        mouse->alsoDeliverTo (box);
        return mouse;
    }

    // Only the values written to mouseOverFilter, in order, as ints.
    std::vector<int> hoverWrites() const
    {
        std::vector<int> ids;
        for (const auto& v : recorder.nonAutomatableValuesWritten (ParamData::mouseOverFilter))
            ids.push_back ((int) v);
        return ids;
    }

};

TEST_F (FilterBoxMouseTest, EnteringAnyChildWritesTheSectionAndLeavingWritesNoSection)
{
    auto box = makeBox (ParamData::eq2R);

    // One child of each kind: the on/off button, a slider, a slider's label and the auto-Q toggle.
    // Entering any of them must reach the box.
    std::vector<juce::Component*> children { &box->getOnOffButton(), box->getSlider (0),
                                             &box->getSlider (1)->getLabel(), box->getAutoQToggle() };

    for (auto* child : children)
    {
        SCOPED_TRACE (child->getName());
        recorder.clear();
        auto mouse = mouseOn (*child, *box);
        mouse->enter ({ 5.0f, 5.0f });
        mouse->exit ({ -200.0f, -200.0f });

        // Never -1: the chart reads that as every section.
        EXPECT_THAT (hoverWrites(), ElementsAre ((int) ParamData::eq2R, (int) ParamData::noFilter));
    }
}

TEST_F (FilterBoxMouseTest, LeavingWhileTheZoomMenuIsOpenLeavesTheHoverAlone)
{
    auto box = makeBox (ParamData::hpfL);
    setNa (ParamData::popupMenuOpened, true);
    recorder.clear();

    SyntheticMouse mouse (*box);
    mouse.enter ({ 5.0f, 60.0f });
    mouse.exit ({ 300.0f, 60.0f });
    // With the menu open, leaving the box writes nothing after the section.
    EXPECT_THAT (hoverWrites(), ElementsAre ((int) ParamData::hpfL));

    setNa (ParamData::popupMenuOpened, false);
    recorder.clear();
    // The same exit once the menu has closed writes noFilter.
    mouse.exit ({ 300.0f, 60.0f });
    EXPECT_THAT (hoverWrites(), ElementsAre ((int) ParamData::noFilter));
}

TEST_F (FilterBoxMouseTest, PressingOutsideTheOpenPanelClosesItAndWritesThePressedSection)
{
    auto box = makeBox (ParamData::eq1L);
    auto* panel = box->getSettingsPanel();
    SyntheticMouse buttonMouse (*box->getSettingsButton());
    buttonMouse.alsoDeliverTo (*box);
    // The click on the settings button opens the panel. The recorder is cleared afterwards, so
    // only the presses below are counted.
    buttonMouse.click ({ 10.0f, 10.0f });
    ASSERT_TRUE (panel->isVisible());
    recorder.clear();

    // Inside the panel it stays open.
    SyntheticMouse mouse (*box);
    mouse.down ({ 60.0f, 50.0f });
    mouse.up ({ 60.0f, 50.0f });
    EXPECT_TRUE (panel->isVisible());

    mouse.down ({ 3.0f, 150.0f });
    mouse.up ({ 3.0f, 150.0f });
    EXPECT_FALSE (panel->isVisible());

    const auto pressed = recorder.nonAutomatableValuesWritten (ParamData::mouseDragFilter);
    // Two presses write the pressed section twice. The second, at (3, 150), lies outside the panel
    // and closes it.
    ASSERT_EQ (pressed.size(), 2u);
    EXPECT_EQ ((int) pressed[1], (int) ParamData::eq1L);
}

TEST_F (FilterBoxMouseTest, LeavingTheBoxClosesThePanelButMovingOntoItDoesNot)
{
    auto box = makeBox (ParamData::hpfR);
    auto* panel = box->getSettingsPanel();
    panel->setVisible (true);
    recorder.clear();

    SyntheticMouse mouse (*box);
    // (60, 60) still lies inside the box, so no hover write is made.
    mouse.exit ({ 60.0f, 60.0f });   // onto the panel, still inside the box
    EXPECT_TRUE (panel->isVisible());
    EXPECT_THAT (hoverWrites(), IsEmpty());

    // y 200 lies below the 163-pixel box. The panel closes and hover becomes noFilter.
    mouse.exit ({ 60.0f, 200.0f });
    EXPECT_FALSE (panel->isVisible());
    EXPECT_THAT (hoverWrites(), ElementsAre ((int) ParamData::noFilter));
}

TEST_F (FilterBoxMouseTest, AutoQClickIsOneGestureWhenTheParameterDisagrees)
{
    auto box = makeBox (ParamData::eq2L);
    // Id 75 is the one the eq2L box's auto-Q toggle writes. Starting it at 0 makes the first click
    // turn it on.
    set (75, 0.0f);
    recorder.clear();

    auto mouse = mouseOn (*box->getAutoQToggle(), *box);
    mouse->click ({ 16.0f, 16.0f });
    EXPECT_TRUE (recorder.isOneGesture (75, { 1.0f }));
    EXPECT_TRUE (box->getAutoQToggle()->getToggleState());

    recorder.clear();
    mouse->click ({ 16.0f, 16.0f });
    EXPECT_TRUE (recorder.isOneGesture (75, { 0.0f }));

    // The toggle out of step with a parameter that already holds its new state: nothing is sent.
    set (75, 1.0f);
    box->getAutoQToggle()->setToggleState (false, juce::dontSendNotification);
    recorder.clear();
    // The toggle would turn on, but the parameter already reads 1, so no begin, set or end is
    // sent.
    mouse->click ({ 16.0f, 16.0f });
    EXPECT_THAT (recorder.automatable (75), IsEmpty());
}

TEST_F (FilterBoxMouseTest, OnOffClickSwitchesTheBypassInOneGestureEach)
{
    auto box = makeBox (ParamData::eq3L);
    // Id 31 is the one this box's on/off button writes, and isBypassed reads back its value.
    set (31, 0.0f);
    recorder.clear();

    auto mouse = mouseOn (box->getOnOffButton(), *box);
    mouse->click ({ 30.0f, 20.0f });
    EXPECT_TRUE (recorder.isOneGesture (31, { 1.0f }));
    EXPECT_TRUE (box->isBypassed());

    recorder.clear();
    mouse->click ({ 30.0f, 20.0f });
    EXPECT_TRUE (recorder.isOneGesture (31, { 0.0f }));
    EXPECT_FALSE (box->isBypassed());
}
} // namespace
