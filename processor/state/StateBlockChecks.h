#pragma once

// The block that a save writes, and the checks that keep a block that no save produces away from JUCE's XML
// parser and from the parameters.

#include <juce_audio_processors/juce_audio_processors.h>

namespace lumetra
{

/** Writes the tree as a save writes it, in JUCE's binary XML form with the text on one line, replacing the
    block's content. False, with the block as it was, when the tree yields no XML element. */
bool writeStateBlock (const juce::ValueTree& tree, juce::MemoryBlock& block);

/** True when the block has a length field above 0 and the text that JUCE's reader would parse from it (the
    first min (length, size - 8) bytes after the header, up to a zero byte) holds only what a saved state
    can hold (isAcceptableStateText). The magic is left to JUCE's reader. */
bool blockTextIsAcceptable (const void* data, int sizeInBytes);

/** False when a child of the restored tree has a "value" that reads as NaN: JUCE's range limits let NaN
    through to the parameter and the audio thread. */
bool valuesAreNumbers (const juce::ValueTree& tree);

/** True when the tree, as the value-tree state would hold it after the restore (with a PARAM child added for
    each parameter that it lacks), saves as a block that blockTextIsAcceptable takes. A text within the
    bounds can save beyond them: JUCE's writer escapes each raw non-ASCII character as a reference, and adds
    the missing parameters. Such a save would be refused when the project is next opened. */
bool savesWithinTheBounds (const juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters);

} // namespace lumetra
