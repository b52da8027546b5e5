#include "FdnReverb.h"

#include <algorithm>
#include <cstddef>

namespace lumetra
{

void FdnReverb::clear() noexcept
{
    for (auto& line : lines)
        std::fill (line.begin(), line.end(), 0.0);

    dampState.fill (0.0);
    writePos = 0;
}

void FdnReverb::processSample (double left, double right, double& outLeft, double& outRight) noexcept
{
    // Read every line before writing any, so this sample's writes never reach this sample's outputs.
    std::array<double, 4> d {};
    for (std::size_t i = 0; i < 4; ++i)
    {
        auto r = writePos - lengths[i];
        if (r < 0)
            r += static_cast<std::int32_t> (lines[i].size());
        d[i] = lines[i][static_cast<std::size_t> (r)];
    }

    // Householder reflection I - 0.5 * ones: each line keeps its own output minus half the sum of all four.
    const double m = 0.5 * (d[0] + d[1] + d[2] + d[3]);

    for (std::size_t i = 0; i < 4; ++i)
    {
        const double x = (i % 2 == 0) ? left : right;
        const double v = (d[i] - m) * feedback[i];
        dampState[i] = v + (dampState[i] - v) * damping;
        lines[i][static_cast<std::size_t> (writePos)] = dampState[i] + 0.35 * x;
    }

    ++writePos;
    if (writePos >= static_cast<std::int32_t> (lines[0].size()))
        writePos = 0;

    outLeft = d[0] + d[2];
    outRight = d[1] + d[3];
}

} // namespace lumetra
