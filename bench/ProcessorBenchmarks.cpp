// Cost of LumetraProcessor::processBlock per stereo frame at 48 kHz, for each place id, with host blocks of
// 64 and 512 frames; beside it the engine alone in the same loop (float block in, float block out), so that
// the callback's own overhead (parameter reads, configure, fades, blend, gain ramp, meter) shows directly.
//
// Counters: ns_per_frame, and core_percent, the share of one core that a 48 kHz stream takes. Run a Release
// build:
//   build/processor/bench/lumetra_processor_bench --benchmark_min_time=1

#include "BenchmarkSupport.h"
#include "LumetraProcessor.h"
#include "PlaceCatalogue.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <chrono>

namespace
{
constexpr double sampleRate = 48000.0;

/** Ten seconds of program material as the host's float channels. */
const juce::AudioBuffer<float>& material()
{
    static const auto buffer = []
    {
        const auto frames = lumetra::bench::programMaterial (sampleRate, 10 * static_cast<int> (sampleRate));
        juce::AudioBuffer<float> b (2, static_cast<int> (frames.size()));

        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            b.setSample (0, i, static_cast<float> (frames[static_cast<std::size_t> (i)].first));
            b.setSample (1, i, static_cast<float> (frames[static_cast<std::size_t> (i)].second));
        }

        return b;
    }();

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
        block.copyFrom (0, 0, input, 0, position, blockFrames);
        block.copyFrom (1, 0, input, 1, position, blockFrames);
        processBlock (block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
        position += blockFrames;

        if (position + blockFrames > input.getNumSamples())
            position = 0;
    };

    // One second first, so that the trackers, the compressor and the reverb are in their running state.
    for (int i = 0; i < static_cast<int> (sampleRate) / blockFrames; ++i)
        runBlock();

    double seconds = 0.0;

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        runBlock();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime (elapsed.count());
        seconds += elapsed.count();
    }

    const double nsPerFrame = seconds * 1e9 / (static_cast<double> (state.iterations()) * blockFrames);
    state.counters["ns_per_frame"] = nsPerFrame;
    state.counters["core_percent"] = nsPerFrame * sampleRate / 1e9 * 100.0;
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

    runTimed (state, blockFrames, [&] (juce::AudioBuffer<float>& block)
    {
        auto* left = block.getWritePointer (0);
        auto* right = block.getWritePointer (1);

        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            double l = left[i];
            double r = right[i];
            engine.processSample (l, r);
            left[i] = static_cast<float> (l);
            right[i] = static_cast<float> (r);
        }
    });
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
