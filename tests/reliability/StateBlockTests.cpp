// Damaged or hand-made state blocks that JUCE's XML reader cannot take safely, found by the state fuzzer
// (tests/fuzz). Each must be ignored, leaving every parameter as it was; without the checks in
// setStateInformation they read past the end of the text (seen under AddressSanitizer), hang the parser
// for ever, or leave a parameter that the next save does not reproduce or that is not a number.
#include "ReliabilityTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

namespace
{

using namespace lumetra::test;

const std::string declaration = R"(<?xml version="1.0" encoding="UTF-8"?> )";

/** A block in JUCE's binary XML form whose length field covers the text exactly (no terminator after it,
    as a block cut or built by hand may be). */
juce::MemoryBlock blockOf (const std::string& text)
{
    juce::MemoryBlock block;
    const std::uint8_t magic[] { 0x56, 0x43, 0x32, 0x21 };
    block.append (magic, 4);
    const auto length = juce::ByteOrder::swapIfBigEndian (static_cast<juce::uint32> (text.size()));
    block.append (&length, 4);
    block.append (text.data(), text.size());
    return block;
}

/** head + tail with as many spaces between them (0 to 3, where white space does not matter) as make JUCE's
    copy of the text end exactly at the end of its heap block: JUCE rounds the text and its terminator up
    to a multiple of 4 bytes, and a read into that slack would go unseen by AddressSanitizer. */
std::string endingAtTheHeapBlock (const std::string& head, const std::string& tail)
{
    std::string text = head + tail;
    while ((text.size() + 1) % 4 != 0)
        text.insert (head.size(), " ");
    return text;
}

std::array<float, 5> values (const LumetraProcessor& p)
{
    return { rawValue (p, "place"), rawValue (p, "amount"), rawValue (p, "mix"), rawValue (p, "output"),
             rawValue (p, "original") };
}

struct BlockCase
{
    const char* what;
    std::string text;
};

void PrintTo (const BlockCase& c, std::ostream* os)
{
    *os << c.what;
}

class UnsafeStateBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P (UnsafeStateBlock, IsIgnored)
{
    LumetraProcessor p;
    setParameter (p, "amount", 33.0f);
    setParameter (p, "place", 5.0f);
    const auto before = values (p);

    const auto block = blockOf (GetParam().text);
    p.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    EXPECT_EQ (values (p), before) << GetParam().what;
}

const std::string root = "<LUMETRA><PARAM id=\"amount\" value=\"12.0\"/>";

INSTANTIATE_TEST_SUITE_P (
    Fuzzed, UnsafeStateBlock,
    ::testing::Values (
        BlockCase { "a UTF-8 lead byte whose continuation byte is missing at the end of the text",
                    endingAtTheHeapBlock (declaration + root, "\xC3") },
        BlockCase { "an instruction inside the root element, followed by text",
                    declaration + root + "<?note x?>text</LUMETRA>" },
        BlockCase { "a hexadecimal character reference left open at the end of the text",
                    endingAtTheHeapBlock (declaration + root, "&#x4") },
        BlockCase { "a parameter element with its value twice",
                    declaration + "<LUMETRA><PARAM id=\"amount\" value=\"12.0\" value=\"13.0\"/></LUMETRA>" },
        BlockCase { "a parameter element with its id twice",
                    declaration + "<LUMETRA><PARAM id=\"amount\" id=\"mix\" value=\"12.0\"/></LUMETRA>" },
        BlockCase { "a value that is not a number",
                    declaration + "<LUMETRA><PARAM id=\"amount\" value=\"nan\"/></LUMETRA>" },
        BlockCase { "a value that is not a number, in another spelling",
                    declaration + "<LUMETRA><PARAM id=\"mix\" value=\" -NaN\"/></LUMETRA>" }),
    [] (const ::testing::TestParamInfo<BlockCase>& param) { return std::to_string (param.index); });

TEST (StateBlock, UnusualButSafeBlocksAreStillRestored)
{
    // The checks reject only what the reader cannot take: white space, comments and instructions before
    // the root, line breaks, complete character references and unknown children all still restore.
    const std::string cases[] {
        "\n<?xml version=\"1.0\"?>\n<!-- saved by hand -->\n<?editor x?>\n<LUMETRA>\n  <PARAM id=\"amount\" value=\"12.0\"/>\n</LUMETRA>\n",
        declaration + "<LUMETRA><PARAM id=\"amount\" value=\"&#x31;2.0\"/></LUMETRA>",
        declaration + "<LUMETRA><EXTRA note=\"&#X41;&#66;\"/><PARAM id=\"amount\" value=\"12\"/></LUMETRA>",
        declaration + "<lumetra><PARAM id=\"amount\" value=\"12.0\"/></lumetra> text after the root",
    };

    for (const auto& text : cases)
    {
        LumetraProcessor p;
        setParameter (p, "amount", 33.0f);

        // Bytes after the text, however broken, are never read.
        auto block = blockOf (text);
        block.append ("\xF0\x00&#x<?", 6);
        p.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

        EXPECT_EQ (rawValue (p, "amount"), 12.0f) << text;
    }
}

} // namespace
