// The saved state through VST3 hosting in a host process whose C++ global locale has a decimal comma, as a
// host, or another plug-in loaded into it, may set. The locale is the whole process's, so the case runs in
// a process of its own.
#include "DecimalCommaLocale.h"
#include "HostStateBlocks.h"
#include "HostileStateBlocks.h"
#include "PluginHost.h"
#include "ProcessOfItsOwn.h"
#include "ScenarioRenderer.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <vector>

namespace
{

using namespace lumetra::scenario;

struct Setting
{
    const char* name;
    float value;
};

const std::vector<Setting> settings {
    { "Place", placeValue (13) },
    { "Amount", percentValue (42.0f) },
    { "Mix", percentValue (55.0f) },
    { "Output", decibelValue (-7.5f) },
    { "Hear Original", switchValue (true) },
};

std::unique_ptr<juce::AudioPluginInstance> create()
{
    juce::String error;
    auto plugin = lumetra::host::createInstance (error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

juce::MemoryBlock saveOf (juce::AudioProcessor& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}

/** The XML text of the plug-in's block in a hosted instance's state, to show in a failure. */
juce::String pluginText (const juce::MemoryBlock& state)
{
    const auto component = lumetra::host::componentState (state);
    return component.getSize() > 8 ? juce::String::fromUTF8 (static_cast<const char*> (component.getData()) + 8,
                                                             static_cast<int> (component.getSize()) - 8)
                                   : juce::String();
}

/** Restores the state into a new instance and expects it to hold the settings. */
void expectRestoresTheSettings (const juce::MemoryBlock& state)
{
    auto plugin = create();
    ASSERT_NE (plugin, nullptr);
    plugin->setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    for (const auto& s : settings)
    {
        auto* parameter = findParameter (*plugin, s.name);
        ASSERT_NE (parameter, nullptr) << s.name;
        EXPECT_NEAR (parameter->getValue(), s.value, 1.0e-6) << s.name;
    }
}

} // namespace

TEST (CommaLocaleStateCase, DISABLED_SaveAndRestore)
{
    auto source = create();
    ASSERT_NE (source, nullptr);

    for (const auto& s : settings)
        findParameter (*source, s.name)->setValueNotifyingHost (s.value);

    const auto classicSave = saveOf (*source);

    // The plug-in's block with the same settings, as a save in a process with a decimal comma wrote it
    // before the plug-in wrote its numbers itself.
    const auto commaBlock = lumetra::test::binaryStateBlock (
        lumetra::test::savedValuesText ("42,0", "55,0", "1,0", "-7,500000000000000", "13,0"));
    const auto commaEraSave = lumetra::host::hostStateWithComponentBlock (commaBlock.data(), commaBlock.size());

    {
        const lumetra::test::ScopedDecimalCommaLocale comma;

        // The plug-in's own texts show whether the locale reaches it: on Linux it shares the C++ library, and
        // with it the global locale, with the host; a Windows module linked statically has a library of its own.
        const auto outputText = findParameter (*source, "Output")->getCurrentValueAsText();
        std::cout << "Output's text with the host's decimal comma: " << outputText << "\n";
       #if JUCE_LINUX
        ASSERT_EQ (outputText, "-7,5 dB") << "the locale does not reach the plug-in, so this case shows nothing";
       #endif

        const auto commaSave = saveOf (*source);
        EXPECT_TRUE (lumetra::host::componentState (commaSave) == lumetra::host::componentState (classicSave))
            << "with a decimal comma: " << pluginText (commaSave) << "\nin the classic locale: " << pluginText (classicSave);
        expectRestoresTheSettings (commaSave);
        expectRestoresTheSettings (commaEraSave);
    }

    expectRestoresTheSettings (commaEraSave);
}

TEST (CommaLocaleState, SavesAndRestoresInAProcessOfItsOwn)
{
    lumetra::host::runInAProcessOfItsOwn ("CommaLocaleStateCase.DISABLED_SaveAndRestore");
}
