#include "HostileStateBlocks.h"
#include "ProcessorTestAccess.h"
#include "StateTestSupport.h"
#include "state/StateBlockChecks.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using namespace lumetra::test::state;
using lumetra::test::rawValue;
using lumetra::test::setParameter;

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

// A restore is judged by the save it leads to.

std::array<float, 5> valuesOf (const LumetraProcessor& p)
{
    return { rawValue (p, "place"), rawValue (p, "amount"), rawValue (p, "mix"), rawValue (p, "output"),
             rawValue (p, "original") };
}

/** A block whose last byte is followed by unreadable memory, so that a read past it crashes the test.
    'unreadableTail' more bytes are counted in the size handed over, as a host hands whatever follows a text
    that the length field claims to go on. */
class GuardedBlock
{
public:
    GuardedBlock (const Bytes& bytes, std::size_t unreadableTail)
    {
        const auto page = static_cast<std::size_t> (sysconf (_SC_PAGESIZE));
        const auto readable = (bytes.size() + page - 1) / page * page;
        mappedSize = readable + (unreadableTail + page - 1) / page * page + page;
        mapped = mmap (nullptr, mappedSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);

        if (mapped == MAP_FAILED || mprotect (mapped, readable, PROT_READ | PROT_WRITE) != 0)
            throw std::runtime_error ("no guarded memory");

        start = static_cast<unsigned char*> (mapped) + readable - bytes.size();
        std::memcpy (start, bytes.data(), bytes.size());
        size = static_cast<int> (bytes.size() + unreadableTail);
    }

    ~GuardedBlock() { munmap (mapped, mappedSize); }

    GuardedBlock (const GuardedBlock&) = delete;
    GuardedBlock& operator= (const GuardedBlock&) = delete;

    void restoreInto (LumetraProcessor& p) const { p.setStateInformation (start, size); }

private:
    void* mapped = nullptr;
    std::size_t mappedSize = 0;
    unsigned char* start = nullptr;
    int size = 0;
};

struct Expected
{
    const char* id;
    float value;
};

struct RestoreCase
{
    std::string what;
    Bytes block;
    std::optional<Expected> taken; // the value the block sets; empty when the block is refused
    std::size_t unreadableTail = 0;
};

const std::string declaration = lumetra::test::stateDeclaration;

Bytes parameterIs (const char* id, const std::string& value)
{
    return makeBlock (declaration + R"(<LUMETRA><PARAM id=")" + id + R"(" value=")" + value + R"("/></LUMETRA>)");
}

/** head, then elements that only fill, then tail, in exactly 'size' bytes. */
std::string filledTo (std::size_t size, const std::string& head, const std::string& tail)
{
    const std::size_t elementBytes = std::string (R"(<E v=""/>)").size();
    const std::size_t longest = elementBytes + lumetra::stateTextBounds::maxValueBytes;
    auto left = size - head.size() - tail.size();
    std::string text = head;

    for (auto count = (left + longest - 1) / longest; count > 0; --count)
    {
        const auto valueBytes = (left - elementBytes * count) / count;
        text += R"(<E v=")" + std::string (valueBytes, 'v') + R"("/>)";
        left -= elementBytes + valueBytes;
    }

    return text + tail;
}

std::vector<RestoreCase> restoreCases()
{
    constexpr auto sizeBound = lumetra::stateTextBounds::maxBytes;
    const std::string root = "<LUMETRA>", endRoot = "</LUMETRA>";
    const std::string parametersButAmountAndMix =
        R"(<PARAM id="original" value="0.0"/><PARAM id="output" value="0.0"/><PARAM id="place" value="0.0"/>)";

    std::string fifteenMoreAttributes;
    for (int i = 0; i < 15; ++i)
        fifteenMoreAttributes += " a" + std::to_string (i) + R"(="1")";

    std::vector<RestoreCase> cases {
        // Next saves that a fresh instance would refuse. Each block is within the bounds itself.
        { "a PARAM with 15 more attributes and no value: the next save adds a 17th",
          makeBlock (root + R"(<PARAM id="amount")" + fifteenMoreAttributes + R"(/><PARAM id="mix" value="25.0"/>)" + endRoot),
          std::nullopt },
        { "at the size bound, with a value that the next save writes longer (7.31 on a step of 0.1)",
          makeBlock (filledTo (sizeBound, declaration + root + R"(<PARAM id="amount" value="12.0"/><PARAM id="mix" value="100.0"/>)"
                                              R"(<PARAM id="original" value="0.0"/><PARAM id="output" value="7.31"/><PARAM id="place" value="0.0"/>)",
                               endRoot)),
          std::nullopt },
        // The next save adds amount and mix at their defaults, 3 bytes past the bound. Judged by the values
        // held before, it was taken where they were 0 and refused where they were 100 and 55.
        { "without amount and mix, whose next save ends 3 bytes past the size bound",
          makeBlock (filledTo (sizeBound - std::string (R"(<PARAM id="amount" value="0.0"/><PARAM id="mix" value="0.0"/>)").size(),
                               declaration + root + parametersButAmountAndMix, endRoot)),
          std::nullopt },
        { "at every bound, written as a save writes it", makeBlock (lumetra::test::textAtEveryBound()), Expected { "amount", 12.0f } },

        // Values that the next save writes as a fresh instance writes them, whatever the parameter held.
        { "9e9", parameterIs ("amount", "9e9"), Expected { "amount", 100.0f } },
        { "7.31 on a step of 0.1", parameterIs ("output", "7.31"), Expected { "output", 7.3f } },
        { "original at 0.5", parameterIs ("original", "0.5"), Expected { "original", 1.0f } },

        // Numbers as a save or a person writes them.
        { "12", parameterIs ("amount", "12"), Expected { "amount", 12.0f } },
        { "12.5 on a step of 1", parameterIs ("amount", "12.5"), Expected { "amount", 13.0f } },
        { "-0", parameterIs ("amount", "-0"), Expected { "amount", 0.0f } },
        { "1e1", parameterIs ("amount", "1e1"), Expected { "amount", 10.0f } },
        { "12 in spaces", parameterIs ("amount", " 12 "), Expected { "amount", 12.0f } },
        { "+.5E+1", parameterIs ("amount", "+.5E+1"), Expected { "amount", 5.0f } },
        { "0e400", parameterIs ("amount", "0e400"), Expected { "amount", 0.0f } },
        { "1e99999999999", parameterIs ("amount", "1e99999999999"), Expected { "amount", 100.0f } },
        { "-1e99999999999", parameterIs ("amount", "-1e99999999999"), Expected { "amount", 0.0f } },

        // A decimal comma, as a save in a process whose C++ locale has one wrote values.
        { "1,5", parameterIs ("output", "1,5"), Expected { "output", 1.5f } },
        { "-7,500000000000000", parameterIs ("output", "-7,500000000000000"), Expected { "output", -7.5f } },
        { "0, (zero as such a save wrote it)", parameterIs ("amount", "0,"), Expected { "amount", 0.0f } },
        { "1,5e1", parameterIs ("amount", "1,5e1"), Expected { "amount", 15.0f } },
        { "-1,e-7", parameterIs ("output", " -1,e-7 "), Expected { "output", 0.0f } },

        // A length field that claims 2 GB, with 16 MB after the text and its zero byte: never read.
        { "a lying length with 16 MB after the text",
          makeBlock (lumetra::test::saveBlockText ({}), 0x7fffffffu), Expected { "amount", 12.0f }, 16u << 20 },
    };

    // Text that is not a number.
    for (const char* text : { "abc", "", "0x10", "--5", "true", "\xEF\xBC\x91\xEF\xBC\x92", "12abc", "12 %", "1e", "inf",
                              "nan", ".", "1 2", ",", "1,0,0", "1,,5", "1.000,5", "1,000.5", "1.5,", ",5.", "1,5e1,0" })
        cases.push_back ({ std::string ("amount \"") + text + "\"", parameterIs ("amount", text), std::nullopt });

    cases.push_back ({ "original \"yes\"", parameterIs ("original", "yes"), std::nullopt });
    cases.push_back ({ "a child of another type", makeBlock (root + R"(<EXTRA id="future" value="soon"/>)" + endRoot),
                       std::nullopt });
    return cases;
}

TEST (SavedState, ARestoreIsJudgedByTheSaveItLeadsTo)
{
    // Each block is restored after two settings. A block is taken or refused alike after both; once taken,
    // the next save is the same after both, a fresh instance takes it back to the same values and saves
    // the same bytes.
    const Values settings[] { { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f }, { 16.0f, 100.0f, 55.0f, 7.3f, 1.0f } };

    for (const auto& c : restoreCases())
    {
        SCOPED_TRACE (c.what);
        const GuardedBlock block (c.block, c.unreadableTail);
        Bytes nextSaves[2];

        for (int s = 0; s < 2; ++s)
        {
            SCOPED_TRACE (s == 0 ? "after every parameter at 0" : "after the other setting");
            LumetraProcessor p;
            set (p, settings[s]);
            const auto before = valuesOf (p);
            const auto saveBefore = save (p);

            block.restoreInto (p);
            nextSaves[s] = save (p);

            if (c.taken)
            {
                EXPECT_NEAR (rawValue (p, c.taken->id), c.taken->value, 1e-5f);
            }
            else
            {
                EXPECT_EQ (valuesOf (p), before);
                EXPECT_EQ (nextSaves[s], saveBefore);
            }

            EXPECT_TRUE (lumetra::blockTextIsAcceptable (nextSaves[s].data(), static_cast<int> (nextSaves[s].size())));

            LumetraProcessor fresh;
            restore (fresh, nextSaves[s]);
            EXPECT_EQ (valuesOf (fresh), valuesOf (p));
            EXPECT_EQ (save (fresh), nextSaves[s]);
        }

        if (c.taken)
        {
            EXPECT_EQ (nextSaves[0], nextSaves[1]) << "the next save depends on the values before the restore";
        }
    }
}

} // namespace
