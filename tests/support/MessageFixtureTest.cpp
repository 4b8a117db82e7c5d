/*
 * Checks the loop helpers of MessageFixture: pumpUntil runs async calls and timers until its
 * predicate holds and gives false once its timeout passes, and pumpPending also runs a message
 * posted from inside another message.
 */
#include "support/MessageFixture.h"

#include <juce_events/juce_events.h>

namespace solvanor::test
{
namespace
{
using PumpUntil = MessageFixture;

TEST_F (PumpUntil, RunsAsyncCallsAndTimers)
{
    bool asyncRan = false;
    juce::MessageManager::callAsync ([&] { asyncRan = true; });

    int ticks = 0;
    struct Ticker final : juce::Timer
    {
        explicit Ticker (int& t) : count (t) {}
        void timerCallback() override { ++count; }
        int& count;
    } ticker (ticks);
    ticker.startTimer (5);

    // The 5 ms timer must tick three times, so this only holds after the loop has been pumped for
    // roughly 15 ms or more.
    EXPECT_TRUE (pumpUntil ([&] { return asyncRan && ticks >= 3; }));
}

TEST_F (PumpUntil, ReturnsFalseWhenThePredicateNeverHolds)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    EXPECT_FALSE (pumpUntil ([] { return false; }, 50));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, 50.0);
}

TEST_F (PumpUntil, PumpPendingRunsWhatIsQueued)
{
    int calls = 0;
    juce::MessageManager::callAsync ([&] {
        ++calls;
        // This call is posted while pumpPending runs, so calls reaches 2 only because pumpPending
        // keeps dispatching until nothing is left queued.
        juce::MessageManager::callAsync ([&] { ++calls; });
    });
    pumpPending();
    EXPECT_EQ (calls, 2);
}
} // namespace
} // namespace solvanor::test
