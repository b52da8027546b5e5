#pragma once

// Checks that keep a state block that no save produces away from JUCE's XML parser and from the parameters.

#include <juce_data_structures/juce_data_structures.h>

namespace lumetra
{

/** True when the block has a length field above 0 and the text that JUCE's reader would parse from it (the
    first min (length, size - 8) bytes after the header, up to a zero byte) holds only what a saved state
    can hold (isAcceptableStateText). The magic is left to JUCE's reader. */
bool blockTextIsAcceptable (const void* data, int sizeInBytes);

/** False when a child of the restored tree has a "value" that reads as NaN: JUCE's range limits let NaN
    through to the parameter and the audio thread. */
bool valuesAreNumbers (const juce::ValueTree& tree);

} // namespace lumetra
