// The parameters as a host sees them through the VST3 edit controller: hashed ids, so found by name.
#include "PluginHost.h"
#include "ScenarioRenderer.h"

#include <gtest/gtest.h>

namespace
{
using lumetra::scenario::findParameter;

// Each test gets a fresh instance; SetUp's assertion stops the test before its body runs when the
// module cannot be loaded.
class HostParameters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::String error;
        plugin = lumetra::host::createInstance (error);
        ASSERT_NE (plugin, nullptr) << error;
    }

    // Callers check the result against nullptr before using it.
    juce::AudioProcessorParameter* parameter (const char* name) { return findParameter (*plugin, name); }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

// Entry i is the text expected at placeValue (i); the 17 entries match the parameter's 17 steps.
const char* const placeNames[] = { "Car Stereo", "Phone Speaker", "Laptop", "Cheap Earbuds", "Boombox",
                                   "Outside the Club", "Neighbour's Party", "Upstairs Apartment", "Underwater",
                                   "AM Radio", "Transistor Radio", "Megaphone", "Old TV", "Worn Vinyl",
                                   "Pocket Cassette", "VHS Tape", "78 RPM" };
} // namespace

TEST_F (HostParameters, SixParametersInOrderWithTheWrappersBypassLast)
{
    juce::StringArray names;

    for (auto* p : plugin->getParameters())
        names.add (p->getName (1024));

    EXPECT_EQ (names, juce::StringArray ("Place", "Amount", "Mix", "Output", "Hear Original", "Bypass"))
        << names.joinIntoString (", ");

    // Asserted so that the index 5 used next is in range.
    ASSERT_EQ (plugin->getParameters().size(), 6);
    EXPECT_EQ (plugin->getBypassParameter(), plugin->getParameters()[5]);

    for (auto* p : plugin->getParameters())
    {
        EXPECT_TRUE (p->isAutomatable()) << p->getName (100);
        // An empty label leaves the unit to the value text, such as "70%" or "0.0 dB", as the
        // tests below check.
        EXPECT_TRUE (p->getLabel().isEmpty()) << p->getName (100);
    }
}

TEST_F (HostParameters, DefaultsAndTheirTexts)
{
    struct Case
    {
        const char* name;
        float normalisedDefault;
        const char* text;
    };

    // Output spans -24 dB at 0 to +12 dB at 1, which is 36 dB, so 0 dB lies 24 dB above the
    // bottom: 24 / 36 ≈ 0.667.
    const Case cases[] = {
        { "Place", 0.0f, "Car Stereo" },
        { "Amount", 0.7f, "70%" },
        { "Mix", 1.0f, "100%" },
        { "Output", 24.0f / 36.0f, "0.0 dB" },
        { "Hear Original", 0.0f, "Off" },
        { "Bypass", 0.0f, "Off" },
    };

    for (const auto& c : cases)
    {
        auto* p = parameter (c.name);
        ASSERT_NE (p, nullptr) << c.name;
        EXPECT_NEAR (p->getDefaultValue(), c.normalisedDefault, 1.0e-6) << c.name;
        // A new instance starts at its defaults, so the current value must equal the default
        // value.
        EXPECT_NEAR (p->getValue(), c.normalisedDefault, 1.0e-6) << c.name;
        EXPECT_EQ (p->getCurrentValueAsText(), c.text) << c.name;
    }
}

TEST_F (HostParameters, PlaceOffersTheSeventeenPlacesInCatalogueOrder)
{
    auto* place = parameter ("Place");
    ASSERT_NE (place, nullptr);
    EXPECT_TRUE (place->isDiscrete());
    EXPECT_EQ (place->getNumSteps(), 17);

    // Checks both directions: each step's text, and that text parsed back to the same normalised
    // value within 1e-6.
    for (int row = 0; row < 17; ++row)
    {
        const auto value = lumetra::scenario::placeValue (row);
        EXPECT_EQ (place->getText (value, 1024), placeNames[row]) << "row " << row;
        EXPECT_NEAR (place->getValueForText (placeNames[row]), value, 1.0e-6) << placeNames[row];
    }
}

TEST_F (HostParameters, ValueTextsOfTheControls)
{
    using namespace lumetra::scenario;

    struct Case
    {
        const char* name;
        float value;
        const char* text;
    };

    // Amount 0.334 is 33.4%, shown as the whole "33%". Output shows one decimal and puts a "+" on
    // positive values, as in "+0.1 dB".
    const Case cases[] = {
        { "Amount", 0.0f, "0%" },         { "Amount", 1.0f, "100%" },         { "Amount", 0.334f, "33%" },
        { "Mix", 0.0f, "0%" },            { "Mix", 0.5f, "50%" },             { "Output", 0.0f, "-24.0 dB" },
        { "Output", 1.0f, "+12.0 dB" },   { "Output", decibelValue (6.0f), "+6.0 dB" },
        { "Output", decibelValue (-3.5f), "-3.5 dB" },                        { "Output", decibelValue (0.1f), "+0.1 dB" },
        { "Hear Original", 1.0f, "On" },  { "Bypass", 1.0f, "On" },
    };

    for (const auto& c : cases)
    {
        auto* p = parameter (c.name);
        ASSERT_NE (p, nullptr) << c.name;
        EXPECT_EQ (p->getText (c.value, 1024), c.text) << c.name << " at " << c.value;
    }
}

TEST_F (HostParameters, TypedTextsThroughTheEditController)
{
    using namespace lumetra::scenario;

    // A value typed into the host's own parameter field, from a given value: the plug-in's conversion
    // answers through the VST3 edit controller.
    struct Case
    {
        const char* name;
        float from;
        const char* text;
        float expected;
    };

    // Text that does not parse ("loud", "", "nan", "half", "abc") leaves the value the parameter
    // already held. "-3,5" reads as -3.5. Values outside the range are clamped: "40" gives 1.0,
    // the +12 dB top, "250%" gives 1.0, and "-inf dB" gives 0.0.
    const Case cases[] = {
        { "Output", decibelValue (-24.0f), "loud", decibelValue (-24.0f) },
        { "Output", decibelValue (-6.5f), "", decibelValue (-6.5f) },
        { "Output", decibelValue (-6.5f), "nan", decibelValue (-6.5f) },
        { "Output", decibelValue (0.0f), "-3,5", decibelValue (-3.5f) },
        { "Output", decibelValue (0.0f), "+3.0 dB", decibelValue (3.0f) },
        { "Output", decibelValue (0.0f), "-inf dB", 0.0f },
        { "Output", decibelValue (0.0f), "40", 1.0f },
        { "Mix", 0.84f, "half", 0.84f },
        { "Mix", 1.0f, "50 %", 0.5f },
        { "Amount", 0.33f, "abc", 0.33f },
        { "Amount", 0.7f, "250%", 1.0f },
    };

    for (const auto& c : cases)
    {
        auto* p = parameter (c.name);
        ASSERT_NE (p, nullptr) << c.name;
        // The starting value must be set first, because an unparsable text answers with the
        // parameter's current value.
        p->setValue (c.from);
        EXPECT_NEAR (p->getValueForText (c.text), c.expected, 1.0e-5) << c.name << " from " << c.from << ": \"" << c.text << "\"";
    }
}
