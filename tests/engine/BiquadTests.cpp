/*
 * Tests designBiquad, which turns a filter type, sample rate, frequency, Q and gain into five
 * normalised coefficients. It also tests Biquad, a section that runs those coefficients sample by
 * sample with two state values. Design tests compare coefficients with known values or with their
 * frequency response from magnitudeDb. Other design tests compare designs bit for bit to show
 * clamping of frequency and Q and which types read gain. Section tests replay the difference
 * equation by hand, check reset and coefficient swaps, and count heap allocations while designing
 * and processing.
 */
#include "AllocationCounter.h"
#include "Biquad.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <vector>

namespace
{
using lumetra::Biquad;
using lumetra::BiquadCoefficients;
using lumetra::designBiquad;
using lumetra::FilterType;

constexpr double pi = 3.14159265358979323846;

// Evaluates H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2) at z = e^(j 2 pi f / fs) and
// returns its magnitude in decibels. a0 is taken as 1, so the coefficients must already be divided
// by it.
double magnitudeDb (const BiquadCoefficients& c, double frequencyHz, double sampleRate)
{
    const auto z1 = std::polar (1.0, -2.0 * pi * frequencyHz / sampleRate); // z^-1 on the unit circle
    const auto z2 = z1 * z1;
    const auto h = (c.b0 + c.b1 * z1 + c.b2 * z2) / (1.0 + c.a1 * z1 + c.a2 * z2);
    return 20.0 * std::log10 (std::abs (h));
}

// Exact equality, for cases where clamping must make two designs identical rather than merely
// close.
void expectSameBits (const BiquadCoefficients& actual, const BiquadCoefficients& expected)
{
    EXPECT_EQ (actual.b0, expected.b0);
    EXPECT_EQ (actual.b1, expected.b1);
    EXPECT_EQ (actual.b2, expected.b2);
    EXPECT_EQ (actual.a1, expected.a1);
    EXPECT_EQ (actual.a2, expected.a2);
}

void expectNear (const BiquadCoefficients& actual, const BiquadCoefficients& expected, double tolerance)
{
    EXPECT_NEAR (actual.b0, expected.b0, tolerance);
    EXPECT_NEAR (actual.b1, expected.b1, tolerance);
    EXPECT_NEAR (actual.b2, expected.b2, tolerance);
    EXPECT_NEAR (actual.a1, expected.a1, tolerance);
    EXPECT_NEAR (actual.a2, expected.a2, tolerance);
}

const std::array<FilterType, 8> allTypes { FilterType::lowPass,  FilterType::highPass, FilterType::bandPass,
                                           FilterType::peaking,  FilterType::lowShelf, FilterType::highShelf,
                                           FilterType::notch,    FilterType::allPass };

TEST (BiquadDesign, LowPassCoefficientsMatchTheCookbookExample)
{
    const auto c = designBiquad (FilterType::lowPass, 48000.0, 1000.0, 0.7, 0.0);
    EXPECT_NEAR (c.b0, 0.0039127700, 1e-9);
    EXPECT_NEAR (c.b1, 0.0078255401, 1e-9);
    EXPECT_EQ (c.b2, c.b0);
    EXPECT_NEAR (c.a1, -1.8137851060, 1e-9);
    EXPECT_NEAR (c.a2, 0.8294361862, 1e-9);
}

TEST (BiquadDesign, PeakingReachesItsGainAtTheCentreAndIsFlatWithoutGain)
{
    const auto boost = designBiquad (FilterType::peaking, 48000.0, 1000.0, 1.0, 6.0);
    // At Q 1, 20 Hz is far enough below 1 kHz to be within 0.05 dB of flat.
    EXPECT_NEAR (magnitudeDb (boost, 1000.0, 48000.0), 6.0, 1e-9);
    EXPECT_NEAR (magnitudeDb (boost, 20.0, 48000.0), 0.0, 0.05);

    // With 0 dB gain, numerator and denominator coincide, so the section passes its input
    // unchanged.
    const auto flat = designBiquad (FilterType::peaking, 48000.0, 1000.0, 1.0, 0.0);
    EXPECT_EQ (flat.b0, 1.0);
    EXPECT_EQ (flat.b1, flat.a1);
    EXPECT_EQ (flat.b2, flat.a2);
}

TEST (BiquadDesign, ShelvesTakeTheirGainOnTheirSideOnly)
{
    struct Case
    {
        FilterType type;
        double frequencyHz, gainDb, expectedAtDc, expectedAtNyquist;
    };

    // Each shelf is checked at DC (0 Hz) and at Nyquist (24 kHz for 48 kHz). Its gain shows only
    // on its own side, and the other side stays at 0 dB.
    for (const auto& k : { Case { FilterType::lowShelf, 120.0, 2.0, 2.0, 0.0 },
                           Case { FilterType::highShelf, 8000.0, -4.0, 0.0, -4.0 } })
    {
        const auto c = designBiquad (k.type, 48000.0, k.frequencyHz, 0.7, k.gainDb);
        EXPECT_NEAR (magnitudeDb (c, 0.0, 48000.0), k.expectedAtDc, 1e-9);
        EXPECT_NEAR (magnitudeDb (c, 24000.0, 48000.0), k.expectedAtNyquist, 1e-9);
    }
}

TEST (BiquadDesign, BandPassHasUnityAtItsCentreAndIgnoresGain)
{
    struct Case
    {
        double sampleRate, frequencyHz, q;
    };

    for (const auto& k : { Case { 48000.0, 1000.0, 0.7 }, Case { 44100.0, 250.0, 4.0 },
                           Case { 96000.0, 12000.0, 0.3 }, Case { 48000.0, 20000.0, 10.0 } })
    {
        const auto c = designBiquad (FilterType::bandPass, k.sampleRate, k.frequencyHz, k.q, 0.0);
        EXPECT_NEAR (magnitudeDb (c, k.frequencyHz, k.sampleRate), 0.0, 1e-9);
        // b1 of zero and b2 of minus b0 put zeros at DC and Nyquist.
        EXPECT_EQ (c.b1, 0.0);
        EXPECT_EQ (c.b2, -c.b0);
    }
}

TEST (BiquadDesign, GainIsReadOnlyByPeakingAndShelves)
{
    for (const auto type : allTypes)
    {
        const auto plain = designBiquad (type, 48000.0, 1500.0, 0.9, 0.0);
        const auto withGain = designBiquad (type, 48000.0, 1500.0, 0.9, 9.0);
        const bool readsGain = type == FilterType::peaking || type == FilterType::lowShelf
                               || type == FilterType::highShelf;

        SCOPED_TRACE (static_cast<int> (type));
        if (readsGain)
        {
            EXPECT_NE (plain.b0, withGain.b0);
        }
        else
        {
            expectSameBits (withGain, plain);
        }
    }
}

TEST (BiquadDesign, FrequencyIsHeldWithinOneHertzAndJustBelowNyquist)
{
    for (const auto type : allTypes)
    {
        SCOPED_TRACE (static_cast<int> (type));
        // The upper bound is 0.4999 of the sample rate, 23995.2 Hz at 48 kHz, so 30 kHz designs
        // like the bound. Zero and negative frequencies design exactly like the 1 Hz lower bound.
        expectNear (designBiquad (type, 48000.0, 30000.0, 0.7, 3.0),
                    designBiquad (type, 48000.0, 23995.2, 0.7, 3.0), 1e-12);

        const auto atOneHertz = designBiquad (type, 48000.0, 1.0, 0.7, 3.0);
        expectSameBits (designBiquad (type, 48000.0, 0.0, 0.7, 3.0), atOneHertz);
        expectSameBits (designBiquad (type, 48000.0, -250.0, 0.7, 3.0), atOneHertz);
    }

    // Just below the bound nothing is clamped.
    const auto inside = designBiquad (FilterType::lowPass, 48000.0, 23900.0, 0.7, 0.0);
    // 23900 Hz lies below the bound and must give a different design, so the bound is not set
    // lower than 0.4999.
    EXPECT_NE (inside.a1, designBiquad (FilterType::lowPass, 48000.0, 23995.2, 0.7, 0.0).a1);
}

TEST (BiquadDesign, UpperFrequencyBoundWinsWhenItLiesBelowOneHertz)
{
    // At 1.5 Hz the bound is 0.74985 Hz: 0.9 Hz and 5 Hz are both lowered to it, while 0.5 Hz is not
    // above the bound and is raised to 1 Hz.
    const auto atBound = designBiquad (FilterType::lowPass, 1.5, 0.9, 0.7, 0.0);
    expectSameBits (designBiquad (FilterType::lowPass, 1.5, 5.0, 0.7, 0.0), atBound);

    const double w = 2.0 * pi * 0.74985 / 1.5;
    // The lowpass a1 is -2 cos w / (1 + sin w / (2Q)). With Q 0.7, 2Q is 1.4, and w is taken at
    // the bound, 0.4999 * 1.5 = 0.74985 Hz.
    EXPECT_NEAR (atBound.a1, -2.0 * std::cos (w) / (1.0 + std::sin (w) / 1.4), 1e-9);

    const auto raised = designBiquad (FilterType::lowPass, 1.5, 0.5, 0.7, 0.0);
    const double w1 = 2.0 * pi * 1.0 / 1.5;
    EXPECT_NEAR (raised.a1, -2.0 * std::cos (w1) / (1.0 + std::sin (w1) / 1.4), 1e-9);
}

TEST (BiquadDesign, QBelowTheFloorDesignsAsTheFloorForEveryType)
{
    for (const auto type : allTypes)
    {
        SCOPED_TRACE (static_cast<int> (type));
        // 0.025 is the Q floor: zero, negative and just-lower Q values design the same, while 0.03
        // does not.
        const auto atFloor = designBiquad (type, 48000.0, 2000.0, 0.025, -5.0);

        for (const double q : { 0.0, -1.0, 0.01, 0.0249999 })
            expectSameBits (designBiquad (type, 48000.0, 2000.0, q, -5.0), atFloor);

        EXPECT_NE (designBiquad (type, 48000.0, 2000.0, 0.03, -5.0).a2, atFloor.a2);
    }
}

TEST (BiquadDesign, TypesOutsideTheEightResponsesPassThrough)
{
    // Out-of-range enum values, down to the most negative int, design an identity section: b0 is 1
    // and every other coefficient is 0.
    for (const int value : { 8, 9, 100, -1, -2147483647 - 1 })
    {
        SCOPED_TRACE (value);
        const auto c = designBiquad (static_cast<FilterType> (value), 48000.0, 1000.0, 0.7, 12.0);
        EXPECT_EQ (c.b0, 1.0);
        EXPECT_EQ (c.b1, 0.0);
        EXPECT_EQ (c.b2, 0.0);
        EXPECT_EQ (c.a1, 0.0);
        EXPECT_EQ (c.a2, 0.0);
    }
}

TEST (BiquadSection, DefaultSectionPassesItsInputUnchanged)
{
    Biquad section;
    for (const double x : { 1.0, -0.5, 0.25, 3.75, 0.0, -1e-300, 123456.0 })
        EXPECT_EQ (section.process (x), x);
}

TEST (BiquadSection, MatchesTheDifferenceEquation)
{
    Biquad section;
    section.coefficients = designBiquad (FilterType::peaking, 48000.0, 700.0, 2.0, 8.0);
    const auto& c = section.coefficients;

    // History of the reference filter (previous inputs and outputs), shifted after each
    // comparison.
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (int n = 0; n < 500; ++n)
    {
        const double x = std::sin (0.37 * n) + ((n % 7 == 0) ? 0.5 : -0.1);
        const double y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
        EXPECT_NEAR (section.process (x), y, 1e-12);
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
    }
}

TEST (BiquadSection, ResetClearsTheStateAndKeepsTheCoefficients)
{
    Biquad section;
    section.coefficients = designBiquad (FilterType::lowPass, 48000.0, 3000.0, 0.7, 0.0);
    for (int n = 0; n < 10; ++n)
        section.process (1.0);

    section.reset();
    EXPECT_EQ (section.z1, 0.0);
    EXPECT_EQ (section.z2, 0.0);
    // With the state cleared, the first output for input 1 is just b0.
    EXPECT_EQ (section.process (1.0), section.coefficients.b0);
}

TEST (BiquadSection, NewCoefficientsKeepTheState)
{
    Biquad section;
    section.coefficients = designBiquad (FilterType::lowPass, 48000.0, 500.0, 0.7, 0.0);
    for (int n = 0; n < 20; ++n)
        section.process (0.8);

    const double z1 = section.z1;
    const double z2 = section.z2;
    ASSERT_NE (z1, 0.0);
    ASSERT_NE (z2, 0.0);

    section.coefficients = designBiquad (FilterType::lowPass, 48000.0, 900.0, 0.7, 0.0);
    EXPECT_EQ (section.z1, z1);
    EXPECT_EQ (section.z2, z2);
    // Coefficient swaps leave z1 and z2 as they were, so the next output adds the old z1 to the
    // new b0 times the input.
    EXPECT_EQ (section.process (0.8), section.coefficients.b0 * 0.8 + z1);
}

TEST (BiquadSection, ProcessingAndDesigningAllocateNothing)
{
    std::vector<double> input (4096);
    for (std::size_t n = 0; n < input.size(); ++n)
        input[n] = std::sin (0.01 * static_cast<double> (n));

    Biquad section;
    double sum = 0.0;

    // The counter starts after the input vector is filled, so only the loop is counted.
    lumetra::test::AllocationCounter counter;
    for (std::size_t n = 0; n < input.size(); ++n)
    {
        // Redesigning every 32 samples puts designBiquad inside the counted region too.
        if (n % 32 == 0)
            section.coefficients = designBiquad (FilterType::lowPass, 48000.0, 400.0 + static_cast<double> (n), 0.7, 0.0);
        sum += section.process (input[n]);
    }
    EXPECT_EQ (counter.count(), 0u);
    EXPECT_TRUE (std::isfinite (sum));
}
} // namespace
