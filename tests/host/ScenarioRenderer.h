#pragma once

// Runs a render scenario through any juce::AudioProcessor: the plug-in's processor constructed directly,
// or an instance hosted through JUCE's VST3 hosting. Parameters are found by their display names and set
// as a host sets them, with normalised values, just before the block they belong to.

#include "RenderScenario.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace lumetra::scenario
{

/** The processor's parameter with this display name, or nullptr. */
juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& name);

/** Sets the processor's main input and output to `numChannels` channels (1 mono, 2 stereo), as a scenario
    with that many channels wants. False when the processor refuses. */
bool setScenarioLayout (juce::AudioProcessor& processor, int numChannels);

/** Fills a buffer with the scenario's input for one block. */
void fillInput (juce::AudioBuffer<float>& buffer, int block);

/** One scenario on one processor, a block at a time, so that several processors can take turns. The
    processor's bus layout must already match the scenario's channel count. */
class ScenarioRun
{
public:
    ScenarioRun (juce::AudioProcessor& processorToUse, Scenario scenarioToRun);

    /** False when a parameter of the scenario does not exist; nothing can then be rendered. */
    bool isValid() const { return missingParameter.isEmpty(); }
    juce::String getMissingParameter() const { return missingParameter; }

    /** Prepares the processor (sample rate, block size) after setting the values of block 0. */
    void prepare();

    /** Sets the block's parameter changes, processes its input and keeps the output. */
    void processNextBlock();

    bool isFinished() const { return nextBlock >= scenario.numBlocks; }

    /** The output so far, frames interleaved. */
    const std::vector<float>& getOutput() const { return output; }

private:
    void applyChanges (int block);

    juce::AudioProcessor& processor;
    Scenario scenario;
    juce::Array<juce::AudioProcessorParameter*> targets; // one per change, same order
    juce::String missingParameter;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    std::vector<float> output;
    int nextBlock = 0;
};

/** Prepares, renders the whole scenario and releases the processor. Empty when a parameter is missing. */
std::vector<float> renderScenario (juce::AudioProcessor& processor, const Scenario& scenario);

} // namespace lumetra::scenario
