// processBlock on the audio thread: no heap allocation and no mutex, once warmed up, whatever the
// analyser is doing.

#include "params/ParamData.h"
#include "processor/SolvanePluginInstance.h"
#include "support/AllocationCounter.h"
#include "support/MessageFixture.h"

#include <dlfcn.h>
#include <pthread.h>

namespace
{
// Thread-local, so only locks taken on the thread that owns a LockCounter are counted; analyser
// and message threads are left out.
thread_local bool countingLocks = false;
thread_local std::int64_t locksTaken = 0;

using MutexLockFunction = int (*) (pthread_mutex_t*);

// Looks up the next pthread_mutex_lock after this binary's own on the first call and keeps it in a
// function-local static.
MutexLockFunction realMutexLock()
{
    static auto function = reinterpret_cast<MutexLockFunction> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
    return function;
}

/** Counts the mutexes the calling thread locks while it lives. */
struct LockCounter
{
    // Snapshots the running total so count gives only the locks taken since construction; the
    // destructor stops counting for this thread.
    LockCounter() : start (locksTaken) { countingLocks = true; }
    ~LockCounter() { countingLocks = false; }
    std::int64_t count() const { return locksTaken - start; }
    std::int64_t start;
};
} // namespace

// Defining pthread_mutex_lock in the test binary makes calls from this process land here first; it
// counts when asked, then forwards to the real one so locking still works.
extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
{
    if (countingLocks)
        ++locksTaken;

    return realMutexLock() (mutex);
}

namespace
{
// pausedBeforeRebuild never waits for the rebuild, so no FIFO exists; the other two wait for it
// with the analyser thread off or on.
enum class Feed { pausedBeforeRebuild, analyserOff, analyserOn };

class RealtimeTest : public solvanor::test::MessageFixture,
                     public ::testing::WithParamInterface<Feed>
{
};
} // namespace

TEST_P (RealtimeTest, ProcessBlockNeitherAllocatesNorLocks)
{
    SolvanePluginInstance processor;
    processor.setPlayConfigDetails (2, 2, 48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    if (GetParam() != Feed::pausedBeforeRebuild)
    {
        processor.fftProcessor.setThreadEnabled (GetParam() == Feed::analyserOn);
        ASSERT_TRUE (pumpUntil ([&] { return ! processor.fftProcessor.getPauseHandshake().isPauseRequested(); }));
    }

    // longBlock has 1500 samples, about three times the 512 announced at preparation, so blocks
    // longer than announced are covered too.
    juce::AudioBuffer<float> block (2, 512), longBlock (2, 1500);
    juce::MidiBuffer midi;
    processor.processBlock (block, midi); // warm-up
    auto* fifo = processor.fftProcessor.getFifo();

    // Both counters start after the warm-up block, so anything the first call sets up is not
    // counted.
    solvanor::test::AllocationCounter allocations;
    LockCounter locks;

    for (int i = 0; i < 200; ++i)
    {
        // Every third block is the long one.
        processor.processBlock (i % 3 == 0 ? longBlock : block, midi);

        if (fifo != nullptr && i % 2 == 0)
            fifo->finishedRead (fifo->getNumReady()); // a reader keeps the feed writing
    }

    EXPECT_EQ (allocations.count(), 0);
    EXPECT_EQ (locks.count(), 0);

    // The FIFO pointer is taken once after warm-up; in the paused case it must still be absent,
    // otherwise it must have received samples.
    if (GetParam() == Feed::pausedBeforeRebuild)
        EXPECT_EQ (fifo, nullptr);
    else
        EXPECT_GT (fifo->getNumReady(), 0);
}

INSTANTIATE_TEST_SUITE_P (AnalyserStates, RealtimeTest,
                          ::testing::Values (Feed::pausedBeforeRebuild, Feed::analyserOff, Feed::analyserOn));

// Shows the hook sees a JUCE CriticalSection, so a zero count above means no lock was taken, not
// that locks bypass the hook.
TEST (LockCounterSelfTest, CountsAJuceCriticalSection)
{
    juce::CriticalSection section;
    LockCounter locks;
    { const juce::ScopedLock lock (section); }
    EXPECT_EQ (locks.count(), 1);
}

namespace
{
class RealtimeAuditionTest : public solvanor::test::MessageFixture
{
};
} // namespace

TEST_F (RealtimeAuditionTest, ProcessBlockNeitherAllocatesNorLocksWhileAuditioning)
{
    SolvanePluginInstance processor;
    processor.setPlayConfigDetails (2, 2, 48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    processor.fftProcessor.setThreadEnabled (true);
    ASSERT_TRUE (pumpUntil ([&] { return ! processor.fftProcessor.getPauseHandshake().isPauseRequested(); }));

    auto& params = *processor.solvaneParamsManager;
    params.setNonAutomatableParamValue (nullptr, ParamData::auditingOption, true);

    juce::AudioBuffer<float> block (2, 512), longBlock (2, 1500);
    juce::MidiBuffer midi;
    processor.processBlock (block, midi); // warm-up
    auto* fifo = processor.fftProcessor.getFifo();

    for (int round = 0; round < 6; ++round)
    {
        // Every round starts new crossfades in another channel mode; only processBlock is counted.
        params.setParamValue (nullptr, ParamData::eqModeParamId, (float) (round % 3));
        // The left audition alternates between two sections every round, and the right one is
        // switched on every third round.
        params.setNonAutomatableParamValue (nullptr, ParamData::filterAuditionLeft,
                                            round % 2 == 0 ? ParamData::eq2Audition : ParamData::hiBoostAudition);
        params.setNonAutomatableParamValue (nullptr, ParamData::filterAuditionRight,
                                            round % 3 == 0 ? ParamData::lpfAudition : ParamData::noAudition);

        solvanor::test::AllocationCounter allocations;
        LockCounter locks;

        for (int i = 0; i < 30; ++i)
        {
            processor.processBlock (i % 3 == 0 ? longBlock : block, midi);

            if (fifo != nullptr && i % 2 == 0)
                fifo->finishedRead (fifo->getNumReady());
        }

        // Counted per round: the crossfades each change starts run inside the counted blocks.
        EXPECT_EQ (allocations.count(), 0);
        EXPECT_EQ (locks.count(), 0);
    }
}
