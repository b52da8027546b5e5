// The state a host saves with its project, restored into another instance.
#include "HostStateBlocks.h"
#include "PluginHost.h"
#include "ScenarioRenderer.h"

#include <gtest/gtest.h>

namespace
{
using namespace lumetra::scenario;
using lumetra::host::componentState;

// One parameter setting: display name, normalised value and the text the parameter should then
// show.
struct Setting
{
    const char* name;
    float value;
    const char* text;
};

// EXPECT rather than ASSERT because GoogleTest's ASSERT macros only work in functions returning
// void; callers check for null themselves.
std::unique_ptr<juce::AudioPluginInstance> create()
{
    juce::String error;
    auto plugin = lumetra::host::createInstance (error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

// A failed ASSERT_NE here returns from this helper only; the calling test carries on.
void applySettings (juce::AudioProcessor& plugin, const std::vector<Setting>& settings)
{
    for (const auto& s : settings)
    {
        auto* p = findParameter (plugin, s.name);
        ASSERT_NE (p, nullptr) << s.name;
        p->setValueNotifyingHost (s.value);
    }
}

juce::MemoryBlock saveState (juce::AudioProcessor& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}

// The caller must keep offset + 4 within the block.
std::uint32_t readLittleEndian32 (const juce::MemoryBlock& block, size_t offset)
{
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + offset);
}
} // namespace

TEST (HostState, ASecondInstanceRestoresEveryParameterBypassIncluded)
{
    // Every parameter away from its default.
    const std::vector<Setting> settings {
        { "Place", placeValue (11), "Megaphone" },
        { "Amount", percentValue (25.0f), "25%" },
        { "Mix", percentValue (50.0f), "50%" },
        { "Output", decibelValue (-6.0f), "-6.0 dB" },
        { "Hear Original", switchValue (true), "On" },
        { "Bypass", switchValue (true), "On" },
    };

    auto first = create();
    ASSERT_NE (first, nullptr);
    applySettings (*first, settings);
    const auto state = saveState (*first);

    auto second = create();
    ASSERT_NE (second, nullptr);
    // A fresh instance restored only from the saved block: values must match within 1e-6 and show
    // the same text.
    second->setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    for (const auto& s : settings)
    {
        auto* p = findParameter (*second, s.name);
        ASSERT_NE (p, nullptr) << s.name;
        EXPECT_NEAR (p->getValue(), s.value, 1.0e-6) << s.name;
        EXPECT_EQ (p->getCurrentValueAsText(), s.text) << s.name;
    }
}

TEST (HostState, TheComponentStateIsTheProcessorsBlockThenTheWrappersBypassSection)
{
    auto plugin = create();
    ASSERT_NE (plugin, nullptr);
    applySettings (*plugin, std::vector<Setting> { { "Bypass", 1.0f, "On" } });

    const auto component = componentState (saveState (*plugin));
    // At least 4 bytes of magic, 4 of length and the zero byte, so anything shorter cannot hold
    // the layout checked below.
    ASSERT_GT (component.getSize(), 9u);
    EXPECT_EQ (juce::String::createStringFromData (component.getData(), 4), "VC2!");

    // The processor's block: magic, text length N, N bytes of XML, a zero byte.
    const auto textLength = static_cast<size_t> (readLittleEndian32 (component, 4));
    // Keeps the zero byte at textLength + 8 in range: with a text of 100 bytes, XML fills bytes 8
    // to 107, the zero byte is 108 and the private section starts at 109.
    ASSERT_LT (textLength + 9, component.getSize());
    const auto xmlText = juce::String::fromUTF8 (static_cast<const char*> (component.getData()) + 8, static_cast<int> (textLength));
    EXPECT_TRUE (xmlText.contains ("<LUMETRA")) << xmlText;
    EXPECT_EQ (component[textLength + 8], 0);

    // What follows is JUCE's private section: 8 zero bytes, a value tree, its size, the identifier.
    const juce::String identifier ("JUCEPrivateData");
    const auto tail = juce::String::createStringFromData (
        static_cast<const char*> (component.getData()) + component.getSize() - static_cast<size_t> (identifier.length()), identifier.length());
    EXPECT_EQ (tail, identifier);

    // Skips the 8 zero bytes after the processor's block; the end drops the 15-byte identifier and
    // the 8 size bytes in front of it.
    const auto privateStart = textLength + 9 + 8;
    const auto privateEnd = component.getSize() - static_cast<size_t> (identifier.length()) - 8;
    ASSERT_LT (privateStart, privateEnd);
    const auto privateData = juce::ValueTree::readFromData (static_cast<const char*> (component.getData()) + privateStart,
                                                            privateEnd - privateStart);
    EXPECT_TRUE (privateData.hasType (identifier));
    // The bypass set before saving must be in JUCE's private section, not only in the processor's
    // XML.
    EXPECT_TRUE (static_cast<bool> (privateData.getProperty ("Bypass", false)));
}

TEST (HostState, TheRestoredInstanceSoundsLikeTheSavedOne)
{
    const std::vector<Setting> settings {
        { "Place", placeValue (10), "Transistor Radio" },
        { "Amount", percentValue (55.0f), "55%" },
        { "Mix", percentValue (80.0f), "80%" },
        { "Output", decibelValue (-4.5f), "-4.5 dB" },
    };

    // Default channel count 2, 16 blocks and no changes, so each render keeps the values already
    // set: 16 × 512 × 2 = 16384 samples.
    Scenario steady;
    steady.numBlocks = 16;

    auto saved = create();
    auto restored = create();
    // A third instance left at its defaults shows that the settings change the sound at all.
    auto untouched = create();
    ASSERT_TRUE (saved != nullptr && restored != nullptr && untouched != nullptr);

    applySettings (*saved, settings);
    const auto state = saveState (*saved); // also hands the host's values to the plug-in before activation
    restored->setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    // Each render prepares and then releases its own instance, so the three do not affect one
    // another.
    const auto savedOutput = renderScenario (*saved, steady);
    const auto restoredOutput = renderScenario (*restored, steady);
    const auto defaultOutput = renderScenario (*untouched, steady);
    ASSERT_EQ (savedOutput.size(), scenarioSampleCount (steady));
    ASSERT_EQ (restoredOutput.size(), savedOutput.size());

    // Restored and saved must render identically, with no tolerance.
    EXPECT_EQ (compareSamples (restoredOutput, savedOutput, 0.0).firstIndex, -1);
    EXPECT_GT (compareSamples (restoredOutput, defaultOutput, 0.0).largest, 0.01) << "the settings made no difference";
}
