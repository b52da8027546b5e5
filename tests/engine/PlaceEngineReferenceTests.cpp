// Guards the engine's speed work: the engine derives in configure the values that stay the same for a
// whole place (trim gain, levels, probabilities, phase steps) and skips work whose result is known. This
// file runs the chain a second time, written plainly from the formulas with every value computed per
// sample from the profile, and requires the engine's output to match it bit for bit, for every place, at
// several rates, amounts and mixes, across place changes and amount changes.

#include "PlaceEngine.h"
#include "PlaceEngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace lumetra
{
namespace
{
// Runs each place's chain twice on copies of one prepared engine: once through
// PlaceEngine::processSample, and once through referenceProcessSample, which recomputes every
// level, probability, phase step and gain from the profile on each sample. Pair feeds both copies
// the same frames and counts every frame whose outputs differ in any bit. The parameterized test
// sweeps places 0 to 18 over five rate, amount and mix settings, and the second test reconfigures
// both copies mid-stream. Matching requires the reference to draw random numbers in the engine's
// exact order, since each draw advances generator state that later samples read.
constexpr double pi = 3.14159265358979323846;

// Each call advances the engine's own generator, so the count and order of draws below must follow
// the engine's chain or every later sample diverges.
double draw (PlaceEngine& e) { return e.random.nextUniform(); }

// Wraps by a single subtraction, and only when the phase passes 1.0, so it handles steps up to 1.
// For example, 0.99 + 0.02 = 1.01 becomes 0.01, while a phase landing exactly on 1.0 is kept.
void advance (double& phase, double step)
{
    phase += step;
    if (phase > 1.0)
        phase -= 1.0;
}

/** processSample written plainly, reading only the engine's members that the chain's formulas name. */
void referenceProcessSample (PlaceEngine& e, double& left, double& right)
{
    // The negated comparison also returns for a NaN mix, since NaN > 0 is false.
    if (e.place == 0 || ! (e.mix > 0.0))
        return;

    const PlaceProfile& p = e.profile;
    const double sr = e.sampleRate;
    const double dryL = left, dryR = right;
    double L = dryL, R = dryR;

    // 1 filter wobble
    if (p.filterWobble > 0.0)
    {
        // Going through uint32 makes the increment wrap instead of overflowing a signed int. The
        // counter moves on every sample, but the coefficients are redesigned only on every 32nd.
        e.wobbleCounter = static_cast<std::int32_t> (static_cast<std::uint32_t> (e.wobbleCounter) + 1u);
        if (e.wobbleCounter % 32 == 0)
        {
            advance (e.wobblePhase, 8.64 / sr);
            const double s = std::sin (2.0 * pi * e.wobblePhase);
            // For example, s = 1 with filterWobble 0.5 and amount 1 gives 450 × 1.5 = 675 Hz. Only
            // low-pass sections are redesigned, and both channels share one coefficient set.
            const double f = 450.0 * (1.0 + s * p.filterWobble * e.amount);
            for (int i = 0; i < e.numFilters; ++i)
            {
                const auto index = static_cast<std::size_t> (i);
                if (p.filters[index].type == FilterType::lowPass)
                {
                    const auto c = designBiquad (FilterType::lowPass, sr, f, p.filters[index].q, 0.0);
                    e.rightFilters[index].coefficients = c;
                    e.leftFilters[index].coefficients = c;
                }
            }
        }
    }

    // 2 mono fold
    if (p.mono > 0.0)
    {
        const double mid = (L + R) / 2.0;
        L = L + p.mono * (mid - L);
        R = R + p.mono * (mid - R);
    }

    // 3 wow and flutter
    if (p.wowDepthMs > 0.0 || p.flutterDepthMs > 0.0)
    {
        advance (e.wowPhase, p.wowRateHz / sr);
        const double u = draw (e);
        // One draw per sample jitters the flutter rate by up to ±15%. It is taken after the wow
        // phase moves and before the read.
        advance (e.flutterPhase, (1.0 + 0.15 * (2.0 * u - 1.0)) * p.flutterRateHz / sr);
        const auto w = static_cast<std::size_t> (e.wowWriteIndex);
        e.wowLineLeft[w] = L;
        e.wowLineRight[w] = R;
        // The delay is a 1 ms base plus both sines shifted into 0 to 2, scaled by amount. With
        // amount 0 at 48000 Hz, d = 48, so write index 10 reads at 10 − 48 + 1448 = 1410 with frac
        // 0.
        const double d = (1.0 + e.amount * ((std::sin (2.0 * pi * e.wowPhase) + 1.0) * p.wowDepthMs
                                            + (std::sin (2.0 * pi * e.flutterPhase) + 1.0) * p.flutterDepthMs))
                         * 0.001 * sr;
        const int n = static_cast<int> (e.wowLineLeft.size());
        double pos = e.wowWriteIndex - d;
        while (pos < 0.0)
            pos += n;
        const int whole = static_cast<int> (pos);
        const double frac = pos - whole;
        const auto i = static_cast<std::size_t> (whole % n);
        // j wraps to 0 after the last slot, so interpolation across the line's end stays in range.
        const auto j = static_cast<std::size_t> ((whole % n + 1) % n);
        L = e.wowLineLeft[i] + (e.wowLineLeft[j] - e.wowLineLeft[i]) * frac;
        R = e.wowLineRight[i] + (e.wowLineRight[j] - e.wowLineRight[i]) * frac;
        e.wowWriteIndex = (e.wowWriteIndex + 1) % n;
    }

    // 4 place filters
    for (int i = 0; i < e.numFilters; ++i)
    {
        // numFilters, not the array size, bounds the loop, so sections past it are neither run nor
        // changed.
        L = e.leftFilters[static_cast<std::size_t> (i)].process (L);
        R = e.rightFilters[static_cast<std::size_t> (i)].process (R);
    }

    // 5 compression
    if (p.compression > 0.0)
    {
        const double g = e.compressor.computeGain (L, R);
        // g is scaled by 10^0.3 (+6 dB) and blended in by amount × compression. Amount 0 gives k =
        // 1.
        const double k = 1.0 + (std::pow (10.0, 0.3) * g - 1.0) * e.amount * p.compression;
        L = L * k;
        R = R * k;
    }

    // 6 saturation
    if (p.driveDb > 0.0)
    {
        const double k = e.driveGain;
        double x = 1.5 * L;
        // Dividing by k keeps small signals at unity gain, so a tiny driveGain is nearly linear.
        double y = std::tanh (k * x) / k;
        L = e.dcBlockers[0].process (y / 1.5);
        x = 1.5 * R;
        y = std::tanh (k * x) / k;
        R = e.dcBlockers[1].process (y / 1.5);
    }

    // 7 hard clip
    if (p.hardClip > 0.0)
    {
        L = std::min (std::max (L, -0.3), 0.3);
        R = std::min (std::max (R, -0.3), 0.3);
    }

    // 8 reverb
    if (p.reverbMix > 0.0)
    {
        double oL = 0.0, oR = 0.0;
        e.reverb.processSample (L, R, oL, oR);
        // The wet weight grows with amount and the dry path loses half of it. For example, amount
        // 0.7 and reverbMix 0.4 give w = 0.34 and a dry factor of 0.83.
        const double w = (0.5 + 0.5 * e.amount) * p.reverbMix;
        L = w * oL + (1.0 - w / 2.0) * L;
        R = w * oR + (1.0 - w / 2.0) * R;
    }

    // 9 dropouts
    if (p.dropouts > 0.0)
    {
        // No number is drawn while a dropout runs, and the target returns to 1 when the count
        // reaches 0.
        if (e.dropoutSamplesLeft > 0)
        {
            e.dropoutSamplesLeft -= 1;
            if (e.dropoutSamplesLeft == 0)
                e.dropoutTarget = 1.0;
        }
        else
        {
            const double u = draw (e);
            // This gives about dropouts × amount × 0.35 starts per second. A start draws a target
            // in [0.15, 0.65) and a length of 960 to 4800 samples at 48000 Hz.
            if (p.dropouts * e.amount * 0.35 / sr > u)
            {
                e.dropoutTarget = 0.15 + 0.5 * draw (e);
                e.dropoutSamplesLeft = static_cast<std::int32_t> ((0.02 + 0.08 * draw (e)) * sr);
            }
        }
        // The gain falls toward its target faster (0.995 per sample) than it recovers (0.9993).
        const double c = e.dropoutGain > e.dropoutTarget ? 0.995 : 0.9993;
        e.dropoutGain = e.dropoutTarget + (e.dropoutGain - e.dropoutTarget) * c;
        L = L * e.dropoutGain;
        R = R * e.dropoutGain;
    }

    // 10 level matching
    const double c = e.levelSmoothing;
    e.meanSquareIn = c * e.meanSquareIn + (1.0 - c) * (dryL * dryL + dryR * dryR) / 2.0;
    e.meanSquareOut = c * e.meanSquareOut + (1.0 - c) * (L * L + R * R) / 2.0;
    // The gain updates only while both mean squares are above their floors, so silence holds the
    // last gain.
    if (e.meanSquareIn > 1e-9 && e.meanSquareOut > 1e-12)
    {
        // For example, trim −4 dB is 0.631, and an in/out ratio of 4 gives 0.631 × 2 = 1.262.
        const double t = std::pow (10.0, p.outputTrimDb / 20.0)
                         * std::min (std::max (std::sqrt (e.meanSquareIn / e.meanSquareOut), 0.06), 16.0);
        e.matchGain = t + (e.matchGain - t) * e.gainSmoothing;
    }
    L = L * e.matchGain;
    R = R * e.matchGain;

    // 11 added sources
    double aL = 0.0, aR = 0.0;
    const auto sign = [] (double u) { return 2.0 * u - 1.0 > 0.0 ? 1.0 : -1.0; };
    if (p.hiss > 0.0)
    {
        // Hiss, crackle, pops and rumble each draw every sample they are active, in this order,
        // with the left draw first.
        const double u1 = draw (e);
        const double u2 = draw (e);
        aL += p.hiss * e.amount * e.hissFilterLeft.process (2.0 * u1 - 1.0);
        aR += p.hiss * e.amount * e.hissFilterRight.process (2.0 * u2 - 1.0);
    }
    if (p.crackle > 0.0)
    {
        const double u = draw (e);
        double impulse = 0.0;
        // About crackle × amount × 60 clicks per second. Cubing the draw makes most of them small.
        if (p.crackle * e.amount * 60.0 / sr > u)
        {
            const double a = draw (e);
            const double s = draw (e);
            impulse = sign (s) * (a * a * a) * 0.6;
        }
        const double y = e.crackleFilter.process (impulse);
        aL += y;
        aR += 0.8 * y;
    }
    if (p.pops > 0.0)
    {
        const double u = draw (e);
        double impulse = 0.0;
        // About pops × amount × 0.6 pops per second, each of size 0.4 to 1.
        if (p.pops * e.amount * 0.6 / sr > u)
        {
            const double s = draw (e);
            const double m = draw (e);
            impulse = sign (s) * (0.4 + 0.6 * m);
        }
        const double y = e.popFilter.process (impulse);
        aL += 0.5 * y;
        aR += 0.5 * y;
    }
    if (p.rumble > 0.0)
    {
        const double u1 = draw (e);
        const double u2 = draw (e);
        aL += 6.0 * p.rumble * e.amount * e.rumbleFilterLeft.process (2.0 * u1 - 1.0);
        aR += 6.0 * p.rumble * e.amount * e.rumbleFilterRight.process (2.0 * u2 - 1.0);
    }
    if (p.hum > 0.0)
    {
        advance (e.humPhase, 60.0 / sr);
        const double w = (std::sin (2.0 * pi * e.humPhase) + 0.5 * std::sin (6.0 * pi * e.humPhase)) * p.hum * e.amount;
        aL += w;
        aR += w;
    }
    // Skipped at 34000 Hz and below, for example at 22050 Hz, where the 15734 Hz tone would lie
    // above Nyquist.
    if (p.lineWhine > 0.0 && sr > 34000.0)
    {
        advance (e.whinePhase, 15734.0 / sr);
        const double w = std::sin (2.0 * pi * e.whinePhase) * p.lineWhine * e.amount;
        aL += w;
        aR += w;
    }

    // 12 mix and soft clip
    left = softClip (dryL + e.mix * (L + aL - dryL));
    right = softClip (dryR + e.mix * (R + aR - dryR));
}

bool sameBits (double a, double b)
{
    // Comparing representations tells 0.0 from −0.0 and matches a NaN only to the same bits, which
    // == would not do.
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}

/** Runs the engine and the plain chain on copies of the same engine and counts differing samples. */
struct Pair
{
    PlaceEngine engine;
    PlaceEngine reference;
    int mismatches = 0;
    int frames = 0;

    explicit Pair (const PlaceEngine& start) : engine (start), reference (start) {}

    void configure (int placeId, double amount, double mix, bool resetAfter)
    {
        // Both copies get the same configure and optional reset, so their states stay identical.
        for (PlaceEngine* e : { &engine, &reference })
        {
            e->configure (placeId, amount, mix);
            if (resetAfter)
                e->reset();
        }
    }

    void run (const std::vector<std::pair<double, double>>& input, std::size_t begin, std::size_t end)
    {
        for (std::size_t n = begin; n < end; ++n)
        {
            double l = input[n].first, r = input[n].second;
            double refL = l, refR = r;
            engine.processSample (l, r);
            referenceProcessSample (reference, refL, refR);
            if (! sameBits (l, refL) || ! sameBits (r, refR))
                ++mismatches;
            ++frames;
        }
    }
};

struct Setting
{
    double rate;
    double amount;
    double mix;
};

class PlainChain : public testing::TestWithParam<Setting> {};

TEST_P (PlainChain, EveryPlaceMatchesBitForBit)
{
    const auto setting = GetParam();
    const auto input = test::programMaterial (setting.rate, static_cast<int> (2.0 * setting.rate));

    // Place 0 checks the pass-through, and 18 checks the out-of-range default profile.
    for (int placeId = 0; placeId <= 18; ++placeId)
    {
        Pair pair (test::preparedEngine (setting.rate, placeId, setting.amount, setting.mix));
        pair.run (input, 0, input.size());
        EXPECT_EQ (pair.mismatches, 0) << "place " << placeId;
        // Besides the outputs, the engines' whole states must match after the run.
        EXPECT_EQ (test::differences (pair.engine, pair.reference), test::Names {}) << "place " << placeId;
    }
}

// Names come out like rate48000_amount70_mix100, with amount and mix truncated to whole percents.
INSTANTIATE_TEST_SUITE_P (Settings, PlainChain,
                          testing::Values (Setting { 48000.0, 0.7, 1.0 }, Setting { 48000.0, 1.0, 0.6 },
                                           Setting { 44100.0, 0.35, 1.0 }, Setting { 96000.0, 1.0, 1.0 },
                                           Setting { 22050.0, 0.8, 0.9 }),
                          [] (const testing::TestParamInfo<Setting>& param)
                          {
                              const auto& s = param.param;
                              return "rate" + std::to_string (static_cast<int> (s.rate)) + "_amount"
                                     + std::to_string (static_cast<int> (s.amount * 100.0)) + "_mix"
                                     + std::to_string (static_cast<int> (s.mix * 100.0));
                          });

TEST (PlainChain, PlaceAndAmountChangesMidStreamMatchBitForBit)
{
    const auto input = test::programMaterial (48000.0, 48000 * 6);
    Pair pair (test::preparedEngine (48000.0, 17, 0.7, 1.0));

    // Place switches as the processor makes them (configure and reset), a switch by configure alone, and
    // amount and mix changes within a place.
    struct Step { int placeId; double amount; double mix; bool reset; };
    const Step steps[] = { { 17, 0.7, 1.0, false }, { 16, 0.7, 1.0, true }, { 16, 0.2, 1.0, false }, { 9, 1.0, 0.5, true },
                           { 14, 1.0, 1.0, false }, { 10, 0.5, 1.0, true }, { 12, 1.0, 1.0, true }, { 0, 1.0, 1.0, false },
                           { 15, 0.9, 0.7, true }, { 13, 0.6, 1.0, false }, { 2, 1.0, 1.0, true }, { 9, 0.3, 1.0, false } };

    // Six seconds at 48000 Hz split into 12 steps of 24000 frames, or 288000 frames in all.
    const std::size_t stepLength = input.size() / std::size (steps);
    for (std::size_t s = 0; s < std::size (steps); ++s)
    {
        pair.configure (steps[s].placeId, steps[s].amount, steps[s].mix, steps[s].reset);
        pair.run (input, s * stepLength, (s + 1) * stepLength);
    }
    EXPECT_EQ (pair.mismatches, 0);
    EXPECT_GT (pair.frames, 250000);
}

} // namespace
} // namespace lumetra
