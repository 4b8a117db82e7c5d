/*
 * Checks DisplayFrameAttachment against ManualFrameClock, whose time the test moves by hand, and
 * against FrameClock::getDefault(), which follows the display. An attachment registers with its
 * clock when made and leaves it when destroyed, as getNumAttachments shows, and each tick hands
 * the callback a time in milliseconds.
 */
#include "ManualFrameClock.h"

#include "MessageFixture.h"

using namespace solvanor::test;

namespace
{
using FrameClockTest = MessageFixture;
} // namespace

TEST_F (FrameClockTest, AHandMovedClockTicksItsAttachmentsInOrderWithItsTime)
{
    ManualFrameClock clock (500.0);
    juce::Component view;
    std::vector<std::pair<int, double>> ticks;

    {
        DisplayFrameAttachment first (view, [&] (double t) { ticks.push_back ({ 1, t }); }, clock);
        DisplayFrameAttachment second (view, [&] (double t) { ticks.push_back ({ 2, t }); }, clock);

        EXPECT_FALSE (first.isOnDisplayFrames());
        EXPECT_EQ (clock.getNumAttachments(), 2);

        clock.advance (16.0);
        clock.setNowMs (600.0);
        second.tick();
        first.tick (700.0);
    }

    EXPECT_EQ (clock.getNumAttachments(), 0);
    clock.advance (1.0);
    // The clock starts at 500. advance(16) ticks both attachments in the order they were attached,
    // at 516; setNowMs(600) moves time without ticking; second.tick() then reports 600, and
    // first.tick(700) passes its own time. Once the scope ends no attachment remains, so
    // advance(1) adds nothing.
    EXPECT_EQ (ticks, (std::vector<std::pair<int, double>> { { 1, 516.0 }, { 2, 516.0 }, { 2, 600.0 }, { 1, 700.0 } }));
}

TEST_F (FrameClockTest, AnAttachmentRemovedDuringAFrameIsNotTicked)
{
    ManualFrameClock clock;
    juce::Component view;
    std::unique_ptr<DisplayFrameAttachment> second;
    int secondTicks = 0;

    // first's callback destroys second in the middle of a frame; the clock must skip it instead of
    // calling a destroyed attachment, across all three frames.
    DisplayFrameAttachment first (view, [&] (double) { second.reset(); }, clock);
    second = std::make_unique<DisplayFrameAttachment> (view, [&] (double) { ++secondTicks; }, clock);

    clock.advanceFrames (3);
    EXPECT_EQ (secondTicks, 0);
}

TEST_F (FrameClockTest, TheDefaultClockFollowsTheDisplay)
{
    juce::Component view;
    DisplayFrameAttachment attachment (view, [] (double) {});

    EXPECT_TRUE (attachment.isOnDisplayFrames());
    EXPECT_EQ (&attachment.getClock(), &FrameClock::getDefault());
    const auto a = FrameClock::getDefault().nowMs();
    // Time from the default clock must never go backwards between reads.
    EXPECT_GE (FrameClock::getDefault().nowMs(), a);
}

TEST_F (FrameClockTest, AnAttachmentWithoutAComponentTicksFromItsHandMovedClock)
{
    ManualFrameClock clock (100.0);
    std::vector<double> ticks;

    {
        DisplayFrameAttachment timer ([&] (double t) { ticks.push_back (t); }, clock);
        EXPECT_FALSE (timer.isOnDisplayFrames());
        EXPECT_EQ (clock.getNumAttachments(), 1);
        clock.advance (50.0);
    }

    EXPECT_EQ (clock.getNumAttachments(), 0);
    clock.advance (50.0);
    // 100 + 50 gives the single tick; the second advance comes after the attachment has been
    // destroyed.
    EXPECT_EQ (ticks, std::vector<double> { 150.0 });
}
