// Noise, tones, flutter jitter and dropouts: when each source draws from the engine's generator, how
// many values it takes, and what it adds.

#include "PlaceEngine.h"
#include "PlaceEngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lumetra
{
namespace
{
using test::engineWithOnly;
using test::largestDraw;
using test::preparedEngine;
using test::stateForDraw;

/** The generator advanced by `draws` values. */
std::uint32_t advanced (std::uint32_t state, int draws)
{
    XorShiftRandom r;
    r.state = state;
    for (int i = 0; i < draws; ++i)
        r.nextUniform();
    return r.state;
}

double drawFromWord (std::uint32_t word)
{
    return static_cast<double> (word >> 8) * test::drawStep;
}

TEST (NoiseSources, GeneratorStartsFromTheSameStateForEveryEngine)
{
    PlaceEngine a;
    PlaceEngine b;
    b.prepare (44100.0);
    EXPECT_EQ (a.random.state, 0x9E3779B9u);
    EXPECT_EQ (b.random.state, 0x9E3779B9u);
    const double first = a.random.nextUniform();
    EXPECT_EQ (first, b.random.nextUniform());
    EXPECT_GE (first, 0.0);
    EXPECT_LT (first, 1.0);
    EXPECT_EQ (std::fmod (first / test::drawStep, 1.0), 0.0);
}

TEST (NoiseSources, ChosenStatesGiveTheChosenDraws)
{
    // The tests below rely on picking the generator state backwards.
    for (std::uint32_t word : { 0x00000100u, 0xFFFFFF00u, 0x12345678u, 0x80000000u })
    {
        XorShiftRandom r;
        r.state = stateForDraw (word, 2);
        r.nextUniform();
        r.nextUniform();
        EXPECT_EQ (r.nextUniform(), drawFromWord (word));
    }
}

//==============================================================================
// Dropouts

TEST (NoiseSources, DropoutStartsBelowItsPerSampleProbability)
{
    // VHS Tape, dropouts 0.8 at amount 1: a dropout starts when the draw is below 0.8 * 0.35 / 48000, about
    // 0.0000058333, that is a draw of at most 97 * 2^-24.
    struct Case { std::uint32_t word; bool starts; };
    for (const auto& c : { Case { 97u << 8, true }, Case { 98u << 8, false }, Case { 0xFFFFFF00u, false } })
    {
        PlaceEngine engine = preparedEngine (48000.0, 16, 1.0);
        engine.random.state = stateForDraw (c.word | 0x7Fu);
        const auto before = engine.random.state;
        engine.stepDropouts();
        EXPECT_EQ (engine.dropoutSamplesLeft > 0, c.starts) << c.word;
        // One draw to test, two more when a dropout starts.
        EXPECT_EQ (engine.random.state, advanced (before, c.starts ? 3 : 1));
    }
}

TEST (NoiseSources, DropoutTargetAndLengthComeFromTheSecondAndThirdDraws)
{
    PlaceEngine engine = preparedEngine (48000.0, 16, 1.0);

    engine.startDropout (0.0, 0.0);
    EXPECT_EQ (engine.dropoutTarget, 0.15);
    EXPECT_EQ (engine.dropoutSamplesLeft, 960);

    engine.startDropout (largestDraw, largestDraw);
    EXPECT_LT (engine.dropoutTarget, 0.65);
    EXPECT_NEAR (engine.dropoutTarget, 0.65, 1e-7);
    EXPECT_EQ (engine.dropoutSamplesLeft, 4799);

    // The same through the chain: a generator at state 0 draws 0 for ever.
    PlaceEngine chain = preparedEngine (48000.0, 16, 1.0);
    chain.random.state = 0;
    double l = 0.2, r = 0.2;
    chain.processSample (l, r);
    EXPECT_EQ (chain.dropoutTarget, 0.15);
    EXPECT_EQ (chain.dropoutSamplesLeft, 960);
    EXPECT_EQ (chain.dropoutGain, 0.15 + (1.0 - 0.15) * 0.995);
}

TEST (NoiseSources, DropoutFallsHoldsAndRecovers)
{
    PlaceEngine engine = preparedEngine (48000.0, 16, 1.0);
    engine.random.state = stateForDraw (0x00000042u); // a draw of 0: starts
    engine.stepDropouts();
    const int length = engine.dropoutSamplesLeft;
    const double target = engine.dropoutTarget;
    ASSERT_GT (length, 0);

    // Falls toward the target with 0.995 per sample, without drawing.
    double previous = engine.dropoutGain;
    for (int n = 1; n < length; ++n)
    {
        const auto state = engine.random.state;
        engine.stepDropouts();
        ASSERT_EQ (engine.random.state, state);
        ASSERT_LT (engine.dropoutGain, previous);
        ASSERT_GT (engine.dropoutGain, target);
        previous = engine.dropoutGain;
    }
    EXPECT_NEAR (engine.dropoutGain, target, 1e-2);

    // The count runs out on the length-th sample: target back to 1, recovery with 0.9993 per sample.
    EXPECT_EQ (engine.dropoutSamplesLeft, 1);
    engine.stepDropouts();
    EXPECT_EQ (engine.dropoutSamplesLeft, 0);
    EXPECT_EQ (engine.dropoutTarget, 1.0);
    EXPECT_EQ (engine.dropoutGain, 1.0 + (previous - 1.0) * 0.9993);

    // Idle again: the next sample draws (a large draw starts nothing).
    engine.random.state = stateForDraw (0xFFFFFF00u);
    const auto state = engine.random.state;
    engine.stepDropouts();
    EXPECT_EQ (engine.random.state, advanced (state, 1));
    EXPECT_EQ (engine.dropoutSamplesLeft, 0);
}

TEST (NoiseSources, DropoutStageRestsWhileItsFieldIsZero)
{
    PlaceEngine engine = preparedEngine (48000.0, 15, 1.0); // dropouts 0.3
    engine.dropoutGain = 0.4;
    engine.dropoutTarget = 0.4;
    engine.dropoutSamplesLeft = 10;
    engine.configure (14, 1.0, 1.0); // Worn Vinyl: no dropouts
    for (auto [l, r] : test::programMaterial (48000.0, 100))
        engine.processSample (l, r);
    EXPECT_EQ (engine.dropoutGain, 0.4);
    EXPECT_EQ (engine.dropoutSamplesLeft, 10);

    engine.reset();
    EXPECT_EQ (engine.dropoutGain, 1.0);
    EXPECT_EQ (engine.dropoutTarget, 1.0);
    EXPECT_EQ (engine.dropoutSamplesLeft, 0);
}

//==============================================================================
// Impulses

/** The first word (low byte free) of a generator sequence whose next two draws lie on opposite sides of
    0.5 and differ in size, so that swapping them changes both sign and size of an impulse. */
std::uint32_t triggeringWord (std::uint32_t top24)
{
    for (std::uint32_t low = 0; low < 256; ++low)
    {
        XorShiftRandom r;
        r.state = top24 << 8 | low;
        const double second = r.nextUniform();
        const double third = r.nextUniform();
        if ((second > 0.5) != (third > 0.5) && std::abs (second - third) > 0.1)
            return top24 << 8 | low;
    }
    return 0;
}

TEST (NoiseSources, CrackleTakesItsMagnitudeBeforeItsSign)
{
    // crackle 1 at amount 1: an impulse starts below 60 / 48000 = 0.00125, a draw of at most 20971 * 2^-24.
    for (std::uint32_t top : { 20971u, 20972u, 5u })
    {
        PlaceEngine engine = engineWithOnly (48000.0, 1.0, [] (PlaceProfile& p) { p.crackle = 1.0; });
        const std::uint32_t word = triggeringWord (top);
        ASSERT_NE (word, 0u);
        engine.random.state = stateForDraw (word);
        const bool starts = top != 20972u;

        XorShiftRandom copy;
        copy.state = word;
        const double magnitude = copy.nextUniform();
        const double sign = copy.nextUniform() > 0.5 ? 1.0 : -1.0;
        const double impulse = starts ? sign * magnitude * magnitude * magnitude * 0.6 : 0.0;
        Biquad filter = engine.crackleFilter;
        const double y = filter.process (impulse);

        double aL = 0.0, aR = 0.0;
        engine.addSources (aL, aR);
        EXPECT_EQ (aL, y) << top;
        EXPECT_EQ (aR, 0.8 * y) << top;
        EXPECT_EQ (engine.random.state, starts ? copy.state : word) << top;
        if (starts)
        {
            EXPECT_NE (aL, 0.0);
            EXPECT_LE (std::abs (impulse), 0.6);
        }
    }
}

TEST (NoiseSources, PopsTakeTheirSignBeforeTheirMagnitude)
{
    // pops 0.8 at amount 1: a pop starts below 0.8 * 0.6 / 48000 = 0.00001, a draw of at most 167 * 2^-24.
    for (std::uint32_t top : { 167u, 168u, 0u })
    {
        PlaceEngine engine = engineWithOnly (48000.0, 1.0, [] (PlaceProfile& p) { p.pops = 0.8; });
        const std::uint32_t word = triggeringWord (top);
        ASSERT_NE (word, 0u);
        engine.random.state = stateForDraw (word);
        const bool starts = top != 168u;

        XorShiftRandom copy;
        copy.state = word;
        const double sign = copy.nextUniform() > 0.5 ? 1.0 : -1.0;
        const double magnitude = copy.nextUniform();
        const double impulse = starts ? sign * (0.4 + 0.6 * magnitude) : 0.0;
        Biquad filter = engine.popFilter;
        const double y = filter.process (impulse);

        double aL = 0.0, aR = 0.0;
        engine.addSources (aL, aR);
        EXPECT_EQ (aL, 0.5 * y) << top;
        EXPECT_EQ (aR, 0.5 * y) << top;
        EXPECT_EQ (engine.random.state, starts ? copy.state : word) << top;
        if (starts)
        {
            EXPECT_GE (std::abs (impulse), 0.4);
            EXPECT_LT (std::abs (impulse), 1.0);
        }
    }
}

TEST (NoiseSources, ImpulseFiltersRingOnBetweenImpulses)
{
    PlaceEngine engine = engineWithOnly (48000.0, 1.0, [] (PlaceProfile& p) { p.crackle = 1.0; });
    engine.random.state = stateForDraw (0xFFFFFF00u); // no impulse, but the filter still runs
    engine.crackleFilter.z1 = 0.25;
    double aL = 0.0, aR = 0.0;
    engine.addSources (aL, aR);
    EXPECT_EQ (aL, 0.25);
    EXPECT_NE (engine.crackleFilter.z1, 0.25);
}

TEST (NoiseSources, AllSourcesDrawInTheirOrderWithinOneSample)
{
    // Hiss (2), crackle (1, and magnitude and sign on an impulse), pops (1), rumble (2). The third draw
    // starts a crackle; the chosen state fixes every draw.
    PlaceEngine engine = engineWithOnly (48000.0, 1.0, [] (PlaceProfile& p)
    {
        p.hiss = 0.01;
        p.crackle = 1.0;
        p.pops = 0.8;
        p.rumble = 0.02;
    });
    const std::uint32_t crackleWord = triggeringWord (100u);
    engine.random.state = stateForDraw (crackleWord, 2);

    XorShiftRandom copy = engine.random;
    double u[8];
    for (double& v : u)
        v = copy.nextUniform();
    ASSERT_LT (u[2], 0.00125);

    PlaceEngine reference = engine;
    double hissL = reference.hissFilterLeft.process (2.0 * u[0] - 1.0) * 0.01;
    double hissR = reference.hissFilterRight.process (2.0 * u[1] - 1.0) * 0.01;
    const double crackle = reference.crackleFilter.process ((u[4] > 0.5 ? 1.0 : -1.0) * u[3] * u[3] * u[3] * 0.6);
    ASSERT_GE (u[5], 0.00001); // no pop
    const double pop = reference.popFilter.process (0.0);
    const double rumbleL = reference.rumbleFilterLeft.process (2.0 * u[6] - 1.0);
    const double rumbleR = reference.rumbleFilterRight.process (2.0 * u[7] - 1.0);

    double aL = 0.0, aR = 0.0;
    engine.addSources (aL, aR);
    EXPECT_NEAR (aL, hissL + crackle + 0.5 * pop + 6.0 * 0.02 * rumbleL, 1e-15);
    EXPECT_NEAR (aR, hissR + 0.8 * crackle + 0.5 * pop + 6.0 * 0.02 * rumbleR, 1e-15);
    EXPECT_EQ (engine.random.state, copy.state);
}

//==============================================================================
// Draw counts and amount 0

TEST (NoiseSources, AmountZeroSilencesTheSourcesButEveryActiveSourceStillDraws)
{
    // Draws per sample at amount 0 (no impulse or dropout can start): flutter jitter 1 while wow or
    // flutter runs, dropouts 1, hiss 2, crackle 1, pops 1, rumble 2.
    const int drawsPerSample[18] = { 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 3, 2, 0, 2, 7, 4, 4, 5 };

    for (int placeId = 1; placeId <= 17; ++placeId)
    {
        SCOPED_TRACE (placeId);
        PlaceEngine engine = preparedEngine (48000.0, placeId, 0.0);
        const auto start = engine.random.state;

        double aL = 1.0, aR = 1.0;
        for (int n = 0; n < 1000; ++n)
        {
            aL = aR = 0.0;
            engine.addSources (aL, aR);
            ASSERT_EQ (aL, 0.0);
            ASSERT_EQ (aR, 0.0);
        }
        EXPECT_EQ (engine.dropoutSamplesLeft, 0);

        PlaceEngine chain = preparedEngine (48000.0, placeId, 0.0);
        for (auto [l, r] : test::programMaterial (48000.0, 1000))
            chain.processSample (l, r);
        EXPECT_EQ (chain.random.state, advanced (start, 1000 * drawsPerSample[placeId]));
        EXPECT_EQ (chain.dropoutGain, 1.0);
    }
}

TEST (NoiseSources, WowWithoutFlutterStillDrawsForTheJitter)
{
    PlaceEngine engine = engineWithOnly (48000.0, 1.0, [] (PlaceProfile& p)
    {
        p.wowDepthMs = 1.0;
        p.wowRateHz = 0.5;
    });
    engine.random.state = stateForDraw (0xFFFFFF00u);
    const auto state = engine.random.state;
    double l = 0.1, r = 0.1;
    engine.applyWowAndFlutter (l, r);
    EXPECT_EQ (engine.random.state, advanced (state, 1));
    EXPECT_EQ (engine.flutterPhase, 0.0); // flutterRateHz 0

    // With a flutter rate the jitter scales the step by 1 + 0.15 (2u - 1): at most +15 %.
    engine.profile.flutterRateHz = 8.0;
    engine.configure (18, 1.0, 1.0);
    engine.random.state = stateForDraw (0xFFFFFF00u);
    engine.applyWowAndFlutter (l, r);
    EXPECT_DOUBLE_EQ (engine.flutterPhase, (1.0 + 0.15 * (2.0 * test::largestDraw - 1.0)) * 8.0 / 48000.0);
}

//==============================================================================
// Noise and tones

TEST (NoiseSources, HissTakesLeftThenRightThroughItsHighPasses)
{
    PlaceEngine engine = engineWithOnly (48000.0, 0.5, [] (PlaceProfile& p)
    {
        p.hiss = 0.02;
        p.hissHighPassHz = 1500.0;
    });
    Biquad left = engine.hissFilterLeft;
    Biquad right = engine.hissFilterRight;
    XorShiftRandom copy = engine.random;

    for (int n = 0; n < 100; ++n)
    {
        const double uL = copy.nextUniform();
        const double uR = copy.nextUniform();
        double aL = 0.0, aR = 0.0;
        engine.addSources (aL, aR);
        ASSERT_EQ (aL, 0.02 * 0.5 * left.process (2.0 * uL - 1.0));
        ASSERT_EQ (aR, 0.02 * 0.5 * right.process (2.0 * uR - 1.0));
    }
    EXPECT_EQ (engine.random.state, copy.state);
}

TEST (NoiseSources, RumbleIsLowPassedNoiseAtSixTimesItsLevel)
{
    PlaceEngine engine = engineWithOnly (48000.0, 1.0, [] (PlaceProfile& p) { p.rumble = 0.02; });
    Biquad left = engine.rumbleFilterLeft;
    Biquad right = engine.rumbleFilterRight;
    XorShiftRandom copy = engine.random;
    for (int n = 0; n < 100; ++n)
    {
        const double uL = copy.nextUniform();
        const double uR = copy.nextUniform();
        double aL = 0.0, aR = 0.0;
        engine.addSources (aL, aR);
        ASSERT_EQ (aL, 6.0 * 0.02 * 1.0 * left.process (2.0 * uL - 1.0));
        ASSERT_EQ (aR, 6.0 * 0.02 * 1.0 * right.process (2.0 * uR - 1.0));
    }
}

TEST (NoiseSources, HumIsSixtyHertzWithItsThirdHarmonicAndDrawsNothing)
{
    PlaceEngine engine = engineWithOnly (48000.0, 1.0, [] (PlaceProfile& p) { p.hum = 0.004; });
    const auto state = engine.random.state;
    double peak = 0.0;
    // One period of 60 Hz is 800 samples at 48 kHz.
    for (int n = 1; n <= 800; ++n)
    {
        double aL = 0.0, aR = 0.0;
        engine.addSources (aL, aR);
        const double phase = 60.0 * n / 48000.0;
        ASSERT_NEAR (aL, (std::sin (2.0 * 3.141592653589793 * phase) + 0.5 * std::sin (6.0 * 3.141592653589793 * phase)) * 0.004, 1e-12);
        ASSERT_EQ (aR, aL);
        peak = std::max (peak, std::abs (aL));
    }
    EXPECT_GT (peak, 0.004);
    EXPECT_EQ (engine.random.state, state);
}

TEST (NoiseSources, LineWhineNeedsARateAbove34k)
{
    struct Case { double rate; bool sounds; };
    for (const auto& c : { Case { 48000.0, true }, Case { 44100.0, true }, Case { 34000.0, false }, Case { 32000.0, false } })
    {
        // Old TV carries the whine; at 32 kHz its chain must not produce the 15734 Hz tone either.
        PlaceEngine engine = engineWithOnly (c.rate, 1.0, [] (PlaceProfile& p) { p.lineWhine = 0.004; });
        double energy = 0.0;
        for (int n = 1; n <= 100; ++n)
        {
            double aL = 0.0, aR = 0.0;
            engine.addSources (aL, aR);
            EXPECT_EQ (aR, aL);
            if (c.sounds)
            {
                ASSERT_NEAR (aL, std::sin (2.0 * 3.141592653589793 * std::fmod (15734.0 * n / c.rate, 1.0)) * 0.004, 1e-9);
            }
            energy += aL * aL;
        }
        EXPECT_EQ (energy > 0.0, c.sounds) << c.rate;
        EXPECT_EQ (engine.whinePhase != 0.0, c.sounds) << c.rate;

        PlaceEngine oldTv = preparedEngine (c.rate, 13, 1.0);
        EXPECT_EQ (oldTv.profile.lineWhine > 0.0, true);
        for (auto [l, r] : test::programMaterial (c.rate, 100))
            oldTv.processSample (l, r);
        EXPECT_EQ (oldTv.whinePhase != 0.0, c.sounds) << c.rate;
    }
}

} // namespace
} // namespace lumetra
