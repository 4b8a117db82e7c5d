/*
 * Checks that counting is per thread, that malloc is counted only where the build allows it, and
 * that nothing outside a counter's lifetime is counted.
 */
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace solvanor::test
{
namespace
{
TEST (AllocationCounter, CountsNewOnThisThreadOnly)
{
    std::atomic<bool> go { false }, done { false };
    std::thread other ([&] {
        while (! go)
            std::this_thread::yield();
        for (int i = 0; i < 100; ++i)
            auto p = std::make_unique<int> (i);
        done = true;
    });

    AllocationCounter counter;
    EXPECT_EQ (counter.count(), 0);

    auto v = std::make_unique<std::vector<int>> (100);
    // Two allocations: the vector object and its buffer of 100 ints.
    EXPECT_EQ (counter.count(), 2);

    go = true;
    while (! done)
        std::this_thread::yield();
    // The other thread's 100 allocations don't appear, because both the tally and the flag are
    // thread-local.
    EXPECT_EQ (counter.count(), 2);
    other.join();
}

TEST (AllocationCounter, CountsMallocWhereItCan)
{
    AllocationCounter counter;
    // volatile stops the optimiser from removing the malloc and free pair.
    void* volatile p = std::malloc (32);
    std::free (p);
    if (AllocationCounter::countsMalloc())
    {
        EXPECT_EQ (counter.count(), 1);
    }
}

TEST (AllocationCounter, NothingCountedOutsideItsLifetime)
{
    std::int64_t inside = 0;
    {
        AllocationCounter counter;
        inside = counter.count();
    }
    // No counter is alive here, so this allocation adds nothing, and later starts at zero.
    auto p = std::make_unique<int> (3);
    AllocationCounter later;
    EXPECT_EQ (inside, 0);
    EXPECT_EQ (later.count(), 0);
}
} // namespace
} // namespace solvanor::test
