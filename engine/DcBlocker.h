#pragma once

namespace lumetra
{

/** First-order high-pass with a corner near 8 Hz; removes the DC that the saturator makes. */
struct DcBlocker
{
    double previousInput = 0.0;
    double previousOutput = 0.0;
    double coefficient = 0.9995; // pole radius; the engine sets exp(-2 pi 8 / sampleRate) at reset

    double process (double x) noexcept
    {
        const double y = coefficient * previousOutput + x - previousInput;
        previousInput = x;
        previousOutput = y;
        return y;
    }
};

} // namespace lumetra
