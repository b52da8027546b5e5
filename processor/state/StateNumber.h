#pragma once

// A parameter's value in a saved state: a number as a save writes it or as a person editing one would.

#include <optional>
#include <string>
#include <string_view>

namespace lumetra
{

/** The number that a "value" text holds, read without JUCE and whatever the process's locales. The text is
    white space (space, tab, line break), an optional sign, decimal digits with an optional decimal point
    (digits on at least one side of it), an optional exponent (e or E, an optional sign, digits), white
    space. The decimal point may be a comma, as a save made in a process whose C++ locale has a decimal
    comma writes it ("42,0", "0,", "1,5e-6"). Anything else is no number: words, "nan", "inf", hexadecimal,
    a unit or a second number after it, both a point and a comma, two commas, digits other than ASCII ones.
    A number beyond a float's range reads as the largest float of its sign, one too small for a double as
    0: the parameter's range clamps either. */
std::optional<double> readStateNumber (std::string_view text);

/** The text of a number as JUCE's value tree writes it in the classic locale (70 is "70.0", -7.5 is
    "-7.5", 0 is "0.0", 1e-7 is "1.0e-7"), whatever the process's locales: JUCE formats through a stream
    that takes the C++ global locale, which a host or another plug-in may have set to one with a decimal
    comma. */
std::string writeStateNumber (double value);

} // namespace lumetra
