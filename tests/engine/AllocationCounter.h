#pragma once

#include <cstddef>

namespace lumetra::test
{

/** Counts the calls of the global operator new (every form: single, array, nothrow, aligned) made on any
    thread while the object lives. Linking AllocationCounter.cpp into a test executable replaces the global
    operators new and delete for that executable.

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

} // namespace lumetra::test
