// A parameter's value in a saved state. JUCE's own reading (String::getDoubleValue) takes whatever number
// starts the text ("12abc" is 12, "abc" is 0), overflows an int on an exponent of ten digits or more, and
// reads "0e400" as infinity: the value-tree state is handed the number read here instead. JUCE's writing
// takes the process's C++ locale: a save writes the text made here instead.
#include "StateNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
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

/** The number as printf writes it in the C locale with this many digits after the point, as JUCE's stream
    writes it in the classic one. 64 characters hold any double in the forms and precisions used here. */
std::string printed (double value, std::chars_format format, int precision)
{
    char buffer[64];
    const auto [end, error] = std::to_chars (buffer, buffer + sizeof (buffer), value, format, precision);
    return error == std::errc() ? std::string (buffer, end) : std::string();
}

/** What JUCE drops from a number it has printed: the zeros that end the fraction but one after the point,
    and from an exponent its plus sign and leading zeros, or the whole exponent when it is 0. */
std::string shortened (const std::string& text)
{
    const auto e = text.find_first_of ("eE");
    auto mantissa = text.substr (0, e);

    if (const auto point = mantissa.find ('.'); point != std::string::npos)
        mantissa.erase (std::max (mantissa.find_last_not_of ('0'), point + 1) + 1);

    if (e == std::string::npos)
        return mantissa;

    const bool negative = e + 1 < text.size() && text[e + 1] == '-';
    const auto digits = text.find_first_not_of ("+-0", e + 1);

    if (digits == std::string::npos)
        return mantissa;

    return mantissa + text[e] + (negative ? "-" : "") + text.substr (digits);
}

/** JUCE's digits after the point for a number that is not whole, between 1e-5 and 1e6: 15 from 1 to 10,
    one more for each power of ten below, one fewer for each above. */
int decimalsFor (double magnitude)
{
    constexpr double powersOfTen[] { 1.0e-4, 1.0e-3, 1.0e-2, 1.0e-1, 1.0, 1.0e1, 1.0e2, 1.0e3, 1.0e4, 1.0e5 };
    int decimals = 20;

    for (const auto power : powersOfTen)
        if (magnitude >= power)
            --decimals;

    return decimals;
}

} // namespace

std::string writeStateNumber (double value)
{
    const auto magnitude = std::abs (value);

    if (magnitude >= 1.0e6 || magnitude <= 1.0e-5)
        return shortened (printed (value, std::chars_format::scientific, 15));

    // A whole number gets one decimal, and is not shortened.
    if (std::trunc (value) == value)
        return printed (value, std::chars_format::fixed, 1);

    return shortened (printed (value, std::chars_format::fixed, decimalsFor (magnitude)));
}

std::optional<double> readStateNumber (std::string_view text)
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
    const bool commaForPoint = pos < text.size() && text[pos] == ',';
    const auto point = pos;

    if (commaForPoint || (pos < text.size() && text[pos] == '.'))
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

    // from_chars reads in the C locale whatever the host's, rounds correctly, and takes a '-' but not a '+';
    // a comma becomes its point in a copy.
    std::string withPoint;

    if (commaForPoint)
    {
        withPoint.assign (text);
        withPoint[point] = '.';
        text = withPoint;
    }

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
