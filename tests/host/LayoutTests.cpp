// Bus layouts that a host may ask the module for, through the hosted instance.
#include "PluginHost.h"
#include "ScenarioRenderer.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;
using lumetra::host::makeLayout;

struct LayoutCase
{
    const char* description;
    Set input;
    Set output;
    bool accepted;
};

std::vector<LayoutCase> layoutCases()
{
    return {
        { "mono to mono", Set::mono(), Set::mono(), true },
        { "stereo to stereo", Set::stereo(), Set::stereo(), true },
        { "mono to stereo", Set::mono(), Set::stereo(), false },
        { "stereo to mono", Set::stereo(), Set::mono(), false },
        { "LCR", Set::createLCR(), Set::createLCR(), false },
        { "quadraphonic", Set::quadraphonic(), Set::quadraphonic(), false },
        { "5.1", Set::create5point1(), Set::create5point1(), false },
    };
}

/** Prepares, processes blocks of the scenario's input, releases; returns the last block's output. */
juce::AudioBuffer<float> processBlocks (juce::AudioProcessor& plugin, int numBlocks)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    plugin.prepareToPlay (48000.0, 512);

    for (int block = 0; block < numBlocks; ++block)
    {
        lumetra::scenario::fillInput (buffer, block);
        plugin.processBlock (buffer, midi);
    }

    plugin.releaseResources();
    return buffer;
}

class HostLayouts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::String error;
        plugin = lumetra::host::createInstance (error);
        ASSERT_NE (plugin, nullptr) << error;
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
} // namespace

TEST_F (HostLayouts, StereoByDefault)
{
    EXPECT_EQ (plugin->getBusesLayout(), makeLayout (Set::stereo(), Set::stereo()));
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
}

TEST_F (HostLayouts, OnlyMonoAndStereoWithTheInputEqualToTheOutputAreSupported)
{
    for (const auto& c : layoutCases())
        EXPECT_EQ (plugin->checkBusesLayoutSupported (makeLayout (c.input, c.output)), c.accepted) << c.description;

    // Asking changes nothing.
    EXPECT_EQ (plugin->getBusesLayout(), makeLayout (Set::stereo(), Set::stereo()));
}

TEST_F (HostLayouts, SettingALayoutTakesTheSupportedOnesAndKeepsTheCurrentOneOtherwise)
{
    for (const auto& c : layoutCases())
    {
        const auto before = plugin->getBusesLayout();
        const auto requested = makeLayout (c.input, c.output);

        EXPECT_EQ (plugin->setBusesLayout (requested), c.accepted) << c.description;
        EXPECT_EQ (plugin->getBusesLayout(), c.accepted ? requested : before) << c.description;
    }
}

TEST_F (HostLayouts, MonoStaysMonoThroughActivation)
{
    const auto mono = makeLayout (Set::mono(), Set::mono());
    ASSERT_TRUE (plugin->setBusesLayout (mono));

    plugin->prepareToPlay (48000.0, 512);
    EXPECT_EQ (plugin->getBusesLayout(), mono);
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 1);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 1);
    plugin->releaseResources();

    ASSERT_TRUE (plugin->setBusesLayout (makeLayout (Set::stereo(), Set::stereo())));
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
}

// A VST3 host may switch any bus off. JUCE's wrapper always agrees (it answers the host's bus activation
// with success), keeps the processor on a layout it accepts - here stereo in and out - and feeds it
// silence for a switched-off input. So the host sees the layout taken, and the plug-in processes silence.
TEST_F (HostLayouts, AHostMaySwitchTheInputOffAndThePluginThenProcessesSilence)
{
    const auto inputOff = makeLayout (Set::disabled(), Set::stereo());
    ASSERT_TRUE (plugin->setBusesLayout (inputOff));
    EXPECT_EQ (plugin->getBusesLayout(), inputOff);
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 0);

    const auto withInputOff = processBlocks (*plugin, 4);

    // The same plug-in on stereo, given silence.
    juce::String error;
    auto reference = lumetra::host::createInstance (error);
    ASSERT_NE (reference, nullptr) << error;

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    reference->prepareToPlay (48000.0, 512);

    for (int block = 0; block < 4; ++block)
    {
        buffer.clear();
        reference->processBlock (buffer, midi);
    }

    reference->releaseResources();

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (withInputOff.getSample (channel, i), buffer.getSample (channel, i)) << channel << ", " << i;
}

TEST_F (HostLayouts, AHostMaySwitchTheOutputOff)
{
    const auto outputOff = makeLayout (Set::stereo(), Set::disabled());
    ASSERT_TRUE (plugin->setBusesLayout (outputOff));
    EXPECT_EQ (plugin->getBusesLayout(), outputOff);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 0);

    // The processor still runs (on stereo, its output ignored); switching the output on again restores it.
    processBlocks (*plugin, 2);
    ASSERT_TRUE (plugin->setBusesLayout (makeLayout (Set::stereo(), Set::stereo())));

    const auto output = processBlocks (*plugin, 1);
    juce::AudioBuffer<float> input (2, 512);
    lumetra::scenario::fillInput (input, 0);

    float largestChange = 0.0f;

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 512; ++i)
            largestChange = std::max (largestChange, std::abs (output.getSample (channel, i) - input.getSample (channel, i)));

    EXPECT_GT (largestChange, 0.01f) << "the output was not processed";
}
