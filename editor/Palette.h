#pragma once

#include <juce_graphics/juce_graphics.h>

#include <iterator>

namespace lumetra
{

/** The editor's six opaque colours; translucent tones derive from them with withAlpha. */
namespace palette
{
    inline const juce::Colour panel      { 0xFF171D24u };
    inline const juce::Colour text       { 0xFFE6EDF3u };
    inline const juce::Colour background { 0xFF0F1318u };
    inline const juce::Colour accent     { 0xFF4FD1C5u };
    inline const juce::Colour surface    { 0xFF232B35u };
    inline const juce::Colour muted      { 0xFF8B98A5u };
} // namespace palette

/** The category names, top to bottom; they must match the catalogue's category texts letter for letter. */
inline constexpr const char* categoryNames[] { "EVERYDAY SPEAKERS",
                                               "ON LOCATION",
                                               "THROUGH A WALL",
                                               "OLD BROADCAST",
                                               "OLD FORMATS" };

inline constexpr int numCategories = static_cast<int> (std::size (categoryNames));

/** The colour of a category name; any text that names no category gets the OLD FORMATS yellow. */
juce::Colour categoryColour (const juce::String& category);

/** The default typeface at a height in design-canvas pixels, bold or plain. The one place that knows
    how the JUCE version in use builds fonts. */
juce::Font makeFont (float height, bool bold);

} // namespace lumetra
