/*
 * Checks the editor's palette: the six fixed colours, the category names against the place
 * catalogue's rows, the colour each category name maps to, and the fonts makeFont builds. The
 * tests read palette and catalogue globals directly and need no processor or component.
 */
#include "Palette.h"
#include "PlaceCatalogue.h"

#include <gtest/gtest.h>

namespace lumetra
{
namespace
{

TEST (Palette, ColoursAreTheSixOpaqueValues)
{
    EXPECT_EQ (palette::panel.getARGB(), 0xFF171D24u);
    EXPECT_EQ (palette::text.getARGB(), 0xFFE6EDF3u);
    EXPECT_EQ (palette::background.getARGB(), 0xFF0F1318u);
    EXPECT_EQ (palette::accent.getARGB(), 0xFF4FD1C5u);
    EXPECT_EQ (palette::surface.getARGB(), 0xFF232B35u);
    EXPECT_EQ (palette::muted.getARGB(), 0xFF8B98A5u);
}

TEST (Palette, CategoryNamesMatchTheCatalogueInDisplayOrder)
{
    // Every catalogue row's category is one of the names, and the rows follow the names' order.
    int category = 0;

    // A single forward-moving cursor: each row advances category until its name matches, so a row
    // whose category came earlier, or that names none, runs the cursor to numCategories and fails
    // the assertion. For example, rows in the categories A, B, A fail on the third row.
    for (int row = 0; row < numPlaces; ++row)
    {
        while (category < numCategories && juce::String (places[row].category) != categoryNames[category])
            ++category;

        ASSERT_LT (category, numCategories) << "row " << row << " is out of order or names no category";
    }

    EXPECT_EQ (numCategories, 5);
    EXPECT_STREQ (categoryNames[0], "EVERYDAY SPEAKERS");
    EXPECT_STREQ (categoryNames[4], "OLD FORMATS");
}

TEST (Palette, CategoryColours)
{
    // Lookup is by exact string. The last five cases differ from a real name only in case or in a
    // leading or trailing space, and they still get the fallback colour, which is the same as OLD
    // FORMATS.
    const struct { const char* name; juce::uint32 argb; } cases[] {
        { "EVERYDAY SPEAKERS", 0xFF4FD1C5u },
        { "ON LOCATION", 0xFFFFB347u },
        { "THROUGH A WALL", 0xFFA78BFAu },
        { "OLD BROADCAST", 0xFFF472B6u },
        { "OLD FORMATS", 0xFFFFC93Du },
        // Anything else, however close, is no category.
        { "", 0xFFFFC93Du },
        { "JAZZ CLUB", 0xFFFFC93Du },
        { "on location", 0xFFFFC93Du },
        { "Everyday Speakers", 0xFFFFC93Du },
        { "OLD BROADCAST ", 0xFFFFC93Du },
        { " THROUGH A WALL", 0xFFFFC93Du },
    };

    for (const auto& c : cases)
        EXPECT_EQ (categoryColour (c.name).getARGB(), c.argb) << "\"" << c.name << "\"";

    // Compared as Colour objects rather than ARGB: the first category shares palette::accent.
    EXPECT_EQ (categoryColour ("EVERYDAY SPEAKERS"), palette::accent);
}

TEST (Palette, MakeFontGivesTheDefaultTypefaceAtTheHeightAndWeight)
{
    const auto boldFont = makeFont (13.0f, true);
    EXPECT_FLOAT_EQ (boldFont.getHeight(), 13.0f);
    EXPECT_TRUE (boldFont.isBold());
    EXPECT_FALSE (boldFont.isItalic());
    EXPECT_FALSE (boldFont.isUnderlined());
    EXPECT_EQ (boldFont.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());

    const auto plainFont = makeFont (12.0f, false);
    EXPECT_FLOAT_EQ (plainFont.getHeight(), 12.0f);
    EXPECT_FALSE (plainFont.isBold());
    EXPECT_FALSE (plainFont.isItalic());
    EXPECT_FLOAT_EQ (plainFont.getHorizontalScale(), 1.0f);
    EXPECT_FLOAT_EQ (plainFont.getExtraKerningFactor(), 0.0f);
}

} // namespace
} // namespace lumetra
