#pragma once

// The structure that a saved state's XML text may have, checked before JUCE's XML parser sees the text.

#include "StateTextBounds.h"

#include <string_view>

namespace lumetra
{

/** True when the text holds only what a saved state can hold, so that JUCE's XML parser takes it safely:
    - valid UTF-8 of characters that XML allows (no control characters but tab, line feed and return);
    - an optional XML declaration at the start (version 1.x, encoding UTF-8, standalone yes or no);
    - one root element, with white space and comments around it and between elements;
    - elements with attributes, each end tag naming its start tag, no attribute named twice in an element
      and none whose name starts with "base64:" (ValueTree::fromXml decodes those into binary data of
      whatever size the text claims);
    - in attribute values, the five predefined entity references and complete decimal or hexadecimal
      character references of code points other than 0 and the surrogates;
    - sizes and counts within stateTextBounds (text, elements, nesting, attributes, names, values,
      references).
    Anything else is refused: a document type declaration or any other "<!" declaration (JUCE expands
    entities from it recursively and without end), processing instructions other than the declaration
    (one inside an element hangs the parser), CDATA sections and text between elements (a value tree
    cannot hold text), entity references other than the five, and anything beyond a bound.
    The check is linear in the text's length (two passes: characters, then structure), without recursion
    or allocation. */
bool isAcceptableStateText (std::string_view text) noexcept;

} // namespace lumetra
