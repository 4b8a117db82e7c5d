#pragma once

#include <cstdint>

namespace solvanor::test
{
/** Counts heap allocations made by the calling thread while an instance lives. Counts operator
    new in every build and also malloc, calloc and realloc outside sanitizer builds (the
    sanitizers own those functions there). Use it around processBlock and other real-time code:

        AllocationCounter counter;
        processor.processBlock (buffer, midi);
        EXPECT_EQ (counter.count(), 0);
*/
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    std::int64_t count() const;

    /** True when malloc and friends are counted as well as operator new. */
    static bool countsMalloc();

private:
    std::int64_t startCount = 0;
    bool wasCounting = false;
};
} // namespace solvanor::test
