// Saved states from project files that anyone may have written, restored into the built module through VST3
// hosting on the host's main thread, where hosts restore projects. On Linux CTest runs these with the main
// thread's stack limited to 1 MB (ulimit -s 1024), the default of a Windows program's main thread, which the
// Windows host is linked with.
#include "HostStateBlocks.h"
#include "HostileStateBlocks.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <iostream>
#include <vector>

namespace
{

std::vector<float> parameterValues (juce::AudioProcessor& plugin)
{
    std::vector<float> result;
    for (auto* parameter : plugin.getParameters())
        result.push_back (parameter->getValue());
    return result;
}

} // namespace

TEST (HostileState, EveryBlockIsIgnoredAndAValidSaveStillRestores)
{
    ASSERT_TRUE (lumetra::host::stackIsAtMostOneMegabyte()) << "run under ulimit -s 1024, as CTest does";

    juce::String error;
    auto plugin = lumetra::host::createInstance (error);
    ASSERT_NE (plugin, nullptr) << error;

    // Every parameter away from its default (at values that its steps hold exactly), so that a block that
    // moves one is seen.
    for (auto* parameter : plugin->getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue() > 0.5f ? 0.25f : 1.0f);

    const auto before = parameterValues (*plugin);

    juce::MemoryBlock saveBefore;
    plugin->getStateInformation (saveBefore);

    for (const auto& hostile : lumetra::test::hostileStateBlocks())
    {
        const auto block = lumetra::test::binaryStateBlock (hostile.text);
        const auto state = lumetra::host::hostStateWithComponentBlock (block.data(), block.size());

        const auto start = juce::Time::getMillisecondCounterHiRes();
        plugin->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

        // Reported: how long the host waited for the block to be refused. Asserted only against a hang.
        std::cout << hostile.name << ": " << hostile.text.size() << " bytes ignored in " << elapsed << " ms\n";
        EXPECT_LT (elapsed, 10000.0) << hostile.name;
        EXPECT_EQ (parameterValues (*plugin), before) << hostile.name;

        // The next save is the save from before, and a fresh instance takes it back whole.
        juce::MemoryBlock saved;
        plugin->getStateInformation (saved);
        EXPECT_EQ (saved, saveBefore) << hostile.name;

        auto fresh = lumetra::host::createInstance (error);
        ASSERT_NE (fresh, nullptr) << error;
        fresh->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
        EXPECT_EQ (parameterValues (*fresh), before) << hostile.name;
    }

    // A save from another instance still restores afterwards.
    auto other = lumetra::host::createInstance (error);
    ASSERT_NE (other, nullptr) << error;
    for (auto* parameter : other->getParameters())
        parameter->setValueNotifyingHost (parameter->getNumSteps() == 2 ? 0.0f : 0.5f);

    juce::MemoryBlock saved;
    other->getStateInformation (saved);
    plugin->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_EQ (parameterValues (*plugin), parameterValues (*other));
}
