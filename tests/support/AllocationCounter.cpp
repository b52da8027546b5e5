/*
 * Replaces the global allocation functions so that each allocation adds one to a process-wide
 * atomic total and to a per-thread count before going to malloc or the platform's aligned
 * allocator, and each non-null release adds one to a release total. The counter classes snapshot a
 * count when constructed and report the difference, so several can live at once without resetting
 * anything shared. AllocationFailure arms a per-thread countdown that only the throwing forms of
 * operator new step through. Aligned memory is freed through releaseAligned, because on Windows
 * memory from _aligned_malloc must go to _aligned_free.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Relaxed order is enough: these totals are only read as counts and order no other memory.
std::atomic<std::size_t> totalAllocations { 0 };
std::atomic<std::size_t> totalReleases { 0 };

// Plain data: no constructor, so touching it inside operator new allocates nothing.
thread_local std::size_t allocationsOnThisThread = 0;

// Throwing allocations left on this thread before one fails; 0 when none is to fail.
thread_local std::size_t allocationsBeforeFailure = 0;
// Set when the countdown reaches zero; only AllocationFailure's constructor clears it.
thread_local bool allocationHasFailed = false;

void failIfDue()
{
    // Armed with 3: the first two calls leave 2 then 1, the third reaches 0, sets the flag and
    // throws. Later calls see 0 and pass, so at most one allocation fails per arming.
    if (allocationsBeforeFailure > 0 && --allocationsBeforeFailure == 0)
    {
        allocationHasFailed = true;
        throw std::bad_alloc();
    }
}

void countAllocation() noexcept
{
    totalAllocations.fetch_add (1, std::memory_order_relaxed);
    ++allocationsOnThisThread;
}

void* allocate (std::size_t size) noexcept
{
    countAllocation();
    // malloc (0) may return null, which the throwing forms would turn into bad_alloc; one byte
    // gives a distinct pointer instead.
    return std::malloc (size == 0 ? 1 : size);
}

void* allocateAligned (std::size_t size, std::align_val_t alignment) noexcept
{
    countAllocation();
    const auto align = static_cast<std::size_t> (alignment);
    // aligned_alloc needs a size that is a multiple of the alignment: 20 bytes at 16 become (20 +
    // 15) / 16 * 16 = 32, and 0 bytes become 16.
    const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
#if defined(_WIN32)
    return _aligned_malloc (rounded, align);
#else
    return std::aligned_alloc (align, rounded);
#endif
}

void release (void* p) noexcept
{
    // Deleting null is allowed and is not counted, so releases() counts only real frees.
    if (p == nullptr)
        return;

    totalReleases.fetch_add (1, std::memory_order_relaxed);
    std::free (p);
}

void releaseAligned (void* p) noexcept
{
    if (p == nullptr)
        return;

    totalReleases.fetch_add (1, std::memory_order_relaxed);
#if defined(_WIN32)
    _aligned_free (p);
#else
    std::free (p);
#endif
}

void* allocateOrThrow (std::size_t size)
{
    // The countdown runs before counting, so the call that fails adds nothing to either count.
    failIfDue();

    if (auto* p = allocate (size))
        return p;
    throw std::bad_alloc();
}

void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    failIfDue();

    if (auto* p = allocateAligned (size, alignment))
        return p;
    throw std::bad_alloc();
}
} // namespace

namespace lumetra::test
{

AllocationCounter::AllocationCounter() noexcept
    : allocationsAtStart (totalAllocations.load (std::memory_order_relaxed)),
      releasesAtStart (totalReleases.load (std::memory_order_relaxed))
{
}

std::size_t AllocationCounter::count() const noexcept
{
    // The totals only grow, so the difference is the number made since the snapshot.
    return totalAllocations.load (std::memory_order_relaxed) - allocationsAtStart;
}

std::size_t AllocationCounter::releases() const noexcept
{
    return totalReleases.load (std::memory_order_relaxed) - releasesAtStart;
}

void AllocationCounter::restart() noexcept
{
    allocationsAtStart = totalAllocations.load (std::memory_order_relaxed);
    releasesAtStart = totalReleases.load (std::memory_order_relaxed);
}

ThreadAllocationCounter::ThreadAllocationCounter() noexcept
    : allocationsAtStart (allocationsOnThisThread)
{
}

std::size_t ThreadAllocationCounter::count() const noexcept
{
    // Reads the calling thread's count, so a call from another thread compares that thread's count
    // with this thread's snapshot.
    return allocationsOnThisThread - allocationsAtStart;
}

AllocationFailure::AllocationFailure (std::size_t nthAllocation) noexcept
{
    allocationsBeforeFailure = nthAllocation;
    allocationHasFailed = false;
}

AllocationFailure::~AllocationFailure()
{
    // Disarms a countdown not yet reached, so it cannot fire after the object is gone; the failure
    // flag is left as it is.
    allocationsBeforeFailure = 0;
}

bool AllocationFailure::hasFailed() const noexcept
{
    return allocationHasFailed;
}

} // namespace lumetra::test

// Replacements of every global allocation and deallocation function.

void* operator new (std::size_t size) { return allocateOrThrow (size); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size); }
// The nothrow forms skip the countdown and return null when malloc does, rather than throwing.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAlignedOrThrow (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAlignedOrThrow (size, a); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocateAligned (size, a); }

void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
// The size is not needed, since free takes only the pointer.
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { releaseAligned (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { releaseAligned (p); }
