#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace lumetra
{

/** Four delay lines mixed through a Householder reflection, each with its own feedback gain and a one-pole
    damping low-pass in its feedback path. Left feeds lines 0 and 2, right feeds 1 and 3. It returns the
    reverberant signal only. The owner sizes the lines and sets lengths, feedback and damping; nothing here
    is validated. */
class FdnReverb
{
public:
    void clear() noexcept;
    void processSample (double left, double right, double& outLeft, double& outRight) noexcept;

    double sampleRate = 48000.0;
    std::array<std::vector<double>, 4> lines;
    std::array<std::int32_t, 4> lengths { 1000, 1200, 1400, 1600 };
    std::array<double, 4> feedback {};
    std::array<double, 4> dampState {};
    double damping = 0.5;
    std::int32_t writePos = 0;
};

} // namespace lumetra
