#pragma once

// For the benchmarks that run host blocks: the program material as the host's float channels, looped block
// by block, and the engine alone over such a block.

#include "BenchmarkSupport.h"
#include "PlaceEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace lumetra::bench
{

/** programMaterial, scaled by `gain`, as two float channels. */
inline juce::AudioBuffer<float> programMaterialBuffer (double sampleRate, int frames, double gain)
{
    const auto material = programMaterial (sampleRate, frames);
    juce::AudioBuffer<float> buffer (2, static_cast<int> (material.size()));

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        buffer.setSample (0, i, static_cast<float> (gain * material[static_cast<std::size_t> (i)].first));
        buffer.setSample (1, i, static_cast<float> (gain * material[static_cast<std::size_t> (i)].second));
    }

    return buffer;
}

/** Copies the material from `position` into the whole block and moves `position` on, back to the start
    when the next block would run past the end. */
inline void copyNextBlock (const juce::AudioBuffer<float>& material, juce::AudioBuffer<float>& block, int& position)
{
    const int blockFrames = block.getNumSamples();
    block.copyFrom (0, 0, material, 0, position, blockFrames);
    block.copyFrom (1, 0, material, 1, position, blockFrames);
    position += blockFrames;

    if (position + blockFrames > material.getNumSamples())
        position = 0;
}

/** The engine alone over a stereo block, frame by frame in double precision, as the processor runs it. */
inline void processWithEngine (PlaceEngine& engine, juce::AudioBuffer<float>& block)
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
}

} // namespace lumetra::bench
