#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#if defined(__SSE__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 1)
 #include <pmmintrin.h>
 #include <xmmintrin.h>
 #define LUMETRA_BENCH_HAS_MXCSR 1
#endif

namespace lumetra::bench
{

/** Flushes denormal numbers to zero on this thread, as a host's audio thread (and the processor's callback)
    does; without it, decaying filter and reverb tails would be measured at the cost of denormal arithmetic. */
inline void flushDenormals()
{
#if defined(LUMETRA_BENCH_HAS_MXCSR)
    _MM_SET_FLUSH_ZERO_MODE (_MM_FLUSH_ZERO_ON);
    _MM_SET_DENORMALS_ZERO_MODE (_MM_DENORMALS_ZERO_ON);
#endif
}

/** Deterministic stereo program material at realistic levels, as float-precision values (what a host
    delivers): a bass line and chords with harmonics around -20 dBFS, a decaying kick-like burst twice a
    second peaking near -6 dBFS, a hi-hat-like noise burst on the off-beat and a broadband noise floor near
    -50 dBFS. Computed once, before any timing. */
inline std::vector<std::pair<double, double>> programMaterial (double sampleRate, int frames)
{
    constexpr double twoPi = 6.283185307179586;
    std::vector<std::pair<double, double>> out (static_cast<std::size_t> (frames));
    std::uint32_t noise = 0x2545F491u;

    for (int n = 0; n < frames; ++n)
    {
        const double t = n / sampleRate;
        noise = noise * 1664525u + 1013904223u;
        const double white = static_cast<double> (noise >> 8) / 8388608.0 - 1.0;

        const double beat = std::fmod (t, 0.5);
        const double kick = 0.5 * std::exp (-beat * 18.0) * std::sin (twoPi * (50.0 + 90.0 * std::exp (-beat * 30.0)) * beat);
        const double offBeat = std::fmod (t + 0.25, 0.5);
        const double hat = 0.06 * std::exp (-offBeat * 120.0) * white;
        const double bass = 0.12 * std::sin (twoPi * 55.0 * t) + 0.04 * std::sin (twoPi * 110.0 * t);
        const double chordL = 0.05 * (std::sin (twoPi * 261.63 * t) + std::sin (twoPi * 329.63 * t) + 0.4 * std::sin (twoPi * 1046.5 * t));
        const double chordR = 0.05 * (std::sin (twoPi * 392.0 * t) + std::sin (twoPi * 329.63 * t) + 0.4 * std::sin (twoPi * 3136.0 * t));
        const double floorNoise = 0.003 * white;

        const auto left = static_cast<float> (kick + hat + bass + chordL + floorNoise);
        const auto right = static_cast<float> (kick - 0.7 * hat + bass + chordR - floorNoise);
        out[static_cast<std::size_t> (n)] = { left, right };
    }

    return out;
}

/** Runs the benchmark's iterations, one call of `runBlock` (a block of `blockFrames` frames) each, timed by
    hand for UseManualTime, and sets the counter ns_per_frame from the measured time, which it returns. */
template <typename RunBlock>
double timeEachBlock (benchmark::State& state, int blockFrames, RunBlock&& runBlock)
{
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
    return nsPerFrame;
}

/** Sets the counter core_percent: the share of one core that a stream at the sample rate takes. */
inline void setCorePercent (benchmark::State& state, double nsPerFrame, double sampleRate)
{
    state.counters["core_percent"] = nsPerFrame * sampleRate / 1e9 * 100.0;
}

} // namespace lumetra::bench
