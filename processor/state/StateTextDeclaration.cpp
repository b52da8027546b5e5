// The XML declaration that may open a state text.
#include "StateTextPasses.h"

namespace lumetra
{

namespace
{

bool isVersion (std::string_view v) noexcept
{
    if (v.size() < 3 || v.substr (0, 2) != "1.")
        return false;

    for (const char c : v.substr (2))
        if (! isDigit (c))
            return false;

    return true;
}

bool isUtf8Name (std::string_view v) noexcept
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

bool isYesOrNo (std::string_view v) noexcept
{
    return v == "yes" || v == "no";
}

/** White space, the name, '=' with optional white space around it, a quoted value. Absent (and the reader
    where it was) when white space and the name do not follow; then only 'required' fails. */
bool readPseudoAttribute (StateTextReader& reader, std::string_view name, bool required,
                          bool (*isValid) (std::string_view) noexcept) noexcept
{
    StateTextReader ahead = reader;

    if (! ahead.skipSpace() || ! ahead.startsWith (name))
        return ! required;

    ahead.skip (name.size());
    std::string_view value;

    if (! ahead.readEquals() || ! ahead.readQuoted (value) || ! isValid (value))
        return false;

    reader = ahead;
    return true;
}

} // namespace

bool readStateTextDeclaration (StateTextReader& reader) noexcept
{
    reader.skip (std::string_view ("<?xml").size());

    if (! readPseudoAttribute (reader, "version", true, isVersion)
        || ! readPseudoAttribute (reader, "encoding", false, isUtf8Name)
        || ! readPseudoAttribute (reader, "standalone", false, isYesOrNo))
        return false;

    reader.skipSpace();

    if (! reader.startsWith ("?>"))
        return false;

    reader.skip (2);
    return true;
}

} // namespace lumetra
