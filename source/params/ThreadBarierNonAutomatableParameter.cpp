/*
 * Hands a value from any thread to the message thread. setValue clones it into one slot guarded by
 * a spin flag and triggers an async update. handleAsyncUpdate copies the slot out under the flag
 * and writes it to the manager only when it differs.
 */
#include "ThreadBarierNonAutomatableParameter.h"

namespace
{
struct SpinLock
{
    explicit SpinLock (std::atomic_flag& f) : flag (f)
    {
        while (flag.test_and_set (std::memory_order_acquire))
            ;
    }

    ~SpinLock() { flag.clear (std::memory_order_release); }

    std::atomic_flag& flag;
};
} // namespace

ThreadBarierNonAutomatableParameter::ThreadBarierNonAutomatableParameter (TdParamsManager& m, int paramId)
    : manager (m), id (paramId)
{
}

ThreadBarierNonAutomatableParameter::~ThreadBarierNonAutomatableParameter()
{
    cancelPendingUpdate();
}

void ThreadBarierNonAutomatableParameter::setValue (const juce::var& v)
{
    cancelPendingUpdate();
    // Cloning before locking keeps the spin short. The swap moves the old value into copy, which
    // is destroyed after unlocking.
    auto copy = v.clone();

    {
        SpinLock lock (busy);
        std::swap (pendingValue, copy);
    }

    triggerAsyncUpdate();
}

void ThreadBarierNonAutomatableParameter::handleAsyncUpdate()
{
    juce::var value;

    {
        SpinLock lock (busy);
        value = pendingValue;
    }

    // The null source means every listener of the id hears the change.
    if (value != manager.getNonAutomatableParamValue (id))
        manager.setNonAutomatableParamValue (nullptr, id, value);
}
