#pragma once

// Checks that keep a state block that no save produces away from JUCE's XML parser and from the parameters.

#include <juce_data_structures/juce_data_structures.h>

namespace lumetra
{

/** False when the text that JUCE's reader would parse from the block (the first min (length, size - 8)
    bytes after the header, up to a zero byte) is something that JUCE's XML parser cannot safely take:
    - text that is not valid UTF-8: the parser trusts its text, and a multi-byte lead byte without its
      continuation bytes makes it step over the end of the text and read past it;
    - an instruction ("<?...?>") after the prolog: inside an element, the parser loops for ever on one that
      text follows;
    - a hexadecimal character reference left open at the end: the parser steps over the end of the text.
    No saved block holds any of them. */
bool textIsSafeToParse (const void* data, int sizeInBytes);

/** False when a child of the restored tree would leave a parameter in a state that no save produces:
    - "id" or "value" twice in one child (an element that repeats an attribute, which well-formed XML never
      does): the value tree keeps both, the parameter takes the first and the next save writes the last;
    - a "value" that reads as NaN: JUCE's range limits let NaN through to the parameter and the audio thread. */
bool childrenAreUsable (const juce::ValueTree& tree);

} // namespace lumetra
