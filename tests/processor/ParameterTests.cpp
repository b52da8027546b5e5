/*
 * Checks how the processor presents its five parameters to the host: ids, names, types and flags,
 * place choices drawn from the catalogue, float ranges and defaults, the text each value shows and
 * how typed text turns back into a value. The place tests drive selectPlace and stepPlace and
 * watch, through a listener, which value changes and gestures reach the host. Parameters are
 * reached through the parameter, rawValue and setParameter helpers; rawValue reads the plain
 * value, such as a row index for place or a percentage for amount.
 */
#include "PlaceCatalogue.h"
#include "ProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace
{

using lumetra::test::parameter;
using lumetra::test::rawValue;
using lumetra::test::setParameter;

/** The normalised default, as the host asks for it. */
float defaultOf (const juce::AudioProcessorParameter& param)
{
    return param.getDefaultValue();
}

TEST (Parameters, HostSeesFiveParametersInOrderWithVersionHintOneAndNoLabel)
{
    LumetraProcessor p;
    const auto& list = p.getParameters();
    ASSERT_EQ (list.size(), 5);

    const char* const ids[] = { "place", "amount", "mix", "output", "original" };
    const char* const names[] = { "Place", "Amount", "Mix", "Output", "Hear Original" };

    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE (ids[i]);
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (list[i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), ids[i]);
        // getName takes a maximum length; 100 leaves room for the full name, so "Hear Original"
        // must come back whole.
        EXPECT_EQ (ranged->getName (100), names[i]);
        EXPECT_EQ (ranged->getVersionHint(), 1);
        EXPECT_EQ (ranged->getLabel(), "");
        EXPECT_EQ (ranged->getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_TRUE (ranged->isAutomatable());
        EXPECT_FALSE (ranged->isMetaParameter());
        EXPECT_FALSE (ranged->isOrientationInverted());
    }

    EXPECT_NE (dynamic_cast<juce::AudioParameterChoice*> (list[0]), nullptr);
    EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (list[1]), nullptr);
    EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (list[2]), nullptr);
    EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (list[3]), nullptr);
    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (list[4]), nullptr);
}

TEST (Parameters, PlaceChoicesAreTheRowNamesWithCarStereoByDefault)
{
    LumetraProcessor p;
    auto* place = dynamic_cast<juce::AudioParameterChoice*> (&parameter (p, "place"));
    ASSERT_NE (place, nullptr);
    ASSERT_EQ (place->choices.size(), 17);

    // Choice order follows the catalogue's display order, not id order, so index 0 is Car Stereo
    // although its id is 3.
    for (int row = 0; row < lumetra::numPlaces; ++row)
        EXPECT_EQ (place->choices[row], lumetra::placeName (lumetra::places[row].id)) << "row " << row;

    // Off names only ids that have no row, so it must never be offered as a choice.
    EXPECT_FALSE (place->choices.contains ("Off"));
    EXPECT_EQ (place->getIndex(), 0);
    EXPECT_EQ (place->getCurrentValueAsText(), "Car Stereo");
    // Index 0 normalises to 0, and the raw value reads back the index itself.
    EXPECT_EQ (defaultOf (*place), 0.0f);
    EXPECT_EQ (rawValue (p, "place"), 0.0f);
}

struct FloatCase
{
    const char* id;
    float start, end, interval, defaultValue;
    const char* defaultText;
};

TEST (Parameters, FloatRangesDefaultsAndDefaultTexts)
{
    const FloatCase cases[] = {
        { "amount", 0.0f, 100.0f, 1.0f, 70.0f, "70%" },
        { "mix", 0.0f, 100.0f, 1.0f, 100.0f, "100%" },
        { "output", -24.0f, 12.0f, 0.1f, 0.0f, "0.0 dB" },
    };

    LumetraProcessor p;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto* param = dynamic_cast<juce::AudioParameterFloat*> (&parameter (p, c.id));
        ASSERT_NE (param, nullptr);
        const auto& range = param->getNormalisableRange();
        EXPECT_EQ (range.start, c.start);
        EXPECT_EQ (range.end, c.end);
        EXPECT_EQ (range.interval, c.interval);
        // A skew of 1 keeps the 0-to-1 mapping linear: for output, normalised 0.5 is -24 plus half
        // the 36 dB span, -6 dB.
        EXPECT_EQ (range.skew, 1.0f);
        EXPECT_FALSE (range.symmetricSkew);
        // The host's normalised default, mapped back, must give the plain default; for output the
        // default sits 24/36 of the way up, at 0 dB.
        EXPECT_EQ (range.convertFrom0to1 (defaultOf (*param)), c.defaultValue);
        EXPECT_EQ (rawValue (p, c.id), c.defaultValue);
        EXPECT_EQ (param->getCurrentValueAsText(), c.defaultText);
    }
}

TEST (Parameters, HearOriginalIsOffByDefault)
{
    LumetraProcessor p;
    auto* original = dynamic_cast<juce::AudioParameterBool*> (&parameter (p, "original"));
    ASSERT_NE (original, nullptr);
    EXPECT_FALSE (original->get());
    EXPECT_EQ (defaultOf (*original), 0.0f);
    EXPECT_EQ (rawValue (p, "original"), 0.0f);
}

TEST (Parameters, PercentTextRoundsHalvesToEven)
{
    // 12.5 goes down to 12 and 13.5 up to 14, each to its even neighbour; 33.4 rounds to 33 and a
    // negative value keeps its sign.
    const std::pair<float, const char*> cases[] = {
        { 70.0f, "70%" }, { 0.0f, "0%" }, { 100.0f, "100%" }, { 33.4f, "33%" }, { 12.5f, "12%" }, { 13.5f, "14%" },
        { -2.0f, "-2%" },
    };

    for (const auto& [value, text] : cases)
        EXPECT_EQ (lumetra::percentText (value, 2), text) << value;
}

TEST (Parameters, DecibelTextHasOneDecimalAndAPlusOnlyAboveZero)
{
    // Zero prints with no sign and any positive value with a plus; -7.46 rounds to -7.5 at one
    // decimal.
    const std::pair<float, const char*> cases[] = {
        { 0.0f, "0.0 dB" },   { 6.0f, "+6.0 dB" },    { 0.1f, "+0.1 dB" },    { -0.1f, "-0.1 dB" },
        { -3.5f, "-3.5 dB" }, { 12.0f, "+12.0 dB" }, { -24.0f, "-24.0 dB" }, { -7.46f, "-7.5 dB" },
    };

    for (const auto& [value, text] : cases)
        EXPECT_EQ (lumetra::decibelText (value, 1), text) << value;
}

TEST (Parameters, ValueTextsReachTheHostThroughTheParameters)
{
    LumetraProcessor p;
    auto& amount = parameter (p, "amount");
    auto& mix = parameter (p, "mix");
    auto& output = parameter (p, "output");

    // Each plain value is first mapped to 0 to 1, as the host holds it, so these checks cover the
    // path from normalised value to shown text.
    EXPECT_EQ (amount.getText (amount.convertTo0to1 (12.0f), 0), "12%");
    EXPECT_EQ (mix.getText (mix.convertTo0to1 (55.0f), 0), "55%");
    EXPECT_EQ (output.getText (output.convertTo0to1 (-3.5f), 0), "-3.5 dB");
    EXPECT_EQ (output.getText (output.convertTo0to1 (6.0f), 0), "+6.0 dB");
    EXPECT_EQ (output.getText (output.convertTo0to1 (-24.0f), 0), "-24.0 dB");
}

TEST (Parameters, TypedTextIsNeverAGuess)
{
    // What getValueForText gives for a typed text, as the host's parameter field and the editor's value
    // boxes use it, from a given value.
    struct Case
    {
        const char* id;
        float from;
        const char* text;
        float expected;
    };

    // -6.5 lies on output's 0.1 step, so an untouched parameter reads back exactly. A second
    // number, a foreign unit or a percent sign on a decibel parameter counts as no number. Amount
    // and mix step by 1, so "33,4" becomes 33.4 and then snaps to 33.
    const Case cases[] = {
        // Text that holds no number leaves the parameter as it was.
        { "output", -24.0f, "loud", -24.0f },     { "output", -24.0f, "abc", -24.0f },
        { "output", -6.5f, "", -6.5f },           { "output", -6.5f, "   ", -6.5f },
        { "output", -6.5f, "dB", -6.5f },         { "output", -6.5f, "-", -6.5f },
        { "output", -6.5f, "--3", -6.5f },        { "output", -6.5f, "3 dB 4", -6.5f },
        { "output", -6.5f, "5 kHz", -6.5f },      { "output", -6.5f, "12%", -6.5f },
        { "output", -6.5f, "louder 6", -6.5f },
        { "mix", 84.0f, "half", 84.0f },          { "mix", 84.0f, "", 84.0f },
        { "amount", 33.0f, "abc", 33.0f },        { "amount", 33.0f, "", 33.0f },
        { "amount", 33.0f, "12 dB", 33.0f },
        // A comma is a decimal point.
        { "output", 0.0f, "-3,5", -3.5f },        { "output", 0.0f, "2,5 dB", 2.5f },
        { "amount", 70.0f, "33,4", 33.0f },       { "mix", 70.0f, "12,4 %", 12.0f },
        // What the boxes show, with or without its unit and sign, in any case, with spaces around.
        { "output", 0.0f, "-6 dB", -6.0f },       { "output", 0.0f, "+3.0 dB", 3.0f },
        { "output", 0.0f, "+3.0dB", 3.0f },       { "output", 0.0f, " -6.0 db ", -6.0f },
        { "output", 0.0f, "-7.5", -7.5f },        { "output", 0.0f, ".5", 0.5f },
        { "output", 0.0f, "-0.0 dB", 0.0f },      { "output", 0.0f, "6.", 6.0f },
        { "amount", 70.0f, "50%", 50.0f },        { "amount", 70.0f, "50 %", 50.0f },
        { "mix", 100.0f, "+25", 25.0f },          { "mix", 100.0f, "0%", 0.0f },
        // Numbers outside the range are clamped.
        { "output", 0.0f, "100", 12.0f },         { "output", 0.0f, "-100 dB", -24.0f },
        { "output", 0.0f, "99999999999999999999999999", 12.0f },
        { "amount", 70.0f, "250 %", 100.0f },     { "mix", 70.0f, "-5", 0.0f },
        // Infinity is a number beyond either end; NaN is none.
        { "output", 0.0f, "inf", 12.0f },         { "output", 0.0f, "-inf dB", -24.0f },
        { "output", 0.0f, "+Infinity", 12.0f },   { "amount", 70.0f, "-inf %", 0.0f },
        { "output", -6.5f, "nan", -6.5f },        { "output", -6.5f, "NaN dB", -6.5f },
        { "output", -6.5f, "-nan", -6.5f },       { "amount", 33.0f, "nan %", 33.0f },
    };

    LumetraProcessor p;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " from " + juce::String (c.from) + ": \"" + c.text + "\"");
        auto& param = parameter (p, c.id);
        // The start value is set first because text with no number must leave exactly this value
        // in place; the assert proves it took hold before the text is tried.
        setParameter (p, c.id, c.from);
        ASSERT_NEAR (rawValue (p, c.id), c.from, 1.0e-4f);

        const float normalised = param.getValueForText (c.text);
        // Even for nan or a 26-digit number the result must be a finite normalised value from 0 to
        // 1 before it is mapped back.
        ASSERT_TRUE (std::isfinite (normalised));
        EXPECT_GE (normalised, 0.0f);
        EXPECT_LE (normalised, 1.0f);
        EXPECT_NEAR (param.convertFrom0to1 (normalised), c.expected, 1.0e-4f);
    }
}

TEST (Parameters, EveryValueTextTypesBackToItsValue)
{
    LumetraProcessor p;

    for (const char* id : { "amount", "mix", "output" })
    {
        auto& param = parameter (p, id);
        const auto& range = param.getNormalisableRange();
        setParameter (p, id, range.start);

        // Walks the range by its interval; the 1e-3 slack keeps float error in start plus step
        // times interval from dropping the top value, so output covers all 361 values from -24 to
        // 12 and amount and mix their 101.
        for (int step = 0; range.start + (float) step * range.interval <= range.end + 1.0e-3f; ++step)
        {
            // Snapping removes the float error of the sum, so each value is one the parameter can
            // hold.
            const float value = range.snapToLegalValue (range.start + (float) step * range.interval);
            const auto text = param.getText (param.convertTo0to1 (value), 0);
            // getText then getValueForText must return the same value, so every shown text can be
            // typed back in.
            EXPECT_NEAR (param.convertFrom0to1 (param.getValueForText (text)), value, 1.0e-4f) << id << ": " << text;
        }
    }
}

// Counts what the host hears: value changes and change gestures of the "place" parameter.
struct HostListener : juce::AudioProcessorListener
{
    int valueChanges = 0;
    int gestures = 0;
    // -1 marks that no change has been heard yet.
    int lastIndex = -1;
    float lastValue = -1.0f;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        ++valueChanges;
        lastIndex = index;
        lastValue = value;
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    // Begin and end both count, so any gesture at all shows as a non-zero count.
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestures; }
};

TEST (PlaceSelection, SelectPlaceClampsTheRowAndSetsItsNormalisedValue)
{
    struct Case
    {
        int row;
        float normalised;
        const char* text;
    };

    // Rows clamp to 0 to 16 and the normalised value is row / 16: row 5 gives 0.3125, row 4 gives
    // 0.25, and -5, INT_MIN, 16 and 40 land on the ends.
    const Case cases[] = {
        { -5, 0.0f, "Car Stereo" },   { 16, 1.0f, "78 RPM" }, { 40, 1.0f, "78 RPM" }, { 5, 0.3125f, "Outside the Club" },
        { INT_MIN, 0.0f, "Car Stereo" }, { 4, 0.25f, "Boombox" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.row);
        LumetraProcessor p;
        HostListener host;
        p.addListener (&host);

        p.selectPlace (c.row);

        auto& place = parameter (p, "place");
        EXPECT_EQ (place.getValue(), c.normalised);
        EXPECT_EQ (place.getCurrentValueAsText(), c.text);
        // Exactly one change reaches the host, at index 0 since place is the first parameter, with
        // no gesture around it.
        EXPECT_EQ (host.valueChanges, 1);
        EXPECT_EQ (host.lastIndex, 0);
        EXPECT_EQ (host.lastValue, c.normalised);
        EXPECT_EQ (host.gestures, 0);
        p.removeListener (&host);
    }
}

TEST (PlaceSelection, StepPlaceWrapsAroundTheSeventeenPlaces)
{
    struct Case
    {
        int startRow, delta, expectedRow;
    };

    // stepPlace wraps modulo 17: 3 + 18 is 21, row 4; -35 plus 3 × 17 is row 16; 16 + INT_MAX is
    // 16 + 8 = 24, row 7.
    const Case cases[] = {
        { 0, -1, 16 },  { 16, 1, 0 }, { 3, 18, 4 }, { 0, -35, 16 }, { 5, 1, 6 }, { 5, -1, 4 },
        // No overflow for extreme deltas: INT_MAX = 17 x 126322567 + 8, INT_MIN = -(17 x 126322568) + 8.
        { 16, INT_MAX, 7 }, { 0, INT_MIN, 8 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.startRow) + " + " + std::to_string (c.delta));
        LumetraProcessor p;
        p.selectPlace (c.startRow);
        p.stepPlace (c.delta);
        EXPECT_EQ (rawValue (p, "place"), static_cast<float> (c.expectedRow));
    }
}

TEST (PlaceSelection, SelectingOrSteppingToTheCurrentRowStillNotifies)
{
    LumetraProcessor p;
    p.selectPlace (7);

    HostListener host;
    p.addListener (&host);

    // Setting the same row again still sends one change, at 7/16 = 0.4375.
    p.selectPlace (7);
    EXPECT_EQ (host.valueChanges, 1);
    EXPECT_EQ (host.lastValue, 7.0f / 16.0f);

    // A full lap of 17 steps returns to row 7 and still counts as a change, as does a step of 0.
    p.stepPlace (17);
    EXPECT_EQ (host.valueChanges, 2);
    EXPECT_EQ (host.lastValue, 7.0f / 16.0f);

    p.stepPlace (0);
    EXPECT_EQ (host.valueChanges, 3);
    EXPECT_EQ (rawValue (p, "place"), 7.0f);
    EXPECT_EQ (host.gestures, 0);
    p.removeListener (&host);
}

} // namespace
