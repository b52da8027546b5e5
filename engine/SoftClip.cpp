/*
 * Shapes a sample's magnitude, then restores its sign.
 */
#include "SoftClip.h"

#include <cmath>

namespace lumetra
{

double softClip (double x) noexcept
{
    const double magnitude = std::abs (x);

    if (magnitude <= 0.9)
        return x;

    // Example: 1.0 gives about 0.972.
    const double shaped = 0.9 + 0.09 * std::tanh ((magnitude - 0.9) / 0.09);
    return x < 0.0 ? -shaped : shaped;
}

} // namespace lumetra
