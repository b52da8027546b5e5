#pragma once

#include <cstddef>

namespace lumetra::test
{

// Linking AllocationCounter.cpp into a test executable replaces the global operators new and delete (every
// form: single, array, nothrow, aligned) of that executable with ones that count their calls, both over the
// whole process and per thread. Plain C++: the engine's tests build without JUCE.

/** Counts the calls of the global operator new made on any thread while the object lives.

        lumetra::test::AllocationCounter counter;
        runTheAudioPath();
        EXPECT_EQ (counter.count(), 0u);
*/
class AllocationCounter
{
public:
    AllocationCounter() noexcept;

    /** Allocations since construction (or since the last restart). */
    std::size_t count() const noexcept;

    /** Deallocations of non-null pointers since construction (or since the last restart). */
    std::size_t releases() const noexcept;

    /** Starts counting again from zero. */
    void restart() noexcept;

private:
    std::size_t allocationsAtStart;
    std::size_t releasesAtStart;
};

/** Counts the calls of the global operator new made on the constructing thread while the object lives.

    It counts one thread alone because JUCE runs threads of its own in a test process (the timer thread
    posts messages that nobody dispatches, which grows the message queue now and then): a count over all
    threads would make an audio-path test fail at random.

        lumetra::test::ThreadAllocationCounter counter;
        processor.processBlock (buffer, midi);
        EXPECT_EQ (counter.count(), 0u);
*/
class ThreadAllocationCounter
{
public:
    ThreadAllocationCounter() noexcept;

    /** Allocations on the constructing thread since construction. Call it on that thread. */
    std::size_t count() const noexcept;

private:
    std::size_t allocationsAtStart;
};

/** Makes one allocation on the constructing thread fail while the object lives: the nth call from now of a
    throwing operator new there throws std::bad_alloc, as when memory runs out. The nothrow forms are not
    counted and never fail. One object at a time per thread.

        lumetra::test::AllocationFailure failure (3);
        processor.setStateInformation (data, size);   // the third allocation inside throws
        EXPECT_TRUE (failure.hasFailed());
*/
class AllocationFailure
{
public:
    explicit AllocationFailure (std::size_t nthAllocation) noexcept;
    ~AllocationFailure();

    /** True once the allocation has failed; false while fewer allocations have been made. */
    bool hasFailed() const noexcept;

    AllocationFailure (const AllocationFailure&) = delete;
    AllocationFailure& operator= (const AllocationFailure&) = delete;
};

} // namespace lumetra::test
