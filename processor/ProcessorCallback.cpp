// The audio callback: the engine, the place fade, the Hear Original blend, the output gain ramp and the meter.
// Runs on the host's audio thread: no allocation (except the engine's filter list when it switches place),
// no lock, no wait.
#include "LumetraProcessor.h"
#include "PlaceCatalogue.h"

#include <algorithm>
#include <cmath>
#include <limits>

void LumetraProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& /*midi*/)
{
    // Decaying filter, reverb and envelope states would otherwise turn denormal and cost time.
    const juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int numChannels = std::min (buffer.getNumChannels(), 2);

    // Unprepared (never activated, or released), the engine has no delay lines to run on: the input
    // passes through, and nothing else changes.
    if (! prepared || numSamples <= 0 || numChannels <= 0)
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

    // The block's peak, kept per channel so that the two maxima do not wait on each other.
    float peakLeft = 0.0f;
    float peakRight = 0.0f;

    // Each stretch of frames takes two passes: the engine pass runs the place fade, the switch and the engine
    // frame by frame; the mixing pass then runs the blend, the gain ramp and the output with no call in its
    // loop, so that its running values stay in registers. Every value is the one a single pass would give.
    constexpr int framesPerPass = 64;
    float wetLeft[framesPerPass];
    float wetRight[framesPerPass];
    float fades[framesPerPass];

    for (int start = 0; start < numSamples; start += framesPerPass)
    {
        const int count = std::min (framesPerPass, numSamples - start);
        float* const passLeft = left + start;
        float* const passRight = right != nullptr ? right + start : nullptr;

        for (int i = 0; i < count; ++i)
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

            fades[i] = placeFade;

            // A NaN or infinite sample from upstream is taken as silence, here and in the mixing pass: in the
            // engine it would stay in the filter, delay and level states for the rest of the session.
            if (! std::isfinite (passLeft[i]))
                passLeft[i] = 0.0f;
            if (passRight != nullptr && ! std::isfinite (passRight[i]))
                passRight[i] = 0.0f;

            // A mono buffer feeds its one channel to both of the engine's inputs.
            double engineLeft = passLeft[i];
            double engineRight = passRight != nullptr ? passRight[i] : passLeft[i];
            engine.processSample (engineLeft, engineRight);
            wetLeft[i] = static_cast<float> (engineLeft);
            wetRight[i] = static_cast<float> (engineRight);
        }

        float blend = processedBlend;
        float gain = outputGain;

        // At its target the blend would only add 0: skipping the step keeps its chain out of the loop.
        const bool blendSettled = blend == targetBlend;

        for (int i = 0; i < count; ++i)
        {
            if (! blendSettled)
                blend += std::clamp (targetBlend - blend, -fadeStep, fadeStep);

            gain += gainStep;

            // The place sound: the engine's output faded against the dry input, at the output gain.
            // The output: the place sound blended with the untouched input by the Hear Original blend.
            const auto mixOutput = [fade = fades[i], gain, blend] (float wet, float dry) noexcept
            {
                const float placeSound = ((wet - dry) * fade + dry) * gain;

                if (blend >= 1.0f)
                    return placeSound;

                if (blend <= 0.0f)
                    return dry;

                return (placeSound - dry) * blend + dry;
            };

            const float outLeft = mixOutput (wetLeft[i], passLeft[i]);
            passLeft[i] = outLeft;
            peakLeft = std::max (peakLeft, std::abs (outLeft));

            // A mono buffer drops the engine's right output.
            if (passRight != nullptr)
            {
                const float outRight = mixOutput (wetRight[i], passRight[i]);
                passRight[i] = outRight;
                peakRight = std::max (peakRight, std::abs (outRight));
            }
        }

        processedBlend = blend;
        outputGain = gain;
    }

    // The next block's ramp starts from the target itself, not from the sum of the steps.
    outputGain = targetGain;

    // The meter decays by 0.85 per block; a louder block raises it at once. A peak that overflowed to
    // infinity counts as the largest float, which decays again: infinity would stay for good.
    const float peak = std::min (std::max (peakLeft, peakRight), std::numeric_limits<float>::max());
    outputLevel.exchange (std::max (outputLevel.load() * 0.85f, peak));
}
