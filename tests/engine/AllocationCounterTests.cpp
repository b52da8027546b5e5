/*
 * Tests the allocation counters that replace the global operator new and delete for this
 * executable. The first two tests call the allocation functions directly and check the counts a
 * scoped AllocationCounter reports, including after restart. The last test checks that
 * ThreadAllocationCounter ignores allocations made on another thread while it lives.
 */
#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <new>
#include <thread>

namespace
{
// Direct calls of the allocation functions: the compiler may not elide these, unlike new-expressions.
TEST (AllocationCounter, CountsEveryFormOfOperatorNewAndTheMatchingReleases)
{
    lumetra::test::AllocationCounter counter;
    EXPECT_EQ (counter.count(), 0u);

    void* single = ::operator new (16);
    void* array = ::operator new[] (32);
    void* noThrow = ::operator new (8, std::nothrow);
    void* aligned = ::operator new (64, std::align_val_t { 64 });
    EXPECT_EQ (counter.count(), 4u);
    // The replaced aligned form must still honour the requested 64-byte alignment.
    EXPECT_EQ (reinterpret_cast<std::uintptr_t> (aligned) % 64u, 0u);

    ::operator delete (single);
    ::operator delete[] (array);
    ::operator delete (noThrow, std::nothrow);
    ::operator delete (aligned, std::align_val_t { 64 });
    EXPECT_EQ (counter.count(), 4u);
    // Each of the four forms of delete is counted as one release, including the nothrow and
    // aligned ones.
    EXPECT_EQ (counter.releases(), 4u);
}

TEST (AllocationCounter, RestartCountsFromZeroAgain)
{
    lumetra::test::AllocationCounter counter;
    ::operator delete (::operator new (16));
    EXPECT_EQ (counter.count(), 1u);

    counter.restart();
    EXPECT_EQ (counter.count(), 0u);
    EXPECT_EQ (counter.releases(), 0u);
}

// The pointer is written to a volatile global so the new and delete pairs cannot be removed as
// unused.
void* volatile escaped = nullptr;

TEST (ThreadAllocationCounter, CountsAllocationsOfItsOwnThreadAlone)
{
    // The other thread exists before the counter (starting it allocates here) and allocates after it.
    using Block = std::array<char, 64>;
    std::atomic<bool> go { false };
    // The thread spins until go is set, so its allocation happens only while the counter exists.
    std::thread other ([&go] { while (! go.load()) std::this_thread::yield(); escaped = new Block(); delete static_cast<Block*> (escaped); });

    const lumetra::test::ThreadAllocationCounter counter;
    go = true;
    other.join();
    EXPECT_EQ (counter.count(), 0u);

    auto* block = new Block();
    escaped = block;
    delete block;
    EXPECT_EQ (counter.count(), 1u);
}
} // namespace
