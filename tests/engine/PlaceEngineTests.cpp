// Determinism and allocation of the place engine as a whole.

#include "AllocationCounter.h"
#include "PlaceEngine.h"
#include "PlaceEngineTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace lumetra
{
namespace
{
using test::preparedEngine;

TEST (PlaceEngine, TwoEnginesFedAlikeGiveIdenticalOutputForEveryPlace)
{
    const auto input = test::programMaterial (48000.0, 48000);

    for (int placeId = 1; placeId <= 17; ++placeId)
    {
        SCOPED_TRACE (placeId);
        // Separate heap objects, built at different times and interleaved with a third engine at another
        // place: no state may be shared between engines or depend on where an engine lives.
        auto first = std::make_unique<PlaceEngine>();
        first->prepare (48000.0);
        first->configure (placeId, 0.9, 1.0);
        first->reset();

        PlaceEngine other = preparedEngine (48000.0, placeId % 17 + 1, 1.0);
        auto second = std::make_unique<PlaceEngine>();
        second->prepare (48000.0);
        second->configure (placeId, 0.9, 1.0);
        second->reset();

        int differing = 0;
        for (const auto& [inL, inR] : input)
        {
            double l1 = inL, r1 = inR, l2 = inL, r2 = inR, l3 = inR, r3 = inL;
            first->processSample (l1, r1);
            other.processSample (l3, r3);
            second->processSample (l2, r2);
            differing += (l1 != l2 || r1 != r2) ? 1 : 0;
        }
        EXPECT_EQ (differing, 0);
    }
}

TEST (PlaceEngine, TheSameInputAfterAResetGetsNewNoise)
{
    // The generator runs on across the reset, so the hiss differs; the rest of the chain starts alike.
    PlaceEngine engine = preparedEngine (48000.0, 11, 1.0);
    const auto input = test::programMaterial (48000.0, 4800);

    std::vector<double> firstRun, secondRun;
    for (int pass = 0; pass < 2; ++pass)
    {
        auto& out = pass == 0 ? firstRun : secondRun;
        engine.reset();
        for (auto [l, r] : input)
        {
            engine.processSample (l, r);
            out.push_back (l);
        }
    }

    int differing = 0;
    double largest = 0.0;
    for (std::size_t i = 0; i < firstRun.size(); ++i)
    {
        differing += firstRun[i] != secondRun[i] ? 1 : 0;
        largest = std::max (largest, std::abs (firstRun[i] - secondRun[i]));
    }
    EXPECT_GT (differing, 4000);
    // The difference is the hiss (level 0.008), not a different chain.
    EXPECT_LT (largest, 0.1);
}

TEST (PlaceEngine, AudioPathDoesNotAllocate)
{
    const auto input = test::programMaterial (48000.0, 9600);

    for (int placeId = 0; placeId <= 18; ++placeId)
    {
        SCOPED_TRACE (placeId);
        PlaceEngine engine;
        engine.prepare (48000.0);

        test::AllocationCounter newPlace;
        engine.configure (placeId, 0.8, 1.0);
        // Only a place that has filters builds a filter list.
        if (placeId >= 1 && placeId <= 17)
            EXPECT_GT (newPlace.count(), 0u);
        else
            EXPECT_EQ (newPlace.count(), 0u);

        test::AllocationCounter counter;
        engine.reset();
        for (auto [l, r] : input)
            engine.processSample (l, r);
        engine.configure (placeId, 0.3, 0.5); // the same place: cheap, no allocation
        for (auto [l, r] : input)
            engine.processSample (l, r);
        engine.reset();
        EXPECT_EQ (counter.count(), 0u);
        EXPECT_EQ (counter.releases(), 0u);
    }
}

TEST (PlaceEngine, PlaceSwitchAllocatesOnlyTheNewFilterList)
{
    PlaceEngine engine = preparedEngine (48000.0, 3);
    test::AllocationCounter counter;
    engine.configure (17, 0.7, 1.0);
    EXPECT_EQ (counter.count(), 1u);   // the new profile's filters
    EXPECT_EQ (counter.releases(), 1u); // the old profile's filters
}

} // namespace
} // namespace lumetra
