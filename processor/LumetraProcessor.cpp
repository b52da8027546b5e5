// The processor's shell: buses, construction, preparation and the host's fixed queries.
#include "LumetraProcessor.h"

#include "LumetraEditor.h"

#include <cmath>

LumetraProcessor::LumetraProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, juce::Identifier ("LUMETRA"), createLayout())
{
}

LumetraProcessor::~LumetraProcessor() = default;

const juce::String LumetraProcessor::getName() const
{
    return "Lumetra";
}

void LumetraProcessor::prepareToPlay (double sampleRate, int /*maximumBlockSize*/)
{
    // A rate of 0, a negative rate, NaN or infinity fails this test (an infinite rate would size the delay
    // lines without end).
    currentSampleRate = sampleRate > 0.0 && std::isfinite (sampleRate) ? sampleRate : 48000.0;
    engine.prepare (currentSampleRate);

    // The next non-empty block takes the "place" parameter at once, without a fade.
    currentPlace = -1;
    pendingPlace = -1;
    placeFade = 1.0f;

    // A full swing of the place fade or of the Hear Original blend takes 12 ms.
    fadeStep = static_cast<float> (1.0 / (currentSampleRate * 0.012));

    // The blend and the gain start at their targets, so the first block has no ramp.
    processedBlend = parameters.getRawParameterValue ("original")->load() > 0.5f ? 0.0f : 1.0f;
    outputGain = juce::Decibels::decibelsToGain (parameters.getRawParameterValue ("output")->load());
}

void LumetraProcessor::releaseResources()
{
    // The engine's delay lines stay allocated until destruction.
}

double LumetraProcessor::getTailLengthSeconds() const
{
    return 1.0;
}

bool LumetraProcessor::acceptsMidi() const
{
    return false;
}

bool LumetraProcessor::producesMidi() const
{
    return false;
}

juce::AudioProcessorEditor* LumetraProcessor::createEditor()
{
    return new LumetraEditor (*this);
}

bool LumetraProcessor::hasEditor() const
{
    return true;
}

int LumetraProcessor::getNumPrograms()
{
    return 1;
}

int LumetraProcessor::getCurrentProgram()
{
    return 0;
}

void LumetraProcessor::setCurrentProgram (int /*index*/)
{
}

const juce::String LumetraProcessor::getProgramName (int index)
{
    // JUCE's VST3 wrapper publishes a program list for the one program, and VST3 validation rejects a
    // program without a name.
    return index == 0 ? juce::String ("Default") : juce::String();
}

void LumetraProcessor::changeProgramName (int /*index*/, const juce::String& /*newName*/)
{
}

bool LumetraProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    // Mono to mono or stereo to stereo; an absent or disabled bus gives an empty set and fails.
    const auto output = layout.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::stereo() && output != juce::AudioChannelSet::mono())
        return false;

    return layout.getMainInputChannelSet() == output;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new LumetraProcessor();
}
