// The saved state: the parameter tree as one line of XML in JUCE's binary XML form.
#include "LumetraProcessor.h"
#include "StateBlockChecks.h"

// JUCE allocates throughout a save and a restore and may throw (std::bad_alloc, std::length_error). Neither
// JUCE's VST3 wrapper nor a host catches what leaves these two calls, so the host would end: both catch
// everything and leave the state as it was.

void LumetraProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    try
    {
        // copyState holds the value-tree state's lock only while it flushes and copies the tree.
        const auto state = parameters.copyState();

        // Written aside and handed over whole, so that a save that fails half-way leaves the destination as
        // it was.
        juce::MemoryBlock block;

        if (lumetra::writeStateBlock (state, block))
            destination.swapWith (block);
    }
    catch (...)
    {
    }
}

namespace
{

/** The tree that a block holds, or an invalid tree when the block is to be ignored. Changes nothing. */
juce::ValueTree readStateTree (const void* data, int sizeInBytes, juce::AudioProcessorValueTreeState& parameters)
{
    // A project file may come from anyone: a text that no save writes (a document type declaration, deep
    // nesting, an instruction inside an element, broken UTF-8, base64 attributes, sizes and counts beyond
    // any save) never reaches JUCE's XML parser, which recurses, loops, reads past the end or spends time
    // growing with the square of the text on such texts.
    if (! lumetra::blockTextIsAcceptable (data, sizeInBytes))
        return {};

    // Rejects a wrong magic; a length larger than the data is cut to the data, and bytes after the text
    // are never read.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);

    // The tag is matched ignoring letter case, like XmlElement::hasTagName, whose debug check would
    // otherwise flag a tag such as "lumetra".
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (parameters.state.getType().toString()))
        return {};

    // A tree whose next save would be refused is refused now, so that what is restored can be saved and
    // opened again.
    auto tree = juce::ValueTree::fromXml (*xml);
    return lumetra::valuesAreNumbers (tree) && lumetra::savesWithinTheBounds (tree, parameters) ? tree : juce::ValueTree();
}

} // namespace

void LumetraProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    juce::ValueTree previous;

    try
    {
        const auto tree = readStateTree (data, sizeInBytes, parameters);

        if (! tree.isValid())
            return;

        // Kept so that a replacement that fails part-way can be undone.
        previous = parameters.copyState();
        parameters.replaceState (tree);
    }
    catch (...)
    {
        try
        {
            if (previous.isValid())
                parameters.replaceState (previous);
        }
        catch (...)
        {
        }
    }
}
