#pragma once

#include "PlaceEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace lumetra
{
/** "70%": the value rounded to a whole number (halves to even). */
juce::String percentText (float value, int maximumLength);

/** "+6.0 dB", "0.0 dB", "-3.5 dB". */
juce::String decibelText (float value, int maximumLength);
} // namespace lumetra

struct LumetraProcessorTestAccess;

class LumetraProcessor : public juce::AudioProcessor
{
public:
    LumetraProcessor();
    ~LumetraProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;

    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    /** Sets "place" to a row (clamped to 0..16), notifying the host. */
    void selectPlace (int row);

    /** Moves "place" by a signed number of rows, wrapping around the 17 places. */
    void stepPlace (int delta);

    juce::AudioProcessorValueTreeState parameters;
    std::atomic<float> outputLevel { 0.0f };

private:
    friend struct LumetraProcessorTestAccess;

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

    lumetra::PlaceEngine engine;

    // False until the first prepareToPlay and again after releaseResources: until the host prepares the
    // processor, its blocks pass through untouched (some hosts process a plug-in they never activated).
    bool prepared = false;
    double currentSampleRate = 48000.0;
    int currentPlace = -1;
    float placeFade = 1.0f;
    float fadeStep = 1.0f / 480.0f;
    int pendingPlace = -1;
    float processedBlend = 1.0f;
    float outputGain = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumetraProcessor)
};
