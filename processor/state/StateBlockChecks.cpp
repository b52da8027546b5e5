// The block that a save writes, and the text of a block that JUCE's reader would parse.
#include "StateBlockChecks.h"
#include "StateTextCheck.h"

#include <algorithm>

namespace lumetra
{

bool writeStateBlock (const juce::ValueTree& tree, juce::MemoryBlock& block)
{
    const auto xml = tree.createXml();

    if (xml == nullptr)
        return false;

    // Magic, length, the XML text on one line, a zero byte.
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return true;
}

std::string_view stateBlockText (const void* data, int sizeInBytes) noexcept
{
    if (sizeInBytes <= 8)
        return {};

    const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

    if (length <= 0)
        return {};

    // A length beyond the data is cut to the data; the text ends at its zero byte when it has one.
    const auto* text = static_cast<const char*> (data) + 8;
    const auto searched = std::min ({ sizeInBytes - 8, length, static_cast<int> (stateTextBounds::maxBytes) + 1 });
    const auto* end = std::find (text, text + searched, '\0');

    return { text, static_cast<std::size_t> (end - text) };
}

bool blockTextIsAcceptable (const void* data, int sizeInBytes) noexcept
{
    return isAcceptableStateText (stateBlockText (data, sizeInBytes));
}

} // namespace lumetra
