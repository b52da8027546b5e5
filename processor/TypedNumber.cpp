// Typed values: what a person types into a value box, the editor's or the host's.
#include "TypedNumber.h"

#include <limits>

namespace lumetra
{

std::optional<double> readTypedNumber (const juce::String& text, const juce::String& unit)
{
    auto rest = text.trim();
    const bool negative = rest.startsWithChar ('-');

    if (negative || rest.startsWithChar ('+'))
        rest = rest.substring (1);

    double magnitude = 0.0;

    if (rest.startsWithIgnoreCase ("infinity") || rest.startsWithIgnoreCase ("inf"))
    {
        magnitude = std::numeric_limits<double>::infinity();
        rest = rest.substring (rest.startsWithIgnoreCase ("infinity") ? 8 : 3);
    }
    else
    {
        // Digits with at most one decimal point, read by JUCE's parser, which ignores the C locale.
        juce::String number;
        bool digits = false, point = false;
        int length = 0;

        for (; length < rest.length(); ++length)
        {
            const auto c = rest[length];

            if (juce::CharacterFunctions::isDigit (c))
            {
                number += c;
                digits = true;
            }
            else if ((c == '.' || c == ',') && ! point)
            {
                number += '.';
                point = true;
            }
            else
            {
                break;
            }
        }

        if (! digits)
            return std::nullopt;

        magnitude = number.getDoubleValue();
        rest = rest.substring (length);
    }

    rest = rest.trimStart();

    if (rest.isNotEmpty() && ! rest.equalsIgnoreCase (unit))
        return std::nullopt;

    return negative ? -magnitude : magnitude;
}

} // namespace lumetra
