#pragma once

// The component's part of the state that JUCE's VST3 host saves for an instance (XML with the component's
// block base64-encoded), taken out and put back, so that tests can read and change what the plug-in and
// JUCE's wrapper wrote.

#include <juce_audio_processors/juce_audio_processors.h>

namespace lumetra::host
{

/** The component's block of a hosted instance's state; empty when the state holds none. */
inline juce::MemoryBlock componentState (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;

    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize())))
        if (auto* child = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (child->getAllSubText());

    return component;
}

/** The state a JUCE host stores for a VST3 instance, with the given block as the component's state. */
inline juce::MemoryBlock hostStateWithComponentBlock (const void* data, size_t size)
{
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (juce::MemoryBlock (data, size).toBase64Encoding());

    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (state, hostState);
    return hostState;
}

} // namespace lumetra::host
