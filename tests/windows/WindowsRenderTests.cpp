// The Windows module, driven by a Windows host, renders what the plug-in's processor renders on Linux.
// Both builds evaluate the same formulas in double precision, but each calls its own C library's sin, exp,
// pow and tanh, so the two renders may differ in the last bits: they must agree within 1e-6.
#include "HostedReferenceRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace
{
using namespace lumetra::scenario;

constexpr double tolerance = 1.0e-6;

class WindowsRender : public lumetra::host::HostedReferenceRender
{
};
} // namespace

TEST_P (WindowsRender, MatchesTheLinuxReferenceWithinTolerance)
{
    const auto difference = compareSamples (hosted, reference, tolerance);
    EXPECT_EQ (difference.firstIndex, -1) << "first sample beyond " << tolerance << ": " << difference.firstIndex
                                          << " (frame " << difference.firstIndex / numChannels << ")";
    EXPECT_LE (difference.largest, tolerance);

    // The largest difference is worth knowing even when it is within the tolerance.
    std::cout << "largest difference from the Linux reference (" << numChannels << " channel(s)): "
              << difference.largest << std::endl;
    RecordProperty ("largestDifference", juce::String (difference.largest, 12).toStdString());

    // A render that stays silent or equal to the input would pass trivially: the reference must hold sound.
    float peak = 0.0f;
    for (const auto sample : reference)
        peak = std::max (peak, std::abs (sample));
    EXPECT_GT (peak, 0.1f);
}

INSTANTIATE_TEST_SUITE_P (MonoAndStereo, WindowsRender, ::testing::Values (2, 1), lumetra::host::monoOrStereo);
