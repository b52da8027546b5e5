/*
 * Computes a compressor gain per stereo sample pair. prepare stores the rate, and setParameters
 * turns the times into per-sample coefficients with that rate, so after prepare with a new rate,
 * setParameters must run again. computeGain takes the louder channel's level, maps it through a
 * soft-knee curve to a target reduction, smooths the target, then applies makeup and the dry mix.
 */
#include "Compressor.h"

#include <algorithm>
#include <cmath>

namespace lumetra
{

void Compressor::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    envelopeDb = 0.0;
}

void Compressor::reset() noexcept
{
    envelopeDb = 0.0;
}

void Compressor::setParameters (const CompressorParameters& newParameters) noexcept
{
    parameters = newParameters;
    // One-pole coefficients: 10 ms at 48000 Hz gives exp(-1 / 480) ≈ 0.99792.
    attackCoef = std::exp (-1.0 / (std::max (parameters.attackMs, 0.05) * 0.001 * sampleRate));
    releaseCoef = std::exp (-1.0 / (std::max (parameters.releaseMs, 1.0) * 0.001 * sampleRate));
    makeupGain = std::pow (10.0, parameters.makeupDb / 20.0);
}

double Compressor::computeGain (double left, double right) noexcept
{
    const double T = parameters.thresholdDb;
    const double K = parameters.kneeDb;
    const double r = std::max (parameters.ratio, 1.0);

    // Peak detection, stereo-linked: the louder channel sets the level.
    const double level = std::max (std::abs (left), std::abs (right));

    // Silence takes the floor directly, without a logarithm of 0.
    double levelDb = -120.0;
    if (level > 0.0)
        levelDb = std::max (20.0 * std::log10 (level), -120.0);

    const double over = levelDb - T;

    double outDb = 0.0;
    // With threshold -20, knee 6 and ratio 2: a level of -10 is above the knee and comes out at
    // -15, a target of -5 dB. A level of -20 is in the knee: -20 - 0.5 * 9 / 12 = -20.375. With a
    // knee of 0, any level at or above the threshold takes the ratio branch.
    if (2.0 * over < -K)
    {
        outDb = levelDb;
    }
    else if (K > 0.0 && 2.0 * std::abs (over) <= K)
    {
        const double intoKnee = over + K / 2.0;
        outDb = levelDb + (1.0 / r - 1.0) * (intoKnee * intoKnee) / (2.0 * K);
    }
    else
    {
        outDb = T + over / r;
    }

    const double target = outDb - levelDb;

    // Attack only while more reduction is wanted; an equal target counts as release.
    const double coef = envelopeDb > target ? attackCoef : releaseCoef;
    envelopeDb = target + (envelopeDb - target) * coef;

    const double mix = parameters.mix;
    // The linear gain is blended with unity. At a mix of 0.5, an envelope of -6 dB (about 0.501)
    // and no makeup, the result is about 0.75.
    return std::pow (10.0, envelopeDb / 20.0) * makeupGain * mix + (1.0 - mix);
}

} // namespace lumetra
