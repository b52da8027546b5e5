#pragma once

#include <cstddef>

namespace lumetra::test
{

/** Counts the calls of the global operator new (every form) made on the constructing thread while the
    object lives. Linking ThreadAllocationCounter.cpp into a test executable replaces the global operators
    new and delete for that executable.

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

} // namespace lumetra::test
