#include "ProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

using lumetra::test::rawValue;
using lumetra::test::setParameter;

using Bytes = std::vector<unsigned char>;

Bytes save (LumetraProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    const auto* data = static_cast<const unsigned char*> (block.getData());
    return Bytes (data, data + block.getSize());
}

void restore (LumetraProcessor& p, const Bytes& bytes)
{
    p.setStateInformation (bytes.data(), static_cast<int> (bytes.size()));
}

/** Writes a 32-bit number, little-endian, at an offset of a block of at least offset + 4 bytes. */
void writeNumber (Bytes& bytes, size_t offset, juce::uint32 value)
{
    const unsigned char le[4] = { static_cast<unsigned char> (value), static_cast<unsigned char> (value >> 8),
                                  static_cast<unsigned char> (value >> 16), static_cast<unsigned char> (value >> 24) };
    std::memcpy (bytes.data() + offset, le, sizeof (le));
}

/** A block in the saved form: magic, a length field, the text and a zero byte. */
Bytes makeBlock (const std::string& text, juce::uint32 lengthField)
{
    Bytes bytes (8);
    writeNumber (bytes, 0, 0x21324356);
    writeNumber (bytes, 4, lengthField);
    bytes.insert (bytes.end(), text.begin(), text.end());
    bytes.push_back (0);
    return bytes;
}

Bytes makeBlock (const std::string& text)
{
    return makeBlock (text, static_cast<juce::uint32> (text.size()));
}

juce::uint32 lengthField (const Bytes& bytes)
{
    return juce::ByteOrder::littleEndianInt (bytes.data() + 4);
}

const std::string amountTwelve = R"(<?xml version="1.0" encoding="UTF-8"?> <LUMETRA><PARAM id="amount" value="12.0"/></LUMETRA>)";

TEST (SavedState, NewProcessorSavesTheFiveParametersAsOneLineOfBinaryXml)
{
    LumetraProcessor p;
    const auto bytes = save (p);

    ASSERT_GT (bytes.size(), 9u);
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    EXPECT_EQ (lengthField (bytes), bytes.size() - 9);
    EXPECT_EQ (bytes.back(), 0);

    const std::string text (bytes.begin() + 8, bytes.end() - 1);
    EXPECT_EQ (text, R"(<?xml version="1.0" encoding="UTF-8"?> <LUMETRA>)"
                     R"(<PARAM id="amount" value="70.0"/>)"
                     R"(<PARAM id="mix" value="100.0"/>)"
                     R"(<PARAM id="original" value="0.0"/>)"
                     R"(<PARAM id="output" value="0.0"/>)"
                     R"(<PARAM id="place" value="0.0"/>)"
                     "</LUMETRA>");
}

TEST (SavedState, SaveReplacesTheBlocksContent)
{
    LumetraProcessor p;
    juce::MemoryBlock block (4096, true);
    block.fillWith (0xee);
    p.getStateInformation (block);

    const auto expected = save (p);
    ASSERT_EQ (block.getSize(), expected.size());
    EXPECT_EQ (std::memcmp (block.getData(), expected.data(), expected.size()), 0);
}

struct Values
{
    float place, amount, mix, output, original;
};

void set (LumetraProcessor& p, const Values& v)
{
    setParameter (p, "place", v.place);
    setParameter (p, "amount", v.amount);
    setParameter (p, "mix", v.mix);
    setParameter (p, "output", v.output);
    setParameter (p, "original", v.original);
}

void expectValues (const LumetraProcessor& p, const Values& v)
{
    EXPECT_EQ (rawValue (p, "place"), v.place);
    EXPECT_EQ (rawValue (p, "amount"), v.amount);
    EXPECT_EQ (rawValue (p, "mix"), v.mix);
    EXPECT_NEAR (rawValue (p, "output"), v.output, 1e-5f);
    EXPECT_EQ (rawValue (p, "original"), v.original);
}

TEST (SavedState, RestoringASavedBlockBringsEveryParameterBack)
{
    const Values saved { 13.0f, 42.0f, 63.0f, -7.5f, 1.0f };
    const Values other { 2.0f, 5.0f, 10.0f, 6.0f, 0.0f };

    LumetraProcessor p;
    set (p, saved);
    const auto bytes = save (p);

    set (p, other);
    expectValues (p, other);

    restore (p, bytes);
    expectValues (p, saved);

    // Into a new processor as well, as when a host reopens a project.
    LumetraProcessor q;
    restore (q, bytes);
    expectValues (q, saved);
}

TEST (SavedState, MalformedBlocksAreIgnored)
{
    const auto valid = makeBlock (amountTwelve);

    const auto withLength = [&valid] (juce::uint32 length)
    {
        auto b = valid;
        writeNumber (b, 4, length);
        return b;
    };

    auto wrongMagic = valid;
    wrongMagic[3] = 0x22;

    struct Case
    {
        const char* what;
        Bytes bytes;
    };

    const Case cases[] = {
        { "empty", {} },
        { "eight bytes", Bytes (valid.begin(), valid.begin() + 8) },
        { "header and one byte", Bytes (valid.begin(), valid.begin() + 9) },
        { "wrong magic", wrongMagic },
        { "length 0", withLength (0) },
        { "length 0x80000000", withLength (0x80000000u) },
        { "length 0xFFFFFFFF", withLength (0xffffffffu) },
        { "not XML", makeBlock ("this is not XML at all") },
        { "unclosed XML", makeBlock (R"(<LUMETRA><PARAM id="amount" value="12.0"/>)") },
        { "other root tag", makeBlock (R"(<OTHER><PARAM id="amount" value="12.0"/></OTHER>)") },
        { "longer root tag", makeBlock (R"(<LUMETRAX><PARAM id="amount" value="12.0"/></LUMETRAX>)") },
        { "text cut off by the length field", withLength (40) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LumetraProcessor p;
        setParameter (p, "amount", 33.0f);
        p.setStateInformation (c.bytes.empty() ? valid.data() : c.bytes.data(), static_cast<int> (c.bytes.size()));
        EXPECT_EQ (rawValue (p, "amount"), 33.0f);
    }

    // The same block, untouched, is restored: the cases above fail for their own fault alone.
    LumetraProcessor p;
    restore (p, valid);
    EXPECT_EQ (rawValue (p, "amount"), 12.0f);
}

TEST (SavedState, RootTagMatchesIgnoringLetterCase)
{
    for (const char* tag : { "lumetra", "Lumetra", "LUMETRA" })
    {
        SCOPED_TRACE (tag);
        LumetraProcessor p;
        restore (p, makeBlock (std::string ("<") + tag + R"(><PARAM id="mix" value="25.0"/></)" + tag + ">"));
        EXPECT_EQ (rawValue (p, "mix"), 25.0f);
    }
}

TEST (SavedState, LengthFieldLargerThanTheDataIsCutToTheData)
{
    for (const juce::uint32 length : { 0x7fffffffu, 200u, static_cast<juce::uint32> (amountTwelve.size() + 1) })
    {
        SCOPED_TRACE (length);
        LumetraProcessor p;
        restore (p, makeBlock (amountTwelve, length));
        EXPECT_EQ (rawValue (p, "amount"), 12.0f);
    }
}

TEST (SavedState, BytesAfterTheTextAreNotRead)
{
    auto bytes = makeBlock (amountTwelve);
    const std::string garbage = "<garbage> \xff\xfe not xml";
    bytes.insert (bytes.end(), garbage.begin(), garbage.end());

    LumetraProcessor other;
    setParameter (other, "amount", 99.0f);
    const auto second = save (other);
    bytes.insert (bytes.end(), second.begin(), second.end());

    LumetraProcessor p;
    restore (p, bytes);
    EXPECT_EQ (rawValue (p, "amount"), 12.0f);
}

TEST (SavedState, ARestoredTreeReplacesTheWholeStateAndIsSavedAgain)
{
    // Children that match no parameter stay in the state; a parameter the tree leaves out gets a new child
    // from JUCE's value-tree state and returns to its default.
    LumetraProcessor p;
    setParameter (p, "mix", 40.0f);
    restore (p, makeBlock (R"(<LUMETRA><PARAM id="amount" value="20.0"/><PARAM id="future" value="3.0"/><EXTRA note="kept"/></LUMETRA>)"));

    EXPECT_EQ (rawValue (p, "amount"), 20.0f);
    EXPECT_EQ (rawValue (p, "mix"), 100.0f);

    const auto bytes = save (p);
    const std::string text (bytes.begin() + 8, bytes.end() - 1);
    EXPECT_NE (text.find (R"(<PARAM id="future" value="3.0"/>)"), std::string::npos) << text;
    EXPECT_NE (text.find (R"(<EXTRA note="kept"/>)"), std::string::npos) << text;
    EXPECT_NE (text.find (R"(<PARAM id="mix" value="100.0"/>)"), std::string::npos) << text;
}

} // namespace
