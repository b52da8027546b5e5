/*
 * Drives any processor through a scenario a block at a time. The ScenarioRun constructor resolves
 * each change's parameter by display name once; prepare sets the block-0 values and then calls
 * prepareToPlay; processNextBlock applies that block's changes, fills the input, processes it in
 * place and appends the result interleaved. renderScenario chains these steps and releases the
 * processor at the end. A parameter name that is not found makes the run invalid, and prepare and
 * processNextBlock then return at once.
 */
#include "ScenarioRenderer.h"

namespace lumetra::scenario
{

// Linear search compared on up to 1024 characters of each name; the first match wins.
juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& name)
{
    for (auto* parameter : processor.getParameters())
        if (parameter->getName (1024) == name)
            return parameter;

    return nullptr;
}

bool setScenarioLayout (juce::AudioProcessor& processor, int numChannels)
{
    // canonicalChannelSet gives mono for 1 and stereo for 2; input and output get the same set.
    const auto set = juce::AudioChannelSet::canonicalChannelSet (numChannels);
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    return processor.setBusesLayout (layout);
}

// Frame = block × blockSize + i: block 3, sample 10 is frame 1546.
void fillInput (juce::AudioBuffer<float>& buffer, int block)
{
    const auto firstFrame = static_cast<std::int64_t> (block) * blockSize;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, inputSample (channel, firstFrame + i));
}

ScenarioRun::ScenarioRun (juce::AudioProcessor& processorToUse, Scenario scenarioToRun)
    : processor (processorToUse), scenario (std::move (scenarioToRun)), buffer (scenario.numChannels, blockSize)
{
    // targets keeps one entry per change, nulls included, so index i in applyChanges is change i;
    // only the first missing name is recorded.
    for (const auto& change : scenario.changes)
    {
        auto* parameter = findParameter (processor, change.parameter);

        if (parameter == nullptr && missingParameter.isEmpty())
            missingParameter = change.parameter;

        targets.add (parameter);
    }

    output.reserve (scenarioSampleCount (scenario));
}

void ScenarioRun::applyChanges (int block)
{
    // applyChanges is reached only after the isValid checks, so no null target is dereferenced;
    // several changes for one block apply in list order.
    for (size_t i = 0; i < scenario.changes.size(); ++i)
        if (scenario.changes[i].block == block)
            targets.getUnchecked (static_cast<int> (i))->setValueNotifyingHost (scenario.changes[i].value);
}

void ScenarioRun::prepare()
{
    if (! isValid())
        return;

    applyChanges (0);
    processor.prepareToPlay (sampleRate, blockSize);
}

void ScenarioRun::processNextBlock()
{
    if (! isValid() || isFinished())
        return;

    // Values of block 0 were set before the activation; setting them again would be no change.
    if (nextBlock > 0)
        applyChanges (nextBlock);

    fillInput (buffer, nextBlock);
    processor.processBlock (buffer, midi);
    // Cleared every block so events left by the processor do not reach the next call.
    midi.clear();

    for (int i = 0; i < blockSize; ++i)
        for (int channel = 0; channel < scenario.numChannels; ++channel)
            output.push_back (buffer.getSample (channel, i));

    ++nextBlock;
}

std::vector<float> renderScenario (juce::AudioProcessor& processor, const Scenario& scenario)
{
    ScenarioRun run (processor, scenario);

    if (! run.isValid())
        return {};

    run.prepare();

    while (! run.isFinished())
        run.processNextBlock();

    processor.releaseResources();
    return run.getOutput();
}

} // namespace lumetra::scenario
