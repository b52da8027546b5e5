// State blocks from project files that anyone may have written. Only what a save can hold reaches JUCE's
// XML parser: every other block is ignored, leaving every parameter as it was. Without the check, the
// hostile blocks overflow the stack, hang the parser, read past the end of the text (seen under
// AddressSanitizer) or leave a parameter that no save holds. Each restore runs on a thread with a 512 KiB
// stack, half of what a host's main thread has on Windows.
#include "HostileStateBlocks.h"
#include "ReliabilityTestSupport.h"
#include "state/StateBlockChecks.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ostream>
#include <string>

namespace
{

using namespace lumetra::test;

std::array<float, 5> values (const LumetraProcessor& p)
{
    return { rawValue (p, "place"), rawValue (p, "amount"), rawValue (p, "mix"), rawValue (p, "output"),
             rawValue (p, "original") };
}

/** Runs setStateInformation on a thread of its own with a small stack, as a host's restore may. */
class SmallStackRestore : public juce::Thread
{
public:
    SmallStackRestore (LumetraProcessor& processorToUse, const std::string& textToRestore)
        : juce::Thread ("state restore", 512 * 1024), processor (processorToUse), text (textToRestore) {}

    /** Restores and waits. A restore that takes more than 10 s is taken for a hang and ends the run, since
        the thread could not be stopped. */
    void restore()
    {
        startThread();

        if (! waitForThreadToExit (10000))
        {
            ADD_FAILURE() << "the restore did not end within 10 s";
            std::abort();
        }

        EXPECT_FALSE (threw) << "an exception left setStateInformation";
    }

    void run() override
    {
        // JUCE's thread would swallow an exception that a host's thread would not.
        try
        {
            const auto block = binaryStateBlock (text);
            processor.setStateInformation (block.data(), static_cast<int> (block.size()));
        }
        catch (...)
        {
            threw = true;
        }
    }

private:
    LumetraProcessor& processor;
    const std::string& text;
    bool threw = false;
};

class RefusedStateBlock : public ::testing::TestWithParam<HostileBlock> {};

juce::MemoryBlock saveOf (LumetraProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

/** The processor's save restores in a fresh instance, which then saves the same bytes. */
void expectSaveTakenBackWhole (LumetraProcessor& p)
{
    const auto saved = saveOf (p);
    EXPECT_TRUE (lumetra::blockTextIsAcceptable (saved.getData(), static_cast<int> (saved.getSize())));

    LumetraProcessor fresh;
    fresh.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_EQ (values (fresh), values (p));
    EXPECT_EQ (saveOf (fresh), saved);
}

TEST_P (RefusedStateBlock, IsIgnoredAndAValidSaveStillRestores)
{
    LumetraProcessor p;
    setParameter (p, "amount", 33.0f);
    setParameter (p, "place", 5.0f);
    const auto before = values (p);

    SmallStackRestore (p, GetParam().text).restore();
    EXPECT_EQ (values (p), before);
    expectSaveTakenBackWhole (p);

    // A save made elsewhere still restores afterwards.
    LumetraProcessor other;
    setParameter (other, "amount", 12.0f);
    juce::MemoryBlock saved;
    other.getStateInformation (saved);
    p.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_EQ (rawValue (p, "amount"), 12.0f);
}

INSTANTIATE_TEST_SUITE_P (Hostile, RefusedStateBlock, ::testing::ValuesIn (hostileStateBlocks()),
                          [] (const ::testing::TestParamInfo<HostileBlock>& param) { return param.param.name; });

// Structures that JUCE's parser takes without harm but that no save writes, each of which would set
// "amount" to 12 if it were accepted.
const std::string amountElement = R"(<PARAM id="amount" value="12.0"/>)";

INSTANTIATE_TEST_SUITE_P (
    NoSaveWrites, RefusedStateBlock,
    ::testing::Values (
        HostileBlock { "CdataSection", stateDeclaration + "<LUMETRA>" + amountElement + "<![CDATA[x]]></LUMETRA>" },
        HostileBlock { "TextInsideTheRoot", stateDeclaration + "<LUMETRA>" + amountElement + "text</LUMETRA>" },
        HostileBlock { "TextAfterTheRoot", stateDeclaration + "<LUMETRA>" + amountElement + "</LUMETRA>text" },
        HostileBlock { "SecondRoot", stateDeclaration + "<LUMETRA>" + amountElement + "</LUMETRA><LUMETRA/>" },
        HostileBlock { "InstructionInTheProlog", stateDeclaration + "<?editor x?><LUMETRA>" + amountElement + "</LUMETRA>" },
        HostileBlock { "DeclarationNotAtTheStart", "<!-- x --><?xml version=\"1.0\"?><LUMETRA>" + amountElement + "</LUMETRA>" },
        HostileBlock { "DeclarationWithAnotherEncoding",
                       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><LUMETRA>" + amountElement + "</LUMETRA>" },
        HostileBlock { "EntityDeclarationInsideTheRoot",
                       stateDeclaration + "<LUMETRA><!ENTITY a \"b\">" + amountElement + "</LUMETRA>" },
        HostileBlock { "UndefinedEntity",
                       stateDeclaration + R"(<LUMETRA><PARAM id="amount" value="12.0&nbsp;"/></LUMETRA>)" },
        HostileBlock { "EntityWithoutSemicolon",
                       stateDeclaration + R"(<LUMETRA><PARAM id="amount" value="12.0&amp"/></LUMETRA>)" },
        HostileBlock { "CharacterReferenceToZero",
                       stateDeclaration + R"(<LUMETRA><PARAM id="amount" value="12.0&#0;"/></LUMETRA>)" },
        HostileBlock { "CharacterReferenceToASurrogate",
                       stateDeclaration + R"(<LUMETRA><PARAM id="amount" value="12.0&#xD800;"/></LUMETRA>)" },
        HostileBlock { "CharacterReferenceBeyondUnicode",
                       stateDeclaration + R"(<LUMETRA><PARAM id="amount" value="12.0&#x110000;"/></LUMETRA>)" },
        HostileBlock { "CharacterReferenceWithoutDigits",
                       stateDeclaration + R"(<LUMETRA><PARAM id="amount" value="12.0&#x;"/></LUMETRA>)" },
        HostileBlock { "CharacterReferenceWithTooManyDigits",
                       stateDeclaration + R"(<LUMETRA><PARAM id="amount" value="&#x000000031;2.0"/></LUMETRA>)" },
        HostileBlock { "EndTagNamingAnotherElement", stateDeclaration + "<LUMETRA>" + amountElement + "</lumetra>" },
        HostileBlock { "UnquotedAttribute", stateDeclaration + "<LUMETRA><PARAM id=amount value=\"12.0\"/></LUMETRA>" },
        HostileBlock { "AngleBracketInAValue",
                       stateDeclaration + R"(<LUMETRA><PARAM id="amount" value="12.0" note="<"/></LUMETRA>)" },
        HostileBlock { "RawControlCharacter", stateDeclaration + "<LUMETRA>\x01" + amountElement + "</LUMETRA>" },
        HostileBlock { "OverlongUtf8", stateDeclaration + "<LUMETRA note=\"\xC0\xAF\">" + amountElement + "</LUMETRA>" },
        HostileBlock { "Utf8Surrogate", stateDeclaration + "<LUMETRA note=\"\xED\xA0\x80\">" + amountElement + "</LUMETRA>" },
        HostileBlock { "ByteOrderMark", "\xEF\xBB\xBF" + stateDeclaration + "<LUMETRA>" + amountElement + "</LUMETRA>" }),
    [] (const ::testing::TestParamInfo<HostileBlock>& param) { return param.param.name; });

TEST (StateBlock, WellFormedBlocksBeyondWhatASaveWritesStillRestore)
{
    // White space, line breaks and comments around and between elements, other forms of the declaration,
    // references, unknown children and nesting up to 16 levels all still restore.
    const std::string cases[] {
        "\n<?xml version=\"1.0\"?>\n<!-- saved by hand -->\n<LUMETRA>\n  <PARAM id=\"amount\" value=\"12.0\"/>\n  <!-- x -->\n</LUMETRA>\n<!-- end -->\n",
        "<?xml version='1.0' encoding='utf-8' standalone='yes' ?><LUMETRA><PARAM id='amount' value='12.0' /></LUMETRA >",
        "<LUMETRA><PARAM id=\"amount\" value=\"12.0\"/></LUMETRA>",
        stateDeclaration + "<LUMETRA><PARAM id=\"amount\" value=\"&#x31;2.0\"/></LUMETRA>",
        stateDeclaration + "<LUMETRA><EXTRA note=\"&#x41;&#66;&lt;&gt;&amp;&quot;&apos;\xC3\xA9\xF0\x9F\x98\x80\"/><PARAM id=\"amount\" value=\"12\"/></LUMETRA>",
        stateDeclaration + "<lumetra><PARAM id=\"amount\" value=\"12.0\"/></lumetra>",
        nestedBlockText (16),
    };

    for (const auto& text : cases)
    {
        LumetraProcessor p;
        setParameter (p, "amount", 33.0f);

        // Bytes after the text, however broken, are never read.
        auto block = binaryStateBlock (text);
        block.insert (block.end(), { 0xF0, 0x00, '&', '#', 'x', '<', '?' });
        p.setStateInformation (block.data(), static_cast<int> (block.size()));

        EXPECT_EQ (rawValue (p, "amount"), 12.0f) << text;
    }
}

TEST (StateBlock, EverySaveIsAcceptedAndRestoresWhateverItHolds)
{
    // Parameters at their ends and in between, and a child that JUCE keeps in the state holding every
    // character that its writer escapes: control characters, markup, non-ASCII and beyond the BMP.
    juce::String everyKindOfCharacter;
    for (juce::juce_wchar c = 1; c < 0x80; ++c)
        everyKindOfCharacter += juce::String::charToString (c);
    everyKindOfCharacter += juce::String (juce::CharPointer_UTF8 ("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD"));

    struct Setting
    {
        float place, amount, mix, output, original;
    };

    for (const auto& s : { Setting { 0.0f, 0.0f, 0.0f, -24.0f, 0.0f }, Setting { 16.0f, 100.0f, 100.0f, 12.0f, 1.0f },
                           Setting { 7.0f, 33.3f, 66.7f, -7.25f, 1.0f } })
    {
        LumetraProcessor saved;
        setParameter (saved, "place", s.place);
        setParameter (saved, "amount", s.amount);
        setParameter (saved, "mix", s.mix);
        setParameter (saved, "output", s.output);
        setParameter (saved, "original", s.original);
        saved.parameters.state.appendChild (juce::ValueTree ("EXTRA").setProperty ("text", everyKindOfCharacter, nullptr),
                                            nullptr);

        juce::MemoryBlock block;
        saved.getStateInformation (block);
        EXPECT_TRUE (lumetra::blockTextIsAcceptable (block.getData(), static_cast<int> (block.getSize())));

        LumetraProcessor restored;
        restored.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
        EXPECT_EQ (values (restored), values (saved));
        EXPECT_EQ (restored.parameters.state.getChildWithName ("EXTRA").getProperty ("text").toString(),
                   everyKindOfCharacter);
    }
}

TEST (StateBlock, TheBlockAtEveryBoundRestoresWholeAndSavesWithinTheBounds)
{
    // A text of exactly the largest size, with the most elements, nesting, attributes, name and value
    // lengths and references that the check takes. Its save is the same text but for the innermost empty
    // element, which JUCE writes shorter.
    const auto text = textAtEveryBound();
    ASSERT_EQ (text.size(), lumetra::stateTextBounds::maxBytes);

    LumetraProcessor p;
    SmallStackRestore (p, text).restore();

    EXPECT_EQ (rawValue (p, "amount"), 12.0f);
    EXPECT_EQ (p.parameters.copyState().getNumChildren(), lumetra::stateTextBounds::maxElements - 1 - 14);
    expectSaveTakenBackWhole (p);
}

} // namespace
