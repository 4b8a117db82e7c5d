#pragma once

#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

#include <functional>

namespace solvanor::test
{
/** Runs the JUCE message loop on the calling thread (which must be the message thread) until the
    predicate holds or the timeout passes. Returns the predicate's last value. Use it in place of
    fixed sleeps: timers, callAsync, AsyncUpdater and action messages all run inside it. */
bool pumpUntil (const std::function<bool()>& predicate, int timeoutMs = 10000);

/** Dispatches every message that is already queued, then returns: one turn of the message loop
    for everything posted so far. Messages posted while it runs are handled too. */
void pumpPending();

/** Gives each test a fresh JUCE message manager: the test's thread is the message thread. */
class MessageFixture : public ::testing::Test
{
protected:
    bool pumpUntil (const std::function<bool()>& predicate, int timeoutMs = 10000)
    {
        return solvanor::test::pumpUntil (predicate, timeoutMs);
    }

    void pumpPending() { solvanor::test::pumpPending(); }

private:
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
};
} // namespace solvanor::test
