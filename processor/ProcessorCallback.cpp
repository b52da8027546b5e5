// The audio callback: the engine, the place fade, the Hear Original blend, the output gain ramp and the meter.
// Runs on the host's audio thread: no allocation (except the engine's filter list when it switches place),
// no lock, no wait.
#include "LumetraProcessor.h"
#include "PlaceCatalogue.h"

#include <algorithm>
#include <cmath>

void LumetraProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& /*midi*/)
{
    // Decaying filter, reverb and envelope states would otherwise turn denormal and cost time.
    const juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int numChannels = std::min (buffer.getNumChannels(), 2);

    if (numSamples <= 0 || numChannels <= 0)
        return;

    // One atomic load per parameter; a change during the block takes effect at the next one.
    const auto row = juce::jlimit (0, lumetra::numPlaces - 1,
                                   juce::roundToInt (parameters.getRawParameterValue ("place")->load()));
    const int placeId = lumetra::places[row].id;
    const double amount = static_cast<double> (parameters.getRawParameterValue ("amount")->load()) / 100.0;
    const double mix = static_cast<double> (parameters.getRawParameterValue ("mix")->load()) / 100.0;
    const float targetGain = juce::Decibels::decibelsToGain (parameters.getRawParameterValue ("output")->load());
    const float targetBlend = parameters.getRawParameterValue ("original")->load() > 0.5f ? 0.0f : 1.0f;

    if (currentPlace < 0)
        currentPlace = placeId; // first block after prepare: no fade
    else if (placeId != currentPlace)
        pendingPlace = placeId; // a newer change replaces an older pending one; the fade carries on

    // The engine runs the current place until the fade-out ends, never the pending one.
    engine.configure (currentPlace, amount, mix);

    float* const left = buffer.getWritePointer (0);
    float* const right = numChannels == 2 ? buffer.getWritePointer (1) : nullptr;

    const float gainStep = (targetGain - outputGain) / static_cast<float> (numSamples);
    float peak = 0.0f;

    // The place sound: the engine's output faded against the dry input, at the output gain.
    // The output: the place sound blended with the untouched input by the Hear Original blend.
    const auto mixOutput = [this] (float wet, float dry) noexcept
    {
        const float placeSound = ((wet - dry) * placeFade + dry) * outputGain;

        if (processedBlend >= 1.0f)
            return placeSound;

        if (processedBlend <= 0.0f)
            return dry;

        return (placeSound - dry) * processedBlend + dry;
    };

    for (int i = 0; i < numSamples; ++i)
    {
        if (pendingPlace >= 0)
        {
            placeFade -= fadeStep;

            if (placeFade <= 0.0f)
            {
                // The silent point of the change: the new place starts from cleared states.
                placeFade = 0.0f;
                currentPlace = pendingPlace;
                pendingPlace = -1;
                engine.configure (currentPlace, amount, mix);
                engine.reset();
            }
        }
        else if (placeFade < 1.0f)
        {
            placeFade = std::min (placeFade + fadeStep, 1.0f);
        }

        processedBlend += juce::jlimit (-fadeStep, fadeStep, targetBlend - processedBlend);
        outputGain += gainStep;

        const float dryLeft = left[i];
        const float dryRight = right != nullptr ? right[i] : dryLeft;
        double wetLeft = dryLeft;
        double wetRight = dryRight;
        engine.processSample (wetLeft, wetRight);

        const float outLeft = mixOutput (static_cast<float> (wetLeft), dryLeft);
        left[i] = outLeft;
        peak = std::max (peak, std::abs (outLeft));

        // A mono buffer drops the engine's right output.
        if (right != nullptr)
        {
            const float outRight = mixOutput (static_cast<float> (wetRight), dryRight);
            right[i] = outRight;
            peak = std::max (peak, std::abs (outRight));
        }
    }

    // The next block's ramp starts from the target itself, not from the sum of the steps.
    outputGain = targetGain;

    // The meter decays by 0.85 per block; a louder block raises it at once.
    outputLevel.exchange (std::max (outputLevel.load() * 0.85f, peak));
}
