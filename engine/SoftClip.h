#pragma once

namespace lumetra
{

/** Identity up to 0.9, then a tanh knee 0.09 wide: continuous with slope 1, approaching 0.99. */
double softClip (double x) noexcept;

} // namespace lumetra
