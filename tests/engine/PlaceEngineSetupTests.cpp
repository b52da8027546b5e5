// Preparation, configuration and reset of the place engine.

#include "PlaceEngine.h"
#include "PlaceEngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace lumetra
{
namespace
{
using test::differences;
using test::Names;
using test::preparedEngine;

// Checks how the engine sets itself up. Construction leaves place 0 with nothing allocated.
// prepare sizes the delay lines and designs the fixed filters for the rate. configure clamps
// amount and mix, and rebuilds the place sections, reverb and level trackers only when the id
// changes. reset clears the signal state while the random generator and wobble counter run on.
// Most tests copy the engine as a snapshot, make one call, and use test::differences to require
// that only the named members changed. sameCoefficients compares all five biquad terms exactly, so
// designs must equal what designBiquad gives.
bool sameCoefficients (const BiquadCoefficients& x, const BiquadCoefficients& y)
{
    return x.b0 == y.b0 && x.b1 == y.b1 && x.b2 == y.b2 && x.a1 == y.a1 && x.a2 == y.a2;
}

void runMaterial (PlaceEngine& engine, int frames)
{
    // Each frame is a copy, so the outputs are discarded and only the engine's state advances.
    for (auto [l, r] : test::programMaterial (engine.sampleRate, frames))
        engine.processSample (l, r);
}

TEST (PlaceEngineSetup, ConstructionLeavesEverythingUnallocatedAtPlaceZero)
{
    PlaceEngine engine;
    EXPECT_EQ (engine.place, 0);
    // prepare later moves lastPlace from −1 to 0.
    EXPECT_EQ (engine.lastPlace, -1);
    EXPECT_TRUE (engine.wowLineLeft.empty());
    EXPECT_TRUE (engine.reverb.lines[0].empty());
    // The seed is checked so later tests can show the generator has moved on from it.
    EXPECT_EQ (engine.random.state, 0x9E3779B9u);

    double l = 0.25, r = -0.5;
    engine.processSample (l, r);
    // Unprepared at place 0, samples pass through exactly.
    EXPECT_EQ (l, 0.25);
    EXPECT_EQ (r, -0.5);
}

// The table follows reverb lines of 0.25 × rate + 8 and wow lines of 0.03 × rate + 8. At 48000 Hz
// these are 12000 + 8 = 12008 and 1440 + 8 = 1448.
struct PreparedRate
{
    double rate;
    std::size_t reverbLine;
    std::size_t wowLine;
    double dcCoefficient;
    double crackleCentre;
};

class PreparedSizes : public testing::TestWithParam<PreparedRate> {};

TEST_P (PreparedSizes, LinesFiltersAndCompressorFollowTheRate)
{
    const auto expected = GetParam();
    PlaceEngine engine;
    engine.prepare (expected.rate);

    for (const auto& line : engine.reverb.lines)
        EXPECT_EQ (line.size(), expected.reverbLine);
    EXPECT_EQ (engine.wowLineLeft.size(), expected.wowLine);
    EXPECT_EQ (engine.wowLineRight.size(), expected.wowLine);
    EXPECT_EQ (engine.reverb.sampleRate, expected.rate);

    for (const auto& blocker : engine.dcBlockers)
        EXPECT_NEAR (blocker.coefficient, expected.dcCoefficient, 1e-16);

    // The crackle, pop and rumble filters are designed by prepare alone, before any place is set.
    EXPECT_TRUE (sameCoefficients (engine.crackleFilter.coefficients,
                                   designBiquad (FilterType::bandPass, expected.rate, expected.crackleCentre, 0.8, 0.0)));
    EXPECT_TRUE (sameCoefficients (engine.popFilter.coefficients, designBiquad (FilterType::bandPass, expected.rate, 450.0, 1.2, 0.0)));
    EXPECT_TRUE (sameCoefficients (engine.rumbleFilterLeft.coefficients, designBiquad (FilterType::lowPass, expected.rate, 28.0, 0.7, 0.0)));
    EXPECT_TRUE (sameCoefficients (engine.rumbleFilterRight.coefficients, engine.rumbleFilterLeft.coefficients));

    // The one fixed compressor setting, with time constants for this rate.
    EXPECT_EQ (engine.compressor.sampleRate, expected.rate);
    EXPECT_EQ (engine.compressor.parameters.thresholdDb, -26.0);
    EXPECT_EQ (engine.compressor.parameters.ratio, 4.0);
    EXPECT_EQ (engine.compressor.parameters.kneeDb, 6.0);
    EXPECT_EQ (engine.compressor.parameters.attackMs, 3.0);
    EXPECT_EQ (engine.compressor.parameters.releaseMs, 90.0);
    EXPECT_EQ (engine.compressor.parameters.makeupDb, 0.0);
    EXPECT_EQ (engine.compressor.parameters.mix, 1.0);
    // The attack coefficient is the one-pole constant exp(−1 / (0.003 × rate)) for the 3 ms
    // attack.
    EXPECT_NEAR (engine.compressor.attackCoef, std::exp (-1.0 / (0.003 * expected.rate)), 1e-15);

    // Still no place: the engine passes audio through.
    EXPECT_EQ (engine.place, 0);
    EXPECT_EQ (engine.lastPlace, 0);
    // prepare designs no place sections while no place is set.
    EXPECT_EQ (engine.numFilters, 0);
    double l = 0.75, r = -0.125;
    engine.processSample (l, r);
    EXPECT_EQ (l, 0.75);
    EXPECT_EQ (r, -0.125);
}

// At 6000 Hz the crackle centre is expected at 2400 Hz, 0.4 of the rate, instead of the 3200 Hz
// used at the other rates.
INSTANTIATE_TEST_SUITE_P (Rates, PreparedSizes,
                          testing::Values (PreparedRate { 48000.0, 12008, 1448, 0.9989533505688123, 3200.0 },
                                           PreparedRate { 44100.0, 11033, 1331, 0.9988608424746638, 3200.0 },
                                           PreparedRate { 96000.0, 24008, 2888, std::exp (-2.0 * 3.141592653589793 * 8.0 / 96000.0), 3200.0 },
                                           PreparedRate { 6000.0, 1508, 188, std::exp (-2.0 * 3.141592653589793 * 8.0 / 6000.0), 2400.0 }),
                          [] (const testing::TestParamInfo<PreparedRate>& param)
                          { return "rate" + std::to_string (static_cast<int> (param.param.rate)); });

TEST (PlaceEngineSetup, SmoothingCoefficientsAt48k)
{
    PlaceEngine engine;
    engine.prepare (48000.0);
    // Pinned to exact values at 48000 Hz, so any change in the smoothing time constants shows up.
    EXPECT_NEAR (engine.gainSmoothing, 0.9999861112075613, 1e-16);
    EXPECT_NEAR (engine.levelSmoothing, 0.9999739586724146, 1e-16);
}

TEST (PlaceEngineSetup, ConfigureClampsAmountAndMix)
{
    PlaceEngine engine;
    engine.prepare (48000.0);
    // Amount 1.5 and mix −0.25 fall outside [0, 1] and are clamped. The place id is kept, and
    // place 4 brings five sections.
    engine.configure (4, 1.5, -0.25);
    EXPECT_EQ (engine.amount, 1.0);
    EXPECT_EQ (engine.mix, 0.0);
    EXPECT_EQ (engine.place, 4);
    EXPECT_EQ (engine.numFilters, 5);

    engine.configure (4, -3.0, 7.0);
    EXPECT_EQ (engine.amount, 0.0);
    EXPECT_EQ (engine.mix, 1.0);
}

TEST (PlaceEngineSetup, NewPlaceIdRebuildsFiltersReverbAndTrackersButKeepsRunningState)
{
    // Place 1 runs for 0.1 s so filter, compressor and DC state become non-zero. The assertions
    // make the later kept-state checks meaningful.
    PlaceEngine engine = preparedEngine (48000.0, 1);
    runMaterial (engine, 4800);
    const PlaceEngine before = engine;
    ASSERT_NE (before.hissFilterLeft.z1, 0.0);
    ASSERT_NE (before.compressor.envelopeDb, 0.0);

    engine.configure (2, 0.7, 1.0);

    EXPECT_EQ (engine.place, 2);
    EXPECT_EQ (engine.lastPlace, 2);
    EXPECT_EQ (engine.numFilters, 4);
    EXPECT_EQ (engine.profile.filters.size(), 4u);
    // Place 2 has four sections, each designed from its own spec at 48000 Hz with its state
    // cleared.
    for (std::size_t i = 0; i < 4; ++i)
    {
        const FilterSpec& s = engine.profile.filters[i];
        const auto expected = designBiquad (s.type, 48000.0, s.frequencyHz, s.q, s.gainDb);
        EXPECT_TRUE (sameCoefficients (engine.leftFilters[i].coefficients, expected)) << i;
        EXPECT_TRUE (sameCoefficients (engine.rightFilters[i].coefficients, expected)) << i;
        EXPECT_EQ (engine.leftFilters[i].z1, 0.0);
        EXPECT_EQ (engine.rightFilters[i].z2, 0.0);
    }
    // Section 4 is no longer run and keeps what it had.
    EXPECT_TRUE (sameCoefficients (engine.leftFilters[4].coefficients, before.leftFilters[4].coefficients));
    EXPECT_EQ (engine.leftFilters[4].z1, before.leftFilters[4].z1);

    // The hiss filters take the new corner (3000 Hz by default) and keep their state.
    EXPECT_TRUE (sameCoefficients (engine.hissFilterLeft.coefficients, designBiquad (FilterType::highPass, 48000.0, 3000.0, 0.7, 0.0)));
    EXPECT_EQ (engine.hissFilterLeft.z1, before.hissFilterLeft.z1);
    EXPECT_EQ (engine.hissFilterRight.z2, before.hissFilterRight.z2);

    // Without a reset, the new place starts at its trim (-4 dB) with fresh trackers.
    EXPECT_EQ (engine.matchGain, std::pow (10.0, -4.0 / 20.0));
    EXPECT_EQ (engine.meanSquareIn, 1e-6);
    EXPECT_EQ (engine.meanSquareOut, 1e-6);

    // The old place's reverb tail is dropped: every line is zeroed and the write position rewound.
    for (const auto& line : engine.reverb.lines)
        for (double v : line)
            ASSERT_EQ (v, 0.0);
    EXPECT_EQ (engine.reverb.writePos, 0);

    // The running state outside the rebuilt parts goes on.
    EXPECT_EQ (engine.compressor.envelopeDb, before.compressor.envelopeDb);
    EXPECT_EQ (engine.dcBlockers[0].previousOutput, before.dcBlockers[0].previousOutput);
    EXPECT_EQ (engine.random.state, before.random.state);

    // A reset after the switch starts the level matcher at unity.
    engine.reset();
    EXPECT_EQ (engine.matchGain, 1.0);
}

TEST (PlaceEngineSetup, SameIdChangesOnlyTheAmountAndDrive)
{
    PlaceEngine engine = preparedEngine (48000.0, 10, 0.7, 1.0);
    runMaterial (engine, 4800);
    const PlaceEngine before = engine;

    engine.configure (10, 0.3, 1.0);
    // A same-id configure with a new amount touches only amount, driveGain and the derived values.
    EXPECT_EQ (differences (before, engine), (Names { "amount", "driveGain", "derivedValues" }));
    // (0.4 + 0.6 × 0.3) × 8 = 4.64 dB gives 10^0.232 − 1 ≈ 0.706.
    EXPECT_EQ (engine.driveGain, std::pow (10.0, (0.4 + 0.6 * 0.3) * 8.0 / 20.0) - 1.0);

    // The mix alone, and a repeat of the same call, change nothing else.
    const PlaceEngine second = engine;
    engine.configure (10, 0.3, 0.5);
    EXPECT_EQ (differences (second, engine), (Names { "mix" }));
    const PlaceEngine third = engine;
    engine.configure (10, 0.3, 0.5);
    // An identical repeat leaves every member as it was.
    EXPECT_TRUE (differences (third, engine).empty());
}

TEST (PlaceEngineSetup, DriveGainHasAFloorForPlacesWithoutDrive)
{
    PlaceEngine engine = preparedEngine (48000.0, 2);
    // Place 2 gets the 1e−6 floor. Place 12 at amount 1 reaches 20 dB, which gives 10 − 1 = 9.
    EXPECT_EQ (engine.driveGain, 1e-6);
    engine.configure (12, 1.0, 1.0);
    EXPECT_EQ (engine.driveGain, std::pow (10.0, 20.0 / 20.0) - 1.0);
}

TEST (PlaceEngineSetup, ReverbLengthsAndFeedbackFollowTheSize)
{
    // Outside the Club: reverbSize 0.85, damping 0.9.
    PlaceEngine engine = preparedEngine (48000.0, 2);
    // Each feedback is set so a line loses 60 dB over T. A 3385-sample pass fits 33.5 times into
    // 2.36 s at 48000 Hz, and 0.8135 is about −1.79 dB per pass.
    EXPECT_EQ (engine.reverb.lengths, (std::array<std::int32_t, 4> { 3385, 4229, 4685, 4981 }));
    const double expectedFeedback[] = { 0.8135, 0.7727, 0.7515, 0.7381 };
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR (engine.reverb.feedback[i], expectedFeedback[i], 5e-5) << i;
        // 60 dB of decay in T = 2.36 s.
        EXPECT_NEAR (std::log10 (engine.reverb.feedback[i]) * 20.0 * 2.36 * 48000.0 / engine.reverb.lengths[i], -60.0, 1e-9);
    }
    EXPECT_EQ (engine.reverb.damping, 0.9);

    // A place without reverb (Phone Speaker) has reverbSize 0: T = 0.15 s.
    engine.configure (4, 0.7, 1.0);
    EXPECT_EQ (engine.reverb.lengths, (std::array<std::int32_t, 4> { 356, 445, 493, 524 }));
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR (std::log10 (engine.reverb.feedback[i]) * 20.0 * 0.15 * 48000.0 / engine.reverb.lengths[i], -60.0, 1e-9);
    // Damping comes from the profile: 0.5 here against 0.9 for place 2.
    EXPECT_EQ (engine.reverb.damping, 0.5);
}

TEST (PlaceEngineSetup, ReverbDampingIsClampedAndLengthsStayInsideTheLines)
{
    PlaceEngine engine = preparedEngine (48000.0, 18);

    // The profile is edited directly and the same id reconfigured, so configure derives the reverb
    // from the edited values, with damping clamped into [0, 0.99].
    engine.profile.reverbDamping = 1.5;
    engine.configure (18, 0.7, 1.0);
    EXPECT_EQ (engine.reverb.damping, 0.99);

    engine.profile.reverbDamping = -0.2;
    engine.configure (18, 0.7, 1.0);
    EXPECT_EQ (engine.reverb.damping, 0.0);

    // A size far beyond the recipes' range is held to N - 2 = 12006; a negative one to 8.
    engine.profile.reverbSize = 10.0;
    engine.configure (18, 0.7, 1.0);
    for (auto length : engine.reverb.lengths)
        EXPECT_EQ (length, 12006);
    engine.profile.reverbSize = -1.0;
    engine.configure (18, 0.7, 1.0);
    for (auto length : engine.reverb.lengths)
        EXPECT_EQ (length, 8);
}

TEST (PlaceEngineSetup, PlaceFiltersAreCappedBelowNyquist)
{
    // Laptop's last section is a 15 kHz low-pass; at 22050 Hz it is designed at 0.45 * 22050 = 9922.5 Hz.
    PlaceEngine engine = preparedEngine (22050.0, 5);
    // The spec keeps its 15000 Hz; only the designed coefficients use the cap.
    ASSERT_EQ (engine.profile.filters[4].frequencyHz, 15000.0);
    const auto expected = designBiquad (FilterType::lowPass, 22050.0, 9922.5, 0.7, 0.0);
    EXPECT_TRUE (sameCoefficients (engine.leftFilters[4].coefficients, expected));
    EXPECT_TRUE (sameCoefficients (engine.rightFilters[4].coefficients, expected));

    // Sections below the cap are designed at their own frequency.
    EXPECT_TRUE (sameCoefficients (engine.leftFilters[3].coefficients, designBiquad (FilterType::peaking, 22050.0, 3500.0, 1.2, 4.0)));
}

TEST (PlaceEngineSetup, RepreparingKeepsThePlaceAndClearsTheSignalState)
{
    PlaceEngine engine;
    engine.prepare (48000.0);
    engine.configure (10, 0.7, 1.0);
    // Place 10 runs for 0.2 s at 48000 Hz before the rate changes, so there is signal state to
    // clear.
    runMaterial (engine, 9600);
    const auto randomBefore = engine.random.state;
    const auto wobbleBefore = engine.wobbleCounter;

    // Re-preparing keeps place, amount and mix, and redesigns every section for 96000 Hz.
    engine.prepare (96000.0);

    EXPECT_EQ (engine.sampleRate, 96000.0);
    EXPECT_EQ (engine.place, 10);
    EXPECT_EQ (engine.lastPlace, 10);
    EXPECT_EQ (engine.amount, 0.7);
    EXPECT_EQ (engine.mix, 1.0);
    ASSERT_EQ (engine.numFilters, 5);
    for (std::size_t i = 0; i < 5; ++i)
    {
        const FilterSpec& s = engine.profile.filters[i];
        EXPECT_TRUE (sameCoefficients (engine.leftFilters[i].coefficients, designBiquad (s.type, 96000.0, s.frequencyHz, s.q, s.gainDb))) << i;
    }
    // Place 10's hiss high-pass sits at 600 Hz, redesigned for the new rate.
    EXPECT_TRUE (sameCoefficients (engine.hissFilterLeft.coefficients, designBiquad (FilterType::highPass, 96000.0, 600.0, 0.7, 0.0)));
    EXPECT_EQ (engine.reverb.lines[0].size(), 24008u);
    EXPECT_EQ (engine.wowLineLeft.size(), 2888u);

    // All signal state is as a fresh engine prepared at 96000 Hz and configured the same way has it;
    // only the generator has run on.
    PlaceEngine fresh = preparedEngine (96000.0, 10, 0.7, 1.0);
    // Copying the generator state and wobble count into the fresh engine isolates the only two
    // members that prepare leaves running.
    fresh.random.state = randomBefore;
    fresh.wobbleCounter = wobbleBefore;
    EXPECT_EQ (differences (fresh, engine), Names {});
    EXPECT_EQ (engine.matchGain, 1.0);
}

TEST (PlaceEngineSetup, ExtremeRatesKeepEveryPlaceInsideItsLines)
{
    // At 4 Hz the reverb's lines hold 9 samples, so the length bounds 8 and N - 2 = 7 cross: the lengths
    // stay at 8, which still fits. At every rate, every place must run inside its delay lines (the
    // sanitizer build checks the indices) and keep its output finite and within the soft clip.
    for (double rate : { 4.0, 8.0, 100.0, 1000.0, 384000.0 })
    {
        for (int placeId = 1; placeId <= 17; ++placeId)
        {
            // Places 1 to 17 run at full amount, so every stage they have is active at its
            // largest.
            PlaceEngine engine = preparedEngine (rate, placeId, 1.0);
            for (auto length : engine.reverb.lengths)
            {
                ASSERT_GE (length, 8);
                ASSERT_LE (static_cast<std::size_t> (length), engine.reverb.lines[0].size());
            }

            // At least 200 frames, or 1/20 s at higher rates: 19200 frames at 384000 Hz.
            const int frames = std::max (200, static_cast<int> (rate / 20.0));
            for (auto [l, r] : test::programMaterial (rate, frames))
            {
                engine.processSample (l, r);
                ASSERT_TRUE (std::isfinite (l) && std::isfinite (r)) << rate << " " << placeId;
                ASSERT_LE (std::abs (l), 0.99);
                ASSERT_LE (std::abs (r), 0.99);
            }
        }
    }
}

TEST (PlaceEngineSetup, ResetClearsTheSignalStateAndNothingElse)
{
    // Underwater runs the filter wobble (moving the low-pass coefficients); VHS Tape runs the dropouts,
    // wow and flutter and hiss; AM Radio the hum, the compressor and crackle.
    for (int placeId : { 9, 16, 10, 17, 13 })
    {
        SCOPED_TRACE (placeId);
        PlaceEngine engine = preparedEngine (48000.0, placeId, 1.0);
        runMaterial (engine, 12000);
        // These values are set so that reset must overwrite them: a live dropout, a lowered target
        // and a changed DC coefficient.
        engine.dropoutSamplesLeft = 17; // as if in a dropout
        engine.dropoutTarget = 0.3;
        engine.dcBlockers[1].coefficient = 0.5;

        // expected is built by hand from the running engine. Each signal member gets its cleared
        // value, and everything else, including the profile and the generator, stays as it ran.
        PlaceEngine expected = engine;
        for (auto& f : expected.leftFilters) f.reset();
        for (auto& f : expected.rightFilters) f.reset();
        expected.reverb.clear();
        expected.compressor.envelopeDb = 0.0;
        std::fill (expected.wowLineLeft.begin(), expected.wowLineLeft.end(), 0.0);
        std::fill (expected.wowLineRight.begin(), expected.wowLineRight.end(), 0.0);
        expected.wowWriteIndex = 0;
        expected.wowPhase = expected.flutterPhase = expected.humPhase = expected.whinePhase = expected.wobblePhase = 0.0;
        expected.meanSquareIn = expected.meanSquareOut = 1e-6;
        expected.matchGain = 1.0;
        expected.dropoutGain = expected.dropoutTarget = 1.0;
        expected.dropoutSamplesLeft = 0;
        for (Biquad* f : { &expected.crackleFilter, &expected.popFilter, &expected.hissFilterLeft, &expected.hissFilterRight,
                           &expected.rumbleFilterLeft, &expected.rumbleFilterRight })
            f->reset();
        for (auto& blocker : expected.dcBlockers)
        {
            blocker.previousInput = blocker.previousOutput = 0.0;
            blocker.coefficient = engine.dcBlockers[0].coefficient; // exp (-2 pi 8 / 48000), set by prepare
        }

        engine.reset();
        EXPECT_EQ (differences (expected, engine), Names {});
        // The changed coefficient is back to the value prepare set for this rate.
        EXPECT_EQ (engine.dcBlockers[1].coefficient, engine.dcBlockers[0].coefficient);
    }
}

TEST (PlaceEngineSetup, ResetLeavesTheGeneratorAndTheWobbleCountRunning)
{
    PlaceEngine engine = preparedEngine (48000.0, 9);
    runMaterial (engine, 1000);
    const auto state = engine.random.state;
    // Place 9 runs the wobble, so its counter has counted every one of the 1000 samples.
    ASSERT_EQ (engine.wobbleCounter, 1000);
    ASSERT_NE (state, 0x9E3779B9u);

    engine.reset();
    EXPECT_EQ (engine.random.state, state);
    EXPECT_EQ (engine.wobbleCounter, 1000);

    // Re-preparing at another rate leaves both running as well.
    engine.prepare (44100.0);
    EXPECT_EQ (engine.random.state, state);
    EXPECT_EQ (engine.wobbleCounter, 1000);
}

TEST (PlaceEngineSetup, OutOfRangeIdsRunTheDefaultProfileAndZeroPassesThrough)
{
    // Ids past the table and negative ids keep their number but run the default profile, with no
    // sections.
    for (int placeId : { 18, -1, 1000 })
    {
        PlaceEngine engine = preparedEngine (48000.0, placeId);
        EXPECT_EQ (engine.place, placeId);
        EXPECT_EQ (engine.numFilters, 0);
        EXPECT_TRUE (engine.profile.filters.empty());
        EXPECT_EQ (engine.profile.reverbDamping, 0.5);
        EXPECT_EQ (engine.profile.hissHighPassHz, 3000.0);
    }

    PlaceEngine engine = preparedEngine (48000.0, 17);
    // Switching to 0 after running place 17 gives exact pass-through without a reset.
    engine.configure (0, 0.7, 1.0);
    double l = 0.3, r = -0.6;
    engine.processSample (l, r);
    EXPECT_EQ (l, 0.3);
    EXPECT_EQ (r, -0.6);
}

} // namespace
} // namespace lumetra
