// A save or a restore during which memory runs out. JUCE throws std::bad_alloc from inside its parser, its
// value tree and its writer; neither JUCE's VST3 wrapper nor a host catches it, so it must not leave the
// processor. Every allocation of a restore and of a save is made to fail in turn.
#include "AllocationCounter.h"
#include "ProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>

namespace
{

using lumetra::test::AllocationFailure;
using lumetra::test::rawValue;
using lumetra::test::setParameter;

std::array<float, 5> values (const LumetraProcessor& p)
{
    return { rawValue (p, "place"), rawValue (p, "amount"), rawValue (p, "mix"), rawValue (p, "output"),
             rawValue (p, "original") };
}

void setAll (LumetraProcessor& p, float place, float amount, float mix, float output, float original)
{
    setParameter (p, "place", place);
    setParameter (p, "amount", amount);
    setParameter (p, "mix", mix);
    setParameter (p, "output", output);
    setParameter (p, "original", original);
}

juce::MemoryBlock saveOf (LumetraProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

void restore (LumetraProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

// A bound on the allocations of one save or restore, so that a failure that never comes ends the test.
constexpr std::size_t maxAllocations = 10000;

// From JUCE 8.0.4 on, with assertions on or logged, every ValueTree's listener list allocates in the
// ValueTree's noexcept constructors, so a failing allocation there ends the process before any catch.
// Builds without assertions (a release plug-in) are not affected; these tests cannot run on such JUCE.
#if defined (JUCE_ASSERTIONS_ENABLED_OR_LOGGED) && JUCE_VERSION >= 0x80004
 #if JUCE_ASSERTIONS_ENABLED_OR_LOGGED
  #define LUMETRA_SKIP_ON_NOEXCEPT_ALLOCATIONS() \
      GTEST_SKIP() << "JUCE " << JUCE_MAJOR_VERSION << "." << JUCE_MINOR_VERSION << "." << JUCE_BUILDNUMBER \
                   << " with assertions allocates inside ValueTree's noexcept constructors"
 #endif
#endif

#ifndef LUMETRA_SKIP_ON_NOEXCEPT_ALLOCATIONS
 #define LUMETRA_SKIP_ON_NOEXCEPT_ALLOCATIONS()
#endif

TEST (StateFailure, ARestoreThatRunsOutOfMemoryAnywhereLeavesEveryParameterAsItWas)
{
    LUMETRA_SKIP_ON_NOEXCEPT_ALLOCATIONS();

    LumetraProcessor source;
    setAll (source, 16.0f, 12.0f, 34.0f, -5.5f, 1.0f);
    const auto block = saveOf (source);

    LumetraProcessor p;
    setAll (p, 5.0f, 33.0f, 66.0f, 3.0f, 0.0f);
    const auto before = values (p);

    std::size_t failures = 0;

    for (std::size_t n = 1; n < maxAllocations; ++n)
    {
        bool failed = false;
        {
            const AllocationFailure failure (n);
            EXPECT_NO_THROW (restore (p, block)) << "allocation " << n;
            failed = failure.hasFailed();
        }

        if (! failed)
        {
            // The restore made fewer than n allocations and went through.
            EXPECT_EQ (values (p), values (source));
            break;
        }

        ++failures;
        ASSERT_EQ (values (p), before) << "allocation " << n << " failed";

        // What stays in the state is whole: its save restores the same values in a fresh instance.
        LumetraProcessor fresh;
        restore (fresh, saveOf (p));
        ASSERT_EQ (values (fresh), before) << "allocation " << n << " failed";
    }

    EXPECT_GT (failures, 10u);
}

TEST (StateFailure, ASaveThatRunsOutOfMemoryAnywhereLeavesTheBlockAsItWas)
{
    LUMETRA_SKIP_ON_NOEXCEPT_ALLOCATIONS();

    LumetraProcessor p;
    setAll (p, 16.0f, 12.0f, 34.0f, -5.5f, 1.0f);
    const juce::MemoryBlock earlier ("earlier content", 15);

    std::size_t failures = 0;

    for (std::size_t n = 1; n < maxAllocations; ++n)
    {
        juce::MemoryBlock block (earlier);
        bool failed = false;
        {
            const AllocationFailure failure (n);
            EXPECT_NO_THROW (p.getStateInformation (block)) << "allocation " << n;
            failed = failure.hasFailed();
        }

        if (! failed)
        {
            LumetraProcessor fresh;
            restore (fresh, block);
            EXPECT_EQ (values (fresh), values (p));
            break;
        }

        ++failures;
        ASSERT_EQ (block, earlier) << "allocation " << n << " failed";
    }

    EXPECT_GT (failures, 5u);
}

} // namespace
