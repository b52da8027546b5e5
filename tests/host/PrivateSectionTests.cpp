// The private section that JUCE's VST3 wrapper appends to the plug-in's block in every saved state (eight
// zero bytes, a value tree "JUCEPrivateData" with the wrapper's "Bypass", the tree's size as 64 bits, the
// text "JUCEPrivateData") and reads back before any of the plug-in's own code runs. A project file may hold
// anything there. Each case is restored through VST3 hosting on the main thread, with a 1 MB stack (CTest's
// ulimit on Linux, the Windows host's link setting), in a process of its own: this program started again
// for that one case, so that a crash or a hang fails that case alone.
#include "HostStateBlocks.h"
#include "PluginHost.h"
#include "ProcessOfItsOwn.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <vector>

namespace
{

const char* const sectionIdentifier = "JUCEPrivateData";
constexpr size_t identifierSize = 15;
constexpr size_t sizeFieldSize = 8;

/** A component block cut into the plug-in's own block and the tree of JUCE's section. */
struct ComponentParts
{
    juce::MemoryBlock plugin;
    juce::MemoryBlock tree;
};

ComponentParts split (const juce::MemoryBlock& component)
{
    const auto* bytes = static_cast<const char*> (component.getData());
    const auto size = component.getSize();
    const auto treeSize = static_cast<size_t> (juce::ByteOrder::littleEndianInt64 (bytes + size - identifierSize - sizeFieldSize));
    const auto treeStart = size - identifierSize - sizeFieldSize - treeSize;
    return { juce::MemoryBlock (bytes, treeStart - 8), juce::MemoryBlock (bytes + treeStart, treeSize) };
}

/** The block as JUCE's wrapper writes it, with a tree of one's own and a size field that tells the truth. */
juce::MemoryBlock join (const juce::MemoryBlock& plugin, const juce::MemoryBlock& tree)
{
    juce::MemoryOutputStream out;
    out.write (plugin.getData(), plugin.getSize());
    out.writeInt64 (0);
    out.write (tree.getData(), tree.getSize());
    out.writeInt64 (static_cast<juce::int64> (tree.getSize()));
    out.write (sectionIdentifier, identifierSize);
    return out.getMemoryBlock();
}

/** Changes a real save's component block into a case's block. */
using Change = std::function<void (juce::MemoryBlock& component)>;

Change sizeFieldOf (std::function<juce::uint64 (const juce::MemoryBlock&)> claimed)
{
    return [claimed] (juce::MemoryBlock& component)
    {
        const auto value = juce::ByteOrder::swapIfBigEndian (claimed (component));
        component.copyFrom (&value, static_cast<int> (component.getSize() - identifierSize - sizeFieldSize), sizeof (value));
    };
}

Change treeOf (std::function<void (juce::MemoryOutputStream&)> writeTree)
{
    return [writeTree] (juce::MemoryBlock& component)
    {
        juce::MemoryOutputStream tree;
        writeTree (tree);
        component = join (split (component).plugin, tree.getMemoryBlock());
    };
}

struct SectionCase
{
    const char* name;
    bool savedBypass;     // in the save the case starts from
    bool bypassBefore;    // in the instance that restores it
    Change change;
    bool bypassAfter;
};

void PrintTo (const SectionCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::vector<SectionCase>& sectionCases()
{
    static const std::vector<SectionCase> cases {
        // Saves as JUCE writes them restore the wrapper's Bypass, on or off.
        { "SaveWithBypassOn", true, false, {}, true },
        { "SaveWithBypassOff", false, true, {}, false },

        // A size field that does not fit in the block: the section is ignored, and Bypass stays on.
        { "SizeLongerThanTheBlock", false, true, sizeFieldOf ([] (const juce::MemoryBlock& b) { return static_cast<juce::uint64> (b.getSize()); }), true },
        { "SizeMinusOne", false, true, sizeFieldOf ([] (const juce::MemoryBlock&) { return ~juce::uint64 {}; }), true },
        { "SizeTwoToThe63", false, true, sizeFieldOf ([] (const juce::MemoryBlock&) { return juce::uint64 { 1 } << 63; }), true },

        // A size that tells the truth, with a tree that is not the one JUCE writes: the section is ignored.
        { "TreeClaimingTwoToThe31Properties", false, true, treeOf ([] (juce::MemoryOutputStream& tree)
            {
                tree.writeString (sectionIdentifier);
                tree.writeCompressedInt (0x7fffffff);
                tree.writeString ("Bypass");
            }), true },
        { "TreeNested200000Deep", false, true, treeOf ([] (juce::MemoryOutputStream& tree)
            {
                for (int level = 0; level < 200000; ++level)
                {
                    tree.writeString ("a");
                    tree.writeCompressedInt (0); // properties
                    tree.writeCompressedInt (1); // children
                }

                tree.writeString ("a");
                tree.writeCompressedInt (0);
                tree.writeCompressedInt (0);
            }), true },
    };

    return cases;
}

std::vector<float> pluginParameterValues (juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;

    for (auto* parameter : plugin.getParameters())
        if (parameter != plugin.getBypassParameter())
            values.push_back (parameter->getValue());

    return values;
}

std::unique_ptr<juce::AudioPluginInstance> createWithBypass (bool bypass)
{
    juce::String error;
    auto plugin = lumetra::host::createInstance (error);
    EXPECT_NE (plugin, nullptr) << error;

    if (plugin != nullptr)
        plugin->getBypassParameter()->setValueNotifyingHost (bypass ? 1.0f : 0.0f);

    return plugin;
}

bool isBypassed (juce::AudioPluginInstance& plugin)
{
    return plugin.getBypassParameter()->getValue() > 0.5f;
}

/** One case, run alone in the process that the test below starts for it. */
class PrivateSectionCase : public ::testing::TestWithParam<SectionCase>
{
};

} // namespace

TEST_P (PrivateSectionCase, DISABLED_Restore)
{
    ASSERT_TRUE (lumetra::host::stackIsAtMostOneMegabyte()) << "run under ulimit -s 1024, as CTest does";

    const auto& c = GetParam();

    // A save with every parameter away from its default, so that the restore shows.
    auto source = createWithBypass (c.savedBypass);
    ASSERT_NE (source, nullptr);

    for (auto* parameter : source->getParameters())
        if (parameter != source->getBypassParameter())
            parameter->setValueNotifyingHost (parameter->getDefaultValue() > 0.5f ? 0.25f : 1.0f);

    juce::MemoryBlock saved;
    source->getStateInformation (saved);
    auto component = lumetra::host::componentState (saved);
    ASSERT_GT (component.getSize(), identifierSize + 2 * sizeFieldSize);

    if (c.change)
        c.change (component);

    auto target = createWithBypass (c.bypassBefore);
    ASSERT_NE (target, nullptr);
    ASSERT_NE (pluginParameterValues (*target), pluginParameterValues (*source));

    const auto state = lumetra::host::hostStateWithComponentBlock (component.getData(), component.getSize());
    const auto start = juce::Time::getMillisecondCounterHiRes();
    target->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

    // Reported; asserted only against a hang.
    std::cout << c.name << ": " << component.getSize() << " bytes restored in " << elapsed << " ms\n";
    EXPECT_LT (elapsed, 10000.0);

    // The plug-in's own block is restored whatever the section holds; the section sets Bypass only when
    // it is the one JUCE writes.
    EXPECT_EQ (pluginParameterValues (*target), pluginParameterValues (*source));
    EXPECT_EQ (isBypassed (*target), c.bypassAfter);
}

INSTANTIATE_TEST_SUITE_P (Cases, PrivateSectionCase, ::testing::ValuesIn (sectionCases()),
                          [] (const ::testing::TestParamInfo<SectionCase>& param) { return std::string (param.param.name); });

TEST (PrivateSection, EveryCaseRestoresInAProcessOfItsOwn)
{
    for (const auto& c : sectionCases())
        lumetra::host::runInAProcessOfItsOwn (juce::String ("Cases/PrivateSectionCase.DISABLED_Restore/") + c.name);
}
