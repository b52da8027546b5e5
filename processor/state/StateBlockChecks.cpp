// The block that a save writes, and the checks that keep a block that no save produces away from JUCE's XML
// parser and from the parameters.
#include "StateBlockChecks.h"
#include "StateTextCheck.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace lumetra
{

bool writeStateBlock (const juce::ValueTree& tree, juce::MemoryBlock& block)
{
    const auto xml = tree.createXml();

    if (xml == nullptr)
        return false;

    // Magic, length, the XML text on one line, a zero byte.
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return true;
}

bool blockTextIsAcceptable (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= 8)
        return false;

    const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

    if (length <= 0)
        return false;

    // A length beyond the data is cut to the data; the text ends at its zero byte when it has one. A text
    // longer than the size bound is refused whatever follows, so the search stops one byte past it.
    const auto* text = static_cast<const char*> (data) + 8;
    const auto searched = std::min ({ sizeInBytes - 8, length, static_cast<int> (stateTextBounds::maxBytes) + 1 });
    const auto* end = std::find (text, text + searched, '\0');

    return isAcceptableStateText (std::string_view (text, static_cast<std::size_t> (end - text)));
}

bool valuesAreNumbers (const juce::ValueTree& tree)
{
    static const juce::Identifier valueName ("value");

    for (const auto& child : tree)
        if (child.hasProperty (valueName) && std::isnan (static_cast<float> (child.getProperty (valueName))))
            return false;

    return true;
}

bool savesWithinTheBounds (const juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters)
{
    static const juce::Identifier idName ("id");
    static const juce::Identifier valueName ("value");
    auto restored = tree.createCopy();

    // The value-tree state appends a "PARAM" child for each parameter that no child names, and writes the
    // parameter's value into it.
    for (auto* parameter : parameters.processor.getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            if (! restored.getChildWithProperty (idName, ranged->paramID).isValid())
            {
                const double value = parameters.getRawParameterValue (ranged->paramID)->load();
                restored.appendChild (juce::ValueTree ("PARAM").setProperty (idName, ranged->paramID, nullptr)
                                                               .setProperty (valueName, value, nullptr),
                                      nullptr);
            }
        }
    }

    juce::MemoryBlock block;
    return writeStateBlock (restored, block) && blockTextIsAcceptable (block.getData(), static_cast<int> (block.getSize()));
}

} // namespace lumetra
