// Checks that keep a state block that no save produces away from JUCE's XML parser and from the parameters.
#include "StateBlockChecks.h"
#include "StateTextCheck.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace lumetra
{

bool blockTextIsAcceptable (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= 8)
        return false;

    const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

    if (length <= 0)
        return false;

    // A length beyond the data is cut to the data; the text ends at its zero byte when it has one.
    const auto* text = static_cast<const char*> (data) + 8;
    const auto* end = std::find (text, text + std::min (sizeInBytes - 8, length), '\0');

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

} // namespace lumetra
