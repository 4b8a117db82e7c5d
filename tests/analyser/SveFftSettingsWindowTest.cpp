/*
 * Tests the analyser settings window on a real desktop. Each test opens it through the fixture at
 * a chosen scale factor, then checks its window style, its size and control layout, how Escape and
 * the close button reach the close callback, how its buttons follow parameter changes, and that
 * hovering each control brings up its tooltip. The fixture keeps the window in a safe pointer, so
 * a test can check that a close left no window behind, and the destructor deletes whatever is
 * left. The tooltip helpers compare what the display shows with what the look and feel draws for
 * the same text.
 */
#include <analyser/SveFftSettingsWindow.h>
#include <params/ParamData.h>

#include <params/ParamsTestSupport.h>
#include <support/ParamRecorder.h>
#include <support/Pixels.h>
#include <support/SyntheticMouse.h>
#include <support/WindowFixture.h>
#include <support/WindowPixels.h>

namespace solvanor::test
{
namespace
{
using namespace ParamData;

class SettingsWindowFixture : public WindowFixture
{
protected:
    // Deleting through the safe pointer does nothing once a test has already closed or deleted the
    // window, because the pointer is then null.
    ~SettingsWindowFixture() override { delete window.getComponent(); }

    SveFftSettingsWindow& open (double scale)
    {
        // The scale is set before the window is built: the window takes its size and layout from
        // it when opened, and a later change while open leaves them as they are.
        manager.setNonAutomatableParamValue (nullptr, scaleFactor, scale);
        auto* w = new SveFftSettingsWindow (manager);
        window = w;
        // The callback only counts. The window still goes away on Escape and on the close button,
        // as the tests check through the safe pointer turning null.
        w->onCloseButtonClick = [this] { ++closes; };
        w->showCentredOn (nullptr);
        return *w;
    }

    ParamsTestProcessor processor;
    SolvaneParamsManager& manager { processor.getManager() };
    // Turns null once the window is deleted, which is how tests see a close and why the
    // destructor's delete is harmless afterwards.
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
    // Masking with all three title-bar button flags and expecting only the close flag proves that
    // minimise and maximise are both absent.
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
    // The 1.25 row is the 1.0 row times 1.25 with fractions dropped: 720 → 900, 200 → 250, 44 →
    // 55, 54 → 67.5 → 67, 70 → 87.5 → 87.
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

        // Each case deletes its window before the next open, so only one window exists at a time
        // and the destructor has nothing left to delete.
        delete window.getComponent();
    }
}

TEST_F (SettingsWindowFixture, AScaleChangeWhileOpenLeavesTheWindowAsItIs)
{
    auto& w = open (1.0);
    manager.setNonAutomatableParamValue (nullptr, scaleFactor, 1.5);
    // Pumping lets any asynchronous reaction to the change run first, so an unchanged size means
    // the window kept its layout, not that it had not yet reacted.
    pumpPending();

    EXPECT_EQ (w.getWidth(), 720);
    EXPECT_EQ (w.getSettingsComponent().getPowerButton().getBounds(), juce::Rectangle<int> (44, 54, 70, 70));
}

TEST_F (SettingsWindowFixture, EscapeWithAModifierDoesNotClose)
{
    auto& w = open (1.25);

    // Escape combined with any single modifier must go unhandled (pressKey returns false) and
    // leave the window open. A plain letter must go unhandled too.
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

    // The key is pressed on the speed slider rather than the settings component, so Escape must
    // close the window from a child control as well.
    EXPECT_TRUE (pressKey (w.getSettingsComponent().getSpeedSlider(), juce::KeyPress (juce::KeyPress::escapeKey)));

    EXPECT_EQ (closes, 1);
    EXPECT_EQ (window.getComponent(), nullptr);
}

TEST_F (SettingsWindowFixture, TheCloseButtonClosesThroughTheCloseCallback)
{
    // Calling closeButtonPressed directly stands in for a click on the title-bar close button.
    open (1.25).closeButtonPressed();

    EXPECT_EQ (closes, 1);
    EXPECT_EQ (window.getComponent(), nullptr);
}

TEST_F (SettingsWindowFixture, WhileOpenTheControlsFollowTheAnalyserSwitchAndRoute)
{
    auto& content = open (1.25).getSettingsComponent();

    // No pumping follows these setters, so the buttons must update synchronously. Route id 1 turns
    // the input button off and the output button on.
    manager.setNonAutomatableParamValue (nullptr, analyserOnOff, false);
    manager.setNonAutomatableParamValue (nullptr, analyserIoRouteId, 1);

    EXPECT_FALSE (content.getPowerButton().getToggleState());
    EXPECT_FALSE (content.getInputButton().getToggleState());
    EXPECT_TRUE (content.getOutputButton().getToggleState());
}
/** The tooltip window on the desktop that shows now, or null. */
juce::TooltipWindow* shownTooltip()
{
    // Scans every top-level desktop component and returns the first visible TooltipWindow. A
    // hidden tooltip window that stays on the desktop counts as none.
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* tip = dynamic_cast<juce::TooltipWindow*> (desktop.getComponent (i)); tip != nullptr && tip->isVisible())
            return tip;
    return nullptr;
}

/** Whether the tooltip window shows text on the display: the pixels its window holds are those its look and feel
    draws for that text at its size (where that drawing covers them: the window fills its rounded corners itself). */
bool showsText (juce::TooltipWindow& tip, const juce::String& text)
{
    // A zero-size window has no pixels, and the loop below would then pass with nothing compared.
    if (tip.getWidth() <= 0 || tip.getHeight() <= 0)
        return false;

    // The reference starts fully transparent, so only pixels the look and feel paints fully opaque
    // (alpha 255) are compared. Blended or untouched corners are skipped.
    juce::Image expected (juce::Image::ARGB, tip.getWidth(), tip.getHeight(), true);
    {
        juce::Graphics g (expected);
        tip.getLookAndFeel().drawTooltip (g, text, tip.getWidth(), tip.getHeight());
    }

    const auto shown = windowPixels (tip);
    for (int y = 0; y < expected.getHeight(); ++y)
        for (int x = 0; x < expected.getWidth(); ++x)
            if (colourAt (expected, x, y).getAlpha() == 255 && ! coloursNear (colourAt (shown, x, y), colourAt (expected, x, y)))
                return false;
    return true;
}

// The display's pointer resting on each of the eight controls, in a window of the process that has the keyboard, brings
// up its tooltip text in a window near the pointer; moving off the controls hides it.
TEST_F (SettingsWindowFixture, HoveringEachControlShowsItsTooltip)
{
    auto& w = open (1.0);
    auto& s = w.getSettingsComponent();
    ASSERT_NE (w.getPeer(), nullptr);
    // Grabbing focus and waiting for the process to be foreground comes first. Otherwise the hover
    // checks would wait for a tooltip that never shows.
    w.getPeer()->grabFocus();
    ASSERT_TRUE (pumpUntil ([] { return juce::Process::isForegroundProcess(); }));

    const std::pair<const char*, juce::Component*> controls[] = {
        { "power", &s.getPowerButton() },   { "resolution", &s.getResolutionSlider() },
        { "speed", &s.getSpeedSlider() },   { "freeze", &s.getFreezeButton() },
        { "tilt", &s.getSlopeSlider() },    { "zoom", &s.getZoomSlider() },
        { "input", &s.getInputButton() },   { "output", &s.getOutputButton() },
    };

    // The display's own pointer moves: X then sends the window the motion, and the tooltip comes where the pointer is.
    const auto moveTo = [&] (juce::Point<float> p)
    {
        movePointerTo (w.localPointToGlobal (p).roundToInt());
    };

    for (const auto& [name, control] : controls)
    {
        SCOPED_TRACE (name);
        // Every listed control must be a tooltip client with non-empty text, since the pixel check
        // needs a text to match.
        auto* client = dynamic_cast<juce::TooltipClient*> (control);
        ASSERT_NE (client, nullptr);
        const auto text = client->getTooltip();
        ASSERT_TRUE (text.isNotEmpty());

        // The pointer goes to the control's centre, converted from the control's coordinates into
        // the window's here and then into screen coordinates in moveTo.
        const auto p = w.getLocalPoint (control, control->getLocalBounds().toFloat().getCentre());
        moveTo (p);
        const auto shown = pumpUntil ([&]
        {
            auto* tip = shownTooltip();
            return tip != nullptr && showsText (*tip, text);
        });
        // The failure message tells apart a tooltip with other text from no tooltip window at all.
        EXPECT_TRUE (shown) << "no tooltip shows \"" << text << "\"" << (shownTooltip() != nullptr ? " (another text shows)" : " (no tooltip window shows)");

        if (auto* tip = shownTooltip(); shown && tip != nullptr)
        {
            const auto pointer = w.localPointToGlobal (p).roundToInt();
            // A tooltip counts as near when its centre lies within 300 pixels of the pointer.
            EXPECT_LT (tip->getScreenBounds().getCentre().getDistanceFrom (pointer), 300) << "far from the pointer: " << tip->getScreenBounds().toString() << " for the pointer at " << pointer.toString();
            EXPECT_TRUE (tip->isAlwaysOnTop());
        }
    }

    // (3, 3) in window coordinates lies off every control, so the tooltip must hide.
    moveTo ({ 3.0f, 3.0f });
    EXPECT_TRUE (pumpUntil ([] { return shownTooltip() == nullptr; })) << "the tooltip stays off the controls";
}
} // namespace
} // namespace solvanor::test

