/*
 * StateTextReader moves one position forward through the text. A failed read may already have
 * moved it, so a caller that must back out reads from a copy.
 */
#include "StateTextReader.h"

#include "StateTextBounds.h"

namespace lumetra
{

bool StateTextReader::skipSpace() noexcept
{
    const auto start = pos;

    while (! atEnd() && isXmlSpace (text[pos]))
        ++pos;

    return pos > start;
}

bool StateTextReader::skipSpaceAndComments() noexcept
{
    for (;;)
    {
        skipSpace();

        if (! startsWith ("<!--"))
            return true;

        // The search starts past "<!--", so "<!-->" does not close itself.
        const auto end = text.find ("-->", pos + 4);

        if (end == std::string_view::npos)
            return false;

        pos = end + 3;
    }
}

bool StateTextReader::readName (std::string_view& name) noexcept
{
    const auto start = pos;

    if (! isNameStart (peek()))
        return false;

    while (! atEnd() && isNameCharacter (text[pos]))
        ++pos;

    name = text.substr (start, pos - start);
    // A name over the bound is still consumed; only the result tells that it was too long.
    return name.size() <= stateTextBounds::maxNameBytes;
}

bool StateTextReader::readEquals() noexcept
{
    skipSpace();

    if (peek() != '=')
        return false;

    ++pos;
    skipSpace();
    return true;
}

bool StateTextReader::readQuoted (std::string_view& value) noexcept
{
    const char quote = peek();

    if (quote != '"' && quote != '\'')
        return false;

    // The first quote of the same kind ends the value; the other kind may appear inside it.
    const auto end = text.find (quote, pos + 1);

    if (end == std::string_view::npos)
        return false;

    value = text.substr (pos + 1, end - pos - 1);
    pos = end + 1;
    return true;
}

} // namespace lumetra
