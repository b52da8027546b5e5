// Restoring saved states: a save as written, and large blocks of valid shape (megabytes of PARAM elements)
// that a project file may hold. Reports the time of setStateInformation, the allow-list check in front of
// JUCE's XML parser alone, and the throughput of each.
#include "HostileStateBlocks.h"
#include "LumetraProcessor.h"
#include "StateTextCheck.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

/** A save's declaration and root with the given number of PARAM elements (the five of a save, then more
    under other ids, which no parameter takes), as a block in JUCE's binary XML form. */
std::vector<std::uint8_t> stateBlock (int numElements)
{
    std::string text = lumetra::test::stateDeclaration + "<LUMETRA>";
    const char* ids[] { "amount", "mix", "original", "output", "place" };

    for (int i = 0; i < numElements; ++i)
    {
        const auto id = i < 5 ? std::string (ids[i]) : "extra" + std::to_string (i);
        text += R"(<PARAM id=")" + id + R"(" value=")" + std::to_string (i % 17) + R"(.0"/>)";
    }

    return lumetra::test::binaryStateBlock (text + "</LUMETRA>");
}

void restoreState (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    LumetraProcessor processor;
    const auto block = stateBlock (static_cast<int> (state.range (0)));

    for (auto _ : state)
        processor.setStateInformation (block.data(), static_cast<int> (block.size()));

    state.SetBytesProcessed (state.iterations() * static_cast<std::int64_t> (block.size()));
    state.counters["block_bytes"] = static_cast<double> (block.size());
}

void checkStateText (benchmark::State& state)
{
    const auto block = stateBlock (static_cast<int> (state.range (0)));
    const std::string_view text (reinterpret_cast<const char*> (block.data()) + 8, block.size() - 8);

    for (auto _ : state)
        benchmark::DoNotOptimize (lumetra::isAcceptableStateText (text));

    state.SetBytesProcessed (state.iterations() * static_cast<std::int64_t> (text.size()));
    state.counters["block_bytes"] = static_cast<double> (block.size());
}

} // namespace

// 5 elements: a save as written; 50,000 and 200,000: about 2 and 8 MB.
BENCHMARK (restoreState)->ArgName ("elements")->Arg (5)->Arg (50000)->Arg (200000)->Unit (benchmark::kMillisecond);
BENCHMARK (checkStateText)->ArgName ("elements")->Arg (5)->Arg (50000)->Arg (200000)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
