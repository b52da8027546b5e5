// Renders the reference scenario with the plug-in's processor constructed directly, as the plug-in's own
// code runs it without any wrapper, and writes the stereo and mono outputs to the given folder. The host
// tests render the same scenario through the built VST3 module and compare the two.
//
// Usage: lumetra_reference_render <output folder>

#include "LumetraProcessor.h"
#include "ScenarioRenderer.h"

#include <iostream>

namespace
{
bool renderTo (const juce::File& folder, int numChannels)
{
    LumetraProcessor processor;

    if (! lumetra::scenario::setScenarioLayout (processor, numChannels))
    {
        std::cerr << "the processor refused " << numChannels << " channel(s)\n";
        return false;
    }

    const auto scenario = lumetra::scenario::referenceScenario (numChannels);
    const auto output = lumetra::scenario::renderScenario (processor, scenario);

    if (output.size() != lumetra::scenario::scenarioSampleCount (scenario))
    {
        std::cerr << "the render is incomplete (a parameter of the scenario is missing)\n";
        return false;
    }

    const auto file = folder.getChildFile (lumetra::scenario::referenceFileName (numChannels));

    if (! lumetra::scenario::writeFloatFile (file.getFullPathName().toStdString(), output))
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return false;
    }

    std::cout << "wrote " << file.getFullPathName() << " (" << output.size() << " samples)\n";
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: lumetra_reference_render <output folder>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    const bool ok = renderTo (folder, 2) && renderTo (folder, 1);
    return ok ? 0 : 1;
}
