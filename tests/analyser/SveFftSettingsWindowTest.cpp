#include <analyser/SveFftSettingsWindow.h>
#include <params/ParamData.h>

#include <params/ParamsTestSupport.h>
#include <support/ParamRecorder.h>
#include <support/SyntheticMouse.h>
#include <support/WindowFixture.h>

namespace solvanor::test
{
namespace
{
using namespace ParamData;

class SettingsWindowFixture : public WindowFixture
{
protected:
    ~SettingsWindowFixture() override { delete window.getComponent(); }

    SveFftSettingsWindow& open (double scale)
    {
        manager.setNonAutomatableParamValue (nullptr, scaleFactor, scale);
        auto* w = new SveFftSettingsWindow (manager);
        window = w;
        w->onCloseButtonClick = [this] { ++closes; };
        w->showCentredOn (nullptr);
        return *w;
    }

    ParamsTestProcessor processor;
    SolvaneParamsManager& manager { processor.getManager() };
    juce::Component::SafePointer<SveFftSettingsWindow> window;
    int closes = 0;
};

TEST_F (SettingsWindowFixture, IsAFixedAlwaysOnTopWindowWithOnlyACloseButton)
{
    auto& w = open (1.25);

    EXPECT_EQ (w.getName(), "TD vKRT Analyser Settings");
    EXPECT_TRUE (w.isAlwaysOnTop());
    EXPECT_TRUE (w.isUsingNativeTitleBar());
    EXPECT_FALSE (w.isResizable());
    EXPECT_EQ (w.getDesktopWindowStyleFlags() & (juce::ComponentPeer::windowHasCloseButton
                                                 | juce::ComponentPeer::windowHasMinimiseButton
                                                 | juce::ComponentPeer::windowHasMaximiseButton),
               juce::ComponentPeer::windowHasCloseButton);
    EXPECT_TRUE (w.isOnDesktop());
    EXPECT_TRUE (w.isVisible());
    EXPECT_EQ (w.getContentComponent(), &w.getSettingsComponent());
}

TEST_F (SettingsWindowFixture, TakesItsSizeAndLayoutFromTheScaleWhenOpened)
{
    struct Case { double scale; int width, height; juce::Rectangle<int> power; };
    const Case cases[] = {
        { 1.0, 720, 200, { 44, 54, 70, 70 } },
        { 1.25, 900, 250, { 55, 67, 87, 87 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        auto& w = open (c.scale);
        auto& content = w.getSettingsComponent();

        EXPECT_EQ (w.getWidth(), c.width);
        EXPECT_EQ (w.getHeight(), c.height);
        EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, c.width, c.height));
        EXPECT_EQ (content.getPowerButton().getBounds(), c.power);

        delete window.getComponent();
    }
}

TEST_F (SettingsWindowFixture, AScaleChangeWhileOpenLeavesTheWindowAsItIs)
{
    auto& w = open (1.0);
    manager.setNonAutomatableParamValue (nullptr, scaleFactor, 1.5);
    pumpPending();

    EXPECT_EQ (w.getWidth(), 720);
    EXPECT_EQ (w.getSettingsComponent().getPowerButton().getBounds(), juce::Rectangle<int> (44, 54, 70, 70));
}

TEST_F (SettingsWindowFixture, EscapeWithAModifierDoesNotClose)
{
    auto& w = open (1.25);

    for (int mod : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                     juce::ModifierKeys::altModifier, juce::ModifierKeys::commandModifier })
    {
        SCOPED_TRACE (mod);
        EXPECT_FALSE (pressKey (w.getSettingsComponent(), juce::KeyPress (juce::KeyPress::escapeKey, mod, 0)));
        EXPECT_NE (window.getComponent(), nullptr);
    }

    EXPECT_FALSE (pressKey (w.getSettingsComponent(), juce::KeyPress ('a', {}, 'a')));
    EXPECT_EQ (closes, 0);
}

TEST_F (SettingsWindowFixture, EscapeAloneClosesThroughTheCloseCallback)
{
    auto& w = open (1.25);

    EXPECT_TRUE (pressKey (w.getSettingsComponent().getSpeedSlider(), juce::KeyPress (juce::KeyPress::escapeKey)));

    EXPECT_EQ (closes, 1);
    EXPECT_EQ (window.getComponent(), nullptr);
}

TEST_F (SettingsWindowFixture, TheCloseButtonClosesThroughTheCloseCallback)
{
    open (1.25).closeButtonPressed();

    EXPECT_EQ (closes, 1);
    EXPECT_EQ (window.getComponent(), nullptr);
}

TEST_F (SettingsWindowFixture, WhileOpenTheControlsFollowTheAnalyserSwitchAndRoute)
{
    auto& content = open (1.25).getSettingsComponent();

    manager.setNonAutomatableParamValue (nullptr, analyserOnOff, false);
    manager.setNonAutomatableParamValue (nullptr, analyserIoRouteId, 1);

    EXPECT_FALSE (content.getPowerButton().getToggleState());
    EXPECT_FALSE (content.getInputButton().getToggleState());
    EXPECT_TRUE (content.getOutputButton().getToggleState());
}
} // namespace
} // namespace solvanor::test
