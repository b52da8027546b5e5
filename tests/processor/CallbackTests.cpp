#include "ProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using lumetra::test::Access;
using lumetra::test::rawValue;
using lumetra::test::setParameter;
using lumetra::test::SwitchingState;

constexpr double rate = 48000.0;

class Callback : public ::testing::Test
{
protected:
    void SetUp() override { p.prepareToPlay (rate, 1024); }

    /** The next stretch of a two-tone test signal that every place changes audibly. */
    juce::AudioBuffer<float> signal (int numChannels, int numSamples)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);

        for (int i = 0; i < numSamples; ++i, ++time)
        {
            const auto t = static_cast<double> (time) / rate;

            for (int ch = 0; ch < numChannels; ++ch)
                buffer.setSample (ch, i, static_cast<float> (0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t)
                                                             + 0.1 * std::sin (2.0 * juce::MathConstants<double>::pi * 3100.0 * t + ch)));
        }

        return buffer;
    }

    static juce::AudioBuffer<float> constant (int numChannels, int numSamples, float value)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);

        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, numSamples);

        return buffer;
    }

    juce::AudioBuffer<float> process (juce::AudioBuffer<float> buffer)
    {
        p.processBlock (buffer, midi);
        return buffer;
    }

    void run (int numSamples) { process (signal (2, numSamples)); }

    /** An engine that sees the same calls as the processor's, for comparing the place sound. */
    static lumetra::PlaceEngine referenceEngine (int placeId, double amount, double mix)
    {
        lumetra::PlaceEngine engine;
        engine.prepare (rate);
        engine.configure (placeId, amount, mix);
        return engine;
    }

    LumetraProcessor p;
    juce::MidiBuffer midi;
    juce::int64 time = 0;
};

TEST_F (Callback, PlaceChangeFadesOutOverTwelveMillisecondsSwitchesAndFadesBackIn)
{
    run (64);
    ASSERT_EQ (Access::currentPlace (p), 3);
    ASSERT_EQ (Access::placeFade (p), 1.0f);

    setParameter (p, "place", 5.0f); // "Outside the Club", id 2

    // Counting the first sample of this block as the first, the fade reaches 0 on the 577th.
    run (576);
    EXPECT_GT (Access::placeFade (p), 0.0f);
    EXPECT_EQ (Access::currentPlace (p), 3);
    EXPECT_EQ (Access::pendingPlace (p), 2);
    EXPECT_EQ (Access::engine (p).place, 3);

    run (1);
    EXPECT_EQ (Access::placeFade (p), 0.0f);
    EXPECT_EQ (Access::currentPlace (p), 2);
    EXPECT_EQ (Access::pendingPlace (p), -1);
    EXPECT_EQ (Access::engine (p).place, 2);

    // Back at 1 on the 577th sample after the switch.
    run (288);
    EXPECT_NEAR (Access::placeFade (p), 0.5f, 1e-4f);
    run (288);
    EXPECT_LT (Access::placeFade (p), 1.0f);
    run (1);
    EXPECT_EQ (Access::placeFade (p), 1.0f);
    EXPECT_EQ (Access::pendingPlace (p), -1);
}

TEST_F (Callback, ChangeDuringTheFadeInStartsTheFadeOutFromThePresentFade)
{
    run (64);
    setParameter (p, "place", 5.0f);
    run (577);
    ASSERT_EQ (Access::currentPlace (p), 2);

    run (100);
    const float fade = Access::placeFade (p);
    ASSERT_GT (fade, 0.15f);
    ASSERT_LT (fade, 0.2f);

    setParameter (p, "place", 9.0f); // "AM Radio", id 10
    run (1);
    EXPECT_EQ (Access::pendingPlace (p), 10);
    EXPECT_EQ (Access::placeFade (p), fade - Access::fadeStep (p));

    // From about 0.17 the fade-out takes about 100 samples, not 577.
    run (120);
    EXPECT_EQ (Access::currentPlace (p), 10);
    EXPECT_EQ (Access::engine (p).place, 10);
}

TEST_F (Callback, ChangeAndBackStillSwitchesThenChangesBack)
{
    run (64);
    setParameter (p, "place", 5.0f);
    run (100);
    setParameter (p, "place", 0.0f); // back to the current place, id 3
    run (477);

    // The current place's id equals the current place, so the second stayed pending and was switched to.
    EXPECT_EQ (Access::currentPlace (p), 2);
    EXPECT_EQ (Access::pendingPlace (p), -1);

    // The next block starts the change back; the fade stands at 0, so it lands on its first sample.
    run (1);
    EXPECT_EQ (Access::currentPlace (p), 3);
    EXPECT_EQ (Access::engine (p).place, 3);
    EXPECT_EQ (Access::pendingPlace (p), -1);
    EXPECT_EQ (Access::placeFade (p), 0.0f);
}

TEST_F (Callback, SecondThenThirdPlaceWithinOneFadeOutLandsOnTheThird)
{
    run (64);
    setParameter (p, "place", 5.0f);
    run (200);
    setParameter (p, "place", 9.0f);
    run (200);

    // The fade carries on from where it stood.
    EXPECT_EQ (Access::pendingPlace (p), 10);
    EXPECT_EQ (Access::currentPlace (p), 3);
    EXPECT_NEAR (Access::placeFade (p), 1.0f - 400.0f / 576.0f, 1e-4f);

    for (int i = 0; i < 177; ++i)
    {
        run (1);
        ASSERT_NE (Access::engine (p).place, 2) << "sample " << i;
    }

    EXPECT_EQ (Access::currentPlace (p), 10);
    EXPECT_EQ (Access::engine (p).place, 10);
    EXPECT_EQ (Access::pendingPlace (p), -1);
    EXPECT_EQ (Access::placeFade (p), 0.0f);
}

TEST_F (Callback, FirstBlockAfterPrepareTakesThePlaceAtOnce)
{
    setParameter (p, "place", 4.0f); // "Boombox", id 1
    const auto input = signal (2, 512);
    const auto output = process (input);

    EXPECT_EQ (Access::currentPlace (p), 1);
    EXPECT_EQ (Access::pendingPlace (p), -1);
    EXPECT_EQ (Access::placeFade (p), 1.0f);

    // The place sound from the first sample: the engine's output, with no fade.
    auto reference = referenceEngine (1, 0.7, 1.0);
    float largestChange = 0.0f;

    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        double left = input.getSample (0, i);
        double right = input.getSample (1, i);
        reference.processSample (left, right);
        ASSERT_NEAR (output.getSample (0, i), static_cast<float> (left), 1e-6f) << "sample " << i;
        ASSERT_NEAR (output.getSample (1, i), static_cast<float> (right), 1e-6f) << "sample " << i;
        largestChange = std::max (largestChange, std::abs (output.getSample (0, i) - input.getSample (0, i)));
    }

    EXPECT_GT (largestChange, 0.01f);
}

TEST_F (Callback, HearOriginalReachesTheUntouchedInputWithinTwelveMilliseconds)
{
    setParameter (p, "output", -6.0f);
    setParameter (p, "mix", 50.0f);
    run (256);

    // A place change in progress and Hear Original switched on together.
    setParameter (p, "place", 12.0f);
    setParameter (p, "original", 1.0f);
    const auto input = signal (2, 1024);
    const auto output = process (input);

    EXPECT_NE (output.getSample (0, 0), input.getSample (0, 0));

    // The blend reaches 0 on the 577th sample; from there on the output is the input itself.
    int differing = 0;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 576; i < input.getNumSamples(); ++i)
            differing += output.getSample (ch, i) != input.getSample (ch, i) ? 1 : 0;

    EXPECT_EQ (differing, 0);
    EXPECT_EQ (Access::processedBlend (p), 0.0f);

    // A whole block of the untouched input: the meter shows the input's peak when that is the larger.
    auto loud = signal (2, 256);
    loud.applyGain (3.0f);
    const float previous = p.outputLevel.load();
    const auto loudOut = process (loud);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < loud.getNumSamples(); ++i)
            ASSERT_EQ (loudOut.getSample (ch, i), loud.getSample (ch, i));

    EXPECT_EQ (p.outputLevel.load(), std::max (previous * 0.85f, loud.getMagnitude (0, loud.getNumSamples())));
}

TEST_F (Callback, OutputGainRampsLinearlyAcrossTheBlockAndEndsExactlyOnTarget)
{
    // With mix at 0 the engine passes the input through, so the output is the input times the gain.
    setParameter (p, "mix", 0.0f);
    const auto first = process (constant (2, 512, 0.5f));

    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (first.getSample (0, i), 0.5f);

    setParameter (p, "output", -6.0f);
    const float target = std::pow (10.0f, rawValue (p, "output") * 0.05f);
    ASSERT_NEAR (target, 0.50118723f, 1e-6f);

    const auto ramp = process (constant (2, 512, 0.5f));
    float previous = 1.0f;

    for (int i = 0; i < 512; ++i)
    {
        const float gain = ramp.getSample (0, i) / 0.5f;
        ASSERT_LT (gain, previous) << "sample " << i;
        ASSERT_NEAR (gain, 1.0f + (target - 1.0f) * static_cast<float> (i + 1) / 512.0f, 1e-5f) << "sample " << i;
        ASSERT_EQ (ramp.getSample (1, i), ramp.getSample (0, i));
        previous = gain;
    }

    EXPECT_NEAR (previous, target, 1e-5f);
    EXPECT_EQ (Access::outputGain (p), target);

    // The next block starts from the target itself: no drift from the sum of the steps.
    const auto steady = process (constant (2, 512, 0.5f));

    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (steady.getSample (0, i), 0.5f * target) << "sample " << i;

    // A block of one sample reaches the target on that sample.
    setParameter (p, "output", -12.0f);
    const float lower = std::pow (10.0f, rawValue (p, "output") * 0.05f);
    const auto single = process (constant (2, 1, 0.5f));
    EXPECT_NEAR (single.getSample (0, 0), 0.5f * lower, 1e-7f);
    EXPECT_EQ (Access::outputGain (p), lower);
}

TEST_F (Callback, MeterDecaysByPointEightFivePerBlockAndRisesAtOnce)
{
    // Hear Original on from prepare: the output is the input from the first sample.
    setParameter (p, "original", 1.0f);
    p.prepareToPlay (rate, 64);

    auto peakBlock = constant (2, 64, 0.0f);
    peakBlock.setSample (1, 10, -1.0f);
    process (peakBlock);
    EXPECT_EQ (p.outputLevel.load(), 1.0f);

    process (constant (2, 64, 0.0f));
    EXPECT_EQ (p.outputLevel.load(), 0.85f);
    process (constant (2, 64, 0.0f));
    EXPECT_EQ (p.outputLevel.load(), 0.85f * 0.85f);

    process (constant (2, 64, 0.9f));
    EXPECT_EQ (p.outputLevel.load(), 0.9f);

    process (constant (2, 64, 0.1f));
    EXPECT_EQ (p.outputLevel.load(), 0.9f * 0.85f);
}

TEST_F (Callback, BlockWithNoSamplesOrNoChannelsChangesNothing)
{
    run (256);
    setParameter (p, "output", -6.0f);
    setParameter (p, "original", 1.0f);
    setParameter (p, "place", 7.0f);
    const auto before = SwitchingState::of (p);
    ASSERT_GT (before.outputLevel, 0.0f);

    juce::AudioBuffer<float> noSamples (2, 0);
    p.processBlock (noSamples, midi);
    EXPECT_TRUE (SwitchingState::of (p) == before);

    juce::AudioBuffer<float> noChannels (0, 256);
    p.processBlock (noChannels, midi);
    EXPECT_TRUE (SwitchingState::of (p) == before);

    // The changes were waiting: the next real block takes them up.
    run (1);
    EXPECT_EQ (Access::pendingPlace (p), 8);
    EXPECT_LT (Access::processedBlend (p), 1.0f);
}

TEST_F (Callback, MonoBufferRunsTheEngineOnChannelZeroAlone)
{
    const auto input = signal (1, 512);
    const auto output = process (input);

    auto reference = referenceEngine (3, 0.7, 1.0);
    float peak = 0.0f;

    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        double left = input.getSample (0, i);
        double right = left;
        reference.processSample (left, right);
        ASSERT_NEAR (output.getSample (0, i), static_cast<float> (left), 1e-6f) << "sample " << i;
        peak = std::max (peak, std::abs (output.getSample (0, i)));
    }

    EXPECT_EQ (p.outputLevel.load(), peak);
}

TEST_F (Callback, ChannelsBeyondTheSecondAndTheMidiBufferAreLeftAlone)
{
    LumetraProcessor stereo;
    stereo.prepareToPlay (rate, 1024);

    auto input = signal (3, 512);
    auto wide = input;
    juce::AudioBuffer<float> pair (2, 512);
    pair.copyFrom (0, 0, input, 0, 0, 512);
    pair.copyFrom (1, 0, input, 1, 0, 512);

    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 3);
    p.processBlock (wide, midi);
    juce::MidiBuffer otherMidi;
    stereo.processBlock (pair, otherMidi);

    for (int i = 0; i < 512; ++i)
    {
        ASSERT_EQ (wide.getSample (0, i), pair.getSample (0, i));
        ASSERT_EQ (wide.getSample (1, i), pair.getSample (1, i));
        ASSERT_EQ (wide.getSample (2, i), input.getSample (2, i));
    }

    EXPECT_EQ (p.outputLevel.load(), stereo.outputLevel.load());
    EXPECT_EQ (midi.getNumEvents(), 1);
}

} // namespace
