#pragma once

// The fixed render that the hosted plug-in is compared against: the input signal, the parameter changes,
// and the file format of a rendered output. Plain C++17 (no JUCE, no operating system), so any host
// program, on any platform, can render the same scenario and read the reference file written here.
//
// Reference file: the output as 32-bit IEEE floats, little-endian, frames one after another and the
// channels of a frame interleaved (left, right), no header. A stereo reference holds
// 2 x referenceBlocks x blockSize floats, a mono one half as many.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace lumetra::scenario
{

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int referenceBlocks = 200; // 102400 frames, a little over two seconds

/** A parameter change that a host makes just before a block: the parameter by its display name (VST3
    hosts see hashed ids, names are what stays), the value normalised to 0..1 as every host sends it. */
struct ParameterChange
{
    int block;
    const char* parameter;
    float value;
};

struct Scenario
{
    int numChannels = 2;
    int numBlocks = referenceBlocks;
    std::vector<ParameterChange> changes;
};

// Normalised values of the plug-in's parameters. Every operation is a single IEEE division or addition,
// so each platform computes the same float.
constexpr float placeValue (int row) { return static_cast<float> (row) / 16.0f; }
constexpr float percentValue (float percent) { return percent / 100.0f; }
constexpr float decibelValue (float decibels) { return (decibels + 24.0f) / 36.0f; }
constexpr float switchValue (bool on) { return on ? 1.0f : 0.0f; }

/** The reference scenario. A host hands new values to the plug-in with the first block, after its
    activation, so the values at block 0 keep "Output" and "Hear Original" at their defaults (the
    activation sets the gain and the blend at once from them). The place fade takes 576 samples at
    48 kHz, longer than one block: the changes at blocks 120 and 121 fall within one fade-out. */
inline Scenario referenceScenario (int numChannels)
{
    Scenario s;
    s.numChannels = numChannels;
    s.numBlocks = referenceBlocks;
    s.changes = {
        { 0, "Place", placeValue (0) }, // Car Stereo
        { 0, "Amount", percentValue (70.0f) },
        { 0, "Mix", percentValue (100.0f) },
        { 24, "Place", placeValue (13) }, // Worn Vinyl: crackle and pops from the random generator
        { 24, "Amount", percentValue (100.0f) },
        { 48, "Place", placeValue (9) }, // AM Radio, half wet and quieter
        { 48, "Amount", percentValue (40.0f) },
        { 48, "Mix", percentValue (60.0f) },
        { 48, "Output", decibelValue (-6.0f) },
        { 72, "Hear Original", switchValue (true) },
        { 84, "Hear Original", switchValue (false) },
        { 96, "Place", placeValue (14) }, // Pocket Cassette: wow, flutter and hiss
        { 96, "Mix", percentValue (100.0f) },
        { 96, "Output", decibelValue (6.0f) },
        { 120, "Place", placeValue (6) },  // Neighbour's Party ...
        { 121, "Place", placeValue (12) }, // ... replaced by Old TV within the fade-out
        { 144, "Place", placeValue (4) },  // Boombox, loud: saturation, clipping, output soft clip
        { 144, "Amount", percentValue (100.0f) },
        { 144, "Output", decibelValue (12.0f) },
        { 168, "Place", placeValue (16) }, // 78 RPM at low amount
        { 168, "Amount", percentValue (15.0f) },
        { 168, "Output", decibelValue (-24.0f) },
        { 184, "Output", decibelValue (0.0f) },
    };
    return s;
}

namespace detail
{
    /** A 32-bit integer hash (lowbias32): white noise as a function of the sample position. */
    constexpr std::uint32_t hash (std::uint32_t x)
    {
        x ^= x >> 16;
        x *= 0x7feb352dU;
        x ^= x >> 15;
        x *= 0x846ca68bU;
        x ^= x >> 16;
        return x;
    }

    /** Triangle wave of a whole-sample period, -1..1, computed exactly from integers. */
    inline float triangle (std::int64_t frame, int period)
    {
        const auto phase = static_cast<int> (frame % period);
        const int numerator = 2 * period - 4 * std::abs (2 * phase - period);
        return static_cast<float> (numerator) / static_cast<float> (2 * period);
    }

    /** Level of the input by block: quiet, normal, silent (tails, added noises alone), hot (above 0 dBFS). */
    inline float level (std::int64_t block)
    {
        constexpr float levels[] = { 0.5f, 0.25f, 0.8f, 0.0f, 0.5f, 1.5f, 0.7f, 0.35f };
        return levels[static_cast<std::size_t> (block / 25) % (sizeof (levels) / sizeof (levels[0]))];
    }
} // namespace detail

/** Input sample of a channel (0 left, 1 right; a mono scenario uses channel 0) at a frame: a triangle
    tone plus white noise, different on the two channels. Integer arithmetic and single IEEE float
    operations only, so every platform computes the same bits (no transcendental functions, and no
    multiply-add that a compiler could fuse: each product is stored before it is added). */
inline float inputSample (int channel, std::int64_t frame)
{
    const int period = channel == 0 ? 109 : 241; // about 440 Hz and 199 Hz at 48 kHz
    const float tone = detail::triangle (frame, period);

    const auto bits = detail::hash (static_cast<std::uint32_t> (frame * 2 + channel) ^ 0x9e3779b9U);
    const float noise = static_cast<float> (static_cast<std::int32_t> (bits >> 8) - (1 << 23)) / 8388608.0f;

    const float lvl = detail::level (frame / blockSize);
    volatile float scaledTone = tone * lvl;
    volatile float scaledNoise = noise * (lvl * 0.25f);
    return scaledTone + scaledNoise;
}

inline std::string referenceFileName (int numChannels)
{
    return numChannels == 1 ? "lumetra-reference-mono.f32" : "lumetra-reference-stereo.f32";
}

inline std::size_t scenarioSampleCount (const Scenario& s)
{
    return static_cast<std::size_t> (s.numBlocks) * static_cast<std::size_t> (blockSize)
           * static_cast<std::size_t> (s.numChannels);
}

/** Writes interleaved samples as little-endian 32-bit floats. Returns false when the file cannot be written. */
inline bool writeFloatFile (const std::string& path, const std::vector<float>& samples)
{
    std::ofstream out (path, std::ios::binary | std::ios::trunc);

    for (const float sample : samples)
    {
        std::uint32_t bits = 0;
        std::memcpy (&bits, &sample, sizeof (bits));
        const char bytes[4] = { static_cast<char> (bits & 0xffU), static_cast<char> ((bits >> 8) & 0xffU),
                                static_cast<char> ((bits >> 16) & 0xffU), static_cast<char> ((bits >> 24) & 0xffU) };
        out.write (bytes, 4);
    }

    return static_cast<bool> (out);
}

/** Reads a file written by writeFloatFile. An unreadable file or one whose size is no multiple of 4 gives
    an empty vector. */
inline std::vector<float> readFloatFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    const std::vector<unsigned char> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());

    if (bytes.empty() || bytes.size() % 4 != 0)
        return {};

    std::vector<float> samples (bytes.size() / 4);

    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const auto* b = &bytes[i * 4];
        const std::uint32_t bits = static_cast<std::uint32_t> (b[0]) | (static_cast<std::uint32_t> (b[1]) << 8)
                                   | (static_cast<std::uint32_t> (b[2]) << 16) | (static_cast<std::uint32_t> (b[3]) << 24);
        std::memcpy (&samples[i], &bits, sizeof (bits));
    }

    return samples;
}

/** How two renders differ: the largest absolute difference and the first sample that differs by more than
    the tolerance (-1 when none does). Renders of different lengths are reported by the caller. */
struct Difference
{
    double largest = 0.0;
    std::int64_t firstIndex = -1;
};

inline Difference compareSamples (const std::vector<float>& a, const std::vector<float>& b, double tolerance)
{
    Difference d;
    const auto n = std::min (a.size(), b.size());

    for (std::size_t i = 0; i < n; ++i)
    {
        const double diff = std::abs (static_cast<double> (a[i]) - static_cast<double> (b[i]));

        // A NaN on one side only is a difference; NaN compares false to everything.
        const bool differs = diff > tolerance || (std::isnan (a[i]) != std::isnan (b[i]));

        if (differs && d.firstIndex < 0)
            d.firstIndex = static_cast<std::int64_t> (i);

        if (! std::isnan (diff))
            d.largest = std::max (d.largest, diff);
    }

    return d;
}

} // namespace lumetra::scenario
