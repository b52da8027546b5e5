#pragma once

// State blocks that a project file from anyone may hand to the plug-in and that no save writes: without the
// check in front of JUCE's XML parser, each of the first ones crashes the host (stack overflow, a read past
// the end of the text), hangs it, or sets a parameter from text that no save holds. Plain C++, shared by
// the processor's tests and the host tests (Linux and Windows).

#include "state/StateTextBounds.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace lumetra::test
{

struct HostileBlock
{
    std::string name;   // a test name: letters, digits and underscores
    std::string text;   // the XML text of the block
};

/** GoogleTest names a case by its name rather than by its bytes. */
inline void PrintTo (const HostileBlock& block, std::ostream* os)
{
    *os << block.name;
}

inline const std::string stateDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?> )";

/** A block in JUCE's binary XML form whose length field covers the text exactly (no terminator after it,
    as a block cut or built by hand may be). */
inline std::vector<std::uint8_t> binaryStateBlock (const std::string& text)
{
    std::vector<std::uint8_t> block { 0x56, 0x43, 0x32, 0x21 }; // "VC2!"
    const auto length = static_cast<std::uint32_t> (text.size());

    for (int i = 0; i < 4; ++i)
        block.push_back (static_cast<std::uint8_t> (length >> (8 * i)));

    block.insert (block.end(), text.begin(), text.end());
    return block;
}

/** head + tail with as many spaces between them (0 to 3, where white space does not matter) as make JUCE's
    copy of the text end exactly at the end of its heap block: JUCE rounds the text and its terminator up
    to a multiple of 4 bytes, and a read into that slack would go unseen by AddressSanitizer. */
inline std::string endingAtTheHeapBlock (const std::string& head, const std::string& tail)
{
    std::string text = head + tail;
    while ((text.size() + 1) % 4 != 0)
        text.insert (head.size(), " ");
    return text;
}

/** A root holding a PARAM that would set "amount" to 12, then elements nested to 'levels' in all. */
inline std::string nestedBlockText (int levels)
{
    std::string text = stateDeclaration + R"(<LUMETRA><PARAM id="amount" value="12.0"/>)";

    for (int i = 1; i < levels; ++i)
        text += "<a>";

    for (int i = 1; i < levels; ++i)
        text += "</a>";

    return text + "</LUMETRA>";
}

/** A document type declaration with the given entity declarations, and "amount" set from the entity a. */
inline std::string entityBlockText (const std::string& declarations)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?> <!DOCTYPE LUMETRA [)" + declarations
           + R"(]><LUMETRA><PARAM id="amount" value="&a;"/></LUMETRA>)";
}

/** Ten entities, each referring ten times to the one before: 10^10 bytes once expanded. */
inline std::string exponentialEntityText()
{
    std::string declarations = R"(<!ENTITY e0 "12">)";

    for (int level = 1; level <= 9; ++level)
    {
        std::string value;
        for (int i = 0; i < 10; ++i)
            value += "&e" + std::to_string (level - 1) + ";";

        declarations += "<!ENTITY e" + std::to_string (level) + " \"" + value + "\">";
    }

    declarations += R"(<!ENTITY a "&e9;">)";
    return entityBlockText (declarations);
}

/** A save's root with "amount" set to 12, then 'inside' and the end tag. */
inline std::string amountBlockText (const std::string& inside)
{
    return stateDeclaration + R"(<LUMETRA><PARAM id="amount" value="12.0"/>)" + inside + "</LUMETRA>";
}

/** A save's text, with "amount" at 12 and the other parameters at their defaults, and 'inside' after the
    five PARAM elements. */
inline std::string saveBlockText (const std::string& inside)
{
    return stateDeclaration + R"(<LUMETRA><PARAM id="amount" value="12.0"/><PARAM id="mix" value="100.0"/>)"
           + R"(<PARAM id="original" value="0.0"/><PARAM id="output" value="0.0"/><PARAM id="place" value="0.0"/>)"
           + inside + "</LUMETRA>";
}

/** A save's text with the five values written as given. */
inline std::string savedValuesText (const std::string& amount, const std::string& mix, const std::string& original,
                                    const std::string& output, const std::string& place)
{
    return stateDeclaration + R"(<LUMETRA><PARAM id="amount" value=")" + amount + R"("/><PARAM id="mix" value=")" + mix
           + R"("/><PARAM id="original" value=")" + original + R"("/><PARAM id="output" value=")" + output
           + R"("/><PARAM id="place" value=")" + place + R"("/></LUMETRA>)";
}

/** An element with the given number of attributes, named a0, a1, ... */
inline std::string elementWithAttributes (int numAttributes)
{
    std::string element = "<EXTRA";
    for (int i = 0; i < numAttributes; ++i)
        element += " a" + std::to_string (i) + "=\"1\"";
    return element + "/>";
}

/** The given number of empty elements. */
inline std::string emptyElements (int count)
{
    std::string elements;
    for (int i = 0; i < count; ++i)
        elements += "<a/>";
    return elements;
}

/** An element whose attribute value holds the given number of references to '<', and nothing else. */
inline std::string elementWithReferences (int numReferences)
{
    std::string value;
    for (int i = 0; i < numReferences; ++i)
        value += "&lt;";
    return "<EXTRA note=\"" + value + "\"/>";
}

/** The text of a block that the check still takes, with every bound reached at once: the size of the text,
    the elements, the nesting, the attributes on one element and in all (every name a different one, some
    of the longest length), values of the longest length and every reference in one value
    of the longest length. It holds a save's five PARAM elements, "amount" at 12, so that its own save adds
    none. */
inline std::string textAtEveryBound()
{
    namespace bounds = lumetra::stateTextBounds;

    // One value of the longest length made of references alone: JUCE's parser copies the value read so far
    // at each one.
    static_assert (bounds::maxValueBytes == 4 * bounds::maxReferences, "one value holds every reference");
    std::string inside = elementWithReferences (bounds::maxReferences);

    // The deepest nesting: the root, then the rest.
    for (int level = 2; level <= bounds::maxDepth; ++level)
        inside += "<n>";
    for (int level = 2; level <= bounds::maxDepth; ++level)
        inside += "</n>";

    int elements = 6 + (bounds::maxDepth - 1) + 1; // the root, the parameters, the nesting, the references
    int attributes = 11;                           // id and value of each parameter, the references' note

    // Elements holding the most attributes each, until every attribute allowed is used.
    std::vector<std::vector<std::string>> names;
    for (int number = 0; attributes < bounds::maxAttributes; ++attributes)
    {
        if (names.empty() || static_cast<int> (names.back().size()) == bounds::maxAttributesPerElement)
            names.emplace_back();

        auto name = "b" + std::to_string (number++);
        if (names.back().empty() && names.size() <= 16)
            name += std::string (bounds::maxNameBytes - name.size(), 'x');
        names.back().push_back (name);
    }
    elements += static_cast<int> (names.size());

    // Empty elements up to the most allowed.
    inside += emptyElements (bounds::maxElements - elements);

    // The values share the bytes left, each up to the longest, in order.
    std::size_t namesSize = 0;
    for (const auto& element : names)
    {
        namesSize += std::string ("<E/>").size();
        for (const auto& name : element)
            namesSize += name.size() + std::string (" =\"\"").size();
    }

    auto left = bounds::maxBytes - saveBlockText (inside).size() - namesSize;

    for (const auto& element : names)
    {
        inside += "<E";
        for (const auto& name : element)
        {
            const auto valueSize = left < bounds::maxValueBytes ? left : bounds::maxValueBytes;
            inside += " " + name + "=\"" + std::string (valueSize, 'v') + "\"";
            left -= valueSize;
        }
        inside += "/>";
    }

    return saveBlockText (inside);
}

/** Every block must be ignored, leaving every parameter as it was. */
inline std::vector<HostileBlock> hostileStateBlocks()
{
    const std::string root = R"(<LUMETRA><PARAM id="amount" value="12.0"/>)";

    return {
        // A stack overflow in JUCE's entity expansion (the block of 137 bytes from a user's report).
        { "EntityReferringToItself", entityBlockText (R"(<!ENTITY a "&xa;">)") },
        { "EntitiesReferringToEachOther", entityBlockText (R"(<!ENTITY a "&b;"><!ENTITY b "&a;">)") },
        // JUCE's expansion never advances past the ampersand: the parser spins for ever.
        { "EntityThatNeverAdvances", entityBlockText (R"(<!ENTITY a "xx;&">)") },
        // Accepted by JUCE, but the value is text that no save writes.
        { "DeclaredEntityUsedAsValue", entityBlockText (R"(<!ENTITY a "12.0">)") },
        { "ExponentialEntityExpansion", exponentialEntityText() },
        // JUCE's parser recurses once per level: thousands of levels overflow a 1 MB stack.
        { "NestingAt17Levels", nestedBlockText (17) },
        { "NestingAt4000Levels", nestedBlockText (4000) },
        { "NestingAt100000Levels", nestedBlockText (100000) },
        // Reads past the end of the text.
        { "Utf8LeadByteWithoutContinuationAtEnd", endingAtTheHeapBlock (stateDeclaration + root, "\xC3") },
        { "HexCharacterReferenceOpenAtEnd", endingAtTheHeapBlock (stateDeclaration + root, "&#x4") },
        // An instruction inside an element, followed by text: the parser spins for ever.
        { "InstructionInsideTheRoot", stateDeclaration + root + "<?note x?>text</LUMETRA>" },
        // The value tree keeps both; the parameter takes the first, the next save writes the last.
        { "ValueTwiceInOneElement",
          stateDeclaration + R"(<LUMETRA><PARAM id="amount" value="12.0" value="13.0"/></LUMETRA>)" },
        { "IdTwiceInOneElement",
          stateDeclaration + R"(<LUMETRA><PARAM id="amount" id="mix" value="12.0"/></LUMETRA>)" },
        // JUCE's range limits let NaN through to the audio thread.
        { "ValueThatIsNotANumber", stateDeclaration + R"(<LUMETRA><PARAM id="amount" value="nan"/></LUMETRA>)" },
        { "ValueThatIsNotANumberInAnotherSpelling",
          stateDeclaration + R"(<LUMETRA><PARAM id="mix" value=" -NaN"/></LUMETRA>)" },
        // ValueTree::fromXml decodes a "base64:" attribute into binary data of the size written before the
        // dot: -1 throws std::bad_alloc out of the restore, 2147483647 allocates and copies 2 GB.
        { "Base64AttributeOfNegativeSize", amountBlockText (R"(<EXTRA base64:blob="-1.A"/>)") },
        { "Base64AttributeOf2GB", amountBlockText (R"(<EXTRA base64:blob="2147483647.A"/>)") },
        // Sets the parameter from the binary data (0), while every later save writes the stale "value".
        { "Base64ValueBesideTheValue",
          stateDeclaration + R"(<LUMETRA><PARAM id="amount" base64:value="4.AAAAAA" value="12.0"/></LUMETRA>)" },
        // The value tree keeps both; the next save writes the name once, with the last value.
        { "AttributeNamedTwice", amountBlockText (R"(<EXTRA note="a" note="b"/>)") },
        // JUCE's parser copies the value read so far at each reference: seconds for this one value.
        { "MillionReferencesInOneValue",
          amountBlockText ("<EXTRA note=\"" + [] { std::string v; for (int i = 0; i < 1000000; ++i) v += "&amp;"; return v; }() + "\"/>") },
        // Restores quickly, but each later save searches the attributes already written, for every one:
        // a minute per save.
        { "HundredThousandAttributesOnOneElement", amountBlockText (elementWithAttributes (100000)) },
        { "HundredThousandElements", amountBlockText (emptyElements (100000)) },
        { "NameOfAMegabyte", amountBlockText ("<" + std::string (1 << 20, 'n') + "/>") },
        { "ValueOfAMegabyte", amountBlockText ("<EXTRA note=\"" + std::string (1 << 20, 'v') + "\"/>") },
        // Within the bounds, but the next save would not be: JUCE writes each raw non-ASCII character as a
        // reference, and adds the four parameters that the block lacks.
        { "RawCharactersThatASaveWritesAsTooManyReferences",
          amountBlockText ("<EXTRA note=\"" + [] { std::string v; for (int i = 0; i < 300; ++i) v += "\xC3\xA9"; return v; }() + "\"/>") },
        { "ElementsToWhichASaveAddsTheMissingParameters",
          amountBlockText (emptyElements (lumetra::stateTextBounds::maxElements - 2)) },
        // One past each bound, with everything else far inside the others.
        { "TextOneByteTooLong", textAtEveryBound() + " " },
        { "OneElementTooMany", amountBlockText (emptyElements (lumetra::stateTextBounds::maxElements - 1)) },
        { "OneAttributeTooManyOnAnElement",
          amountBlockText (elementWithAttributes (lumetra::stateTextBounds::maxAttributesPerElement + 1)) },
        { "OneAttributeTooManyInAll",
          amountBlockText ([] {
              std::string elements;
              constexpr int perElement = lumetra::stateTextBounds::maxAttributesPerElement;
              for (int left = lumetra::stateTextBounds::maxAttributes - 2 + 1; left > 0; left -= perElement)
                  elements += elementWithAttributes (left < perElement ? left : perElement);
              return elements;
          }()) },
        { "NameOneByteTooLong", amountBlockText ("<" + std::string (lumetra::stateTextBounds::maxNameBytes + 1, 'n') + "/>") },
        { "ValueOneByteTooLong",
          amountBlockText ("<EXTRA note=\"" + std::string (lumetra::stateTextBounds::maxValueBytes + 1, 'v') + "\"/>") },
        { "OneReferenceTooMany",
          amountBlockText (elementWithReferences (lumetra::stateTextBounds::maxReferences / 2)
                           + elementWithReferences (lumetra::stateTextBounds::maxReferences / 2 + 1)) },
    };
}

} // namespace lumetra::test
