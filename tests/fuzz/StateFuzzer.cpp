// libFuzzer target for the saved-state reader: LumetraProcessor::setStateInformation takes whatever bytes a
// host (or a damaged project file) hands it. No input may crash, leak or reach undefined behaviour (the
// target is built with AddressSanitizer and UndefinedBehaviorSanitizer), and after every input each
// parameter must hold a value inside its range: a block that leaves one outside aborts the run. The same
// input restored into a fresh processor must be taken or refused alike and lead to the same next save, so
// that nothing depends on the values held before. The save must be the same bytes when the C++ global
// locale has a decimal comma. A fresh processor must take that save back whole: the same values, the same
// bytes in its own save. The run's malloc limit makes a huge allocation a finding.
//
// A custom mutator keeps most mutants' header (magic and length) consistent with their text, so that the
// mutations reach the XML parser and the value-tree state instead of dying at the header checks.
#include "DecimalCommaLocale.h"
#include "LumetraProcessor.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

extern "C" size_t LLVMFuzzerMutate (uint8_t* data, size_t size, size_t maxSize);

namespace
{

constexpr std::uint8_t magic[] { 0x56, 0x43, 0x32, 0x21 }; // "VC2!"

/** JUCE logs an assertion for every restored value outside its parameter's range (and then clamps it):
    that is JUCE checking its input, not a fault, and printing it for every such mutant would drown the run's
    output. The messages are counted instead. */
struct QuietLogger : juce::Logger
{
    void logMessage (const juce::String&) override { ++messages; }
    long long messages = 0;
};

juce::MemoryBlock saveOf (LumetraProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

/** One processor for the whole run, and the state every input starts from: a tree with every parameter
    away from its default, so that a block that moves one is seen. */
struct Fixture
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    QuietLogger logger;
    LumetraProcessor processor;
    juce::ValueTree startingState;
    juce::MemoryBlock freshSave;

    Fixture()
    {
        juce::Logger::setCurrentLogger (&logger);

        const auto set = [this] (const char* id, float plainValue)
        {
            auto* parameter = processor.parameters.getParameter (id);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
        };
        set ("place", 7.0f);
        set ("amount", 33.0f);
        set ("mix", 66.0f);
        set ("output", -7.5f);
        set ("original", 1.0f);
        startingState = processor.parameters.copyState();

        LumetraProcessor fresh;
        freshSave = saveOf (fresh);
    }

    ~Fixture() { juce::Logger::setCurrentLogger (nullptr); }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

[[noreturn]] void fail (const char* what, const juce::String& id, double value)
{
    std::fprintf (stderr, "state fuzzer: parameter \"%s\" %s: %.9g\n", id.toRawUTF8(), what, value);
    std::abort();
}

void checkEveryParameterInRange (LumetraProcessor& processor)
{
    for (auto* base : processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (base);
        if (parameter == nullptr)
            fail ("is not a ranged parameter", {}, 0.0);

        const auto& range = parameter->getNormalisableRange();
        const float raw = processor.parameters.getRawParameterValue (parameter->paramID)->load();
        const float normalised = parameter->getValue();

        if (! (std::isfinite (raw) && raw >= range.start && raw <= range.end))
            fail ("has a raw value outside its range", parameter->paramID, raw);

        if (! (std::isfinite (normalised) && normalised >= 0.0f && normalised <= 1.0f))
            fail ("has a normalised value outside 0..1", parameter->paramID, normalised);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& f = fixture();
    f.processor.parameters.replaceState (f.startingState.createCopy());
    const auto saveBefore = saveOf (f.processor);

    // A host passes the block's size as an int; blocks beyond 2 GB do not occur.
    f.processor.setStateInformation (data, static_cast<int> (size));
    checkEveryParameterInRange (f.processor);

    // Whatever was restored must save again as a readable block.
    const auto saved = saveOf (f.processor);
    if (saved.getSize() < 9 || std::memcmp (saved.getData(), magic, 4) != 0)
        fail ("state saved after the input is not a state block", {}, static_cast<double> (saved.getSize()));

    // The same save in a process whose C++ locale has a decimal comma.
    {
        const lumetra::test::ScopedDecimalCommaLocale comma;

        if (saveOf (f.processor) != saved)
            fail ("state saved with a decimal comma in the locale differs, in bytes", {}, static_cast<double> (saved.getSize()));
    }

    // A fresh processor, whose every parameter is elsewhere, takes or refuses the input alike, and its next
    // save is the same.
    {
        LumetraProcessor fresh;
        fresh.setStateInformation (data, static_cast<int> (size));
        const auto freshSaved = saveOf (fresh);

        if (freshSaved != saved && ! (saved == saveBefore && freshSaved == f.freshSave))
            fail ("state restored differs with the values held before", {}, static_cast<double> (saved.getSize()));
    }

    // A fresh processor takes the save back whole: the same values, and the same bytes in its own save.
    LumetraProcessor reopened;
    reopened.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

    for (const char* id : { "place", "amount", "mix", "output", "original" })
    {
        const auto before = f.processor.parameters.getRawParameterValue (id)->load();
        const auto after = reopened.parameters.getRawParameterValue (id)->load();

        if (after != before)
            fail ("changed in a save and restore", id, static_cast<double> (after));
    }

    if (saveOf (reopened) != saved)
        fail ("state saved after a save and restore differs, in bytes", {}, static_cast<double> (saved.getSize()));

    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator (uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    std::minstd_rand random (seed);

    // One mutant in four is mutated as raw bytes, header included.
    if (size < 9 || maxSize < 9 || random() % 4 == 0)
        return LLVMFuzzerMutate (data, size, maxSize);

    // The others: mutate the text after the header, then write a header that fits it, most often exactly.
    const size_t textSize = LLVMFuzzerMutate (data + 8, size - 8, maxSize - 8);
    std::uint32_t length = 0;

    switch (random() % 8)
    {
        case 0:  length = static_cast<std::uint32_t> (textSize); break;              // no terminator
        case 1:  length = 0x7fffffffu; break;                                         // far past the end
        case 2:  length = static_cast<std::uint32_t> (random() % (textSize + 1)); break; // cut short
        default: length = static_cast<std::uint32_t> (textSize > 0 ? textSize - 1 : 0); break; // as written
    }

    std::memcpy (data, magic, 4);
    for (int i = 0; i < 4; ++i)
        data[4 + i] = static_cast<std::uint8_t> (length >> (8 * i));

    return 8 + textSize;
}
