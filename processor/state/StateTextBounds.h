#pragma once

// How large and how many of everything a saved state's XML text may hold. A save of this plug-in is about
// 250 bytes: the declaration, one root, five PARAM elements with two attributes each and values of a few
// characters. Each bound leaves room for a version with 500 parameters (about 25 KB) and stays far below
// the point where JUCE's parser, value tree and writer spend noticeable time: some of their costs grow with
// the square of a count (see each bound), and the next save pays for whatever the restore let in. A block
// at every bound at once restores in about 1.2 ms, the writing and checking of its next save included, and
// saves in about 0.5 ms (lumetra_state_bench).

#include <cstddef>

namespace lumetra::stateTextBounds
{

/** The whole text. A longer one is refused before anything else is read, so that a huge block costs
    nothing. */
constexpr std::size_t maxBytes = 32 * 1024;

/** Elements in all, the root included: a save writes 6. Each becomes an XML element, a value tree and a
    copy of it at every save. */
constexpr int maxElements = 512;

/** The deepest nesting: a save writes the root and its children (2). JUCE's parser and ValueTree::fromXml
    recurse once per level, and a few thousand levels overflow a thread's stack. */
constexpr int maxDepth = 16;

/** Attributes on one element: a save writes 2. Each save sets them one by one into a list that
    XmlElement::setAttribute searches in full, so the save's cost grows with the square of this count. */
constexpr int maxAttributesPerElement = 16;

/** Attributes in all: a save writes 10. Every attribute name is looked up in JUCE's global string pool, a
    sorted array into which each new name is inserted: at 2048, with the other bounds as here, a restore
    at every bound took 2.5 ms. */
constexpr int maxAttributes = 1024;

/** One tag or attribute name: a save's longest is 7 ("LUMETRA"). Every distinct name stays in JUCE's
    global string pool. */
constexpr std::size_t maxNameBytes = 128;

/** One attribute value as written, references included: a save's values are numbers and ids of a few
    characters. */
constexpr std::size_t maxValueBytes = 1024;

/** Entity and character references in the whole text: a save writes none for its parameters. JUCE's
    parser appends each decoded reference by copying the value read so far into a new string, so one value
    costs the product of its length and its references. */
constexpr int maxReferences = 256;

} // namespace lumetra::stateTextBounds
