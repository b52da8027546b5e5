// What a host learns about the module before and right after it creates an instance.
#include "PluginHost.h"

#include <gtest/gtest.h>

TEST (HostDescription, TheModuleDescribesOneStereoAudioEffect)
{
    juce::String error;
    const auto descriptions = lumetra::host::describeModule (error);
    // The module must yield exactly one description. On any other count, describeModule's message
    // is printed and the test stops, since getFirst below needs an entry.
    ASSERT_EQ (descriptions.size(), 1) << error;

    const auto& d = *descriptions.getFirst();
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_EQ (d.name, "Lumetra");
    EXPECT_EQ (d.manufacturerName, "Velmorcast Audio");
    EXPECT_EQ (d.version, "1.0.0");

    // The category string is split at each "|". A check for "Fx" therefore matches only a whole
    // token, not part of a longer word.
    const auto categories = juce::StringArray::fromTokens (d.category, "|", {});
    EXPECT_TRUE (categories.contains ("Fx")) << d.category;
    EXPECT_TRUE (categories.contains ("Analyzer")) << d.category;
    EXPECT_FALSE (categories.contains ("Instrument")) << d.category;
    EXPECT_FALSE (d.isInstrument);

    // Both counts must be 2: a stereo input and a stereo output.
    const auto channels = lumetra::host::describedChannelCounts (d, error);
    EXPECT_EQ (channels.inputs, 2) << error;
    EXPECT_EQ (channels.outputs, 2) << error;
}

TEST (HostDescription, TheInstanceAnswersTheHostsQueries)
{
    juce::String error;
    auto plugin = lumetra::host::createInstance (error);
    ASSERT_NE (plugin, nullptr) << error;

    EXPECT_EQ (plugin->getName(), "Lumetra");
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_FALSE (plugin->isMidiEffect());
    EXPECT_FALSE (plugin->supportsDoublePrecisionProcessing());

    // One input bus and one output bus. The ASSERTs below guard getBus before its name is read.
    EXPECT_EQ (plugin->getBusCount (true), 1);
    EXPECT_EQ (plugin->getBusCount (false), 1);
    ASSERT_NE (plugin->getBus (true, 0), nullptr);
    ASSERT_NE (plugin->getBus (false, 0), nullptr);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");

    // Latency and tail are reported for the prepared sample rate.
    plugin->prepareToPlay (48000.0, 512);
    EXPECT_EQ (plugin->getLatencySamples(), 0);
    EXPECT_DOUBLE_EQ (plugin->getTailLengthSeconds(), 1.0);
    plugin->releaseResources();

    // At a second rate and block size, the tail must still be 1.0 s, not scaled with the rate.
    plugin->prepareToPlay (44100.0, 256);
    EXPECT_DOUBLE_EQ (plugin->getTailLengthSeconds(), 1.0);
    plugin->releaseResources();
}
