// The saved state: the parameter tree as one line of XML in JUCE's binary XML form.
#include "LumetraProcessor.h"
#include "StateBlockChecks.h"

void LumetraProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    // copyState holds the value-tree state's lock only while it flushes and copies the tree.
    const auto state = parameters.copyState();

    // Replaces the block's content: magic, length, the XML text on one line, a zero byte.
    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destination);
}

void LumetraProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A project file may come from anyone: a text that no save writes (a document type declaration, deep
    // nesting, an instruction inside an element, broken UTF-8) never reaches JUCE's XML parser, which
    // recurses, loops or reads past the end on such texts.
    if (! lumetra::blockTextIsAcceptable (data, sizeInBytes))
        return;

    // Rejects a wrong magic; a length larger than the data is cut to the data, and bytes after the text
    // are never read.
    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr)
        return;

    // The tag is matched ignoring letter case, like XmlElement::hasTagName, whose debug check
    // would otherwise flag a tag such as "lumetra".
    if (! xml->getTagName().equalsIgnoreCase (parameters.state.getType().toString()))
        return;

    auto tree = juce::ValueTree::fromXml (*xml);

    if (! lumetra::valuesAreNumbers (tree))
        return;

    parameters.replaceState (tree);
}
