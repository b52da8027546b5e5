// The processor's shell: buses, construction, preparation and the host's fixed queries.
#include "LumetraProcessor.h"

#include "LumetraEditor.h"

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
    // The engine runs from 1 Hz to 10 MHz (13 times the highest rate in use). Below, its oscillator steps
    // grow to infinity at the smallest rates and take its delay-line reads out of range; above, its lines
    // grow beyond any memory (infinity without end). A rate outside, NaN included, becomes 48000.
    currentSampleRate = sampleRate >= 1.0 && sampleRate <= 1.0e7 ? sampleRate : 48000.0;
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
    prepared = true;
}

void LumetraProcessor::releaseResources()
{
    // The engine's delay lines stay allocated until destruction; blocks pass through until the next prepare.
    prepared = false;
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
