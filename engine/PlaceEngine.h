#pragma once

#include "Biquad.h"
#include "Compressor.h"
#include "DcBlocker.h"
#include "FdnReverb.h"
#include "PlaceProfiles.h"
#include "SoftClip.h"
#include "XorShiftRandom.h"

#include <array>
#include <cstdint>
#include <vector>

namespace lumetra
{

/** Renders a stereo signal, one sample pair at a time, as heard in one of the 17 places.

    Calling order: prepare (allocates the delay lines), configure (every block; rebuilds only for a new
    place id), reset (after configure with a new id, to start the new place from silence), processSample
    once per frame. Not thread-safe: one caller at a time. The state is public so that tests can check
    it; only the processor drives the engine. */
class PlaceEngine
{
public:
    static constexpr int maxFilters = 8;

    void prepare (double newSampleRate);
    void configure (int placeId, double newAmount, double newMix);
    void reset() noexcept;
    void processSample (double& left, double& right) noexcept;

    // Steps of processSample, one per source or stage that keeps state of its own; callable alone so that a
    // test can drive one of them with a chosen generator state.
    void stepFilterWobble() noexcept;
    void applyWowAndFlutter (double& l, double& r) noexcept;
    void stepDropouts() noexcept;
    void startDropout (double targetDraw, double lengthDraw) noexcept;
    void addSources (double& aL, double& aR) noexcept;

    double sampleRate = 48000.0;
    std::int32_t place = 0;      // 0: no place, processSample passes the pair through
    std::int32_t lastPlace = -1; // the id the profile and filters were built for
    std::int32_t numFilters = 0;
    double amount = 0.7;
    double mix = 1.0;
    PlaceProfile profile;
    std::array<Biquad, maxFilters> leftFilters {};
    std::array<Biquad, maxFilters> rightFilters {};
    double driveGain = 1e-6;
    std::array<DcBlocker, 2> dcBlockers {};
    Compressor compressor;
    FdnReverb reverb;
    std::vector<double> wowLineLeft;
    std::vector<double> wowLineRight;
    std::int32_t wowWriteIndex = 0;
    std::int32_t wobbleCounter = 0; // never cleared: the wobble's 32-sample cadence runs from construction
    double wowPhase = 0.0;
    double flutterPhase = 0.0;
    double humPhase = 0.0;
    double whinePhase = 0.0;
    double wobblePhase = 0.0;
    double meanSquareIn = 1e-6;
    double meanSquareOut = 1e-6;
    double matchGain = 1.0;
    double gainSmoothing = 0.999;
    double levelSmoothing = 0.999;
    double dropoutGain = 1.0;
    double dropoutTarget = 1.0;
    std::int32_t dropoutSamplesLeft = 0;
    Biquad crackleFilter;
    Biquad popFilter;
    Biquad hissFilterLeft;
    Biquad hissFilterRight;
    Biquad rumbleFilterLeft;
    Biquad rumbleFilterRight;
    XorShiftRandom random; // never reseeded: the noise runs on across resets and prepares

    // Derived by every configure call from the rate, the amount and the profile, so that processSample does
    // not recompute per sample what stays the same for a whole place. Each is evaluated exactly as the
    // chain's formula evaluates it, so the output is the same to the bit. After changing `profile`
    // directly, call configure with the same id to refresh them.
    double trimGain = 1.0;      // 10^(outputTrimDb / 20)
    double reverbWet = 0.0;     // (0.5 + 0.5 amount) reverbMix
    double reverbDry = 1.0;     // 1 - reverbWet / 2
    double wowStep = 0.0;       // wowRateHz / sampleRate
    double wobbleStep = 0.0;    // 8.64 / sampleRate, per coefficient update
    double humStep = 0.0;       // 60 / sampleRate
    double whineStep = 0.0;     // 15734 / sampleRate
    double hissLevel = 0.0;     // hiss amount
    double rumbleLevel = 0.0;   // 6 rumble amount
    double crackleChance = 0.0; // per-sample probability of a crackle impulse
    double popChance = 0.0;     // per-sample probability of a pop
    double dropoutChance = 0.0; // per-sample probability of a dropout while none runs
    bool whineAudible = false;  // lineWhine above 0 and a rate above 34000 Hz
};

} // namespace lumetra
