#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <semaphore.h>

/** The analyser's wake-up: the audio thread signals it when a write leaves a hop in the FIFO,
    the message thread when it needs the analyser thread to answer a request; the "TD FFT thread"
    sleeps on it while the FIFO holds too little to analyse.

    Behaves as an automatically reset event (several signals before a wait wake one wait), but
    signalling takes no lock, so the audio thread never blocks on the analyser thread: a flag taken
    by exchange decides whether to post a semaphore, which the waiter consumes.

    Thread: signal from any thread, wait from one other thread (the analyser thread).
*/
class TdFftDataSignal
{
public:
    TdFftDataSignal();
    ~TdFftDataSignal();

    /** Wakes the waiter, or the next wait if nobody waits. Lock-free; never allocates. */
    void signal() noexcept;

    /** Waits until signalled or until timeoutMs have passed; true when signalled. Clears the signal. */
    bool wait (int timeoutMs) noexcept;

private:
    std::atomic<bool> signalled { false };
    sem_t semaphore;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TdFftDataSignal)
};
