/*
 * Replaces the global operator new and delete family, and outside AddressSanitizer and
 * ThreadSanitizer builds also malloc, calloc and realloc, so that each allocation bumps a
 * thread-local tally while that thread's counting flag is set. AllocationCounter records the tally
 * and the flag when it is made, turns counting on, and restores the saved flag when it is
 * destroyed; count() is how far the tally has grown since construction. Restoring the flag lets
 * counters nest, so an inner counter ending does not stop an outer one. Frees are never counted.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 // Sanitizers define malloc themselves, so in those builds only operator new is counted.
 #define SOLVANOR_COUNT_MALLOC 0
#else
 #define SOLVANOR_COUNT_MALLOC 1
#endif

#if SOLVANOR_COUNT_MALLOC
extern "C"
{
// The glibc allocators underneath malloc. The overrides forward to these, because calling malloc
// from inside them would recurse.
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
}
#endif

namespace
{
// Plain thread-locals with constant initialisation: reading them never allocates.
thread_local bool counting = false;
thread_local std::int64_t allocations = 0;

inline void noteAllocation() noexcept
{
    if (counting)
        ++allocations;
}

void* allocateOrThrow (std::size_t size)
{
    noteAllocation();
   #if SOLVANOR_COUNT_MALLOC
    // Count once: bypass our own malloc below.
    if (auto* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
   #else
    // A zero-size request becomes 1 byte, so new still returns a distinct non-null pointer.
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;
   #endif
    // Failure throws bad_alloc as operator new must; the nothrow forms catch it and return null
    // instead.
    throw std::bad_alloc();
}

void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    noteAllocation();
    void* p = nullptr;
    auto align = static_cast<std::size_t> (alignment);
    // posix_memalign needs a power-of-two multiple of sizeof(void*), so an alignment of 4 on a
    // 64-bit target is raised to 8.
    if (align < sizeof (void*))
        align = sizeof (void*);
    if (posix_memalign (&p, align, size == 0 ? 1 : size) != 0)
        throw std::bad_alloc();
    return p;
}
} // namespace

#if SOLVANOR_COUNT_MALLOC
extern "C"
{
void* malloc (std::size_t size)
{
    // Counted only here, because operator new goes to __libc_malloc directly and never reaches
    // this function.
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t n, std::size_t size)
{
    noteAllocation();
    return __libc_calloc (n, size);
}

void* realloc (void* p, std::size_t size)
{
    noteAllocation();
    return __libc_realloc (p, size);
}
}
#endif

void* operator new (std::size_t size) { return allocateOrThrow (size); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocateOrThrow (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocateOrThrow (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocateAlignedOrThrow (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAlignedOrThrow (size, a); }
// Every block comes from malloc, calloc, realloc or posix_memalign, and free releases all of them,
// so every delete form just frees.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

namespace solvanor::test
{
AllocationCounter::AllocationCounter()
    : startCount (allocations), wasCounting (counting)
{
    counting = true;
}

AllocationCounter::~AllocationCounter() { counting = wasCounting; }

std::int64_t AllocationCounter::count() const { return allocations - startCount; }

bool AllocationCounter::countsMalloc() { return SOLVANOR_COUNT_MALLOC != 0; }
} // namespace solvanor::test
