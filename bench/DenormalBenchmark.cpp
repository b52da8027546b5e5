// Decaying tails and denormal numbers: after loud input stops, the filter, reverb, compressor and level-tracker
// states decay toward zero and, left alone, pass through the denormal range, where every arithmetic operation
// on them can cost tens of times more. processBlock flushes denormals for its whole call, so a block of the
// tail must cost no more than a block of the loud input that came before it.
//
// For each place, at 48 kHz in blocks of 512 frames:
//   loud         processBlock on loud program material (peaks near full scale);
//   tail/<s>     processBlock on silence, s seconds after the loud input stopped (the silence before the
//                measurement is run untimed);
//   engine/...   the engine alone in the same loop WITHOUT flushing denormals, loud and at the longest tail:
//                what the flush saves, if the tail reaches the denormal range at all.
// Counters: ns_per_frame. Each measurement runs a fixed number of blocks, so that its tail has a known age.
// Run a Release build (the unflushed engine crawls through its 300 s of tail before measuring: all places
// take about ten minutes; a filter such as '^13_' picks one place):
//   build/test/bench/lumetra_denormal_bench [--benchmark_filter=^13_]

#include "LumetraProcessor.h"
#include "PlaceCatalogue.h"
#include "ProcessorBenchmarkSupport.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <string>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockFrames = 512;
constexpr int measuredBlocks = 1000; // about 10.7 s of audio per measurement
constexpr int tailSeconds[] { 1, 30, 300 };

/** Four seconds of program material, 12 dB louder than its nominal level, as the host's float channels. */
const juce::AudioBuffer<float>& loudMaterial()
{
    static const auto buffer = lumetra::bench::programMaterialBuffer (sampleRate, 4 * static_cast<int> (sampleRate), 4.0);
    return buffer;
}

int blocksFor (double seconds)
{
    return static_cast<int> (seconds * sampleRate / blockFrames);
}

/** Runs blocks through a block function: the loud material (looped) or silence. */
template <typename ProcessBlock>
class BlockFeeder
{
public:
    explicit BlockFeeder (ProcessBlock&& fn) : processBlock (std::forward<ProcessBlock> (fn)) {}

    void loud (int numBlocks)
    {
        const auto& input = loudMaterial();

        for (int b = 0; b < numBlocks; ++b)
        {
            lumetra::bench::copyNextBlock (input, block, position);
            run();
        }
    }

    void silence (int numBlocks)
    {
        for (int b = 0; b < numBlocks; ++b)
        {
            block.clear();
            run();
        }
    }

    /** Two seconds of the loud material; then, for tailAge < 0, times blocks of it one by one; otherwise
        runs tailAge seconds of silence untimed and times blocks of the silence that follows. The state gets
        the time. */
    void measure (benchmark::State& state, int tailAge)
    {
        loud (blocksFor (2.0));

        if (tailAge >= 0)
            silence (blocksFor (tailAge));

        const bool isLoud = tailAge < 0;
        lumetra::bench::timeEachBlock (state, blockFrames, [&] { isLoud ? loud (1) : silence (1); });
    }

private:
    void run()
    {
        processBlock (block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    ProcessBlock processBlock;
    juce::AudioBuffer<float> block { 2, blockFrames };
    int position = 0;
};

template <typename ProcessBlock>
BlockFeeder<ProcessBlock> makeFeeder (ProcessBlock&& fn)
{
    return BlockFeeder<ProcessBlock> (std::forward<ProcessBlock> (fn));
}

/** tailAge < 0: the loud material itself; otherwise silence, tailAge seconds after the loud input ended. */
void processorBlocks (benchmark::State& state, int row, int tailAge)
{
    LumetraProcessor processor;
    processor.selectPlace (row);
    processor.prepareToPlay (sampleRate, blockFrames);
    juce::MidiBuffer midi;

    auto feeder = makeFeeder ([&] (juce::AudioBuffer<float>& block) { processor.processBlock (block, midi); });
    feeder.measure (state, tailAge);
}

/** The engine alone, the processor's loop without its flush: denormals cost what they cost. */
void engineBlocksUnflushed (benchmark::State& state, int row, int tailAge)
{
    lumetra::PlaceEngine engine;
    engine.prepare (sampleRate);
    engine.configure (lumetra::places[row].id, 0.7, 1.0);

    auto feeder = makeFeeder ([&] (juce::AudioBuffer<float>& block) { lumetra::bench::processWithEngine (engine, block); });
    feeder.measure (state, tailAge);
}

void registerAll()
{
    for (int row = 0; row < lumetra::numPlaces; ++row)
    {
        const std::string place = std::to_string (row) + "_" + juce::String (lumetra::placeName (lumetra::places[row].id))
                                                                  .removeCharacters (" '").toStdString();
        const auto add = [] (const std::string& name, auto fn, int r, int age)
        {
            benchmark::RegisterBenchmark (name.c_str(), fn, r, age)
                ->Iterations (measuredBlocks)
                ->UseManualTime()
                ->Unit (benchmark::kMicrosecond);
        };

        add (place + "/loud", processorBlocks, row, -1);
        for (const int age : tailSeconds)
            add (place + "/tail/" + std::to_string (age) + "s", processorBlocks, row, age);

        add (place + "/engine_unflushed/loud", engineBlocksUnflushed, row, -1);
        add (place + "/engine_unflushed/tail/" + std::to_string (tailSeconds[2]) + "s", engineBlocksUnflushed, row,
             tailSeconds[2]);
    }
}
} // namespace

int main (int argc, char** argv)
{
    // The processor's parameter state runs a timer: JUCE's message manager must exist, as in a host.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    // This thread keeps denormals ON (no flush): the processor flushes inside processBlock by itself, and
    // the unflushed engine runs show what that saves.
    loudMaterial(); // built before any timing
    registerAll();

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
