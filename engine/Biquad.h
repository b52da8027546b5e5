#pragma once

#include <cstdint>

namespace lumetra
{

/** The response of one second-order section. Any other value designs a pass-through. */
enum class FilterType : std::int32_t
{
    lowPass = 0,
    highPass = 1,
    bandPass = 2,   // constant 0 dB peak gain: unity at the centre frequency
    peaking = 3,
    lowShelf = 4,
    highShelf = 5,
    notch = 6,
    allPass = 7
};

/** Normalised coefficients (divided by a0):
    H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2). The default is the identity. */
struct BiquadCoefficients
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
};

/** One running section in transposed direct form II. New coefficients keep the state, so a filter can be
    retuned in the middle of a stream without a click from cleared state. */
struct Biquad
{
    BiquadCoefficients coefficients;
    double z1 = 0.0;
    double z2 = 0.0;

    double process (double x) noexcept
    {
        const auto& c = coefficients;
        const double y = c.b0 * x + z1;
        z1 = c.b1 * x - c.a1 * y + z2;
        z2 = c.b2 * x - c.a2 * y;
        return y;
    }

    void reset() noexcept
    {
        z1 = 0.0;
        z2 = 0.0;
    }
};

/** Audio EQ Cookbook designs. The frequency is held within 1 Hz .. 0.4999 * sampleRate (the upper bound
    wins), q is at least 0.025 for every type, and gainDb is read only by the peaking and shelving types. */
BiquadCoefficients designBiquad (FilterType type, double sampleRate, double frequencyHz, double q, double gainDb);

} // namespace lumetra
