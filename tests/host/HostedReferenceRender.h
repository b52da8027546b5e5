#pragma once

// The reference scenario rendered through the hosted module, beside the reference that
// lumetra_reference_render wrote from the processor constructed directly. The render tests of each
// platform compare the two in their own way.

#include "PluginHost.h"
#include "ScenarioRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lumetra::host
{

/** A new instance of the module's plug-in with `numChannels` (1 or 2) on its main input and output, or
    nullptr with an error text. */
inline std::unique_ptr<juce::AudioPluginInstance> createWithChannels (int numChannels, juce::String& error)
{
    auto plugin = createInstance (error);

    if (plugin != nullptr && ! lumetra::scenario::setScenarioLayout (*plugin, numChannels))
    {
        error = "the hosted instance refused " + juce::String (numChannels) + " channel(s)";
        return nullptr;
    }

    return plugin;
}

/** Parameter: the channel count. SetUp reads the reference and renders the same scenario through a hosted
    instance; when either fails, the test fails there. */
class HostedReferenceRender : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        numChannels = GetParam();
        scenario = lumetra::scenario::referenceScenario (numChannels);

        const auto referenceFile = getReferenceFolder().getChildFile (lumetra::scenario::referenceFileName (numChannels));
        reference = lumetra::scenario::readFloatFile (referenceFile.getFullPathName().toStdString());
        ASSERT_EQ (reference.size(), lumetra::scenario::scenarioSampleCount (scenario)) << referenceFile.getFullPathName();

        juce::String error;
        plugin = createWithChannels (numChannels, error);
        ASSERT_NE (plugin, nullptr) << error;

        hosted = lumetra::scenario::renderScenario (*plugin, scenario);
        ASSERT_EQ (hosted.size(), reference.size());
    }

    int numChannels = 0;
    lumetra::scenario::Scenario scenario;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::vector<float> reference; // the processor's own render
    std::vector<float> hosted;    // the hosted instance's render
};

/** Names the instances of a test over the channel counts 2 and 1. */
inline std::string monoOrStereo (const ::testing::TestParamInfo<int>& channels)
{
    return channels.param == 1 ? "Mono" : "Stereo";
}

} // namespace lumetra::host
