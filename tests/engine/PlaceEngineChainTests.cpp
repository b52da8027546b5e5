// The per-sample chain of the place engine and its output soft clipper.

#include "PlaceEngine.h"
#include "PlaceEngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lumetra
{
namespace
{
using test::differences;
using test::engineWithOnly;
using test::Names;
using test::preparedEngine;

TEST (PlaceEngineChain, PlaceZeroAndMixZeroPassThroughAndTouchNothing)
{
    PlaceEngine atZero = preparedEngine (48000.0, 17);
    for (auto [l, r] : test::programMaterial (48000.0, 2000))
        atZero.processSample (l, r);
    atZero.configure (0, 0.7, 1.0);

    PlaceEngine dryOnly = preparedEngine (48000.0, 17);
    for (auto [l, r] : test::programMaterial (48000.0, 2000))
        dryOnly.processSample (l, r);
    dryOnly.configure (17, 0.7, 0.0);

    for (PlaceEngine* engine : { &atZero, &dryOnly })
    {
        const PlaceEngine before = *engine;
        for (const auto& [inL, inR] : test::programMaterial (48000.0, 3000))
        {
            double l = inL, r = inR;
            engine->processSample (l, r);
            ASSERT_EQ (l, inL);
            ASSERT_EQ (r, inR);
        }
        EXPECT_EQ (differences (before, *engine), Names {});
    }
}

TEST (PlaceEngineChain, SoftClipValues)
{
    struct Case { double in, out; };
    const Case cases[] = { { 0.0, 0.0 }, { 0.5, 0.5 }, { 0.9, 0.9 }, { -0.9, -0.9 },
                           { 0.95, 0.9454205157949671 }, { 1.0, 0.9724009320268562 },
                           { -1.0, -0.9724009320268562 }, { 3.0, 0.99 }, { -3.0, -0.99 } };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (softClip (c.in), c.out) << c.in;

    // Large inputs stay at 0.99; the curve is continuous at the knee.
    EXPECT_DOUBLE_EQ (softClip (1e300), 0.99);
    EXPECT_DOUBLE_EQ (softClip (-1e300), -0.99);
    EXPECT_NEAR (softClip (std::nextafter (0.9, 1.0)), 0.9, 1e-15);
}

TEST (PlaceEngineChain, EveryPlaceKeepsItsOutputAtOrBelowTheClipLevel)
{
    for (int placeId = 1; placeId <= 17; ++placeId)
    {
        // Half the 12-times-too-loud dry signal stays in the mix, so every place drives the clipper hard.
        PlaceEngine engine = preparedEngine (48000.0, placeId, 1.0, 0.5);
        double peak = 0.0;
        for (auto [l, r] : test::programMaterial (48000.0, 24000))
        {
            l *= 12.0;
            r *= -12.0;
            engine.processSample (l, r);
            peak = std::max ({ peak, std::abs (l), std::abs (r) });
        }
        EXPECT_LE (peak, 0.99) << placeId;
        EXPECT_GT (peak, 0.98) << placeId;
    }
}

TEST (PlaceEngineChain, HardClipHoldsBothChannelsWithinPointThree)
{
    struct Case { double in, clipped; };
    const Case cases[] = { { 0.5, 0.3 }, { -0.45, -0.3 }, { 0.2, 0.2 }, { -0.3, -0.3 } };

    for (const auto& c : cases)
    {
        PlaceEngine engine = engineWithOnly (48000.0, 0.7, [] (PlaceProfile& p) { p.hardClip = 1.0; });
        double l = c.in, r = -c.in;
        engine.processSample (l, r);
        // Only the level matcher (near unity on the first sample) follows the clip.
        EXPECT_NEAR (l, c.clipped * engine.matchGain, 1e-12) << c.in;
        EXPECT_NEAR (r, -c.clipped * engine.matchGain, 1e-12) << c.in;
        EXPECT_NEAR (engine.matchGain, 1.0, 1e-3);
    }
}

TEST (PlaceEngineChain, WowAndFlutterAtRestDelayByOneMillisecond)
{
    // Amount 0 holds the delay at rest whatever the phases.
    PlaceEngine engine = engineWithOnly (48000.0, 0.0, [] (PlaceProfile& p)
    {
        p.wowDepthMs = 3.0;
        p.wowRateHz = 0.5;
        p.flutterDepthMs = 0.2;
        p.flutterRateHz = 8.0;
    });

    for (int n = 0; n < 200; ++n)
    {
        double l = n == 0 ? 1.0 : 0.0;
        double r = n == 0 ? -0.5 : 0.0;
        engine.applyWowAndFlutter (l, r);
        ASSERT_EQ (l, n == 48 ? 1.0 : 0.0) << n;
        ASSERT_EQ (r, n == 48 ? -0.5 : 0.0) << n;
    }
}

TEST (PlaceEngineChain, WowAndFlutterDelaySwingsWithBothSines)
{
    struct Case { double phase; double delaySamples; };
    // Phases pinned (rates 0): both sines at -1 give 1 ms; both at +1 give 1 + 2 (3 + 0.2) = 7.4 ms.
    const Case cases[] = { { 0.75, 48.0 }, { 0.25, 355.2 } };

    for (const auto& c : cases)
    {
        PlaceEngine engine = engineWithOnly (48000.0, 1.0, [] (PlaceProfile& p)
        {
            p.wowDepthMs = 3.0;
            p.flutterDepthMs = 0.2;
        });
        engine.wowPhase = c.phase;
        engine.flutterPhase = c.phase;

        const auto whole = static_cast<int> (c.delaySamples);
        const double frac = c.delaySamples - whole;
        for (int n = 0; n < 400; ++n)
        {
            double l = n == 0 ? 1.0 : 0.0;
            double r = l;
            engine.applyWowAndFlutter (l, r);
            // The impulse is shared between the two samples around the delay.
            const double expected = n == whole ? 1.0 - frac : (n == whole + 1 ? frac : 0.0);
            ASSERT_NEAR (l, expected, 1e-9) << c.phase << " " << n;
            ASSERT_EQ (r, l);
        }
    }
}

TEST (PlaceEngineChain, WowReadPositionRoundingToTheLineLengthReadsIndexZero)
{
    // An amount of 2^-53 with the wow sine at +1 makes the delay 48.000000000000014 samples. Read from
    // write index 48, the position is a hair below 0; once the line length is added it rounds to 1448
    // itself, which is index 0 with no fraction, not an extrapolation past the line.
    PlaceEngine engine = engineWithOnly (48000.0, std::ldexp (1.0, -53), [] (PlaceProfile& p) { p.wowDepthMs = 1.0; });
    engine.wowPhase = 0.25;
    for (std::size_t i = 0; i < engine.wowLineLeft.size(); ++i)
    {
        engine.wowLineLeft[i] = static_cast<double> (i) * 0.001;
        engine.wowLineRight[i] = -static_cast<double> (i) * 0.001;
    }
    engine.wowWriteIndex = 48;

    double l = 0.5, r = -0.5;
    engine.applyWowAndFlutter (l, r);
    EXPECT_EQ (l, 0.0);
    EXPECT_EQ (r, 0.0);
    EXPECT_EQ (engine.wowWriteIndex, 49);
}

TEST (PlaceEngineChain, CompressionWithoutGainReductionRaisesBySixDecibelsTimesTheDepth)
{
    PlaceEngine engine = engineWithOnly (48000.0, 1.0, [] (PlaceProfile& p) { p.compression = 0.9; });
    // Hold the level matcher at unity so that the stage's factor reaches the output unchanged.
    engine.gainSmoothing = 1.0;

    // -40 dB is below the knee: the compressor gives exactly 1.
    for (int n = 0; n < 100; ++n)
    {
        double l = 0.01, r = -0.01;
        engine.processSample (l, r);
        ASSERT_EQ (engine.matchGain, 1.0);
        EXPECT_EQ (engine.compressor.envelopeDb, 0.0);
        EXPECT_EQ (l, 0.01 + (0.01 * 1.8957360834719916 - 0.01));
        EXPECT_EQ (r, -0.01 + (-0.01 * 1.8957360834719916 + 0.01));
    }

    // A loud pair is compressed: the factor falls below the make-up.
    double l = 0.9, r = 0.9;
    for (int n = 0; n < 4800; ++n)
    {
        l = 0.9;
        r = 0.9;
        engine.processSample (l, r);
    }
    EXPECT_LT (engine.compressor.envelopeDb, -10.0);
}

TEST (PlaceEngineChain, DefaultProfileOnlyMatchesLevelMixesAndClips)
{
    PlaceEngine engine = preparedEngine (48000.0, 18, 0.7, 0.8);
    engine.matchGain = 0.5;
    const PlaceEngine before = engine;

    for (const auto& [inL, inR] : test::programMaterial (48000.0, 48000))
    {
        double l = inL, r = inR;
        engine.processSample (l, r);
        const double g = engine.matchGain;
        ASSERT_EQ (l, softClip (inL + 0.8 * (inL * g + 0.0 - inL)));
        ASSERT_EQ (r, softClip (inR + 0.8 * (inR * g + 0.0 - inR)));
    }

    // Nothing but the level matcher moved: no generator draw, no phase, no delay line, no filter.
    EXPECT_EQ (differences (before, engine), (Names { "meanSquares", "matchGain" }));

    // The wet level before matching equals the dry level, so the gain glides from 0.5 toward 1 with the
    // 1.5 s time constant.
    EXPECT_NEAR (engine.matchGain, 1.0 - 0.5 * std::pow (engine.gainSmoothing, 48000.0), 1e-9);
}

TEST (PlaceEngineChain, LevelMatcherHoldsItsGainDuringNearSilence)
{
    PlaceEngine engine = preparedEngine (48000.0, 18);
    engine.matchGain = 0.5;
    engine.meanSquareIn = 1e-10;
    engine.meanSquareOut = 1e-10;

    // An input at -100 dBFS keeps the tracked mean square below 1e-9: the gain holds, and still applies.
    for (int n = 0; n < 48000; ++n)
    {
        double l = 1e-5, r = -1e-5;
        engine.processSample (l, r);
        ASSERT_EQ (engine.matchGain, 0.5);
        ASSERT_EQ (l, 1e-5 + (1e-5 * 0.5 - 1e-5));
        ASSERT_EQ (r, -1e-5 + (-1e-5 * 0.5 + 1e-5));
    }
    EXPECT_LE (engine.meanSquareIn, 1e-9);

    // A louder input lets it move again.
    double l = 0.1, r = 0.1;
    engine.processSample (l, r);
    EXPECT_GT (engine.matchGain, 0.5);
}

TEST (PlaceEngineChain, FilterWobbleUpdatesEveryThirtySecondSampleCountedSinceConstruction)
{
    PlaceEngine engine = preparedEngine (48000.0, 9, 1.0);
    // Underwater: sections 2 and 3 are low-passes, 0 and 1 are not.
    ASSERT_EQ (engine.profile.filters[2].type, FilterType::lowPass);

    std::vector<int> updates;
    auto run = [&] (int frames, int& sampleNumber)
    {
        for (int n = 0; n < frames; ++n)
        {
            const auto before = engine.leftFilters[2].coefficients;
            const auto untouched = engine.leftFilters[1].coefficients;
            double l = 0.1, r = 0.1;
            engine.processSample (l, r);
            ++sampleNumber;
            const auto& after = engine.leftFilters[2].coefficients;
            if (after.b0 != before.b0 || after.a1 != before.a1)
                updates.push_back (sampleNumber);
            EXPECT_EQ (engine.leftFilters[1].coefficients.b0, untouched.b0);
            EXPECT_EQ (engine.rightFilters[2].coefficients.b0, after.b0);
            EXPECT_EQ (engine.rightFilters[3].coefficients.a2, engine.leftFilters[3].coefficients.a2);
        }
    };

    int wobbling = 0;
    run (70, wobbling);
    EXPECT_EQ (updates, (std::vector<int> { 32, 64 }));

    // A reset does not restart the count; samples at another place, or at no place, do not count.
    engine.reset();
    engine.configure (1, 1.0, 1.0);
    for (int n = 0; n < 50; ++n)
    {
        double l = 0.1, r = 0.1;
        engine.processSample (l, r);
    }
    engine.configure (0, 1.0, 1.0);
    for (int n = 0; n < 50; ++n)
    {
        double l = 0.1, r = 0.1;
        engine.processSample (l, r);
    }
    engine.configure (9, 1.0, 1.0);
    engine.reset();
    updates.clear();
    run (70, wobbling);
    EXPECT_EQ (updates, (std::vector<int> { 96, 128 }));
    EXPECT_EQ (engine.wobbleCounter, 140);

    // The swept corner is 450 Hz (1 + 0.35 sin): the coefficients are a low-pass design at that corner.
    const double f = 450.0 * (1.0 + std::sin (2.0 * 3.141592653589793 * engine.wobblePhase) * 0.35 * 1.0);
    const auto expected = designBiquad (FilterType::lowPass, 48000.0, f, engine.profile.filters[2].q, 0.0);
    EXPECT_EQ (engine.leftFilters[2].coefficients.b0, expected.b0);
    EXPECT_EQ (engine.leftFilters[2].coefficients.a1, expected.a1);
}

TEST (PlaceEngineChain, FilterWobbleCadenceSurvivesTheCountWrapping)
{
    // After 2^31 counted samples (12 hours at 48 kHz) the count wraps; 2^32 is a multiple of 32, so the
    // updates stay 32 samples apart.
    PlaceEngine engine = preparedEngine (48000.0, 9, 1.0);
    engine.wobbleCounter = std::numeric_limits<std::int32_t>::max() - 40;

    std::vector<int> updates;
    for (int n = 1; n <= 80; ++n)
    {
        const double phase = engine.wobblePhase;
        double l = 0.1, r = 0.1;
        engine.processSample (l, r);
        if (engine.wobblePhase != phase)
            updates.push_back (n);
    }
    EXPECT_EQ (updates, (std::vector<int> { 9, 41, 73 }));
}

TEST (PlaceEngineChain, ReverbRunsOnlyForPlacesWithAReverbMix)
{
    PlaceEngine dry = preparedEngine (48000.0, 4, 1.0);
    PlaceEngine wet = preparedEngine (48000.0, 2, 1.0);
    for (auto [l, r] : test::programMaterial (48000.0, 12000))
    {
        double l2 = l, r2 = r;
        dry.processSample (l, r);
        wet.processSample (l2, r2);
    }
    for (const auto& line : dry.reverb.lines)
        for (double v : line)
            ASSERT_EQ (v, 0.0);
    EXPECT_NE (wet.reverb.writePos, 0);
}

} // namespace
} // namespace lumetra
