/*
 * Maps category names to colours and builds fonts for whichever JUCE major version is in use.
 */
#include "Palette.h"

namespace lumetra
{

// Exact, case-sensitive comparisons, so a name must match letter for letter.
juce::Colour categoryColour (const juce::String& category)
{
    if (category == "EVERYDAY SPEAKERS")
        return palette::accent;

    if (category == "ON LOCATION")
        return juce::Colour (0xFFFFB347u);

    if (category == "THROUGH A WALL")
        return juce::Colour (0xFFA78BFAu);

    if (category == "OLD BROADCAST")
        return juce::Colour (0xFFF472B6u);

    // OLD FORMATS, and every text that names no category.
    return juce::Colour (0xFFFFC93Du);
}

// JUCE 8 builds fonts from FontOptions with a style name; earlier versions use the style flags.
juce::Font makeFont (float height, bool bold)
{
   #if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions {}.withHeight (height).withStyle (bold ? "Bold" : "Regular"));
   #else
    return juce::Font (height, bold ? juce::Font::bold : juce::Font::plain);
   #endif
}

} // namespace lumetra
