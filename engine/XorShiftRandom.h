#pragma once

#include <cstdint>

namespace lumetra
{

/** 32-bit xorshift generator. Every engine starts from the same state and never reseeds, so the same input
    always gives the same noise. */
struct XorShiftRandom
{
    std::uint32_t state = 0x9E3779B9u;

    /** A multiple of 2^-24 in [0, 1). */
    double nextUniform() noexcept
    {
        std::uint32_t x = state;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        state = x;
        return static_cast<double> (x >> 8) * (1.0 / 16777216.0);
    }
};

} // namespace lumetra
