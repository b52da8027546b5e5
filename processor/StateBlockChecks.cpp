// Checks that keep a state block that no save produces away from JUCE's XML parser and from the parameters.
#include "StateBlockChecks.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace lumetra
{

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
} // namespace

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

} // namespace lumetra
