// The saved state: the parameter tree as one line of XML in JUCE's binary XML form.
#include "LumetraProcessor.h"
#include "StateBlockChecks.h"
#include "StateParameterValues.h"
#include "StateTextCheck.h"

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
juce::ValueTree readStateTree (const void* data, int sizeInBytes, const juce::AudioProcessorValueTreeState& parameters)
{
    // A project file may come from anyone: a text that no save writes (a document type declaration, deep
    // nesting, an instruction inside an element, broken UTF-8, base64 attributes, sizes and counts beyond
    // any save) never reaches JUCE's XML parser, which recurses, loops, reads past the end or spends time
    // growing with the square of the text on such texts.
    const auto text = lumetra::stateBlockText (data, sizeInBytes);

    if (! lumetra::isAcceptableStateText (text))
        return {};

    // JUCE's reader gets the block cut at the end of the text, so that it never reads or copies the bytes
    // after it: a length field may claim gigabytes beyond a text of a few hundred bytes.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (data, 8 + static_cast<int> (text.size()));

    // The tag is matched ignoring letter case, like XmlElement::hasTagName, whose debug check would
    // otherwise flag a tag such as "lumetra".
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (parameters.state.getType().toString()))
        return {};

    auto tree = juce::ValueTree::fromXml (*xml);
    return lumetra::readValuesAsNumbers (tree, parameters) ? tree : juce::ValueTree();
}

/** True when the state saves as a block whose text the check takes, so that the project opens again. */
bool savesAsAnAcceptableBlock (const juce::ValueTree& state)
{
    juce::MemoryBlock block;
    return lumetra::writeStateBlock (state, block)
           && lumetra::blockTextIsAcceptable (block.getData(), static_cast<int> (block.getSize()));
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

        // Kept so that a restore that fails, or whose next save would be refused, can be undone.
        previous = parameters.copyState();
        parameters.replaceState (tree);

        // The restore is judged by the save it leads to. The value-tree state has now set the parameters and
        // added a child for each one the tree lacks; with every parameter's value written into its child,
        // the tree is what the next save writes, the same whatever the parameters held before. It becomes
        // the state, or the restore is undone.
        auto settled = parameters.copyState();
        lumetra::writeParameterValues (settled, parameters);
        parameters.replaceState (savesAsAnAcceptableBlock (settled) ? settled : previous);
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
