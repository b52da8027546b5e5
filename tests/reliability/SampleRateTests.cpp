// Every place at every sample rate a host may give, from 1 Hz to 768 kHz, and the rates no host should give.
// Nothing may crash, read or write out of bounds or reach undefined behaviour (the sanitizer build runs
// these too); finite input gives finite output, and the engine's output stays within the soft clipper's 0.99.
#include "ReliabilityTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

namespace
{

using namespace lumetra::test;

constexpr double validRates[] { 1.0, 8000.0, 22050.0, 44100.0, 96000.0, 192000.0, 384000.0, 768000.0 };

std::string rateName (const ::testing::TestParamInfo<double>& info)
{
    return std::to_string (static_cast<long long> (info.param)) + "Hz";
}

//==============================================================================
// The engine alone, driven far into overload: its output never leaves the soft clipper's range.

class EngineAtRate : public ::testing::TestWithParam<double> {};

TEST_P (EngineAtRate, EveryPlaceStaysFiniteAndWithinTheSoftClip)
{
    const double rate = GetParam();
    // Long enough for every delay line to wrap at least once (the reverb's is a quarter second), and for
    // the tail to ring on after the input stops.
    const int loudSamples = std::max (4096, static_cast<int> (0.3 * rate));
    const int tailSamples = std::max (4096, static_cast<int> (0.1 * rate));

    for (int placeId = 1; placeId <= 17; ++placeId)
    {
        SCOPED_TRACE ("place id " + std::to_string (placeId));

        lumetra::PlaceEngine engine;
        engine.prepare (rate);
        engine.configure (placeId, 1.0, 1.0);
        engine.reset();

        TestSignal signal (rate, 4.0f); // twelve dB over full scale
        int failures = 0;

        for (int i = 0; i < loudSamples + tailSamples && failures < 5; ++i)
        {
            const bool loud = i < loudSamples;
            double left = loud ? signal.next (0) : 0.0;
            double right = loud ? signal.next (1) : 0.0;
            engine.processSample (left, right);

            if (! (std::abs (left) <= 0.99 && std::abs (right) <= 0.99))
            {
                ADD_FAILURE() << "sample " << i << ": " << left << ", " << right;
                ++failures;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, EngineAtRate, ::testing::ValuesIn (validRates), rateName);

//==============================================================================
// The processor from prepare on: every place, host-sized blocks, the place sound at full strength.

struct RateCase
{
    double hostRate;
    double rateUsed; // what the processor runs at
};

void PrintTo (const RateCase& c, std::ostream* os)
{
    *os << c.hostRate << " Hz";
}

class ProcessorAtRate : public ::testing::TestWithParam<RateCase> {};

TEST_P (ProcessorAtRate, EveryPlaceGivesFiniteOutputWithinTheSoftClip)
{
    const auto [hostRate, rateUsed] = GetParam();
    const int blockSize = 512;
    const int numBlocks = std::clamp (static_cast<int> (0.05 * rateUsed) / blockSize + 1, 4, 100);

    for (int row = 0; row < lumetra::numPlaces; ++row)
    {
        SCOPED_TRACE ("place row " + std::to_string (row));

        LumetraProcessor p;
        setFullPlaceSound (p, row);
        p.prepareToPlay (hostRate, blockSize);

        ASSERT_EQ (Access::currentSampleRate (p), rateUsed);
        ASSERT_EQ (Access::engine (p).sampleRate, rateUsed);
        ASSERT_TRUE (std::isfinite (Access::fadeStep (p)) && Access::fadeStep (p) > 0.0f);

        TestSignal signal (rateUsed);
        ExactBuffer buffer (2, blockSize);
        juce::MidiBuffer midi;
        int failures = 0;

        for (int block = 0; block < numBlocks && failures < 5; ++block)
        {
            signal.fill (buffer);
            auto view = buffer.view();
            p.processBlock (view, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    if (! (std::abs (buffer.channel (ch)[i]) <= softClipCeiling()) && failures++ < 5)
                        ADD_FAILURE() << "block " << block << " channel " << ch << " sample " << i << ": "
                                      << buffer.channel (ch)[i];
        }

        EXPECT_TRUE (std::isfinite (p.outputLevel.load()));
        EXPECT_LE (p.outputLevel.load(), softClipCeiling());
    }
}

std::string rateCaseName (const ::testing::TestParamInfo<RateCase>& info)
{
    const double r = info.param.hostRate;
    std::string name = std::isnan (r) ? "NaN"
                     : std::isinf (r) ? (r > 0 ? "PlusInfinity" : "MinusInfinity")
                     : r < 0 ? "Minus" + std::to_string (static_cast<long long> (-r))
                     : (r > 0.0 && r < 1.0) || r > 1.0e9 ? "Rate" + std::to_string (info.index)
                             : std::to_string (static_cast<long long> (r));
    return name + "Hz";
}

std::vector<RateCase> rateCases()
{
    std::vector<RateCase> cases;

    for (const double r : validRates)
        cases.push_back ({ r, r });

    cases.push_back ({ 1.0e7, 1.0e7 }); // the highest rate the processor takes

    // A rate outside 1 Hz .. 10 MHz becomes 48 kHz, the rate the processor starts with: no rate at all,
    // fractions of a hertz down to the smallest double (whose oscillator steps overflow), rates whose delay
    // lines would not fit in memory or in a size, and infinity.
    for (const double r : { 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(), 0.5, 1.0e-300,
                            std::numeric_limits<double>::denorm_min(), 2.0e7, 1.0e300,
                            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() })
        cases.push_back ({ r, 48000.0 });

    return cases;
}

INSTANTIATE_TEST_SUITE_P (Rates, ProcessorAtRate, ::testing::ValuesIn (rateCases()), rateCaseName);

//==============================================================================

TEST (ProcessorRateChange, PrepareAgainMidStreamAtAnotherRateResizesAndRunsOn)
{
    // A host that changes its rate stops, prepares again and carries on, with the place and the parameters
    // kept. Every rate hop must leave the lines sized for the new rate and the output sound.
    LumetraProcessor p;
    setFullPlaceSound (p, 16); // "78 RPM": wow, flutter, crackle, filters
    juce::MidiBuffer midi;

    for (const double rate : { 44100.0, 768000.0, 8000.0, 1.0, 192000.0, 22050.0, 48000.0 })
    {
        SCOPED_TRACE ("rate " + std::to_string (rate));
        p.prepareToPlay (rate, 1024);

        const auto& engine = Access::engine (p);
        EXPECT_EQ (engine.reverb.lines[0].size(), static_cast<std::size_t> (std::floor (0.25 * rate)) + 8);
        EXPECT_EQ (engine.wowLineLeft.size(), static_cast<std::size_t> (std::floor (0.03 * rate)) + 8);

        TestSignal signal (rate);
        ExactBuffer buffer (2, 1024);

        for (int block = 0; block < 8; ++block)
        {
            signal.fill (buffer);
            auto view = buffer.view();
            p.processBlock (view, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 1024; ++i)
                    ASSERT_LE (std::abs (buffer.channel (ch)[i]), softClipCeiling()) << "block " << block;
        }

        EXPECT_EQ (Access::currentPlace (p), lumetra::places[16].id);
    }
}

} // namespace
