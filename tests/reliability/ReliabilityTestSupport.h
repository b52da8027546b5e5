#pragma once

// Buffers and signals for the extreme-host tests. Every channel is its own heap block of exactly the
// block's length, so that under AddressSanitizer a read or write past a block's end, or of a channel that
// the buffer does not have, is reported where it happens.

#include "ProcessorTestAccess.h"
#include "PlaceCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace lumetra::test
{

/** A host's buffer: numChannels separate heap blocks of numSamples floats each. A block of 0 samples still
    gets one float (JUCE's buffer wants a pointer per channel), which holds a sentinel to check. */
class ExactBuffer
{
public:
    static constexpr float sentinel = 12345.0f;

    ExactBuffer (int numChannels, int numSamples)
        : length (numSamples)
    {
        for (int ch = 0; ch < numChannels; ++ch)
        {
            channels.push_back (std::make_unique<float[]> (static_cast<std::size_t> (std::max (numSamples, 1))));
            pointers.push_back (channels.back().get());

            if (numSamples == 0)
                pointers.back()[0] = sentinel;
        }
    }

    /** A buffer that refers to the blocks, as JUCE's wrapper hands the host's channels to the processor. */
    juce::AudioBuffer<float> view()
    {
        float* const* data = pointers.empty() ? &noChannels : pointers.data();
        return juce::AudioBuffer<float> (data, static_cast<int> (pointers.size()), length);
    }

    float* channel (int ch) { return pointers[static_cast<std::size_t> (ch)]; }
    int numChannels() const { return static_cast<int> (pointers.size()); }
    int numSamples() const { return length; }

private:
    int length;
    std::vector<std::unique_ptr<float[]>> channels;
    std::vector<float*> pointers;
    float* noChannels = nullptr;
};

/** A deterministic test signal: a loud tone pair plus white noise, different on each channel. */
class TestSignal
{
public:
    explicit TestSignal (double sampleRateToUse, float peak = 0.9f, std::uint32_t seed = 0x12345678u)
        : rate (sampleRateToUse), level (peak), state (seed) {}

    void fill (ExactBuffer& buffer)
    {
        for (int i = 0; i < buffer.numSamples(); ++i, ++time)
        {
            for (int ch = 0; ch < buffer.numChannels(); ++ch)
                buffer.channel (ch)[i] = next (ch);
        }
    }

    float next (int ch)
    {
        const double t = static_cast<double> (time) / rate;
        const double tone = 0.5 * std::sin (2.0 * 3.141592653589793 * 110.0 * t + ch)
                          + 0.2 * std::sin (2.0 * 3.141592653589793 * 2500.0 * t);
        return static_cast<float> (level * (tone + 0.3 * noise()));
    }

private:
    double noise()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double> (state >> 8) * (2.0 / 16777216.0) - 1.0;
    }

    double rate;
    float level;
    std::uint32_t state;
    std::int64_t time = 0;
};

/** Sets every parameter so that the processor's output is the engine's own: the place at full amount and
    mix, 0 dB, Hear Original off. */
inline void setFullPlaceSound (LumetraProcessor& p, int row)
{
    setParameter (p, "place", static_cast<float> (row));
    setParameter (p, "amount", 100.0f);
    setParameter (p, "mix", 100.0f);
    setParameter (p, "output", 0.0f);
    setParameter (p, "original", 0.0f);
}

/** The largest magnitude that the engine's soft clipper lets through, as a float, with room for the float
    rounding of the processor's dry/wet sum ((wet - dry) + dry) at a dry magnitude of at most 1. */
inline float softClipCeiling()
{
    return 0.99f + 2.0f * std::numeric_limits<float>::epsilon();
}

} // namespace lumetra::test
