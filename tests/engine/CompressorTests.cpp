/*
 * Tests the compressor's gain computer. prepare stores the sample rate, setParameters derives
 * attack, release and makeup values from it, and computeGain takes a stereo sample and returns a
 * gain while moving a decibel envelope toward the static curve's target. Many tests zero both time
 * coefficients so one call lands the envelope on the target, exposing the static curve. Others
 * poison a coefficient with NaN to show which branch a call takes. prepare must come before
 * setParameters, since prepare alone derives nothing.
 */
#include "AllocationCounter.h"
#include "Compressor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using lumetra::Compressor;
using lumetra::CompressorParameters;

// The one setting the engine gives its compressor.
CompressorParameters engineSetting()
{
    CompressorParameters p;
    p.thresholdDb = -26.0;
    p.ratio = 4.0;
    p.kneeDb = 6.0;
    p.attackMs = 3.0;
    p.releaseMs = 90.0;
    p.makeupDb = 0.0;
    p.mix = 1.0;
    return p;
}

double dbToGain (double db) { return std::pow (10.0, db / 20.0); }

Compressor makeCompressor (const CompressorParameters& p, double sampleRate = 48000.0)
{
    Compressor c;
    c.prepare (sampleRate);
    c.setParameters (p);
    return c;
}

// With both coefficients 0 the envelope jumps to the target in one sample, which exposes the static curve.
double staticTargetDb (const CompressorParameters& p, double left, double right = 0.0)
{
    // Overwriting the coefficients after setParameters replaces what it derived, in this copy
    // only.
    auto c = makeCompressor (p);
    c.attackCoef = 0.0;
    c.releaseCoef = 0.0;
    c.computeGain (left, right);
    return c.envelopeDb;
}

TEST (Compressor, StaticCurveOfTheEngineSetting)
{
    struct Case
    {
        double levelDb, targetDb;
    };

    // Knee from -29 dB to -23 dB, then 1 dB out for every 4 dB in.
    for (const auto& k : { Case { -60.0, 0.0 }, Case { -29.5, 0.0 }, Case { -28.5, -0.015625 }, Case { -26.0, -0.5625 },
                           Case { -23.0, -2.25 }, Case { -20.0, -4.5 }, Case { 0.0, -19.5 }, Case { 6.0, -24.0 } })
    {
        SCOPED_TRACE (k.levelDb);
        // At the -26 dB threshold the knee gives (1/4 - 1) * (0 + 3)^2 / (2 * 6) = -0.5625. Above
        // -23 dB the result is (1/4 - 1) times the excess: -20 dB is 6 over, giving -4.5.
        EXPECT_NEAR (staticTargetDb (engineSetting(), dbToGain (k.levelDb)), k.targetDb, 1e-9);
    }
}

TEST (Compressor, LowerEdgeOfTheKneeGivesNoReduction)
{
    EXPECT_NEAR (staticTargetDb (engineSetting(), dbToGain (-29.0)), 0.0, 1e-12);

    // The same edge with a level of exactly 0 dB: 2 * over == -kneeDb takes the knee formula.
    auto p = engineSetting();
    // With threshold 3 dB and knee 6 dB, the knee's lower edge is 0 dB, reached exactly by a
    // full-scale sample of 1.0.
    p.thresholdDb = 3.0;
    EXPECT_EQ (staticTargetDb (p, 1.0), 0.0);
}

TEST (Compressor, TheLouderChannelSetsTheLevel)
{
    const double expected = staticTargetDb (engineSetting(), 0.9, 0.0);
    EXPECT_LT (expected, -10.0);
    // The level is the larger absolute value of the two channels, whichever channel and sign it
    // comes from.
    EXPECT_EQ (staticTargetDb (engineSetting(), 0.5, -0.9), expected);
    EXPECT_EQ (staticTargetDb (engineSetting(), -0.9, 0.5), expected);
    EXPECT_EQ (staticTargetDb (engineSetting(), 0.0, -0.9), expected);
}

TEST (Compressor, LevelsBelowMinus120DbAndSilenceTakeTheFloor)
{
    // Threshold below the floor, hard knee: the floor itself is compressed, by -7.5 dB.
    CompressorParameters p;
    p.thresholdDb = -130.0;
    p.ratio = 4.0;
    p.kneeDb = 0.0;
    // Silence and levels under -120 dB read as -120 dB, which is 10 dB over a -130 dB threshold:
    // -0.75 * 10 = -7.5.
    EXPECT_NEAR (staticTargetDb (p, 0.0, 0.0), -7.5, 1e-12);
    EXPECT_NEAR (staticTargetDb (p, 1e-9, -1e-12), -7.5, 1e-12);
}

TEST (Compressor, TimeCoefficientsFollowTheSampleRate)
{
    const auto at48k = makeCompressor (engineSetting(), 48000.0);
    // Each coefficient is exp(-1 / (time in seconds * rate)). For example, 3 ms at 48 kHz is 144
    // samples and exp(-1/144) is about 0.993080; 90 ms is 4320 samples.
    EXPECT_NEAR (at48k.attackCoef, 0.993080, 5e-7);
    EXPECT_NEAR (at48k.releaseCoef, 0.999769, 5e-7);
    EXPECT_EQ (at48k.makeupGain, 1.0);

    const auto at44k = makeCompressor (engineSetting(), 44100.0);
    EXPECT_NEAR (at44k.attackCoef, 0.992470, 5e-7);
    EXPECT_NEAR (at44k.releaseCoef, 0.999748, 5e-7);
}

TEST (Compressor, TimesBelowTheirFloorsActAsTheFloors)
{
    auto fast = engineSetting();
    fast.attackMs = 0.0;
    fast.releaseMs = -5.0;
    auto floors = engineSetting();
    floors.attackMs = 0.05;
    floors.releaseMs = 1.0;

    const auto a = makeCompressor (fast);
    const auto b = makeCompressor (floors);
    EXPECT_EQ (a.attackCoef, b.attackCoef);
    EXPECT_EQ (a.releaseCoef, b.releaseCoef);
    // The floors are 0.05 ms attack and 1 ms release, which are 2.4 and 48 samples at 48 kHz.
    EXPECT_NEAR (b.attackCoef, std::exp (-1.0 / 2.4), 1e-12);
    EXPECT_NEAR (b.releaseCoef, std::exp (-1.0 / 48.0), 1e-12);
}

TEST (Compressor, PrepareStoresTheRateAndClearsTheEnvelopeButDerivesNothing)
{
    auto c = makeCompressor (engineSetting(), 48000.0);
    const double attack = c.attackCoef;
    c.computeGain (1.0, 1.0);
    ASSERT_LT (c.envelopeDb, 0.0);

    // prepare changes the rate and clears the envelope but keeps the old coefficients until
    // setParameters runs again.
    c.prepare (44100.0);
    EXPECT_EQ (c.sampleRate, 44100.0);
    EXPECT_EQ (c.envelopeDb, 0.0);
    EXPECT_EQ (c.attackCoef, attack);

    c.computeGain (1.0, 1.0);
    const double envelope = c.envelopeDb;
    c.setParameters (engineSetting());
    EXPECT_EQ (c.envelopeDb, envelope);
    EXPECT_NEAR (c.attackCoef, 0.992470, 5e-7);

    c.reset();
    EXPECT_EQ (c.envelopeDb, 0.0);
    EXPECT_NEAR (c.attackCoef, 0.992470, 5e-7);
}

TEST (Compressor, MoreReductionUsesAttackAndLessUsesRelease)
{
    auto c = makeCompressor (engineSetting());
    const double attack = c.attackCoef;
    const double release = c.releaseCoef;

    const double firstGain = c.computeGain (1.0, 0.0);
    // From an envelope of 0, one attack step toward -19.5 dB gives -19.5 * (1 - attack).
    const double afterAttack = -19.5 * (1.0 - attack);
    EXPECT_NEAR (c.envelopeDb, afterAttack, 1e-9);
    EXPECT_NEAR (firstGain, dbToGain (afterAttack), 1e-12);

    c.computeGain (0.0, 0.0);
    // Silence targets 0, above the envelope, so the release step multiplies the envelope by
    // releaseCoef.
    EXPECT_NEAR (c.envelopeDb, afterAttack * release, 1e-9);

    for (int n = 1; n < 4320; ++n)
        c.computeGain (0.0, 0.0);
    EXPECT_NEAR (c.envelopeDb, afterAttack * std::pow (release, 4320.0), 1e-9); // one release time: 1/e left
}

TEST (Compressor, OnlyAStrictlyLowerTargetTakesTheAttackCoefficient)
{
    // NaN spreads into any result it touches, so a finite result shows the poisoned coefficient
    // was not used.
    const double poison = std::numeric_limits<double>::quiet_NaN();

    // Envelope 0 and silence: the target 0 equals the envelope, which is release.
    auto equal = makeCompressor (engineSetting());
    equal.attackCoef = poison;
    EXPECT_EQ (equal.computeGain (0.0, 0.0), 1.0);
    EXPECT_EQ (equal.envelopeDb, 0.0);

    // A lower target must not touch the release coefficient.
    auto lower = makeCompressor (engineSetting());
    lower.releaseCoef = poison;
    EXPECT_TRUE (std::isfinite (lower.computeGain (1.0, 1.0)));

    // A higher target must not touch the attack coefficient.
    lower.attackCoef = poison;
    lower.releaseCoef = 0.5;
    EXPECT_TRUE (std::isfinite (lower.computeGain (0.0, 0.0)));
}

TEST (Compressor, SteadyFullScaleConvergesToTheStaticGain)
{
    auto c = makeCompressor (engineSetting());
    double gain = 0.0;
    for (int n = 0; n < 48000; ++n)
        gain = c.computeGain (n % 2 == 0 ? 1.0 : -1.0, 0.0);

    // A full-scale square wave settles at the static gain of -19.5 dB, about 0.10593.
    EXPECT_NEAR (gain, 0.10593, 5e-6);
    EXPECT_NEAR (gain, dbToGain (-19.5), 1e-12);

    // Silence afterwards relaxes back toward unity.
    for (int n = 0; n < 48000 * 5; ++n)
        gain = c.computeGain (0.0, 0.0);
    // Five seconds of silence at 90 ms release brings the gain back to within 0.001 of unity
    // without exceeding it.
    EXPECT_NEAR (gain, 1.0, 1e-3);
    EXPECT_LE (gain, 1.0);
}

TEST (Compressor, HardKneeSwitchesAtTheThreshold)
{
    auto p = engineSetting();
    p.thresholdDb = 0.0;
    p.kneeDb = 0.0;

    // With no knee and a 0 dB threshold, levels at or below 0 dB get no reduction. 2.0 is about
    // 6.02 dB over and is reduced by three quarters of that.
    EXPECT_EQ (staticTargetDb (p, 0.999), 0.0);
    EXPECT_EQ (staticTargetDb (p, 0.5), 0.0);
    EXPECT_NEAR (staticTargetDb (p, 2.0), -0.75 * 20.0 * std::log10 (2.0), 1e-12);
}

TEST (Compressor, RatioBelowOneGivesNoReduction)
{
    // Ratios at or below 1 give no reduction at any tested level, even 38 dB over the threshold.
    for (const double ratio : { 1.0, 0.5, 0.0, -3.0 })
    {
        auto p = engineSetting();
        p.ratio = ratio;
        for (const double levelDb : { -40.0, -27.0, -26.0, -23.0, 0.0, 12.0 })
            EXPECT_NEAR (staticTargetDb (p, dbToGain (levelDb)), 0.0, 1e-12) << ratio << " " << levelDb;
    }
}

TEST (Compressor, MixBlendsTheComputedGainWithUnity)
{
    auto dry = engineSetting();
    dry.mix = 0.0;
    auto c = makeCompressor (dry);
    // With mix 0 each of these inputs returns unity, yet the envelope keeps following the level.
    for (const double x : { 1.0, 0.0, 4.0, -0.3, 1e-5 })
        EXPECT_EQ (c.computeGain (x, -x), 1.0);
    EXPECT_LT (c.envelopeDb, 0.0); // the envelope still moves

    auto half = engineSetting();
    half.mix = 0.5;
    half.makeupDb = 6.0;
    auto h = makeCompressor (half);
    EXPECT_NEAR (h.makeupGain, dbToGain (6.0), 1e-15);
    const double g = h.computeGain (1.0, 0.0);
    // The gain times makeup is weighted by mix, and the rest, 1 - mix, is unity: here half and
    // half.
    EXPECT_NEAR (g, dbToGain (h.envelopeDb) * dbToGain (6.0) * 0.5 + 0.5, 1e-12);
}

TEST (Compressor, ComputingGainsAllocatesNothing)
{
    auto c = makeCompressor (engineSetting());
    double sum = 0.0;

    // reset is called inside the counted region, so it too must not allocate.
    lumetra::test::AllocationCounter counter;
    for (int n = 0; n < 4096; ++n)
        sum += c.computeGain (std::sin (0.05 * n), (n % 64 == 0) ? 0.0 : 0.2);
    c.reset();
    EXPECT_EQ (counter.count(), 0u);
    EXPECT_TRUE (std::isfinite (sum));
}
} // namespace
