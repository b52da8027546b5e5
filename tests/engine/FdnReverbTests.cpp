#include "AllocationCounter.h"
#include "FdnReverb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace
{
using lumetra::FdnReverb;

struct Frame
{
    double left, right;
};

class FdnReverbTest : public ::testing::Test
{
protected:
    // Every length set below stays at or under this size, and one test uses exactly this size as a
    // length.
    static constexpr std::size_t lineSize = 64;

    void SetUp() override
    {
        for (auto& line : reverb.lines)
            line.assign (lineSize, 0.0);
        reverb.lengths = { 10, 13, 17, 23 };
        reverb.feedback = { 0.0, 0.0, 0.0, 0.0 };
        reverb.damping = 0.5;
        // Called after resizing so the fresh lines, damping state and write position all start
        // from zero.
        reverb.clear();
    }

    // Feeds one impulse at time 0 and returns every output frame from then on.
    std::vector<Frame> impulseResponse (double left, double right, std::size_t frames)
    {
        std::vector<Frame> out (frames);
        for (std::size_t n = 0; n < frames; ++n)
        {
            // Only the first call carries the impulse; every later call feeds silence, so each
            // arrival is one line's delay.
            const bool first = n == 0;
            reverb.processSample (first ? left : 0.0, first ? right : 0.0, out[n].left, out[n].right);
        }
        return out;
    }

    FdnReverb reverb;
};

TEST_F (FdnReverbTest, WithoutFeedbackALeftImpulseArrivesOnTheLeftOnlyThroughLines0And2)
{
    const auto out = impulseResponse (1.0, 0.0, 3 * lineSize);

    for (std::size_t n = 0; n < out.size(); ++n)
    {
        const double expectedLeft = (n == 10 || n == 17) ? 0.35 : 0.0;
        EXPECT_EQ (out[n].left, expectedLeft) << "sample " << n;
        EXPECT_EQ (out[n].right, 0.0) << "sample " << n;
    }
}

TEST_F (FdnReverbTest, WithoutFeedbackARightImpulseArrivesOnTheRightOnlyThroughLines1And3)
{
    const auto out = impulseResponse (0.0, 1.0, 3 * lineSize);

    for (std::size_t n = 0; n < out.size(); ++n)
    {
        const double expectedRight = (n == 13 || n == 23) ? 0.35 : 0.0;
        EXPECT_EQ (out[n].right, expectedRight) << "sample " << n;
        EXPECT_EQ (out[n].left, 0.0) << "sample " << n;
    }
}

TEST_F (FdnReverbTest, EqualLengthsOfOneChannelAddUp)
{
    // Both left lines share length 12, so two arrivals of 0.35 sum to 0.7 at sample 12. The right
    // impulse of -2 gives 2 × (-2 × 0.35) = -1.4 at sample 20.
    reverb.lengths = { 12, 20, 12, 20 };
    const auto out = impulseResponse (1.0, -2.0, 2 * lineSize);

    for (std::size_t n = 0; n < out.size(); ++n)
    {
        EXPECT_EQ (out[n].left, n == 12 ? 0.7 : 0.0) << "sample " << n;
        EXPECT_EQ (out[n].right, n == 20 ? -1.4 : 0.0) << "sample " << n;
    }
}

TEST_F (FdnReverbTest, FeedbackCrossesALeftImpulseToTheRightThroughTheHouseholderMix)
{
    const double g = 0.5;
    reverb.feedback = { g, g, g, g };
    reverb.damping = 0.25;

    const auto out = impulseResponse (1.0, 0.0, 40);

    // At sample 10 line 0 reads 0.35 and the others 0, so m = 0.175. Line 1 then stores
    // (0 - m) * g * (1 - damping) and its damping state decays by the damping factor in the next samples;
    // line 1 is read 13 samples later. Line 0 stores (0.35 - m) * g * (1 - damping), read 10 samples later.
    const double m = 0.5 * 0.35;
    const double crossed = (0.0 - m) * g * (1.0 - 0.25);
    const double own = (0.35 - m) * g * (1.0 - 0.25);

    for (std::size_t n = 0; n < 23; ++n)
        EXPECT_EQ (out[n].right, 0.0) << "sample " << n;

    EXPECT_NEAR (out[23].right, crossed, 1e-15);
    EXPECT_NEAR (out[24].right, crossed * 0.25, 1e-15);
    EXPECT_NEAR (out[25].right, crossed * 0.25 * 0.25, 1e-15);
    EXPECT_NEAR (out[20].left, own, 1e-15);
    EXPECT_NEAR (out[21].left, own * 0.25, 1e-15);
}

TEST_F (FdnReverbTest, WithoutDampingTheStateFollowsTheFeedbackValue)
{
    reverb.feedback = { 0.8, 0.6, 0.4, 0.2 };
    reverb.damping = 0.0;
    reverb.lengths = { 10, 10, 10, 10 };

    Frame out {};
    reverb.processSample (1.0, 0.5, out.left, out.right);
    for (int n = 1; n < 10; ++n)
        reverb.processSample (0.0, 0.0, out.left, out.right);

    // Sample 10 reads 0.35, 0.175, 0.35, 0.175: m = 0.525.
    reverb.processSample (0.0, 0.0, out.left, out.right);
    EXPECT_EQ (out.left, 0.7);
    EXPECT_EQ (out.right, 0.35);
    // With damping 0 each state is the line's read minus m, times that line's feedback.
    EXPECT_NEAR (reverb.dampState[0], (0.35 - 0.525) * 0.8, 1e-15);
    EXPECT_NEAR (reverb.dampState[1], (0.175 - 0.525) * 0.6, 1e-15);
    EXPECT_NEAR (reverb.dampState[2], (0.35 - 0.525) * 0.4, 1e-15);
    EXPECT_NEAR (reverb.dampState[3], (0.175 - 0.525) * 0.2, 1e-15);
}

TEST_F (FdnReverbTest, WritePositionWrapsAtTheSizeOfLine0)
{
    // Longer lines 1 to 3 are allowed; line 0 alone sets the wrap.
    reverb.lines[0].assign (50, 0.0);
    reverb.lengths = { 10, 13, 17, 23 };
    reverb.clear();

    double l = 0.0, r = 0.0;
    // Counting from 1 lets the loop check that writePos equals the number of calls so far, up to
    // 49. The 50th call must bring it back to 0.
    for (int n = 1; n < 50; ++n)
    {
        reverb.processSample (0.1, 0.1, l, r);
        ASSERT_EQ (reverb.writePos, n);
    }

    reverb.processSample (0.1, 0.1, l, r);
    EXPECT_EQ (reverb.writePos, 0);
}

TEST_F (FdnReverbTest, ALengthOfAWholeLineReadsTheSampleWrittenOneLineEarlier)
{
    reverb.lengths = { static_cast<std::int32_t> (lineSize), 13, 5, 23 };
    const auto out = impulseResponse (1.0, 0.0, 2 * lineSize + 1);

    for (std::size_t n = 0; n < out.size(); ++n)
    {
        const double expectedLeft = (n == 5 || n == lineSize) ? 0.35 : 0.0;
        EXPECT_EQ (out[n].left, expectedLeft) << "sample " << n;
    }
}

TEST_F (FdnReverbTest, ClearSilencesTheLinesAndKeepsTheSetting)
{
    reverb.feedback = { 0.7, 0.7, 0.7, 0.7 };
    reverb.damping = 0.3;
    // Runs with feedback so the lines and states hold energy before clear.
    impulseResponse (1.0, 1.0, 100);

    reverb.clear();
    EXPECT_EQ (reverb.writePos, 0);
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (reverb.dampState[i], 0.0);
        EXPECT_EQ (reverb.lines[i].size(), lineSize);
        EXPECT_EQ (reverb.feedback[i], 0.7);
        for (const double s : reverb.lines[i])
            EXPECT_EQ (s, 0.0);
    }
    EXPECT_EQ (reverb.lengths[2], 17);
    EXPECT_EQ (reverb.damping, 0.3);

    // After clear, silent input must give silent output, which shows no stored energy is left.
    const auto out = impulseResponse (0.0, 0.0, lineSize);
    for (const auto& frame : out)
    {
        EXPECT_EQ (frame.left, 0.0);
        EXPECT_EQ (frame.right, 0.0);
    }
}

TEST_F (FdnReverbTest, ProcessingAllocatesNothing)
{
    reverb.feedback = { 0.6, 0.6, 0.6, 0.6 };
    double sum = 0.0;

    lumetra::test::AllocationCounter counter;
    for (int n = 0; n < 4096; ++n)
    {
        double l = 0.0, r = 0.0;
        reverb.processSample (std::sin (0.1 * n), std::cos (0.07 * n), l, r);
        // Summing the outputs keeps them in use and lets the test check that feedback 0.6 stays
        // finite.
        sum += l + r;
    }
    EXPECT_EQ (counter.count(), 0u);
    EXPECT_TRUE (std::isfinite (sum));
}
} // namespace
