// Blocks of any length, longer than the host announced in prepare included, and buffers of any channel
// count. Every channel is an exact heap block, so an overrun shows under AddressSanitizer.
#include "ReliabilityTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{

using namespace lumetra::test;

constexpr double rate = 48000.0;

/** Runs one processor over a two-channel stream cut into blocks of the given lengths, cycled, and returns
    the output stream channel by channel. */
std::vector<std::vector<float>> renderInBlocks (int row, int preparedBlockSize, const std::vector<int>& blockLengths,
                                                int totalSamples)
{
    LumetraProcessor p;
    setFullPlaceSound (p, row);
    p.prepareToPlay (rate, preparedBlockSize);

    TestSignal signal (rate);
    juce::MidiBuffer midi;
    std::vector<std::vector<float>> out (2);
    std::size_t next = 0;

    for (int done = 0; done < totalSamples;)
    {
        const int length = std::min (blockLengths[next++ % blockLengths.size()], totalSamples - done);
        ExactBuffer buffer (2, length);
        signal.fill (buffer);
        auto view = buffer.view();
        p.processBlock (view, midi);

        if (length == 0)
        {
            // An empty block is left alone.
            EXPECT_EQ (buffer.channel (0)[0], ExactBuffer::sentinel);
            EXPECT_EQ (buffer.channel (1)[0], ExactBuffer::sentinel);
        }

        for (int ch = 0; ch < 2; ++ch)
            out[static_cast<std::size_t> (ch)].insert (out[static_cast<std::size_t> (ch)].end(), buffer.channel (ch),
                                                       buffer.channel (ch) + length);
        done += length;
    }

    return out;
}

TEST (HostBlocks, OutputDoesNotDependOnHowTheHostCutsTheStream)
{
    // With the parameters standing still, the blocks only cut the stream: one sample, seven, none, the size
    // announced in prepare and four times more than it must all give the same output, bit for bit.
    const int totalSamples = 24000;

    for (int row = 0; row < lumetra::numPlaces; ++row)
    {
        SCOPED_TRACE ("place row " + std::to_string (row));

        const auto reference = renderInBlocks (row, 4096, { 4096 }, totalSamples);
        const auto cut = renderInBlocks (row, 512, { 1, 7, 0, 4096, 0, 333, 2048, 1, 1, 1 }, totalSamples);

        for (std::size_t ch = 0; ch < 2; ++ch)
        {
            ASSERT_EQ (cut[ch].size(), reference[ch].size());
            EXPECT_EQ (std::memcmp (cut[ch].data(), reference[ch].data(), cut[ch].size() * sizeof (float)), 0)
                << "channel " << ch;
        }

        for (const float x : reference[0])
            ASSERT_TRUE (std::isfinite (x));
    }
}

TEST (HostBlocks, EmptyBlocksChangeNothing)
{
    LumetraProcessor p;
    setFullPlaceSound (p, 9);
    p.prepareToPlay (rate, 256);
    juce::MidiBuffer midi;

    ExactBuffer loud (2, 256);
    TestSignal (rate).fill (loud);
    auto loudView = loud.view();
    p.processBlock (loudView, midi);
    const auto before = SwitchingState::of (p);

    for (const int channels : { 0, 1, 2, 5 })
    {
        ExactBuffer empty (channels, 0);
        auto view = empty.view();
        p.processBlock (view, midi);

        for (int ch = 0; ch < channels; ++ch)
            EXPECT_EQ (empty.channel (ch)[0], ExactBuffer::sentinel);
    }

    ExactBuffer noChannels (0, 256);
    auto view = noChannels.view();
    p.processBlock (view, midi);

    EXPECT_TRUE (SwitchingState::of (p) == before);
}

TEST (HostChannels, OneTwoAndMoreChannels)
{
    // Mono is processed as its one channel; a host that hands more than two channels gets the first two
    // processed and the others back untouched.
    for (const int channels : { 1, 2, 3, 8 })
    {
        SCOPED_TRACE (std::to_string (channels) + " channels");

        LumetraProcessor p;
        setFullPlaceSound (p, 4);
        p.prepareToPlay (rate, 1024);
        juce::MidiBuffer midi;
        TestSignal signal (rate);

        for (int block = 0; block < 20; ++block)
        {
            ExactBuffer buffer (channels, 1024);
            signal.fill (buffer);
            std::vector<std::vector<float>> input;
            for (int ch = 0; ch < channels; ++ch)
                input.emplace_back (buffer.channel (ch), buffer.channel (ch) + 1024);

            auto view = buffer.view();
            p.processBlock (view, midi);

            for (int ch = 0; ch < channels; ++ch)
            {
                const auto c = static_cast<std::size_t> (ch);
                const bool processed = ch < 2;

                for (int i = 0; i < 1024; ++i)
                {
                    const float x = buffer.channel (ch)[i];
                    if (processed)
                        ASSERT_LE (std::abs (x), softClipCeiling()) << "channel " << ch;
                    else
                        ASSERT_EQ (x, input[c][static_cast<std::size_t> (i)]) << "channel " << ch;
                }

                if (processed && block > 0)
                {
                    EXPECT_NE (std::memcmp (buffer.channel (ch), input[c].data(), 1024 * sizeof (float)), 0)
                        << "channel " << ch << " passed unprocessed";
                }
            }
        }
    }
}

} // namespace

namespace
{

/** Processes one block of the test signal in place and tells whether the output equals the input exactly,
    NaN samples included (bit for bit). */
bool blockPassesThrough (LumetraProcessor& p, TestSignal& signal, int numChannels)
{
    ExactBuffer buffer (numChannels, 512);
    signal.fill (buffer);
    buffer.channel (0)[100] = std::numeric_limits<float>::quiet_NaN();

    std::vector<std::vector<float>> input;
    for (int ch = 0; ch < numChannels; ++ch)
        input.emplace_back (buffer.channel (ch), buffer.channel (ch) + buffer.numSamples());

    auto view = buffer.view();
    juce::MidiBuffer midi;
    p.processBlock (view, midi);

    for (int ch = 0; ch < numChannels; ++ch)
        if (std::memcmp (input[static_cast<std::size_t> (ch)].data(), buffer.channel (ch),
                         sizeof (float) * static_cast<std::size_t> (buffer.numSamples())) != 0)
            return false;

    return true;
}

TEST (HostLifecycle, BlocksBeforePrepareAndAfterReleasePassThroughUntouched)
{
    // Some hosts process a plug-in they never activated, or after deactivating it.
    for (const int numChannels : { 1, 2 })
    {
        LumetraProcessor p;
        setFullPlaceSound (p, 10);
        TestSignal signal (rate);

        EXPECT_TRUE (blockPassesThrough (p, signal, numChannels)) << "before prepare";
        EXPECT_EQ (p.outputLevel.load(), 0.0f);

        p.prepareToPlay (rate, 512);
        EXPECT_FALSE (blockPassesThrough (p, signal, numChannels)) << "prepared";
        const float level = p.outputLevel.load();
        EXPECT_GT (level, 0.0f);

        p.releaseResources();
        EXPECT_TRUE (blockPassesThrough (p, signal, numChannels)) << "after release";
        EXPECT_EQ (p.outputLevel.load(), level);

        p.prepareToPlay (rate, 512);
        EXPECT_FALSE (blockPassesThrough (p, signal, numChannels)) << "prepared again";
    }
}

} // namespace
