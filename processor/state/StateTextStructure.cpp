// The state text's second pass: the markup, with an explicit stack of open elements bounded by the nesting
// bound, counting what JUCE would build from it.
#include "StateTextBounds.h"
#include "StateTextPasses.h"

#include <array>
#include <cstdint>

namespace lumetra
{

namespace
{

namespace bounds = stateTextBounds;

/** A code point that a character reference may name: JUCE's strings cannot hold 0 or a surrogate. */
bool isReferableCodePoint (std::uint64_t c) noexcept
{
    return c >= 1 && c <= 0x10FFFF && ! (c >= 0xD800 && c <= 0xDFFF);
}

/** An attribute name that no earlier attribute of the element has (JUCE's value tree keeps both, its
    parameter takes the first, the next save writes the last) and that ValueTree::fromXml does not read as
    base64-encoded binary data. */
bool isPlainAttributeName (std::string_view name, const std::string_view* earlier, std::size_t numEarlier) noexcept
{
    if (name.substr (0, 7) == "base64:")
        return false;

    for (std::size_t i = 0; i < numEarlier; ++i)
        if (earlier[i] == name)
            return false;

    return true;
}

class StructureScanner
{
public:
    explicit StructureScanner (std::string_view text) noexcept : reader (text) {}

    bool scan() noexcept
    {
        reader.skipSpace();

        if (reader.startsWith ("<?xml") && ! readStateTextDeclaration (reader))
            return false;

        // The prolog, the root element with everything inside it, then the epilog.
        bool rootSeen = false;

        for (;;)
        {
            if (! reader.skipSpaceAndComments())
                return false;

            if (reader.atEnd())
                return rootSeen && depth == 0;

            if (rootSeen && depth == 0)
                return false; // something other than white space or a comment after the root

            if (reader.startsWith ("</"))
            {
                if (! readEndTag())
                    return false;
            }
            else if (reader.peek() == '<' && isNameStart (reader.peek (1)))
            {
                if (! readStartTag())
                    return false;

                rootSeen = true;
            }
            else
            {
                return false; // text, CDATA, a declaration, an instruction or a stray character
            }
        }
    }

private:
    struct OpenElement
    {
        std::size_t nameStart = 0;
        std::size_t nameEnd = 0;
    };

    StateTextReader reader;
    std::array<OpenElement, static_cast<std::size_t> (bounds::maxDepth)> open {};
    std::size_t depth = 0;
    int elements = 0;
    int attributes = 0;
    int references = 0;

    /** A reference after its '&': one of the five predefined entities or a complete character reference. */
    bool readReference() noexcept
    {
        if (++references > bounds::maxReferences)
            return false;

        if (reader.peek() == '#')
        {
            reader.skip (1);
            const bool hex = reader.peek() == 'x';
            reader.skip (hex ? 1 : 0);

            // JUCE's parser reads at most 8 hexadecimal or 12 decimal digits.
            const int maxDigits = hex ? 8 : 12;
            std::uint64_t value = 0;
            int digits = 0;

            for (; ! reader.atEnd() && reader.peek() != ';'; reader.skip (1))
            {
                const char c = reader.peek();
                int digit = -1;

                if (isDigit (c))
                    digit = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    digit = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    digit = c - 'A' + 10;

                if (digit < 0 || ++digits > maxDigits)
                    return false;

                value = value * (hex ? 16u : 10u) + static_cast<std::uint64_t> (digit);
            }

            if (reader.atEnd() || digits == 0)
                return false;

            reader.skip (1);
            return isReferableCodePoint (value);
        }

        for (const std::string_view entity : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        {
            if (reader.startsWith (entity))
            {
                reader.skip (entity.size());
                return true;
            }
        }

        return false;
    }

    /** An attribute value; the characters themselves were checked by the first pass. */
    bool readAttributeValue() noexcept
    {
        const char quote = reader.peek();

        if (quote != '"' && quote != '\'')
            return false;

        reader.skip (1);
        const auto start = reader.position();

        while (! reader.atEnd())
        {
            const char c = reader.peek();

            if (c == quote)
            {
                const auto length = reader.position() - start;
                reader.skip (1);
                return length <= bounds::maxValueBytes;
            }

            if (c == '<')
                return false;

            reader.skip (1);

            if (c == '&' && ! readReference())
                return false;
        }

        return false;
    }

    /** '<' Name (S Attribute)* S? ('/>' | '>'), at a '<' followed by a name. */
    bool readStartTag() noexcept
    {
        // An element inside the deepest open ones allowed, empty or not, is nested too deep.
        if (depth == open.size() || ++elements > bounds::maxElements)
            return false;

        reader.skip (1);
        const auto nameStart = reader.position();
        std::string_view name;

        if (! reader.readName (name))
            return false;

        std::array<std::string_view, static_cast<std::size_t> (bounds::maxAttributesPerElement)> names {};
        std::size_t numNames = 0;

        for (;;)
        {
            const bool spaced = reader.skipSpace();

            if (reader.startsWith ("/>"))
            {
                reader.skip (2);
                return true;
            }

            if (reader.peek() == '>')
            {
                reader.skip (1);
                open[depth++] = { nameStart, nameStart + name.size() };
                return true;
            }

            std::string_view attribute;

            if (! spaced || ! reader.readName (attribute))
                return false;

            if (numNames == names.size() || ++attributes > bounds::maxAttributes
                || ! isPlainAttributeName (attribute, names.data(), numNames))
                return false;

            names[numNames++] = attribute;

            if (! reader.readEquals() || ! readAttributeValue())
                return false;
        }
    }

    /** "</" Name S? ">", naming the innermost open element. */
    bool readEndTag() noexcept
    {
        if (depth == 0)
            return false;

        reader.skip (2);
        std::string_view name;

        if (! reader.readName (name))
            return false;

        const auto& element = open[depth - 1];

        if (name != reader.between (element.nameStart, element.nameEnd))
            return false;

        reader.skipSpace();

        if (reader.peek() != '>')
            return false;

        reader.skip (1);
        --depth;
        return true;
    }
};

} // namespace

bool hasValidStateTextStructure (std::string_view text) noexcept
{
    return StructureScanner (text).scan();
}

} // namespace lumetra
