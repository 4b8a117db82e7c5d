#include <graph/TdMouseWheelWaitableEvent.h>
#include <support/ManualFrameClock.h>
#include <support/MessageFixture.h>

#include <gtest/gtest.h>

using namespace solvanor::test;

namespace
{
class WheelBracket : public MessageFixture
{
protected:
    WheelBracket()
    {
        bracket.onWheelStart = [this] { ++starts; };
        bracket.onWheelEnd = [this] { ++ends; };
    }

    // outlives the brackets below, which stay attached to the clock they are handed
    ManualFrameClock manualClock;
    TdMouseWheelWaitableEvent bracket { 60 };
    int starts = 0, ends = 0;
};

/** Calls a function every periodMs, count times. */
class Repeater : private juce::Timer
{
public:
    Repeater (std::function<void()> f, int periodMs, int count) : fn (std::move (f)), left (count)
    {
        startTimer (periodMs);
    }

    bool done() const { return left == 0; }

private:
    void timerCallback() override
    {
        fn();
        if (--left == 0)
            stopTimer();
    }

    std::function<void()> fn;
    int left;
};
} // namespace

TEST_F (WheelBracket, OneEventIsOneBurstThatEndsAfterTheTimeout)
{
    bracket.registerWheelEvent();
    EXPECT_EQ (starts, 1);
    EXPECT_TRUE (bracket.isActive());

    const auto t0 = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (pumpUntil ([this] { return ends == 1; }));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - t0, 55.0); // two ticks of 30 ms
    EXPECT_FALSE (bracket.isActive());
}

TEST_F (WheelBracket, EventsCloserThanHalfTheTimeoutKeepOneBurstAlive)
{
    TdMouseWheelWaitableEvent slow (1000);
    int slowStarts = 0, slowEnds = 0;
    slow.onWheelStart = [&] { ++slowStarts; };
    slow.onWheelEnd = [&] { ++slowEnds; };

    Repeater wheel ([&] { slow.registerWheelEvent(); }, 100, 12);
    ASSERT_TRUE (pumpUntil ([&] { return wheel.done(); }));
    EXPECT_EQ (slowEnds, 0);
    ASSERT_TRUE (pumpUntil ([&] { return slowEnds > 0; }));
    EXPECT_EQ (slowStarts, 1);
    EXPECT_EQ (slowEnds, 1);
}

TEST_F (WheelBracket, DefaultCallbacksDoNothingButDoNotSwitchTheBracketOff)
{
    // An empty default start would make every owner's burst vanish without its closing snap.
    TdMouseWheelWaitableEvent fresh (60);
    fresh.registerWheelEvent();
    EXPECT_TRUE (fresh.isActive());
    ASSERT_TRUE (pumpUntil ([&] { return ! fresh.isActive(); }));
}

TEST_F (WheelBracket, AnEmptyStartCallbackIgnoresEveryEvent)
{
    bracket.onWheelStart = nullptr;
    bracket.registerWheelEvent();
    bracket.registerWheelEvent();
    EXPECT_FALSE (bracket.isActive());
    EXPECT_EQ (ends, 0);
}

TEST_F (WheelBracket, AnEarlyEndEndsOnceAndStopsTheTicks)
{
    bracket.registerWheelEvent();
    bracket.endWheelGesture();
    EXPECT_EQ (ends, 1);
    EXPECT_FALSE (bracket.isActive()); // no tick can call the end again

    bracket.registerWheelEvent(); // a new burst starts afresh
    EXPECT_EQ (starts, 2);
    ASSERT_TRUE (pumpUntil ([this] { return ends == 2; }));
}

TEST_F (WheelBracket, AnEndCallbackMayStartTheNextBurst)
{
    bracket.onWheelEnd = [this]
    {
        if (++ends == 1)
            bracket.registerWheelEvent();
    };

    bracket.registerWheelEvent();
    ASSERT_TRUE (pumpUntil ([this] { return ends == 2; }));
    EXPECT_EQ (starts, 2);
}

TEST_F (WheelBracket, OnAHandMovedClockABurstEndsOnItsFramesAndNeverOnWallTime)
{
    auto& clock = manualClock;
    bracket.setClock (clock);

    bracket.registerWheelEvent();
    ASSERT_TRUE (bracket.isActive());
    pumpUntil ([] { return false; }, 150); // wall time well past the time-out of 60 ms
    EXPECT_TRUE (bracket.isActive());

    clock.advance (20.0); // before the first tick: nothing
    bracket.registerWheelEvent(); // re-arms two ticks
    clock.advance (20.0); // the first tick
    EXPECT_TRUE (bracket.isActive());
    clock.advance (30.0); // the second
    EXPECT_FALSE (bracket.isActive());
    EXPECT_EQ (starts, 1);
    EXPECT_EQ (ends, 1);

    // a burst already running when the clock is handed in ends at once, so none is left on the wall clock
    TdMouseWheelWaitableEvent other (60);
    int otherEnds = 0;
    other.onWheelEnd = [&] { ++otherEnds; };
    other.registerWheelEvent();
    other.setClock (clock);
    EXPECT_EQ (otherEnds, 1);
    EXPECT_FALSE (other.isActive());
}
