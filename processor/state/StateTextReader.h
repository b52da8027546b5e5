#pragma once

// Reading a state text's markup token by token: the position, white space, comments, names and quoted
// values. Shared by the declaration and the elements.

#include <cstddef>
#include <string_view>

namespace lumetra
{

inline bool isXmlSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

inline bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

/** The ASCII start of an XML name; JUCE's parser ends a name at the same characters as isNameCharacter. */
inline bool isNameStart (char c) noexcept
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}

inline bool isNameCharacter (char c) noexcept
{
    return isNameStart (c) || isDigit (c) || c == '-' || c == '.';
}

class StateTextReader
{
public:
    explicit StateTextReader (std::string_view textToRead) noexcept : text (textToRead) {}

    bool atEnd() const noexcept { return pos >= text.size(); }
    std::size_t position() const noexcept { return pos; }

    /** The character 'ahead' places on, or '\0' past the end (the text holds none of its own). */
    char peek (std::size_t ahead = 0) const noexcept
    {
        return pos + ahead < text.size() ? text[pos + ahead] : '\0';
    }

    bool startsWith (std::string_view s) const noexcept
    {
        return text.size() - pos >= s.size() && text.substr (pos, s.size()) == s;
    }

    void skip (std::size_t count) noexcept { pos += count; }

    /** The text between two positions. */
    std::string_view between (std::size_t start, std::size_t end) const noexcept
    {
        return text.substr (start, end - start);
    }

    /** Skips white space and tells whether there was any. */
    bool skipSpace() noexcept;

    /** Skips white space and comments; false on a comment that never ends. */
    bool skipSpaceAndComments() noexcept;

    /** A name no longer than the bound on names; false when none starts here or it is longer. */
    bool readName (std::string_view& name) noexcept;

    /** '=' between an attribute's name and its value, with optional white space around it. */
    bool readEquals() noexcept;

    /** A value in single or double quotes, taken whole; the caller checks what it holds. */
    bool readQuoted (std::string_view& value) noexcept;

private:
    std::string_view text;
    std::size_t pos = 0;
};

} // namespace lumetra
