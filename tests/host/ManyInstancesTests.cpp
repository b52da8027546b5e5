// Many instances of the module side by side, as in a session with the plug-in on many tracks.
#include "PluginHost.h"
#include "ScenarioRenderer.h"

#include <gtest/gtest.h>

namespace
{
using namespace lumetra::scenario;

constexpr int numInstances = 16;

/** Instance i runs place row i with its own amount and mix; every third one changes place halfway. */
Scenario scenarioFor (int index)
{
    Scenario s;
    s.numBlocks = 40;
    s.changes = {
        { 0, "Place", placeValue (index) },
        { 0, "Amount", percentValue (static_cast<float> (40 + 4 * index)) },
        { 0, "Mix", percentValue (static_cast<float> (100 - 2 * index)) },
    };

    if (index % 3 == 0)
        s.changes.push_back ({ 20, "Place", placeValue ((index + 7) % 17) });

    return s;
}

std::unique_ptr<juce::AudioPluginInstance> create()
{
    juce::String error;
    auto plugin = lumetra::host::createInstance (error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}
} // namespace

TEST (HostManyInstances, SixteenInstancesTakingTurnsSoundAsEachDoesAlone)
{
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
    std::vector<std::unique_ptr<ScenarioRun>> runs;

    for (int i = 0; i < numInstances; ++i)
    {
        instances.push_back (create());
        ASSERT_NE (instances.back(), nullptr);
        runs.push_back (std::make_unique<ScenarioRun> (*instances.back(), scenarioFor (i)));
        ASSERT_TRUE (runs.back()->isValid()) << runs.back()->getMissingParameter();
    }

    for (auto& run : runs)
        run->prepare();

    // Alternate the order in which the instances take their turn, block by block.
    for (int block = 0; block < scenarioFor (0).numBlocks; ++block)
        for (int k = 0; k < numInstances; ++k)
            runs[static_cast<size_t> (block % 2 == 0 ? k : numInstances - 1 - k)]->processNextBlock();

    for (int i = 0; i < numInstances; ++i)
    {
        auto alone = create();
        ASSERT_NE (alone, nullptr);
        const auto expected = renderScenario (*alone, scenarioFor (i));
        const auto& actual = runs[static_cast<size_t> (i)]->getOutput();

        ASSERT_EQ (actual.size(), expected.size()) << "instance " << i;
        const auto difference = compareSamples (actual, expected, 0.0);
        EXPECT_EQ (difference.firstIndex, -1) << "instance " << i << ": largest difference " << difference.largest;
    }

    // Instances with different places must not all sound alike, or the comparison proves little.
    EXPECT_GT (compareSamples (runs[0]->getOutput(), runs[1]->getOutput(), 0.0).largest, 0.01);

    // Release in mixed order: odd ones first, then the even ones from the back.
    for (size_t i = 1; i < instances.size(); i += 2)
    {
        instances[i]->releaseResources();
        runs[i].reset();
        instances[i].reset();
    }

    for (size_t i = instances.size(); i-- > 0;)
    {
        if (instances[i] != nullptr)
        {
            instances[i]->releaseResources();
            runs[i].reset();
            instances[i].reset();
        }
    }
}
