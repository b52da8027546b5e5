// The saved state in a process whose C++ global locale writes a decimal comma, as a host (or another plug-in
// in its process) may set: the save is the same bytes as in the classic locale, and blocks that such a
// process saved before (every value written with a comma) restore in either locale.
#include "DecimalCommaLocale.h"
#include "HostileStateBlocks.h"
#include "StateTestSupport.h"
#include "state/StateNumber.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace
{

using namespace lumetra::test::state;
using lumetra::test::ScopedDecimalCommaLocale;

std::string juceText (double value)
{
    return juce::var (value).toString().toStdString();
}

TEST (StateNumber, IsWrittenAsJuceWritesItInTheClassicLocale)
{
    ASSERT_EQ (juceText (-7.5), "-7.5") << "the test runs in the classic locale";

    std::vector<double> values { 0.0, -0.0, 1.0, -1.0, 70.0, -24.0, 12.0, -7.5, 0.5, 42.3f, -7.3f, 7.31, 1.0e-5,
                                 1.0e-5 * (1 + DBL_EPSILON), 1.0e6, std::nextafter (1.0e6, 0.0), 1.0e-7, -1.5e-6, 1.0e7,
                                 123456.789, 1.0e-300, 4.9e-324, DBL_MAX, -FLT_MAX, FLT_MIN, 1.0 / 3.0, 2.0 / 3.0,
                                 999999.99999999, 0.1, 0.01, 0.001, 1.0e-4, 10.0, 100.0, 1000.0, 1.0e4, 1.0e5,
                                 std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() };

    // Each power of ten from 1e-8 to 1e8 and its neighbours, where JUCE's digits after the point change.
    for (int exponent = -8; exponent <= 8; ++exponent)
    {
        const auto power = std::pow (10.0, exponent);
        values.insert (values.end(), { power, std::nextafter (power, 0.0), std::nextafter (power, 1.0e9), -power });
    }

    // Floats of the parameters' ranges, and doubles of any size.
    std::mt19937 random (20261217);
    std::uniform_real_distribution<float> parameterRange (-24.0f, 100.0f);
    std::uniform_real_distribution<double> mantissa (-10.0, 10.0);
    std::uniform_int_distribution<int> exponent (-30, 30);

    for (int i = 0; i < 5000; ++i)
    {
        values.push_back (parameterRange (random));
        values.push_back (mantissa (random) * std::pow (10.0, exponent (random)));
    }

    for (const auto value : values)
        EXPECT_EQ (lumetra::writeStateNumber (value), juceText (value)) << value;
}

struct SavedValues
{
    const char* what;
    Values values;
};

TEST (SavedStateInACommaLocale, SavesTheBytesOfTheClassicLocaleAndReopens)
{
    const SavedValues rows[] {
        { "every parameter at its lower bound", { 0.0f, 0.0f, 0.0f, -24.0f, 0.0f } },
        { "every parameter at its upper bound", { 16.0f, 100.0f, 100.0f, 12.0f, 1.0f } },
        { "a fractional Output, Hear Original on", { 13.0f, 42.0f, 55.0f, -7.5f, 1.0f } },
        { "an Output that a float holds inexactly, Hear Original off", { 3.0f, 70.0f, 100.0f, -7.3f, 0.0f } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        LumetraProcessor p;
        set (p, row.values);
        const auto classicSave = save (p);

        const ScopedDecimalCommaLocale comma;
        ASSERT_EQ (juceText (42.0), "42,0") << "the locale does not reach JUCE, so this test shows nothing";

        const auto commaSave = save (p);
        EXPECT_EQ (std::string (commaSave.begin(), commaSave.end()), std::string (classicSave.begin(), classicSave.end()));

        LumetraProcessor reopened;
        restore (reopened, commaSave);
        expectValues (reopened, row.values);
        EXPECT_EQ (save (reopened), classicSave);
    }
}

TEST (SavedStateInACommaLocale, BlocksItSavedBeforeRestoreInEitherLocale)
{
    // The texts that a save wrote in a process with a decimal comma before it wrote numbers itself.
    const auto block = [] (const char* amount, const char* mix, const char* original, const char* output, const char* place)
    {
        return makeBlock (lumetra::test::savedValuesText (amount, mix, original, output, place));
    };

    struct Case
    {
        const char* what;
        Bytes block;
        Values values;
    };

    const Case cases[] {
        { "whole numbers and a fractional Output", block ("42,0", "55,0", "1,0", "-7,500000000000000", "13,0"),
          { 13.0f, 42.0f, 55.0f, -7.5f, 1.0f } },
        { "zeros, in the exponent form", block ("0,", "0,", "0,", "-24,0", "0,"), { 0.0f, 0.0f, 0.0f, -24.0f, 0.0f } },
        { "an Output that a float holds inexactly", block ("70,0", "100,0", "0,", "-7,299999237060547", "3,0"),
          { 3.0f, 70.0f, 100.0f, -7.3f, 0.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LumetraProcessor classicReference;
        set (classicReference, c.values);
        const auto classicSave = save (classicReference);

        for (const bool inCommaLocale : { true, false })
        {
            SCOPED_TRACE (inCommaLocale ? "restored with a decimal comma" : "restored in the classic locale");
            std::optional<ScopedDecimalCommaLocale> comma;

            if (inCommaLocale)
                comma.emplace();

            LumetraProcessor p;
            set (p, { 7.0f, 20.0f, 30.0f, 3.0f, 0.0f });
            restore (p, c.block);
            expectValues (p, c.values);
            EXPECT_EQ (save (p), classicSave);
        }
    }
}

} // namespace
