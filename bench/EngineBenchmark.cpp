// Cost of lumetra::PlaceEngine::processSample per stereo frame at 48 kHz, for each place id (0 = no place).
//
// Counters: ns_per_frame, and core_percent, the share of one core that a 48 kHz stream takes
// (ns_per_frame * 48000 / 1e9, in percent). The time column is per block of 480 frames. Run a Release
// build:
//   build/engine-bench/bench/lumetra_engine_bench --benchmark_min_time=1

#include "BenchmarkSupport.h"
#include "PlaceEngine.h"

#include <benchmark/benchmark.h>

#include <array>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockFrames = 480; // 10 ms, a common host block

const std::vector<std::pair<double, double>>& material()
{
    static const auto input = lumetra::bench::programMaterial (sampleRate, 10 * static_cast<int> (sampleRate));
    return input;
}

void processSample (benchmark::State& state)
{
    // On the thread that runs the benchmark, as a host flushes denormals on its audio thread.
    lumetra::bench::flushDenormals();

    const auto placeId = static_cast<int> (state.range (0));
    const auto& input = material();

    lumetra::PlaceEngine engine;
    engine.prepare (sampleRate);
    engine.configure (placeId, 0.7, 1.0);
    engine.reset();

    // One second first, so that the trackers, the compressor and the reverb are in their running state.
    std::array<float, 2 * blockFrames> output {};
    std::size_t position = 0;
    const auto runBlock = [&]
    {
        for (std::size_t n = 0; n < blockFrames; ++n)
        {
            auto [left, right] = input[position + n];
            engine.processSample (left, right);
            output[2 * n] = static_cast<float> (left);
            output[2 * n + 1] = static_cast<float> (right);
        }
        benchmark::DoNotOptimize (output.data());
        benchmark::ClobberMemory();
        position += blockFrames;
        if (position + blockFrames > input.size())
            position = 0;
    };
    for (int i = 0; i < static_cast<int> (sampleRate) / blockFrames; ++i)
        runBlock();

    // Each block is timed by hand, so that the counters can be derived from the measured time.
    const double nsPerFrame = lumetra::bench::timeEachBlock (state, blockFrames, runBlock);
    lumetra::bench::setCorePercent (state, nsPerFrame, sampleRate);
}

BENCHMARK (processSample)->ArgName ("place")->DenseRange (0, 17)->UseManualTime()->Unit (benchmark::kMicrosecond);
} // namespace

int main (int argc, char** argv)
{
    material(); // built before any timing

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
