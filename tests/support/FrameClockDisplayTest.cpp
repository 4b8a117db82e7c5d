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
