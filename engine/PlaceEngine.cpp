#include "PlaceEngine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace lumetra
{

namespace
{
constexpr double pi = 3.14159265358979323846;

// Delay of each reverb line in seconds at reverbSize 0.
constexpr std::array<double, 4> reverbLineSeconds { 0.0297, 0.0371, 0.0411, 0.0437 };

// The one setting the compressor runs with.
CompressorParameters fixedCompressorSetting()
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

// Builds the profile, the place filters and the hiss filters for a new place id.
void rebuildPlace (PlaceEngine& e, int placeId)
{
    e.place = placeId;
    e.lastPlace = placeId;
    e.profile = makePlaceProfile (placeId);
    e.numFilters = static_cast<std::int32_t> (std::min (e.profile.filters.size(),
                                                        static_cast<std::size_t> (PlaceEngine::maxFilters)));

    for (std::size_t i = 0; i < static_cast<std::size_t> (e.numFilters); ++i)
    {
        const FilterSpec& s = e.profile.filters[i];
        const BiquadCoefficients c = designBiquad (s.type, e.sampleRate, std::min (s.frequencyHz, 0.45 * e.sampleRate),
                                                   s.q, s.gainDb);
        e.leftFilters[i].coefficients = c;
        e.leftFilters[i].reset();
        e.rightFilters[i].coefficients = c;
        e.rightFilters[i].reset();
    }

    // The hiss filters keep their state: only the corner moves with the place.
    const BiquadCoefficients hiss = designBiquad (FilterType::highPass, e.sampleRate, e.profile.hissHighPassHz, 0.7, 0.0);
    e.hissFilterLeft.coefficients = hiss;
    e.hissFilterRight.coefficients = hiss;

    e.reverb.clear();

    // Configure alone starts the new place at its trim; a following reset starts it from unity.
    e.matchGain = std::pow (10.0, e.profile.outputTrimDb / 20.0);
    e.meanSquareIn = 1e-6;
    e.meanSquareOut = 1e-6;
}

// Reverb lengths, feedback gains and damping: they depend only on the profile and the rate.
void setReverbShape (FdnReverb& reverb, const PlaceProfile& profile)
{
    const double rate = reverb.sampleRate;
    const auto size = static_cast<std::int64_t> (reverb.lines[0].size());
    const double t60 = 2.6 * profile.reverbSize + 0.15;

    for (std::size_t i = 0; i < reverb.lengths.size(); ++i)
    {
        const auto raw = static_cast<std::int64_t> (rate * reverbLineSeconds[i] * (2.5 * profile.reverbSize + 0.25));
        // The upper bound first: at rates below 8 Hz the two bounds cross, and 8 still fits a line of at
        // least 8 samples.
        const std::int64_t length = std::max<std::int64_t> (std::min (raw, size - 2), 8);
        reverb.lengths[i] = static_cast<std::int32_t> (length);
        // Every line decays by 60 dB in t60 seconds.
        reverb.feedback[i] = std::pow (10.0, -3.0 * static_cast<double> (reverb.lengths[i]) / (rate * t60));
    }

    reverb.damping = std::clamp (profile.reverbDamping, 0.0, 0.99);
}

// The per-place constants of the chain, each written as the chain's formula groups it.
void deriveConstants (PlaceEngine& e)
{
    const PlaceProfile& p = e.profile;
    const double rate = e.sampleRate;

    e.trimGain = std::pow (10.0, p.outputTrimDb / 20.0);
    e.reverbWet = (0.5 + 0.5 * e.amount) * p.reverbMix;
    e.reverbDry = 1.0 - e.reverbWet / 2.0;
    e.wowStep = p.wowRateHz / rate;
    e.wobbleStep = 8.64 / rate;
    e.humStep = 60.0 / rate;
    e.whineStep = 15734.0 / rate;
    e.hissLevel = p.hiss * e.amount;
    e.rumbleLevel = 6.0 * p.rumble * e.amount;
    e.crackleChance = p.crackle * e.amount * 60.0 / rate;
    e.popChance = p.pops * e.amount * 0.6 / rate;
    e.dropoutChance = p.dropouts * e.amount * 0.35 / rate;
    e.whineAudible = p.lineWhine > 0.0 && rate > 34000.0;
}
} // namespace

void PlaceEngine::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    reverb.sampleRate = newSampleRate;

    const auto reverbSize = static_cast<std::size_t> (std::floor (0.25 * sampleRate)) + 8;
    for (auto& line : reverb.lines)
        line.assign (reverbSize, 0.0);
    reverb.clear();

    const auto wowSize = static_cast<std::size_t> (std::floor (0.03 * sampleRate)) + 8;
    wowLineLeft.assign (wowSize, 0.0);
    wowLineRight.assign (wowSize, 0.0);

    compressor.prepare (sampleRate);
    compressor.setParameters (fixedCompressorSetting());

    crackleFilter.coefficients = designBiquad (FilterType::bandPass, sampleRate, std::min (0.4 * sampleRate, 3200.0), 0.8, 0.0);
    popFilter.coefficients = designBiquad (FilterType::bandPass, sampleRate, 450.0, 1.2, 0.0);
    rumbleFilterLeft.coefficients = designBiquad (FilterType::lowPass, sampleRate, 28.0, 0.7, 0.0);
    rumbleFilterRight.coefficients = rumbleFilterLeft.coefficients;

    gainSmoothing = std::exp (-1.0 / (1.5 * sampleRate));
    levelSmoothing = std::exp (-1.0 / (0.8 * sampleRate));

    // Rebuild the place last configured at the new rate, then start from silence.
    lastPlace = -1;
    configure (place, amount, mix);
    reset();
}

void PlaceEngine::configure (int placeId, double newAmount, double newMix)
{
    // NaN (a host's faulty automation) fails every comparison and would pass std::clamp into the filter and
    // envelope states for good: it counts as 0, like any value below the range.
    amount = newAmount >= 0.0 ? std::min (newAmount, 1.0) : 0.0;
    mix = newMix >= 0.0 ? std::min (newMix, 1.0) : 0.0;

    if (placeId != lastPlace)
        rebuildPlace (*this, placeId);

    driveGain = std::max (std::pow (10.0, (0.4 + 0.6 * amount) * profile.driveDb / 20.0) - 1.0, 1e-6);
    setReverbShape (reverb, profile);
    deriveConstants (*this);
}

void PlaceEngine::reset() noexcept
{
    for (auto& section : leftFilters)
        section.reset();
    for (auto& section : rightFilters)
        section.reset();

    reverb.clear();
    compressor.reset();

    std::fill (wowLineLeft.begin(), wowLineLeft.end(), 0.0);
    std::fill (wowLineRight.begin(), wowLineRight.end(), 0.0);
    wowWriteIndex = 0;

    wowPhase = 0.0;
    flutterPhase = 0.0;
    humPhase = 0.0;
    whinePhase = 0.0;
    wobblePhase = 0.0;

    meanSquareIn = 1e-6;
    meanSquareOut = 1e-6;
    matchGain = 1.0;

    dropoutGain = 1.0;
    dropoutTarget = 1.0;
    dropoutSamplesLeft = 0;

    crackleFilter.reset();
    popFilter.reset();
    hissFilterLeft.reset();
    hissFilterRight.reset();
    rumbleFilterLeft.reset();
    rumbleFilterRight.reset();

    for (auto& blocker : dcBlockers)
    {
        blocker.previousInput = 0.0;
        blocker.previousOutput = 0.0;
        blocker.coefficient = std::exp (-2.0 * pi * 8.0 / sampleRate);
    }
}

} // namespace lumetra
