#pragma once

#include "TdParamsManager.h"

#include <atomic>

/** Sets one non-automatable parameter from any thread by way of the message thread. Writes made before the message
    thread runs collapse into the last of them, which is applied only if it differs from the current value.

    setValue: any thread but the audio thread (it copies a juce::var). The rest: message thread. */
class ThreadBarierNonAutomatableParameter : private juce::AsyncUpdater
{
public:
    ThreadBarierNonAutomatableParameter (TdParamsManager& manager, int nonAutomatableId);
    ~ThreadBarierNonAutomatableParameter() override;

    int getParamId() const noexcept { return id; }

    /** Stores v for the message thread to apply. */
    void setValue (const juce::var& v);

    /** Message thread: a value still waiting is not applied (a state load has set the parameter itself). */
    void discardPending() { cancelPendingUpdate(); }

private:
    void handleAsyncUpdate() override;

    TdParamsManager& manager;
    const int id;

    // the pending value is shared by the writing thread and the message thread, guarded by the spin flag
    std::atomic_flag busy = ATOMIC_FLAG_INIT;
    juce::var pendingValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreadBarierNonAutomatableParameter)
};
