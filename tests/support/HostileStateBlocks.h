#pragma once

// State blocks that a project file from anyone may hand to the plug-in and that no save writes: without the
// check in front of JUCE's XML parser, each of the first ones crashes the host (stack overflow, a read past
// the end of the text), hangs it, or sets a parameter from text that no save holds. Plain C++, shared by
// the processor's tests and the host tests (Linux and Windows).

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
    };
}

} // namespace lumetra::test
