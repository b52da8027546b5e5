/*
 * Designs normalised second-order coefficients from the cookbook formulas. It clamps the
 * frequency, derives w, its cosine and sine, and a shared alpha, fills six raw coefficients for
 * the chosen response, and divides them by a0. A type value outside 0..7 returns the default
 * identity coefficients.
 */
#include "Biquad.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lumetra
{

namespace
{
constexpr double pi = 3.14159265358979323846;

struct RawCoefficients
{
    double b0, b1, b2, a0, a1, a2;
};
} // namespace

// Each formula is evaluated in the order it is written, so that every build gives the same bits.
BiquadCoefficients designBiquad (FilterType type, double sampleRate, double frequencyHz, double q, double gainDb)
{
    // The raw value is tested because an enum class can hold any 32-bit value, and the switch has
    // no default.
    const auto typeValue = static_cast<std::int32_t> (type);

    if (typeValue < 0 || typeValue > 7)
        return {};

    // A is the square root of the linear gain: 6 dB gives about 1.413.
    const double A = std::pow (10.0, gainDb / 40.0);

    // The upper bound is tested first: it wins even when it lies below 1 Hz.
    double f = frequencyHz;
    // At 44100 Hz a request for 30000 Hz becomes 22045.59. At a sample rate of 2 the upper bound,
    // 0.9998, wins over the 1 Hz floor.
    if (frequencyHz > 0.4999 * sampleRate)
        f = 0.4999 * sampleRate;
    else if (frequencyHz < 1.0)
        f = 1.0;

    // Radians per sample: 1000 Hz at 48000 Hz gives about 0.1309.
    const double w = 2.0 * pi * f / sampleRate;
    const double c = std::cos (w);
    const double s = std::sin (w);

    // One alpha for all responses: the shelves take q as a Q, not as a shelf slope.
    const double alpha = s / (2.0 * std::max (q, 0.025));

    RawCoefficients r {};

    switch (type)
    {
        case FilterType::lowPass:
            r = { (1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha };
            break;

        case FilterType::highPass:
            r = { (1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha };
            break;

        case FilterType::bandPass:
            r = { alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * c, 1.0 - alpha };
            break;

        case FilterType::peaking:
            r = { 1.0 + alpha * A, -2.0 * c, 1.0 - alpha * A, 1.0 + alpha / A, -2.0 * c, 1.0 - alpha / A };
            break;

        case FilterType::lowShelf:
        {
            const double sqrtA = std::sqrt (A);
            r = { A * ((A + 1.0) - (A - 1.0) * c + 2.0 * sqrtA * alpha),
                  2.0 * A * ((A - 1.0) - (A + 1.0) * c),
                  A * ((A + 1.0) - (A - 1.0) * c - 2.0 * sqrtA * alpha),
                  (A + 1.0) + (A - 1.0) * c + 2.0 * sqrtA * alpha,
                  -2.0 * ((A - 1.0) + (A + 1.0) * c),
                  (A + 1.0) + (A - 1.0) * c - 2.0 * sqrtA * alpha };
            break;
        }

        case FilterType::highShelf:
        {
            const double sqrtA = std::sqrt (A);
            r = { A * ((A + 1.0) + (A - 1.0) * c + 2.0 * sqrtA * alpha),
                  -2.0 * A * ((A - 1.0) + (A + 1.0) * c),
                  A * ((A + 1.0) + (A - 1.0) * c - 2.0 * sqrtA * alpha),
                  (A + 1.0) - (A - 1.0) * c + 2.0 * sqrtA * alpha,
                  2.0 * ((A - 1.0) - (A + 1.0) * c),
                  (A + 1.0) - (A - 1.0) * c - 2.0 * sqrtA * alpha };
            break;
        }

        case FilterType::notch:
            r = { 1.0, -2.0 * c, 1.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha };
            break;

        case FilterType::allPass:
            r = { 1.0 - alpha, -2.0 * c, 1.0 + alpha, 1.0 + alpha, -2.0 * c, 1.0 - alpha };
            break;
    }

    // Dividing by a0 makes a0 equal 1. For a low-pass at a quarter of the sample rate (c = 0) with
    // q 0.7071, alpha is 0.7071 and b0 = 0.5 / 1.7071 ≈ 0.2929.
    return { r.b0 / r.a0, r.b1 / r.a0, r.b2 / r.a0, r.a1 / r.a0, r.a2 / r.a0 };
}

} // namespace lumetra
