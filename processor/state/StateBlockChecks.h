#pragma once

// The block that a save writes, and the text of a block that JUCE's reader would parse.

#include <juce_audio_processors/juce_audio_processors.h>

#include <string_view>

namespace lumetra
{

/** Writes the tree as a save writes it, in JUCE's binary XML form with the text on one line, replacing the
    block's content. False, with the block as it was, when the tree yields no XML element. */
bool writeStateBlock (const juce::ValueTree& tree, juce::MemoryBlock& block);

/** The text that JUCE's reader would parse from a block: the first min (length, size - 8) bytes after the
    header, up to a zero byte. The search stops one byte past the size bound, since a longer text is
    refused whatever it holds. Empty when the block is 8 bytes or less or its length field is not above 0.
    The magic is left to JUCE's reader. */
std::string_view stateBlockText (const void* data, int sizeInBytes) noexcept;

/** True when the block's text (stateBlockText) holds only what a saved state can hold
    (isAcceptableStateText). */
bool blockTextIsAcceptable (const void* data, int sizeInBytes) noexcept;

} // namespace lumetra
