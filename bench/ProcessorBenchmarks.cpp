// Cost of LumetraProcessor::processBlock per stereo frame at 48 kHz, for each place id, with host blocks of
// 64 and 512 frames; beside it the engine alone in the same loop (float block in, float block out), so that
// the callback's own overhead (parameter reads, configure, fades, blend, gain ramp, meter) shows directly.
//
// Counters: ns_per_frame, and core_percent, the share of one core that a 48 kHz stream takes. Run a Release
// build:
//   build/processor/bench/lumetra_processor_bench --benchmark_min_time=1

#include "LumetraProcessor.h"
#include "PlaceCatalogue.h"
#include "ProcessorBenchmarkSupport.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace
{
constexpr double sampleRate = 48000.0;

/** Ten seconds of program material as the host's float channels. */
const juce::AudioBuffer<float>& material()
{
    static const auto buffer = lumetra::bench::programMaterialBuffer (sampleRate, 10 * static_cast<int> (sampleRate), 1.0);
    return buffer;
}

int rowOf (int placeId)
{
    for (int row = 0; row < lumetra::numPlaces; ++row)
        if (lumetra::places[row].id == placeId)
            return row;

    return 0;
}

/** Feeds consecutive blocks of the material to a block function and times each block by hand; the copy of
    the input into the block is timed too, in both benchmarks alike. */
template <typename ProcessBlock>
void runTimed (benchmark::State& state, int blockFrames, ProcessBlock&& processBlock)
{
    const auto& input = material();
    juce::AudioBuffer<float> block (2, blockFrames);
    int position = 0;

    const auto runBlock = [&]
    {
        lumetra::bench::copyNextBlock (input, block, position);
        processBlock (block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
    };

    // One second first, so that the trackers, the compressor and the reverb are in their running state.
    for (int i = 0; i < static_cast<int> (sampleRate) / blockFrames; ++i)
        runBlock();

    const double nsPerFrame = lumetra::bench::timeEachBlock (state, blockFrames, runBlock);
    lumetra::bench::setCorePercent (state, nsPerFrame, sampleRate);
}

void processBlock (benchmark::State& state)
{
    const auto placeId = static_cast<int> (state.range (0));
    const auto blockFrames = static_cast<int> (state.range (1));

    LumetraProcessor processor;
    processor.selectPlace (rowOf (placeId));
    processor.prepareToPlay (sampleRate, blockFrames);
    juce::MidiBuffer midi;

    runTimed (state, blockFrames, [&] (juce::AudioBuffer<float>& block) { processor.processBlock (block, midi); });
}

void engineAlone (benchmark::State& state)
{
    const auto placeId = static_cast<int> (state.range (0));
    const auto blockFrames = static_cast<int> (state.range (1));

    lumetra::PlaceEngine engine;
    engine.prepare (sampleRate);
    engine.configure (placeId, 0.7, 1.0);

    runTimed (state, blockFrames, [&] (juce::AudioBuffer<float>& block) { lumetra::bench::processWithEngine (engine, block); });
}

void placesAndBlocks (benchmark::internal::Benchmark* b)
{
    for (const int blockFrames : { 64, 512 })
        for (int placeId = 1; placeId <= 17; ++placeId)
            b->Args ({ placeId, blockFrames });
}

BENCHMARK (engineAlone)->ArgNames ({ "place", "block" })->Apply (placesAndBlocks)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (processBlock)->ArgNames ({ "place", "block" })->Apply (placesAndBlocks)->UseManualTime()->Unit (benchmark::kMicrosecond);
} // namespace

int main (int argc, char** argv)
{
    // The processor's parameter state runs a timer: JUCE's message manager must exist, as in a host.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    // The processor flushes denormals itself; the engine alone needs it here to be measured alike.
    lumetra::bench::flushDenormals();
    material(); // built before any timing

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
