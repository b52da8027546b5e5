// Restoring saved states: a save as written, and large blocks of valid shape (megabytes of PARAM elements)
// that a project file may hold. Reports the time of setStateInformation, the allow-list check in front of
// JUCE's XML parser alone, and the throughput of each.
#include "LumetraProcessor.h"
#include "StateTextCheck.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

/** A block in JUCE's binary XML form: a save's declaration and root with the given number of PARAM
    elements (the five of a save, then repeats of "amount" under other ids, which no parameter takes). */
std::vector<char> stateBlock (int numElements)
{
    std::string text = R"(<?xml version="1.0" encoding="UTF-8"?> <LUMETRA>)";
    const char* ids[] { "amount", "mix", "original", "output", "place" };

    for (int i = 0; i < numElements; ++i)
    {
        const auto id = i < 5 ? std::string (ids[i]) : "extra" + std::to_string (i);
        text += R"(<PARAM id=")" + id + R"(" value=")" + std::to_string (i % 17) + R"(.0"/>)";
    }

    text += "</LUMETRA>";

    std::vector<char> block { 'V', 'C', '2', '!' };
    const auto length = static_cast<std::uint32_t> (text.size());
    for (int i = 0; i < 4; ++i)
        block.push_back (static_cast<char> (length >> (8 * i)));
    block.insert (block.end(), text.begin(), text.end());
    block.push_back ('\0');
    return block;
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
    const std::string_view text (block.data() + 8, block.size() - 9);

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
