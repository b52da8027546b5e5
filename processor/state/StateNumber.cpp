// A parameter's value in a saved state. JUCE's own reading (String::getDoubleValue) takes whatever number
// starts the text ("12abc" is 12, "abc" is 0), overflows an int on an exponent of ten digits or more, and
// reads "0e400" as infinity: the value-tree state is handed the number read here instead.
#include "StateNumber.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <limits>
#include <system_error>

namespace lumetra
{

namespace
{

bool isSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isAsciiDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

/** The decimal exponent of the first digit other than 0 in digits around a point ("120" is 2, "0.05" is
    -2); empty when every digit is 0. */
std::optional<long> leadingDigitExponent (std::string_view integer, std::string_view fraction) noexcept
{
    if (const auto i = integer.find_first_not_of ('0'); i != std::string_view::npos)
        return static_cast<long> (integer.size() - i - 1);

    if (const auto i = fraction.find_first_not_of ('0'); i != std::string_view::npos)
        return -static_cast<long> (i + 1);

    return std::nullopt;
}

} // namespace

std::optional<double> readStateNumber (std::string_view text) noexcept
{
    while (! text.empty() && isSpace (text.front()))
        text.remove_prefix (1);

    while (! text.empty() && isSpace (text.back()))
        text.remove_suffix (1);

    std::size_t pos = 0;
    const auto skipDigits = [&text, &pos]
    {
        const auto start = pos;
        while (pos < text.size() && isAsciiDigit (text[pos]))
            ++pos;
        return text.substr (start, pos - start);
    };

    const bool negative = ! text.empty() && text[0] == '-';
    if (negative || (! text.empty() && text[0] == '+'))
        ++pos;

    const auto unsignedStart = pos;
    const auto integer = skipDigits();
    std::string_view fraction;

    if (pos < text.size() && text[pos] == '.')
    {
        ++pos;
        fraction = skipDigits();
    }

    if (integer.empty() && fraction.empty())
        return std::nullopt;

    // The exponent's value only decides, below, which way a number beyond a double's range lies; it is
    // held at a million, far past any double.
    long exponent = 0;

    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E'))
    {
        ++pos;
        const bool negativeExponent = pos < text.size() && text[pos] == '-';
        if (negativeExponent || (pos < text.size() && text[pos] == '+'))
            ++pos;

        const auto digits = skipDigits();
        if (digits.empty())
            return std::nullopt;

        for (const char c : digits)
            exponent = std::min (exponent * 10 + (c - '0'), 1000000L);

        exponent = negativeExponent ? -exponent : exponent;
    }

    if (pos != text.size())
        return std::nullopt;

    // from_chars reads in the C locale whatever the host's, rounds correctly, and takes a '-' but not a '+'.
    const auto* first = text.data() + (negative ? 0 : unsignedStart);
    const auto* last = text.data() + text.size();
    double value = 0.0;
    const auto [end, error] = std::from_chars (first, last, value);

    if (error == std::errc::result_out_of_range)
    {
        const auto lead = leadingDigitExponent (integer, fraction);
        value = lead && *lead + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        value = negative ? -value : value;
    }
    else if (error != std::errc() || end != last)
    {
        return std::nullopt;
    }

    // Within a float's range, so that the value-tree state's conversion to float stays defined; -0 is 0.
    constexpr double largest = std::numeric_limits<float>::max();
    return std::clamp (value, -largest, largest) + 0.0;
}

} // namespace lumetra
