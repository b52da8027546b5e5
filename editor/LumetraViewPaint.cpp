/*
 * Draws the view. drawTrackedText spreads the glyphs of a line. paint draws, in order, the header
 * text and badge at fixed canvas coordinates, one category heading per tile row, the side panel
 * with its level meter and the now-playing text, and the footer. The place and Hear Original are
 * read from the parameters at paint time. The meter uses lastLevel, which timerCallback keeps. All
 * panel and footer positions come from the areas that resized stored.
 */
#include "LumetraProcessor.h"
#include "LumetraView.h"
#include "Palette.h"
#include "PlaceCatalogue.h"

#include <cmath>

namespace lumetra
{

void drawTrackedText (juce::Graphics& g, const juce::String& text, float x, float y, float height, float tracking)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (makeFont (height, true), text, x, y + height);

    // The space is a glyph like the letters and takes its offset too.
    float offset = 0.0f;

    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
    {
        glyphs.getGlyph (i).moveBy (offset, 0.0f);
        offset += tracking;
    }

    glyphs.draw (g);
}

void LumetraView::paint (juce::Graphics& g)
{
    const auto width = getWidth();

    // Header
    g.fillAll (palette::background);

    g.setColour (palette::text);
    // The literal coordinates are canvas pixels; the window scales the whole canvas.
    drawTrackedText (g, "LUMETRA", 22.0f, 18.0f, 26.0f, 5.5f);

    g.setColour (palette::muted);
    drawTrackedText (g, "MIX CHECK", 206.0f, 27.0f, 11.0f, 1.6f);

    const auto badge = juce::Rectangle<float> (300.0f, 23.0f, 52.0f, 22.0f);
    g.setColour (palette::accent.withAlpha (0.16f));
    g.fillRoundedRectangle (badge, 11.0f);
    g.setColour (palette::accent);
    g.drawRoundedRectangle (badge, 11.0f, 1.2f);
    g.setFont (makeFont (11.5f, true));
    g.drawText ("FREE", badge, juce::Justification::centred, true);

    g.setColour (palette::muted);
    g.setFont (makeFont (12.0f, false));
    // On the 980-wide canvas this box spans x 380..960, so right-justified text ends at the
    // 20-pixel margin.
    g.drawText ("Hear your mix the way it'll be heard. Arrow keys step through the places.",
                juce::Rectangle<float> (380.0f, 22.0f, (float) (width - 400), 24.0f),
                juce::Justification::centredRight, true);

    g.setColour (palette::surface);
    // A one-pixel rule at y 66, just above the 70-pixel header's end.
    g.fillRect (juce::Rectangle<int> (20, 66, width - 40, 1));

    // Category headings, one per row of tiles
    const int rowHeight = tilesArea.getHeight() / numCategories;

    for (int i = 0; i < numCategories; ++i)
    {
        g.setColour (categoryColour (categoryNames[i]));
        g.setFont (makeFont (10.5f, true));
        g.drawText (categoryNames[i],
                    juce::Rectangle<float> ((float) (tilesArea.getX() + 2), (float) (tilesArea.getY() + i * rowHeight), 300.0f, 20.0f),
                    juce::Justification::centredLeft, true);
    }

    // Side panel
    g.setColour (palette::panel);
    g.fillRoundedRectangle (panelArea.toFloat(), 12.0f);

    // The 20-pixel sides match the insets that resized gives the button and knobs.
    auto inner = panelArea.reduced (20, 16);

    // The clamp keeps places[row] in range whatever value the parameter holds.
    const int row = juce::jlimit (0, numPlaces - 1,
                                  juce::roundToInt (processor.parameters.getRawParameterValue ("place")->load()));
    const bool hearOriginal = processor.parameters.getRawParameterValue ("original")->load() > 0.5f;
    const auto& info = places[row];

    auto strip = inner.removeFromTop (14);
    // A 70 x 6 bar, centred vertically in the 14-pixel strip and set against its right edge.
    const auto meter = strip.removeFromRight (meterWidth).withSizeKeepingCentre (meterWidth, 6).toFloat();

    g.setColour (palette::surface);
    g.fillRoundedRectangle (meter, 3.0f);

    // Linear level to dB, floored at -60: a level of 0.5 is about -6.02 dB, a fraction of (-6.02 +
    // 60) / 60 ≈ 0.90, so about 63 of 70 pixels fill. A level of 0 or below takes the floor and
    // draws an empty bar. A level above 1 fills the bar.
    const float dB = lastLevel > 0.0f ? juce::jmax (meterFloorDb, 20.0f * std::log10 (lastLevel)) : meterFloorDb;
    const float fraction = juce::jlimit (0.0f, 1.0f, (dB - meterFloorDb) / -meterFloorDb);
    // The bar turns to the clip colour above -0.5 dB, a linear level of about 0.944.
    g.setColour (dB > clipThresholdDb ? meterClipColour : palette::accent);
    g.fillRoundedRectangle (meter.withWidth (fraction * (float) meterWidth), 3.0f);

    // The label gets 260 - 70 - 12 = 178 pixels.
    strip.removeFromRight (12); // the gap before the meter
    g.setColour (hearOriginal ? palette::muted : categoryColour (info.category));
    g.setFont (makeFont (10.5f, true));
    // With Hear Original on, the category and separator are dropped and the label is muted.
    const auto label = hearOriginal ? juce::String ("NOW PLAYING")
                                    : "NOW PLAYING  " + juce::String (juce::CharPointer_UTF8 ("\xc2\xb7")) + "  "
                                          + juce::String (info.category);
    // The label may be squeezed to 90% of its width before being cut.
    g.drawFittedText (label, strip, juce::Justification::centredLeft, 1, 0.9f);

    inner.removeFromTop (10);
    const auto titleArea = inner.removeFromTop (40);
    g.setColour (palette::text);
    g.setFont (makeFont (hearOriginal ? 26.0f : 28.0f, true));
    g.drawFittedText (hearOriginal ? juce::String ("Your mix") : juce::String (placeName (info.id)),
                      titleArea, juce::Justification::centredLeft, 1, 0.0f);

    const auto descriptionArea = inner.removeFromTop (64);
    g.setColour (palette::muted);
    g.setFont (makeFont (13.0f, false));
    // The description may wrap to three lines within its 64 pixels.
    g.drawFittedText (hearOriginal ? juce::String ("Untouched, at its own level. Press HEAR ORIGINAL again (or pick a place) to go back.")
                                   : juce::String (info.description),
                      descriptionArea, juce::Justification::topLeft, 3, 0.0f);

    // Footer
    g.setColour (palette::surface);
    // A one-pixel rule along the footer's top edge, within the 20-pixel margins.
    g.fillRect (juce::Rectangle<int> (20, footerArea.getY(), width - 40, 1));

    g.setColour (palette::muted);
    g.setFont (makeFont (12.5f, false));
    g.drawText ("Lumetra is free. The same places are built into Zelk, our mastering plugin.",
                footerArea.withTrimmedRight (200).toFloat(), juce::Justification::centredLeft, true);
}

} // namespace lumetra
