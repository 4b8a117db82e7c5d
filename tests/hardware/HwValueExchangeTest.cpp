#include "ManualHwClock.h"
#include "hardware/HwValueExchange.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <utility>
#include <vector>

namespace
{
/** One exchange with a clock and a report whose byte 7 is the field. */
class ValueExchange : public ::testing::Test
{
protected:
    /** Builds a reply; returns the value it asks to send (written into the field), or -1 when
        nothing waits and the exchange asks for no reply. */
    int reply()
    {
        return build() ? (unsigned char) report[7] : -1;
    }

    /** Builds a reply from a report without asking for one; returns the value the field carries,
        or -1 when the exchange left the field alone. */
    int carried()
    {
        EXPECT_FALSE (build()) << "asked for a reply";
        return writes > 0 ? (unsigned char) report[7] : -1;
    }

    /** The unit has taken value d and reports it. */
    void unitTakes (int d)
    {
        exchange.offerDeviceValue (d);
    }

    bool build()
    {
        report.fill (0);
        writes = 0;
        return exchange.writeIfPending (report.data(), writer);
    }

    ManualHwClock clock;
    HwValueExchange exchange { clock };
    std::array<char, 64> report {};
    int writes = 0;
    HwFrameWriter writer = [this] (char* r, int d)
    {
        r[7] = (char) d;
        ++writes;
    };
};

TEST_F (ValueExchange, EchoOfTheSentValueConfirmsItWithoutTakingIt)
{
    exchange.markToSend (12);
    EXPECT_EQ (reply(), 12);
    EXPECT_TRUE (exchange.isAwaitingEcho());
    EXPECT_TRUE (exchange.isEchoTimerRunning());

    EXPECT_FALSE (exchange.offerDeviceValue (12)) << "the model holds it already";
    EXPECT_FALSE (exchange.isAwaitingEcho());
    EXPECT_FALSE (exchange.isEchoTimerRunning());
    EXPECT_EQ (exchange.getLastHidValue(), 12);
    EXPECT_EQ (reply(), -1);
}

TEST_F (ValueExchange, UnitIgnoringTheValueGetsItAgainEverySecond)
{
    ASSERT_TRUE (exchange.offerDeviceValue (10));
    exchange.markToSend (12);
    EXPECT_EQ (reply(), 12);

    for (int second = 0; second < 3; ++second)
    {
        SCOPED_TRACE (second);
        EXPECT_FALSE (exchange.offerDeviceValue (11)) << "the unit's old state is not taken";
        clock.advance (999);
        exchange.serviceEchoTimer (clock.nowMs());
        EXPECT_EQ (reply(), -1);
        clock.advance (1);
        exchange.serviceEchoTimer (clock.nowMs());
        EXPECT_EQ (reply(), 12);
    }

    EXPECT_EQ (exchange.getLastHidValue(), 10);
}

/** A value equal to the unit's brings no echo that tells it apart: the echo timer confirms it while
    the unit still reports it. Once the unit has reported another value, it does not hold it: it is
    sent again, and confirmed when the unit reports it. */
TEST_F (ValueExchange, ValueEqualToTheUnitsIsConfirmedByTheEchoTimerWhileTheUnitStillReportsIt)
{
    const struct
    {
        const char* name;
        int value;
        int reported;  // what the unit reports after the value went out
    } cases[] = { { "no report changes", 10, 10 }, { "the unit reports another value", 20, 7 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (exchange.offerDeviceValue (c.value));
        exchange.markToSend (c.value);
        EXPECT_EQ (reply(), c.value);
        EXPECT_FALSE (exchange.offerDeviceValue (c.reported));

        clock.advance (HwValueExchange::echoPeriodMs);
        exchange.serviceEchoTimer (clock.nowMs());

        if (c.reported != c.value)
        {
            EXPECT_TRUE (exchange.isAwaitingEcho()) << "the unit no longer holds it";
            EXPECT_EQ (reply(), c.value);
            EXPECT_FALSE (exchange.offerDeviceValue (c.value));
            clock.advance (HwValueExchange::echoPeriodMs);
            exchange.serviceEchoTimer (clock.nowMs());
        }

        EXPECT_FALSE (exchange.isAwaitingEcho());
        EXPECT_FALSE (exchange.isEchoTimerRunning());
        EXPECT_EQ (reply(), -1);
        EXPECT_EQ (exchange.getLastHidValue(), c.value);
    }
}

TEST_F (ValueExchange, OnlyTheLastOfTwoChangesBetweenRepliesIsWritten)
{
    exchange.markToSend (3);
    exchange.markToSend (4);
    EXPECT_EQ (reply(), 4);
    EXPECT_EQ (writes, 1);
    EXPECT_EQ (reply(), -1);
}

TEST_F (ValueExchange, ConfirmationByTheTimerLeavesANewerValueWaiting)
{
    ASSERT_TRUE (exchange.offerDeviceValue (10));
    exchange.markToSend (10);
    EXPECT_EQ (reply(), 10);
    exchange.markToSend (12);

    clock.advance (HwValueExchange::echoPeriodMs);
    exchange.serviceEchoTimer (clock.nowMs());
    EXPECT_FALSE (exchange.isAwaitingEcho());
    EXPECT_EQ (reply(), 12);
}

TEST_F (ValueExchange, UnitValueArrivingWhileAPluginValueWaitsIsNotTaken)
{
    ASSERT_TRUE (exchange.offerDeviceValue (10));
    exchange.markToSend (12);

    EXPECT_FALSE (exchange.offerDeviceValue (5));
    EXPECT_EQ (exchange.getLastHidValue(), 10);

    EXPECT_EQ (reply(), 12);
    exchange.offerDeviceValue (12);
    EXPECT_EQ (exchange.getLastHidValue(), 12);

    EXPECT_TRUE (exchange.offerDeviceValue (5)) << "taken again once nothing is on its way";
    EXPECT_EQ (exchange.getValueToApply(), 5);
}

TEST_F (ValueExchange, UnitValueTakenBeforeTheNextPluginValueIsNotApplied)
{
    ASSERT_TRUE (exchange.offerDeviceValue (10));
    EXPECT_EQ (exchange.getValueToApplyIfCurrent(), std::optional<int> (10));

    // Taken and posted; the user moves the control before the message thread applies it.
    ASSERT_TRUE (exchange.offerDeviceValue (11));
    exchange.markToSend (12);
    EXPECT_EQ (exchange.getValueToApplyIfCurrent(), std::nullopt) << "stale: the plug-in's value is newer";

    // The plug-in's value goes to the unit, which echoes it: both sides hold 12.
    EXPECT_EQ (reply(), 12);
    exchange.offerDeviceValue (12);
    EXPECT_TRUE (exchange.hasNothingOnItsWay());

    // The unit's next change is taken and applied again.
    ASSERT_TRUE (exchange.offerDeviceValue (13));
    EXPECT_EQ (exchange.getValueToApplyIfCurrent(), std::optional<int> (13));
}

TEST_F (ValueExchange, NewerValueReplacesTheOneAwaitingItsEcho)
{
    exchange.markToSend (12);
    EXPECT_EQ (reply(), 12);
    exchange.markToSend (14);
    EXPECT_EQ (reply(), 14);

    EXPECT_FALSE (exchange.offerDeviceValue (12)) << "the echo of the replaced value";
    EXPECT_TRUE (exchange.isAwaitingEcho());
    exchange.offerDeviceValue (14);
    EXPECT_FALSE (exchange.isAwaitingEcho());
}

TEST_F (ValueExchange, ValueAwaitingItsEchoGoesIntoEveryLaterReplyUntilConfirmed)
{
    ASSERT_TRUE (exchange.offerDeviceValue (10));
    exchange.markToSend (12);
    EXPECT_EQ (reply(), 12);

    // Replies other values ask for start from the unit's reports, which still hold 10.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE (exchange.offerDeviceValue (10));
        EXPECT_EQ (carried(), 12) << "as the plug-in holds it, not as the unit last reported it";
    }

    // Resent by the echo timer, then confirmed: from then on replies keep what the unit reports.
    clock.advance (HwValueExchange::echoPeriodMs);
    exchange.serviceEchoTimer (clock.nowMs());
    EXPECT_EQ (reply(), 12);
    EXPECT_EQ (carried(), 12);
    EXPECT_FALSE (exchange.offerDeviceValue (12));
    EXPECT_EQ (carried(), -1);

    EXPECT_TRUE (exchange.offerDeviceValue (30)) << "the unit's knob is taken again";
    EXPECT_EQ (carried(), -1);

    // A newer value replaces the awaited one in the replies that carry it.
    exchange.markToSend (14);
    EXPECT_EQ (reply(), 14);
    exchange.markToSend (16);
    EXPECT_EQ (reply(), 16);
    EXPECT_EQ (carried(), 16);
}

/** A newer value held back (replies carry only what awaits its echo, as while a memory switch waits) ends the wait
    of the one before it all the same: after the longest wait that one is awaited no longer and no reply carries it,
    and the newer value still goes out, over the unit's. */
TEST_F (ValueExchange, ANewerValueHeldBackDoesNotKeepTheOneBeforeItWaitingForGood)
{
    ASSERT_TRUE (exchange.offerDeviceValue (10));
    exchange.markToSend (12);
    EXPECT_EQ (reply(), 12);
    exchange.markToSend (14);

    const auto carriedWhileHeldBack = [this]
    {
        report.fill (0);
        writes = 0;
        exchange.writeAwaited (report.data(), writer);
        return writes > 0 ? (int) (unsigned char) report[7] : -1;
    };

    EXPECT_EQ (carriedWhileHeldBack(), 12) << "on its way: the unit's report does not hold it yet";

    for (int waited = 0; waited < HwValueExchange::maxEchoWaitMs; waited += HwValueExchange::echoPeriodMs)
    {
        EXPECT_FALSE (exchange.offerDeviceValue (10));
        clock.advance (HwValueExchange::echoPeriodMs);
        EXPECT_FALSE (exchange.serviceEchoTimer (clock.nowMs())) << "the plug-in's newer value wins";
    }

    EXPECT_FALSE (exchange.isAwaitingEcho()) << "every wait has an end";
    EXPECT_FALSE (exchange.isEchoTimerRunning());
    EXPECT_EQ (carriedWhileHeldBack(), -1);
    EXPECT_TRUE (exchange.isWaitingToSend());
    EXPECT_FALSE (exchange.offerDeviceValue (10));
    EXPECT_EQ (reply(), 14);
    EXPECT_TRUE (exchange.isAwaitingEcho());
    EXPECT_FALSE (exchange.offerDeviceValue (14));
    EXPECT_FALSE (exchange.isAwaitingEcho());
}

TEST_F (ValueExchange, DrainedValueAwaitsItsEchoButGoesOutOnlyWithTheResend)
{
    ASSERT_TRUE (exchange.offerDeviceValue (10));
    exchange.markToSend (12);
    EXPECT_TRUE (exchange.drainIfPending());
    EXPECT_FALSE (exchange.drainIfPending()) << "nothing waits any more";
    EXPECT_TRUE (exchange.isAwaitingEcho());
    EXPECT_FALSE (exchange.offerDeviceValue (11)) << "the unit's values wait for it";
    EXPECT_EQ (carried(), -1);

    clock.advance (HwValueExchange::echoPeriodMs);
    exchange.serviceEchoTimer (clock.nowMs());
    EXPECT_EQ (reply(), 12);
    EXPECT_EQ (carried(), 12);
}

TEST_F (ValueExchange, NothingToSendIsNeverWritten)
{
    exchange.markToSend (HwValueExchange::none);
    EXPECT_FALSE (exchange.isWaitingToSend());
    EXPECT_EQ (reply(), -1);

    exchange.forceWrite (report.data(), writer);
    EXPECT_EQ (writes, 0);

    EXPECT_TRUE (exchange.offerDeviceValue (0xfb50)) << "a value that never sends still takes the unit's";
}

TEST_F (ValueExchange, ForcedWriteSendsTheLastValueAgain)
{
    exchange.markToSend (7);
    EXPECT_EQ (reply(), 7);
    report.fill (0);
    exchange.forceWrite (report.data(), writer);
    EXPECT_EQ (report[7], 7);
    EXPECT_TRUE (exchange.isAwaitingEcho());
}

// Both threads at once, as the HID thread and the message thread use it: the unit echoes what it
// receives; the plug-in keeps changing. What counts: nothing but values the plug-in marked is ever
// written, and once the plug-in stops, unit and plug-in agree on its last value.
TEST (ValueExchangeThreads, UnitConvergesOnThePluginsLastValue)
{
    ManualHwClock clock;
    HwValueExchange exchange { clock };
    std::atomic<bool> stop { false };
    std::atomic<int> unitValue { 0 };
    std::atomic<int> badWrites { 0 };

    std::thread hid ([&]
    {
        char report[64] = {};
        const HwFrameWriter writer = [&] (char*, int d)
        {
            if (d < 1 || d > 200)
                ++badWrites;
            unitValue = d;
        };

        while (! stop)
        {
            exchange.offerDeviceValue (unitValue);
            exchange.writeIfPending (report, writer);
        }
    });

    for (int i = 1; i <= 200; ++i)
    {
        exchange.markToSend (i);
        clock.advance (300);
        exchange.serviceEchoTimer (clock.nowMs());
    }

    const auto giveUp = juce::Time::getMillisecondCounter() + 5000;

    while (! exchange.hasNothingOnItsWay() && juce::Time::getMillisecondCounter() < giveUp)
    {
        clock.advance (300);
        exchange.serviceEchoTimer (clock.nowMs());
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    stop = true;
    hid.join();

    EXPECT_EQ (badWrites.load(), 0);
    EXPECT_EQ (unitValue.load(), 200);
    EXPECT_FALSE (exchange.isAwaitingEcho());
}

//==============================================================================
/** An exchange where the unit's report lands on the HID thread just as the echo timer has decided to confirm the value
    sent, before it swaps: the interleaving the two threads may take. */
class ExchangeWithAReportInTheTimer final : public HwValueExchange
{
public:
    using HwValueExchange::HwValueExchange;

    int reportInTheTimer = none;

private:
    void echoTimerConfirms() noexcept override
    {
        if (std::exchange (reportInTheTimer, none) != none)
            offerDeviceValue (7);
    }
};

/** The unit's report of another value, refused because it came while the echo timer was confirming the value sent (as
    no change: the unit's earlier value; or as the unit's old state while the echo was awaited), is not offered again:
    the bridge skips a report identical to the last. The unit does not hold the value sent, so it goes out again, and
    the two meet there. */
TEST (ValueExchangeEchoTimer, AReportBetweenTheTimersDecisionAndItsSwapIsNotLost)
{
    const struct
    {
        const char* name;
        int unitBefore;   // the unit's value the plug-in took, then reported again in the timer
        std::vector<int> marked;
        int reportedBeforeTheReply;   // the unit's last report before the one in the timer
    } cases[] = {
        // the unit's knob was at 12 already when the plug-in's 12 went out: no echo tells it apart
        { "the unit's earlier value, refused as no change", 7, { 12 }, 12 },
        // a drag back to the unit's value before the reply: 10 goes out, and the unit's report does not move
        { "another value while the echo was awaited", 10, { 12, 10 }, 10 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ManualHwClock clock;
        ExchangeWithAReportInTheTimer exchange { clock };
        std::array<char, 64> report {};
        const HwFrameWriter writer = [] (char* r, int d) { r[7] = (char) d; };

        ASSERT_TRUE (exchange.offerDeviceValue (c.unitBefore));
        for (auto value : c.marked)
            exchange.markToSend (value);
        exchange.offerDeviceValue (c.reportedBeforeTheReply);
        ASSERT_TRUE (exchange.writeIfPending (report.data(), writer));
        const auto sent = (int) report[7];

        // the unit reports 7 (its knob turned back) as the timer confirms; its later reports are the same frame
        exchange.reportInTheTimer = 7;
        clock.advance (HwValueExchange::echoPeriodMs);
        exchange.serviceEchoTimer (clock.nowMs());
        ASSERT_EQ (exchange.reportInTheTimer, HwValueExchange::none) << "the timer confirmed";

        report.fill (0);
        EXPECT_TRUE (exchange.writeIfPending (report.data(), writer)) << "the plug-in's " << sent << " left beside the unit's 7";
        EXPECT_EQ ((int) report[7], sent);

        // the unit takes it: the two meet there
        exchange.offerDeviceValue (sent);
        clock.advance (HwValueExchange::echoPeriodMs);
        exchange.serviceEchoTimer (clock.nowMs());
        EXPECT_TRUE (exchange.hasNothingOnItsWay());
        EXPECT_FALSE (exchange.writeIfPending (report.data(), writer));
    }
}
} // namespace
