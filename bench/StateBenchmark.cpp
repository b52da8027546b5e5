// Saving and restoring state: a save as written, the block that the check still takes with every bound
// reached at once (the worst a project file can make JUCE do), blocks that the check refuses, which cost
// the check alone, and a save whose length field claims 2 GB with 16 MB after its text, which must cost no
// more than refusing a block of its size. Reports the time of setStateInformation, of the save after it,
// and of the check in front of JUCE's XML parser.
#include "HostileStateBlocks.h"
#include "LumetraProcessor.h"
#include "state/StateTextCheck.h"

#include <benchmark/benchmark.h>

#include <cstddef>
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
    oneBytePastTheSize,   // refused after the whole text is read: the check's worst
    eightMegabytes,       // refused by its size alone
    lyingLengthAndATail,  // a save, its zero byte and 16 MB, under a length field of 0x7fffffff
    theTailBlocksSize,    // a text of the same size as the block before, refused by its size alone
};

constexpr std::size_t tailBytes = 16 << 20;

std::vector<std::uint8_t> blockBytes (Block which)
{
    using lumetra::test::saveBlockText;

    switch (which)
    {
        case aSave:              return binaryStateBlock (saveBlockText ({}));
        case atEveryBound:       return binaryStateBlock (lumetra::test::textAtEveryBound());
        case oneBytePastTheSize: return binaryStateBlock (lumetra::test::textAtEveryBound() + " ");
        case eightMegabytes:     return binaryStateBlock (saveBlockText (std::string (8 << 20, ' ')));

        case lyingLengthAndATail:
        {
            auto block = binaryStateBlock (saveBlockText ({}));
            block.push_back (0);
            block.insert (block.end(), tailBytes, 'v');

            for (std::size_t i = 0; i < 4; ++i)
                block[4 + i] = static_cast<std::uint8_t> (0x7fffffffu >> (8 * i));

            return block;
        }

        case theTailBlocksSize:
            return binaryStateBlock (saveBlockText (std::string (tailBytes + 1, ' ')));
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
    const auto block = blockBytes (static_cast<Block> (state.range (0)));

    for (auto _ : state)
        processor.setStateInformation (block.data(), static_cast<int> (block.size()));

    setBlockCounters (state, block);
}

/** The host's next save after the block was restored: it writes whatever the restore let in. */
void saveAfterRestore (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    LumetraProcessor processor;
    const auto block = blockBytes (static_cast<Block> (state.range (0)));
    processor.setStateInformation (block.data(), static_cast<int> (block.size()));

    juce::MemoryBlock saved;

    for (auto _ : state)
    {
        processor.getStateInformation (saved);
        benchmark::DoNotOptimize (saved.getData());
    }

    state.counters["save_bytes"] = static_cast<double> (saved.getSize());
}

/** A restore and the host's save after it, as when a project is opened and saved again. */
void restoreThenSave (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    LumetraProcessor processor;
    const auto block = blockBytes (static_cast<Block> (state.range (0)));
    juce::MemoryBlock saved;

    for (auto _ : state)
    {
        processor.setStateInformation (block.data(), static_cast<int> (block.size()));
        processor.getStateInformation (saved);
        benchmark::DoNotOptimize (saved.getData());
    }

    setBlockCounters (state, block);
}

void checkStateText (benchmark::State& state)
{
    const auto block = blockBytes (static_cast<Block> (state.range (0)));
    const std::string_view text (reinterpret_cast<const char*> (block.data()) + 8, block.size() - 8);

    for (auto _ : state)
        benchmark::DoNotOptimize (lumetra::isAcceptableStateText (text));

    setBlockCounters (state, block);
}

} // namespace

// block 0: a save as written; 1: the block at every bound; 2: one byte past the size bound; 3: 8 MB; 4: a
// save with a lying length field and 16 MB after it; 5: a text as large as block 4, refused.
BENCHMARK (restoreState)->ArgName ("block")->DenseRange (aSave, theTailBlocksSize)->Unit (benchmark::kMicrosecond);
BENCHMARK (saveAfterRestore)->ArgName ("block")->Arg (aSave)->Arg (atEveryBound)->Unit (benchmark::kMicrosecond);
BENCHMARK (restoreThenSave)->ArgName ("block")->Arg (aSave)->Arg (atEveryBound)->Unit (benchmark::kMicrosecond);
BENCHMARK (checkStateText)->ArgName ("block")->DenseRange (aSave, eightMegabytes)->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
