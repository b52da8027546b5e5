#pragma once

// A parameter's value in a saved state: a number as a save writes it or as a person editing one would.

#include <optional>
#include <string_view>

namespace lumetra
{

/** The number that a "value" text holds, read without JUCE. The text is white space (space, tab, line
    break), an optional sign, decimal digits with an optional point (digits on at least one side of it), an
    optional exponent (e or E, an optional sign, digits), white space. Anything else is no number: words,
    "nan", "inf", hexadecimal, a unit or a second number after it, a decimal comma, digits other than ASCII
    ones. A number beyond a float's range reads as the largest float of its sign, one too small for a
    double as 0: the parameter's range clamps either. */
std::optional<double> readStateNumber (std::string_view text) noexcept;

} // namespace lumetra
