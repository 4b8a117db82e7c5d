#include "ManualFrameClock.h"

#include "WindowFixture.h"

using namespace solvanor::test;

namespace
{
using FrameClockDisplayTest = WindowFixture;
} // namespace

// The production path: on a window, the default clock's attachment ticks on display frames, and one on a hand-moved
// clock stays silent.
TEST_F (FrameClockDisplayTest, OnAWindowOnlyTheDefaultClockTicksFromTheDisplay)
{
    ManualFrameClock manual;
    juce::Component view;
    view.setSize (50, 50);
    int displayTicks = 0;
    int manualTicks = 0;
    DisplayFrameAttachment fromDisplay (view, [&] (double) { ++displayTicks; });
    DisplayFrameAttachment fromManual (view, [&] (double) { ++manualTicks; }, manual);

    view.addToDesktop (0);
    view.setVisible (true);

    EXPECT_TRUE (pumpUntil ([&] { return displayTicks >= 3; }));
    EXPECT_EQ (manualTicks, 0);
    view.removeFromDesktop();
}

namespace
{
using WindowFixtureTest = WindowFixture;
} // namespace

// The fixture's purpose: on a bare Xvfb a document window and a popup menu open without an X error.
TEST_F (WindowFixtureTest, ADocumentWindowAndAPopupMenuOpen)
{
    juce::DocumentWindow window ("probe", juce::Colours::black, juce::DocumentWindow::closeButton);
    window.setSize (200, 100);
    window.setVisible (true);
    EXPECT_NE (window.getPeer(), nullptr);

    juce::PopupMenu menu;
    menu.addItem (1, "one");
    int result = -1;
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&window), [&] (int r) { result = r; });

    EXPECT_TRUE (pumpUntil ([] { return juce::PopupMenu::dismissAllActiveMenus(); }));
    EXPECT_TRUE (pumpUntil ([&] { return result == 0; }));
}
