// GoogleTest entry point of the host tests: the host's message manager lives for the whole run, as in a
// DAW. Takes --vst3=<module> and --reference-dir=<folder> besides GoogleTest's own options.
#include "PluginHost.h"

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    lumetra::host::parseCommandLine (argc, argv);

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
