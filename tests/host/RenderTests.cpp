// The module, driven by a host, renders exactly what the plug-in's processor renders on its own.
#include "HostedReferenceRender.h"

#include <gtest/gtest.h>

namespace
{
using namespace lumetra::scenario;
using lumetra::host::createWithChannels;

// Builds the scenario's unprocessed input in the layout of a render output, frames one after
// another with the channels of a frame side by side, so index frame × numChannels + channel lines
// up with the hosted render sample for sample.
std::vector<float> inputOf (const Scenario& scenario)
{
    std::vector<float> input;
    input.reserve (scenarioSampleCount (scenario));

    // The frame count is taken in 64 bits; the reference scenario gives 200 × 512 = 102400 frames,
    // twice that many samples in stereo.
    for (std::int64_t frame = 0; frame < static_cast<std::int64_t> (scenario.numBlocks) * blockSize; ++frame)
        for (int channel = 0; channel < scenario.numChannels; ++channel)
            input.push_back (inputSample (channel, frame));

    return input;
}

class HostRender : public lumetra::host::HostedReferenceRender
{
};
} // namespace

TEST_P (HostRender, EqualsTheProcessorsOwnRenderSampleForSample)
{
    // A tolerance of 0.0 means any difference at all, however small, sets firstIndex; only the
    // first min(size) samples are compared.
    const auto difference = compareSamples (hosted, reference, 0.0);
    EXPECT_EQ (difference.firstIndex, -1) << "first differing sample " << difference.firstIndex << " (frame "
                                          << difference.firstIndex / numChannels << "), largest difference "
                                          << difference.largest;

    // The comparison means something only when the plug-in changed the sound.
    EXPECT_GT (compareSamples (hosted, inputOf (scenario), 0.0).largest, 0.1);
}

// Runs each test of the suite twice, with the parameter 2 and then 1.
INSTANTIATE_TEST_SUITE_P (MonoAndStereo, HostRender, ::testing::Values (2, 1), lumetra::host::monoOrStereo);

TEST (HostBypass, TheWrappersBypassPassesTheInputThroughUntouched)
{
    juce::String error;
    auto plugin = createWithChannels (2, error);
    ASSERT_NE (plugin, nullptr) << error;

    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);

    plugin->prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize), input (2, blockSize);
    juce::MidiBuffer midi;

    // Each block refills `input` with that block's scenario signal and processes a copy, so
    // `input` stays the untouched reference for equalsInput.
    const auto processBlock = [&] (int block)
    {
        fillInput (input, block);
        buffer.makeCopyOf (input);
        plugin->processBlock (buffer, midi);
    };

    const auto equalsInput = [&]
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                if (buffer.getSample (channel, i) != input.getSample (channel, i))
                    return false;

        return true;
    };

    // Block 0 with bypass off must change the sound, or the pass-through checks that follow would
    // prove nothing.
    processBlock (0);
    EXPECT_FALSE (equalsInput()) << "the plug-in did not process";

    // Blocks 1 to 7 run bypassed and must equal their input bit for bit.
    bypass->setValueNotifyingHost (1.0f);

    for (int block = 1; block < 8; ++block)
    {
        processBlock (block);
        EXPECT_TRUE (equalsInput()) << "block " << block;
    }

    bypass->setValueNotifyingHost (0.0f);
    processBlock (8);
    EXPECT_FALSE (equalsInput()) << "the plug-in did not resume";

    plugin->releaseResources();
}
