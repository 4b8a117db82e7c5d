/*
 * Checks TdFftDataSignal: a wait with no signal times out and returns false, three signals before
 * a wait satisfy only one wait, and a signal from another thread wakes a waiter.
 */
#include "analyser/TdFftDataSignal.h"

#include <gtest/gtest.h>

#include <thread>

TEST (FftDataSignal, WaitTimesOutWithoutSignal)
{
    TdFftDataSignal signal;
    EXPECT_FALSE (signal.wait (5));
}

TEST (FftDataSignal, SeveralSignalsBeforeAWaitWakeOneWait)
{
    TdFftDataSignal signal;
    signal.signal();
    signal.signal();
    signal.signal();
    EXPECT_TRUE (signal.wait (0));
    EXPECT_FALSE (signal.wait (5));
}

TEST (FftDataSignal, SignalFromAnotherThreadWakesTheWaiter)
{
    TdFftDataSignal signal;
    std::thread producer ([&] { signal.signal(); });
    EXPECT_TRUE (signal.wait (5000));
    producer.join();
}
