#include "MessageFixture.h"

namespace juce
{
// JUCE's own loop step (Linux): dispatches one pending message; with true it returns false at
// once when nothing is queued instead of waiting.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace solvanor::test
{
bool pumpUntil (const std::function<bool()>& predicate, int timeoutMs)
{
    jassert (juce::MessageManager::getInstance()->isThisTheMessageThread());
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    for (;;)
    {
        if (predicate())
            return true;

        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return predicate();

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
}

void pumpPending()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}
} // namespace solvanor::test
