// A misbehaving plug-in upstream may hand over NaN or infinite samples. They must not latch the place sound
// into NaN or silence for the rest of the session, and finite input must be processed exactly as before.
#include "ReliabilityTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{

using namespace lumetra::test;

constexpr double rate = 48000.0;
constexpr int blockSize = 480;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

/** One stream: finite signal, a stretch of faulty samples of every kind on some channels, finite signal
    again for long after. faulty[ch][i] tells which input samples are not finite. */
struct FaultyStream
{
    int numChannels;
    int numSamples;
    std::vector<std::vector<float>> input;
    std::vector<std::vector<bool>> faulty;
    int lastFaultySample = 0;

    explicit FaultyStream (int channels)
        : numChannels (channels), numSamples (static_cast<int> (2.0 * rate))
    {
        TestSignal signal (rate, 0.5f);
        input.assign (static_cast<std::size_t> (channels), std::vector<float> (static_cast<std::size_t> (numSamples)));
        faulty.assign (static_cast<std::size_t> (channels), std::vector<bool> (static_cast<std::size_t> (numSamples)));

        for (int i = 0; i < numSamples; ++i)
            for (int ch = 0; ch < channels; ++ch)
                input[static_cast<std::size_t> (ch)][static_cast<std::size_t> (i)] = signal.next (ch);

        // A quarter second in: a single NaN, a single infinity, then a whole block of mixed faults on the
        // left with the right still finite, then a whole block of NaN on every channel.
        const int start = static_cast<int> (0.25 * rate);
        spoil (0, start, nan);
        spoil (channels - 1, start + 100, inf);
        for (int i = 0; i < blockSize; ++i)
            spoil (0, start + 2 * blockSize + i, i % 3 == 0 ? nan : (i % 3 == 1 ? inf : -inf));
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < blockSize; ++i)
                spoil (ch, start + 5 * blockSize + i, nan);
    }

    void spoil (int ch, int i, float value)
    {
        input[static_cast<std::size_t> (ch)][static_cast<std::size_t> (i)] = value;
        faulty[static_cast<std::size_t> (ch)][static_cast<std::size_t> (i)] = true;
        lastFaultySample = std::max (lastFaultySample, i);
    }

    /** The same stream with every faulty sample replaced by silence. */
    FaultyStream cleaned() const
    {
        FaultyStream copy = *this;
        for (std::size_t ch = 0; ch < copy.input.size(); ++ch)
            for (std::size_t i = 0; i < copy.input[ch].size(); ++i)
                if (copy.faulty[ch][i])
                    copy.input[ch][i] = 0.0f;
        return copy;
    }

    bool anyFaultAt (std::size_t i) const
    {
        for (const auto& channel : faulty)
            if (channel[i])
                return true;
        return false;
    }
};

struct Rendered
{
    std::vector<std::vector<float>> output;
    float finalLevel;
};

Rendered render (int row, const FaultyStream& stream)
{
    LumetraProcessor p;
    setFullPlaceSound (p, row);
    p.prepareToPlay (rate, blockSize);
    juce::MidiBuffer midi;
    Rendered result { stream.input, 0.0f };

    for (int start = 0; start < stream.numSamples; start += blockSize)
    {
        ExactBuffer buffer (stream.numChannels, blockSize);
        for (int ch = 0; ch < stream.numChannels; ++ch)
            std::copy_n (stream.input[static_cast<std::size_t> (ch)].begin() + start, blockSize, buffer.channel (ch));

        auto view = buffer.view();
        p.processBlock (view, midi);

        for (int ch = 0; ch < stream.numChannels; ++ch)
            std::copy_n (buffer.channel (ch), blockSize, result.output[static_cast<std::size_t> (ch)].begin() + start);
    }

    result.finalLevel = p.outputLevel.load();
    return result;
}

class NonFiniteInput : public ::testing::TestWithParam<int> {};

TEST_P (NonFiniteInput, EveryPlaceRecoversAndProcessesFiniteInputAsBefore)
{
    const int channels = GetParam();

    for (int row = 0; row < lumetra::numPlaces; ++row)
    {
        SCOPED_TRACE ("place row " + std::to_string (row));

        const FaultyStream stream (channels);
        const Rendered faulty = render (row, stream);
        // The same processing of the same finite input, never given a faulty sample.
        const Rendered clean = render (row, stream.cleaned());

        const auto recoveryEnd = static_cast<std::size_t> (stream.lastFaultySample) + static_cast<std::size_t> (rate);
        ASSERT_LT (recoveryEnd, static_cast<std::size_t> (stream.numSamples - static_cast<int> (0.5 * rate)));

        for (std::size_t ch = 0; ch < static_cast<std::size_t> (channels); ++ch)
        {
            int mismatches = 0;

            for (std::size_t i = 0; i < faulty.output[ch].size() && mismatches < 5; ++i)
            {
                const float y = faulty.output[ch][i];

                // Once the input is finite again, so is the output, within a second at the latest.
                if (i >= recoveryEnd && ! std::isfinite (y))
                {
                    ADD_FAILURE() << "channel " << ch << " sample " << i << " is " << y
                                  << ", more than a second after the last faulty input";
                    ++mismatches;
                }

                // Where the input was finite, the output is bit for bit what the clean stream gives.
                if (! stream.anyFaultAt (i) && std::memcmp (&y, &clean.output[ch][i], sizeof (float)) != 0)
                {
                    ADD_FAILURE() << "channel " << ch << " sample " << i << ": " << y << " instead of "
                                  << clean.output[ch][i];
                    ++mismatches;
                }
            }

            // Not latched into silence either: the last half second carries the place sound.
            double energy = 0.0;
            const auto tailStart = faulty.output[ch].size() - static_cast<std::size_t> (0.5 * rate);
            for (std::size_t i = tailStart; i < faulty.output[ch].size(); ++i)
                energy += static_cast<double> (faulty.output[ch][i]) * faulty.output[ch][i];
            EXPECT_GT (std::sqrt (energy / (0.5 * rate)), 0.01) << "channel " << ch;
        }

        // The meter recovers as well: a faulty sample must not pin it at infinity or NaN.
        EXPECT_TRUE (std::isfinite (faulty.finalLevel)) << faulty.finalLevel;
        EXPECT_EQ (faulty.finalLevel, clean.finalLevel);
    }
}

std::string channelsName (const ::testing::TestParamInfo<int>& channels)
{
    return channels.param == 1 ? "Mono" : "Stereo";
}

INSTANTIATE_TEST_SUITE_P (Channels, NonFiniteInput, ::testing::Values (1, 2), channelsName);

TEST (NonFiniteParameter, AFaultyAutomationValueDoesNotLatchThePlace)
{
    // A host that sends NaN as a parameter's value (JUCE passes it on to the raw value unchanged) for one
    // block, then a good value again: the place sound must come back, finite, for every place.
    for (const char* id : { "amount", "mix", "output", "place", "original" })
    {
        for (int row = 0; row < lumetra::numPlaces; ++row)
        {
            SCOPED_TRACE (std::string (id) + ", place row " + std::to_string (row));

            LumetraProcessor p;
            setFullPlaceSound (p, row);
            p.prepareToPlay (rate, blockSize);
            juce::MidiBuffer midi;
            TestSignal signal (rate, 0.5f);
            ExactBuffer buffer (2, blockSize);
            auto& raw = *p.parameters.getRawParameterValue (id);
            const float good = raw.load();

            const auto run = [&] (int numBlocks)
            {
                bool finite = true;
                for (int b = 0; b < numBlocks; ++b)
                {
                    signal.fill (buffer);
                    auto view = buffer.view();
                    p.processBlock (view, midi);
                    for (int ch = 0; ch < 2; ++ch)
                        for (int i = 0; i < blockSize; ++i)
                            finite = finite && std::isfinite (buffer.channel (ch)[i]);
                }
                return finite;
            };

            run (25);
            raw.store (std::numeric_limits<float>::quiet_NaN());
            run (1);
            raw.store (good);
            run (100); // a second to recover

            EXPECT_TRUE (run (50)) << "the output is still not finite a second after the value came back";
        }
    }
}

TEST (NonFiniteOutput, TheMeterRecoversFromAnOverflowingBlock)
{
    // Finite input near the float limit, at the Output gain's +12 dB, overflows the place sound to infinity:
    // the float arithmetic of any gain does that. The meter must still come down once the input is sane.
    LumetraProcessor p;
    setFullPlaceSound (p, 0);
    setParameter (p, "output", 12.0f);
    p.prepareToPlay (rate, blockSize);
    juce::MidiBuffer midi;
    ExactBuffer buffer (2, blockSize);

    for (int ch = 0; ch < 2; ++ch)
        std::fill_n (buffer.channel (ch), blockSize, 0.9f * std::numeric_limits<float>::max());
    auto view = buffer.view();
    p.processBlock (view, midi);

    TestSignal signal (rate, 0.25f);
    for (int b = 0; b < 1000; ++b) // about ten seconds
    {
        signal.fill (buffer);
        auto next = buffer.view();
        p.processBlock (next, midi);
    }

    // Back within what the soft clip at +12 dB allows.
    EXPECT_LE (p.outputLevel.load(), 0.99f * juce::Decibels::decibelsToGain (12.0f) * 1.001f);
}

} // namespace
