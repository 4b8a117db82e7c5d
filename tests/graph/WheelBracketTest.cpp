#include <graph/TdMouseWheelWaitableEvent.h>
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
