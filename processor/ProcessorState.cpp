// The saved state: the parameter tree as one line of XML in JUCE's binary XML form.
#include "LumetraProcessor.h"

#include <algorithm>
#include <cmath>
#include <string_view>

void LumetraProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    // copyState holds the value-tree state's lock only while it flushes and copies the tree.
    const auto state = parameters.copyState();

    // Replaces the block's content: magic, length, the XML text on one line, a zero byte.
    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destination);
}

namespace
{
/** False when an instruction ("<?...?>") stands after the prolog of the text. Inside an element, JUCE's XML
    parser loops for ever on one that text follows. A save writes only the XML declaration, at the start. */
bool noInstructionAfterProlog (std::string_view text)
{
    std::size_t pos = 0;

    // The prolog: white space, instructions and comments, the declaration among them.
    for (;;)
    {
        pos = text.find_first_not_of (" \t\r\n", pos);
        if (pos == std::string_view::npos)
            return true;

        const bool instruction = text.compare (pos, 2, "<?") == 0;
        const bool comment = text.compare (pos, 4, "<!--") == 0;
        if (! (instruction || comment))
            break;

        const auto end = text.find (instruction ? "?>" : "-->", pos);
        if (end == std::string_view::npos)
            return true; // unterminated: the parser gives up

        pos = end + (instruction ? 2 : 3);
    }

    return text.find ("<?", pos) == std::string_view::npos;
}

/** False when the text ends inside a hexadecimal character reference ("&#x" and up to eight hex digits
    with no ";"): JUCE's XML parser then steps over the end of the text and reads past it. */
bool noOpenHexReferenceAtEnd (std::string_view text)
{
    for (auto pos = text.find ("&#"); pos != std::string_view::npos; pos = text.find ("&#", pos + 2))
    {
        auto i = pos + 2;
        if (i >= text.size())
            return false;

        if (text[i] != 'x' && text[i] != 'X')
            continue;

        const auto isHexDigit = [] (char c)
        { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };

        for (++i; i < text.size() && i < pos + 3 + 8 && isHexDigit (text[i]); ++i) {}

        if (i >= text.size())
            return false;
    }

    return true;
}

/** False when the text that JUCE's reader would parse from the block (the first min (length, size - 8)
    bytes after the header, up to a zero byte) is something that JUCE's XML parser cannot safely take:
    - text that is not valid UTF-8: the parser trusts its text, and a multi-byte lead byte without its
      continuation bytes makes it step over the end of the text and read past it;
    - an instruction after the prolog, or a hexadecimal character reference left open at the end (above).
    No saved block holds either. */
bool textIsSafeToParse (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= 8)
        return true; // too short to be read at all

    const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

    if (length <= 0)
        return true; // rejected by the reader

    const auto* text = static_cast<const char*> (data) + 8;
    const auto available = std::min (sizeInBytes - 8, length);

    const auto* end = std::find (text, text + available, '\0');

    const std::string_view parsed (text, static_cast<std::size_t> (end - text));

    return juce::CharPointer_UTF8::isValidString (text, available) && noInstructionAfterProlog (parsed)
           && noOpenHexReferenceAtEnd (parsed);
}

/** False when a child of the restored tree would leave a parameter in a state that no save produces:
    - "id" or "value" twice in one child (an element that repeats an attribute, which well-formed XML never
      does): the value tree keeps both, the parameter takes the first and the next save writes the last;
    - a "value" that reads as NaN: JUCE's range limits let NaN through to the parameter and the audio thread. */
bool childrenAreUsable (const juce::ValueTree& tree)
{
    static const juce::Identifier idName ("id");
    static const juce::Identifier valueName ("value");

    for (const auto& child : tree)
    {
        int ids = 0;
        int values = 0;

        for (int i = 0; i < child.getNumProperties(); ++i)
        {
            const auto name = child.getPropertyName (i);
            ids += name == idName ? 1 : 0;
            values += name == valueName ? 1 : 0;
        }

        if (ids > 1 || values > 1)
            return false;

        if (values == 1 && std::isnan (static_cast<float> (child.getProperty (valueName))))
            return false;
    }

    return true;
}
} // namespace

void LumetraProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (! textIsSafeToParse (data, sizeInBytes))
        return;

    // Rejects short blocks, a wrong magic and a length that is 0 or has its top bit set; a length
    // larger than the data is cut to the data, and bytes after the text are never read.
    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr)
        return;

    // The tag is matched ignoring letter case, like XmlElement::hasTagName, whose debug check
    // would otherwise flag a tag such as "lumetra".
    if (! xml->getTagName().equalsIgnoreCase (parameters.state.getType().toString()))
        return;

    auto tree = juce::ValueTree::fromXml (*xml);

    if (! childrenAreUsable (tree))
        return;

    parameters.replaceState (tree);
}
