/*
 * Builds the editor's interface: it creates one tile per place, the three knobs, the HEAR ORIGINAL
 * toggle and the footer link, then places them in resized and keeps them current from a timer.
 * resized splits the canvas into header, tile area, side panel and footer, and stores tilesArea,
 * panelArea and footerArea, which paint reads as well. timerCallback compares the place, Hear
 * Original and output level with the values it last saw, and repaints only the tiles or panel
 * parts that changed.
 */
#include "LumetraView.h"

#include "EditorFocus.h"
#include "LumetraProcessor.h"
#include "Palette.h"
#include "PlaceCatalogue.h"

#include <cmath>

namespace lumetra
{

namespace
{
    // Returns an empty pointer when no parameter has this id, so the button then toggles only
    // itself. The attachment is given the state's undo manager, so button changes go through it.
    std::unique_ptr<juce::ButtonParameterAttachment> attachToParameter (juce::AudioProcessorValueTreeState& state,
                                                                        const juce::String& parameterId,
                                                                        juce::Button& button)
    {
        if (auto* parameter = state.getParameter (parameterId))
            return std::make_unique<juce::ButtonParameterAttachment> (*parameter, button, state.undoManager);

        return {};
    }

    constexpr int headingHeight = 22; // the strip above each row's tiles that holds the category name
    constexpr int rowGap = 8;         // empty pixels below each row's tiles
    // The panel's top strip, title and description use 16 + 14 + 10 + 40 + 64 = 144 of these 150
    // pixels, counting the 16-pixel top inset.
    constexpr int nowPlayingHeight = 150;
    constexpr int buttonHeight = 52;
    constexpr int buttonGap = 22;
    constexpr int knobRowHeight = 128;
    // Trimmed from top and bottom, so the 48-pixel footer gives a 28-pixel-high link.
    constexpr int linkInset = 10;
    constexpr int meterStripHeight = 30; // the top of the panel: the NOW PLAYING label and the meter
} // namespace

LumetraView::LumetraView (LumetraProcessor& owner)
    : processor (owner),
      amountKnob (owner.parameters, "amount", "Amount"),
      mixKnob (owner.parameters, "mix", "Mix"),
      outputKnob (owner.parameters, "output", "Output"),
      hearOriginalButton ("HEAR ORIGINAL"),
      hearOriginalAttachment (attachToParameter (owner.parameters, "original", hearOriginalButton))
{
    // Tile i shows place i, and resized looks tiles up by place index, so this order must stay the
    // catalogue's order.
    for (int row = 0; row < numPlaces; ++row)
        addAndMakeVisible (tiles.add (std::make_unique<PlaceTile> (processor, row)));

    addAndMakeVisible (amountKnob);
    addAndMakeVisible (mixKnob);
    addAndMakeVisible (outputKnob);

    amountKnob.setTooltip ("How strongly the place colours the sound");
    mixKnob.setTooltip ("Blend the place with your mix");
    outputKnob.setTooltip ("Level of the place sound. Hear Original is never changed.");

    hearOriginalButton.setClickingTogglesState (true);
    hearOriginalButton.setColour (juce::TextButton::buttonColourId, palette::surface);
    hearOriginalButton.setColour (juce::TextButton::buttonOnColourId, palette::accent);
    hearOriginalButton.setColour (juce::TextButton::textColourOffId, palette::text);
    hearOriginalButton.setColour (juce::TextButton::textColourOnId, palette::background);
    hearOriginalButton.setTooltip ("Flip between the place and your untouched mix");
    addAndMakeVisible (hearOriginalButton);

    moreLink.setURL (juce::URL (LUMETRA_WEBSITE_URL));
    moreLink.setButtonText ("More from Velmorcast Audio");
    moreLink.setFont (makeFont (13.0f, true), false, juce::Justification::centredRight);
    moreLink.setColour (juce::HyperlinkButton::textColourId, palette::accent);
    addAndMakeVisible (moreLink);

    // JUCE would hand a click on the background (header, panel, gaps, footer) to the first control that takes
    // the keyboard, the HEAR ORIGINAL button, which Return would then flip; mouseDown gives it to the editor.
    setMouseClickGrabsKeyboardFocus (false);

    // lastPlace starts at -1, so the first tick counts as a change for any place from 0 up and
    // paints the tiles and panel.
    startTimer (refreshIntervalMs);
}

LumetraView::~LumetraView()
{
    // The timer must not tick into members that are going.
    stopTimer();
}

void LumetraView::mouseDown (const juce::MouseEvent&)
{
    giveKeyboardToEditor (*this);
}

void LumetraView::resized()
{
    // Only the sides are trimmed; the header and footer heights are measured from the full height.
    // On the 980 x 600 canvas this gives tiles at x 20..642 and the panel at 660..960, both from y
    // 70 to 544.
    auto area = getLocalBounds().withTrimmedLeft (margin).withTrimmedRight (margin);

    area.removeFromTop (headerHeight);
    footerArea = area.removeFromBottom (footerHeight);
    area.removeFromBottom (8);
    panelArea = area.removeFromRight (panelWidth);
    area.removeFromRight (18);
    tilesArea = area;

    // One row per category; every row is sized for four tiles, whatever its number of tiles.
    const int rowHeight = tilesArea.getHeight() / numCategories;
    // (622 - 3 * 8) / 4 = 149 pixels; the rounding leaves the fourth tile ending 2 pixels short of
    // the area's right edge.
    const int tileWidth = (tilesArea.getWidth() - (tilesPerRow - 1) * tileGap) / tilesPerRow;
    auto rows = tilesArea;

    for (const auto* categoryName : categoryNames)
    {
        const auto row = rows.removeFromTop (rowHeight);
        const int bandTop = row.getY() + headingHeight;
        // Both clamps keep the band at 0 for a row shorter than its heading and gap. With 94-pixel
        // rows the band is 94 - 22 - 8 = 64.
        const int bandHeight = juce::jmax (0, juce::jmax (0, row.getHeight() - headingHeight) - rowGap);

        int x = tilesArea.getX();
        int remaining = tilesArea.getWidth();

        for (int i = 0; i < numPlaces; ++i)
        {
            // A place whose category text matches no name in categoryNames gets no bounds here.
            if (juce::String (places[i].category) != categoryName)
                continue;

            // Tiles are clamped to the width that is left. With four tiles, the fourth starts with
            // 151 pixels left: it takes 149 and a 2-pixel gap. A fifth tile would get a width of
            // 0.
            const int w = juce::jmin (tileWidth, remaining);
            tiles[i]->setBounds (x, bandTop, w, bandHeight);
            const int step = w + juce::jmin (tileGap, remaining - w);
            x += step;
            remaining -= step;
        }
    }

    auto inner = panelArea.withTrimmedLeft (20).withTrimmedRight (20);
    inner.removeFromTop (nowPlayingHeight);
    hearOriginalButton.setBounds (inner.removeFromTop (buttonHeight));
    inner.removeFromTop (buttonGap);
    auto knobRow = inner.removeFromTop (knobRowHeight);
    // 260 / 3 = 86 pixels per knob, so 2 pixels stay unused at the right.
    const int knobWidth = knobRow.getWidth() / 3;
    amountKnob.setBounds (knobRow.removeFromLeft (knobWidth));
    mixKnob.setBounds (knobRow.removeFromLeft (knobWidth));
    outputKnob.setBounds (knobRow.removeFromLeft (knobWidth));

    moreLink.setBounds (footerArea.removeFromRight (linkWidth).reduced (0, linkInset));
}

void LumetraView::timerCallback()
{
    const int place = juce::roundToInt (processor.parameters.getRawParameterValue ("place")->load());
    const bool original = processor.parameters.getRawParameterValue ("original")->load() > 0.5f;

    // Both values are stored before repainting, so one tick handles a change to both at once.
    if (place != lastPlace || original != lastOriginal)
    {
        lastOriginal = original;
        lastPlace = place;

        // Every tile repaints, because a new place changes the look of both the old and the new
        // selected tile, and Hear Original dims the selected one.
        for (auto* tile : tiles)
            tile->repaint();

        repaint (panelArea);
    }

    const float level = processor.outputLevel.load();

    // Changes of 0.002 or less in linear level cause no repaint. lastLevel is what paint draws, so
    // the meter keeps showing the last value that passed this test.
    if (std::abs (level - lastLevel) > levelEpsilon)
    {
        lastLevel = level;
        // The panel's meter strip lies 16 to 30 pixels below the panel top, so these 30 rows cover
        // it.
        repaint (panelArea.withHeight (meterStripHeight));
    }
}

} // namespace lumetra
