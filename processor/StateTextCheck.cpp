// The allow-list of a saved state's XML text. Two linear passes: the characters, then the structure.
#include "StateTextCheck.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace lumetra
{

namespace
{

bool isXmlSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isAsciiLetter (char c) noexcept
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

// The ASCII names of XML; JUCE's parser ends a name at the same characters.
bool isNameStart (char c) noexcept
{
    return isAsciiLetter (c) || c == '_' || c == ':';
}

bool isNameCharacter (char c) noexcept
{
    return isNameStart (c) || isDigit (c) || c == '-' || c == '.';
}

/** A code point that a character reference may name: JUCE's strings cannot hold 0 or a surrogate. */
bool isReferableCodePoint (std::uint64_t c) noexcept
{
    return c >= 1 && c <= 0x10FFFF && ! (c >= 0xD800 && c <= 0xDFFF);
}

/** Strict UTF-8 (no overlong forms, surrogates or code points above U+10FFFF) of the characters XML allows.
    JUCE's parser trusts its text: a lead byte without its continuation bytes makes it step over the end. */
bool isValidCharacterText (std::string_view text) noexcept
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (text.data());
    const std::size_t size = text.size();

    for (std::size_t i = 0; i < size;)
    {
        const unsigned lead = bytes[i];

        if (lead < 0x80)
        {
            if (lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r')
                return false;

            ++i;
            continue;
        }

        std::size_t length = 0;
        std::uint32_t c = 0;
        std::uint32_t smallest = 0;

        if (lead >= 0xC2 && lead <= 0xDF)      { length = 2; c = lead & 0x1Fu; smallest = 0x80; }
        else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; c = lead & 0x0Fu; smallest = 0x800; }
        else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; c = lead & 0x07u; smallest = 0x10000; }
        else return false;

        if (size - i < length)
            return false;

        for (std::size_t k = 1; k < length; ++k)
        {
            const unsigned next = bytes[i + k];

            if ((next & 0xC0u) != 0x80u)
                return false;

            c = (c << 6) | (next & 0x3Fu);
        }

        if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF)
            return false;

        i += length;
    }

    return true;
}

namespace bounds = stateTextBounds;

/** Walks the markup with an explicit stack of open elements, bounded by the nesting bound, and counts what
    JUCE would build from it. */
class StructureScanner
{
public:
    explicit StructureScanner (std::string_view textToScan) noexcept : text (textToScan) {}

    bool scan() noexcept
    {
        skipSpace();

        if (startsWith ("<?xml") && ! readDeclaration())
            return false;

        // The prolog, the root element with everything inside it, then the epilog.
        bool rootSeen = false;

        for (;;)
        {
            if (! skipSpaceAndComments())
                return false;

            if (atEnd())
                return rootSeen && depth == 0;

            if (rootSeen && depth == 0)
                return false; // something other than white space or a comment after the root

            if (startsWith ("</"))
            {
                if (! readEndTag())
                    return false;
            }
            else if (peek() == '<' && isNameStart (peek (1)))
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
        std::size_t nameLength = 0;
    };

    std::string_view text;
    std::size_t pos = 0;
    std::array<OpenElement, static_cast<std::size_t> (bounds::maxDepth)> open {};
    std::size_t depth = 0;
    int elements = 0;
    int attributes = 0;
    int references = 0;

    bool atEnd() const noexcept { return pos >= text.size(); }

    char peek (std::size_t ahead = 0) const noexcept
    {
        return pos + ahead < text.size() ? text[pos + ahead] : '\0';
    }

    bool startsWith (std::string_view s) const noexcept
    {
        return text.size() - pos >= s.size() && text.substr (pos, s.size()) == s;
    }

    /** Skips white space and tells whether there was any. */
    bool skipSpace() noexcept
    {
        const auto start = pos;

        while (! atEnd() && isXmlSpace (text[pos]))
            ++pos;

        return pos > start;
    }

    /** False on a comment that never ends. */
    bool skipSpaceAndComments() noexcept
    {
        for (;;)
        {
            skipSpace();

            if (! startsWith ("<!--"))
                return true;

            const auto end = text.find ("-->", pos + 4);

            if (end == std::string_view::npos)
                return false;

            pos = end + 3;
        }
    }

    bool readName (std::string_view& name) noexcept
    {
        const auto start = pos;

        if (! isNameStart (peek()))
            return false;

        while (! atEnd() && isNameCharacter (text[pos]))
            ++pos;

        name = text.substr (start, pos - start);
        return name.size() <= bounds::maxNameBytes;
    }

    /** '=' between an attribute's name and its value, with optional white space around it. */
    bool readEquals() noexcept
    {
        skipSpace();

        if (peek() != '=')
            return false;

        ++pos;
        skipSpace();
        return true;
    }

    /** A value in single or double quotes, of the declaration; the caller checks what it holds. */
    bool readQuoted (std::string_view& value) noexcept
    {
        const char quote = peek();

        if (quote != '"' && quote != '\'')
            return false;

        const auto end = text.find (quote, pos + 1);

        if (end == std::string_view::npos)
            return false;

        value = text.substr (pos + 1, end - pos - 1);
        pos = end + 1;
        return true;
    }

    /** White space, the name, '=' with optional white space around it, a quoted value. Absent (and the
        position unchanged) when white space and the name do not follow; then only 'required' fails. */
    bool readPseudoAttribute (std::string_view name, bool required, bool (*isValid) (std::string_view) noexcept) noexcept
    {
        const auto start = pos;

        if (! skipSpace() || ! startsWith (name))
        {
            pos = start;
            return ! required;
        }

        pos += name.size();
        std::string_view value;
        return readEquals() && readQuoted (value) && isValid (value);
    }

    static bool isVersion (std::string_view v) noexcept
    {
        if (v.size() < 3 || v.substr (0, 2) != "1.")
            return false;

        for (const char c : v.substr (2))
            if (! isDigit (c))
                return false;

        return true;
    }

    static bool isUtf8Name (std::string_view v) noexcept
    {
        // The block's text is UTF-8 whatever the declaration says; any other name would be misread.
        constexpr std::string_view utf8 = "utf-8";

        if (v.size() != utf8.size())
            return false;

        for (std::size_t i = 0; i < v.size(); ++i)
        {
            const char lower = (v[i] >= 'A' && v[i] <= 'Z') ? static_cast<char> (v[i] - 'A' + 'a') : v[i];

            if (lower != utf8[i])
                return false;
        }

        return true;
    }

    static bool isYesOrNo (std::string_view v) noexcept
    {
        return v == "yes" || v == "no";
    }

    /** <?xml version="1.x" encoding="UTF-8" standalone="yes"?>, the last two optional. */
    bool readDeclaration() noexcept
    {
        pos += 5;

        if (! readPseudoAttribute ("version", true, isVersion)
            || ! readPseudoAttribute ("encoding", false, isUtf8Name)
            || ! readPseudoAttribute ("standalone", false, isYesOrNo))
            return false;

        skipSpace();

        if (! startsWith ("?>"))
            return false;

        pos += 2;
        return true;
    }

    /** A reference after its '&': one of the five predefined entities or a complete character reference. */
    bool readReference() noexcept
    {
        if (++references > bounds::maxReferences)
            return false;

        if (peek() == '#')
        {
            ++pos;
            const bool hex = peek() == 'x';
            pos += hex ? 1 : 0;

            // JUCE's parser reads at most 8 hexadecimal or 12 decimal digits.
            const int maxDigits = hex ? 8 : 12;
            std::uint64_t value = 0;
            int digits = 0;

            for (; ! atEnd() && text[pos] != ';'; ++pos)
            {
                const char c = text[pos];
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

            if (atEnd() || digits == 0)
                return false;

            ++pos;
            return isReferableCodePoint (value);
        }

        for (const std::string_view entity : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        {
            if (startsWith (entity))
            {
                pos += entity.size();
                return true;
            }
        }

        return false;
    }

    /** An attribute value; the characters themselves were checked by the first pass. */
    bool readAttributeValue() noexcept
    {
        const char quote = peek();

        if (quote != '"' && quote != '\'')
            return false;

        const auto start = ++pos;

        while (! atEnd())
        {
            const char c = text[pos];

            if (c == quote)
            {
                const auto length = pos++ - start;
                return length <= bounds::maxValueBytes;
            }

            if (c == '<')
                return false;

            ++pos;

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

        ++pos;
        const auto nameStart = pos;
        std::string_view name;

        if (! readName (name))
            return false;

        std::array<std::string_view, static_cast<std::size_t> (bounds::maxAttributesPerElement)> names {};
        std::size_t numNames = 0;

        for (;;)
        {
            const bool spaced = skipSpace();

            if (startsWith ("/>"))
            {
                pos += 2;
                return true;
            }

            if (peek() == '>')
            {
                ++pos;
                open[depth++] = { nameStart, name.size() };
                return true;
            }

            std::string_view attribute;

            if (! spaced || ! readName (attribute))
                return false;

            if (numNames == names.size() || ++attributes > bounds::maxAttributes
                || ! isPlainAttributeName (attribute, names.data(), numNames))
                return false;

            names[numNames++] = attribute;

            if (! readEquals() || ! readAttributeValue())
                return false;
        }
    }

    /** An attribute name that no earlier attribute of the element has (JUCE's value tree keeps both, its
        parameter takes the first, the next save writes the last) and that ValueTree::fromXml does not read
        as base64-encoded binary data. */
    static bool isPlainAttributeName (std::string_view name, const std::string_view* earlier, std::size_t numEarlier) noexcept
    {
        if (name.substr (0, 7) == "base64:")
            return false;

        for (std::size_t i = 0; i < numEarlier; ++i)
            if (earlier[i] == name)
                return false;

        return true;
    }

    /** "</" Name S? ">", naming the innermost open element. */
    bool readEndTag() noexcept
    {
        if (depth == 0)
            return false;

        pos += 2;
        std::string_view name;

        if (! readName (name))
            return false;

        const auto& element = open[depth - 1];

        if (name != text.substr (element.nameStart, element.nameLength))
            return false;

        skipSpace();

        if (peek() != '>')
            return false;

        ++pos;
        --depth;
        return true;
    }
};

} // namespace

bool isAcceptableStateText (std::string_view text) noexcept
{
    // A text beyond the size bound costs nothing more than this comparison.
    return text.size() <= stateTextBounds::maxBytes && isValidCharacterText (text) && StructureScanner (text).scan();
}

} // namespace lumetra
