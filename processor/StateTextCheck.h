#pragma once

// The structure that a saved state's XML text may have, checked before JUCE's XML parser sees the text.

#include <string_view>

namespace lumetra
{

/** The deepest nesting of elements that a state text may have. A save writes the root and its children
    (depth 2); JUCE's parser recurses once per level and would overflow a thread's stack a few thousand
    levels down. */
constexpr int maxStateTextDepth = 16;

/** True when the text holds only what a saved state can hold, so that JUCE's XML parser takes it safely:
    - valid UTF-8 of characters that XML allows (no control characters but tab, line feed and return);
    - an optional XML declaration at the start (version 1.x, encoding UTF-8, standalone yes or no);
    - one root element, with white space and comments around it and between elements;
    - elements with attributes, nested no deeper than maxStateTextDepth, each end tag naming its start tag,
      "id" and "value" at most once in an element;
    - in attribute values, the five predefined entity references and complete decimal or hexadecimal
      character references of code points other than 0 and the surrogates.
    Anything else is refused: a document type declaration or any other "<!" declaration (JUCE expands
    entities from it recursively and without end), processing instructions other than the declaration
    (one inside an element hangs the parser), CDATA sections and text between elements (a value tree
    cannot hold text), entity references other than the five, and element nesting beyond the bound.
    The check is linear in the text's length (two passes: characters, then structure), without recursion
    or allocation. */
bool isAcceptableStateText (std::string_view text) noexcept;

} // namespace lumetra
