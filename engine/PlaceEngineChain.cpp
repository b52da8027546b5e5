#include "PlaceEngine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace lumetra
{

namespace
{
constexpr double twoPi = 2.0 * 3.14159265358979323846;

// Make-up of the compression stage, 10^0.3 (about +6 dB); computed once rather than per sample.
const double compressionMakeUp = std::pow (10.0, 0.3);
} // namespace

void PlaceEngine::processSample (double& left, double& right) noexcept
{
    // No place, or nothing of it in the mix: the pair passes and no state moves.
    if (place == 0 || ! (mix > 0.0))
        return;

    const PlaceProfile& p = profile;
    const double dryL = left;
    const double dryR = right;
    double L = dryL;
    double R = dryR;

    if (p.filterWobble > 0.0)
        stepFilterWobble();

    if (p.mono > 0.0)
    {
        const double mid = (L + R) / 2.0;
        L = L + p.mono * (mid - L);
        R = R + p.mono * (mid - R);
    }

    if (p.wowDepthMs > 0.0 || p.flutterDepthMs > 0.0)
        applyWowAndFlutter (L, R);

    for (std::size_t i = 0; i < static_cast<std::size_t> (numFilters); ++i)
    {
        L = leftFilters[i].process (L);
        R = rightFilters[i].process (R);
    }

    if (p.compression > 0.0)
    {
        // Blends between the untouched pair and the compressed pair made up by +6 dB.
        const double g = compressor.computeGain (L, R);
        const double k = 1.0 + (compressionMakeUp * g - 1.0) * amount * p.compression;
        L = L * k;
        R = R * k;
    }

    if (p.driveDb > 0.0)
    {
        const double k = driveGain;
        const double xL = 1.5 * L;
        const double yL = std::tanh (k * xL) / k;
        L = dcBlockers[0].process (yL / 1.5);
        const double xR = 1.5 * R;
        const double yR = std::tanh (k * xR) / k;
        R = dcBlockers[1].process (yR / 1.5);
    }

    if (p.hardClip > 0.0)
    {
        L = std::clamp (L, -0.3, 0.3);
        R = std::clamp (R, -0.3, 0.3);
    }

    if (p.reverbMix > 0.0)
    {
        double oL = 0.0;
        double oR = 0.0;
        reverb.processSample (L, R, oL, oR);
        L = reverbWet * oL + reverbDry * L;
        R = reverbWet * oR + reverbDry * R;
    }

    if (p.dropouts > 0.0)
    {
        stepDropouts();
        L = L * dropoutGain;
        R = R * dropoutGain;
    }

    // Level matching: follow the dry input's loudness, offset by the trim. The gain holds while either
    // tracker is near silence.
    const double c = levelSmoothing;
    meanSquareIn = c * meanSquareIn + (1.0 - c) * (dryL * dryL + dryR * dryR) / 2.0;
    meanSquareOut = c * meanSquareOut + (1.0 - c) * (L * L + R * R) / 2.0;

    if (meanSquareIn > 1e-9 && meanSquareOut > 1e-12)
    {
        const double t = trimGain * std::clamp (std::sqrt (meanSquareIn / meanSquareOut), 0.06, 16.0);
        matchGain = t + (matchGain - t) * gainSmoothing;
    }

    L = L * matchGain;
    R = R * matchGain;

    double aL = 0.0;
    double aR = 0.0;
    addSources (aL, aR);

    // The added sources belong to the wet signal: scaled by the mix, not level-matched.
    left = softClip (dryL + mix * (L + aL - dryL));
    right = softClip (dryR + mix * (R + aR - dryR));
}

void PlaceEngine::stepFilterWobble() noexcept
{
    // Unsigned increment: the count wraps instead of overflowing, and 2^32 is a multiple of 32, so the
    // cadence survives the wrap.
    wobbleCounter = static_cast<std::int32_t> (static_cast<std::uint32_t> (wobbleCounter) + 1u);

    if ((static_cast<std::uint32_t> (wobbleCounter) & 31u) != 0u)
        return;

    // 8.64 / sampleRate every 32 samples: a 0.27 Hz sweep at any rate, centred on 450 Hz.
    wobblePhase += wobbleStep;
    if (wobblePhase > 1.0)
        wobblePhase -= 1.0;

    const double s = std::sin (twoPi * wobblePhase);
    const double f = 450.0 * (1.0 + s * profile.filterWobble * amount);

    for (std::size_t i = 0; i < static_cast<std::size_t> (numFilters); ++i)
    {
        const FilterSpec& filter = profile.filters[i];
        if (filter.type != FilterType::lowPass)
            continue;

        // The state stays: only the corner moves.
        const BiquadCoefficients c = designBiquad (FilterType::lowPass, sampleRate, f, filter.q, 0.0);
        rightFilters[i].coefficients = c;
        leftFilters[i].coefficients = c;
    }
}

void PlaceEngine::applyWowAndFlutter (double& l, double& r) noexcept
{
    const PlaceProfile& p = profile;

    wowPhase += wowStep;
    if (wowPhase > 1.0)
        wowPhase -= 1.0;

    // The flutter's rate wanders by up to 15 % either way from sample to sample.
    const double u = random.nextUniform();
    flutterPhase += (1.0 + 0.15 * (2.0 * u - 1.0)) * p.flutterRateHz / sampleRate;
    if (flutterPhase > 1.0)
        flutterPhase -= 1.0;

    const auto write = static_cast<std::size_t> (wowWriteIndex);
    wowLineLeft[write] = l;
    wowLineRight[write] = r;

    // Between 1 ms and 1 + 2 amount (wowDepthMs + flutterDepthMs) ms. A depth of 0 makes its term +0
    // whatever the sine, so that sine is skipped.
    const double wowTerm = p.wowDepthMs == 0.0 ? 0.0 : (std::sin (twoPi * wowPhase) + 1.0) * p.wowDepthMs;
    const double flutterTerm = p.flutterDepthMs == 0.0 ? 0.0 : (std::sin (twoPi * flutterPhase) + 1.0) * p.flutterDepthMs;
    const double d = (1.0 + amount * (wowTerm + flutterTerm)) * 0.001 * sampleRate;

    const auto n = static_cast<std::int32_t> (wowLineLeft.size());
    double pos = static_cast<double> (wowWriteIndex) - d;
    while (pos < 0.0)
        pos += static_cast<double> (n);

    // A read position a hair below 0 can round up to n itself once n is added: that is index 0 with no
    // fraction, so the fraction is taken before the index wraps.
    auto whole = static_cast<std::int32_t> (pos);
    const double frac = pos - static_cast<double> (whole);
    if (whole >= n)
        whole -= n;
    const auto i = static_cast<std::size_t> (whole);
    const auto j = whole + 1 == n ? std::size_t { 0 } : i + 1;

    l = wowLineLeft[i] + (wowLineLeft[j] - wowLineLeft[i]) * frac;
    r = wowLineRight[i] + (wowLineRight[j] - wowLineRight[i]) * frac;

    if (++wowWriteIndex == n)
        wowWriteIndex = 0;
}

} // namespace lumetra
