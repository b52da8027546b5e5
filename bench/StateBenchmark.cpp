// Saving and restoring state: a save as written, the block that the check still takes with every bound
// reached at once (the worst a project file can make JUCE do), and blocks that the check refuses, which
// cost the check alone. Reports the time of setStateInformation, of the save after it, and of the check in
// front of JUCE's XML parser.
#include "HostileStateBlocks.h"
#include "LumetraProcessor.h"
#include "state/StateTextCheck.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using lumetra::test::binaryStateBlock;

enum Block
{
    aSave,
    atEveryBound,
    oneBytePastTheSize, // refused after the whole text is read: the check's worst
    eightMegabytes,     // refused by its size alone
};

std::string blockText (Block which)
{
    switch (which)
    {
        case aSave:              return lumetra::test::saveBlockText ({});
        case atEveryBound:       return lumetra::test::textAtEveryBound();
        case oneBytePastTheSize: return lumetra::test::textAtEveryBound() + " ";
        case eightMegabytes:     return lumetra::test::saveBlockText (std::string (8 << 20, ' '));
    }

    return {};
}

void setBlockCounters (benchmark::State& state, const std::vector<std::uint8_t>& block)
{
    state.SetBytesProcessed (state.iterations() * static_cast<std::int64_t> (block.size()));
    state.counters["block_bytes"] = static_cast<double> (block.size());
}

void restoreState (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    LumetraProcessor processor;
    const auto block = binaryStateBlock (blockText (static_cast<Block> (state.range (0))));

    for (auto _ : state)
        processor.setStateInformation (block.data(), static_cast<int> (block.size()));

    setBlockCounters (state, block);
}

/** The host's next save after the block was restored: it writes whatever the restore let in. */
void saveAfterRestore (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    LumetraProcessor processor;
    const auto block = binaryStateBlock (blockText (static_cast<Block> (state.range (0))));
    processor.setStateInformation (block.data(), static_cast<int> (block.size()));

    juce::MemoryBlock saved;

    for (auto _ : state)
    {
        processor.getStateInformation (saved);
        benchmark::DoNotOptimize (saved.getData());
    }

    state.counters["save_bytes"] = static_cast<double> (saved.getSize());
}

void checkStateText (benchmark::State& state)
{
    const auto block = binaryStateBlock (blockText (static_cast<Block> (state.range (0))));
    const std::string_view text (reinterpret_cast<const char*> (block.data()) + 8, block.size() - 8);

    for (auto _ : state)
        benchmark::DoNotOptimize (lumetra::isAcceptableStateText (text));

    setBlockCounters (state, block);
}

} // namespace

// block 0: a save as written; 1: the block at every bound; 2: one byte past the size bound; 3: 8 MB.
BENCHMARK (restoreState)->ArgName ("block")->DenseRange (aSave, eightMegabytes)->Unit (benchmark::kMicrosecond);
BENCHMARK (saveAfterRestore)->ArgName ("block")->Arg (aSave)->Arg (atEveryBound)->Unit (benchmark::kMicrosecond);
BENCHMARK (checkStateText)->ArgName ("block")->DenseRange (aSave, eightMegabytes)->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
