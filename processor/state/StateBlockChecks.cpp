// The block that a save writes, and the text of a block that JUCE's reader would parse.
#include "StateBlockChecks.h"
#include "StateNumber.h"
#include "StateTextCheck.h"

#include <algorithm>

namespace lumetra
{

namespace
{

/** Writes again each attribute of the element that holds a number of the tree it was made from, with a
    decimal point whatever the process's locales. The element mirrors the tree: an attribute per property, a
    child element per child, in the same order. */
void writeNumbersWithAPoint (const juce::ValueTree& tree, juce::XmlElement& xml)
{
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);

        if (const auto& value = tree.getProperty (name); value.isDouble())
            xml.setAttribute (name, juce::String (writeStateNumber (static_cast<double> (value))));
    }

    auto* childXml = xml.getFirstChildElement();

    for (const auto& child : tree)
    {
        writeNumbersWithAPoint (child, *childXml);
        childXml = childXml->getNextElement();
    }
}

} // namespace

bool writeStateBlock (const juce::ValueTree& tree, juce::MemoryBlock& block)
{
    const auto xml = tree.createXml();

    if (xml == nullptr)
        return false;

    // JUCE writes a number through a stream that takes the C++ global locale, so a host (or another
    // plug-in in its process) that sets one with a decimal comma would have every value saved as "42,0".
    writeNumbersWithAPoint (tree, *xml);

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
