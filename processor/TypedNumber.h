#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace lumetra
{
/** The number in a value typed for a parameter shown with a unit: "-6", "+3.0 dB", "50%", "50 %", ".5", and
    "-3,5", the comma being the decimal point of many locales. The unit, when given, must be this one (in
    any case), and nothing else may follow it. "inf" and "-inf" are numbers, to be clamped to the range like
    any other. Empty when the text holds no number: words, an empty box, another unit, "nan". */
std::optional<double> readTypedNumber (const juce::String& text, const juce::String& unit);
} // namespace lumetra
