/*
 * Supports the place engine tests with four tools: generator states chosen so that given random
 * draws come next, fixed stereo test material, a member-by-member comparison of two engines, and
 * builders for engines ready to run. The draw helpers step backwards from a target word through
 * previousState. programMaterial depends only on its arguments. differences reads engine members
 * directly and reports one name per differing group. Both builders call prepare, then configure,
 * then reset; engineWithOnly configures once more after editing the profile.
 */
#pragma once

#include "PlaceEngine.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lumetra::test
{

//==============================================================================
// Chosen random draws. The xorshift steps are invertible, so a test can pick the generator state that
// makes the next draws what it needs.

inline std::uint32_t undoShiftLeftXor (std::uint32_t y, int shift)
{
    // Inverts y = x ^ (x << shift) by iteration. Starting from x = y, the low shift bits are
    // already right. Each pass makes at least shift more low bits right, because they depend only
    // on lower bits of x. Thirty-two passes therefore cover any shift of 1 or more.
    std::uint32_t x = y;
    for (int i = 0; i < 32; ++i)
        x = y ^ (x << shift);
    return x;
}

inline std::uint32_t undoShiftRightXor (std::uint32_t y, int shift)
{
    // This mirrors the left-shift case for y = x ^ (x >> shift). Correct bits grow from the top
    // down, shift more per pass, so 32 passes again suffice.
    std::uint32_t x = y;
    for (int i = 0; i < 32; ++i)
        x = y ^ (x >> shift);
    return x;
}

/** The state whose next step gives `next`. */
inline std::uint32_t previousState (std::uint32_t next)
{
    // Undoes a step made of x ^= x << 13, then x ^= x >> 17, then x ^= x << 5, by inverting the
    // parts in reverse order. Each part is a bijection on 32-bit words, so every word has exactly
    // one predecessor.
    return undoShiftLeftXor (undoShiftRightXor (undoShiftLeftXor (next, 5), 17), 13);
}

/** The state after which the `drawsBefore + 1`-th draw comes from the word `word` (the draw is
    (word >> 8) * 2^-24; the low byte of the word is free). */
inline std::uint32_t stateForDraw (std::uint32_t word, int drawsBefore = 0)
{
    // With drawsBefore = 0 the next draw uses word; each loop pass steps back once more, leaving
    // drawsBefore draws to come first. For example, word 0x80000000 with drawsBefore = 2 gives the
    // state three steps back, and the third draw is (0x80000000 >> 8) * 2^-24 = 0.5.
    std::uint32_t state = previousState (word);
    for (int i = 0; i < drawsBefore; ++i)
        state = previousState (state);
    return state;
}

inline constexpr double drawStep = 1.0 / 16777216.0; // 2^-24
// Comes from any word whose top 24 bits are all set, such as 0xFFFFFF00, so a draw never reaches
// 1.
inline constexpr double largestDraw = 1.0 - drawStep;

//==============================================================================
/** Deterministic stereo program material: a bass line and chords with harmonics, a decaying kick-like
    burst twice a second, hi-hat-like noise bursts and a little broadband noise, peaking around -6 dBFS,
    with a short silent gap at the end of every second so that the level matcher's hold is exercised. */
inline std::vector<std::pair<double, double>> programMaterial (double sampleRate, int frames)
{
    constexpr double twoPi = 6.283185307179586;
    // frames must not be negative: the cast to size_t would turn it into a huge size.
    std::vector<std::pair<double, double>> out (static_cast<std::size_t> (frames));
    // A fixed seed, so every call with the same arguments returns the same samples, whatever any
    // engine's generator is doing.
    std::uint32_t noise = 12345u;

    for (int n = 0; n < frames; ++n)
    {
        const double t = n / sampleRate;
        noise = noise * 1664525u + 1013904223u;
        // The top 24 bits give 0 to 16777215; dividing by 8388608 and subtracting 1 maps them to
        // [-1, 1).
        const double white = static_cast<double> (noise >> 8) / 8388608.0 - 1.0;

        // Time since the last half-second boundary, so the kick restarts at t = 0, 0.5, 1.0 and so
        // on; at 48000 Hz, frame 24000 gives beat 0.
        const double beat = std::fmod (t, 0.5);
        // The frequency term falls from 140 Hz at beat 0 towards 50 Hz as exp (-30 beat) dies
        // away, while the amplitude decays by exp (-18 beat).
        const double kick = 0.5 * std::exp (-beat * 18.0) * std::sin (twoPi * (50.0 + 90.0 * std::exp (-beat * 30.0)) * beat);
        // Shifting t by 0.25 s puts the 30 ms noise burst halfway between kicks, at 0.25 s, 0.75 s
        // and so on.
        const double hat = std::fmod (t + 0.25, 0.5) < 0.03 ? 0.08 * white : 0.0;
        const double bass = 0.15 * std::sin (twoPi * 55.0 * t) + 0.05 * std::sin (twoPi * 110.0 * t);
        const double chordL = 0.06 * (std::sin (twoPi * 261.63 * t) + std::sin (twoPi * 329.63 * t) + 0.5 * std::sin (twoPi * 1046.5 * t));
        const double chordR = 0.06 * (std::sin (twoPi * 392.0 * t) + std::sin (twoPi * 329.63 * t) + 0.5 * std::sin (twoPi * 3136.0 * t));
        const double floorNoise = 0.003 * white;

        // The last 70 ms of each second is silent in both channels.
        const bool gap = std::fmod (t, 1.0) > 0.93;
        const double gain = gap ? 0.0 : 1.0;
        // The right channel takes the hat at -0.7 times and the floor noise inverted, and it uses
        // its own chord, so the channels differ outside the gaps.
        out[static_cast<std::size_t> (n)] = { gain * (kick + hat + bass + chordL + floorNoise),
                                              gain * (kick - 0.7 * hat + bass + chordR - floorNoise) };
    }

    return out;
}

//==============================================================================
/** The names of the engine members (and their parts) in which two engines differ. Doubles are compared
    with ==, delay lines sample by sample. */
inline std::vector<std::string> differences (const PlaceEngine& a, const PlaceEngine& b)
{
    std::vector<std::string> names;
    // Records a name only when its group differs, so two matching engines give an empty list.
    const auto check = [&names] (const char* name, bool same) { if (! same) names.emplace_back (name); };

    // Exact equality on all five coefficients. A NaN compares unequal, so an engine holding NaN
    // differs even from an identical engine.
    const auto sameCoefficients = [] (const BiquadCoefficients& x, const BiquadCoefficients& y)
    {
        return x.b0 == y.b0 && x.b1 == y.b1 && x.b2 == y.b2 && x.a1 == y.a1 && x.a2 == y.a2;
    };
    const auto sameState = [] (const Biquad& x, const Biquad& y) { return x.z1 == y.z1 && x.z2 == y.z2; };

    const auto sameFilterList = [] (const PlaceProfile& x, const PlaceProfile& y)
    {
        // Compares specs index by index, so the same filters in another order count as different.
        if (x.filters.size() != y.filters.size())
            return false;
        for (std::size_t i = 0; i < x.filters.size(); ++i)
        {
            const auto& f = x.filters[i];
            const auto& g = y.filters[i];
            if (f.type != g.type || f.frequencyHz != g.frequencyHz || f.q != g.q || f.gainDb != g.gainDb)
                return false;
        }
        return true;
    };

    check ("sampleRate", a.sampleRate == b.sampleRate);
    check ("place", a.place == b.place);
    check ("lastPlace", a.lastPlace == b.lastPlace);
    check ("numFilters", a.numFilters == b.numFilters);
    check ("amount", a.amount == b.amount);
    check ("mix", a.mix == b.mix);

    const auto& p = a.profile;
    const auto& q = b.profile;
    // All profile fields fold into one name, so a failure says only that the profile differs, not
    // which field.
    check ("profile", sameFilterList (p, q) && p.mono == q.mono && p.driveDb == q.driveDb
                          && p.compression == q.compression && p.hardClip == q.hardClip
                          && p.reverbSize == q.reverbSize && p.reverbMix == q.reverbMix
                          && p.reverbDamping == q.reverbDamping && p.wowDepthMs == q.wowDepthMs
                          && p.wowRateHz == q.wowRateHz && p.flutterDepthMs == q.flutterDepthMs
                          && p.flutterRateHz == q.flutterRateHz && p.hiss == q.hiss
                          && p.hissHighPassHz == q.hissHighPassHz && p.crackle == q.crackle && p.pops == q.pops
                          && p.rumble == q.rumble && p.hum == q.hum && p.lineWhine == q.lineWhine
                          && p.dropouts == q.dropouts && p.filterWobble == q.filterWobble
                          && p.outputTrimDb == q.outputTrimDb);

    bool filterCoefficients = true;
    bool filterStates = true;
    // Runs over all maxFilters sections of both channels, not just the first numFilters, so
    // leftover coefficients or state in unused sections also count.
    for (std::size_t i = 0; i < PlaceEngine::maxFilters; ++i)
    {
        filterCoefficients = filterCoefficients && sameCoefficients (a.leftFilters[i].coefficients, b.leftFilters[i].coefficients)
                             && sameCoefficients (a.rightFilters[i].coefficients, b.rightFilters[i].coefficients);
        filterStates = filterStates && sameState (a.leftFilters[i], b.leftFilters[i]) && sameState (a.rightFilters[i], b.rightFilters[i]);
    }
    check ("filterCoefficients", filterCoefficients);
    check ("filterStates", filterStates);

    check ("driveGain", a.driveGain == b.driveGain);

    bool blockerStates = true;
    bool blockerCoefficients = true;
    for (std::size_t i = 0; i < 2; ++i)
    {
        blockerStates = blockerStates && a.dcBlockers[i].previousInput == b.dcBlockers[i].previousInput
                        && a.dcBlockers[i].previousOutput == b.dcBlockers[i].previousOutput;
        blockerCoefficients = blockerCoefficients && a.dcBlockers[i].coefficient == b.dcBlockers[i].coefficient;
    }
    check ("dcBlockerStates", blockerStates);
    check ("dcBlockerCoefficients", blockerCoefficients);

    const auto& c = a.compressor;
    const auto& d = b.compressor;
    // Settings and derived coefficients go under one name and the running envelope under another,
    // so a setup difference shows apart from a processing one.
    check ("compressorSetting", c.sampleRate == d.sampleRate && c.parameters.thresholdDb == d.parameters.thresholdDb
                                    && c.parameters.ratio == d.parameters.ratio && c.parameters.kneeDb == d.parameters.kneeDb
                                    && c.parameters.attackMs == d.parameters.attackMs
                                    && c.parameters.releaseMs == d.parameters.releaseMs
                                    && c.parameters.makeupDb == d.parameters.makeupDb && c.parameters.mix == d.parameters.mix
                                    && c.attackCoef == d.attackCoef && c.releaseCoef == d.releaseCoef
                                    && c.makeupGain == d.makeupGain);
    check ("compressorEnvelope", c.envelopeDb == d.envelopeDb);

    const auto& r = a.reverb;
    const auto& s = b.reverb;
    check ("reverbSampleRate", r.sampleRate == s.sampleRate);
    check ("reverbLines", r.lines == s.lines);
    check ("reverbLengths", r.lengths == s.lengths);
    check ("reverbFeedback", r.feedback == s.feedback);
    check ("reverbDampState", r.dampState == s.dampState);
    check ("reverbDamping", r.damping == s.damping);
    check ("reverbWritePos", r.writePos == s.writePos);

    check ("wowLines", a.wowLineLeft == b.wowLineLeft && a.wowLineRight == b.wowLineRight);
    check ("wowWriteIndex", a.wowWriteIndex == b.wowWriteIndex);
    check ("wobbleCounter", a.wobbleCounter == b.wobbleCounter);
    check ("wowPhase", a.wowPhase == b.wowPhase);
    check ("flutterPhase", a.flutterPhase == b.flutterPhase);
    check ("humPhase", a.humPhase == b.humPhase);
    check ("whinePhase", a.whinePhase == b.whinePhase);
    check ("wobblePhase", a.wobblePhase == b.wobblePhase);
    check ("meanSquares", a.meanSquareIn == b.meanSquareIn && a.meanSquareOut == b.meanSquareOut);
    check ("matchGain", a.matchGain == b.matchGain);
    check ("smoothing", a.gainSmoothing == b.gainSmoothing && a.levelSmoothing == b.levelSmoothing);
    check ("dropout", a.dropoutGain == b.dropoutGain && a.dropoutTarget == b.dropoutTarget
                          && a.dropoutSamplesLeft == b.dropoutSamplesLeft);

    // Both arrays must list the same six filters in the same order, because entry i of one is
    // compared with entry i of the other; the loop bound 6 matches their length.
    const Biquad* noiseA[] = { &a.crackleFilter, &a.popFilter, &a.hissFilterLeft, &a.hissFilterRight, &a.rumbleFilterLeft, &a.rumbleFilterRight };
    const Biquad* noiseB[] = { &b.crackleFilter, &b.popFilter, &b.hissFilterLeft, &b.hissFilterRight, &b.rumbleFilterLeft, &b.rumbleFilterRight };
    bool noiseCoefficients = true;
    bool noiseStates = true;
    for (std::size_t i = 0; i < 6; ++i)
    {
        noiseCoefficients = noiseCoefficients && sameCoefficients (noiseA[i]->coefficients, noiseB[i]->coefficients);
        noiseStates = noiseStates && sameState (*noiseA[i], *noiseB[i]);
    }
    check ("noiseFilterCoefficients", noiseCoefficients);
    check ("noiseFilterStates", noiseStates);
    check ("random", a.random.state == b.random.state);
    check ("derivedValues", a.trimGain == b.trimGain && a.reverbWet == b.reverbWet && a.reverbDry == b.reverbDry
                                && a.wowStep == b.wowStep && a.wobbleStep == b.wobbleStep && a.humStep == b.humStep
                                && a.whineStep == b.whineStep && a.hissLevel == b.hissLevel
                                && a.rumbleLevel == b.rumbleLevel && a.crackleChance == b.crackleChance
                                && a.popChance == b.popChance && a.dropoutChance == b.dropoutChance
                                && a.whineAudible == b.whineAudible);

    return names;
}

using Names = std::vector<std::string>;

/** An engine prepared at `rate` and configured for a place, started from silence as the processor does. */
inline PlaceEngine preparedEngine (double rate, int placeId, double amount = 0.7, double mix = 1.0)
{
    // The calls run prepare, configure, reset, the same order the determinism test follows for its
    // heap engines.
    PlaceEngine engine;
    engine.prepare (rate);
    engine.configure (placeId, amount, mix);
    engine.reset();
    return engine;
}

/** An engine at the default profile (place 18) with the given profile edits applied and the derived
    values refreshed, so that a test can switch on one stage or source alone. */
template <typename Edit>
PlaceEngine engineWithOnly (double rate, double amount, Edit&& edit)
{
    // Place 18 lies outside the catalogue of 1 to 17, so the profile starts as the default one.
    // That profile has no filters, and every setting is zero except reverbDamping and
    // hissHighPassHz.
    PlaceEngine engine = preparedEngine (rate, 18, amount);
    edit (engine.profile);
    // The same place again, so the edited profile is kept and the derived values are recomputed
    // from it. Mix is fixed at 1.0, and no reset follows.
    engine.configure (18, amount, 1.0);
    return engine;
}

} // namespace lumetra::test
