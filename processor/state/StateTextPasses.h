#pragma once

// The passes of the state text check (isAcceptableStateText), each linear in the text, without recursion
// or allocation.

#include "StateTextReader.h"

#include <string_view>

namespace lumetra
{

/** The first pass: strict UTF-8 (no overlong forms, surrogates or code points above U+10FFFF) of the
    characters XML allows. JUCE's parser trusts its text: a lead byte without its continuation bytes makes it
    step over the end. */
bool hasValidStateTextCharacters (std::string_view text) noexcept;

/** The second pass, on a text whose characters passed the first: the declaration, one root element with
    everything inside it, comments around, within the bounds of stateTextBounds. */
bool hasValidStateTextStructure (std::string_view text) noexcept;

/** <?xml version="1.x" encoding="UTF-8" standalone="yes"?>, the last two optional, at the reader's "<?xml".
    False when it is anything else. */
bool readStateTextDeclaration (StateTextReader& reader) noexcept;

} // namespace lumetra
