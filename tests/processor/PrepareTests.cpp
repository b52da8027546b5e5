/*
 * Checks the processor's fixed answers to the host and what prepareToPlay sets up, reading its
 * inner state through the Access helper: sample rate, current and pending place, place fade and
 * its step, blend, output gain and the engine. A new processor starts at 48 kHz with no place
 * chosen, marked by -1, and a finished fade. prepareToPlay replaces a rate that is not above zero,
 * derives the fade step from the rate, sets blend and gain from the parameters and clears the
 * place state, leaving the output meter as it was.
 */
#include "ProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using lumetra::test::Access;
using lumetra::test::setParameter;

TEST (ProcessorShell, NewProcessorStartsSteadyAtFortyEightKilohertz)
{
    LumetraProcessor p;
    EXPECT_EQ (Access::currentSampleRate (p), 48000.0);
    EXPECT_EQ (Access::currentPlace (p), -1);
    EXPECT_EQ (Access::pendingPlace (p), -1);
    EXPECT_EQ (Access::placeFade (p), 1.0f);
    // Before any prepare the step is 1/480 per sample; after prepare it follows the rate, as the
    // tests below show.
    EXPECT_EQ (Access::fadeStep (p), 1.0f / 480.0f);
    EXPECT_EQ (Access::processedBlend (p), 1.0f);
    EXPECT_EQ (Access::outputGain (p), 1.0f);
    EXPECT_EQ (p.outputLevel.load(), 0.0f);
    EXPECT_EQ (Access::engine (p).place, 0);
}

TEST (ProcessorShell, FixedAnswersToTheHost)
{
    LumetraProcessor p;
    EXPECT_EQ (p.getName(), "Lumetra");
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_FALSE (p.supportsDoublePrecisionProcessing());
    EXPECT_EQ (p.getLatencySamples(), 0);
    // The tail stays at 1 second after a prepare at 96 kHz, so it does not follow the rate.
    EXPECT_EQ (p.getTailLengthSeconds(), 1.0);

    p.prepareToPlay (96000.0, 256);
    EXPECT_EQ (p.getTailLengthSeconds(), 1.0);
    EXPECT_EQ (p.getLatencySamples(), 0);
}

TEST (ProcessorShell, OneNamedProgramThatNothingChanges)
{
    LumetraProcessor p;
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);

    // The host-visible program list needs a name for its one program; no other index has one.
    EXPECT_EQ (p.getProgramName (0), "Default");
    EXPECT_EQ (p.getProgramName (1), "");
    EXPECT_EQ (p.getProgramName (-1), "");

    // Neither a switch to a nonexistent index nor a rename changes anything.
    p.setCurrentProgram (3);
    p.changeProgramName (0, "Renamed");
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "Default");
}

TEST (ProcessorShell, BusesAreStereoInputAndOutputByDefault)
{
    LumetraProcessor p;
    ASSERT_EQ (p.getBusCount (true), 1);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (p.getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (p.getBus (true, 0)->isEnabledByDefault());
    EXPECT_TRUE (p.getBus (false, 0)->isEnabledByDefault());
    EXPECT_EQ (p.getTotalNumInputChannels(), 2);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
}

TEST (ProcessorShell, AcceptsOnlyMonoToMonoAndStereoToStereo)
{
    using Set = juce::AudioChannelSet;

    struct Case
    {
        const char* what;
        juce::Array<Set> inputs, outputs;
        bool accepted;
    };

    // Only matching mono or stereo on one input and one output bus passes; a missing or disabled
    // bus on either side fails, and so do wider layouts even when both sides match.
    const Case cases[] = {
        { "mono to mono", { Set::mono() }, { Set::mono() }, true },
        { "stereo to stereo", { Set::stereo() }, { Set::stereo() }, true },
        { "mono to stereo", { Set::mono() }, { Set::stereo() }, false },
        { "stereo to mono", { Set::stereo() }, { Set::mono() }, false },
        { "5.1 to 5.1", { Set::create5point1() }, { Set::create5point1() }, false },
        { "LCR to LCR", { Set::createLCR() }, { Set::createLCR() }, false },
        { "disabled input", { Set::disabled() }, { Set::stereo() }, false },
        { "no input bus", {}, { Set::stereo() }, false },
        { "no input bus, mono output", {}, { Set::mono() }, false },
        { "disabled output", { Set::stereo() }, { Set::disabled() }, false },
        { "no output bus", { Set::stereo() }, {}, false },
        { "no buses", {}, {}, false },
    };

    LumetraProcessor p;

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = c.inputs;
        layout.outputBuses = c.outputs;
        EXPECT_EQ (p.isBusesLayoutSupported (layout), c.accepted) << c.what;
    }
}

TEST (Prepare, RateThatIsNotAboveZeroBecomesFortyEightKilohertz)
{
    // NaN and -0.0 are here because neither compares as above zero; each must fall back to 48 kHz
    // in the processor and its engine.
    for (const double rate : { 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(), -0.0 })
    {
        SCOPED_TRACE (rate);
        LumetraProcessor p;
        p.prepareToPlay (rate, 512);
        EXPECT_EQ (Access::currentSampleRate (p), 48000.0);
        EXPECT_EQ (Access::engine (p).sampleRate, 48000.0);
        // The fade step is 1 over 12 ms of samples: 48000 × 0.012 = 576.
        EXPECT_EQ (Access::fadeStep (p), 1.0f / 576.0f);
    }
}

TEST (Prepare, FadeStepFollowsTheRate)
{
    LumetraProcessor p;
    p.prepareToPlay (44100.0, 512);
    EXPECT_EQ (Access::currentSampleRate (p), 44100.0);
    EXPECT_EQ (Access::engine (p).sampleRate, 44100.0);
    // 44100 × 0.012 = 529.2, so the step is worked out in double and then cast; 96000 gives 1152.
    EXPECT_EQ (Access::fadeStep (p), static_cast<float> (1.0 / 529.2));

    p.prepareToPlay (96000.0, 512);
    EXPECT_EQ (Access::fadeStep (p), 1.0f / 1152.0f);
}

TEST (Prepare, SetsBlendAndGainAtOnceFromTheParameters)
{
    struct Case
    {
        bool original;
        float outputDb;
        float blend;
        float gain;
    };

    // Hear Original sets the blend to 0, and gain is 10^(dB/20): -6 dB gives 0.50118723, -24 dB
    // 0.063095734, +12 dB 3.9810717.
    const Case cases[] = {
        { false, 0.0f, 1.0f, 1.0f },
        { true, -6.0f, 0.0f, 0.50118723f },
        { false, -24.0f, 1.0f, 0.063095734f },
        { false, 12.0f, 1.0f, 3.9810717f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.outputDb);
        LumetraProcessor p;
        setParameter (p, "original", c.original ? 1.0f : 0.0f);
        setParameter (p, "output", c.outputDb);
        p.prepareToPlay (48000.0, 512);
        EXPECT_EQ (Access::processedBlend (p), c.blend);
        // The tolerance is one millionth of the expected gain, so it scales from the small -24 dB
        // gain to the large +12 dB one.
        EXPECT_NEAR (Access::outputGain (p), c.gain, 1e-6f * c.gain);
    }
}

TEST (Prepare, EachPrepareStartsThePlaceStateAfreshAndKeepsTheMeter)
{
    LumetraProcessor p;
    p.prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // Fills both channels with a quiet sine, the second one sample ahead, so each block carries
    // signal for the meter.
    const auto fill = [&buffer]
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, 0.25f * std::sin (0.05f * static_cast<float> (i + ch)));
    };

    fill();
    p.processBlock (buffer, midi);
    // Raw value 9 is row 9, whose id is 10, so the pending place below holds the catalogue id, not
    // the row.
    setParameter (p, "place", 9.0f);
    fill();
    p.processBlock (buffer, midi);

    // Mid-way through a place change.
    ASSERT_EQ (Access::pendingPlace (p), 10);
    ASSERT_LT (Access::placeFade (p), 1.0f);
    const float level = p.outputLevel.load();
    ASSERT_GT (level, 0.0f);

    // Preparing twice must give the same fresh state, and the meter level read mid-fade stays
    // untouched each time.
    for (int round = 0; round < 2; ++round)
    {
        p.prepareToPlay (48000.0, 256);
        EXPECT_EQ (Access::currentPlace (p), -1);
        EXPECT_EQ (Access::pendingPlace (p), -1);
        EXPECT_EQ (Access::placeFade (p), 1.0f);
        EXPECT_EQ (p.outputLevel.load(), level);
    }

    // The next block takes the parameter's place at once.
    fill();
    // With the current place cleared to -1 there is no fade: the block jumps straight to place 10
    // and ends with the fade complete.
    p.processBlock (buffer, midi);
    EXPECT_EQ (Access::currentPlace (p), 10);
    EXPECT_EQ (Access::pendingPlace (p), -1);
    EXPECT_EQ (Access::placeFade (p), 1.0f);
}

} // namespace
